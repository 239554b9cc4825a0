#pragma once
// Logs that headless state keeps for tests (animator writes, sounds played, mixer writes) are
// capped, so a client that runs for hours does not grow them without end: past kMaxRecorded
// entries the oldest quarter is dropped.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

inline constexpr std::size_t kMaxRecorded = 4096;

template <typename T>
void RecordCapped(std::vector<T>& log, T entry) {
    if (log.size() >= kMaxRecorded) log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(kMaxRecorded / 4));
    log.push_back(std::move(entry));
}

}  // namespace engine
