#pragma once

#include "engine/difficulty.h"
#include "ui/kit/fits.h"

#include <QString>
#include <QWidget>

namespace game {
class SudokuStore;
}

namespace me {

// One difficulty's figures as shown: best and average as clock texts ("—" when there is none)
// and the number of solves.
struct BestFigures
{
    QString best; // the fastest solve without hints, any kind
    QString average; // the mean of every solve, hinted ones too, fractions dropped
    QString solved;

    bool operator==(const BestFigures &) const = default;
    static BestFigures of(const game::SudokuStore &store, engine::Difficulty difficulty);
};

// "Average 6:41 · Solved 12": a row's second line.
QString bestRowSummary(const BestFigures &figures);

// Chooses among its candidates by width as ui::Fits does, and is as tall as the one it shows.
class WidthFits : public ui::Fits
{
    Q_OBJECT
public:
    explicit WidthFits(QWidget *parent = nullptr);

    void addCandidate(QWidget *candidate);
    // The candidate shown at a width.
    int choiceFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remeasure();

    QList<QWidget *> m_candidates;
    bool m_remeasuring = false;
};

// The personal bests section: per difficulty the best, the average and the number of solves, as
// three cards side by side when they fit, else three full-width rows; and a note that hinted
// solves set no best. Follows the store's records.
class PersonalBests : public QWidget
{
    Q_OBJECT
public:
    // store outlives the section.
    explicit PersonalBests(game::SudokuStore &store, QWidget *parent = nullptr);

    // 0 while the cards show, 1 for the rows.
    int layoutChoice() const { return m_fits->chosen(); }
    WidthFits *fits() const { return m_fits; }

private:
    WidthFits *m_fits;
};

} // namespace me
