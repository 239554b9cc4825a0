/*
 * Fills the result panel of a friendly match and builds its two row prefabs. On start the panel
 * takes the team size from the match's rule set, shows the matching board and walks the held room
 * result in list order, creating a bundle at a team's first entry and a slot for every entry. A
 * slot takes kills and placing from the entry but finds the name in MatchManager by player UID.
 * The prefabs have to be registered before the panel starts, since bundles and slots are fetched
 * by their resource paths.
 */
#include "client/Scene/ResultScene/FriendlyMatchResultPanel.h"

#include <map>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/Scene/ResultScene/ResultDirect.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/records/RecordAccess.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

// All three medals are set on every call, so a row that is set up again loses its former medal. A
// placing outside 1 to 3 leaves all of them hidden.
void SetMedals(const engine::Ref<engine::GameObject>& first, const engine::Ref<engine::GameObject>& second,
               const engine::Ref<engine::GameObject>& third, std::int32_t rank) {
    if (first) first->SetActive(rank == 1);
    if (second) second->SetActive(rank == 2);
    if (third) third->SetActive(rank == 3);
}

// Placings below 4 hide the text, because medals stand for the first three and sit at the same
// spot. Placing 5 shows "5" followed by the string stored under UI_Placing_5.
void SetPlacing(const engine::Ref<engine::Text>& text, std::int32_t rank) {
    if (!text) return;
    if (rank < 4) {
        text->GetGameObject().SetActive(false);
        return;
    }
    text->SetText(std::to_string(rank) + Strings::Get(resultscene::PlacingKey(rank)));
    text->GetGameObject().SetActive(true);
}

}  // namespace

void ResultSlot::Setup(bool isSolo, const FriendlyRoomPlayerResult& result) {
    // In team modes the bundle shows the placing for the whole team, so the slot hides its own
    // text and medals together.
    if (RankGroup) RankGroup->SetActive(isSolo);
    // Stays null when there is no match manager or no player has the UID; the code below then
    // blanks the name but still shows kills and placing.
    const PlayerGameInfo* info = nullptr;
    if (MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr)
        for (const auto& [team, players] : rk::proto::OrDefault(match->AllPlayers)) {
            for (const auto& player : rk::proto::OrDefault(players))
                if (player && player->playerUID == result.playerUID) {
                    info = &*player;
                    break;
                }
            // The inner break leaves only the loop over one team's players; this one ends the
            // search over the teams.
            if (info != nullptr) break;
        }
    if (info != nullptr) {
        if (UserNameText) UserNameText->SetText(resultscene::CutName(rk::proto::OrDefault(info->name)));
        SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        // Without a session or its Basic data no row counts as the player's own, so such rows get
        // the colour and background of the others.
        const bool mine = session != nullptr && session->Basic && info->playerUID == session->Basic->UID;
        if (UserNameText) UserNameText->SetColor(mine ? NameTextColor_Myself : NameTextColor_Other);
        if (SlotBackground) SlotBackground->SetSprite(Backgrounds[mine ? 0 : 1]);
    } else if (UserNameText) {
        UserNameText->SetText("");
    }
    if (KillCountText) KillCountText->SetText(std::to_string(result.killCount));
    SetPlacing(RankText, result.rank);
    SetMedals(FirstRank, SecondRank, ThirdRank, result.rank);
}

// After cloning, the references still name the template's children; the map exchanges them for the
// clone's. A new reference field needs a line here, or every clone would write to the template.
// Sprites and colours are no part of the hierarchy and need none.
void ResultSlot::OnCloned(const engine::CloneMap& map) {
    UserNameText = map.Remap(UserNameText);
    SlotBackground = map.Remap(SlotBackground);
    KillCountText = map.Remap(KillCountText);
    RankText = map.Remap(RankText);
    FirstRank = map.Remap(FirstRank);
    SecondRank = map.Remap(SecondRank);
    ThirdRank = map.Remap(ThirdRank);
    RankGroup = map.Remap(RankGroup);
}

void SquadResultBundle::OnCloned(const engine::CloneMap& map) {
    FirstRank = map.Remap(FirstRank);
    SecondRank = map.Remap(SecondRank);
    ThirdRank = map.Remap(ThirdRank);
    RankText = map.Remap(RankText);
    // Player slots are parented under this object, so without the remap they would end up in the
    // template's grid.
    GridLayout = map.Remap(GridLayout);
}

// Called once per team with the first entry listed for it; that entry's rank stands for the whole
// team.
void SquadResultBundle::Setup(const FriendlyRoomPlayerResult& result) {
    SetPlacing(RankText, result.rank);
    SetMedals(FirstRank, SecondRank, ThirdRank, result.rank);
}

void FriendlyMatchResultPanel::OnCreate() {
    if (ExitButton) DravoUIExtensions::SetListener(ExitButton->onClick, [this] { OnClickExitButton(); });
}

void FriendlyMatchResultPanel::OnStart() {
    MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    // Remains 0 when the match manager, the rule table or the row is missing. Then no label is
    // written and all three boards are switched off.
    std::int32_t count = 0;
    if (match != nullptr)
        if (const auto& rules = Tables::RuleSet())
            if (const RuleSetTableRow* row = (*rules)[match->RuleSetID]) count = row->PlayerCount;
    if (MatchTypeText) {
        if (count == 3) MatchTypeText->SetText("Squad Result");
        if (count == 2) MatchTypeText->SetText("Duo Result");
        if (count == 1) MatchTypeText->SetText("Solo Result");
    }
    if (SoloResultBoard) SoloResultBoard->SetActive(count == 1);
    if (DuoResultBoard) DuoResultBoard->SetActive(count == 2);
    if (SquadResultBoard) SquadResultBoard->SetActive(count == 3);
    // Every count except 3 selects the duo grid, including solo, where slots go to the solo grid
    // instead and the duo board is hidden.
    engine::GameObject* groups = count == 3 ? SquadResultGridLayout.Get() : DuoResultGridLayout.Get();
    std::map<std::int32_t, SquadResultBundle*> byTeam;
    // Comes after the label and boards, so without a result the panel still shows its mode, only
    // with no rows.
    if (match == nullptr || !match->LatestRoomResult) return;
    for (const auto& entry : rk::proto::OrDefault(match->LatestRoomResult->friendlyRoomResultList)) {
        if (!entry) continue;
        const FriendlyRoomPlayerResult& result = *entry;
        // With entries of teams 2, 1, 2 the first two create bundles in that order and the third
        // finds team 2's bundle again.
        auto it = byTeam.find(result.team);
        if (it == byTeam.end()) {
            auto* bundle = InstancePool::FetchUnmanaged<SquadResultBundle>(SquadResultBundle::ResourcePath, groups);
            if (bundle != nullptr) bundle->Setup(result);
            // A failed fetch is stored as null too, so it is not repeated for each teammate; their
            // slots are then fetched with a null parent.
            it = byTeam.emplace(result.team, bundle).first;
        }
        engine::GameObject* parent = count == 1 ? SoloResultGridLayout.Get() : (it->second != nullptr ? it->second->GridLayout.Get() : nullptr);
        if (auto* slot = InstancePool::FetchUnmanaged<ResultSlot>(ResultSlot::ResourcePath, parent)) slot->Setup(count == 1, result);
    }
}

void FriendlyMatchResultPanel::OnClickExitButton() {
    if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby");
}

namespace {

// Creates a child with a 24-point text, 40 units high. Raycasts are off so that the text does not
// intercept pointer input.
engine::Text& RowText(engine::GameObject& parent, const char* name, engine::Vector2 at, float width) {
    engine::GameObject& go = parent.CreateChild(name);
    auto& rect = go.MakeRect();
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta({width, 40});
    auto& text = go.AddComponent<engine::Text>();
    text.SetFontSize(24);
    text.SetRaycastTarget(false);
    return text;
}

engine::GameObject& Medal(engine::GameObject& parent, const char* name, engine::Color color, engine::Vector2 at) {
    engine::GameObject& go = parent.CreateChild(name);
    auto& rect = go.MakeRect();
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta({40, 40});
    engine::uibuild::AddFill(go).SetColor(color);
    // Starts hidden; SetMedals switches on the one that fits the placing.
    go.SetActive(false);
    return go;
}

}  // namespace

void RegisterFriendlyMatchResultPrefabs() {
    engine::RegisterPrefab(ResultSlot::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({560, 50});
        auto& background = engine::uibuild::AddFill(root);
        background.SetColor(engine::Color::FromBytes(40, 50, 80));
        engine::Text& name = RowText(root, "UserName", {-120, 0}, 260);
        engine::Text& kills = RowText(root, "KillCount", {120, 0}, 80);
        // Placing text and medals share this parent so that ResultSlot::Setup can hide them with a
        // single call.
        engine::GameObject& rankGroup = root.CreateChild("RankGroup");
        rankGroup.MakeRect().SetAnchoredPosition({230, 0});
        engine::Text& rank = RowText(rankGroup, "Rank", {0, 0}, 100);
        engine::GameObject& first = Medal(rankGroup, "FirstRank", engine::Color::FromBytes(240, 200, 40), {0, 0});
        engine::GameObject& second = Medal(rankGroup, "SecondRank", engine::Color::FromBytes(200, 200, 210), {0, 0});
        engine::GameObject& third = Medal(rankGroup, "ThirdRank", engine::Color::FromBytes(200, 120, 60), {0, 0});
        auto& slot = root.AddComponent<ResultSlot>();
        // These references point into the template; OnCloned redirects them in each copy.
        slot.UserNameText = engine::Ref<engine::Text>(&name);
        slot.SlotBackground = engine::Ref<engine::Image>(&background);
        slot.KillCountText = engine::Ref<engine::Text>(&kills);
        slot.RankText = engine::Ref<engine::Text>(&rank);
        slot.FirstRank = engine::Ref<engine::GameObject>(&first);
        slot.SecondRank = engine::Ref<engine::GameObject>(&second);
        slot.ThirdRank = engine::Ref<engine::GameObject>(&third);
        slot.RankGroup = engine::Ref<engine::GameObject>(&rankGroup);
    });
    engine::RegisterPrefab(SquadResultBundle::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({600, 200});
        engine::Text& rank = RowText(root, "Rank", {-250, 0}, 100);
        // The medals and the rank text overlap at one position, which works because SetPlacing and
        // SetMedals never show both.
        engine::GameObject& first = Medal(root, "FirstRank", engine::Color::FromBytes(240, 200, 40), {-250, 0});
        engine::GameObject& second = Medal(root, "SecondRank", engine::Color::FromBytes(200, 200, 210), {-250, 0});
        engine::GameObject& third = Medal(root, "ThirdRank", engine::Color::FromBytes(200, 120, 60), {-250, 0});
        engine::GameObject& grid = root.CreateChild("GridLayout");
        grid.MakeRect().SetAnchoredPosition({40, 0});
        auto& bundle = root.AddComponent<SquadResultBundle>();
        bundle.RankText = engine::Ref<engine::Text>(&rank);
        bundle.FirstRank = engine::Ref<engine::GameObject>(&first);
        bundle.SecondRank = engine::Ref<engine::GameObject>(&second);
        bundle.ThirdRank = engine::Ref<engine::GameObject>(&third);
        bundle.GridLayout = engine::Ref<engine::GameObject>(&grid);
    });
}
