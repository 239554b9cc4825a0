// Pilot 106: the parting charm (once armed at 30 % HP or more, a drop to 30 % or less casts skill
// 2's projectile at the nearest enemy a second later, then the passive recharges), the three
// lashes (skill 10601) and the charm projectile (skill 10602) whose buff Fascination pulls the
// charmed towards her.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/ArcPolygons.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Succubus = Pilots::Succubus;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kSkillQuery = 6;
constexpr std::int32_t kReadyEffectType = 29;
constexpr std::int32_t kLashAura = 27, kLashed = 126;
// Raw values have 16 fractional bits: 111350 / 65536 is about 1.699 here, and 37335 / 65536 about
// 0.570 below. Each is written to UpperTargetTime at mark 0 of its skill.
constexpr FP kLashUpperTime = FP::FromRaw(111350);
constexpr FP kCastUpperTime = FP::FromRaw(37335);
// Projectiles start half a unit ahead.
constexpr FP kCastOffset = FP::_0_5;


// The key decides what counts as already logged, so it has to name the exact problem; the pilot's
// name in front keeps it apart from the keys of other scripts.
void LogSetup(const std::string& key, const std::string& method, const std::string& what) {
    Diagnostics::LogErrorOnce("Succubus." + key, rk::Log::Prefix("Succubus", method) + what);
}

// The actions of the event at index (0 the first) of the row, for the skill (id, level, type);
// 0 (logged once) when the row lacks the event.
std::int32_t EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, std::int32_t skillId,
                          std::int32_t level, Sim::SkillType type, Actions& out) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    // The size test has to come first, since the list may be shorter than index + 1. An entry
    // inside the range can be empty as well, and both cases end the same way. For index 2 the log
    // speaks of event 3.
    if (index >= events.size() || !events[index]) {
        const std::int32_t key = row ? row->SkillGradeID : character.CurrentSkillGradeID;
        LogSetup("Event." + std::to_string(key) + "." + std::to_string(index), "EventActions",
                 "Skill row " + std::to_string(key) + " has no event " + std::to_string(index + 1) + "; the step is skipped");
        // out stays untouched here. Callers pair the returned count with the array through
        // Span(actions, n), so 0 means no action is read from it.
        return 0;
    }
    return SkillScripts::GetSkillActions(f, character, *events[index], skillId, level, type, out);
}
// The short form: the row picks the event, while skill id, level and type are those of the skill
// the character is in at this moment.
std::int32_t EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return EventActions(f, row, character, index, character.CurrentSkillID, character.CurrentSkillLevel, character.CurrentSkillType, out);
}


// Null when the entity has no transform. The scripts below use it as a test before they ask
// PositionOf for the same entity.
const lockstep::Transform2D* TransformOf(Frame& f, EntityRef e) { return f.TryGet<lockstep::Transform2D>(e); }

// The passive's cast: skill 2's projectile with the actions of row 106021 at the nearest enemy
// in range. Nothing without an enemy in range; a missing row is logged and casts nothing.
void PassiveCast(Frame& f, Character& character, const Player& player) {
    const EntityRef self = character.EntityRef;
    const std::optional<FPVector2> enemy = Utilities::GetNearestEnemyPosition(f, character, Succubus::PassiveSearchRadius);
    if (!enemy) return;
    const auto& skills = Tables::Skill();
    // Two rows work together: the passive's own row gives the event with the actions, the row of
    // the skill 2 slot gives the projectile.
    const ::SkillTableRow* eventSource = skills ? skills->GetBySkillGradeID(Succubus::PassiveSkillGradeId) : nullptr;
    const ::SkillTableRow* slotRow = GetRow(player.PilotSkill2);
    if (!eventSource || !slotRow) {
        LogSetup("PassiveCast", "PassiveCast",
                 !eventSource ? "Skill row " + std::to_string(Succubus::PassiveSkillGradeId) + " is missing; the passive casts nothing"
                              : "Skill row " + std::to_string(player.PilotSkill2.GradeID()) + " is missing; the passive casts nothing");
        return;
    }
    Actions actions{};
    // Unlike a missing row, a missing event does not stop the cast: n is then 0 and the projectile
    // starts with an empty action span.
    const std::int32_t n = EventActions(f, eventSource, character, 0, character.CurrentSkillID, character.CurrentSkillLevel,
                                        character.CurrentSkillType, actions);
    const FP angle = Utilities::GetAngle(*enemy - PositionOf(f, self));
    Projectiles::Create(f, self, slotRow->ProjectileID, Span(actions, n), angle, FP::Zero, kCastOffset, EntityRef{});
}

}  // namespace

// Defined here and not in the header, so code that needs this destructor needs this object file,
// which also holds the buff and skill registrations at the end.
Pilots::Succubus::~Succubus() = default;

// The ready passive: SubValue 0 waits for HP at or above the fraction, 1 is armed, 2 counts
// SubTime down to the cast.
class Buff10600 : public Buff {
public:
    // Each tick runs the timer first and then at most one state step, because every case returns.
    // A change of SubValue is therefore acted on one tick later at the earliest.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        // Runs in every state, but stops by itself: from 0 it goes once to minus one delta time
        // and then stays there. State 1 sets a fresh value before state 2 reads it.
        if (buff.SubTime >= FP::Zero) buff.SubTime -= f.DeltaTime();
        const Health* health = f.TryGet<Health>(self);
        if (!health) return;
        // The threshold follows the current maximum: at a fraction of 0.3 and Max 1000 the line is
        // 300, and it moves as soon as Max changes.
        const FP line = FP(health->Max) * Succubus::PassiveActiveHPPercentage;
        const FP hp = FP(health->Current);
        switch (buff.SubValue) {
            case 0:
                // Both comparisons include the line itself. With a line of 300 and HP standing at
                // exactly 300, this tick arms the passive and the next one sets it off.
                if (hp >= line) buff.SubValue = 1;
                return;
            case 1:
                if (hp <= line) {
                    buff.SubValue = 2;
                    // Set after this tick's subtraction, so the first delta time is taken off on
                    // the next tick and the full charging time passes before the cast.
                    buff.SubTime = Succubus::PassiveChargingEffectTime;
                    f.Events().TransformSoundEventByType(Sim::SoundType::Succubus_Skill_00_Shoot, self);
                }
                return;
            case 2: {
                if (buff.SubTime > FP::Zero) return;
                // The entry changes before the cast, so the cooldown starts even when the cast
                // finds no enemy. From here on the entry is the charging buff, and its SubValue
                // and SubTime no longer describe this state machine.
                CharacterBuffOps::ChangeBuff(f, buff, BT::SuccubusPassiveCharging, 0,
                                             NullableFP(Pilots::Get(Sim::PilotType::Succubus).GetPassiveCooldown(f, self)));
                const Player* player = f.TryGet<Player>(self);
                // A skill 2 slot of grade 0 casts nothing, although the cooldown has already
                // begun.
                if (player && player->PilotSkill2.Grade != 0) PassiveCast(f, character, *player);
                return;
            }
            default:
                return;
        }
    }
    void OnChangedBattleState(Frame& f, CharacterBuff& buff, Character& character, Player&, Sim::PlayerBattleState,
                              Sim::PlayerBattleState next) const override {
        // Going into PreKnockdown while armed (1) or counting down (2) starts the cooldown without
        // a cast, so a pending projectile is dropped. A passive that was not armed yet (0) keeps
        // its ready entry.
        if (next != Sim::PlayerBattleState::PreKnockdown || buff.SubValue == 0) return;
        CharacterBuffOps::ChangeBuff(f, buff, BT::SuccubusPassiveCharging, 0,
                                     NullableFP(Pilots::Get(Sim::PilotType::Succubus).GetPassiveCooldown(f, character.EntityRef)));
    }
};

// The charging passive: when its time is up the entry turns back into the ready buff.
class Buff10601 : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        // The empty NullableFP passes no duration, whereas the change to the charging buff passes
        // the cooldown.
        CharacterBuffOps::ChangeBuff(f, buff, BT::SuccubusPassiveReady, kReadyEffectType, NullableFP(), FP::Zero, 0);
        // The entry being destroyed is the one that has just become the ready buff; without the
        // cancel the removal would go on and take the passive with it.
        cancel = true;
        f.Events().TransformSoundEvent("Pilots/sfx_succubus_skill00_activate", character.EntityRef);
    }
};

// Fascination: the holder walks towards its source at half its speed and takes Value more damage.
class Buff10602 : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        // Without both transforms there is no direction, so a vanished source leaves Velocity and
        // Rotation as they were for this tick.
        if (!TransformOf(f, self) || !TransformOf(f, buff.Source)) return;
        const FPVector2 direction = (PositionOf(f, buff.Source) - PositionOf(f, self)).Normalized();
        // Worked out anew every tick, so the pull follows a moving source. The direction is
        // normalized, so distance does not change the speed: MoveSpeed 4 with a multiplier of 1
        // gives 2, with a multiplier of 0.5 it gives 1.
        character.Velocity = direction * character.MoveSpeed * (GetMoveSpeedMultiplier(f, character) / FP(2));
        // Only characters of type Normal are turned towards the source; other types are pulled but
        // keep their rotation.
        if (character.Type == Sim::CharacterType::Normal) {
            if (auto* t = f.TryGet<lockstep::Transform2D>(self)) t->Rotation = Utilities::GetAngle(direction);
        }
    }
    // Added, not assigned, so it stacks with other increases: a rate of 0.1 and a Value of 0.2
    // make 0.3.
    void OnDamageTaken(Frame&, CharacterBuff& buff, DamageInfo& damage) const override { damage.TotalIncreaseRate += buff.Value; }
};

// Three lashes through a cone, each with an enemy and a friendly event; a self event first.
class Skill10601 : public Skill {
public:
    static constexpr std::int32_t Id = 10601;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kLashUpperTime;
            }
            Actions own{};
            // Index 2 is the self event; Lash reads index 0 for enemies and index 1 for friends,
            // so the order of events in the row matters.
            const std::int32_t n = EventActions(f, row, character, 2, own);
            if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, Span(own, n));
            f.Events().TransformSoundEventByType(Sim::SoundType::Succubus_Skill_01_Shoot, self);
            // Looked up again because the self actions have just run and may have changed the
            // entity's components; from here on the method uses only self, not the character
            // reference.
            if (const Character* c = f.TryGet<Character>(self))
                Utilities::CreateEffect(f, kLashAura, self, FPVector2{}, c->CurrentSkillAngle, FP::Zero, self, false, false);
        }
        // Every mark queries the cone afresh with the position and angle of that moment: an enemy
        // who stays inside is hit three times, one who steps out after the first lash only once.
        for (const std::int32_t mark : {70, 670, 1260}) {
            if (!IsTriggered(mark, previous, current)) continue;
            if (Character* c = f.TryGet<Character>(self)) Lash(f, row, *c);
        }
        if (IsTriggered(1600, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

    void OnExit(Frame& f, const ::SkillTableRow* row, Character& character) const override {
        Skill::OnExit(f, row, character);
        // Removed here and not at the 1600 mark, so that any exit that runs through OnExit clears
        // the aura, not just the regular end.
        RemoveEffectByType(f.Global()->Effects, kLashAura, character.EntityRef);
    }

private:
    static void Lash(Frame& f, const ::SkillTableRow* row, Character& character) {
        if (!row) return;
        const EntityRef self = character.EntityRef;
        Actions enemy{}, friendly{};
        // Both action lists are built once per lash and shared by all hits. A missing event leaves
        // its count at 0 and only that side goes without actions.
        const std::int32_t n = EventActions(f, row, character, 0, enemy);
        const std::int32_t k = EventActions(f, row, character, 1, friendly);
        // A cone the arc helper cannot make (angle or range out of its bounds) reaches no one;
        // the helper logs it.
        const lockstep::AssetRef arc = ArcPolygons::AddArcPolygonCollider(f, FP::FromRaw(row->MarkerSize.RawFP), FP::FromRaw(row->DistanceMax.RawFP));
        if (!arc.IsValid()) return;
        // The hits are copied into a list of entities before any action runs, so the loop does not
        // depend on what the actions do to the bodies.
        const std::vector<EntityRef> hits = HitEntities(Utilities::SkillOverlapShape(
            f, PositionOf(f, self), character.CurrentSkillAngle, lockstep::Shape2D::PolygonRef(arc), Projectiles::kHittableLayerMask, kSkillQuery));
        for (const EntityRef e : hits) {
            if (e == self || !TransformOf(f, e)) continue;
            // Source and target are fetched for each hit, since the actions on an earlier target
            // may have removed or moved either component.
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target) continue;
            // IsCollidable decides first; the team is compared only for targets it turns down.
            // Swapping the two tests would change who gets which event.
            if (IsCollidable(f, *target, source)) {
                // Taken before the actions, so the effect appears where the target was struck even
                // if the actions move or remove it. The effect is created even when n is 0.
                const FPVector2 at = PositionOf(f, e);
                if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(enemy, n));
                Utilities::CreateEffect(f, kLashed, EntityRef{}, at, FP::Zero, FP::Zero, EntityRef{}, false, false);
            } else if (Utilities::IsTeam(source->Team, target->Team)) {
                if (k > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(friendly, k));
            }
        }
    }
};

// The charm: skill 2's projectile along the aim at 100 ms.
class Skill10602 : public Skill {
public:
    static constexpr std::int32_t Id = 10602;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kCastUpperTime;
            }
            f.Events().TransformSoundEvent("Pilots/sfx_succubus_skill02_casting", self);
        }
        // Without a row this whole step is skipped, the shot sound included. Angle and distance
        // are read now, whereas the upper body's angle was taken at mark 0.
        if (IsTriggered(100, previous, current) && row) {
            Actions actions{};
            const std::int32_t n = EventActions(f, row, character, 0, actions);
            Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), character.CurrentSkillAngle, character.CurrentSkillDistance,
                                kCastOffset, EntityRef{});
            f.Events().TransformSoundEventByType(Sim::SoundType::Succubus_Skill_02_Shoot, self);
        }
        // The projectile is an entity of its own, so the skill can end 100 ms after the shot
        // without waiting for it.
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The buff numbers appear only here, while the two skills carry theirs as Id in the class.
RK_REGISTER_BUFF(Buff10600, 10600);
RK_REGISTER_BUFF(Buff10601, 10601);
RK_REGISTER_BUFF(Buff10602, 10602);
RK_REGISTER_SKILL(Skill10601, Skill10601::Id);
RK_REGISTER_SKILL(Skill10602, Skill10602::Id);

}  // namespace Sim
