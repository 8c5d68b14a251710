/*
 * Parses a puzzle file on first request and serves later requests from a process-wide cache.
 */
#include "bench_data.h"

#include <map>
#include <mutex>

namespace bench {

const std::vector<engine::Grid> *puzzles(const std::string &fileName, benchmark::State &state)
{
    static std::mutex mutex;
    static std::map<std::string, std::vector<engine::Grid>> cache;
    // Held across the read, so threads asking for one file together don't both parse it.
    std::lock_guard lock(mutex);
    auto found = cache.find(fileName);
    if (found != cache.end())
        return &found->second;

    const std::string path = puzzleFolder() + "/" + fileName;
    std::optional<std::vector<engine::Grid>> grids = readPuzzles(path);
    if (!grids) {
        state.SkipWithError(("needs the puzzle file " + fileName + ", not found at " + path
            + "; the checkout keeps it in bench/data, and TAVO_PUZZLE_DATA names another folder")
                                .c_str());
        return nullptr;
    }
    // Map nodes stay put, so pointers handed out earlier survive later inserts.
    return &cache.emplace(fileName, std::move(*grids)).first->second;
}

} // namespace bench
