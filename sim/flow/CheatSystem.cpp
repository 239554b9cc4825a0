// The cheat system's tick: commands in player-slot order, damage meters, zero cooldown and the
// heal-kit count that never falls (CheatSystems.h).
#include <algorithm>
#include <cstdint>
#include <limits>

#include "sim/combat/CharacterBuffs.h"
#include "sim/flow/CheatSystems.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim::Flow {

namespace {

// Carries out one cheat tick in a fixed sequence: commands first, then damage meters, cooldown
// clearing and the heal-kit floor, so a component that a command changes is already seen by the
// later steps. The meters work in two halves that share the CheatDPSTracker component:
// OnCharacterDamaged adds up hits as they land, and Update closes idle measurements and derives
// the displayed rates. The buffs in this table are those stripped from characters with zero
// cooldown.
constexpr Sim::CharacterBuffType kChargingBuffs[] = {
    Sim::CharacterBuffType::CannoneerPassiveCharging, Sim::CharacterBuffType::GuardianPassiveCharging,
    Sim::CharacterBuffType::StealthPassiveCharging,   Sim::CharacterBuffType::MedusaPassiveCharging,
    Sim::CharacterBuffType::FrankPassiveCharging,     Sim::CharacterBuffType::WerewolfPassiveCharging,
    Sim::CharacterBuffType::SuccubusPassiveCharging,  Sim::CharacterBuffType::ReaperPassiveCharging,
    Sim::CharacterBuffType::MafiaPassiveCharging,     Sim::CharacterBuffType::VampirePassiveCharging,
    Sim::CharacterBuffType::GangsiPassiveCharging,    Sim::CharacterBuffType::HumanoidPassiveCharging,
    Sim::CharacterBuffType::RockStarPassiveCharging,  Sim::CharacterBuffType::GothPassiveCharging};

// Passive skills pass false for charging, which leaves their AutoChargingCooldown as it was.
void ClearCooldowns(CharacterSkill& s, bool charging) {
    s.Cooldown = lockstep::FP::Zero;
    if (charging) s.AutoChargingCooldown = lockstep::FP::Zero;
}

}  // namespace

void CheatSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    // 1. Commands, in player-slot order; other command types are not ours.
    const std::int32_t players = f.Context().Settings().PlayerCount;
    for (std::int32_t p = 0; p < players; ++p)
        if (auto* command = f.GetPlayerCommand<CommandBase>(lockstep::PlayerRef(p))) command->Execute(f);

    // 2. Damage meters.
    const std::int32_t fps = f.Context().Settings().TicksPerSecond;
    f.FilterWithoutCulling<CheatDPSTracker>().Each([&](lockstep::EntityRef, CheatDPSTracker* t) {
        // A measurement closes five seconds after its last hit: at 30 ticks per second, a last hit
        // on frame 1000 closes it on frame 1150. The totals stay, so the result remains readable
        // until the next hit.
        if (t->IsDamageActivated.Value && static_cast<std::int64_t>(f.Number()) >= static_cast<std::int64_t>(t->LatestHitFrame) + 5LL * fps)
            t->IsDamageActivated = false;
        lockstep::FP duration = lockstep::FP::Zero;
        if (fps != 0) {
            // One extra second is added, so a single hit counts as one second instead of dividing
            // by zero. With hits from frame 100 to 160 at 30 ticks per second, the span is 90
            // ticks or 3 seconds, and 600 damage gives 200 per second.
            const std::int64_t span = static_cast<std::int64_t>(t->LatestHitFrame) - t->FirstHitFrame + fps;
            duration = lockstep::FP::FromInt64(span) / lockstep::FP::FromInt64(fps);
        }
        t->DamagePerSecond = duration.RawValue == 0 ? lockstep::FP::Zero : lockstep::FP::FromInt64(t->TotalDamage) / duration;
        t->AverageDamage = t->TotalHitCount == 0 ? lockstep::FP::Zero : lockstep::FP::FromInt64(t->TotalDamage) / lockstep::FP::FromInt64(t->TotalHitCount);
    });

    // 3. Zero cooldown.
    f.FilterWithoutCulling<Player, Character, CheatZeroCooldown>().Each([&](lockstep::EntityRef, Player* p, Character* c, CheatZeroCooldown*) {
        ClearCooldowns(p->PilotSkill1, true);
        ClearCooldowns(p->PilotSkill2, true);
        ClearCooldowns(p->RobotSkill1, true);
        ClearCooldowns(p->RobotSkill2, true);
        ClearCooldowns(p->PilotPassive, false);
        ClearCooldowns(p->RobotPassive, false);
        p->HealKitCooldown = lockstep::FP::Zero;
        for (Sim::CharacterBuffType type : kChargingBuffs) RemoveBuff(f, *c, type);
    });

    // 4. Heal kits that never run out.
    f.FilterWithoutCulling<Player, CheatIgnoreCount>().Each([&](lockstep::EntityRef, Player* p, CheatIgnoreCount* k) {
        // The maximum only ratchets upwards: with a maximum of 5, a count that dropped to 4
        // returns to 5, while a count of 6 makes 6 the new floor.
        const std::int16_t m = std::max(p->HealKitCount, k->MaximumHealKitCount);
        p->HealKitCount = m;
        k->MaximumHealKitCount = m;
    });
}

void CheatSystem::OnCharacterDamaged(Frame& f, lockstep::EntityRef, lockstep::EntityRef source, std::int32_t value) {
    CheatDPSTracker* t = f.TryGet<CheatDPSTracker>(source);
    if (!t) return;
    // The first hit after a closed measurement starts a new one, and the old totals are cleared
    // here rather than at closing.
    if (!t->IsDamageActivated.Value) {
        t->TotalDamage = 0;
        t->TotalHitCount = 0;
        t->FirstHitFrame = f.Number();
        t->IsDamageActivated = true;
    }
    // The sum is formed in 64 bits and then clamped, so 2,147,483,000 plus 9,999,999 stays at
    // 2,147,483,647 instead of wrapping negative.
    const std::int64_t total = static_cast<std::int64_t>(t->TotalDamage) + value;
    t->TotalDamage = static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    if (t->TotalHitCount < std::numeric_limits<std::int32_t>::max()) t->TotalHitCount += 1;
    t->LatestHitFrame = f.Number();
}

}  // namespace Sim::Flow
