#pragma once

#include <QString>

#include <optional>

namespace game {
struct Hint;
}

// The words of the hint banner, worked out from the hint alone.
namespace screens::play {

// "Something’s off", the current step's technique, or "A nudge".
QString hintTitle(const game::Hint &hint);
// What to look at, or what the deduction is, at the hint's stage.
QString hintSentence(const game::Hint &hint);
// "Removes 4 and 7 from 2 cells": only for a step that removes candidates and places nothing.
std::optional<QString> hintSummary(const game::Hint &hint);
// What the primary button does next: "Clear it", "Apply & next", "Place 4", "Reveal", …
// affectsNotes: whether the current step's eliminations touch notes on show.
QString primaryLabel(const game::Hint &hint, bool affectsNotes);

// Progress of a steps hint: no dots or counter below two steps, dots only up to five.
int progressDots(const game::Hint &hint);
// "2/4"; absent below two steps and for the other kinds.
std::optional<QString> progressCounter(const game::Hint &hint);

} // namespace screens::play
