#pragma once

#include "engine/board.h"

#include <fstream>
#include <string>
#include <vector>

// The grids of a file in the engine's test data folder, one per line; lines starting with "#"
// are comments.
inline std::vector<engine::Grid> sampleGrids(const std::string &name)
{
    std::ifstream in(std::string(TAVO_TEST_DATA_DIR) + "/engine/" + name);
    std::vector<engine::Grid> grids;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with('#'))
            if (auto grid = engine::Board::parse(line))
                grids.push_back(*grid);
    return grids;
}
