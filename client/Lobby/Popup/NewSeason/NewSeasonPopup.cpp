/*
 * Greets the player with the current season of the battle pass and remembers on closing that this
 * was done. Opening reads the season row through the session and fills the picture, name and
 * number; closing writes the progression's season index to the stored settings. The prefab is
 * built in code, and its references are remapped for each clone before those steps use them.
 */
#include "client/Lobby/Popup/NewSeason/NewSeasonPopup.h"

#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/UIBuild.h"
#include "tables/MissionTables.h"

namespace {
// Null when there is no session or when the session holds no pass; opening then shows nothing new
// and closing stores nothing.
SessionData::BattlePassStructure* Pass() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->BattlePass.get() : nullptr;
}
}  // namespace

// Filled at every opening (the pooled popup may greet a later season the next time).
void NewSeasonPopup::OnOpen() {
    PopupBase::OnOpen();
    const SessionData::BattlePassStructure* pass = Pass();
    const SeasonTableRow* season = pass != nullptr ? pass->CurrentSeason() : nullptr;
    if (season == nullptr) return;
    if (engine::Image* bg = Background.Get())
        bg->SetSprite(ProgressionSprite(std::string(season->Season_Alarm)));
    if (engine::Text* t = SeasonNameText.Get()) t->SetText(Strings::Get(season->Season_Name));
    if (engine::Text* t = SeasonNumberText.Get()) t->SetText(std::to_string(season->SeasonNumber));
}

// The stored value is the progression's SeasonIndex, not the SeasonNumber shown on the card, and
// the two can differ. Without a pass, a progression or a running engine the setting keeps its
// former value.
void NewSeasonPopup::OnClose() {
    PopupBase::OnClose();
    const SessionData::BattlePassStructure* pass = Pass();
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (pass != nullptr && pass->CurrentSeasonProgression && eng != nullptr)
        eng->Settings().SetInt(Prefs::LatestSeasonIndex(), pass->CurrentSeasonProgression->SeasonIndex);
}

// A widget reference added to the popup needs a line here too, or the clone would keep writing to
// the template.
void NewSeasonPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    Background = map.Remap(Background);
    SeasonNameText = map.Remap(SeasonNameText);
    SeasonNumberText = map.Remap(SeasonNumberText);
}

namespace {
using namespace engine::uibuild;

// A 720 x 460 card: the season picture over the whole card, the title, the number and the name.
void BuildPopup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Kept inactive until the last line of the builder, so the popup component does not become
    // active before its references and close button are set.
    root.SetActive(false);
    engine::GameObject& panel = Box(root, "Panel", {0, 0}, {720, 460});
    Fill(panel, engine::Color{0.12f, 0.16f, 0.26f, 0.98f});
    auto& popup = root.AddComponent<NewSeasonPopup>();
    auto& bg = Picture(panel, "Background", {0, 0}, {720, 460});
    // Half transparent, so the panel's dark fill shows through and the labels stay readable over a
    // bright picture.
    bg.SetColor(engine::Color{1, 1, 1, 0.5f});
    popup.Background = RefOf(bg);
    // Looked up when the builder runs, unlike the name, which OnOpen looks up each time; the texts
    // must be loaded before the prefab is built.
    Label(panel, "Title", {0, 170}, 30, {640, 50}).SetText(Strings::Get("BattlePass_NewSeason_Title"));
    popup.SeasonNumberText = RefOf(Label(panel, "SeasonNumberText", {0, 60}, 72, {300, 100}));
    popup.SeasonNameText = RefOf(Label(panel, "SeasonNameText", {0, -50}, 34, {640, 56}));
    engine::GameObject& close = Box(panel, "CloseButton", {0, -170}, {200, 60});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, engine::Color::FromBytes(242, 178, 40)));
    Label(close, "Text", {0, 0}, 24, {200, 60}).SetText(Strings::Get("Common_Confirm"));
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}
}  // namespace

void RegisterNewSeasonPopup() { engine::RegisterPrefab(NewSeasonPopup::ResourcePath, BuildPopup); }
