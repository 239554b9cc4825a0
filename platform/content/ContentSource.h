#pragma once
// Content sources: text and binary assets fetched by address ("Table/TableList.txt").
// An address is a relative path with '/' separators. Addresses that are empty, absolute
// ("/x", "\x", "C:x") or that climb with a ".." segment are refused before anything is
// touched, so no address reaches outside the content root.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

enum class LoadStatus {
    Ok,
    InvalidAddress,  // empty, absolute or climbing out of the root
    NotFound,        // no asset at this address
    ReadError,       // the asset exists but could not be read
};

std::string_view LoadStatusName(LoadStatus status);

// Why an address is refused, or nothing when it is acceptable.
std::optional<std::string> CheckAddress(std::string_view address);

template <typename Data>
struct LoadResult {
    LoadStatus status = LoadStatus::NotFound;
    Data data{};
    std::string error;  // empty when status is Ok

    bool Ok() const { return status == LoadStatus::Ok; }
    explicit operator bool() const { return Ok(); }
};

using BytesResult = LoadResult<std::vector<std::uint8_t>>;
using TextResult = LoadResult<std::string>;
// Bytes held by a caller's LoadBuffer (see IContentSource::LoadBytesInto).
using BytesViewResult = LoadResult<std::span<const std::uint8_t>>;

// Where IContentSource::LoadBytesInto puts an asset, for a caller that loads many one after
// another (the tables): a byte vector that only grows, so fresh memory is paid for only up to the
// largest asset, or, from a source that maps its files, the read-only mapping of the last large
// asset (no copy at all). The bytes of a load stay valid until the next load into the same buffer,
// Release, or the buffer's end.
class LoadBuffer {
public:
    LoadBuffer() = default;
    LoadBuffer(const LoadBuffer&) = delete;
    LoadBuffer& operator=(const LoadBuffer&) = delete;
    ~LoadBuffer() { Release(); }

    // Drops the mapping of the last load, if it was mapped; the vector stays.
    void Release();
    // For sources: the vector, after letting go of any mapping. It grows only, and a source that
    // grows it need not keep its old bytes.
    std::vector<std::uint8_t>& Bytes() {
        Release();
        return bytes_;
    }
    std::span<const std::uint8_t> Front(std::size_t n) const { return {bytes_.data(), n}; }
    // For sources: hands the buffer a mapping of n bytes at p, which it unmaps on Release.
    std::span<const std::uint8_t> HoldMapping(void* p, std::size_t n);
    bool HoldsMapping() const { return mapped_ != nullptr; }
    // Bytes of the vector (not of a mapping).
    std::size_t Capacity() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
    void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
};

class IContentSource {
public:
    virtual ~IContentSource() = default;
    virtual BytesResult LoadBytes(std::string_view address) = 0;
    // The asset's bytes as text (UTF-8, taken as stored).
    virtual TextResult LoadText(std::string_view address);
    // The asset's bytes in `buffer` (see LoadBuffer). On Ok, `data` views them until the buffer's
    // next load; on a failure the buffer holds nothing of the asset. By default through LoadBytes.
    virtual BytesViewResult LoadBytesInto(std::string_view address, LoadBuffer& buffer);
};

// Assets are the files under a root directory; the address is the path below the root.
class DirectorySource : public IContentSource {
public:
    explicit DirectorySource(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }
    BytesResult LoadBytes(std::string_view address) override;
    // Files of at least kMapBytes are mapped read-only instead of read (where the system maps
    // files); smaller ones, and any file the system will not map, are read into the vector. The
    // content store replaces files by renaming new ones over them, which leaves a mapping of the
    // old file intact.
    BytesViewResult LoadBytesInto(std::string_view address, LoadBuffer& buffer) override;
    static constexpr std::size_t kMapBytes = 64 * 1024;

private:
    // The file of an address, or the failure that refuses it.
    LoadResult<std::filesystem::path> FileOf(std::string_view address) const;
    std::filesystem::path root_;
};

// Assets held in memory, keyed by address.
class MemorySource : public IContentSource {
public:
    void Add(std::string address, std::vector<std::uint8_t> bytes);
    void AddText(std::string address, std::string_view text);
    void Remove(std::string_view address);
    BytesResult LoadBytes(std::string_view address) override;

private:
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> assets_;
};

}  // namespace content
