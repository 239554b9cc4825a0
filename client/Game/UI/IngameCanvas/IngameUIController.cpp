/*
 * Two independent switches decide what shows: the object's active flag and the canvas group's
 * alpha. Hub events enter through OnGameStateChanged, which sets the flags of two groups and one
 * alpha shared by all five, while the practice layout sets the flags of the other three once at
 * start. Because the switches are separate, a later fade can't bring back a panel the layout
 * turned off. Banners run as routines that take turns through isPlayingAlert_. Hub subscriptions
 * last from enable to disable, the simulation ones from create to destroy.
 */
#include "client/Game/UI/IngameCanvas/IngameUIController.h"

#include <limits>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "platform/tween/Tween.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

using GameState = IngameController::GameState;

// Null when there is no default runner, no verified frame yet, or a frame of another type, so
// callers test the result before use. It reads the verified frame rather than the predicted one,
// so the HUD does not react to a state that a rollback could take back.
Sim::Frame* VerifiedFrame() {
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    return runner ? dynamic_cast<Sim::Frame*>(runner->VerifiedFrame()) : nullptr;
}

void SetObjectActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Changes the object's active flag, not the group's alpha; an unset or destroyed reference is
// skipped.
void SetGroupObjectActive(const engine::Ref<engine::CanvasGroup>& group, bool active) {
    if (engine::CanvasGroup* g = group.Get()) g->GetGameObject().SetActive(active);
}

// A named descendant of a group's object (the scene's widgets), or null.
engine::GameObject* FindUnder(const engine::Ref<engine::CanvasGroup>& group, std::string_view name) {
    engine::CanvasGroup* g = group.Get();
    return g ? GameObjectExtensions::FindByNameRecursively(g->GetGameObject(), name) : nullptr;
}

}  // namespace

// ---- visibility -----------------------------------------------------------------------------------

void IngameUIController::ApplyAlpha(float alpha) {
    // Writes to the groups only; canvasGroupAlpha_ is the caller's to update, and both must move
    // together because the next fade starts from that field.
    for (const auto* group : {&GameProgressPanel, &InputGroup, &InfoAndAlertGroup, &MiniMap, &ExperiencePanel})
        if (engine::CanvasGroup* g = group->Get()) g->SetAlpha(alpha);
}

void IngameUIController::SetVisibleIngameUI(bool visible, float duration) {
    const float target = visible ? 1.0f : 0.0f;
    // The limit is the smallest positive normal float, so zero and negative durations both take
    // the immediate path and no tween is created.
    if (duration < std::numeric_limits<float>::min()) {
        canvasGroupAlpha_ = target;
        ApplyAlpha(target);
        return;
    }
    // Not killed by a later call: the later call's immediate set wins for its frame, and this
    // tween writes on until it ends.
    const engine::Ref<IngameUIController> self(this);
    // The fade starts from the current alpha, not from the opposite end: a HUD at 0.4 that is
    // shown over 0.3 s goes from 0.4 to 1 in the full 0.3 s. The callbacks hold a Ref instead of a
    // raw pointer, since the tween manager is global and can outlast this component.
    tween::Manager::Global()
        .Float(canvasGroupAlpha_, target, duration,
               [self](float value) {
                   if (IngameUIController* c = self.Get()) {
                       c->canvasGroupAlpha_ = value;
                       c->ApplyAlpha(value);
                   }
               })
        .SetAlive([self] { return static_cast<bool>(self); })
        .OnComplete([self, visible] {
            // The zero duration leads back into the immediate branch, so this sets exactly 0 or 1
            // and cannot start another tween.
            if (IngameUIController* c = self.Get()) c->SetVisibleIngameUI(visible, 0);
        });
}

void IngameUIController::SetGroupsActive(bool active) {
    SetGroupObjectActive(InputGroup, active);
    SetGroupObjectActive(InfoAndAlertGroup, active);
}

// ---- reactions ------------------------------------------------------------------------------------

void IngameUIController::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::Ready_1:
        case GameState::Ready_2:
            // Ready hides through both switches, and also clears a round-finish object left over
            // from the round before.
            SetGroupsActive(false);
            SetObjectActive(RoundFinish.Get(), false);
            SetVisibleIngameUI(false, 0);
            break;
        case GameState::Playing:
            // The groups must be active before the fade, since alpha alone shows nothing on an
            // inactive object.
            SetGroupsActive(true);
            SetObjectActive(RoundFinish.Get(), false);
            SetVisibleIngameUI(true, PlayingFadeSeconds);
            break;
        case GameState::Spectating:
            SetGroupsActive(false);
            // The order matters: this sets all five groups to 0, and the next line lifts the
            // minimap alone back to 1. The other way round the minimap would vanish too.
            // canvasGroupAlpha_ stays 0, so a later fade starts from hidden.
            SetVisibleIngameUI(false, 0);
            if (engine::CanvasGroup* map = MiniMap.Get()) map->SetAlpha(1);
            SetObjectActive(FindUnder(MiniMap, "SpectatingAlert"), true);
            SetObjectActive(FindUnder(GameProgressPanel, "KillCountTextHandle"), false);
            break;
        case GameState::DefeatDelay:
        case GameState::Defeat:
        case GameState::RoundFinish:
        case GameState::FinishWin:
        case GameState::FinishLose:
            SetGroupsActive(false);
            SetObjectActive(FindUnder(MiniMap, "SpectatingAlert"), false);
            // One call covers five states: the object is turned on for RoundFinish and off for the
            // other four.
            SetObjectActive(RoundFinish.Get(), state == GameState::RoundFinish);
            SetVisibleIngameUI(false, 0);
            break;
        case GameState::Reward:
        default:
            break;  // the HUD stays as the state before left it
    }
}

// Brings the HUD in line after the hub's reference changes, using the verified global state. Above
// 1 the hub's local state decides instead, because the local player may already be defeated or
// spectating while the match goes on; only a local Playing is applied again.
void IngameUIController::OnCurrentReferenceChanged(lockstep::EntityRef) {
    const Sim::Frame* frame = VerifiedFrame();
    IngameController* hub = IngameController::Instance();
    if (!frame || !frame->Global() || !hub) return;
    const auto verified = static_cast<std::int32_t>(frame->Global()->GameState);
    if (verified > 1) {
        if (hub->LocalGameState() == GameState::Playing) OnGameStateChanged(GameState::Playing);
        return;
    }
    // The cast relies on both enums giving the same meaning to values up to 1.
    OnGameStateChanged(static_cast<GameState>(verified));
}

void IngameUIController::OnGameResynced() {
    const Sim::Frame* frame = VerifiedFrame();
    // Restores the alpha at once, without the fade, and leaves the groups' active flags as they
    // are.
    if (frame && frame->Global() && frame->Global()->GameState == Sim::GameState::Playing) SetVisibleIngameUI(true, 0);
}

void IngameUIController::OnNewbieResurrection(const Sim::EventNewbieResurrection& e) {
    // Step 1 hides and step 2 shows, both at once; other steps change nothing.
    if (e.Step == 1) SetVisibleIngameUI(false, 0);
    else if (e.Step == 2) SetVisibleIngameUI(true, 0);
}

void IngameUIController::OnNewRoundBegin() { SetObjectActive(RoundFinish.Get(), false); }

// ---- practice layout ------------------------------------------------------------------------------

engine::Routine IngameUIController::DecidePracticeLayout() {
    const Sim::RuntimeConfig* config = nullptr;
    // The config comes with the verified frame, which may not exist yet when the component starts,
    // so this polls once a frame until it does.
    for (;;) {
        const Sim::Frame* frame = VerifiedFrame();
        config = frame ? frame->RuntimeConfig() : nullptr;
        if (config) break;
        co_await engine::NextFrame{};
    }
    const RuleSetTableRow* rule = nullptr;
    // Without a loaded table the rule stays null and the normal layout is chosen below.
    if (const auto& table = Tables::RuleSet()) rule = (*table)[config->RuleSetID];
    if (rule && rule->BaseRule == BaseRuleType::Experience) {
        SetGroupObjectActive(MiniMap, false);
        SetGroupObjectActive(GameProgressPanel, false);
        SetGroupObjectActive(ExperiencePanel, true);
        // The kill log is reached through the registry as an interface, so the cast to Component
        // is needed to get at its object; a missing service gives null and is skipped.
        if (auto* log = dynamic_cast<engine::Component*>(HudRegistry::Service<IKillLog>())) log->GetGameObject().SetActive(false);
        if (engine::GameObject* emoticons = GameObjectExtensions::FindByNameRecursively(GetGameObject(), "EmoticonPanel"))
            emoticons->SetActive(false);
    } else {
        SetGroupObjectActive(ExperiencePanel, false);
    }
}

// ---- banners --------------------------------------------------------------------------------------

engine::Routine IngameUIController::Banner(engine::Ref<engine::GameObject> banner, double seconds, bool showdownVoice) {
    while (isPlayingAlert_) co_await engine::NextFrame{};
    // Nothing suspends between leaving the wait loop and setting the flag, so two waiting banners
    // cannot both get through. If the half-left and showdown banners are asked for together, the
    // second appears only once the first has had its full time.
    SetObjectActive(banner.Get(), true);
    isPlayingAlert_ = true;
    if (showdownVoice) {
        // Tested when the banner appears, not when it was requested, so that the voice does not
        // talk over a message. With no message controller the voice plays.
        ICommonMessageController* messages = HudRegistry::Service<ICommonMessageController>();
        if (!messages || !messages->IsAudioPlaying())
            HudRegistry::With<IVoiceController>([](IVoiceController& v) { v.PlayVoice("Showdown"); });
    }
    co_await engine::WaitForSeconds{seconds};
    isPlayingAlert_ = false;
    SetObjectActive(banner.Get(), false);
}

void IngameUIController::PlayHalfLeft() { StartRoutine(Banner(HalfLeft, HalfLeftSeconds, false), "HalfLeft"); }
void IngameUIController::PlayShowdown() { StartRoutine(Banner(ShowDown, ShowdownSeconds, true), "Showdown"); }
// The empty reference means no object is shown, yet the alert slot is still held for the full
// second and other banners wait for it.
void IngameUIController::PlayNoWayOut() { StartRoutine(Banner({}, NoWayOutSeconds, false), "NoWayOut"); }

// ---- lifecycle ------------------------------------------------------------------------------------

void IngameUIController::OnCreate() {
    SceneBehaviour::OnCreate();
    HudRegistry::SetService<IIngameUIController>(this, this);
    resynced_ = lockstepview::DefaultRunner::GameResynced.Subscribe(
        *this, [this](lockstepview::DefaultRunner&, lockstep::Frame&) { OnGameResynced(); });
    subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventNewbieResurrection>(
        *this, std::function<void(const Sim::EventNewbieResurrection&)>([this](const auto& e) { OnNewbieResurrection(e); })));
    subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventNewRoundBegin>(
        *this, std::function<void(const Sim::EventNewRoundBegin&)>([this](const auto&) { OnNewRoundBegin(); })));
}

void IngameUIController::OnEnable() {
    // Starts hidden, so nothing shows before the first state arrives; this happens even when no
    // hub is found.
    SetVisibleIngameUI(false, 0);
    IngameController* hub = IngameController::Instance();
    if (!hub) {
        rk::Log::Error("{}no match hub in the scene", rk::Log::Prefix("IngameUIController", "OnEnable"));
        return;
    }
    auto alive = [self = engine::Ref<IngameUIController>(this)] { return static_cast<bool>(self); };
    stateToken_ = hub->OnLocalGameStateChanged.Subscribe([this](GameState s) { OnGameStateChanged(s); }, alive);
    referenceToken_ = hub->OnCurrentReferenceChanged.Subscribe([this](lockstep::EntityRef e) { OnCurrentReferenceChanged(e); }, alive);
}

void IngameUIController::OnDisable() {
    if (IngameController* hub = IngameController::Instance()) {
        if (stateToken_) hub->OnLocalGameStateChanged.Unsubscribe(stateToken_);
        if (referenceToken_) hub->OnCurrentReferenceChanged.Unsubscribe(referenceToken_);
    }
    // Zero means not subscribed. Clearing the tokens even without a hub keeps a later disable from
    // using stale ones.
    stateToken_ = referenceToken_ = 0;
}

void IngameUIController::OnStart() { StartRoutine(DecidePracticeLayout(), "PracticeLayout"); }

void IngameUIController::OnDestroy() {
    for (auto& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
    resynced_.Dispose();
    // Cleared only while this instance is still the registered one, so a successor that has
    // already taken the place keeps it.
    if (HudRegistry::Service<IIngameUIController>() == this) HudRegistry::SetService<IIngameUIController>(nullptr, nullptr);
    SceneBehaviour::OnDestroy();
}

void IngameUIController::OnCloned(const engine::CloneMap& map) {
    // Points the clone's references at its own widgets; a new widget field needs a line here too.
    GameProgressPanel = map.Remap(GameProgressPanel);
    InputGroup = map.Remap(InputGroup);
    InfoAndAlertGroup = map.Remap(InfoAndAlertGroup);
    MiniMap = map.Remap(MiniMap);
    ExperiencePanel = map.Remap(ExperiencePanel);
    HalfLeft = map.Remap(HalfLeft);
    ShowDown = map.Remap(ShowDown);
    RoundFinish = map.Remap(RoundFinish);
}
