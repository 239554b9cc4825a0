// arttool SRC OUT: the placeholder art of a content pack. It reads the art sources
// (SRC/ArtSources: Palette.json, Art.json, Sprites.json), the map sources (SRC/Maps) and the
// tables already built into OUT (OUT/Table, by tablebuild), and writes into OUT every picture the
// tables and the fixed sprite list name: unit tokens, projectiles, items, markers, the UI atlases
// with their documents, loading pictures, minimaps and map floors, and Art/Sprites.json (the
// fixed list, which `tablebuild --check` reads). Everything is read and checked first; a bad
// source names its file and element, writes nothing and ends with status 1. Pixels come from
// integer arithmetic (apps/arttool/Draw.h), letters from SDL2_ttf with the pack's font, files
// from SDL2_image: the same sources give the same bytes. No display is needed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/arttool/ArtNames.h"
#include "apps/arttool/Draw.h"
#include "tables/TableCatalogue.h"

namespace fs = std::filesystem;
using nlohmann::json;
using art::Canvas;
using art::Color;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A source error: thrown with "file: element: what".
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked noreturn so that the readers can use a value straight after the check that calls this.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw SourceError(file + ": " + where + ": " + what);
}

// An empty file gives an empty vector, not an error; only a file that cannot be opened throws.
Bytes ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw SourceError(p.generic_string() + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `name` is the short name used in messages about the content, while a file that cannot be opened
// is reported by its full path.
json ReadJson(const fs::path& p, const std::string& name) {
    const Bytes bytes = ReadBytes(p);
    try {
        return json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
        throw SourceError(name + ": not JSON: " + e.what());
    }
}

// ---- art sources -----------------------------------------------------------------------

struct Look {
    // May stay empty for the projectile style alone, whose shape is chosen later by projectile
    // type.
    std::string shape;
    Color color;
    std::string text;
    // 0 means that the source gave no size and the caller's default applies.
    int size = 0;
    bool outline = true;
    // Written to the atlas document as the border of all four sides; a single picture file has
    // nowhere to carry it.
    int border = 0;
};

// Everything read from the art sources. The readers fill it in a fixed order, palette first,
// because colours in the other two sources may be palette names.
struct Sources {
    std::map<std::string, Color> colors;
    // These defaults remain in force for whichever members the palette's optional "units" object
    // leaves out.
    int hueStep = 47, saturation = 170, value = 215;
    // Relative to the pack's source folder.
    fs::path font;
    std::map<std::string, int> sizes;
    int loadingW = 512, loadingH = 288;
    std::map<int, std::string> projectileShapes;
    std::string projectileDefault = "diamond";
    // Every layer in floorOrder has an entry here, which ReadArt enforces and Painter::Map relies
    // on. A layer with a colour that is not in the order is not drawn.
    std::map<int, Color> floorColors;
    std::vector<int> floorOrder;
    std::vector<std::pair<std::string, Look>> items;
    std::map<std::string, Look> styles;
    std::vector<std::pair<std::string, Look>> files;                                  // fixed files
    std::map<std::string, std::vector<std::pair<std::string, Look>>> atlases;        // fixed atlas sprites
    // Kept exactly as read, because the run writes it into the content folder again.
    json fixedList;
};

// -1 marks a character that is not a hex digit, which ParseHex takes as a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts "#rrggbb" and "#rrggbbaa". `c` is assigned only after all digits have proved valid, so
// on failure the caller's colour is untouched.
bool ParseHex(const std::string& s, Color& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    std::uint8_t v[4] = {0, 0, 0, 255};
    // i steps over digit pairs and skips the '#'. For "#ff8000" the pairs start at 1, 3 and 5 and
    // give 255, 128 and 0; alpha keeps its preset 255.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

// The hex form is tried before the palette, so a palette colour whose name reads as valid hex
// cannot be reached by name.
Color ColorOf(const Sources& s, const json& j, const std::string& file, const std::string& where) {
    if (!j.is_string()) Fail(file, where, "expected a palette colour name or \"#rrggbb[aa]\"");
    const std::string name = j.get<std::string>();
    Color c;
    if (ParseHex(name, c)) return c;
    const auto it = s.colors.find(name);
    if (it == s.colors.end()) Fail(file, where, "'" + name + "' is no colour of the palette");
    return it->second;
}

// Compares as long long before narrowing, so a number too large for int is refused instead of
// wrapping. Fractional notation such as 5.0 is refused as well.
int IntOf(const json& j, const std::string& file, const std::string& where, int lo, int hi) {
    if (!j.is_number_integer() || j.get<long long>() < lo || j.get<long long>() > hi)
        Fail(file, where, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    return j.get<int>();
}

// `j` must be an object, since key() throws for other kinds. It turns a misspelled optional
// member, which would otherwise be ignored in silence, into an error.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& file, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            Fail(file, where + "." + it.key(), "unknown member");
}

// "name" and "path" are accepted here but not read, because the callers of the lists take them out
// themselves. needShape is false only where the shape comes from elsewhere.
Look LookOf(const Sources& s, const json& j, const std::string& file, const std::string& where, bool needShape) {
    if (!j.is_object()) Fail(file, where, "expected an object");
    OnlyKeys(j, {"name", "path", "shape", "color", "text", "size", "outline", "border"}, file, where);
    Look l;
    if (j.contains("shape")) {
        if (!j["shape"].is_string() || !art::IsShapeName(j["shape"].get<std::string>()))
            Fail(file, where + ".shape", "expected one of disc, ring, square, roundrect, diamond, triangle, cross, bolt, frame, fill");
        l.shape = j["shape"].get<std::string>();
    } else if (needShape) {
        Fail(file, where, "no \"shape\"");
    }
    if (!j.contains("color")) Fail(file, where, "no \"color\"");
    l.color = ColorOf(s, j["color"], file, where + ".color");
    if (j.contains("text")) {
        // size() counts bytes of UTF-8, so a letter outside ASCII uses up two or more of the
        // three.
        if (!j["text"].is_string() || j["text"].get<std::string>().size() > 3) Fail(file, where + ".text", "expected at most 3 letters");
        l.text = j["text"].get<std::string>();
    }
    if (j.contains("size")) l.size = IntOf(j["size"], file, where + ".size", 4, 1024);
    if (j.contains("outline")) {
        if (!j["outline"].is_boolean()) Fail(file, where + ".outline", "expected true or false");
        l.outline = j["outline"].get<bool>();
    }
    if (j.contains("border")) l.border = IntOf(j["border"], file, where + ".border", 0, 31);
    return l;
}

// Has to run before the other readers. A palette entry must itself be hex, so colours cannot refer
// to one another.
void ReadPalette(Sources& s, const fs::path& dir) {
    const std::string file = "ArtSources/Palette.json";
    const json j = ReadJson(dir / "Palette.json", file);
    if (!j.is_object() || !j.contains("colors") || !j["colors"].is_object()) Fail(file, "colors", "expected an object of colours");
    OnlyKeys(j, {"colors", "units"}, file, "(document)");
    for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it) {
        Color c;
        if (!it.value().is_string() || !ParseHex(it.value().get<std::string>(), c))
            Fail(file, "colors." + it.key(), "expected \"#rrggbb\" or \"#rrggbbaa\"");
        s.colors[it.key()] = c;
    }
    if (j.contains("units")) {
        const json& u = j["units"];
        if (!u.is_object()) Fail(file, "units", "expected an object");
        OnlyKeys(u, {"hueStep", "saturation", "value"}, file, "units");
        if (u.contains("hueStep")) s.hueStep = IntOf(u["hueStep"], file, "units.hueStep", 1, 359);
        if (u.contains("saturation")) s.saturation = IntOf(u["saturation"], file, "units.saturation", 0, 255);
        if (u.contains("value")) s.value = IntOf(u["value"], file, "units.value", 0, 255);
    }
}

// Needs the palette to be loaded, because layers, items and styles are all resolved through
// ColorOf.
void ReadArt(Sources& s, const fs::path& dir) {
    const std::string file = "ArtSources/Art.json";
    const json j = ReadJson(dir / "Art.json", file);
    if (!j.is_object()) Fail(file, "(document)", "expected an object");
    OnlyKeys(j, {"font", "sizes", "projectileShapes", "floor", "items", "styles"}, file, "(document)");
    if (!j.contains("font") || !j["font"].is_string()) Fail(file, "font", "expected the font's path in the pack");
    s.font = j["font"].get<std::string>();
    if (!j.contains("sizes") || !j["sizes"].is_object()) Fail(file, "sizes", "expected an object");
    // All of these are required. Run reads them with operator[], which would quietly insert a 0
    // for a missing key.
    for (const char* key : {"pilotIngame", "pilotOutgame", "atlasCell", "item", "projectile", "sprite", "miniMap",
                            "floorPixelsPerUnit", "unitPicture"}) {
        if (!j["sizes"].contains(key)) Fail(file, std::string("sizes.") + key, "missing");
        s.sizes[key] = IntOf(j["sizes"][key], file, std::string("sizes.") + key, 1, 1024);
    }
    // value() returns a temporary that the const reference keeps alive. A missing member becomes
    // null and fails the array test below, so absence and wrong type share one message.
    const json& loading = j["sizes"].value("loading", json());
    if (!loading.is_array() || loading.size() != 2) Fail(file, "sizes.loading", "expected [width, height]");
    s.loadingW = IntOf(loading[0], file, "sizes.loading[0]", 16, 4096);
    s.loadingH = IntOf(loading[1], file, "sizes.loading[1]", 16, 4096);
    if (!j.contains("projectileShapes") || !j["projectileShapes"].is_object()) Fail(file, "projectileShapes", "expected an object");
    for (auto it = j["projectileShapes"].begin(); it != j["projectileShapes"].end(); ++it) {
        const std::string where = "projectileShapes." + it.key();
        if (!it.value().is_string() || !art::IsShapeName(it.value().get<std::string>())) Fail(file, where, "expected a shape name");
        if (it.key() == "default") {
            s.projectileDefault = it.value().get<std::string>();
            continue;
        }
        try {
            std::size_t used = 0;
            const int type = std::stoi(it.key(), &used);
            // stoi stops at the first character it cannot use: "3x" gives 3 with `used` at 1. The
            // throw sends that case to the same message as a key with no number.
            if (used != it.key().size()) throw std::invalid_argument("");
            s.projectileShapes[type] = it.value().get<std::string>();
        } catch (const std::exception&) {
            Fail(file, where, "expected a projectile type number or \"default\"");
        }
    }
    const json& floor = j.value("floor", json());
    if (!floor.is_object() || !floor.contains("layers") || !floor["layers"].is_object() || !floor.contains("order") ||
        !floor["order"].is_array())
        Fail(file, "floor", "expected {\"layers\": {LAYER: colour}, \"order\": [LAYER, ...]}");
    for (auto it = floor["layers"].begin(); it != floor["layers"].end(); ++it) {
        int layer = -1;
        try {
            layer = std::stoi(it.key());
        } catch (const std::exception&) {
        }
        // Converting back and comparing refuses keys such as "07", "+7" or "7x", so a layer has a
        // single spelling. When stoi throws, `layer` is still -1 and fails here too.
        if (layer < 0 || layer > 31 || std::to_string(layer) != it.key()) Fail(file, "floor.layers." + it.key(), "expected a layer 0-31");
        s.floorColors[layer] = ColorOf(s, it.value(), file, "floor.layers." + it.key());
    }
    for (std::size_t i = 0; i < floor["order"].size(); ++i) {
        const int layer = IntOf(floor["order"][i], file, "floor.order[" + std::to_string(i) + "]", 0, 31);
        // Keeps the promise that Painter::Map depends on when it looks colours up with at().
        if (!s.floorColors.count(layer)) Fail(file, "floor.order[" + std::to_string(i) + "]", "layer " + std::to_string(layer) + " has no colour");
        s.floorOrder.push_back(layer);
    }
    if (!j.contains("items") || !j["items"].is_array()) Fail(file, "items", "expected an array");
    for (std::size_t i = 0; i < j["items"].size(); ++i) {
        const std::string where = "items[" + std::to_string(i) + "]";
        const json& e = j["items"][i];
        const Look l = LookOf(s, e, file, where, true);
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) Fail(file, where, "no \"name\"");
        s.items.emplace_back(e["name"].get<std::string>(), l);
    }
    if (!j.contains("styles") || !j["styles"].is_object()) Fail(file, "styles", "expected an object");
    // The styles that Run fetches with at(). Unit icons, tokens and map pictures are missing
    // because their look comes from the unit or the map instead.
    for (const char* key : {"projectile", "crate", "killMarker", "profile", "emoticon", "skill", "buff", "buffBox", "ingameMiniMap"}) {
        if (!j["styles"].contains(key)) Fail(file, std::string("styles.") + key, "missing");
        // Only the projectile style may omit a shape; Run puts in the one that belongs to the
        // projectile's type.
        s.styles[key] = LookOf(s, j["styles"][key], file, std::string("styles.") + key, std::string(key) != "projectile");
    }
}

// The first call is made for its checks alone and its result is dropped. After it, the loops below
// can read "path" and "name" without testing them again.
void ReadSprites(Sources& s, const fs::path& dir) {
    const std::string file = "ArtSources/Sprites.json";
    s.fixedList = ReadJson(dir / "Sprites.json", file);
    try {
        (void)art::SpritesOfFixedList(s.fixedList, file);
    } catch (const std::runtime_error& e) {
        // Rethrown as SourceError so that it counts as a source problem like those of the other
        // readers.
        throw SourceError(e.what());
    }
    OnlyKeys(s.fixedList, {"files", "atlases"}, file, "(document)");
    std::set<std::string> paths;
    if (s.fixedList.contains("files"))
        for (std::size_t i = 0; i < s.fixedList["files"].size(); ++i) {
            const std::string where = "files[" + std::to_string(i) + "]";
            const json& e = s.fixedList["files"][i];
            const std::string path = e["path"].get<std::string>();
            // Two entries for one path would otherwise leave the second silently undrawn, since
            // the first picture of a path wins.
            if (!paths.insert(path).second) Fail(file, where + ".path", "'" + path + "' is given twice");
            s.files.emplace_back(path, LookOf(s, e, file, where, true));
        }
    if (s.fixedList.contains("atlases"))
        for (auto it = s.fixedList["atlases"].begin(); it != s.fixedList["atlases"].end(); ++it) {
            auto& list = s.atlases[it.key()];
            // Made anew for each atlas, so the same sprite name may stand in two different
            // atlases.
            std::set<std::string> names;
            for (std::size_t i = 0; i < it.value().size(); ++i) {
                const std::string where = "atlases." + it.key() + "[" + std::to_string(i) + "]";
                const json& e = it.value()[i];
                const std::string name = e["name"].get<std::string>();
                if (!names.insert(name).second) Fail(file, where + ".name", "'" + name + "' is given twice");
                list.emplace_back(name, LookOf(s, e, file, where, true));
            }
        }
}

// ---- maps ------------------------------------------------------------------------------

struct MapShape {
    int layer = 0;
    std::string kind;            // box, circle, polygon
    std::vector<double> values;  // box: cx cy hw hh; circle: cx cy r; polygon: x y x y ...
    // In degrees, counter-clockwise in the map's coordinates. Drawing applies it to boxes; circles
    // and polygons ignore it.
    double rotation = 0;
};

// The bounds are in world units with y pointing up. ReadMaps guarantees that both sides are longer
// than zero.
struct MapSource {
    std::string name;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<MapShape> shapes;
};

// Rejects values that are not finite, as drawing rounds them to integers, where infinity has no
// meaning.
double Number(const json& j, const std::string& file, const std::string& where) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) Fail(file, where, "expected a number");
    return j.get<double>();
}

// Keyed by the scene name inside the document, not by the file name. A pack without the folder
// gives an empty result, which becomes an error only if a table asks for one of the map pictures
// that need a source.
std::map<std::string, MapSource> ReadMaps(const fs::path& dir) {
    std::map<std::string, MapSource> maps;
    if (!fs::is_directory(dir)) return maps;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the same sources report the same first error
    // on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
        const std::string file = "Maps/" + p.filename().string();
        const json j = ReadJson(p, file);
        MapSource m;
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) Fail(file, "name", "expected the map's scene name");
        m.name = j["name"].get<std::string>();
        const json& b = j.value("bounds", json());
        if (!b.is_array() || b.size() != 4) Fail(file, "bounds", "expected [minX, minY, maxX, maxY]");
        m.minX = Number(b[0], file, "bounds[0]"), m.minY = Number(b[1], file, "bounds[1]");
        m.maxX = Number(b[2], file, "bounds[2]"), m.maxY = Number(b[3], file, "bounds[3]");
        // The non-empty area keeps later divisions by the map's size away from zero, and the upper
        // limit bounds the floor picture, whose sides grow with it.
        if (!(m.maxX > m.minX && m.maxY > m.minY) || m.maxX - m.minX > 1000 || m.maxY - m.minY > 1000)
            Fail(file, "bounds", "expected a non-empty area of at most 1000 x 1000");
        const json& shapes = j.value("shapes", json::array());
        if (!shapes.is_array()) Fail(file, "shapes", "expected an array");
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const std::string where = "shapes[" + std::to_string(i) + "]";
            const json& e = shapes[i];
            if (!e.is_object() || !e.contains("layer")) Fail(file, where, "expected an object with a \"layer\"");
            if (e.value("trigger", false)) continue;  // triggers are not drawn
            MapShape s;
            s.layer = IntOf(e["layer"], file, where + ".layer", 0, 31);
            // If an element holds several kinds, the last one in this order wins, so a polygon
            // beats a circle and a circle beats a box.
            for (const char* kind : {"box", "circle", "polygon"})
                if (e.contains(kind)) s.kind = kind;
            if (s.kind.empty()) Fail(file, where, "expected a box, circle or polygon");
            const json& v = e[s.kind];
            if (!v.is_array()) Fail(file, where + "." + s.kind, "expected an array");
            if (s.kind == "polygon") {
                if (v.size() < 3) Fail(file, where + ".polygon", "expected at least 3 points");
                for (std::size_t k = 0; k < v.size(); ++k) {
                    const std::string at = where + ".polygon[" + std::to_string(k) + "]";
                    if (!v[k].is_array() || v[k].size() != 2) Fail(file, at, "expected [x, y]");
                    // Points are stored flat, x then y, so `values` has an even length and the
                    // drawing loop can walk it in pairs.
                    s.values.push_back(Number(v[k][0], file, at + "[0]"));
                    s.values.push_back(Number(v[k][1], file, at + "[1]"));
                }
            } else {
                // A box is its centre and half extents, a circle its centre and radius. Checking
                // the count here lets the drawing code index `values` directly.
                const std::size_t n = s.kind == "box" ? 4 : 3;
                if (v.size() != n) Fail(file, where + "." + s.kind, "expected " + std::to_string(n) + " numbers");
                for (std::size_t k = 0; k < n; ++k) s.values.push_back(Number(v[k], file, where + "." + s.kind + "[" + std::to_string(k) + "]"));
            }
            if (e.contains("rotation")) s.rotation = Number(e["rotation"], file, where + ".rotation");
            m.shapes.push_back(std::move(s));
        }
        // Two files for one scene would make the result depend on which was read last, so the
        // second is refused.
        if (maps.count(m.name)) Fail(file, "name", "the scene '" + m.name + "' has a second map source");
        maps[m.name] = std::move(m);
    }
    return maps;
}

// ---- drawing -----------------------------------------------------------------------------

Color UnitColor(const Sources& s, int unit) {
    // HSV to RGB in integers. Neighbouring ids lie hueStep degrees apart on the colour wheel. With
    // the defaults, unit 101 gives 4747 % 360 = 67, so region 1 and rem 29; p is 71 and q 198, and
    // the colour is (198, 215, 71).
    const int h = (unit * s.hueStep) % 360, sat = s.saturation, v = s.value;
    const int region = h / 60, rem = (h % 60) * 255 / 60;
    const auto p = static_cast<std::uint8_t>(v * (255 - sat) / 255);
    const auto q = static_cast<std::uint8_t>(v * (255 - sat * rem / 255) / 255);
    const auto t = static_cast<std::uint8_t>(v * (255 - sat * (255 - rem) / 255) / 255);
    const auto V = static_cast<std::uint8_t>(v);
    switch (region) {
        case 0: return {V, t, p, 255};
        case 1: return {q, V, p, 255};
        case 2: return {p, V, t, 255};
        case 3: return {p, q, V, 255};
        case 4: return {t, p, V, 255};
        default: return {V, p, q, 255};
    }
}

// The capitals of a unit's name, when there are one or two; else its first two characters.
std::string Initials(const std::string& name) {
    std::string caps;
    for (char c : name)
        if (c >= 'A' && c <= 'Z') caps += c;
    // "IronFox" gives "IF" and "Fox" gives "F". "fox" has no capitals and gives "fo". A name with
    // three or more capitals also falls back to its first two characters, and an empty name gives
    // an empty text.
    if (!caps.empty() && caps.size() <= 2) return caps;
    return name.substr(0, 2);
}

// Draws letters, icons and maps onto a canvas and owns the fonts it opens along the way. It must
// be destroyed before TTF_Quit, because its destructor still closes them.
class Painter {
public:
    explicit Painter(const Sources& s, const fs::path& fontFile) : s_(s), fontFile_(fontFile) {}
    ~Painter() {
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    }
    // A copy would hold the same font pointers and close them a second time.
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // A palette without the asked name does not stop the run: the colour falls back to opaque
    // black.
    Color Named(const char* name) const {
        const auto it = s_.colors.find(name);
        return it == s_.colors.end() ? Color{} : it->second;
    }

    // Letters centred at pixel (cx, cy), as high as `height` pixels at most and as wide as
    // `width`.
    void Text(Canvas& c, const std::string& text, int cx, int cy, int width, int height, Color color) {
        if (text.empty()) return;
        // Shrinks by an eighth, at least one point, until the text is narrow enough: 40, 35, 31,
        // 28, and so on. Below 16 the step is 1, so the loop cannot jump over 4, and at 4 the text
        // is drawn even if it is too wide.
        for (int pt = std::max(4, height); pt >= 4; pt -= std::max(1, pt / 8)) {
            TTF_Font* font = Font(pt);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) throw std::runtime_error(std::string("text: ") + TTF_GetError());
            if (w > width && pt > 4) continue;
            // Rendered in white because only the alpha is taken from the surface; the colour is
            // applied by Mask.
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surface) throw std::runtime_error(std::string("text: ") + TTF_GetError());
            // RGBA32 fixes the byte order to red, green, blue, alpha on every machine, which is
            // what lets the loop below read byte 3 as alpha.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface);
            if (!rgba) throw std::runtime_error(std::string("text: ") + SDL_GetError());
            // Copied into a tight array because a surface row may be longer than its pixels: rows
            // are stepped by `pitch`, not by width times 4.
            std::vector<std::uint8_t> alpha(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
            for (int y = 0; y < rgba->h; ++y)
                for (int x = 0; x < rgba->w; ++x)
                    alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] =
                        static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
            c.Mask(alpha, rgba->w, rgba->h, cx - rgba->w / 2, cy - rgba->h / 2, color);
            SDL_FreeSurface(rgba);
            return;
        }
    }

    // A shape filling a size x size picture, its letters in the middle.
    void Icon(Canvas& c, int x, int y, int size, const Look& look) {
        // x, y and size are whole pixels, and 4 * size is half the size in eighths. For size 64
        // the centre is at 256 eighths, and r is 240, or 30 pixels, which leaves a margin of 2
        // pixels on each side.
        const std::int64_t centreX = std::int64_t{8} * x + std::int64_t{4} * size;
        const std::int64_t centreY = std::int64_t{8} * y + std::int64_t{4} * size;
        const std::int64_t r = std::int64_t{8} * size * 15 / 32;
        // A twenty-fourth of the size but at least 8 eighths, one full pixel, so the rim does not
        // vanish on small icons. Size 64 gives 21.
        const std::int64_t w = std::max<std::int64_t>(8, std::int64_t{8} * size / 24);
        if (look.shape == "fill") {
            // Edge to edge, no outline: a tinted fill shows no rim when stretched.
            c.Rect(std::int64_t{8} * x, std::int64_t{8} * y, std::int64_t{8} * (x + size) - 1, std::int64_t{8} * (y + size) - 1,
                   look.color);
        } else if (look.shape == "frame") {
            // A frame gets a rim of double width in its own colour, whatever the look says about
            // an outline.
            c.OutlinedShape("roundrect", centreX, centreY, r, w * 2, look.color, Named("frame"));
        } else if (look.outline) {
            c.OutlinedShape(look.shape, centreX, centreY, r, w, look.color, Named("outline"));
        } else {
            c.Shape(look.shape, centreX, centreY, r, look.color);
        }
        // More letters are set smaller: at size 64, one letter may be 32 pixels high, two 25 and
        // three 21. Text() shrinks them further if they exceed three quarters of the width.
        const int letters = look.text.size() <= 1 ? size / 2 : look.text.size() == 2 ? size * 2 / 5 : size / 3;
        Text(c, look.text, x + size / 2, y + size / 2, size * 3 / 4, letters, Named("letters"));
    }

    // The map's floor into the rectangle (x, y, w, h) of the canvas at `num / den` pixels a unit.
    void Map(Canvas& c, const MapSource& m, int x, int y, long long num, long long den) {
        // Converts world units to eighths of a pixel, with the map's left edge at x. At 16 pixels
        // a unit, a point 2.5 units from the edge lies 2.5 * 8 * 16 = 320 eighths, or 40 pixels,
        // to the right.
        const auto px = [&](double wx) { return std::int64_t{8} * x + std::llround((wx - m.minX) * 8.0 * static_cast<double>(num) / static_cast<double>(den)); };
        // World y points up and picture y down, so the distance is measured from maxY.
        const auto py = [&](double wy) { return std::int64_t{8} * y + std::llround((m.maxY - wy) * 8.0 * static_cast<double>(num) / static_cast<double>(den)); };
        const auto len = [&](double d) { return std::llround(d * 8.0 * static_cast<double>(num) / static_cast<double>(den)); };
        // The ground fills the whole bounds first, and the shapes are composed over it.
        c.Rect(px(m.minX), py(m.maxY), px(m.maxX), py(m.minY), Named("ground"));
        // The order of the layers is the outer loop, so later layers cover earlier ones wherever a
        // shape stands in the source. Within a layer the source order holds. Shapes on a layer
        // outside the order are left out.
        for (const int layer : s_.floorOrder)
            for (const auto& shape : m.shapes) {
                if (shape.layer != layer) continue;
                const Color color = s_.floorColors.at(layer);
                const auto& v = shape.values;
                if (shape.kind == "circle") {
                    c.Disc(px(v[0]), py(v[1]), len(v[2]), color);
                } else if (shape.kind == "box" && shape.rotation == 0) {
                    // The upper edge in the world, v[1] + v[3], becomes the smaller y of the
                    // picture. Passing the edges the other way round would give an inverted
                    // rectangle, which Rect ignores.
                    c.Rect(px(v[0] - v[2]), py(v[1] + v[3]), px(v[0] + v[2]), py(v[1] - v[3]), color);
                } else if (shape.kind == "box") {
                    // The rotation's sine and cosine are rounded once to 1/65536; the corners
                    // follow in integers.
                    const double rad = shape.rotation * 3.14159265358979323846 / 180.0;
                    const std::int64_t cs = std::llround(std::cos(rad) * 65536.0), sn = std::llround(std::sin(rad) * 65536.0);
                    const std::int64_t cx = px(v[0]), cy = py(v[1]), hw = len(v[2]), hh = len(v[3]);
                    std::vector<art::Point> pts;
                    // The corners go round the box in turn; in another order the edges would cross
                    // and the even-odd rule would leave gaps.
                    for (const auto& [sx, sy] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}}) {
                        const std::int64_t ox = sx * hw, oy = sy * hh;  // world y up is pixel y down
                        // At 90 degrees cs is 0 and sn 65536, so a corner at (80, 40) from the
                        // centre goes to (cx - 40, cy - 80): counter-clockwise in the world, with
                        // the y term subtracted because of the flipped axis.
                        pts.push_back({cx + (ox * cs - oy * sn) / 65536, cy - (ox * sn + oy * cs) / 65536});
                    }
                    c.Polygon(pts, color);
                } else {
                    std::vector<art::Point> pts;
                    for (std::size_t k = 0; k + 1 < v.size(); k += 2) pts.push_back({px(v[k]), py(v[k + 1])});
                    c.Polygon(pts, color);
                }
            }
    }

private:
    // Text() tries several sizes for one string, so opened fonts are kept by point size rather
    // than loaded from the file each time.
    TTF_Font* Font(int pt) {
        auto it = fonts_.find(pt);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pt);
        if (!f) throw std::runtime_error("font " + fontFile_.string() + ": " + TTF_GetError());
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
        fonts_[pt] = f;
        return f;
    }

    // Held by reference, so the sources must live longer than the painter.
    const Sources& s_;
    fs::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
};

// The surface borrows the canvas's pixels without copying them. SDL asks for a mutable pointer,
// which is why the const is cast away; saving just reads them.
Bytes EncodePng(const Canvas& c) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(c.Pixels().data()), c.Width(), c.Height(), 32,
                                                              c.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("picture: ") + SDL_GetError());
    const std::size_t raw = c.Pixels().size() + static_cast<std::size_t>(c.Height());
    // The memory stream cannot grow, so the buffer must be big enough from the start. PNG adds one
    // filter byte a row to the raw pixels, and the rest is headroom for headers and data that does
    // not compress. A 64 x 64 picture gets 16448 + 257 + 65536 bytes.
    Bytes out(raw + raw / 64 + 65536);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The last argument, 0, leaves the stream open, because its position is read next to learn how
    // many bytes were written.
    const int status = rw ? IMG_SavePNG_RW(surface, rw, 0) : -1;
    const Sint64 size = rw ? SDL_RWtell(rw) : -1;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    // Tested after the stream and the surface have been released, so the throw leaks neither.
    if (status != 0 || size <= 0) throw std::runtime_error(std::string("PNG encoding: ") + IMG_GetError());
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// One cell of an atlas sheet. With `map` set, the look contributes just its border; the pointer
// refers into Run's map sources, which outlive the sheets.
struct AtlasSprite {
    std::string name;
    Look look;
    const MapSource* map = nullptr;  // draw this map instead of the look
};

// ---- the run -----------------------------------------------------------------------------

int Run(const fs::path& src, const fs::path& out) {
    // The work runs in phases: read the sources, load the tables, draw all the pictures into
    // memory, then write. A failure in any phase before the last leaves the output folder
    // untouched, so new checks belong ahead of the writing loop.
    Sources s;
    const fs::path artDir = src / "ArtSources";
    if (!fs::is_directory(artDir)) throw SourceError("ArtSources: missing in " + src.string());
    // The palette must come first, since the two readers after it look up its colour names.
    ReadPalette(s, artDir);
    ReadArt(s, artDir);
    ReadSprites(s, artDir);
    const fs::path fontFile = src / s.font;
    if (!fs::is_regular_file(fontFile)) Fail("ArtSources/Art.json", "font", "'" + s.font.generic_string() + "' is not in the pack");
    const auto maps = ReadMaps(src / "Maps");

    // The built tables.
    if (!fs::is_directory(out / "Table")) throw SourceError(out.string() + "/Table: no built tables (run tablebuild first)");
    // Also serves the later look-ups of unit names and voices. Pointers into it stay valid because
    // a std::map does not move its elements.
    std::map<std::string, json> tables;
    // A table without a file is null, meaning that the pack does not have it. A file that is there
    // but does not decode ends the run instead, since drawing from half the tables would leave
    // pictures out.
    const art::TableRows rows = [&](const std::string& name) -> const json* {
        auto it = tables.find(name);
        if (it == tables.end()) {
            json j;
            const auto* type = rk::tables::FindDeclaredTable(name);
            const fs::path file = out / "Table" / (name + ".bytes");
            if (type && fs::is_regular_file(file)) {
                try {
                    j = type->fileToJson(ReadBytes(file));
                } catch (const std::exception& e) {
                    throw SourceError("Table/" + name + ".bytes: " + e.what());
                }
            }
            it = tables.emplace(name, std::move(j)).first;
        }
        return it->second.is_null() ? nullptr : &it->second;
    };
    // Needs ReadArt to have run, because the token sizes are baked into the records here.
    const auto needs = art::SpritesOfTables(rows, s.sizes);
    // Unit id to prefab name, used for the letters on a unit's picture. Rows without an id share
    // the key 0, and a repeated id takes the name of the last row.
    std::map<int, std::string> unitNames;
    for (const char* t : {"Pilot", "Robot"})
        if (const json* r = rows(t))
            for (const auto& row : *r) unitNames[row.value("UnitId", 0)] = row.value("PrefabName", std::string());
    // Checked for all needs before any drawing, so the maps.at() further down cannot miss. The
    // in-game minimap is left out of this test because it can fall back to its plain style.
    for (const auto& n : needs)
        if ((n.style == "loading" || n.style == "miniMap" || n.style == "floor") && !maps.count(n.label))
            throw SourceError(n.origin + ": the scene '" + n.label + "' has no map source Maps/" + n.label + ".json");

    // With no subsystem flags SDL starts neither video nor audio, which is why no display is
    // required.
    if (SDL_Init(0) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    if (IMG_Init(IMG_INIT_PNG) == 0) throw std::runtime_error(std::string("SDL_image: ") + IMG_GetError());
    // Output path to contents. The first picture for a path is kept, and nothing here reaches the
    // disk until everything has been drawn.
    std::map<fs::path, Bytes> files;
    {
        // The enclosing block exists for this object: it ends before TTF_Quit, so the fonts are
        // closed while the library is still running.
        Painter paint(s, fontFile);
        // Ids from 200 up get a rounded square and lower ones a disc, the same boundary that the
        // table walk uses for robots. A unit without a row in either table shows "?".
        auto unitLook = [&](int unit, bool big) {
            Look l;
            l.shape = unit >= 200 ? "roundrect" : "disc";
            l.color = UnitColor(s, unit);
            const auto it = unitNames.find(unit);
            l.text = it == unitNames.end() ? "?" : Initials(it->second);
            (void)big;
            return l;
        };
        auto picture = [&](const std::string& path, int size, const Look& look) {
            // The first caller for a path wins, which makes the order of the loops below a rule of
            // precedence.
            if (files.count(path)) return;
            Canvas c(size, size);
            paint.Icon(c, 0, 0, size, look);
            files[path] = EncodePng(c);
        };
        // The fixed files and the items first (they win a path the tables name too).
        for (const auto& [path, look] : s.files) picture(path, look.size ? look.size : s.sizes["sprite"], look);
        // A size of 0 in the look selects the common item size.
        for (const auto& [name, look] : s.items) picture("Prefabs/Item/" + name + ".png", look.size ? look.size : s.sizes["item"], look);

        // The position of a sprite in its list is its cell on the sheet. The sets of names beside
        // it keep a sprite from taking a second cell.
        std::map<std::string, std::vector<AtlasSprite>> atlases;
        std::map<std::string, std::set<std::string>> atlasNames;
        // Fixed sprites go in before those of the tables, so they take the first cells and their
        // look wins for a name that both give.
        for (const auto& [address, list] : s.atlases)
            for (const auto& [name, look] : list)
                if (atlasNames[address].insert(name).second) atlases[address].push_back({name, look, nullptr});
        for (const auto& n : needs) {
            if (n.inAtlas) {
                // Many rows may name one sprite; the first gives it its look, and the others are
                // dropped here.
                if (!atlasNames[n.address].insert(n.name).second) continue;
                AtlasSprite a{n.name, {}, nullptr};
                if (n.style == "unitIcon") {
                    a.look = unitLook(n.unit, false);
                } else {
                    a.look = s.styles.at(n.style);
                    // Without a source for the scene the pointer stays null, and the cell is drawn
                    // from the style instead.
                    if (n.style == "ingameMiniMap") a.map = maps.count(n.label) ? &maps.at(n.label) : nullptr;
                    // A label such as "P1" replaces the text of the style; without a label that
                    // text remains.
                    if (n.style == "skill" && !n.label.empty()) a.look.text = n.label;
                }
                atlases[n.address].push_back(a);
                continue;
            }
            if (files.count(n.address)) continue;
            if (n.style == "unitToken" || n.style == "unitPicture") {
                // A need without a size takes the general sprite size, as happens when the half
                // size of a unit picture rounds down to 0.
                picture(n.address, n.size > 0 ? n.size : s.sizes["sprite"], unitLook(n.unit, true));
            } else if (n.style == "projectile") {
                Look l = s.styles.at("projectile");
                const auto it = s.projectileShapes.find(n.type);
                // A type that the sources do not list, including 0 from a row without one, gets
                // the default shape.
                l.shape = it == s.projectileShapes.end() ? s.projectileDefault : it->second;
                picture(n.address, s.sizes["projectile"], l);
            } else if (n.style == "crate") {
                picture(n.address, s.sizes["item"], s.styles.at("crate"));
            } else if (n.style == "killMarker") {
                picture(n.address, s.sizes["sprite"], s.styles.at("killMarker"));
            } else if (n.style == "floor" || n.style == "miniMap" || n.style == "loading") {
                const MapSource& m = maps.at(n.label);
                const double w = m.maxX - m.minX, h = m.maxY - m.minY;
                if (n.style == "floor") {
                    const int ppu = s.sizes["floorPixelsPerUnit"];
                    // Rounded up so that a fraction of a unit still has pixels: a map of 12.5 x 8
                    // units at 16 pixels a unit gives 200 x 128.
                    Canvas c(static_cast<int>(std::ceil(w * ppu)), static_cast<int>(std::ceil(h * ppu)));
                    paint.Map(c, m, 0, 0, ppu, 1);
                    files[n.address] = EncodePng(c);
                } else if (n.style == "miniMap") {
                    // The longer side spans the minimap size; the picture keeps the map's shape.
                    const long long side = s.sizes["miniMap"];
                    // Rounding up keeps the scale a fraction of integers and the divisor at 1 or
                    // more. For a map of 30.5 x 20 and side 128, units is 31 and the picture 126 x
                    // 83, so it can come out slightly smaller than the full side.
                    const long long units = static_cast<long long>(std::ceil(std::max(w, h)));
                    Canvas c(static_cast<int>(std::ceil(w * side / units)), static_cast<int>(std::ceil(h * side / units)));
                    paint.Map(c, m, 0, 0, side, units);
                    files[n.address] = EncodePng(c);
                } else {
                    Canvas c(s.loadingW, s.loadingH);
                    c.Fill(paint.Named("loading"));
                    // The map's box: 16 pixels free at the left, right and top, within the upper
                    // three quarters of the picture. 512 x 288 gives a box of 480 x 200, with the
                    // rest left for the name.
                    const int boxW = s.loadingW - 32, boxH = s.loadingH * 3 / 4 - 16;
                    // Scale num/den: the map fits the box; kept as a fraction of integers.
                    const long long units = static_cast<long long>(std::ceil(std::max(w * boxH, h * boxW)));
                    // num / units is the smaller of boxW / w and boxH / h, so both sides fit. For
                    // a map of 40 x 30 in a 480 x 200 box, units is 14400 and num 96000; the map
                    // becomes 266 x 200 pixels and starts at x 123.
                    const long long num = static_cast<long long>(boxW) * boxH;
                    const int mw = static_cast<int>(w * static_cast<double>(num) / static_cast<double>(units));
                    const int mh = static_cast<int>(h * static_cast<double>(num) / static_cast<double>(units));
                    paint.Map(c, m, (s.loadingW - mw) / 2, 16 + (boxH - mh) / 2, num, units);
                    // The scene name is centred in the strip under the box, at seven eighths of
                    // the height.
                    paint.Text(c, m.name, s.loadingW / 2, s.loadingH * 7 / 8, s.loadingW - 32, s.loadingH / 8, paint.Named("letters"));
                    files[n.address] = EncodePng(c);
                }
            }
        }

        // The atlases: cells of one size, eight to a row, the first at the top left; the
        // document counts rows from the bottom.
        const int cell = s.sizes["atlasCell"];
        for (const auto& [address, list] : atlases) {
            // At least one cell, so the sheet cannot have a zero side.
            const std::size_t count = std::max<std::size_t>(list.size(), 1);
            const int cols = static_cast<int>(std::min<std::size_t>(count, 8));
            // Rounds up to whole rows: 10 sprites take 2 rows of 8 columns, and 3 sprites a single
            // row of 3 columns.
            const int rowsN = static_cast<int>((count + 7) / 8);
            Canvas sheet(cols * cell, rowsN * cell);
            const fs::path doc(address);
            const std::string stem = doc.stem().string();
            std::string text = "# " + stem + ": " + std::to_string(list.size()) + " sprites of " + std::to_string(cell) + " x " +
                               std::to_string(cell) + ", eight to a row; pivot at the centre. Written by arttool.\n";
            // The sheet is named without a folder, because CheckSprites looks for it beside the
            // document.
            text += "sheet " + stem + ".png\n";
            for (std::size_t i = 0; i < list.size(); ++i) {
                const int col = static_cast<int>(i % 8), row = static_cast<int>(i / 8);
                const AtlasSprite& a = list[i];
                if (a.map) {
                    const double w = a.map->maxX - a.map->minX, h = a.map->maxY - a.map->minY;
                    const long long units = static_cast<long long>(std::ceil(std::max(w, h)));
                    // Centres the map in its cell. With 30 x 20 units and a cell of 128, the width
                    // fills the cell and the height takes about 85 pixels, which leaves an offset
                    // of 21 at the top.
                    paint.Map(sheet, *a.map, col * cell + static_cast<int>((cell - w * cell / units) / 2),
                              row * cell + static_cast<int>((cell - h * cell / units) / 2), cell, units);
                } else {
                    paint.Icon(sheet, col * cell, row * cell, cell, a.look);
                }
                const int b = a.look.border;
                // After the name come x, y, width, height, the pivot and four borders. y is
                // counted from the bottom: of 10 sprites in cells of 64, the second has y 64 and
                // the tenth, on the lower row, has y 0. The painting above counts rows from the
                // top, so the two must be changed together.
                text += "sprite " + a.name + " " + std::to_string(col * cell) + " " + std::to_string((rowsN - 1 - row) * cell) + " " +
                        std::to_string(cell) + " " + std::to_string(cell) + " " + std::to_string(cell / 2) + " " +
                        std::to_string(cell / 2) + " " + std::to_string(b) + " " + std::to_string(b) + " " + std::to_string(b) +
                        " " + std::to_string(b) + "\n";
            }
            files[doc.parent_path() / (stem + ".png")] = EncodePng(sheet);
            files[doc] = Bytes(text.begin(), text.end());
        }
    }
    // Only legal once the painter is gone. What follows handles plain bytes and needs none of the
    // libraries.
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    const std::string list = s.fixedList.dump(1) + "\n";
    // Written whole, look members included; the validator's reader ignores the members it does not
    // need.
    files["Art/Sprites.json"] = Bytes(list.begin(), list.end());

    // Placeholder voices: every file a Voice row names, in each voice language, sounds the pack's
    // one placeholder clip unless the pack records that voice itself.
    const fs::path voiceClip = src / "Audios" / "Voices" / "Placeholder.ogg";
    // The table is first loaded here, still ahead of all writing, so a damaged one stops the run
    // with the output untouched. A pack without the clip or without the table gets no voices.
    if (const json* voices = rows("Voice"); voices && fs::is_regular_file(voiceClip)) {
        const Bytes clip = ReadBytes(voiceClip);
        for (const auto& row : *voices) {
            if (!row.contains("FileNames") || !row["FileNames"].is_array()) continue;
            for (const auto& name : row["FileNames"]) {
                if (!name.is_string() || name.get<std::string>().empty()) continue;
                for (const char* language : {"EN", "KO"}) {
                    const fs::path rel = fs::path("Audios") / "Voices" / language / (name.get<std::string>() + ".ogg");
                    // A recording that the pack has under the same path is left alone. emplace
                    // keeps an existing entry, so a file named by several rows is stored once.
                    if (!fs::exists(src / rel)) files.emplace(rel, clip);
                }
            }
        }
    }

    for (const auto& [rel, bytes] : files) {
        const fs::path p = out / rel;
        // Atlases, sprites and voices lie in nested folders that may not exist yet; a folder that
        // is already there is no error.
        fs::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that could not be opened fails here as well, since writing to it leaves the
        // stream in its failed state. Files written before the failure stay where they are.
        if (!f) throw std::runtime_error("cannot write " + p.string());
    }
    std::printf("arttool: %zu files written to %s\n", files.size(), out.string().c_str());
    return 0;
}

}  // namespace

// Returns 0 on success, 1 for any error while running and 2 for a wrong call, so a build script
// can tell a bad command line from bad sources.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: arttool SRC_DIR OUT_DIR   placeholder art of the pack SRC_DIR into the built content folder OUT_DIR\n");
        return 2;
    }
    try {
        return Run(argv[1], argv[2]);
    } catch (const SourceError& e) {
        std::fprintf(stderr, "arttool: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arttool: %s\n", e.what());
        return 1;
    }
}
