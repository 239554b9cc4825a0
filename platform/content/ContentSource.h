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
// Bytes at the front of a caller's buffer (see IContentSource::LoadBytesInto).
using BytesViewResult = LoadResult<std::span<const std::uint8_t>>;

class IContentSource {
public:
    virtual ~IContentSource() = default;
    virtual BytesResult LoadBytes(std::string_view address) = 0;
    // The asset's bytes as text (UTF-8, taken as stored).
    virtual TextResult LoadText(std::string_view address);
    // The asset's bytes read into `buffer`, which only ever grows: a caller that loads many
    // assets one after another (the tables) keeps one buffer and pays for fresh memory only up
    // to the largest asset. On Ok, `data` views the bytes at the buffer's front until the buffer
    // changes; on a failure the buffer's bytes are unspecified.
    virtual BytesViewResult LoadBytesInto(std::string_view address, std::vector<std::uint8_t>& buffer);
};

// Assets are the files under a root directory; the address is the path below the root.
class DirectorySource : public IContentSource {
public:
    explicit DirectorySource(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }
    BytesResult LoadBytes(std::string_view address) override;
    BytesViewResult LoadBytesInto(std::string_view address, std::vector<std::uint8_t>& buffer) override;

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
