/*
 * Turns JSON values into numbers that can be used as indices, masks, counts and times, throwing
 * DecodeError instead of clamping. The integer readers with an upper bound go through
 * intInRange(), and the grid reader applies the mask check to each entry.
 */
#include "game/record_checks.h"

namespace game::checks {

namespace {

// Both bounds are inclusive; what names the value in the error text.
int intInRange(const QJsonValue &json, int low, int high, const char *what)
{
    const int value = core::intValue(json);
    if (value < low || value > high)
        throw core::DecodeError(
            QString::fromUtf8(what) + QStringLiteral(" %1 out of range").arg(value));
    return value;
}

} // namespace

int cellValue(const QJsonValue &json)
{
    return intInRange(json, 0, 80, "cell index");
}

int digitValue(const QJsonValue &json)
{
    return intInRange(json, 0, 9, "digit");
}

engine::Mask maskValue(const QJsonValue &json)
{
    // The range is checked while the value is still an int, so 512 is refused before the cast to
    // Mask.
    return engine::Mask(intInRange(json, 0, engine::Board::all, "mask"));
}

std::vector<engine::Mask> maskGridValue(const QJsonValue &json)
{
    const QJsonArray array = core::arrayValue(json);
    if (array.size() != 81)
        throw core::DecodeError(
            QStringLiteral("a grid needs 81 cells, found %1").arg(array.size()));
    std::vector<engine::Mask> masks;
    masks.reserve(81);
    for (qsizetype i = 0; i < array.size(); ++i)
        masks.push_back(
            core::insideKey(QStringLiteral("[%1]").arg(i), [&] { return maskValue(array.at(i)); }));
    return masks;
}

int countValue(const QJsonValue &json)
{
    const int value = core::intValue(json);
    if (value < 0)
        throw core::DecodeError(QStringLiteral("count %1 is negative").arg(value));
    return value;
}

double secondsValue(const QJsonValue &json)
{
    const double value = core::doubleValue(json);
    // Written as a negated range because comparisons with NaN are false: NaN fails here too.
    if (!(value >= 0 && value <= maxSeconds))
        throw core::DecodeError(QStringLiteral("seconds %1 out of range").arg(value));
    return value;
}

} // namespace game::checks
