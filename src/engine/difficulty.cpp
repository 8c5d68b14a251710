/*
 * Holds the texts of the difficulties and techniques in constant tables and looks them up in both
 * directions. The enum value is the index into its table, and the reverse lookup compares the raw
 * text of each case in turn. The returned views point at string literals, so they stay valid for
 * the whole run.
 */
#include "engine/difficulty.h"

namespace engine {

namespace {

struct DifficultyText {
    std::string_view raw, title, summary;
};

// Rows follow the order of Difficulty::Value; moving one without the other would swap texts
// silently.
constexpr std::array<DifficultyText, 3> difficultyTexts { {
    { "easy", "Easy", "Singles only" },
    { "medium", "Medium", "Pairs and pointing" },
    { "hard", "Hard", "Triples, wings and fish" },
} };

struct TechniqueText {
    std::string_view raw, title;
};

// Same rule for Technique::Value: a new technique needs its row at the same position, and
// allCases() must list it to be found by its text.
constexpr std::array<TechniqueText, 11> techniqueTexts { {
    { "naked-single", "Naked single" },
    { "hidden-single", "Hidden single" },
    { "naked-pair", "Naked pair" },
    { "hidden-pair", "Hidden pair" },
    { "pointing", "Pointing" },
    { "claiming", "Box claim" },
    { "naked-triple", "Naked triple" },
    { "hidden-triple", "Hidden triple" },
    { "x-wing", "X-Wing" },
    { "y-wing", "Y-Wing" },
    { "swordfish", "Swordfish" },
} };

} // namespace

std::optional<Difficulty> Difficulty::fromRawValue(std::string_view raw)
{
    for (Difficulty d : allCases())
        if (d.rawValue() == raw)
            return d;
    return std::nullopt;
}

std::string_view Difficulty::rawValue() const
{
    return difficultyTexts[m_value].raw;
}

std::string_view Difficulty::title() const
{
    return difficultyTexts[m_value].title;
}

std::string_view Difficulty::summary() const
{
    return difficultyTexts[m_value].summary;
}

std::optional<Technique> Technique::fromRawValue(std::string_view raw)
{
    for (Technique t : allCases())
        if (t.rawValue() == raw)
            return t;
    return std::nullopt;
}

std::string_view Technique::rawValue() const
{
    return techniqueTexts[m_value].raw;
}

std::string_view Technique::title() const
{
    return techniqueTexts[m_value].title;
}

} // namespace engine
