#pragma once

#include "game/accomplishments.h"
#include "ui/kit/sheet.h"

#include <QWidget>

#include <optional>

class QLayout;
class QVBoxLayout;

namespace game {
class SudokuStore;
}

namespace ui {
class ThemedLabel;
}

namespace me {

// An accomplishment's three tiers: a medal with its symbol, the name with the player's standing,
// and per tier its goal and reward (sticker or title badge, locked until reached) with a check
// once reached.
class AccomplishmentDetailSheet : public QWidget
{
    Q_OBJECT
public:
    // value: the measured figure, absent when there is nothing to measure yet.
    AccomplishmentDetailSheet(const game::Accomplishment &accomplishment, std::optional<int> value,
        QWidget *parent = nullptr);

    const game::Accomplishment &accomplishment() const { return m_accomplishment; }
    std::optional<int> value() const { return m_value; }
    void setValue(std::optional<int> value);

    QString subtitle() const;
    // The tier rows, tier 1 first.
    QList<QWidget *> tierRows() const { return m_rows; }

    // What the sheet needs at its smaller height: the medal, the names and the first tier.
    QSize minimumSizeHint() const override;

    static ui::SheetOptions sheetOptions();

private:
    void rebuildTiers();

    game::Accomplishment m_accomplishment;
    std::optional<int> m_value;
    QWidget *m_hero;
    QLayout *m_names;
    ui::ThemedLabel *m_subtitle;
    QVBoxLayout *m_tiers;
    QList<QWidget *> m_rows;
};

// One tier of the sheet, reached or not.
class TierRow : public QWidget
{
    Q_OBJECT
public:
    TierRow(const game::Accomplishment &accomplishment, int tier, bool reached,
        QWidget *parent = nullptr);

    int tier() const { return m_tier; }
    bool isReached() const { return m_reached; }
    QString rewardLine() const { return m_rewardLine; }
    // The sticker or title badge; null when the tier grants neither.
    QWidget *badge() const { return m_badge; }

private:
    int m_tier;
    bool m_reached;
    QString m_rewardLine;
    QWidget *m_badge = nullptr;
};

// A title reward as a badge: a star (or a padlock until reached) over "TITLE".
class TitleBadge : public QWidget
{
    Q_OBJECT
public:
    TitleBadge(const QString &titleName, bool reached, QWidget *parent = nullptr);

    bool isReached() const { return m_reached; }
    QSize sizeHint() const override { return { 52, 52 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_reached;
};

// Shows the accomplishment's sheet over host's window with the value measured from the store's
// records now, measured again whenever they change while it is open.
ui::Sheet *presentAccomplishmentDetail(
    QWidget *host, game::SudokuStore &store, const game::Accomplishment &accomplishment);

} // namespace me
