#pragma once
// The bundle archive: several assets in one file, read by address.
//
//   "RKB1"  u32 count  count × (u16 address length, address bytes, u64 offset, u64 length)  data
//
// All integers little-endian; offsets count from the first byte after the index. The reader
// bounds the count, every address (1 to 1024 bytes, a valid address, no duplicates) and every
// range (inside the data), so a damaged file gives an error, never a read outside it.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

struct ArchiveEntry {
    std::string address;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct ArchiveIndex {
    std::vector<ArchiveEntry> entries;
    std::uint64_t dataStart = 0;  // file offset of the data

    const ArchiveEntry* Find(std::string_view address) const;
};

struct ArchiveLimits {
    static constexpr std::uint32_t maxEntries = 1u << 16;
    static constexpr std::size_t maxAddressLength = 1024;
};

// The archive of these files, in the given order.
std::string WriteArchive(const std::vector<std::pair<std::string, std::string>>& files);

struct ArchiveRead {
    std::optional<ArchiveIndex> index;
    std::string error;
};
// Reads the index from a stream positioned at the archive's start, whose whole size is `size`.
ArchiveRead ReadArchiveIndex(std::istream& in, std::uint64_t size);

// Reads one entry's bytes; false (and `error`) when the stream fails.
bool ReadArchiveEntry(std::istream& in, const ArchiveIndex& index, const ArchiveEntry& entry,
                      std::vector<std::uint8_t>& out, std::string& error);

}  // namespace content
