/*
 * Reads the two alternatives a puzzle kind can hold and derives its hash, identity strings and
 * JSON from them. Each accessor answers for one alternative and returns nullopt for the other, so
 * the code here asks for day() first and then dereferences practiceNumber() unchecked. seed() is
 * built on id(), and the codec stores one key per alternative.
 */
#include "game/puzzle_kind.h"

namespace game {

std::optional<core::Day> PuzzleKind::day() const
{
    if (const auto *day = std::get_if<core::Day>(&m_value))
        return *day;
    return std::nullopt;
}

std::optional<int> PuzzleKind::practiceNumber() const
{
    if (const auto *number = std::get_if<int>(&m_value))
        return *number;
    return std::nullopt;
}

size_t qHash(const PuzzleKind &kind, size_t seed)
{
    if (const auto day = kind.day())
        return core::qHash(*day, seed);
    // No day means the variant holds the number, so the dereference has a value. The -1 is mixed
    // in ahead of it as a marker for practice kinds.
    return qHashMulti(seed, -1, *kind.practiceNumber());
}

namespace PuzzleSeed {

namespace {

QString difficultyText(engine::Difficulty difficulty)
{
    return core::rawText(difficulty.rawValue());
}

} // namespace

QString id(const PuzzleKind &kind, engine::Difficulty difficulty)
{
    if (const auto day = kind.day())
        return QStringLiteral("daily:") + day->text() + QLatin1Char(':')
            + difficultyText(difficulty);
    // Saved games and solve records are matched by this exact text, so changing the order of its
    // parts would cut stored ones off from their puzzles.
    return QStringLiteral("practice:") + difficultyText(difficulty) + QLatin1Char(':')
        + QString::number(*kind.practiceNumber());
}

QString seed(const PuzzleKind &kind, engine::Difficulty difficulty)
{
    // A medium practice puzzle has no day and falls through to its full id.
    if (const auto day = kind.day(); day && difficulty == engine::Difficulty::medium)
        return QStringLiteral("daily:") + day->text();
    return id(kind, difficulty);
}

} // namespace PuzzleSeed
} // namespace game

namespace core {

QJsonValue JsonCodec<game::PuzzleKind>::encode(const game::PuzzleKind &kind)
{
    if (const auto day = kind.day())
        return QJsonObject { { QStringLiteral("daily"),
            QJsonObject { { QStringLiteral("_0"), toJson(*day) } } } };
    return QJsonObject { { QStringLiteral("practice"),
        QJsonObject { { QStringLiteral("_0"), *kind.practiceNumber() } } } };
}

game::PuzzleKind JsonCodec<game::PuzzleKind>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    const bool daily = object.contains(QStringLiteral("daily"));
    const bool practice = object.contains(QStringLiteral("practice"));
    // Equal flags mean both keys or neither.
    if (daily == practice)
        throw DecodeError(QStringLiteral("Invalid number of keys found, expected one."));
    if (daily) {
        const QJsonObject inner = requireObject(object, u"daily");
        return game::PuzzleKind::daily(
            insideKey(u"daily", [&] { return requireField<Day>(inner, u"_0"); }));
    }
    const QJsonObject inner = requireObject(object, u"practice");
    return game::PuzzleKind::practice(insideKey(u"practice", [&] {
        const int number = requireInt(inner, u"_0");
        // The upper bound is exclusive: 999999999 passes and 1000000000 fails, so number + 1 still
        // fits the practice counter.
        if (number < 1 || number >= game::maxPracticeNumber)
            throw DecodeError(QStringLiteral("practice number %1 out of range").arg(number),
                QStringLiteral("_0"));
        return number;
    }));
}

} // namespace core
