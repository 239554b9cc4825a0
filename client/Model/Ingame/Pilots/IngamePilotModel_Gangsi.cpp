/*
 * Plays the skill 2 jump and its second-jump gauge. Jump events arrive by subscription, apart from
 * OnUpdate, and start a routine that lifts the robot's transform along JumpCurve and feeds the
 * height change to the pilot's animator. OnUpdate separately shows the particles while the skill
 * runs and the gauge while the buff lasts, both for the followed entity only.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Gangsi.h"

#include "platform/lockstepview/Events.h"
#include "sim/abilities/Pilots.h"
#include "sim/model/Events.h"

void IngamePilotModel_Gangsi::OnCreate() {
    jumpEvents = lockstepview::Events::Subscribe<Sim::EventJump>(
        *this, [this](const Sim::EventJump& e) { Jump(e.Object, UnitModelKit::Seconds(e.Height), UnitModelKit::Seconds(e.Duration)); },
        {.OnlyIfActiveAndEnabled = true});
}

void IngamePilotModel_Gangsi::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    // The particle systems are gathered once, inactive ones included; a repeated Initialize keeps
    // the list and only hides them again.
    if (jumpEffects.empty())
        if (engine::GameObject* fx = UnitModelKit::FetchEffectObject("Gangsi_Skill02_Idle", std::nullopt, &GetGameObject()))
            for (engine::ParticleSystem* p : fx->GetComponentsInChildren<engine::ParticleSystem>(true)) jumpEffects.emplace_back(p);
    ShowJumpEffects(false);
}

void IngamePilotModel_Gangsi::ShowJumpEffects(bool shown) {
    for (const auto& p : jumpEffects)
        if (engine::ParticleSystem* system = p.Get()) system->GetGameObject().SetActive(shown);
}

bool IngamePilotModel_Gangsi::JumpEffectsShown() const {
    for (const auto& p : jumpEffects)
        if (engine::ParticleSystem* system = p.Get(); system && system->GetGameObject().ActiveSelf()) return true;
    return false;
}

void IngamePilotModel_Gangsi::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    if (!UnitModelKit::IsCurrentReference(Entity())) return;
    if (character.CurrentSkillID == 11202) {
        if (IngameRobotModel* robot = RobotModel(); robot && robot->Animator()) robot->Animator()->SetBool("IsWalking", false);
        ShowJumpEffects(true);
    } else {
        ShowJumpEffects(false);
    }
    // The number 11202 serves here as a buff id and above as a skill id; the two are tested
    // independently, so the gauge can outlast the skill.
    const Sim::CharacterBuff* buff = UnitModelKit::FindBuff(frame, character, 11202);
    if (buff && UnitModelKit::IsLocalPlayer(frame, player)) {
        UnitModelKit::InitGauge(false, 1, "SkillName_11202", UnitModelKit::Seconds(Sim::Pilots::Gangsi::W_SecondJumpDuration));
        UnitModelKit::UpdateGauge(false, UnitModelKit::RemainingTime(*buff), UnitModelKit::RemainingTime(*buff));
    }
}

// Rises over the first 80 percent of d and falls over the rest, easing out towards the top and
// speeding up on the way down. With d = 1, t = 0.4 gives 1 - 0.5^3 = 0.875, t = 0.8 gives the peak
// of 1, and t = 0.9 gives 0.875 again.
float IngamePilotModel_Gangsi::JumpCurve(float t, float d) {
    const float p = 0.8f * d;
    if (t < p) {
        const float u = 1 - t / p;
        return 1 - u * u * u;
    }
    const float u = (t - p) / (d - p);
    return 1 - u * u * u;
}

void IngamePilotModel_Gangsi::Jump(lockstep::EntityRef object, float height, float duration) {
    // The subscription delivers jumps of other entities too, so each model picks out its own; the
    // null test keeps a model without an entity from matching a null event.
    if (object != Entity() || object == lockstep::EntityRef{}) return;
    StartRoutine(JumpRoutine(height, duration));
}

engine::Routine IngamePilotModel_Gangsi::JumpRoutine(float h, float d) {
    float t = 0;
    float y = GetTransform().LocalPosition().y;
    while (true) {
        IngameRobotModel* robot = RobotModel();
        // This test must precede JumpCurve: with a duration of 0 it ends the routine before the
        // curve can divide by zero. It also sets the height to exactly 0, since the last sample
        // rarely falls on the landing.
        if (t >= d) {
            if (robot) {
                engine::Vector3 p = robot->GetTransform().LocalPosition();
                p.y = 0;
                robot->GetTransform().SetLocalPosition(p);
            }
            co_return;
        }
        const float height = h * JumpCurve(t, d);
        // The value is the height gained since the last pass, not a speed per second; it turns
        // negative on the way down.
        if (engine::Animator* a = Animator()) a->SetFloat("YSpeed", height - y);
        y = height;
        if (robot) {
            engine::Vector3 p = robot->GetTransform().LocalPosition();
            p.y = height;
            robot->GetTransform().SetLocalPosition(p);
        }
        co_await engine::NextFrame();
        // Read after the wait, so the step added is that of the frame just begun.
        t += static_cast<float>(GetEngine().DeltaTime());
    }
}

void IngamePilotModel_Gangsi::OnCloned(const engine::CloneMap& map) {
    IngamePilotModel::OnCloned(map);
    for (auto& p : jumpEffects) p = map.Remap(p);
}
