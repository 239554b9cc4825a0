/*
 * Loads assets by address from a directory or from memory, and reports each outcome as a status
 * with an error text. Both sources pass an address through CheckAddress before looking it up.
 * LoadBytes returns bytes the caller owns, while LoadBytesInto returns a view that depends on the
 * caller's LoadBuffer, so the buffer must outlive the view and a later load into it may invalidate
 * it. On Unix and Apple systems DirectorySource can map large files into that buffer instead of
 * reading them.
 */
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
    // Reached only by a value that is none of the enumerators above.
    return "unknown";
}

// Returns the reason for a refusal, or nullopt for a valid address. It looks at the text alone and
// does not touch the file system.
std::optional<std::string> CheckAddress(std::string_view address) {
    if (address.empty()) return std::string("the address is empty");
    // A file name passed to the system as a C string would end at the NUL, so the file opened
    // would not be the one named.
    if (address.find('\0') != std::string_view::npos) return std::string("the address holds a NUL character");
    if (address.front() == '/' || address.front() == '\\') return "the address \"" + std::string(address) + "\" is absolute";
    if (address.size() >= 2 && address[1] == ':') return "the address \"" + std::string(address) + "\" names a drive";
    // Both separators count, so "a\..\..\x" is caught as well as "a/../../x".
    std::size_t start = 0;
    // Goes through the address one component at a time and refuses only a whole "..", so "a..b"
    // passes. For "a/.." the components are [0,1) and [2,4), and the second is refused. The <=
    // lets start equal the size after a trailing separator, where substr gives an empty string.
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
    // The bytes are copied as they are, with no check or conversion of their encoding.
    if (bytes.Ok()) text.data.assign(bytes.data.begin(), bytes.data.end());
    return text;
}

// Can be called repeatedly: the pointer is cleared after unmapping, so a second call has nothing
// to unmap.
void LoadBuffer::Release() {
#if RK_CONTENT_MAPS_FILES
    if (mapped_) ::munmap(mapped_, mappedSize_);
#endif
    mapped_ = nullptr;
    mappedSize_ = 0;
}

// Takes over the mapping and drops the one held before, which ends any view into the old one. n
// must be the length that was mapped, because Release unmaps with it.
std::span<const std::uint8_t> LoadBuffer::HoldMapping(void* p, std::size_t n) {
    Release();
    mapped_ = p;
    mappedSize_ = n;
    return {static_cast<const std::uint8_t*>(p), n};
}

// The general version for sources that only have LoadBytes. A failed load returns before the
// vector's contents are changed.
BytesViewResult IContentSource::LoadBytesInto(std::string_view address, LoadBuffer& buffer) {
    std::vector<std::uint8_t>& v = buffer.Bytes();
    BytesResult bytes = LoadBytes(address);
    BytesViewResult r;
    r.status = bytes.status;
    r.error = std::move(bytes.error);
    if (!bytes.Ok()) return r;
    const std::size_t n = bytes.data.size();
    // The vector only grows, so its storage can be used again. With 100 bytes held and an asset of
    // 30, the 30 are copied to the front and the size stays 100; for an asset of 200 the loaded
    // vector replaces it. That is why the view is made with n and not with the vector's size.
    if (v.size() < n)
        v = std::move(bytes.data);
    else if (n > 0)
        std::memcpy(v.data(), bytes.data.data(), n);
    r.data = buffer.Front(n);
    return r;
}

namespace {
// Builds a failed result of any type that has a status and an error; the data stays at its
// default.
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
    // On Unix a backslash is an ordinary character in a file name, so it is changed to a slash for
    // the address to mean the same file everywhere.
    for (char& c : relative)
        if (c == '\\') c = '/';
    PathResult r;
    // Appending an absolute path would replace root_ altogether; CheckAddress has already refused
    // a leading separator.
    r.data = root_ / std::filesystem::path(relative);
    // With the error code the query does not throw. A directory, or a path that cannot be
    // examined, is reported as not found.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(r.data, ec))
        return Fail<PathResult>(LoadStatus::NotFound, "no asset at \"" + std::string(address) + "\"");
    r.status = LoadStatus::Ok;
    return r;
}

namespace {
// Grows `buffer` to at least n bytes without keeping its old bytes (no copy when the storage
// moves): growth only, the bytes past n are left as they are.
void GrowTo(std::vector<std::uint8_t>& buffer, std::size_t n) {
    if (buffer.size() >= n) return;
    buffer.clear();
    buffer.resize(n);
}

#if RK_CONTENT_MAPS_FILES
// Reads the whole file into `buffer` from its front through one descriptor; with `buffer` given
// a LoadBuffer, a file of at least kMapBytes is mapped read-only into it instead (where the
// system will; otherwise it is read as well). The file's size, or the failure.
LoadResult<std::size_t> ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& buffer, LoadBuffer* mapInto,
                                 std::span<const std::uint8_t>* mapped) {
    using SizeResult = LoadResult<std::size_t>;
    // Closes the file on every return below. A mapping stays valid after its descriptor is closed,
    // so this does not disturb the mapped case.
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return Fail<SizeResult>(LoadStatus::ReadError, "cannot open \"" + path.string() + "\": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || st.st_size < 0) return Fail<SizeResult>(LoadStatus::ReadError, "cannot size \"" + path.string() + "\"");
    const auto n = static_cast<std::size_t>(st.st_size);
    if (mapInto && n >= DirectorySource::kMapBytes) {
        int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
        flags |= MAP_POPULATE;  // the whole file is read at once: fault it in with one call
#endif
        void* p = ::mmap(nullptr, n, PROT_READ, flags, file.fd, 0);
        // A refused mapping is not an error: control falls through to the plain read below.
        if (p != MAP_FAILED) {
            *mapped = mapInto->HoldMapping(p, n);
            SizeResult r;
            r.status = LoadStatus::Ok;
            r.data = n;
            return r;
        }
    }
    GrowTo(buffer, n);
    std::size_t done = 0;
    // read may deliver fewer bytes than asked for, so it is repeated from where it stopped. A call
    // interrupted by a signal is tried again. A return of 0 before n bytes means the file became
    // shorter after it was sized, and fails the load.
    while (done < n) {
        const ssize_t got = ::read(file.fd, buffer.data() + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Fail<SizeResult>(LoadStatus::ReadError, "cannot read \"" + path.string() + "\"");
        done += static_cast<std::size_t>(got);
    }
    SizeResult r;
    r.status = LoadStatus::Ok;
    r.data = n;
    return r;
}
#else
// Without mapping support the last two parameters are ignored and every file is read into
// `buffer`.
LoadResult<std::size_t> ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& buffer, LoadBuffer*, std::span<const std::uint8_t>*) {
    using SizeResult = LoadResult<std::size_t>;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail<SizeResult>(LoadStatus::ReadError, "cannot open \"" + path.string() + "\": " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) return Fail<SizeResult>(LoadStatus::ReadError, "cannot size \"" + path.string() + "\"");
    const auto n = static_cast<std::size_t>(size);
    GrowTo(buffer, n);
    // An empty file skips the read and succeeds with size 0.
    if (n > 0 && !in.read(reinterpret_cast<char*>(buffer.data()), size))
        return Fail<SizeResult>(LoadStatus::ReadError, "cannot read \"" + path.string() + "\"");
    SizeResult r;
    r.status = LoadStatus::Ok;
    r.data = n;
    return r;
}
#endif
}  // namespace

BytesResult DirectorySource::LoadBytes(std::string_view address) {
    auto file = FileOf(address);
    if (!file.Ok()) return Fail<BytesResult>(file.status, std::move(file.error));
    BytesResult r;
    // The vector starts out empty, so GrowTo gives it exactly the file's size. Without a
    // LoadBuffer there is nothing to own a mapping, so the file is always read.
    auto read = ReadFile(file.data, r.data, nullptr, nullptr);
    if (!read.Ok()) return Fail<BytesResult>(read.status, std::move(read.error));
    r.status = LoadStatus::Ok;
    return r;
}

BytesViewResult DirectorySource::LoadBytesInto(std::string_view address, LoadBuffer& buffer) {
    std::vector<std::uint8_t>& bytes = buffer.Bytes();
    auto file = FileOf(address);
    if (!file.Ok()) return Fail<BytesViewResult>(file.status, std::move(file.error));
    BytesViewResult r;
    auto read = ReadFile(file.data, bytes, &buffer, &r.data);
    if (!read.Ok()) return Fail<BytesViewResult>(read.status, std::move(read.error));
    r.status = LoadStatus::Ok;
    // For a mapped file ReadFile has already set the view. Otherwise the vector may be longer than
    // this file, and the view is made from the size read.
    if (!buffer.HoldsMapping()) r.data = buffer.Front(read.data);
    return r;
}

// Replaces the bytes of an address that is already there. The address is not checked until it is
// loaded.
void MemorySource::Add(std::string address, std::vector<std::uint8_t> bytes) {
    assets_[std::move(address)] = std::move(bytes);
}

void MemorySource::AddText(std::string address, std::string_view text) {
    Add(std::move(address), std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Removing an address that is not there does nothing.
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
    // Copies the asset, so the caller may change the result without affecting the stored bytes.
    r.data = it->second;
    return r;
}

}  // namespace content
