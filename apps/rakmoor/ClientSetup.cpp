#include "apps/rakmoor/ClientSetup.h"

#include <fstream>
#include <sstream>

#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/Lifecycle/StartupRoad.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Engine.h"

namespace rk::app {

namespace {

// The content folder, with the name the start-up gives the built-in text table.
class ClientContentSource final : public content::IContentSource {
public:
    explicit ClientContentSource(const std::string& dir) : folder_(dir) {}
    content::BytesResult LoadBytes(std::string_view address) override {
        if (address == "Language") return folder_.LoadBytes("Table/Language.bytes");
        return folder_.LoadBytes(address);
    }

private:
    content::DirectorySource folder_;
};

}  // namespace

void InstallClientContent(engine::Engine& eng, const std::string& contentDir) {
    eng.GetResources().SetProvider(std::make_shared<engine::ContentResourceProvider>(std::make_shared<ClientContentSource>(contentDir)));
}

void RegisterClientScenes() {
    static const bool registered = [] {
        RegisterRakmoorsCore();
        RegisterSound();
        RegisterPopup();
        RegisterCDNUpdatePopup();
        RegisterScreenTransitions();
        RegisterSceneBridge();
        RegisterSystemUtilities();
        RegisterLifecycleScenes();
        return true;
    }();
    (void)registered;
}

VersionInfo::Json LocalVersionDocument(const std::string& contentDir, const std::string& appVersion) {
    std::ifstream in(std::string(contentDir) + "/VersionInfo/versioninfo.json", std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        try {
            return VersionInfo::Parse(text.str());
        } catch (const std::exception& e) {
            rk::Log::Warning("[rakmoor client] the content folder's version document is refused ({}); using the built-in one", e.what());
        }
    }
    VersionInfo::VersionItem item;
    item.Version = appVersion;
    item.PelkServerId = "local";
    item.Minor = "1";
    VersionInfo::Info android;
    android.OS = std::string(VersionInfo::OSName);
    android.Versions = std::vector<VersionInfo::VersionItem>{item};
    VersionInfo::Json doc;
    doc.Infos = std::vector<VersionInfo::Info>{android};
    return doc;
}

std::string StartOfflineMatch(std::int32_t ruleSet, const std::string& map, std::int32_t bots) {
    (void)bots;
    return ruleSet == 9001 ? std::string("Scenes/Experience") : "Scenes/" + map;
}

}  // namespace rk::app
