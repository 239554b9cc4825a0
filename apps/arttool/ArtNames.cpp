/*
 * Builds a flat list of the pictures a content pack needs and checks a built folder against it.
 * The table walk goes through Collector, which turns non-empty cells into SpriteNeed records,
 * while the fixed list is validated and converted separately. CheckSprites joins both lists, then
 * looks for a file on disk or a name inside an atlas document. Tables reach the walk through a
 * TableRows callback, so the caller decides how they are loaded, cached and reported when broken.
 * The order of the records matters to a drawing caller that keeps the first one for a path.
 */
#include "apps/arttool/ArtNames.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tables/TableCatalogue.h"

namespace fs = std::filesystem;

namespace art {

// A const at namespace scope has internal linkage unless an earlier declaration says extern, so
// these definitions need the header's declarations above them to be visible to other sources. The
// addresses are relative to the content folder.
const char* const kAtlasUnitSkin = "Graphics/Atlas/UI/Atlas_Icon_UnitSkin.spriteatlas";
const char* const kAtlasProfile = "Graphics/Atlas/UI/Atlas_Icon_Profile.spriteatlas";
const char* const kAtlasEmoticon = "Graphics/Atlas/UI/Atlas_Icon_Emoticon.spriteatlas";
const char* const kAtlasIngame = "Graphics/Atlas/UI/Atlas_Ingame.spriteatlas";
const char* const kAtlasSkillIcon = "Graphics/Atlas/UI/Atlas_SkillIcon.spriteatlas";

// A name without a separator comes back whole. "UI/Units\Fox" gives "Fox", and a name that ends in
// a separator gives an empty string.
std::string AtlasSpriteName(const std::string& name) {
    const auto cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

namespace {

// Table paths may be written with '\', which is an ordinary file name character on POSIX systems,
// so a path must be converted before it is used as an address.
std::string Slashes(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// dump() would put quotes around a string, so strings are taken out directly. A number such as 101
// becomes "101".
std::string KeyText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// Gathers needs across many Column calls in call order. It holds `sizes` by reference, so it must
// not outlive the caller's map.
struct Collector {
    std::vector<SpriteNeed> needs;
    const std::map<std::string, int>& sizes;

    // 0 stands for "no size given"; the art tool then falls back to a default, and the validator
    // passes no sizes at all.
    int Size(const char* key) const {
        const auto it = sizes.find(key);
        return it == sizes.end() ? 0 : it->second;
    }

    // One string column (or each entry of a string-array column) of every row.
    template <typename Make>
    void Column(const nlohmann::json* rows, const char* table, const char* key, const char* column, Make make) {
        // A table the pack lacks arrives as null and simply adds nothing.
        if (!rows || !rows->is_array()) return;
        for (const auto& row : *rows) {
            // The row is const, and operator[] on a const JSON object requires the key to exist,
            // so contains() has to come first.
            if (!row.is_object() || !row.contains(column)) continue;
            const auto& v = row[column];
            // Made once for the row and shared by every entry of an array cell. A row without its
            // key column shows "?" in messages.
            const std::string origin =
                std::string(table) + ", row " + (row.contains(key) ? KeyText(row[key]) : "?") + ", column " + column;
            // `make` fills in everything except the origin, which is set here so that the callers'
            // lambdas need not know the row's position. Cells that are empty or not strings are
            // dropped before `make` runs.
            auto one = [&](const nlohmann::json& s) {
                if (!s.is_string() || s.get<std::string>().empty()) return;
                SpriteNeed n = make(row, s.get<std::string>());
                n.origin = origin;
                needs.push_back(std::move(n));
            };
            if (v.is_array())
                for (const auto& s : v) one(s);
            else
                one(v);
        }
    }
};

// The table's path is cut to its last part here, so callers may pass the cell as it stands.
SpriteNeed Atlas(const char* atlas, const std::string& name, const char* style, int unit = 0) {
    SpriteNeed n;
    n.inAtlas = true;
    n.address = atlas;
    n.name = AtlasSpriteName(name);
    n.style = style;
    n.unit = unit;
    return n;
}

// inAtlas keeps its default of false and the name stays empty, which is how later code tells a
// file from an atlas sprite.
SpriteNeed File(std::string path, const char* style, int unit = 0, int size = 0) {
    SpriteNeed n;
    n.address = std::move(path);
    n.style = style;
    n.unit = unit;
    n.size = size;
    return n;
}

// A missing column, a string or a fractional number such as 101.0 all read as 0, so a row with a
// damaged number still yields a need.
int IntOf(const nlohmann::json& row, const char* column) {
    return row.contains(column) && row[column].is_number_integer() ? row[column].get<int>() : 0;
}

}  // namespace

// The sequence of the Column calls is part of the result. When two columns name the same file, the
// art tool draws the first need and skips the later one, so moving a block can change a picture's
// size or style.
std::vector<SpriteNeed> SpritesOfTables(const TableRows& rows, const std::map<std::string, int>& sizes) {
    Collector c{{}, sizes};
    const int picture = c.Size("unitPicture");
    for (const char* unitTable : {"Pilot", "Robot"}) {
        const auto* t = rows(unitTable);
        // Icon is read twice: once as an atlas sprite and once as a separate picture. "UI\Fox"
        // asks for sprite "Fox" in the unit atlas and for the file "Sprites/UI/Fox.png".
        c.Column(t, unitTable, "UnitId", "Icon",
                 [](const nlohmann::json& r, const std::string& v) { return Atlas(kAtlasUnitSkin, v, "unitIcon", IntOf(r, "UnitId")); });
        // Half of the unit picture size, in whole pixels: 256 gives 128. When sizes are absent
        // this is 0, like any other unknown size.
        c.Column(t, unitTable, "UnitId", "Icon", [&](const nlohmann::json& r, const std::string& v) {
            return File("Sprites/" + Slashes(v) + ".png", "unitPicture", IntOf(r, "UnitId"), picture / 2);
        });
        c.Column(t, unitTable, "UnitId", "Thumbnail",
                 [](const nlohmann::json& r, const std::string& v) { return Atlas(kAtlasUnitSkin, v, "unitIcon", IntOf(r, "UnitId")); });
        // This column's value is used from the content root, without the "Sprites/" prefix the
        // neighbouring columns get.
        c.Column(t, unitTable, "UnitId", "SmallIcon", [&](const nlohmann::json& r, const std::string& v) {
            return File(Slashes(v) + ".png", "unitPicture", IntOf(r, "UnitId"), picture / 2);
        });
        c.Column(t, unitTable, "UnitId", "FullThumbnail", [&](const nlohmann::json& r, const std::string& v) {
            return File("Sprites/" + Slashes(v) + ".png", "unitPicture", IntOf(r, "UnitId"), picture);
        });
    }
    const auto* skins = rows("Skin");
    // Either sign is enough: a UnitType of "Robot" or an id from 200 up. A row with no UnitType
    // and UnitId 101 lands in the pilot folder, and one with UnitId 201 in the robot folder.
    auto unitFolder = [](const nlohmann::json& r) {
        const bool robot = (r.contains("UnitType") && r["UnitType"] == "Robot") || IntOf(r, "UnitId") >= 200;
        return std::string(robot ? "Character/Robot/" : "Character/Pilot/");
    };
    // Both token sizes apply to robots as well as pilots; only the folder depends on the kind of
    // unit.
    c.Column(skins, "Skin", "Id", "PrefabName_Ingame", [&](const nlohmann::json& r, const std::string& v) {
        return File(unitFolder(r) + Slashes(v) + ".png", "unitToken", IntOf(r, "UnitId"), c.Size("pilotIngame"));
    });
    c.Column(skins, "Skin", "Id", "PrefabName_Outgame", [&](const nlohmann::json& r, const std::string& v) {
        return File(unitFolder(r) + Slashes(v) + ".png", "unitToken", IntOf(r, "UnitId"), c.Size("pilotOutgame"));
    });
    for (const char* column : {"Thumbnail", "SmallIcon"})
        c.Column(skins, "Skin", "Id", column,
                 [](const nlohmann::json& r, const std::string& v) { return Atlas(kAtlasUnitSkin, v, "unitIcon", IntOf(r, "UnitId")); });
    c.Column(skins, "Skin", "Id", "FullThumbnail", [&](const nlohmann::json& r, const std::string& v) {
        return File("Sprites/" + Slashes(v) + ".png", "unitPicture", IntOf(r, "UnitId"), picture);
    });
    // These needs carry no projectile type, so `type` stays 0 for them.
    for (const char* column : {"Projectile1_Replace", "Projectile2_Replace", "Projectile3_Replace", "Projectile4_Replace"})
        c.Column(skins, "Skin", "Id", column,
                 [](const nlohmann::json&, const std::string& v) { return File("Prefabs/Projectiles/" + v + ".png", "projectile"); });
    // The type travels with the need because the art tool picks the projectile's shape by it.
    c.Column(rows("Projectile"), "Projectile", "ID", "PrefabName", [](const nlohmann::json& r, const std::string& v) {
        SpriteNeed n = File("Prefabs/Projectiles/" + v + ".png", "projectile");
        n.type = IntOf(r, "Type");
        return n;
    });
    c.Column(rows("ItemCrate"), "ItemCrate", "Id", "Model",
             [](const nlohmann::json&, const std::string& v) { return File("Prefabs/Item/" + v + ".png", "crate"); });
    // The container a train car carries, by the crate's object type.
    c.Column(rows("ItemCrate"), "ItemCrate", "Id", "Model", [](const nlohmann::json& r, const std::string&) {
        // Model only decides whether the row counts, since an empty one is skipped; the path comes
        // from ObjectType. Type 3 gives "TrainContainer_03.png", and a missing type counts as 0.
        return File("Prefabs/Trains/TrainContainer_0" + std::to_string(IntOf(r, "ObjectType")) + ".png", "crate");
    });
    c.Column(rows("KillMarker"), "KillMarker", "Id", "PrefabName",
             [](const nlohmann::json&, const std::string& v) { return File("KillMarkers/" + Slashes(v) + ".png", "killMarker"); });
    for (const char* column : {"ProfileIcon_Resource", "SmallIcon"})
        c.Column(rows("ProfileIcon"), "ProfileIcon", "ProfileIconID", column,
                 [](const nlohmann::json&, const std::string& v) { return Atlas(kAtlasProfile, v, "profile"); });
    for (const char* column : {"Stop_Frame", "SmallIcon", "Emoticon_Resource"})
        c.Column(rows("Emoticon"), "Emoticon", "EmoticonID", column,
                 [](const nlohmann::json&, const std::string& v) { return Atlas(kAtlasEmoticon, v, "emoticon"); });
    // A skill icon reads "P1", "R2", ...: pilot (units 100-199) or robot, and the skill's slot.
    c.Column(rows("Skill"), "Skill", "SkillGradeID", "SkillThum", [](const nlohmann::json& r, const std::string& v) {
        SpriteNeed n = Atlas(kAtlasSkillIcon, v, "skill");
        const int skill = IntOf(r, "SkillID");
        // Skill 10123 gives 10123 / 100 = 101, below 200, so "P", and 23 % 10 = 3, so "P3". Skill
        // 20112 gives "R2". Ids under 10000 get no label, and the art tool then keeps the text of
        // the skill style.
        if (skill >= 10000) n.label = (skill / 100 < 200 ? "P" : "R") + std::to_string(skill % 100 % 10);
        return n;
    });
    c.Column(rows("Buff"), "Buff", "Id", "Icon",
             [](const nlohmann::json&, const std::string& v) { return Atlas(kAtlasIngame, v, "buff"); });
    c.Column(rows("BuffBox"), "BuffBox", "ID", "BuffBoxIcon",
             [](const nlohmann::json&, const std::string& v) { return Atlas(kAtlasIngame, v, "buffBox"); });
    const auto* maps = rows("Map");
    // The scene name becomes the need's label, which the art tool uses as the key to find the map
    // source to draw.
    auto scene = [](const nlohmann::json& r) {
        return r.contains("SceneName") && r["SceneName"].is_string() ? r["SceneName"].get<std::string>() : std::string();
    };
    c.Column(maps, "Map", "ID", "IngameMiniMap", [&](const nlohmann::json& r, const std::string& v) {
        SpriteNeed n = Atlas(kAtlasIngame, v, "ingameMiniMap");
        n.label = scene(r);
        return n;
    });
    c.Column(maps, "Map", "ID", "LoadingImage", [&](const nlohmann::json& r, const std::string& v) {
        SpriteNeed n = File("Sprites/" + Slashes(v) + ".png", "loading");
        n.label = scene(r);
        return n;
    });
    c.Column(maps, "Map", "ID", "MiniMap", [&](const nlohmann::json& r, const std::string& v) {
        SpriteNeed n = File("Sprites/" + Slashes(v) + ".png", "miniMap");
        n.label = scene(r);
        return n;
    });
    // The column being walked is the scene name itself, so the value serves as both path and
    // label: "Arena" gives "Art/Maps/Arena_Floor.png".
    c.Column(maps, "Map", "ID", "SceneName", [&](const nlohmann::json&, const std::string& v) {
        SpriteNeed n = File("Art/Maps/" + v + "_Floor.png", "floor");
        n.label = v;
        return n;
    });
    // `needs` is a member of a local object, so returning it would copy the vector; the explicit
    // move avoids that.
    return std::move(c.needs);
}

// Stops at the first malformed element, so a returned list is complete. Only the members needed to
// locate a sprite are checked; how it looks is left to the art tool's own reader.
std::vector<SpriteNeed> SpritesOfFixedList(const nlohmann::json& list, const std::string& fileName) {
    // Throws on every call, so the code after each check may rely on what was checked.
    auto fail = [&](const std::string& where, const std::string& what) {
        throw std::runtime_error(fileName + ": " + where + ": " + what);
    };
    if (!list.is_object()) fail("(document)", "expected an object with \"files\" and \"atlases\"");
    std::vector<SpriteNeed> needs;
    if (list.contains("files")) {
        const auto& files = list["files"];
        if (!files.is_array()) fail("files", "expected an array");
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string where = "files[" + std::to_string(i) + "]";
            const auto& f = files[i];
            if (!f.is_object() || !f.contains("path") || !f["path"].is_string()) fail(where, "expected an object with a \"path\"");
            const std::string path = f["path"].get<std::string>();
            // The length test comes first because compare() starts at size() - 4 and would throw
            // on a shorter string. Five characters also demand something before the extension:
            // "a.png" passes and ".png" fails. Any ".." is refused, even inside a name.
            if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0 || path.front() == '/' ||
                path.find("..") != std::string::npos || path.find('\\') != std::string::npos)
                fail(where + ".path", "'" + path + "' is not a relative .png path");
            SpriteNeed n = File(path, "fixed");
            n.origin = where;
            needs.push_back(std::move(n));
        }
    }
    if (list.contains("atlases")) {
        const auto& atlases = list["atlases"];
        if (!atlases.is_object()) fail("atlases", "expected an object of atlas documents");
        for (auto it = atlases.begin(); it != atlases.end(); ++it) {
            const std::string& address = it.key();
            const std::string where = "atlases." + address;
            // ".spriteatlas" has 12 characters, so 13 is the shortest address with a name in front
            // of the extension.
            if (address.size() < 13 || address.compare(address.size() - 12, 12, ".spriteatlas") != 0 || address.front() == '/' ||
                address.find("..") != std::string::npos || address.find('\\') != std::string::npos)
                fail(where, "not a relative .spriteatlas address");
            if (!it.value().is_array()) fail(where, "expected an array of sprites");
            for (std::size_t i = 0; i < it.value().size(); ++i) {
                const auto& e = it.value()[i];
                const std::string at = where + "[" + std::to_string(i) + "]";
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
                    fail(at, "expected an object with a \"name\"");
                const std::string name = e["name"].get<std::string>();
                // Atlas documents separate their fields with blanks, so a name with a space would
                // be read back cut short. A slash would be lost earlier, when Atlas() keeps just
                // the part after it.
                if (name.find_first_of(" \t/\\") != std::string::npos) fail(at + ".name", "'" + name + "' holds a space or a slash");
                // The address is the JSON key rather than one of the constants, so it is set right
                // after.
                SpriteNeed n = Atlas("", name, "fixed");
                n.address = address;
                n.origin = at;
                needs.push_back(std::move(n));
            }
        }
    }
    return needs;
}

// Adds to `names` without clearing it. `sheet` keeps the caller's value when the document has no
// sheet line, and the last such line wins when there are several.
bool ReadAtlasNames(const fs::path& file, std::set<std::string>& names, std::string& sheet) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        // Only the first two words count: "sprite Fox 0 64 64 64" adds "Fox", and the numbers are
        // ignored. A comment line has "#" as its first word and matches neither directive.
        std::string directive, value;
        words >> directive >> value;
        if (directive == "sheet") sheet = value;
        if (directive == "sprite") names.insert(value);
    }
    return true;
}

void CheckSprites(const fs::path& dir, std::vector<std::string>& errors) {
    // Loaded tables stay here for the whole check. A std::map does not move its elements on
    // insertion, so pointers handed out earlier remain valid when more tables are loaded.
    std::map<std::string, nlohmann::json> tables;
    const TableRows rows = [&](const std::string& name) -> const nlohmann::json* {
        auto it = tables.find(name);
        if (it == tables.end()) {
            nlohmann::json j;  // null: the pack has no such table
            const auto* type = rk::tables::FindDeclaredTable(name);
            std::ifstream in(dir / "Table" / (name + ".bytes"), std::ios::binary);
            // Both conditions must hold: the table is declared in the catalogue and its file
            // opens. Otherwise the entry stays null.
            if (type && in) {
                const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                try {
                    j = type->fileToJson(bytes);
                } catch (const std::exception&) {
                    // the table check reports a table that does not load
                }
            }
            // A table that is absent or failed to load is stored as null too, so it is not tried
            // again at the next request.
            it = tables.emplace(name, std::move(j)).first;
        }
        return it->second.is_null() ? nullptr : &it->second;
    };
    // No sizes are passed because only existence is checked here.
    std::vector<SpriteNeed> needs = SpritesOfTables(rows, {});
    const fs::path listFile = dir / "Art" / "Sprites.json";
    std::ifstream list(listFile, std::ios::binary);
    if (!list) {
        // The check goes on with the needs of the tables, so one run reports as much as it can.
        errors.push_back("Art/Sprites.json: missing (the art tool writes it with the pictures)");
    } else {
        try {
            // JSON syntax errors and malformed elements both derive from std::exception and end in
            // the same catch. Nothing is added to `needs` in that case, because the insert comes
            // after the conversion.
            const auto fixed = SpritesOfFixedList(nlohmann::json::parse(list), "Art/Sprites.json");
            needs.insert(needs.end(), fixed.begin(), fixed.end());
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    }
    // Sprite names by atlas address, so each document is read once however many needs point at it.
    std::map<std::string, std::set<std::string>> atlases;
    std::set<std::string> reported;
    for (const auto& n : needs) {
        if (!n.inAtlas) {
            if (!fs::is_regular_file(dir / n.address)) errors.push_back(n.origin + ": picture " + n.address + " is missing");
            continue;
        }
        auto it = atlases.find(n.address);
        if (it == atlases.end()) {
            std::set<std::string> names;
            std::string sheet;
            // An unreadable document gives one error, and its address goes into `reported` to
            // silence the per-sprite errors that would follow. A missing sheet does not do this:
            // the document is there, so its names are still compared.
            if (!ReadAtlasNames(dir / n.address, names, sheet)) {
                if (reported.insert(n.address).second) errors.push_back("atlas " + n.address + ": missing");
            } else if (sheet.empty() || !fs::is_regular_file((dir / n.address).parent_path() / sheet)) {
                errors.push_back("atlas " + n.address + ": its sheet '" + sheet + "' is missing");
            }
            // Stored even when the read failed, with an empty set, so the next need for this atlas
            // does not open it again.
            it = atlases.emplace(n.address, std::move(names)).first;
        }
        if (!it->second.count(n.name) && !reported.count(n.address))
            errors.push_back(n.origin + ": sprite " + n.name + " is not in " + n.address);
    }
}

}  // namespace art
