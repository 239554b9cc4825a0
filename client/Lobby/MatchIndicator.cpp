/*
 * Shows the state of a match search on three widgets and blocks buttons while one runs. Each
 * widget takes the current state once when it starts or is enabled, then follows
 * MatchManager::OnStateChanged through a link it holds, while the elapsed time is polled on every
 * update. MatchBlockingButton also follows party updates, because its verdict depends on host and
 * ready status as well as on the search. The helpers at the top read the singletons afresh on each
 * call, so a missing session or manager counts as no party and state None.
 */
#include "client/Lobby/MatchIndicator.h"

#include <cmath>

#include <fmt/format.h>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/User/BasicStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace {

// A non-null result does not mean the player is in a party; callers test HasTeam() as well.
SessionData::TeamStructure* Team() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Team.get() : nullptr;
}

std::int64_t OwnUid() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr && session->Basic ? session->Basic->UID : 0;
}

MatchManager* Match() { return MatchManager::Exists() ? MatchManager::Instance() : nullptr; }

MatchManager::StateType CurrentState() {
    MatchManager* match = Match();
    return match != nullptr ? match->State() : MatchManager::StateType::None;
}

}  // namespace

std::string GetPrettyMatchingTimeFormat(double seconds) {
    // Whole seconds, truncated toward zero; a non-finite time reads as 0.
    // A negative time (the match manager's -1 after its limit) shows as none.
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::trunc(seconds) : 0.0;
    // The limit keeps the cast within std::int64_t, since converting a double that is out of range
    // is undefined. Up to 9.0e15 a double also still holds whole seconds exactly.
    const auto total = static_cast<std::int64_t>(std::fabs(whole) > 9.0e15 ? 0.0 : whole);
    // Hours are dropped: 125.9 seconds gives 125 and "02:05", and 3725 seconds has 62 minutes,
    // which wrap to 2, so it reads "02:05" too.
    const std::int64_t minutes = (total / 60) % 60;
    const std::int64_t secs = total % 60;
    return fmt::format("{:02}:{:02}", minutes, secs);
}

// The result points into the party's own table, so use it at once and do not keep it across a
// party update.
const TeamMemberInfo* OwnTeamMember() {
    SessionData::TeamStructure* team = Team();
    if (team == nullptr || !team->HasTeam()) return nullptr;
    const auto* entry = team->TeamMembersInfo.Find(OwnUid());
    return entry && *entry ? &**entry : nullptr;
}

bool IsMatchAuthorized() {
    SessionData::TeamStructure* team = Team();
    return team == nullptr || !team->HasTeam() || team->IsHost(OwnUid());
}

// ---- MatchIndicator ---------------------------------------------------------------------------

void MatchIndicator::OnCloned(const engine::CloneMap& map) {
    MatchCancelButton = map.Remap(MatchCancelButton);
    MatchTime = map.Remap(MatchTime);
    CancelIcon = map.Remap(CancelIcon);
}

// The link is held until OnDestroy and not dropped on disable, because the handler deactivates
// this very object: without the link nothing here would show it again for the next search.
void MatchIndicator::OnStart() {
    GetGameObject().SetActive(CurrentState() == MatchManager::StateType::Finding);
    if (engine::Button* cancel = MatchCancelButton.Get())
        DravoUIExtensions::SetListener(cancel->onClick, [this] { OnClickCancelButton(); });
    if (MatchManager* match = Match()) {
        const engine::Ref<MatchIndicator> self(this);
        stateLink_ = match->OnStateChanged.SubscribeLinked([self](MatchManager::StateType state) {
            if (self) self->OnChangedMatchState(state);
        });
    }
}

void MatchIndicator::OnChangedMatchState(MatchManager::StateType state) {
    GetGameObject().SetActive(state == MatchManager::StateType::Finding);
}

void MatchIndicator::OnUpdate() {
    MatchManager* match = Match();
    if (match == nullptr) return;
    if (match->State() != MatchManager::StateType::None)
        if (engine::Text* text = MatchTime.Get()) text->SetText(GetPrettyMatchingTimeFormat(match->StateTime()));
    // Evaluated on every update, since the player can join a party or become its host without any
    // change of match state.
    if (engine::Image* icon = CancelIcon.Get()) icon->GetGameObject().SetActive(IsAuthorized());
}

// Authorization is tested again here because OnUpdate hides only the icon and leaves the button
// itself alone.
void MatchIndicator::OnClickCancelButton() {
    if (!IsAuthorized()) return;
    if (MatchManager* match = Match()) match->CancelMatchmaking();
}

void MatchIndicator::OnDestroy() { stateLink_.Unsubscribe(); }

// ---- MatchIndicatorInClaimingPopup ------------------------------------------------------------

void MatchIndicatorInClaimingPopup::OnCloned(const engine::CloneMap& map) {
    ContentObj = map.Remap(ContentObj);
    MatchTime = map.Remap(MatchTime);
}

// State changes are not received while disabled, so the current state is applied on every enable.
void MatchIndicatorInClaimingPopup::OnEnable() {
    OnChangedMatchState(CurrentState());
    if (MatchManager* match = Match()) {
        const engine::Ref<MatchIndicatorInClaimingPopup> self(this);
        stateLink_ = match->OnStateChanged.SubscribeLinked([self](MatchManager::StateType state) {
            if (self) self->OnChangedMatchState(state);
        });
    }
}

void MatchIndicatorInClaimingPopup::OnDisable() { stateLink_.Unsubscribe(); }

// ContentObj must not be this component's own object or a parent of it: hiding it would then run
// OnDisable and drop the link that has to show it again.
void MatchIndicatorInClaimingPopup::OnChangedMatchState(MatchManager::StateType state) {
    if (engine::GameObject* content = ContentObj.Get()) content->SetActive(state != MatchManager::StateType::None);
}

void MatchIndicatorInClaimingPopup::OnUpdate() {
    MatchManager* match = Match();
    if (match == nullptr || match->State() == MatchManager::StateType::None) return;
    if (engine::Text* text = MatchTime.Get()) text->SetText(GetPrettyMatchingTimeFormat(match->StateTime()));
}

// ---- MatchBlockingButton ----------------------------------------------------------------------

void MatchBlockingButton::OnCloned(const engine::CloneMap& map) {
    // Without the remap, a copy of a button whose lists are already filled would switch the
    // effects and indicators of the original.
    for (auto& e : uiEffectDisableds) e = map.Remap(e);
    for (auto& d : disabledIndicators) d = map.Remap(d);
    button = map.Remap(button);
    buttonImage = map.Remap(buttonImage);
}

// Fills only what is still unset, so references assigned beforehand are kept. It runs once, from
// the first state change applied while the object is active.
void MatchBlockingButton::RegisterComponents() {
    engine::GameObject& go = GetGameObject();
    if (!button) button = engine::Ref<engine::Button>(go.GetComponent<engine::Button>());
    if (!buttonImage) buttonImage = engine::Ref<engine::Image>(go.GetComponent<engine::Image>());
    if (uiEffectDisableds.empty())
        for (engine::UIEffect* e : go.GetComponentsInChildren<engine::UIEffect>(true)) uiEffectDisableds.emplace_back(e);
    if (disabledIndicators.empty())
        for (UIDisabledIndicator* d : go.GetComponentsInChildren<UIDisabledIndicator>(true)) disabledIndicators.emplace_back(d);
    isInitialized = true;
}

void MatchBlockingButton::OnEnable() {
    const engine::Ref<MatchBlockingButton> self(this);
    if (MatchManager* match = Match())
        stateLink_ = match->OnStateChanged.SubscribeLinked([self](MatchManager::StateType state) {
            if (self) self->OnChangedMatchState(state);
        });
    if (SessionData::TeamStructure* team = Team())
        teamLink_ = team->OnTeamUpdated.SubscribeLinked([self] {
            if (self) self->Refresh();
        });
    Refresh();
}

// The callback is cleared along with the links, so its owner has to set it again after each
// disable.
void MatchBlockingButton::OnDisable() {
    stateLink_.Unsubscribe();
    teamLink_.Unsubscribe();
    OnAfterChangedMatchState = nullptr;
}

void MatchBlockingButton::Refresh() { OnChangedMatchState(CurrentState()); }

void MatchBlockingButton::OnChangedMatchState(MatchManager::StateType state) {
    // An inactive button skips the whole change, callback included; the Refresh in OnEnable
    // catches up later.
    if (!GetGameObject().ActiveInHierarchy()) return;
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    SessionData::TeamStructure* team = Team();
    const bool hasTeam = team != nullptr && team->HasTeam();
    const bool pilotSelected = session != nullptr && session->Pilot && session->Pilot->SelectedID >= 1;
    // All three conditions must hold. With state None, no party and no pilot selected, the button
    // is allowed only if IsAvailableWhenSelectedNone is set; during a search neither flag helps.
    bool allowed = state == MatchManager::StateType::None && (!hasTeam || IsAvailableWithinTeam) &&
                   (pilotSelected || IsAvailableWhenSelectedNone);
    // A guest who has marked ready is locked until that is withdrawn. The host skips this test,
    // and a guest without an own entry counts as not ready.
    if (hasTeam && !team->IsHost(OwnUid())) {
        const TeamMemberInfo* own = OwnTeamMember();
        allowed = allowed && !(own != nullptr && own->isReady);
    }
    if (!isInitialized) RegisterComponents();
    if (engine::Button* b = button.Get()) b->SetInteractable(allowed);
    if (UseGrayscale)
        for (auto& e : uiEffectDisableds)
            if (engine::UIEffect* effect = e.Get()) {
                effect->SetEnabled(!allowed);
                effect->SetGrayscaleFactor(allowed ? 0.0f : 1.0f);
            }
    // The index is unsigned, so the test comes before the decrement: three entries visit 2, 1, 0,
    // and an empty list never enters the loop.
    for (std::size_t i = disabledIndicators.size(); i-- > 0;)
        if (UIDisabledIndicator* d = disabledIndicators[i].Get()) d->GetGameObject().SetActive(!allowed);
    // Called last, so the callback sees the finished look and can still override it. It receives
    // the match state, not the verdict.
    if (OnAfterChangedMatchState) OnAfterChangedMatchState(state);
}

void RegisterMatchLogBoardRowItem() {
    // A shared cell: each screen that lists it registers it, the first one builds it.
    if (engine::PrefabRegistry::Global().Find(MatchLogBoardRowItem::ResourcePath)) return;
    engine::RegisterPrefab(MatchLogBoardRowItem::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect();
        auto& layout = root.AddComponent<engine::HorizontalLayoutGroup>();
        auto& row = root.AddComponent<MatchLogBoardRowItem>();
        // This reference names the prefab's own layout; OnCloned remaps it for each copy.
        row.Layout = engine::Ref<engine::HorizontalLayoutGroup>(&layout);
    });
}
