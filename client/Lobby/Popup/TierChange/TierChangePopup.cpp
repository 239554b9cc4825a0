/*
 * Fills and builds the popup that announces a pilot's new trophy league. SetTierChangePopup looks
 * up the pilot in the session, takes name and picture from the tables, and lets FindLeagues choose
 * the two leagues whose icons LeagueIcon loads. It then resets the stored flag and wires the
 * reward button, which leads to the trophy screen. The session must already hold the pilot,
 * otherwise the call changes nothing.
 */
#include "client/Lobby/Popup/TierChange/TierChangePopup.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/ScreenTransition.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// A failed icon lookup is logged and becomes a null sprite, so one bad table row costs only its
// icon and the rest of the popup is still filled.
std::shared_ptr<engine::Sprite> LeagueIcon(std::int32_t league, std::int32_t pilotId) {
    try {
        return Utilities::Unit::GetLeagueIcon(league, pilotId, false);
    } catch (const std::exception& e) {
        rk::Log::Warning("[TierChangePopup.SetTierChangePopup] {}", e.what());
        return nullptr;
    }
}

}  // namespace

// The fields were set on the template, so a clone has to swap them for its own widgets; otherwise
// it would write into the template's texts and images.
void TierChangePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    RakmoorNameText = map.Remap(RakmoorNameText);
    RakmoorThumnailImage = map.Remap(RakmoorThumnailImage);
    PreTierIcon = map.Remap(PreTierIcon);
    NextTierIcon = map.Remap(NextTierIcon);
    RewardButton = map.Remap(RewardButton);
}

// In both passes the last matching row wins, so the result is the highest league only while the
// table lists leagues in ascending order. Suppose pilot 107 has 350 trophies, with iconed rows at
// 0 (league 1), 200 (league 4) and 400 (league 5), and another unit has an iconed row for league
// 3. Then next is 4 and previous is 3, because the second pass ignores the unit.
TierChangePopup::Leagues TierChangePopup::FindLeagues(const TrophyLeagueTable& table, std::int32_t pilotId, std::int32_t trophy) {
    Leagues out;
    for (const TrophyLeagueTableRow& row : table.Rows())
        if (!std::string_view(row.LeagueIcon).empty() && row.UnitId == pilotId && row.Trophy <= trophy) out.next = row.League;
    if (!out.next) return out;
    for (const TrophyLeagueTableRow& row : table.Rows())
        if (!std::string_view(row.LeagueIcon).empty() && row.League < *out.next) out.previous = row.League;
    return out;
}

void TierChangePopup::SetTierChangePopup(std::int32_t pilotId) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    const PilotData* pilot = session != nullptr && session->Pilot ? session->Pilot->TryGet(pilotId) : nullptr;
    // Leaves before any widget or setting is touched, so the stored flag survives for a later
    // call.
    if (pilot == nullptr) return;
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = pilots ? (*pilots)[pilotId] : nullptr;
    if (engine::Text* t = RakmoorNameText.Get()) t->SetText(row != nullptr ? Strings::Get(row->Name) : std::string());
    if (engine::Image* i = RakmoorThumnailImage.Get()) i->SetSprite(Utilities::Unit::GetUnitIconThumnail(pilotId));
    const auto& leagues = Tables::TrophyLeague();
    // Without a league table the result is empty and takes the same path as a pilot with no iconed
    // league.
    const Leagues found = leagues ? FindLeagues(*leagues, pilotId, pilot->Trophy) : Leagues{};
    if (found.next) {
        if (engine::Image* i = NextTierIcon.Get()) i->SetSprite(LeagueIcon(*found.next, pilotId));
        if (engine::Image* i = PreTierIcon.Get()) {
            // The active state is set both ways, so an icon hidden by an earlier fill comes back
            // when a previous league exists.
            i->GetGameObject().SetActive(found.previous.has_value());
            if (found.previous) i->SetSprite(LeagueIcon(*found.previous, pilotId));
        }
    } else {
        rk::Log::Info("[TierChangePopup.SetTierChangePopup] pilot {} has reached no league with an icon", pilotId);
    }
    // The key is the pilot's prefab name followed by the common suffix, so whoever sets the flag
    // must build it the same way. It is cleared even if no league was found, but not without a
    // table row, which supplies the name.
    if (row != nullptr)
        if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Settings().SetInt(std::string(row->PrefabName) + Prefs::TierChanged(), 0);
    // The listener holds a Ref instead of a bare this and resolves it only after the trophy screen
    // has been opened, since the popup may be gone by then.
    if (engine::Button* b = RewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self = engine::Ref<TierChangePopup>(this)] {
            LobbyPages::OpenScreen(LobbyScreenPaths::Trophy, {}, LobbyPages::OpenMode::NewPage,
                                   ScreenTransition::Fetch(ScreenTransitionType::TypeA));
            if (TierChangePopup* p = self.Get()) p->Close();
        });
}

void RegisterTierChangePopup() {
    using namespace engine::uibuild;
    using engine::Color;
    // Pilot picture in the middle, old league on the left and new league on the right. The new
    // icon is larger, 120 against 96, and the arrow at x 100 stands between the picture, which
    // ends at 70, and the new icon, which starts at 120.
    engine::RegisterPrefab(TierChangePopup::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({640, 440});
        Fill(root, Color::FromBytes(30, 42, 62));
        auto& popup = root.AddComponent<TierChangePopup>();
        Label(root, "Title", {0, 180}, 30, {600, 44}).SetText(Strings::Get("TierChange_Title"));
        popup.RakmoorNameText = RefOf(Label(root, "RakmoorNameText", {0, 130}, 26, {500, 40}));
        auto& thumb = Box(root, "RakmoorThumnailImage", {0, 30}, {140, 140}).AddComponent<engine::Image>();
        thumb.SetPreserveAspect(true);
        popup.RakmoorThumnailImage = RefOf(thumb);
        auto& before = Box(root, "PreTierIcon", {-180, 30}, {96, 96}).AddComponent<engine::Image>();
        before.SetPreserveAspect(true);
        popup.PreTierIcon = RefOf(before);
        auto& after = Box(root, "NextTierIcon", {180, 30}, {120, 120}).AddComponent<engine::Image>();
        after.SetPreserveAspect(true);
        popup.NextTierIcon = RefOf(after);
        Label(root, "Arrow", {100, 30}, 40, {60, 60}).SetText(">");
        engine::GameObject& go = Box(root, "RewardButton", {0, -150}, {260, 64});
        auto& fill = Fill(go, Color::FromBytes(242, 178, 40));
        auto& button = go.AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
        Label(go, "Label", {0, 0}, 22, {260, 64}).SetText(Strings::Get("TierChange_GoToTrophyRoad"));
        popup.RewardButton = RefOf(button);
        // The popup has no separate panel: the root carries the background. The button's outer
        // edges at 315 and 215 stay just inside the root's half size of 320 and 220.
        engine::GameObject& close = Box(root, "CloseButton", {290, 190}, {50, 50});
        auto& closeFill = Fill(close, Color::FromBytes(200, 70, 70));
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&closeFill);
        Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
        close.AddComponent<BackButtonOverrideHandler>();
        popup.CloseButton = RefOf(closeButton);
    });
}
