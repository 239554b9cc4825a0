#pragma once
// The sprites a content pack's tables name, shared by the art tool (which draws them) and the
// validator (`tablebuild --check`, which looks every one up in a built content folder).
// A sprite lives either in a UI atlas (a `.spriteatlas` document and its sheet; the name looked
// up is the part after the last '/' or '\', as the atlas manager does) or in its own PNG file.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace art {

// The atlas documents of the client's atlas types, in the order of the types, then the common one.
extern const char* const kAtlasUnitSkin;
extern const char* const kAtlasProfile;
extern const char* const kAtlasEmoticon;
extern const char* const kAtlasIngame;
extern const char* const kAtlasSkillIcon;

struct SpriteNeed {
    bool inAtlas = false;
    std::string address;  // the atlas document, or the PNG file (relative to the content folder)
    std::string name;     // the sprite's name in the atlas (empty for a file)
    std::string origin;   // "Pilot, row 101, column Icon", for messages
    std::string style;    // how the art tool draws it ("unitToken", "projectile", "floor", ...)
    int unit = 0;         // the unit a unit picture shows
    int type = 0;         // the projectile type of a projectile
    int size = 0;         // the picture's size where the table decides it (tokens)
    std::string label;    // a map's scene name, for map pictures
};

// The rows of a table as JSON (an array of row objects keyed by column), or null when the
// pack has no such table.
using TableRows = std::function<const nlohmann::json*(const std::string& table)>;

// Every sprite the tables name, in a fixed order (table by table, rows in file order). Empty
// names are skipped (no picture). `sizes` gives the token sizes ("pilotIngame", "pilotOutgame",
// "unitPicture"), 0 where absent.
std::vector<SpriteNeed> SpritesOfTables(const TableRows& rows, const std::map<std::string, int>& sizes);

// The atlas name of a table's sprite name: the part after the last '/' or '\'.
std::string AtlasSpriteName(const std::string& name);

// The fixed sprite list (ArtSources/Sprites.json, copied into the content folder as
// Art/Sprites.json): {"files": [{"path": ...}], "atlases": {ADDRESS: [{"name": ...}]}}.
// Throws std::runtime_error naming the element when it is malformed.
std::vector<SpriteNeed> SpritesOfFixedList(const nlohmann::json& list, const std::string& fileName);

// The sprite names of an atlas document (its "sprite NAME ..." lines) and its sheet; false
// when the document cannot be read.
bool ReadAtlasNames(const std::filesystem::path& file, std::set<std::string>& names, std::string& sheet);

// The validator's sprite check over a built content folder: every sprite of the tables and of
// Art/Sprites.json exists. Each missing sprite adds one error.
void CheckSprites(const std::filesystem::path& dir, std::vector<std::string>& errors);

}  // namespace art
