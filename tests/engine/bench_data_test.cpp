// The benchmarks' puzzle files ship with the checkout: a fresh clone runs every benchmark without
// any setting, and TAVO_PUZZLE_DATA still points them elsewhere.
#include "puzzle_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Sets or clears TAVO_PUZZLE_DATA for one test and puts back what was there.
class PuzzleDataVariable
{
public:
    explicit PuzzleDataVariable(const char *value)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~PuzzleDataVariable()
    {
        if (m_old)
            setenv(name, m_old->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    static constexpr const char *name = "TAVO_PUZZLE_DATA";
    std::optional<std::string> m_old;
};

std::string contents(const std::string &path)
{
    std::ifstream in(path);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

TEST(BenchData, EveryFileIsFoundWithoutASettingAndEveryLineIsAGrid)
{
    const PuzzleDataVariable unset(nullptr);
    const std::string folder = bench::puzzleFolder();
    const std::string readme = contents(folder + "/README.md");
    for (const char *file : bench::puzzleFiles) {
        SCOPED_TRACE(file);
        const std::string text = contents(folder + "/" + file);
        const auto grids = bench::readPuzzles(folder + "/" + file);
        ASSERT_TRUE(grids.has_value());
        EXPECT_GT(grids->size(), 300u);
        EXPECT_EQ(std::ptrdiff_t(grids->size()), std::count(text.begin(), text.end(), '\n'));
        // The README says where it comes from.
        EXPECT_NE(readme.find(std::string("`") + file + "`"), std::string::npos);
    }
}

TEST(BenchData, TheVariableNamesAnotherFolderAndAnEmptyOneIsIgnored)
{
    const std::string shipped = [] {
        const PuzzleDataVariable unset(nullptr);
        return bench::puzzleFolder();
    }();
    {
        const PuzzleDataVariable elsewhere("/nowhere/puzzles");
        EXPECT_EQ(bench::puzzleFolder(), "/nowhere/puzzles");
        EXPECT_FALSE(bench::readPuzzles(bench::puzzleFolder() + "/" + bench::qqwingFile));
    }
    const PuzzleDataVariable empty("");
    EXPECT_EQ(bench::puzzleFolder(), shipped);
}
