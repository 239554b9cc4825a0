/*
 * Connects the HUD's LocalInput to the running match. A scene hook instantiates the HUD and puts a
 * LocalInputService beside its local input; the service forwards hub, hit and room events to it
 * and installs the input poll on each new session. HubLocalInputMatch answers the local input's
 * questions about the match, looking up the runner and the hub at each call instead of keeping
 * pointers to them.
 */
#include "client/Game/UI/GameUIMatch.h"

#include <type_traits>

#include "client/Game/Character.h"
#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/UI/DesktopInput.h"
#include "client/Game/UI/GameUI.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/OverHeadUI.h"
#include "client/System/Managers/TarvelManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/Input.h"
#include "sim/model/RuntimeConfig.h"

// ---- HubLocalInputMatch -------------------------------------------------------------------------

Sim::Frame* HubLocalInputMatch::PredictedFrame() {
    // Null without a runner, without a predicted frame, or when the frame is not a Sim::Frame.
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    return runner ? dynamic_cast<Sim::Frame*>(runner->PredictedFrame()) : nullptr;
}

lockstep::EntityRef HubLocalInputMatch::CurrentReference() {
    IngameController* hub = IngameController::Instance();
    return hub ? hub->CurrentReference() : lockstep::EntityRef::None;
}

// The player is matched by account UID, not by slot number; one without a config record is not
// local.
bool HubLocalInputMatch::IsLocalPlayer(Sim::Frame& frame, const Sim::Player& player) {
    const std::optional<Sim::PlayerRecord> record = Sim::GetPlayerConfig(frame, player);
    return record && record->UID == IngameController::LocalAccountUID();
}

bool HubLocalInputMatch::HasHudController() { return IngameController::HasInstance(); }
bool HubLocalInputMatch::HasMatchController() { return IngameController::HasInstance(); }

// The view updater sits on the hub's own object, so without a hub no entity has a view.
bool HubLocalInputMatch::HasCharacterView(lockstep::EntityRef entity) {
    IngameController* hub = IngameController::Instance();
    lockstepview::EntityViewUpdater* views = hub ? hub->GetGameObject().GetComponent<lockstepview::EntityViewUpdater>() : nullptr;
    return views && views->TryGetView(entity) != nullptr;
}

// The path runs from the hub's view updater to the entity's view, its Character and that
// character's overhead display; a missing link drops the notice. Any notice other than Cooltime
// shows the heal-kit image.
void HubLocalInputMatch::ShowNotice(lockstep::EntityRef entity, InputNotice notice) {
    IngameController* hub = IngameController::Instance();
    lockstepview::EntityViewUpdater* views = hub ? hub->GetGameObject().GetComponent<lockstepview::EntityViewUpdater>() : nullptr;
    lockstepview::EntityView* view = views ? views->TryGetView(entity) : nullptr;
    const Character* character = view ? view->GetGameObject().GetComponent<Character>() : nullptr;
    if (auto* display = character ? dynamic_cast<OverHeadUI*>(character->GetOverHeadUI()) : nullptr)
        display->ShowNoticeImage(notice == InputNotice::Cooltime ? PlayerExclusiveOverHeadUIGroup::NoticeType::Cooltime
                                                                 : PlayerExclusiveOverHeadUIGroup::NoticeType::HealKit);
}

std::optional<engine::Vector3> HubLocalInputMatch::ViewPosition(lockstep::EntityRef entity) {
    IngameController* hub = IngameController::Instance();
    lockstepview::EntityViewUpdater* views = hub ? hub->GetGameObject().GetComponent<lockstepview::EntityViewUpdater>() : nullptr;
    lockstepview::EntityView* view = views ? views->TryGetView(entity) : nullptr;
    if (!view) return std::nullopt;
    return view->GetTransform().Position();
}

// ---- LocalInputService --------------------------------------------------------------------------


void LocalInputService::UpdateThumbstickSubTimer(std::int32_t fireState, float amount) {
    if (LocalInput* in = Input.Get()) in->UpdateThumbstickSubTimer(static_cast<Sim::FireState>(fireState), amount);
}

void LocalInputService::OnCreate() {
    // A reference set beforehand wins over the component on this object.
    if (!Input) Input = GetGameObject().GetComponent<LocalInput>();
    HudRegistry::SetService<ILocalInput>(this, this);
    // Keeps a Match that is already set, as the scene hook does before it adds this component.
    if (LocalInput* in = Input.Get(); in && !in->Match) in->Match = std::make_shared<HubLocalInputMatch>();
    // This subscription is held from creation until OnDestroy, while those made in OnEnable end
    // with OnDisable.
    hit_ = lockstepview::Events::Subscribe<Sim::EventPlayerHitSuccessEvent>(*this, [this](const Sim::EventPlayerHitSuccessEvent& e) {
        if (LocalInput* in = Input.Get()) in->OnPlayerHitSuccess(e.Source);
    });
}

void LocalInputService::OnEnable() {
    // The handlers below capture this directly, so each subscription also gets a check that turns
    // false once the component is gone.
    auto alive = [self = engine::Ref<LocalInputService>(this)] { return static_cast<bool>(self); };
    // Without a hub the tokens stay 0, which OnDisable reads as nothing to unsubscribe.
    if (IngameController* hub = IngameController::Instance()) {
        reference_ = hub->OnCurrentReferenceChanged.Subscribe(
            [this](lockstep::EntityRef) {
                if (LocalInput* in = Input.Get()) in->OnCurrentReferenceChanged();
            },
            alive);
        state_ = hub->OnLocalGameStateChanged.Subscribe(
            [this](IngameController::GameState s) {
                if (LocalInput* in = Input.Get()) in->OnLocalGameStateChanged(static_cast<int>(s));
            },
            alive);
    }
    if (TarvelManager::Exists())
        if (TarvelManager* tarvel = TarvelManager::Instance())
            raw_ = tarvel->OnRawEventReceived.Subscribe(
                [this](std::uint8_t code, std::int32_t, const room::Value& data) {
                    if (LocalInput* in = Input.Get()) in->OnRawEventReceived(code, data);
                },
                alive);
    // The HUD controller keeps the input group off until play starts: the followed entity may
    // have been chosen meanwhile.
    if (hookedSession_)
        if (LocalInput* in = Input.Get()) in->OnCurrentReferenceChanged();
}

void LocalInputService::OnDisable() {
    if (IngameController* hub = IngameController::Instance()) {
        if (reference_) hub->OnCurrentReferenceChanged.Unsubscribe(reference_);
        if (state_) hub->OnLocalGameStateChanged.Unsubscribe(state_);
    }
    if (raw_ && TarvelManager::Exists())
        if (TarvelManager* tarvel = TarvelManager::Instance()) tarvel->OnRawEventReceived.Unsubscribe(raw_);
    // Zeroed so that a later disable cannot unsubscribe a token that has already been given back.
    reference_ = raw_ = state_ = 0;
}

void LocalInputService::OnDestroy() {
    hit_.Dispose();
    // Clears the registration only while it is still this one, so a service registered later keeps
    // its place.
    if (HudRegistry::Service<ILocalInput>() == this) HudRegistry::SetService<ILocalInput>(nullptr, nullptr);
}

void LocalInputService::OnUpdate() { HookRunner(); }

void LocalInputService::HookRunner() {
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    lockstep::SessionRunner* session = runner ? runner->Session() : nullptr;
    // Runs each frame but hooks a session only once. hookedSession_ is just compared here, never
    // dereferenced, so it may outlast the session it names.
    if (!session || session == hookedSession_) return;
    hookedSession_ = session;
    // The input goes to the session from here: an answer would be a new byte vector per poll.
    session->PollInput = [self = engine::Ref<LocalInputService>(this), session](std::int32_t localIndex) -> std::optional<lockstep::Bytes> {
        // The poll holds a Ref instead of this, since the session can outlive the service; it then
        // sets no input. The empty return is also the normal result, because the bytes have
        // already gone in through SetLocalInput.
        if (LocalInputService* service = self.Get())
            if (const auto bytes = service->Poll(localIndex)) session->SetLocalInput(localIndex, *bytes);
        return std::nullopt;
    };
    // The followed entity may have been chosen before this service listened.
    if (LocalInput* in = Input.Get()) in->OnCurrentReferenceChanged();
}

// The header spells the type out as 7 bytes; this stops the build when the serialized size of
// Sim::Input changes and InputBytes does not follow.
static_assert(std::is_same_v<decltype(Sim::Input::ToBytes(Sim::Input{})), LocalInputService::InputBytes>);

// OnInput is called only after all checks have passed, so a poll for another slot never reaches
// the local input.
std::optional<LocalInputService::InputBytes> LocalInputService::Poll(std::int32_t localIndex) {
    LocalInput* in = Input.Get();
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    lockstep::SessionRunner* session = runner ? runner->Session() : nullptr;
    auto* frame = runner ? dynamic_cast<Sim::Frame*>(runner->PredictedFrame()) : nullptr;
    if (!in || !session || !frame || !frame->RuntimeConfig()) return std::nullopt;
    const lockstep::PlayerRef ref = session->LocalPlayer(localIndex);
    const auto& players = frame->RuntimeConfig()->Players;
    // With two players the values 0 and 1 pass; -1 or 2 gets no answer.
    if (ref.Value < 0 || static_cast<std::size_t>(ref.Value) >= players.size()) return std::nullopt;
    const auto& record = players[static_cast<std::size_t>(ref.Value)];
    // A bot's slot is refused even if its record carries the local account's UID.
    if (record.IsBot || record.UID != IngameController::LocalAccountUID()) return std::nullopt;
    return Sim::Input::ToBytes(in->OnInput());
}

// ---- registration -------------------------------------------------------------------------------

void RegisterGameUIMatch() {
    // Must register the canvas prefab before a match scene opens, because the hook loads it by
    // path and adds no HUD when it is not found.
    RegisterGameUI();
    AddGameSceneHook([](GameSceneContext&) {
        engine::GameObject* prefab = engine::Engine::Current().GetResources().LoadPrefab(ingamecanvas::IngameCanvasPath);
        if (!prefab) return;
        engine::GameObject& hud = engine::Instantiate(*prefab);
        hud.SetName("IngameCanvas");
        // The argument includes inactive children: the input group may still be switched off when
        // the HUD is created.
        LocalInput* input = hud.GetComponentInChildren<LocalInput>(true);
        if (!input) return;
        // Set before the service is added, so the service's OnCreate finds a Match and does not
        // build a second one.
        input->Match = std::make_shared<HubLocalInputMatch>();
        input->GetGameObject().AddComponent<LocalInputService>();  // finds the local input beside it
    });
}
