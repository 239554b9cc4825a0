#include "client/Lobby/Popup/MatchModeInfo/MatchModeInfoPopup.h"

#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

void MatchModeInfoPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    Thumbnail = map.Remap(Thumbnail);
    ModeIcon = map.Remap(ModeIcon);
    ModeName = map.Remap(ModeName);
    ModeDesc = map.Remap(ModeDesc);
    ModeDescSub = map.Remap(ModeDescSub);
}

void MatchModeInfoPopup::Setup(std::int32_t modeId) {
    const auto& table = Tables::GameMode();
    const GameModeTableRow* row = table ? (*table)[modeId] : nullptr;
    auto text = [](const engine::Ref<engine::Text>& t, std::string_view key) {
        if (engine::Text* label = t.Get()) label->SetText(key.empty() ? std::string() : Strings::Get(key));
    };
    if (row == nullptr) {
        rk::Log::Warning("[MatchModeInfoPopup.Setup] no GameMode row {}", modeId);
        for (const auto* t : {&ModeName, &ModeDesc, &ModeDescSub}) text(*t, "");
        if (engine::Image* i = Thumbnail.Get()) i->SetSprite(nullptr);
        if (engine::Image* i = ModeIcon.Get()) i->SetSprite(nullptr);
        return;
    }
    AtlasManager* atlases = AtlasManager::Instance();
    if (engine::Image* i = Thumbnail.Get())
        i->SetSprite(atlases ? atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::BG_Mode, std::string(row->ModeThumbnail)) : nullptr);
    if (engine::Image* i = ModeIcon.Get())
        i->SetSprite(atlases ? atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Outgame, std::string(row->ModeIcon)) : nullptr);
    text(ModeName, row->ModeName);
    text(ModeDesc, row->ModeDesc);
    text(ModeDescSub, row->ModeDescSub);
}

void RegisterMatchModeInfoPopup() {
    using namespace engine::uibuild;
    engine::RegisterPrefab(MatchModeInfoPopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({1100, 760});
        Fill(root, engine::Color::FromBytes(30, 42, 62));
        auto& popup = root.AddComponent<MatchModeInfoPopup>();
        engine::GameObject& thumb = Box(root, "Thumbnail", {-300, 60}, {420, 520});
        popup.Thumbnail = engine::Ref<engine::Image>(&thumb.AddComponent<engine::Image>());
        engine::GameObject& icon = Box(root, "ModeIcon", {-300, 200}, {140, 140});
        popup.ModeIcon = engine::Ref<engine::Image>(&icon.AddComponent<engine::Image>());
        popup.ModeName = engine::Ref<engine::Text>(&Label(root, "ModeName", {220, 250}, 54, {560, 80}));
        popup.ModeDesc = engine::Ref<engine::Text>(&Label(root, "ModeDesc", {220, 80}, 32, {560, 220}));
        popup.ModeDescSub = engine::Ref<engine::Text>(&Label(root, "ModeDescSub", {220, -120}, 28, {560, 160}));
        engine::GameObject& close = Box(root, "CloseButton", {500, 330}, {80, 80});
        auto& image = Fill(close, engine::Color::FromBytes(200, 70, 70));
        auto& button = close.AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(&image);
        Label(close, "X", {0, 0}, 44, {80, 80}).SetText("X");
        close.AddComponent<BackButtonOverrideHandler>();
        popup.CloseButton = engine::Ref<engine::Button>(&button);
    });
}
