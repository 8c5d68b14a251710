#include "bench_data.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

namespace bench {

const std::vector<engine::Grid> *puzzles(const std::string &fileName, benchmark::State &state)
{
    static std::mutex mutex;
    static std::map<std::string, std::vector<engine::Grid>> cache;
    std::lock_guard lock(mutex);
    auto found = cache.find(fileName);
    if (found != cache.end())
        return &found->second;

    const char *folder = std::getenv("TAVO_PUZZLE_DATA");
    const std::string path = std::string(folder ? folder : TAVO_PUZZLE_DATA_DIR) + "/" + fileName;
    std::ifstream in(path);
    if (!in) {
        state.SkipWithError(("needs the puzzle file " + fileName + ", not found at " + path
            + "; set TAVO_PUZZLE_DATA to a folder that holds it (the project's shared data)")
                                .c_str());
        return nullptr;
    }
    std::vector<engine::Grid> grids;
    for (std::string line; std::getline(in, line);)
        if (auto grid = engine::Board::parse(line))
            grids.push_back(std::move(*grid));
    return &cache.emplace(fileName, std::move(grids)).first->second;
}

} // namespace bench
