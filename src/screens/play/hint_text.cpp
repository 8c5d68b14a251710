/*
 * Turns a hint into the banner's title, sentence, summary, button label and progress. The
 * functions keep no state and read the hint afresh, so they can be called in any order. They
 * branch on what hint.kind holds: a mistake, a reveal or a run of steps. For steps the wording
 * follows the current step from hint.step() and the hint's stage.
 */
#include "screens/play/hint_text.h"

#include "game/hint.h"

#include <variant>

namespace screens::play {

namespace {

using game::Hint;

// "row 2, column 4"; "Row 2, column 4" to open a sentence.
QString place(int cell, bool capital)
{
    // Cells are numbered row by row from 0, nine to a row, but shown from 1: cell 12 gives 12 / 9
    // + 1 = 2 and 12 % 9 + 1 = 4, so row 2, column 4.
    return (capital ? QStringLiteral("Row ") : QStringLiteral("row ")) + QString::number(cell / 9 + 1)
        + QStringLiteral(", column ") + QString::number(cell % 9 + 1);
}

QString text(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString techniqueTitle(engine::Technique technique)
{
    const std::string_view title = technique.title();
    // A string_view need not end in a null character, so the size has to go along with the
    // pointer.
    return QString::fromUtf8(title.data(), qsizetype(title.size()));
}

int stepCount(const Hint &hint)
{
    // Mistakes and reveals count as 0 steps, which keeps the dots and the counter away for them.
    const auto *steps = std::get_if<Hint::Steps>(&hint.kind);
    return steps ? int(steps->steps.size()) : 0;
}

} // namespace

QString hintTitle(const Hint &hint)
{
    if (std::holds_alternative<Hint::Mistake>(hint.kind))
        return QStringLiteral("Something’s off");
    if (const engine::Step *step = hint.step())
        return techniqueTitle(step->technique);
    return QStringLiteral("A nudge");
}

QString hintSentence(const Hint &hint)
{
    if (const auto *mistake = std::get_if<Hint::Mistake>(&hint.kind)) {
        const auto &cells = mistake->cells;
        // Must come before the cases that name a cell, since front() on an empty list is
        // undefined.
        if (cells.empty())
            return QStringLiteral("One or more digits don’t belong.");
        if (cells.size() == 1)
            return QStringLiteral("The digit in ") + place(cells.front(), false)
                + QStringLiteral(" doesn’t belong.");
        // Three cells starting with cell 12 read "3 digits don’t belong, starting with row 2,
        // column 4."
        return QString::number(cells.size()) + QStringLiteral(" digits don’t belong, starting with ")
            + place(cells.front(), false) + QStringLiteral(".");
    }
    if (const auto *reveal = std::get_if<Hint::Reveal>(&hint.kind)) {
        // The nudge names only the cell; the digit is told at the later stage.
        if (reveal->stage == Hint::Stage::nudge)
            return place(reveal->cell, true) + QStringLiteral(" can be filled in.");
        return place(reveal->cell, true) + QStringLiteral(" is ") + QString::number(reveal->digit)
            + QStringLiteral(".");
    }
    const engine::Step *step = hint.step();
    if (!step)
        return {};
    return text(hint.stage() == Hint::Stage::nudge ? step->nudge : step->text);
}

std::optional<QString> hintSummary(const Hint &hint)
{
    const engine::Step *step = hint.step();
    if (!step || step->placement)
        return std::nullopt;
    const auto summary = step->eliminationSummary();
    if (!summary)
        return std::nullopt;
    return text(*summary);
}

QString primaryLabel(const Hint &hint, bool affectsNotes)
{
    if (const auto *mistake = std::get_if<Hint::Mistake>(&hint.kind)) {
        if (mistake->cells.size() == 1)
            return QStringLiteral("Clear it");
        return QStringLiteral("Clear ") + QString::number(mistake->cells.size());
    }
    if (const auto *reveal = std::get_if<Hint::Reveal>(&hint.kind)) {
        if (reveal->stage == Hint::Stage::nudge)
            return QStringLiteral("Reveal");
        return QStringLiteral("Place ") + QString::number(reveal->digit);
    }
    // The other two kinds have returned above. std::get throws on a kind it does not match, so a
    // new kind of hint needs its own branch before this line.
    const auto &steps = std::get<Hint::Steps>(hint.kind);
    const engine::Step *step = hint.step();
    if (!step)
        return QStringLiteral("Done");
    if (!step->placement) {
        // index counts from 0, so the last of four steps is index 3.
        if (steps.index == int(steps.steps.size()) - 1)
            return QStringLiteral("Done");
        const bool applies = affectsNotes && !step->eliminations.empty();
        return applies ? QStringLiteral("Apply & next") : QStringLiteral("Next");
    }
    if (steps.stage == Hint::Stage::detail)
        return QStringLiteral("Place ") + QString::number(step->placement->digit);
    if (step->technique == engine::Technique::hiddenSingle)
        return QStringLiteral("Show cell");
    return QStringLiteral("Reveal");
}

int progressDots(const Hint &hint)
{
    const int count = stepCount(hint);
    return count >= 2 && count <= 5 ? count : 0;
}

std::optional<QString> progressCounter(const Hint &hint)
{
    const int count = stepCount(hint);
    if (count < 2)
        return std::nullopt;
    // A count of 2 or more proves that the hint holds steps, so std::get cannot throw here.
    const int index = std::get<Hint::Steps>(hint.kind).index;
    return QString::number(index + 1) + QLatin1Char('/') + QString::number(count);
}

} // namespace screens::play
