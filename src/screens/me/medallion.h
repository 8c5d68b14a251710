#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace ui {
struct Theme;
}

namespace me {

// How a trophy's medal is drawn in a theme: earned, a coloured medal with the trophy's symbol
// and an accent shadow; locked, a plain medal with a padlock. Square in the pixel style, round
// otherwise.
struct MedallionLook
{
    bool square = false;
    QColor fillTop; // the gradient's top-leading colour; the same as fillBottom without a gradient
    QColor fillBottom;
    QColor ring;
    double ringWidth = 1; // points, stroked inside the edge
    double ringInset = 0; // points from the edge
    QString symbol;
    double symbolScale = 0.38; // of the side
    QColor symbolColor;
    QColor shadow; // transparent when there is none

    static MedallionLook of(const ui::Theme &theme, const QString &symbol, bool earned);
};

// The shadow's blur radius and downward offset, in points.
inline constexpr double medallionShadowRadius = 8;
inline constexpr double medallionShadowOffset = 3;

// Draws the medal (and its shadow, which spills out of rect) in the square rect.
void paintMedallion(QPainter &painter, const QRectF &rect, const MedallionLook &look);

// A trophy's medal in a square of size points.
class Medallion : public QWidget
{
    Q_OBJECT
public:
    Medallion(const QString &symbol, bool earned, double size, QWidget *parent = nullptr);

    bool isEarned() const { return m_earned; }
    void setEarned(bool earned);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    bool m_earned;
    double m_size;
};

} // namespace me
