/*
 * Picks the puzzle folder and turns a text file into grids, one line at a time.
 */
#include "puzzle_files.h"

#include <cstdlib>
#include <fstream>

namespace bench {

std::string puzzleFolder()
{
    const char *folder = std::getenv("TAVO_PUZZLE_DATA");
    return folder && *folder ? std::string(folder) : std::string(TAVO_PUZZLE_DATA_DIR);
}

std::optional<std::vector<engine::Grid>> readPuzzles(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::vector<engine::Grid> grids;
    for (std::string line; std::getline(in, line);)
        if (auto grid = engine::Board::parse(line))
            grids.push_back(std::move(*grid));
    // A file that opens but holds no grid gives an empty vector, not nullopt.
    return grids;
}

} // namespace bench
