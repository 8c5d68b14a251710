#pragma once

#include "game/trophies.h"
#include "ui/kit/sheet.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace game {
class SudokuStore;
}

namespace ui {
class ThemedLabel;
} // namespace ui

namespace me {

class Medallion;

// "Earned Mar 5, 2026": the local day of the instant, abbreviated month, in the locale.
QString earnedText(const QDateTime &earned, const QLocale &locale = QLocale());

// A trophy up close: a large medal, the name, how it is earned and, once earned, when.
class TrophyDetail : public QWidget
{
    Q_OBJECT
public:
    TrophyDetail(
        const game::Trophy &trophy, std::optional<QDateTime> earned, QWidget *parent = nullptr);

    const game::Trophy &trophy() const { return m_trophy; }
    void setEarned(std::optional<QDateTime> earned);
    // The date line; empty while locked.
    QString earnedLine() const;

    // One height of 300 points and the round corners of the Me screen's sheets.
    static ui::SheetOptions sheetOptions();

private:
    game::Trophy m_trophy;
    std::optional<QDateTime> m_earned;
    Medallion *m_medallion;
    ui::ThemedLabel *m_earnedLabel;
};

// Shows the trophy's detail over host's window, following the store's earned trophies while open.
ui::Sheet *presentTrophyDetail(QWidget *host, game::SudokuStore &store, const game::Trophy &trophy);

} // namespace me
