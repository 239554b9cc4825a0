/*
 * Fills a popup with the pictures and texts of one GameMode table row, and builds the popup's
 * prefab in code. The builder attaches the component and points its references at the template's
 * own widgets; cloning redirects them to the copy, and Setup then writes through them.
 * RegisterMatchModeInfoPopup therefore has to run before the popup is first opened by its resource
 * path.
 */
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

// Each reference set by the builder must be remapped here; one left out would still point at the
// template's widget, and Setup would then change the template instead of the popup on screen.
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
    // The row is null both when the table is not loaded and when it lacks the id, so the two cases
    // share the branch below.
    const GameModeTableRow* row = table ? (*table)[modeId] : nullptr;
    // An empty key gives an empty label without asking Strings for it; a missing label is skipped.
    auto text = [](const engine::Ref<engine::Text>& t, std::string_view key) {
        if (engine::Text* label = t.Get()) label->SetText(key.empty() ? std::string() : Strings::Get(key));
    };
    if (row == nullptr) {
        rk::Log::Warning("[MatchModeInfoPopup.Setup] no GameMode row {}", modeId);
        // Every field is blanked, so nothing from an earlier Setup stays visible.
        for (const auto* t : {&ModeName, &ModeDesc, &ModeDescSub}) text(*t, "");
        if (engine::Image* i = Thumbnail.Get()) i->SetSprite(nullptr);
        if (engine::Image* i = ModeIcon.Get()) i->SetSprite(nullptr);
        return;
    }
    // Without an atlas manager both pictures are cleared, while the texts are still filled in.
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
        root.MakeRect().SetSizeDelta({733, 507});
        Fill(root, engine::Color::FromBytes(30, 42, 62));
        auto& popup = root.AddComponent<MatchModeInfoPopup>();
        engine::GameObject& thumb = Box(root, "Thumbnail", {-200, 40}, {280, 347});
        popup.Thumbnail = engine::Ref<engine::Image>(&thumb.AddComponent<engine::Image>());
        // The icon sits inside the thumbnail's area: it spans 86.5 to 179.5 vertically, the
        // thumbnail -133.5 to 213.5.
        engine::GameObject& icon = Box(root, "ModeIcon", {-200, 133}, {93, 93});
        popup.ModeIcon = engine::Ref<engine::Image>(&icon.AddComponent<engine::Image>());
        popup.ModeName = engine::Ref<engine::Text>(&Label(root, "ModeName", {147, 167}, 36, {373, 53}));
        popup.ModeDesc = engine::Ref<engine::Text>(&Label(root, "ModeDesc", {147, 53}, 21, {373, 147}));
        popup.ModeDescSub = engine::Ref<engine::Text>(&Label(root, "ModeDescSub", {147, -80}, 19, {373, 107}));
        engine::GameObject& close = Box(root, "CloseButton", {333, 220}, {53, 53});
        auto& image = Fill(close, engine::Color::FromBytes(200, 70, 70));
        auto& button = close.AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(&image);
        Label(close, "X", {0, 0}, 29, {53, 53}).SetText("X");
        close.AddComponent<BackButtonOverrideHandler>();
        popup.CloseButton = engine::Ref<engine::Button>(&button);
    });
}
