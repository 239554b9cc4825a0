/*
 * Gathers touch input between simulation ticks and turns it into one Sim::Input per poll. Stick
 * and button events arrive at any time, so their handlers only leave marks: a state per skill
 * stick, the latest fire angle and magnitude, and a list of pressed buttons. OnInput later reads
 * and clears these marks, while the move stick and a stick still being aimed are read live. The
 * handlers also give feedback such as notices, sounds and the tooltip, which does not decide what
 * is sent. OnCurrentReferenceChanged must have bound the sticks before any skill event counts,
 * because a stick without a state is ignored.
 */
#include "client/Game/UI/LocalInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/GameSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"

namespace {

// The most recently created input; OnDestroy clears it only if it still points to the one being
// destroyed.
engine::Ref<LocalInput> g_instance;

void PlaySound(const char* path) {
    auto clip = InstancePool::GetCachedResource<engine::AudioClip>(path);
    if (!clip) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPooledEffect(clip, 1, MixerType::Sfx2D);
}

// Accepts only a whole number above zero: "3" passes, while "0", "3s" and an empty text fail. Text
// that is no number or overflows a long makes stol throw, which also counts as false.
bool ParsesAsPositive(const engine::Text* text) {
    if (!text) return false;
    const std::string& s = text->GetText();
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        const long value = std::stol(s, &used);
        return used == s.size() && value > 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

lockstep::FP ToFP(float value) {
    // NaN and infinity have no integer value and casting them would be undefined, so they become a
    // default FP.
    if (!std::isfinite(value)) return {};
    return lockstep::FP::FromRaw(static_cast<std::int64_t>(static_cast<double>(value) * lockstep::FP::RawOne));
}

LocalInput* LocalInput::Instance() { return g_instance.Get(); }

// ---- lifecycle ----------------------------------------------------------------------------------

void LocalInput::ListenTo(Thumbstick& stick) {
    // The handlers capture a plain this pointer; the Ref in this guard tells the event whether the
    // component still exists before they are called.
    auto alive = [self = engine::Ref<LocalInput>(this)] { return static_cast<bool>(self); };
    stick.OnRelease.Subscribe([this](Thumbstick& s, bool isClick) { FireThumbstick_OnRelease(s, isClick); }, alive);
    stick.OnDisablePress.Subscribe([this](Thumbstick& s) { FireThumbstick_OnDisablePress(s); }, alive);
    stick.OnLongPress.Subscribe([this](Thumbstick& s, engine::Vector2 p) { FireThumbstick_OnLongPress(s, p); }, alive);
    stick.OnLongPressCancel.Subscribe([this](Thumbstick& s) { FireThumbstick_OnLongPressCancel(s); }, alive);
}

void LocalInput::OnCreate() {
    g_instance = engine::Ref<LocalInput>(this);
    if (Thumbstick* move = MoveThumbstick.Get()) {
        move->Position = static_cast<Thumbstick::PositionType>(GameSettings::MovestickType().Value());
        // Only the Dynamic position type lets the move stick follow the finger.
        move->IsThumbstickFollowing = move->Position == Thumbstick::PositionType::Dynamic;
        move->IsMovethumbstick = true;
    }
    // The move stick is left out because OnInput reads its vector directly at each poll.
    for (Thumbstick* s : {RobotSkill1_Thumbstick.Get(), RobotSkill2_Thumbstick.Get(), PilotSkill1_Thumbstick.Get(), PilotSkill2_Thumbstick.Get()})
        if (s) ListenTo(*s);
    auto alive = [self = engine::Ref<LocalInput>(this)] { return static_cast<bool>(self); };
    if (::HealKitButton* kit = HealKitButton.Get())
        if (engine::Button* use = kit->UseButton.Get()) use->onClick.Subscribe([this] { HealKitUseButton_OnClick(); }, alive);
    // These presses are latched without checks, while the heal kit's click goes through a handler
    // that tests the match state first.
    for (engine::Button* b : {Skill1LevelUpButton.Get(), Skill2LevelUpButton.Get()})
        if (b) b->onClick.Subscribe([this, b] { Latch(b); }, alive);
}

void LocalInput::OnStart() {
    // Squad objects stay hidden until OnCurrentReferenceChanged finds a config that asks for
    // squads.
    for (auto& o : ActiveSquardMode)
        if (engine::GameObject* g = o.Get()) g->SetActive(false);
}

void LocalInput::OnDestroy() {
    if (g_instance.Get() == this) g_instance.Reset();
    Cleanup();
}

void LocalInput::OnUpdate() {
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    aimablePointResetTime -= dt;
    // Whoever stores a point must also restart the timer: at zero or below, the next update with a
    // positive delta drops the point. Taps after that aim without it.
    if (aimablePointResetTime < 0) nearestAutoAimablePoint.reset();
    vibrationCooldown_ = std::max(0.0f, vibrationCooldown_ - dt);
}

void LocalInput::OnCloned(const engine::CloneMap& map) {
    MoveThumbstick = map.Remap(MoveThumbstick);
    RobotSkill1_Thumbstick = map.Remap(RobotSkill1_Thumbstick);
    RobotSkill2_Thumbstick = map.Remap(RobotSkill2_Thumbstick);
    PilotSkill1_Thumbstick = map.Remap(PilotSkill1_Thumbstick);
    PilotSkill2_Thumbstick = map.Remap(PilotSkill2_Thumbstick);
    HealKitButton = map.Remap(HealKitButton);
    PilotPowerLevel1Image = map.Remap(PilotPowerLevel1Image);
    PilotPowerLevel2Image = map.Remap(PilotPowerLevel2Image);
    RobotPowerLevelImage = map.Remap(RobotPowerLevelImage);
    Skill1LevelUpButton = map.Remap(Skill1LevelUpButton);
    Skill2LevelUpButton = map.Remap(Skill2LevelUpButton);
    BushEffect = map.Remap(BushEffect);
    for (auto& o : ActiveSquardMode) o = map.Remap(o);
    SkillTooltip = map.Remap(SkillTooltip);
    // The copied states refer to the original's sticks and the latched presses to its buttons. The
    // copy starts empty, and BindSticks builds its states from the remapped sticks.
    thumbstickStates_.clear();
    buttonStates_.clear();
    aimingGuide_.Reset();  // the copy fetches its own
    aimingGuideType_.reset();
}

// ---- binding ------------------------------------------------------------------------------------

void LocalInput::BindSticks() {
    // The order here is also the order in which OnInput looks at the sticks on the first bind, so
    // RobotSkill1 comes before the others when several have something to send.
    const std::pair<Thumbstick*, std::pair<Sim::FireState, ImageWithFrames*>> table[] = {
        {RobotSkill1_Thumbstick.Get(), {Sim::FireState::RobotSkill1, RobotPowerLevelImage.Get()}},
        {RobotSkill2_Thumbstick.Get(), {Sim::FireState::RobotSkill2, nullptr}},
        {PilotSkill1_Thumbstick.Get(), {Sim::FireState::PilotSkill1, PilotPowerLevel1Image.Get()}},
        {PilotSkill2_Thumbstick.Get(), {Sim::FireState::PilotSkill2, PilotPowerLevel2Image.Get()}},
    };
    for (const auto& [stick, binding] : table) {
        if (!stick) continue;
        ThumbstickState* state = StateOf(*stick);
        if (!state) {
            // Growing the vector can move its elements, so a pointer from StateOf must not be kept
            // across a bind.
            thumbstickStates_.emplace_back(engine::Ref<Thumbstick>(stick), ThumbstickState{});
            state = &thumbstickStates_.back().second;
        }
        // A rebind replaces only the fire state and level image; a pending tap or charge flag in
        // an existing state is kept.
        state->FireState = binding.first;
        state->LevelFrame = engine::Ref<ImageWithFrames>(binding.second);
    }
}

LocalInput::ThumbstickState* LocalInput::StateOf(const Thumbstick& stick) {
    for (auto& [ref, state] : thumbstickStates_)
        if (ref.Get() == &stick) return &state;
    return nullptr;
}

// Runs both on destruction and at each change of the followed entity, so it must cope with a
// marker or guide that was never fetched.
void LocalInput::Cleanup() {
    playerEntityRef_ = lockstep::EntityRef::None;
    if (engine::GameObject* marker = moveMarker_.Get()) InstancePool::Release(marker);
    moveMarker_.Reset();
    ReleaseAimingGuide();
}

void LocalInput::ReleaseAimingGuide() {
    if (AimingGuide* guide = aimingGuide_.Get()) InstancePool::Release(&guide->GetGameObject());
    aimingGuide_.Reset();
    // Cleared together with the guide, so that a type is not reported for a guide already given
    // back.
    aimingGuideType_.reset();
}

void LocalInput::SetVisibleMoveMarker(bool visible) {
    engine::GameObject* marker = moveMarker_.Get();
    if (!marker) return;
    if (auto* sprite = marker->GetComponentInChildren<engine::SpriteRenderer>(true)) sprite->color.a = visible ? 1.0f : 0.0f;
}

void LocalInput::OnCurrentReferenceChanged() {
    // Comes before every early return, so following someone else or losing the match still gives
    // back the marker and guide.
    Cleanup();
    if (!Match) return;
    Sim::Frame* f = Match->PredictedFrame();
    const lockstep::EntityRef current = Match->CurrentReference();
    if (!f || !current.IsValid()) return;
    Sim::Player* player = f->TryGet<Sim::Player>(current);
    // Only the local player's own character is bound; following any other player stops here with
    // no entity stored.
    if (!player || !f->Has<Sim::Character>(current) || !Match->IsLocalPlayer(*f, *player)) return;
    playerEntityRef_ = current;
    if (engine::GameObject* marker = InstancePool::Fetch(MoveMarkerPath, InstancePool::Category::Ingame)) {
        moveMarker_ = engine::Ref<engine::GameObject>(marker);
        // The marker is fetched at once but stays transparent until the game state has passed
        // Ready_2.
        SetVisibleMoveMarker(f->Global()->GameState > Sim::GameState::Ready_2);
    }
    BindSticks();
    showUpdateEffect_ = false;
    const Sim::RuntimeConfig* config = f->RuntimeConfig();
    const bool squads = config && config->IsSquadSystemRequired();
    for (auto& o : ActiveSquardMode)
        if (engine::GameObject* g = o.Get()) g->SetActive(squads);
}

// ---- the poll -----------------------------------------------------------------------------------

bool LocalInput::FetchButtonPressed(const engine::Button* button) {
    if (!button) return false;
    auto it = std::find(buttonStates_.begin(), buttonStates_.end(), button);
    if (it == buttonStates_.end()) return false;
    // Removes every latched copy of the button, so two clicks between polls count as one press and
    // nothing spills into the next tick.
    buttonStates_.erase(std::remove(buttonStates_.begin(), buttonStates_.end(), button), buttonStates_.end());
    return true;
}

AutoAim::Aim LocalInput::GetAutoAimData(Sim::FireState fireState) {
    if (!Match) return {};
    return AutoAim::GetAutoAimData(Match->PredictedFrame(), Match->CurrentReference(), fireState, nearestAutoAimablePoint);
}

Sim::Input LocalInput::OnInput() {
    Sim::Input input{};
    if (Thumbstick* move = MoveThumbstick.Get(); move && move->IsDraggable() && move->Magnitude() > 0)
        input.SetMovementVector({ToFP(move->Vector().x), ToFP(move->Vector().y)});

    // At most one skill stick speaks per tick. Each branch leaves the loop, and marks on later
    // sticks stay for a following poll: if the first two were both tapped, the second fires one
    // tick later, provided the first is idle by then.
    for (auto& [ref, state] : thumbstickStates_) {
        Thumbstick* stick = ref.Get();
        if (!stick) continue;
        input.SetIsHolding(stick->IsHolding());
        // Tested before the taps and releases. It reports the cancelled skill without setting
        // Fire, and clearing the flag makes it go out only once.
        if (state.IsCanceledCharge) {
            input.FireState = state.FireState;
            input.SetFireAngle(ToFP(latestFireAngle));
            input.SetFireMagnitude(ToFP(stick->Magnitude()));
            input.SetIsCanceledCharge(true);
            state.IsCanceledCharge = false;
            break;
        }
        if (state.InputState == ThumbstickInputState::Click) {
            // The aim is worked out at the poll and not at the tap, so it uses the predicted frame
            // of this moment.
            const AutoAim::Aim aim = GetAutoAimData(state.FireState);
            input.SetFire(true);
            input.FireState = state.FireState;
            input.SetFireAngle(aim.Angle);
            input.SetFireMagnitude(aim.Magnitude);
            state.InputState = ThumbstickInputState::None;
            break;
        }
        if (state.InputState == ThumbstickInputState::Release) {
            input.SetFire(true);
            input.FireState = state.FireState;
            // Uses the values saved by the release handler, since the stick itself may have
            // changed by the time of the poll.
            input.SetFireAngle(ToFP(latestFireAngle));
            input.SetFireMagnitude(ToFP(latestFireMagnitude));
            state.InputState = ThumbstickInputState::None;
            break;
        }
        // Aiming sends direction without Fire. The second condition keeps a held charge reported
        // even when the stick rests at its centre with magnitude 0.
        if (stick->Magnitude() > 0 || (state.IsChargingSkill && stick->IsHolding())) {
            input.FireState = state.FireState;
            input.SetFireAngle(ToFP(stick->Angle()));
            input.SetFireMagnitude(ToFP(stick->Magnitude()));
            break;
        }
    }

    ::HealKitButton* kit = HealKitButton.Get();
    // Buttons are read after the loop, whichever stick ended it, so a press can travel in the same
    // input as a shot.
    input.SetHealKit(FetchButtonPressed(kit ? kit->UseButton.Get() : nullptr));
    input.SetSkill1LevelUp(FetchButtonPressed(Skill1LevelUpButton.Get()));
    input.SetSkill2LevelUp(FetchButtonPressed(Skill2LevelUpButton.Get()));
    return input;
}

// ---- handlers -----------------------------------------------------------------------------------

void LocalInput::FireThumbstick_OnRelease(Thumbstick& stick, bool isClick) {
    if (!Match || !Match->HasHudController()) return;
    ThumbstickState* state = StateOf(stick);
    if (!state) return;
    // A click on a stick that is not tappable falls through and is judged by its magnitude like a
    // drag.
    if (isClick && stick.IsTappable) {
        state->InputState = ThumbstickInputState::Click;
        state->IsCanceledCharge = false;
    } else if (stick.Magnitude() > 0) {
        state->InputState = ThumbstickInputState::Release;
        state->IsCanceledCharge = false;
        latestFireAngle = stick.Angle();
        latestFireMagnitude = stick.Magnitude();
    } else {
        // Let go at the centre: a skill being charged is cancelled, otherwise nothing is fired.
        // The zero magnitude also stops the feedback below, unless a tap is still pending.
        state->IsCanceledCharge = state->IsChargingSkill;
        latestFireMagnitude = 0;
    }
    if (state->InputState != ThumbstickInputState::Click && !(latestFireMagnitude > 0)) return;
    // The shot is already marked for sending whatever the cooldown; from here on only the player's
    // feedback differs.
    if (stick.Cooldown() <= 0) {
        if (engine::Image* origin = stick.HandleOrigin.Get())
            if (engine::GameObject* fx = InstancePool::Fetch(SkillActiveEffectPath, InstancePool::Category::Ingame, &origin->GetGameObject())) {
                fx->GetTransform().SetLocalPosition({0, 0, -1});
                if (auto* particle = fx->GetComponent<engine::UIParticle>()) particle->scale = 8;
            }
        return;
    }
    // Cooldown() is used as the fraction still to run. With a cooldown time of 8 s, 0.95 means 0.4
    // s elapsed and no notice, while 0.9 means 0.8 s and a notice. Repeated taps just after a shot
    // therefore stay quiet, as does a stick whose charge text shows a positive number.
    const double elapsed = static_cast<double>(stick.CooldownTime()) - static_cast<double>(stick.Cooldown()) * stick.CooldownTime();
    if (elapsed >= CooltimeNoticeAfter && !ParsesAsPositive(stick.AutoChargeText.Get())) {
        const lockstep::EntityRef followed = Match->CurrentReference();
        if (followed.IsValid() && Match->HasCharacterView(followed)) Match->ShowNotice(followed, InputNotice::Cooltime);
    }
}

void LocalInput::FireThumbstick_OnDisablePress(Thumbstick& stick) {
    ThumbstickState* state = StateOf(stick);
    if (!state || !Match) return;
    Sim::Frame* f = Match->PredictedFrame();
    const lockstep::EntityRef followed = Match->CurrentReference();
    if (!f || !followed.IsValid() || !Match->HasCharacterView(followed) || !f->Has<Sim::Player>(followed)) return;
    // A fire state that maps to no skill slot makes no sound.
    if (Sim::FireStateSlot(state->FireState) == Sim::FireState::None) return;
    PlaySound(NoPowerSoundPath);
}

void LocalInput::FireThumbstick_OnLongPress(Thumbstick& stick, engine::Vector2 position) {
    ThumbstickState* state = StateOf(stick);
    if (!state || !Match) return;
    Sim::Frame* f = Match->PredictedFrame();
    const lockstep::EntityRef followed = Match->CurrentReference();
    Sim::Player* player = f && followed.IsValid() ? f->TryGet<Sim::Player>(followed) : nullptr;
    if (!player) return;
    const Sim::CharacterSkill* skill = Sim::GetCharacterSkill(*player, state->FireState);
    const ::SkillTableRow* row = skill ? Sim::GetRow(*skill) : nullptr;
    if (!row) return;
    if (row->ChargingTime.RawFP > 0 && stick.Cooldown() <= 0) return;  // the long press charges it
    if (IngameSkillTooltip* tooltip = SkillTooltip.Get()) {
        // A skill at level 0 is described with its level 1 values. The offset moves a press at
        // (300, 200) to (275, 225).
        tooltip->SetData(*row, std::max<int>(1, skill->Level), skill->Grade, position + TooltipOffset);
        tooltip->Show();
    }
}

void LocalInput::FireThumbstick_OnLongPressCancel(Thumbstick&) { HideTooltip(); }

void LocalInput::HealKitUseButton_OnClick() {
    if (!Match) return;
    Sim::Frame* f = Match->PredictedFrame();
    if (!f || f->Global()->GameState != Sim::GameState::Playing || !Match->HasMatchController()) return;
    ::HealKitButton* kit = HealKitButton.Get();
    // Latched before the count and cooldown are looked at, so the press reaches the simulation
    // either way; the tests below only choose the notice.
    Latch(kit ? kit->UseButton.Get() : nullptr);
    const lockstep::EntityRef followed = Match->CurrentReference();
    if (!followed.IsValid() || !Match->HasCharacterView(followed)) return;
    const Sim::Player* player = f->TryGet<Sim::Player>(followed);
    if (!player) return;
    // Having no kits takes precedence over the cooldown, and only this case plays a sound.
    if (player->HealKitCount < 1) {
        Match->ShowNotice(followed, InputNotice::HealKit);
        PlaySound(EmptySoundPath);
    } else if (player->HealKitCooldown > lockstep::FP(0)) {
        Match->ShowNotice(followed, InputNotice::Cooltime);
    }
}

void LocalInput::OnPlayerHitSuccess(lockstep::EntityRef source) {
    // The cooldown falls only in OnUpdate, so several hits landing within one frame cause a single
    // vibration.
    if (!GameSettings::VibrationEnabled().Value() || !Match || vibrationCooldown_ > 0) return;
    if (source != Match->CurrentReference()) return;
    GetEngine().GetDevice().Vibrate();
    vibrationCooldown_ = static_cast<float>(HitVibrationInterval);
}

Thumbstick* LocalInput::GetThumbstickSubTimerByFireState(Sim::FireState fireState) {
    switch (fireState) {
        case Sim::FireState::RobotSkill1: return RobotSkill1_Thumbstick.Get();
        case Sim::FireState::RobotSkill2: return RobotSkill2_Thumbstick.Get();
        case Sim::FireState::PilotSkill1: return PilotSkill1_Thumbstick.Get();
        case Sim::FireState::PilotSkill2: return PilotSkill2_Thumbstick.Get();
        default: return nullptr;
    }
}

void LocalInput::UpdateThumbstickSubTimer(Sim::FireState fireState, float amount) {
    Thumbstick* stick = GetThumbstickSubTimerByFireState(fireState);
    if (!stick) return;
    if (engine::Image* timer = stick->SubTimer.Get()) timer->SetFillAmount(amount);
    // Each fire state gets at most one entry: an existing one is marked shown again, and a new one
    // is added only when none matches.
    for (auto& [state, shown] : showThumbstickSubTimers_)
        if (state == fireState) {
            shown = true;
            return;
        }
    showThumbstickSubTimers_.emplace_back(fireState, true);
}

void LocalInput::OnRawEventReceived(std::uint8_t eventCode, const room::Value& data) {
    // The event code is tested before the payload is parsed, so other room events cost almost
    // nothing here.
    if (eventCode != PingEvent::EventCode || !Match) return;
    Sim::Frame* f = Match->PredictedFrame();
    const lockstep::EntityRef followed = Match->CurrentReference();
    const Sim::Character* character = f && followed.IsValid() ? f->TryGet<Sim::Character>(followed) : nullptr;
    if (!character) return;
    const std::optional<PingEvent> ping = PingEvent::TryRead(data);
    // Compared with the followed character's team, so while another player is followed, it is that
    // player's team whose pings appear.
    if (!ping || !Sim::Utilities::IsTeam(character->Team, ping->Team)) return;
    PingMessageData line;
    line.PilotId = ping->PilotId;
    line.PingType = ping->PingType;
    OnTeamPing(line);
}
