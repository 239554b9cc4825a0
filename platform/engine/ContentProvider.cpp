#include "platform/engine/ContentProvider.h"

#include <stdexcept>

#include "platform/base/Text.h"

namespace engine {

namespace {
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string Extension(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return rk::text::ToLowerAscii(path.substr(dot));
}
std::string BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}
}  // namespace

bool ContentResourceProvider::ReadPngSize(const std::vector<std::uint8_t>& b, int& width, int& height) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (b[static_cast<std::size_t>(i)] != sig[i]) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    const std::uint32_t w = Be32(b, 16), h = Be32(b, 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ContentResourceProvider::ReadOggLength(const std::vector<std::uint8_t>& b, double& seconds, int& channels, int& rate) {
    // First page: the Vorbis identification header gives channels and rate. The last page's
    // granule position is the total number of samples.
    if (b.size() < 58 || b[0] != 'O' || b[1] != 'g' || b[2] != 'g' || b[3] != 'S') return false;
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    if (packet + 16 > b.size()) return false;
    if (b[packet] != 0x01 || std::string_view(reinterpret_cast<const char*>(&b[packet + 1]), 6) != "vorbis") return false;
    channels = b[packet + 11];
    const std::uint32_t r = Le32(b, packet + 12);
    if (r == 0 || channels == 0) return false;
    rate = static_cast<int>(r);
    for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
        if (b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S') {
            std::uint64_t granule = 0;
            for (int i = 7; i >= 0; --i) granule = granule << 8 | b[at + 6 + static_cast<std::size_t>(i)];
            if (granule == ~std::uint64_t{0}) continue;  // a page with no finished packet
            seconds = static_cast<double>(granule) / r;
            return true;
        }
    }
    return false;
}

bool ContentResourceProvider::ReadWavLength(const std::vector<std::uint8_t>& b, double& seconds, int& channels, int& rate) {
    if (b.size() < 12 || std::string_view(reinterpret_cast<const char*>(b.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(&b[8]), 4) != "WAVE")
        return false;
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id(reinterpret_cast<const char*>(&b[at]), 4);
        const std::uint32_t size = Le32(b, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            channels = Le16(b, body + 2);
            rate = static_cast<int>(Le32(b, body + 4));
            byteRate = Le32(b, body + 8);
        } else if (id == "data") {
            if (byteRate == 0) return false;
            const std::size_t available = b.size() - body;
            seconds = static_cast<double>(std::min<std::size_t>(size, available)) / byteRate;
            return true;
        }
        if (size > b.size()) return false;
        at = body + size + (size & 1);
    }
    return false;
}

std::shared_ptr<Asset> ContentResourceProvider::Load(std::string_view path) {
    if (!source_) return nullptr;
    content::BytesResult r = source_->LoadBytes(path);
    if (r.status == content::LoadStatus::NotFound || r.status == content::LoadStatus::InvalidAddress) return nullptr;
    if (!r.Ok()) throw std::runtime_error(r.error.empty() ? std::string(content::LoadStatusName(r.status)) : r.error);
    const std::string ext = Extension(path);
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        auto s = std::make_shared<Sprite>();
        s->name = BaseName(path);
        if (ext == ".png" && !ReadPngSize(r.data, s->width, s->height))
            throw std::runtime_error("not a PNG picture");
        s->bytes = std::move(r.data);
        return s;
    }
    if (ext == ".ogg" || ext == ".wav") {
        auto c = std::make_shared<AudioClip>();
        c->name = BaseName(path);
        const bool ok = ext == ".ogg" ? ReadOggLength(r.data, c->length, c->channels, c->frequency)
                                      : ReadWavLength(r.data, c->length, c->channels, c->frequency);
        if (!ok) throw std::runtime_error("unreadable audio headers");
        c->bytes = std::move(r.data);
        return c;
    }
    if (ext == ".ttf" || ext == ".otf") {
        auto f = std::make_shared<Font>();
        f->name = BaseName(path);
        f->bytes = std::move(r.data);
        return f;
    }
    if (ext == ".txt" || ext == ".json" || ext == ".csv" || ext == ".xml")
        return std::make_shared<TextAsset>(std::string(r.data.begin(), r.data.end()));
    return std::make_shared<BytesAsset>(std::move(r.data));
}

}  // namespace engine
