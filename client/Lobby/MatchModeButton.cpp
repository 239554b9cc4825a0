/*
 * Fills the lobby's mode button from the game mode table and the session, and opens pages from its
 * clicks. OnStart restores the stored mode into MatchManager and passes the resulting key to
 * Setup, which picks either the rank look or the match-group look. The grade picture is computed
 * again when a party member changes unit, while the interactable look is polled on every update.
 * Missing session data falls back to zero points or trophies, and table lookups that throw
 * std::out_of_range are logged and replaced by a default.
 */
#include "client/Lobby/MatchModeButton.h"

#include <algorithm>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/ScreenTransition.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/User/BasicStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;
MatchManager* ModeButtonMatch() { return MatchManager::Exists() ? MatchManager::Instance() : nullptr; }
bool InParty() {
    SessionData* s = Session();
    return s != nullptr && s->Team && s->Team->HasTeam();
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
// Takes a reference to a component and switches the object that carries it. For a Ref to a
// GameObject both overloads match and the non-template one above wins.
template <typename C>
void SetActive(const engine::Ref<C>& c, bool active) {
    if (C* comp = c.Get()) comp->GetGameObject().SetActive(active);
}

}  // namespace

bool OpenPageTypeA(std::string_view path, std::shared_ptr<ScreenBase::Data> data) {
    // An unknown path is logged by the open itself; a cover is fetched only for a page that exists.
    ScreenTransition* cover = LobbyPages::IsScreenRegistered(path) ? ScreenTransition::Fetch<ScreenTransition_TypeA>() : nullptr;
    return LobbyPages::OpenScreen(path, std::move(data), LobbyPages::OpenMode::NewPage, cover);
}

std::shared_ptr<engine::Sprite> RankTierSprite(std::int32_t rankPoint) {
    // Only std::out_of_range is caught; any other exception passes through to the caller. Setup
    // hands the null result straight to SetSprite.
    try {
        return Utilities::GetRankGameTierSprite(rankPoint);
    } catch (const std::out_of_range& e) {
        rk::Log::Warning("[MatchModeButton] no rank tier picture: {}", e.what());
        return nullptr;
    }
}

// The highest index in the party wins: an own index of 1 with members at 0 and 3 gives 3, and with
// one member at 0 it stays 1.
std::int32_t MatchGroupIndex() {
    SessionData* s = Session();
    if (s == nullptr) return 0;
    // The try block covers the members too, so one failing lookup gives 0 for the whole party even
    // if the own index was already found.
    try {
        const std::optional<PilotData> pilot = s->Pilot ? s->Pilot->Selected() : std::nullopt;
        const std::int32_t total = s->Trophy ? s->Trophy->TotalTrophy() : 0;
        std::int32_t index = Utilities::GetTrophyIndex(pilot ? pilot->Trophy : 0, total);
        if (s->Team && s->Team->HasTeam()) {
            const std::int64_t own = s->Basic ? s->Basic->UID : 0;
            for (const auto& [uid, member] : s->Team->TeamMembersInfo) {
                // The own entry is skipped because the account's index already comes from the
                // session's pilot and trophy data.
                if (uid == own || !member) continue;
                // A member without pilot info still counts, with 0 pilot trophies and its real
                // total.
                const std::int32_t pilotTrophy = member->pilotInfo ? member->pilotInfo->Trophy : 0;
                index = std::max(index, Utilities::GetTrophyIndex(pilotTrophy, member->totalTrophyCount));
            }
        }
        return index;
    } catch (const std::out_of_range& e) {
        // No match groups in the tables: the first group, logged.
        rk::Log::Warning("[MatchModeButton.RefreshGameGradeImage] {}", e.what());
        return 0;
    }
}

void MatchModeButton::OnCloned(const engine::CloneMap& map) {
    Background = map.Remap(Background);
    BackgroundNotInteractable = map.Remap(BackgroundNotInteractable);
    Button = map.Remap(Button);
    Icon = map.Remap(Icon);
    IconNotInteractable = map.Remap(IconNotInteractable);
    ModeNameText = map.Remap(ModeNameText);
    ModeNameTextNotInteractable = map.Remap(ModeNameTextNotInteractable);
    GameModeInfoButton = map.Remap(GameModeInfoButton);
    RankTierImage = map.Remap(RankTierImage);
    GameGradeImage = map.Remap(GameGradeImage);
    RankGameRewardNoticeDot = map.Remap(RankGameRewardNoticeDot);
    MatchGroupGuideBubble = map.Remap(MatchGroupGuideBubble);
}

// The stored mode, or 1 when none is stored, must reach the manager before GameModeKey() is read,
// or Setup would show the mode from before the restore. Without a manager the button keeps its
// initial look.
void MatchModeButton::OnStart() {
    if (engine::Button* b = Button.Get()) DravoUIExtensions::SetListener(b->onClick, [this] { OnClickMatchModeButton(); });
    MatchManager* match = ModeButtonMatch();
    if (match != nullptr) {
        const std::int32_t last = engine::Engine::Current().Settings().GetInt(Prefs::LastestGameModeType(), 1);
        match->InitSettingGameMode(last);
    }
    if (NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr) {
        net->Subscribe<C2G::TeamMemberChangeUnitSig>(this, &MatchModeButton::OnTeamMemberChangeUnitSig);
        subscribed_ = true;
    }
    if (match != nullptr) Setup(match->GameModeKey());
}

void MatchModeButton::OnDestroy() {
    // The flag pairs this with a subscription that was really made, and the manager is looked up
    // again because it may be gone by the time the button is destroyed.
    if (subscribed_ && NetworkManager::Exists())
        NetworkManager::Instance()->Unsubscribe<C2G::TeamMemberChangeUnitSig>(this, &MatchModeButton::OnTeamMemberChangeUnitSig);
    subscribed_ = false;
}

// The signal's content is not read: the index is worked out from the session's party data as it
// stands at this moment.
void MatchModeButton::OnTeamMemberChangeUnitSig(const C2G::TeamMemberChangeUnitSig&) { RefreshGameGradeImage(); }

// Can be called again for another key, so each branch sets the picture it needs and hides the
// other one.
void MatchModeButton::Setup(std::int32_t key) {
    const auto& table = Tables::GameMode();
    const GameModeTableRow* row = table ? (*table)[key] : nullptr;
    if (row == nullptr) {
        // A key without a row (outside data): the name stays empty and the grade look is kept.
        rk::Log::Warning("[MatchModeButton.Setup] no GameMode row {}", key);
        if (engine::Text* t = ModeNameText.Get()) t->SetText("");
        if (engine::Text* t = ModeNameTextNotInteractable.Get()) t->SetText("");
        isRankGameMode = false;
        return;
    }
    const std::string name = Strings::Get(std::string_view(row->ModeName));
    if (engine::Text* t = ModeNameText.Get()) t->SetText(name);
    if (engine::Text* t = ModeNameTextNotInteractable.Get()) t->SetText(name);
    // The table's match condition decides the look, not the key, so several modes can share the
    // rank look.
    isRankGameMode = row->ModeMatchCondition == 4;
    SessionData* s = Session();
    if (isRankGameMode) {
        // The info button's action depends on the mode: the rank page here, the guide bubble in
        // the other branch.
        if (engine::Button* info = GameModeInfoButton.Get())
            DravoUIExtensions::SetListener(info->onClick, [] {
                OpenPageTypeA(RankGameScreenPath);
            });
        if (engine::Image* tier = RankTierImage.Get()) {
            tier->GetGameObject().SetActive(true);
            // Without a session or rank data the tier is looked up for 0 points.
            tier->SetSprite(RankTierSprite(s != nullptr && s->RankGame ? s->RankGame->RankGameSeasonInfo.curPoint : 0));
        }
        SetActive(GameGradeImage, false);
        if (s != nullptr && s->RankGame && s->RankGame->HasAnyReward()) SetActive(RankGameRewardNoticeDot, true);
    } else {
        if (engine::Button* info = GameModeInfoButton.Get())
            DravoUIExtensions::SetListener(info->onClick, [this] { SetActive(MatchGroupGuideBubble, true); });
        SetActive(RankTierImage, false);
        SetActive(GameGradeImage, true);
        RefreshGameGradeImage();
        SetActive(RankGameRewardNoticeDot, false);
    }
}

void MatchModeButton::RefreshGameGradeImage() {
    // Indexes 0 and 1 show the rookie picture, 2 and above the veteran one. A player at 1
    // therefore turns veteran when a party member is at 2.
    if (engine::Image* grade = GameGradeImage.Get()) grade->SetSprite(MatchGroupIndex() < 2 ? RookieSprite : VeteranSprite);
}

void MatchModeButton::OnClickMatchModeButton() {
    // Tested at the click, so in a party the list stays closed even while the button is
    // interactable.
    if (InParty()) return;
    OpenPageTypeA(LobbyScreenPaths::MatchModeSelect);
}

void MatchModeButton::OnUpdate() {
    // A missing button counts as not interactable.
    const bool interactable = Button && Button->Interactable();
    SetActive(Background, interactable);
    SetActive(BackgroundNotInteractable, !interactable);
    // Both icons are hidden again on every update, so showing one from elsewhere would not last.
    SetActive(Icon, false);
    SetActive(IconNotInteractable, false);
}
