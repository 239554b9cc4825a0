/*
 * Turns an address into an engine asset: Load fetches the bytes from the content source, picks a
 * branch by extension and wraps them in the matching asset type. Pictures and audio are not
 * decoded; header readers take PNG sizes and audio timing, and the encoded bytes are kept as they
 * came. A sprite atlas takes two passes: the text is parsed without any picture, then, once Load
 * has fetched the sheet, each rectangle is checked against it. The helpers report failure as
 * false, some with a message, and Load turns that into an exception. The only state kept between
 * calls is the source pointer.
 */
#include "platform/engine/ContentProvider.h"

#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/base/Text.h"

namespace engine {

namespace {
// Reads four bytes, lowest first, so 44 AC 00 00 (hex) gives 44100. There is no bounds check: the
// caller must know that at + 3 is inside b. Each byte is widened to unsigned before the shift, as
// a promoted int would reach its sign bit at << 24.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
// Highest byte first, the order PNG uses: 00 00 01 00 gives 256. The caller checks the bounds here
// too.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// Returns the extension with its dot, in lower case: "ui/Icon.PNG" gives ".png". A dot before the
// last slash belongs to a folder, so "v1.2/readme" gives an empty string.
std::string Extension(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return rk::text::ToLowerAscii(path.substr(dot));
}
// Cuts at the last dot only, so "ui/icon.small.png" becomes "icon.small".
std::string BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}
// The returned views point into the caller's text and are valid only as long as it is.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        // After trailing blanks end equals at, and no empty field is added. Fields therefore never
        // holds an empty view, which lets the parser call front() on the first one.
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}
// The whole field must be used up, so "12px" fails at ptr == last. from_chars also accepts "inf"
// and "nan", hence the separate finite test.
bool Number(std::string_view field, float& value) {
    const char* first = field.data();
    const char* last = first + field.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && std::isfinite(value);
}
// The sheet's address: relative to the document's folder, never leaving it upwards or rooted.
bool SheetAddress(std::string_view atlasPath, std::string_view sheet, std::string& address) {
    // Backslashes are refused because the loop below splits on '/' alone: "a\..\b" would pass as
    // one ordinary segment.
    if (sheet.empty() || sheet.front() == '/' || sheet.find('\\') != std::string_view::npos ||
        sheet.find(':') != std::string_view::npos)
        return false;
    std::size_t at = 0;
    // The bound is <= so that a trailing slash is seen: for "a/" the second round starts at 2,
    // finds an empty segment and refuses the path. After the last segment at becomes size + 1,
    // which ends the loop.
    while (at <= sheet.size()) {
        const auto end = std::min(sheet.find('/', at), sheet.size());
        const auto segment = sheet.substr(at, end - at);
        if (segment.empty() || segment == "." || segment == "..") return false;
        at = end + 1;
    }
    // The slash is kept in the prefix: "ui/main.spriteatlas" with sheet "img/a.png" gives
    // "ui/img/a.png".
    const auto slash = atlasPath.rfind('/');
    address = slash == std::string_view::npos ? std::string(sheet)
                                              : std::string(atlasPath.substr(0, slash + 1)) + std::string(sheet);
    return true;
}
}  // namespace

bool ContentResourceProvider::ParseSpriteAtlas(std::string_view text, SpriteAtlasDocument& document, std::string& error) {
    document = {};
    std::set<std::string, std::less<>> names;
    bool haveSheet = false;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    // Clears the document as well, so a caller never sees the sprites read before the bad line. It
    // returns false so that each check can end with a single return.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        document = {};
        return false;
    };
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // what a text editor shows.
        ++lineNumber;
        // Files with CRLF line ends would otherwise carry the '\r' into the last field, and Number
        // would reject it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto fields = Fields(line);
        if (fields.empty() || fields[0].front() == '#') continue;
        if (fields[0] == "sheet") {
            if (haveSheet) return fail("a second sheet");
            if (fields.size() != 2) return fail("sheet takes one path");
            document.sheet = std::string(fields[1]);
            haveSheet = true;
        } else if (fields[0] == "sprite") {
            if (!haveSheet) return fail("a sprite before the sheet");
            // Twelve fields: the directive, the name and ten numbers, which start at fields[2].
            if (fields.size() != 12) return fail("sprite takes a name and ten numbers");
            float v[10];
            for (std::size_t i = 0; i < 10; ++i)
                if (!Number(fields[i + 2], v[i])) return fail("'" + std::string(fields[i + 2]) + "' is not a finite number");
            SpriteAtlasEntry e;
            e.name = std::string(fields[1]);
            // v follows the field order of the document: 0 to 3 the rectangle, 4 and 5 the pivot,
            // 6 to 9 the border as left, bottom, right, top.
            e.rect = {v[0], v[1], v[2], v[3]};
            e.pivot = {v[4], v[5]};
            e.border = {v[6], v[7], v[8], v[9]};
            if (e.rect.x < 0 || e.rect.y < 0) return fail("sprite '" + e.name + "' has a negative position");
            if (!(e.rect.width > 0) || !(e.rect.height > 0)) return fail("sprite '" + e.name + "' is empty");
            const auto& b = e.border;
            if (b.left < 0 || b.bottom < 0 || b.right < 0 || b.top < 0)
                return fail("sprite '" + e.name + "' has a negative border");
            // Opposite borders may meet but not overlap: on a sprite 16 wide, 8 + 8 is accepted
            // and 8 + 9 is refused.
            if (b.left + b.right > e.rect.width || b.bottom + b.top > e.rect.height)
                return fail("sprite '" + e.name + "' has borders wider than itself");
            if (!names.insert(e.name).second) return fail("sprite '" + e.name + "' is given twice");
            document.sprites.push_back(std::move(e));
        } else {
            return fail("unknown directive '" + std::string(fields[0]) + "'");
        }
    }
    if (!haveSheet) {
        lineNumber = 0;
        error = "no sheet";
        document = {};
        return false;
    }
    return true;
}

bool ContentResourceProvider::BuildSpriteAtlas(const SpriteAtlasDocument& document, std::shared_ptr<const Sprite> sheet,
                                               SpriteAtlas& atlas, std::string& error) {
    if (!sheet) {
        error = "no sheet picture";
        return false;
    }
    // Emptied first and again on failure, so past this point the atlas holds either all the
    // document's sprites or none.
    atlas.sprites.clear();
    for (const auto& e : document.sprites) {
        // Compared in double: the sums of large floats must not round back inside the sheet.
        if (static_cast<double>(e.rect.x) + e.rect.width > sheet->width ||
            static_cast<double>(e.rect.y) + e.rect.height > sheet->height) {
            error = "sprite '" + e.name + "' leaves the " + std::to_string(sheet->width) + " x " +
                    std::to_string(sheet->height) + " sheet";
            atlas.sprites.clear();
            return false;
        }
        auto s = std::make_shared<Sprite>();
        s->name = e.name;
        s->width = static_cast<int>(e.rect.width);
        s->height = static_cast<int>(e.rect.height);
        s->rect = e.rect;
        s->pivot = e.pivot;
        s->border = e.border;
        // Each sprite shares ownership of the one sheet, so the picture lives as long as any
        // sprite cut from it.
        s->sheet = sheet;
        atlas.sprites.push_back(std::move(s));
    }
    return true;
}

bool ContentResourceProvider::ReadPngSize(const std::vector<std::uint8_t>& b, int& width, int& height) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes cover the signature (8), the first chunk's length and type (4 + 4) and the width
    // and height (4 + 4), so the fixed offsets below stay inside the buffer.
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (b[static_cast<std::size_t>(i)] != sig[i]) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    const std::uint32_t w = Be32(b, 16), h = Be32(b, 20);
    // PNG limits both sides to 2^31 - 1, which is also what makes the casts to int lossless. The
    // outputs are written only after every check has passed.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ContentResourceProvider::ReadOggLength(const std::vector<std::uint8_t>& b, double& seconds, int& channels, int& rate) {
    // First page: the Vorbis identification header gives channels and rate. The last page's
    // granule position is the total number of samples.
    if (b.size() < 58 || b[0] != 'O' || b[1] != 'g' || b[2] != 'g' || b[3] != 'S') return false;
    // Byte 26 counts the entries of the segment table, one byte each, and the packet starts right
    // after them.
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    // The last header byte read is packet + 15, the top byte of the sample rate.
    if (packet + 16 > b.size()) return false;
    if (b[packet] != 0x01 || std::string_view(reinterpret_cast<const char*>(&b[packet + 1]), 6) != "vorbis") return false;
    channels = b[packet + 11];
    const std::uint32_t r = Le32(b, packet + 12);
    if (r == 0 || channels == 0) return false;
    rate = static_cast<int>(r);
    // Walks backwards, so the first match is the last page. The decrement in the condition makes
    // the first position tried size - 27, the last place a full page header fits, and the reads up
    // to at + 13 stay in bounds.
    for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
        if (b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S') {
            std::uint64_t granule = 0;
            // The granule position is 64 bits with the lowest byte first, so it is gathered from
            // its last byte down.
            for (int i = 7; i >= 0; --i) granule = granule << 8 | b[at + 6 + static_cast<std::size_t>(i)];
            if (granule == ~std::uint64_t{0}) continue;  // a page with no finished packet
            // For example, 441000 samples at 44100 per second give 10 seconds.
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
    // Zero also stands for "no format chunk yet", so a data chunk that comes first is refused
    // instead of dividing by zero.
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
            // The stated size can exceed what the file holds, so the smaller of the two counts:
            // 88200 bytes present at 176400 bytes per second give 0.5 seconds, whatever larger
            // size is stated.
            seconds = static_cast<double>(std::min<std::size_t>(size, available)) / byteRate;
            return true;
        }
        if (size > b.size()) return false;
        // RIFF chunks are padded to an even length: a chunk of size 5 takes 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);
    }
    return false;
}

std::shared_ptr<Asset> ContentResourceProvider::Load(std::string_view path) {
    if (!source_) return nullptr;
    content::BytesResult r = source_->LoadBytes(path);
    // Null means there is no such asset; any other failure throws, so the two stay distinguishable
    // to the caller.
    if (r.status == content::LoadStatus::NotFound || r.status == content::LoadStatus::InvalidAddress) return nullptr;
    if (!r.Ok()) throw std::runtime_error(r.error.empty() ? std::string(content::LoadStatusName(r.status)) : r.error);
    const std::string ext = Extension(path);
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        auto s = std::make_shared<Sprite>();
        s->name = BaseName(path);
        // Only PNG has its size read here; for JPEG the width and height keep the values Sprite
        // starts with.
        if (ext == ".png" && !ReadPngSize(r.data, s->width, s->height))
            throw std::runtime_error("not a PNG picture");
        // Moved only after the header has been read, as r.data is given up here. The audio branch
        // keeps the same order.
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
    if (ext == ".spriteatlas") {
        SpriteAtlasDocument document;
        std::string error;
        if (!ParseSpriteAtlas(std::string_view(reinterpret_cast<const char*>(r.data.data()), r.data.size()), document, error))
            throw std::runtime_error("sprite atlas: " + error);
        std::string sheetAddress;
        if (!SheetAddress(path, document.sheet, sheetAddress))
            throw std::runtime_error("sprite atlas: the sheet path '" + document.sheet + "' is refused");
        if (Extension(sheetAddress) != ".png") throw std::runtime_error("sprite atlas: the sheet is not a PNG picture");
        // Read straight from the source, so the sheet is a new Sprite belonging to this atlas
        // load. A missing sheet throws, unlike a missing path, because the atlas itself does
        // exist.
        content::BytesResult picture = source_->LoadBytes(sheetAddress);
        if (!picture.Ok()) throw std::runtime_error("sprite atlas: the sheet '" + sheetAddress + "' cannot be read");
        auto sheet = std::make_shared<Sprite>();
        sheet->name = BaseName(sheetAddress);
        if (!ReadPngSize(picture.data, sheet->width, sheet->height))
            throw std::runtime_error("sprite atlas: the sheet '" + sheetAddress + "' is not a PNG picture");
        sheet->rect = {0, 0, static_cast<float>(sheet->width), static_cast<float>(sheet->height)};
        sheet->bytes = std::move(picture.data);
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->name = BaseName(path);
        if (!BuildSpriteAtlas(document, std::move(sheet), *atlas, error)) throw std::runtime_error("sprite atlas: " + error);
        return atlas;
    }
    // The bytes become the string unchanged; no encoding is checked or converted.
    if (ext == ".txt" || ext == ".json" || ext == ".csv" || ext == ".xml")
        return std::make_shared<TextAsset>(std::string(r.data.begin(), r.data.end()));
    return std::make_shared<BytesAsset>(std::move(r.data));
}

}  // namespace engine
