/*
 * Holds the process's current asset database and the name of the folder last loaded. Load checks
 * the folder, the tables and the document in turn and replaces the shared state only after the
 * last step succeeds, so a failed call leaves the previous database and folder name in place.
 */
#include "client/Game/GameContent.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/content/ContentSource.h"
#include "sim/model/SimAssets.h"
#include "tables/LoadingRoad.h"
#include "tables/Tables.h"

namespace {

// assets is what readers get: it points into owned after Load, or to a caller's database after
// SetAssets, when owned is empty.
struct State {
    std::unique_ptr<lockstep::AssetDatabase> owned;
    const lockstep::AssetDatabase* assets = nullptr;
    std::string dir;
};

State& Current() {
    static State s;
    return s;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

bool GameContent::Load(const std::string& contentDir, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) return Fail(error, "content folder " + contentDir + " not found");
    // Tables already present are kept, even when contentDir names another folder than before.
    if (!Tables::Map()) {
        content::DirectorySource source(contentDir);
        const rk::tables::LoadReport report = rk::tables::LoadingRoad::Run(source);
        if (!report.ok) return Fail(error, contentDir + ": the tables do not load: " + report.error);
    }
    const std::string document = (std::filesystem::path(contentDir) / "DBJson.json").string();
    std::ifstream in(document, std::ios::binary);
    if (!in) return Fail(error, document + " cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto db = std::make_unique<lockstep::AssetDatabase>();
    try {
        Sim::RegisterSimulationAssets(*db);
        db->LoadJson(text);
    } catch (const std::exception& e) {
        return Fail(error, document + ": " + e.what());
    }
    State& s = Current();
    // Frees the database of an earlier Load, so pointers taken from Assets before this are no
    // longer valid.
    s.owned = std::move(db);
    s.assets = s.owned.get();
    s.dir = contentDir;
    return true;
}

const lockstep::AssetDatabase* GameContent::Assets() { return Current().assets; }
const std::string& GameContent::Directory() { return Current().dir; }

// The caller keeps ownership and must keep the database alive while it is current; dir is
// unchanged.
void GameContent::SetAssets(const lockstep::AssetDatabase* assets) {
    State& s = Current();
    s.owned.reset();
    s.assets = assets;
}
