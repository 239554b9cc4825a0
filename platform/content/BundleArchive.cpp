/*
 * Writes several files into one archive string and reads them back by address from a stream.
 * WriteArchive puts the whole index before the data, so ReadArchiveIndex can check every entry
 * without reading any asset bytes. ReadArchiveEntry then relies on those checks: it takes the
 * index and an entry from it, seeks, and reads exactly the entry's length.
 */
#include "platform/content/BundleArchive.h"

#include <set>

#include "platform/content/ContentSource.h"

namespace content {

const ArchiveEntry* ArchiveIndex::Find(std::string_view address) const {
    for (const ArchiveEntry& e : entries)
        if (e.address == address) return &e;
    return nullptr;
}

namespace {

void PutLe(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads at most 8 bytes, the size of the buffer, and leaves v unchanged when the stream runs
// short. The bytes are unsigned so that values from 0x80 up are not sign-extended; 02 01 gives
// 0x0102, which is 258.
bool GetLe(std::istream& in, std::uint64_t& v, int bytes) {
    unsigned char buf[8];
    if (!in.read(reinterpret_cast<char*>(buf), bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t{buf[i]} << (8 * i);
    return true;
}

}  // namespace

// Offsets are running sums of the sizes, so the data must follow in the same order as the entries.
// With "a" of 3 bytes and "b" of 5, the offsets are 0 and 3, and the data starts at 8 + 2 × (2 + 1
// + 16) = 46.
std::string WriteArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string out = "RKB1";
    PutLe(out, files.size(), 4);
    std::uint64_t offset = 0;
    for (const auto& [address, bytes] : files) {
        PutLe(out, address.size(), 2);
        out += address;
        PutLe(out, offset, 8);
        PutLe(out, bytes.size(), 8);
        offset += bytes.size();
    }
    for (const auto& file : files) out += file.second;
    return out;
}

ArchiveRead ReadArchiveIndex(std::istream& in, std::uint64_t size) {
    ArchiveRead out;
    auto fail = [&](std::string why) {
        out.error = "bundle archive: " + std::move(why);
        return out;
    };
    char magic[4];
    if (!in.read(magic, 4) || std::string_view(magic, 4) != "RKB1") return fail("not an archive (no \"RKB1\")");
    std::uint64_t count = 0;
    if (!GetLe(in, count, 4)) return fail("cut in the header");
    // This comes before the reserve below, so a damaged count cannot ask for a huge allocation.
    if (count > ArchiveLimits::maxEntries) return fail("more than " + std::to_string(ArchiveLimits::maxEntries) + " entries");
    ArchiveIndex index;
    // Counts the index bytes read so far, beginning with the 4 of the magic and the 4 of the
    // count.
    std::uint64_t pos = 8;
    std::set<std::string, std::less<>> seen;
    index.entries.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t length = 0;
        if (!GetLe(in, length, 2)) return fail("cut in entry " + std::to_string(i));
        if (length == 0 || length > ArchiveLimits::maxAddressLength)
            return fail("entry " + std::to_string(i) + ": address length " + std::to_string(length));
        ArchiveEntry e;
        e.address.resize(static_cast<std::size_t>(length));
        if (!in.read(e.address.data(), static_cast<std::streamsize>(length)))
            return fail("cut in entry " + std::to_string(i));
        if (auto why = CheckAddress(e.address)) return fail("entry " + std::to_string(i) + ": " + *why);
        if (!seen.insert(e.address).second) return fail("the address \"" + e.address + "\" is listed twice");
        if (!GetLe(in, e.offset, 8) || !GetLe(in, e.length, 8)) return fail("cut in entry " + std::to_string(i));
        pos += 2 + length + 16;
        index.entries.push_back(std::move(e));
    }
    // Must come before the subtraction below, which would wrap round if pos were larger than size.
    if (pos > size) return fail("the index is longer than the file");
    index.dataStart = pos;
    const std::uint64_t dataSize = size - pos;
    // The length is compared with what is left after the offset, because offset + length could
    // overflow 64 bits. With 100 data bytes, offset 90 allows length 10 but not 11; offset 100
    // allows only an empty entry.
    for (const ArchiveEntry& e : index.entries)
        if (e.offset > dataSize || e.length > dataSize - e.offset)
            return fail("the range of \"" + e.address + "\" lies outside the data");
    out.index = std::move(index);
    return out;
}

bool ReadArchiveEntry(std::istream& in, const ArchiveIndex& index, const ArchiveEntry& entry,
                      std::vector<std::uint8_t>& out, std::string& error) {
    // An earlier failed read leaves the stream in a failed state, in which seekg would do nothing;
    // clearing it lets one stream serve many entries.
    in.clear();
    in.seekg(static_cast<std::streamoff>(index.dataStart + entry.offset));
    // Happens before the read, so after a failure out has the new size but not the entry's bytes.
    out.resize(static_cast<std::size_t>(entry.length));
    if (!in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(entry.length))) {
        error = "bundle archive: reading \"" + entry.address + "\" failed";
        return false;
    }
    return true;
}

}  // namespace content
