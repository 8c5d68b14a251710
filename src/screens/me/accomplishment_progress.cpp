/*
 * Turns a measured value into what the Me screen shows for an accomplishment: tier, next
 * threshold, share of the way there and wording. Counts grow towards a threshold while times
 * shrink towards one, so the fraction and the texts both branch on the measure. Nothing here keeps
 * state; results follow from the arguments and the game's catalogues.
 */
#include "screens/me/accomplishment_progress.h"

#include "core/clock.h"

#include <algorithm>
#include <cmath>

namespace me {

namespace {

using Measure = game::Accomplishment::Measure;

double fractionOf(
    const game::Accomplishment &accomplishment, std::optional<int> value, int tier, int next)
{
    if (!value)
        return 0;
    // A count runs from zero, not from the tier before: 37 towards 50 gives 0.74. A threshold of
    // zero or less counts as met, which avoids the division.
    if (accomplishment.measure == Measure::count)
        return next > 0 ? std::min(1.0, double(*value) / next) : 1.0;
    // Lower times are better, so the way runs down from the last threshold reached. At tier 0 with
    // next 240 it starts at 480, and a best of 300 gives (480 - 300) / 240 = 0.75.
    const double previous = tier > 0 ? accomplishment.tiers[tier - 1] : 2.0 * next;
    const double fraction = (previous - *value) / (previous - next);
    // Equal thresholds divide by zero and end as 0; a time slower than the start gives a negative
    // share, clamped to 0.
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0;
}

QString tierPart(int tier)
{
    return QStringLiteral(" · Tier ") + QString::number(tier) + QStringLiteral(" of 3");
}

} // namespace

AccomplishmentProgress AccomplishmentProgress::of(
    const game::Accomplishment &accomplishment, std::optional<int> value)
{
    AccomplishmentProgress progress;
    progress.tier = accomplishment.tier(value);
    progress.complete = progress.tier >= accomplishment.tiers.size();
    if (progress.complete) {
        progress.detail = QStringLiteral("All 3 tiers complete");
        return progress;
    }
    // The tier doubles as the index of the next threshold; the return above keeps it inside the
    // list.
    const int next = accomplishment.tiers[progress.tier];
    progress.next = next;
    progress.detail = accomplishment.detail(next);
    progress.fraction = fractionOf(accomplishment, value, progress.tier, next);
    if (accomplishment.measure == Measure::count)
        progress.progressText = QString::number(value.value_or(0)) + u'/' + QString::number(next);
    else if (value)
        progress.progressText = QStringLiteral("Best ") + core::Clock::format(*value);
    return progress;
}

QString sheetSubtitle(const game::Accomplishment &accomplishment, std::optional<int> value)
{
    const int tier = accomplishment.tier(value);
    if (accomplishment.measure == Measure::count)
        return QStringLiteral("Current: ") + QString::number(value.value_or(0)) + tierPart(tier);
    if (!value)
        return QStringLiteral("No unassisted Easy solve yet");
    return QStringLiteral("Best Easy: ") + core::Clock::format(*value) + tierPart(tier);
}

QString tierLabel(int tier)
{
    switch (tier) {
    case 1:
        return QStringLiteral("Tier 1 · Bronze");
    case 2:
        return QStringLiteral("Tier 2 · Silver");
    case 3:
        return QStringLiteral("Tier 3 · Gold");
    default:
        return {};
    }
}

// Counts from 0 where tierLabel counts from 1, so tier 2 pairs with index 1. An index other than 0
// or 1 gives gold.
QColor medalColor(int index)
{
    switch (index) {
    case 0:
        return QColor(201, 138, 79);
    case 1:
        return QColor(169, 180, 194);
    default:
        return QColor(240, 194, 79);
    }
}

QString TierReward::line() const
{
    if (sticker)
        return QStringLiteral("Unlocks “") + sticker->name + QStringLiteral("” sticker");
    if (titleName)
        return QStringLiteral("Unlocks “") + *titleName + QStringLiteral("” profile title");
    return {};
}

TierReward TierReward::of(const game::Accomplishment &accomplishment, int tier)
{
    const game::Rewards rewards = accomplishment.rewards(tier);
    TierReward reward;
    if (!rewards.stickers.isEmpty())
        reward.sticker = core::StickerCatalog::sticker(rewards.stickers.first());
    // A title is tried when no sticker was found, even if a sticker id was granted, so a reward
    // holds a sticker or a title, not both.
    if (!reward.sticker && !rewards.titles.isEmpty()) {
        reward.titleName = core::TitleCatalog::name(rewards.titles.first());
        if (reward.titleName)
            reward.titleId = rewards.titles.first();
    }
    return reward;
}

int reachedTiers(const game::SolveSummary &summary)
{
    int reached = 0;
    for (const game::Accomplishment &accomplishment : game::Accomplishments::all())
        reached += accomplishment.tier(game::Accomplishments::value(accomplishment, summary));
    return reached;
}

int totalTiers()
{
    return 3 * int(game::Accomplishments::all().size());
}

} // namespace me
