#pragma once

#include <QWidget>

namespace me {

// The accent dot on a sticker the player has not yet seen in the sticker book. It lets presses
// through to the tile under it; tiles find it by its object name "unseenDot".
class UnseenDot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int size = 10; // points across

    explicit UnseenDot(QWidget *parent);

    static bool isOn(const QWidget *tile);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace me
