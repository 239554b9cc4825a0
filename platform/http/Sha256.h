#pragma once
// SHA-256 of bytes, as 64 lower-case hexadecimal digits (OpenSSL).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace http {

std::string Sha256Hex(const void* data, std::size_t size);
inline std::string Sha256Hex(std::string_view bytes) { return Sha256Hex(bytes.data(), bytes.size()); }

// Incremental form, for files read in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void Update(const void* data, std::size_t size);
    std::string FinishHex();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True when `text` is 64 hexadecimal digits in lower case.
bool IsSha256Hex(std::string_view text);

}  // namespace http
