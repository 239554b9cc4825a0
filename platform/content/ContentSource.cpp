#include "platform/content/ContentSource.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define RK_CONTENT_MAPS_FILES 1
#else
#define RK_CONTENT_MAPS_FILES 0
#endif

namespace content {

std::string_view LoadStatusName(LoadStatus status) {
    switch (status) {
        case LoadStatus::Ok: return "ok";
        case LoadStatus::InvalidAddress: return "invalid address";
        case LoadStatus::NotFound: return "not found";
        case LoadStatus::ReadError: return "read error";
    }
    return "unknown";
}

std::optional<std::string> CheckAddress(std::string_view address) {
    if (address.empty()) return std::string("the address is empty");
    if (address.find('\0') != std::string_view::npos) return std::string("the address holds a NUL character");
    if (address.front() == '/' || address.front() == '\\') return "the address \"" + std::string(address) + "\" is absolute";
    if (address.size() >= 2 && address[1] == ':') return "the address \"" + std::string(address) + "\" names a drive";
    // Both separators count, so "a\..\..\x" is caught as well as "a/../../x".
    std::size_t start = 0;
    while (start <= address.size()) {
        std::size_t end = address.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = address.size();
        if (address.substr(start, end - start) == "..")
            return "the address \"" + std::string(address) + "\" climbs out with \"..\"";
        start = end + 1;
    }
    return std::nullopt;
}

TextResult IContentSource::LoadText(std::string_view address) {
    BytesResult bytes = LoadBytes(address);
    TextResult text;
    text.status = bytes.status;
    text.error = std::move(bytes.error);
    if (bytes.Ok()) text.data.assign(bytes.data.begin(), bytes.data.end());
    return text;
}

void LoadBuffer::Release() {
#if RK_CONTENT_MAPS_FILES
    if (mapped_) ::munmap(mapped_, mappedSize_);
#endif
    mapped_ = nullptr;
    mappedSize_ = 0;
}

std::vector<std::uint8_t>& LoadBuffer::Reserve(std::size_t n) {
    Release();
    if (bytes_.size() < n) {
        bytes_.clear();  // nothing of the old bytes is kept: no copy when the storage moves
        bytes_.resize(n);
    }
    return bytes_;
}

std::span<const std::uint8_t> LoadBuffer::HoldMapping(void* p, std::size_t n) {
    Release();
    mapped_ = p;
    mappedSize_ = n;
    return {static_cast<const std::uint8_t*>(p), n};
}

BytesViewResult IContentSource::LoadBytesInto(std::string_view address, LoadBuffer& buffer) {
    buffer.Release();
    BytesResult bytes = LoadBytes(address);
    BytesViewResult r;
    r.status = bytes.status;
    r.error = std::move(bytes.error);
    if (!bytes.Ok()) return r;
    const std::size_t n = bytes.data.size();
    std::vector<std::uint8_t>& v = buffer.Reserve(0);
    if (v.size() < n)
        v = std::move(bytes.data);
    else if (n > 0)
        std::memcpy(v.data(), bytes.data.data(), n);
    r.data = buffer.Front(n);
    return r;
}

namespace {
template <typename R>
R Fail(LoadStatus status, std::string error) {
    R r;
    r.status = status;
    r.error = std::move(error);
    return r;
}
}  // namespace

DirectorySource::DirectorySource(std::filesystem::path root) : root_(std::move(root)) {}

LoadResult<std::filesystem::path> DirectorySource::FileOf(std::string_view address) const {
    using PathResult = LoadResult<std::filesystem::path>;
    if (auto why = CheckAddress(address)) return Fail<PathResult>(LoadStatus::InvalidAddress, *why);
    std::string relative(address);
    for (char& c : relative)
        if (c == '\\') c = '/';
    PathResult r;
    r.data = root_ / std::filesystem::path(relative);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(r.data, ec))
        return Fail<PathResult>(LoadStatus::NotFound, "no asset at \"" + std::string(address) + "\"");
    r.status = LoadStatus::Ok;
    return r;
}

namespace {
// Reads the whole file into `buffer` from its front, growing it to the file's size when it is
// smaller (growth only: the bytes past the file are left as they are). The file's size, or the
// failure.
LoadResult<std::size_t> ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& buffer) {
    using SizeResult = LoadResult<std::size_t>;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail<SizeResult>(LoadStatus::ReadError, "cannot open \"" + path.string() + "\": " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) return Fail<SizeResult>(LoadStatus::ReadError, "cannot size \"" + path.string() + "\"");
    const auto n = static_cast<std::size_t>(size);
    if (buffer.size() < n) {
        buffer.clear();  // nothing of the old bytes is kept: no copy when the storage moves
        buffer.resize(n);
    }
    if (n > 0 && !in.read(reinterpret_cast<char*>(buffer.data()), size))
        return Fail<SizeResult>(LoadStatus::ReadError, "cannot read \"" + path.string() + "\"");
    SizeResult r;
    r.status = LoadStatus::Ok;
    r.data = n;
    return r;
}
}  // namespace

BytesResult DirectorySource::LoadBytes(std::string_view address) {
    auto file = FileOf(address);
    if (!file.Ok()) return Fail<BytesResult>(file.status, std::move(file.error));
    BytesResult r;
    auto read = ReadFile(file.data, r.data);
    if (!read.Ok()) return Fail<BytesResult>(read.status, std::move(read.error));
    r.status = LoadStatus::Ok;
    return r;
}

namespace {
#if RK_CONTENT_MAPS_FILES
// The file mapped read-only into `buffer` when it is large enough to be worth it; false (and
// nothing held) when it is smaller or the system refuses, and the caller reads it instead.
bool MapFile(const std::filesystem::path& path, LoadBuffer& buffer, std::span<const std::uint8_t>& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    void* p = MAP_FAILED;
    std::size_t n = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(DirectorySource::kMapBytes)) {
        n = static_cast<std::size_t>(st.st_size);
        int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
        flags |= MAP_POPULATE;  // the whole file is read at once: fault it in with one call
#endif
        p = ::mmap(nullptr, n, PROT_READ, flags, fd, 0);
    }
    ::close(fd);
    if (p == MAP_FAILED) return false;
    out = buffer.HoldMapping(p, n);
    return true;
}
#endif
}  // namespace

BytesViewResult DirectorySource::LoadBytesInto(std::string_view address, LoadBuffer& buffer) {
    buffer.Release();
    auto file = FileOf(address);
    if (!file.Ok()) return Fail<BytesViewResult>(file.status, std::move(file.error));
    BytesViewResult r;
#if RK_CONTENT_MAPS_FILES
    if (MapFile(file.data, buffer, r.data)) {
        r.status = LoadStatus::Ok;
        return r;
    }
#endif
    auto read = ReadFile(file.data, buffer.Reserve(0));
    if (!read.Ok()) return Fail<BytesViewResult>(read.status, std::move(read.error));
    r.status = LoadStatus::Ok;
    r.data = buffer.Front(read.data);
    return r;
}

void MemorySource::Add(std::string address, std::vector<std::uint8_t> bytes) {
    assets_[std::move(address)] = std::move(bytes);
}

void MemorySource::AddText(std::string address, std::string_view text) {
    Add(std::move(address), std::vector<std::uint8_t>(text.begin(), text.end()));
}

void MemorySource::Remove(std::string_view address) {
    auto it = assets_.find(address);
    if (it != assets_.end()) assets_.erase(it);
}

BytesResult MemorySource::LoadBytes(std::string_view address) {
    if (auto why = CheckAddress(address)) return Fail<BytesResult>(LoadStatus::InvalidAddress, *why);
    auto it = assets_.find(address);
    if (it == assets_.end()) return Fail<BytesResult>(LoadStatus::NotFound, "no asset at \"" + std::string(address) + "\"");
    BytesResult r;
    r.status = LoadStatus::Ok;
    r.data = it->second;
    return r;
}

}  // namespace content
