// Pilot 112: the charge that rides on his skills (buffs 11200 and 11201: the fan's projectiles
// and the landing carry the passive row, the first enemy player hit spends it), the fan shot
// (skill 11201, projectile kind 11201) and the hopping jump (skill 11202; a landing that hits
// grants the second jump 11282 for 3 s, buff 11202).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/PlayerSkills.h"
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
using Gangsi = Pilots::Gangsi;

namespace {

constexpr std::int32_t kSkillQuery = 6;

constexpr std::int32_t kReadyEffectType = 212;
constexpr std::int32_t kJumpActive = 208, kJumpBegin = 209, kJumpWarning = 210, kLandingHit = 118;
constexpr FP kFanUpperTime = FP::FromRaw(19650);   // 0.3 s
constexpr FP kJumpUpperTime = FP::FromRaw(52400);  // 0.8 s
constexpr FP kJumpHeight = FP(6);
// Degrees to radians, cut down to a fixed-point step: 1143 / 65536 is about 0.01744.
constexpr FP kDegToRad = FP::FromRaw(1143);
// One tenth, slightly under because of fixed-point rounding. The jump multiplies it by 8 and by 2
// to split its time.
constexpr FP kTenth = FP::FromRaw(6553);



std::int32_t EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, std::span<SkillAction> out) {
    return SkillScripts::EventActions("Gangsi", f, row, character, index, out);
}

// Gives null while the passive is charging or absent. The pointer refers to the live buff entry,
// so use it before anything that may change the buffs, and look it up again afterwards.
CharacterBuff* ReadyPassive(Frame& f, const Character& character) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, BT::GangsiPassiveReady, b) ? b : nullptr;
}

// The passive row's actions (the entry's SkillID, the player's PilotLevel, the entry's SkillType);
// none (logged once) when its Value names no row.
std::int32_t PassiveActions(Frame& f, const Character& character, const CharacterBuff& ready, std::span<SkillAction> out) {
    // The ready entry carries its event id in Value, so the row to apply comes from the buff and
    // not from the skill being played.
    const std::int32_t id = ready.Value.AsInt();
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(id) : nullptr;
    if (!eventRow) {
        Diagnostics::LogErrorOnce("Gangsi.Value." + std::to_string(id), rk::Log::Prefix("Gangsi", "PassiveActions") +
                                                                           "GangsiPassiveReady names the event row " + std::to_string(id) +
                                                                           ", which does not exist; the step is skipped");
        return 0;
    }
    const Player* player = f.TryGet<Player>(character.EntityRef);
    // A character without a Player uses level 1.
    const std::int32_t level = player ? player->PilotLevel : 1;
    // The callers build spans from this count, so it is held between 0 and the room in out: with
    // room for 5, a result of 7 becomes 5 and a negative one becomes 0.
    return std::clamp<std::int32_t>(SkillScripts::GetSkillActions(f, character, *eventRow, ready.SkillID, level, ready.SkillType, out), 0,
                                    static_cast<std::int32_t>(out.size()));
}

// On a map without a navigation mesh the wanted point is used unchanged.
FPVector2 SafePosition(Frame& f, FPVector2 from, FPVector2 to) {
    return f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef) ? Utilities::GetSafetyNavmeshPosition(f, from, to) : to;
}


// The part of the aim past the row's shortest distance, over its longest; 0 (logged once) for a
// row whose longest distance is 0.
FP AimFraction(const ::SkillTableRow* row, const Character& character) {
    if (!row) return FP::Zero;
    const FP max = FP::FromRaw(row->DistanceMax.RawFP);
    if (max == FP::Zero) {
        Diagnostics::LogErrorOnce("Gangsi.DistanceMax." + std::to_string(row->SkillGradeID),
                                  rk::Log::Prefix("Gangsi", "Jump") + "Skill row " + std::to_string(row->SkillGradeID) +
                                      " has DistanceMax 0; the jump takes its shortest time");
        return FP::Zero;
    }
    // The shortest distance is subtracted but the divisor is the whole longest distance. With a
    // minimum of 2 and a maximum of 8, a full aim gives 0.75, and only a minimum of 0 lets it
    // reach 1.
    return (character.CurrentSkillDistance - FP::FromRaw(row->DistanceMin.RawFP)) / max;
}

// Turns the skill that spent the charge into the small number kept in the charging buff's
// SubValue. The fan's projectile compares against 1, PilotSkill1, so that value must stay in step
// with the test there.
std::int32_t SpentCode(Sim::SkillType type) {
    switch (type) {
        case Sim::SkillType::RobotPassive: return 3;
        case Sim::SkillType::PilotPassive: return 0;
        case Sim::SkillType::RobotSkill1: return 4;
        case Sim::SkillType::RobotSkill2: return 5;
        case Sim::SkillType::PilotSkill1: return 1;
        case Sim::SkillType::PilotSkill2: return 2;
        default: return -1;
    }
}

}  // namespace

namespace Pilots {

// Tags the ready entry as the pilot passive. PassiveActions passes this type on to the actions it
// builds, and the fan's projectile finds them by it when it has to strip them.
void Gangsi::Initialize(Frame& f, Character& character, Player&) const {
    if (CharacterBuff* ready = ReadyPassive(f, character)) ready->SkillType = Sim::SkillType::PilotPassive;
}

// Turns the ready entry into the charging one for the passive's cooldown. It does nothing when the
// charge is already spent, so several hits from one skill may call it freely.
void Gangsi::RecastPassive(Frame& f, Character& character, Player& player) {
    CharacterBuff* ready = ReadyPassive(f, character);
    if (!ready) return;
    const CharacterSkill* passive = GetCharacterSkill(player, Sim::SkillType::PilotPassive);
    CharacterBuffOps::ChangeBuff(f, *ready, BT::GangsiPassiveCharging, 0, NullableFP(passive ? passive->CooldownTime : FP::Zero));
    // Written after ChangeBuff so the change cannot overwrite it. It records the skill type the
    // character has at the moment of the hit.
    ready->SubValue = SpentCode(character.CurrentSkillType);
}

}  // namespace Pilots

// The charging passive: when its time is up the entry turns back into the ready buff.
class Buff11201 final : public Buff {
public:
    // Rewrites the expiring entry and sets cancel to keep it, so the passive goes round between
    // ready and charging on one entry. The empty time means that the ready state has no countdown.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        CharacterBuffOps::ChangeBuff(f, buff, BT::GangsiPassiveReady, kReadyEffectType, NullableFP());
        f.Events().TransformSoundEvent("Pilots/sfx_gangsi_skill00_activate", character.EntityRef);
        cancel = true;
    }
};

// The second-jump window: when it ends the skill-2 slot returns to the jump with a full cooldown.
class Buff11202 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff&, Character& character, bool&) const override {
        Player* player = f.TryGet<Player>(character.EntityRef);
        if (!player) return;
        CharacterSkill& slot = player->PilotSkill2;
        // Grade and level are carried over from the slot, so only the skill id changes back. The
        // cooldown is written after Set so that it is the value that stands, with One as the full
        // cooldown where a granted second jump gets Zero.
        Set(f, slot, Sim::SkillType::PilotSkill2, Gangsi::SkillId_Jump, slot.Grade, slot.Level);
        slot.Cooldown = FP::One;
    }
};

// The fan's projectile: the first enemy player it reaches while the charge is ready spends it.
// A character the shot passes through (a teammate, the dead, a wraith) neither spends the charge
// nor strips the passive actions: the base handling ignores that contact too.
class GangsiSkill1_Projectile final : public Projectiles::StraightProjectile {
public:
    // Settles the charge first and only then calls the base handling, which works with whatever
    // actions are left on the projectile. If the source is no longer a player's character, the
    // contact ends here and the base is not called.
    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const override {
        const EntityRef source = projectile.Source;
        Player* player = f.TryGet<Player>(source);
        Character* character = f.TryGet<Character>(source);
        if (!player || !character) return;
        const EntityRef other = info.Other;
        const Character* target = f.TryGet<Character>(other);
        if (!info.IsStatic && target && other != source && other != projectile.EntityRef && IsCollidable(f, *target, character)) {
            CharacterBuff* charging = nullptr;
            // True for a charge spent by any skill; SubValue, tested next, tells whether it was
            // the fan.
            const bool spentByFan = TryGetBuff(f, *character, BT::GangsiPassiveCharging, charging) && charging;
            // The passive actions stay for a player hit while the charge is ready, or when a shot
            // from the fan already spent it, so a second shot landing later keeps them and
            // RecastPassive does nothing. If the landing spent it first, the code is 2 and the
            // shot loses them.
            if (f.Has<Player>(other) && (!spentByFan || charging->SubValue == 1)) {
                Gangsi::RecastPassive(f, *character, *player);
            } else {
                // Blanks the entries instead of erasing them, so the other actions keep their
                // places. The change stays with this projectile, so once it meets a non-player it
                // carries no passive for later contacts.
                for (SkillAction& a : projectile.Actions)
                    if (a.SkillType == Sim::SkillType::PilotPassive) a = SkillAction{};
            }
        }
        StraightProjectile::OnTriggerEnter2D(f, info, projectile);
    }
};

// The fan: three projectiles at 100 ms, the passive row riding on them while it is ready.
class Skill11201 final : public Skill {
public:
    static constexpr std::int32_t Id = 11201;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // The lines below use player without a null test, so they depend on this check returning
        // first for a character without a Player.
        if (PlaysOnlyForAPlayer(f, character, 300, previous, current)) return;
        Player* player = f.TryGet<Player>(self);
        if (IsTriggered(0, previous, current)) {
            player->UpperTargetAngle = character.CurrentSkillAngle;
            player->UpperTargetTime = kFanUpperTime;
        } else if (IsTriggered(100, previous, current)) {
            Fire(f, row, character);
        } else if (IsTriggered(300, previous, current)) {
            ExitSkill(f, character, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Fire(Frame& f, const ::SkillTableRow* row, Character& character) {
        if (!row) return;
        Actions actions{};
        std::int32_t n = EventActions(f, row, character, 0, actions);
        // The passive actions go in behind the event's own: with 2 of those they start at index 2,
        // and the span offers only the room left. The charge is not spent here but when a shot
        // reaches an enemy player, so a fan that misses keeps it.
        if (const CharacterBuff* ready = ReadyPassive(f, character))
            n += PassiveActions(f, character, *ready, std::span<SkillAction>(actions.data() + n, actions.size() - static_cast<std::size_t>(n)));
        // MarkerSize is the full width of the fan in degrees. At 30 the shots leave at 15 degrees
        // to one side, straight ahead and 15 degrees to the other.
        const FP w = FP::FromRaw(row->MarkerSize.RawFP) * kDegToRad;
        const FP angle = character.CurrentSkillAngle;
        const EntityRef self = character.EntityRef;
        for (const FP a : {angle - w / FP(2), angle, angle + w / FP(2)})
            Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), a, std::nullopt, FP::Zero, EntityRef{});
        f.Events().TransformSoundEventByType(Sim::SoundType::Gangsi_Skill_01_Shoot, self);
    }
};

// The jump: half the way in the first 80 % of its time and half in the last 20 %, under a
// cleanse; the landing hits around him.
class Skill11202 : public Skill {
public:
    static constexpr std::int32_t Id = 11202;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // Start must run before the timing below, because it replaces the aimed angle and distance
        // with those of the real landing point.
        if (IsTriggered(0, previous, current)) Start(f, row, character);
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        // The jump time is worked out again in each update instead of being stored. It stays the
        // same because it depends only on the row and the distance that Start fixed. For example,
        // with a minimum of 0.4 s, a full time of 0.8 s and a fraction of 0.5, the jump lasts 0.6
        // s.
        const FP r = AimFraction(row, *c);
        const FP t = Gangsi::W_MinJumpTime + (Gangsi::W_JumpTime - Gangsi::W_MinJumpTime) * r;
        const std::int32_t l = Utilities::ToMilliseconds(t);
        if (current < l) {
            // Chooses the length of the current phase in seconds. For a 6 unit jump of 600 ms, the
            // first 3 units take 480 ms at 6.25 units a second and the last 3 take 120 ms at 25,
            // which gives the slow rise and fast drop.
            const FP d = current < l * 80 / 100 ? (t * kTenth) * FP(8) : (t * kTenth) * FP(2);
            // A jump time of zero would make the phase length zero, so the speed falls back to
            // zero rather than dividing by it.
            FP speed = d != FP::Zero ? (c->CurrentSkillDistance * FP::_0_5) / d : FP::Zero;
            Utilities::TryCorrectMoveSpeedError(f, c, c->CurrentSkillDistance, l - 1, speed);
            c->Velocity = Utilities::GetUp(c->CurrentSkillAngle) * speed;
        }
        if (IsTriggered(l, previous, current)) Land(f, row, self);
        if (IsTriggered(l + 100, previous, current)) {
            // The landing may have changed the frame, so the character is looked up again before
            // the exit.
            if ((c = f.TryGet<Character>(self)) != nullptr) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

    // Clears the two flags that Start set. Were they left on, he would still count as jumping with
    // his rotation locked after the skill.
    void OnExit(Frame&, const ::SkillTableRow*, Character& character) const override {
        character.IsJumping = false;
        character.CurrentSkillRotationLock = false;
    }

private:
    static void Start(Frame& f, const ::SkillTableRow* row, Character& character) {
        const EntityRef self = character.EntityRef;
        // Starting either jump closes the second-jump window, so the buff cannot run out in the
        // middle of the jump. The character is taken again afterwards because removing a buff may
        // change the frame.
        RemoveBuff(f, character, BT::GangsiSecondJump, self);
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        Player* player = f.TryGet<Player>(self);
        if (player) {
            player->UpperTargetAngle = c->CurrentSkillAngle;
            player->UpperTargetTime = kJumpUpperTime;
        }
        c->IsJumping = true;
        const FPVector2 p = PositionOf(f, self);
        // The landing point is corrected before he leaves the ground, and the warning effect is
        // placed at the corrected point, so it marks where the jump really aims.
        const FPVector2 goal = SafePosition(f, p, p + Utilities::GetUp(c->CurrentSkillAngle) * c->CurrentSkillDistance);
        // With no distance to cover there is no direction to compute, so the old angle is kept.
        if (goal != p) c->CurrentSkillAngle = Utilities::GetAngle(goal - p);
        // Speed and duration both follow from this field. If the aim was 6 units but the landing
        // point is 4 away, the jump is timed and paced for 4.
        c->CurrentSkillDistance = (goal - p).Magnitude();
        Utilities::CreateEffect(f, kJumpWarning, self, goal, c->CurrentSkillAngle, kJumpUpperTime, self, false, false);
        c->CurrentSkillRotationLock = true;
        Utilities::CreateEffect(f, kJumpActive, self, p, FP::Zero, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Gangsi_Skill_02_Shoot_1, self);
        // Drawn from the frame's own generator, so even this sound choice moves the simulation's
        // random sequence on. Removing or adding a draw would change later random results.
        const std::int32_t n = f.RNG().Next(3, 5);
        f.Events().TransformSoundEvent("Pilots/sfx_gangsi_skill02_shoot_" + std::to_string(n), self);
        const FP r = AimFraction(row, *c);
        // Half the full jump time plus a share of the other half: with 0.8 s and a fraction of 0.5
        // this is 0.6 s, and an aim at the shortest distance gives 0.4 s.
        const FP cleanseTime = Gangsi::W_JumpTime / FP(2) + Gangsi::W_JumpTime / FP(2) * r;
        CharacterBuff* cleanse = nullptr;
        // The lookup includes the source and the skill id, so a cleanse from elsewhere does not
        // stop this one from being added.
        if (!TryGetBuff(f, *c, BT::Cleanse, self, c->CurrentSkillID, cleanse))
            AddBuff(f, *c, BT::Cleanse, self, NullableFP(cleanseTime), FP::Zero, c->CurrentSkillID, 0, 0);
        f.Events().Jump(self, kJumpHeight, cleanseTime);
    }

    // Hits everyone collidable in the circle, grants the second jump if anyone was hit, then
    // applies the ready passive if a player was among them. The passive is spent last, so every
    // target gets the same treatment.
    static void Land(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        const FPVector2 at = PositionOf(f, self);
        const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(
            f, at, FP::Zero, lockstep::Shape2D::Circle(FP::FromRaw(row->MarkerSize.RawFP)), Projectiles::kHittableLayerMask, kSkillQuery);
        Utilities::CreateEffect(f, kJumpBegin, self, at, c->CurrentSkillAngle, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Gangsi_Skill_02_Hit_1, self);
        // An empty landing ends here, after its effect and sound, so it grants no second jump and
        // leaves the passive ready.
        if (hits.empty()) return;
        std::vector<EntityRef> entities;
        // One entity can appear in several hits, so each is kept once, in the order found. Hits
        // without a valid entity are dropped.
        for (const lockstep::Hit2D& h : hits)
            if (h.Entity.IsValid() && std::find(entities.begin(), entities.end(), h.Entity) == entities.end()) entities.push_back(h.Entity);
        Actions actions{};
        // Minus one means the actions are not built yet. They are built at the first valid target
        // and reused for the rest; 0 means built but empty, in which case the landing still counts
        // as a hit.
        std::int32_t n = -1;
        bool hitAny = false, hitPlayer = false;
        for (const EntityRef e : entities) {
            if (e == self || !f.Has<lockstep::Transform2D>(e)) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || !IsCollidable(f, *target, source)) continue;
            if (n < 0) n = EventActions(f, row, *source, 0, actions);
            if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            Utilities::CreateEffect(f, kLandingHit, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
            hitAny = true;
            hitPlayer = hitPlayer || f.Has<Player>(e);
        }
        c = f.TryGet<Character>(self);
        Player* player = f.TryGet<Player>(self);
        if (!c) return;
        // The id test keeps the second jump, which shares this code, from granting itself again.
        if (hitAny && c->CurrentSkillID == Gangsi::SkillId_Jump && player) {
            CharacterSkill& slot = player->PilotSkill2;
            Set(f, slot, Sim::SkillType::PilotSkill2, Gangsi::SkillId_SecondJump, slot.Grade, slot.Level);
            // Zero makes the second jump usable at once. The buff added next sets the length of
            // the window, and Buff11202 puts the first jump back when it ends.
            slot.Cooldown = FP::Zero;
            AddBuff(f, *c, BT::GangsiSecondJump, self, NullableFP(Gangsi::W_SecondJumpDuration), FP::Zero, -1, 0, 0);
        }
        // Adding the buff may have changed the frame, so the character and the ready entry are
        // looked up only now.
        c = f.TryGet<Character>(self);
        const CharacterBuff* ready = c ? ReadyPassive(f, *c) : nullptr;
        if (!hitPlayer || !ready || !player) return;
        Actions passive{};
        // Built before the loop while the ready entry is known to be valid. The loop applies these
        // copies and never touches the entry again.
        const std::int32_t k = PassiveActions(f, *c, *ready, passive);
        // The landing passes over only teammates and Root holders (no collidable test).
        for (const EntityRef e : entities) {
            if (e == self) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || Utilities::IsTeam(source->Team, target->Team) || IsBuffExists(f, *target, BT::Root)) continue;
            // Once a player was hit, the passive goes to every enemy in the area that passes these
            // tests, not only to players.
            if (k > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(passive, k));
        }
        // Spending the charge after the loop also affects fan shots still in flight: they find it
        // spent by a skill other than the fan and drop their passive actions.
        if ((c = f.TryGet<Character>(self)) != nullptr) {
            if (Player* p = f.TryGet<Player>(self)) Gangsi::RecastPassive(f, *c, *p);
        }
    }
};

// The second jump: the same script under its own id (it never grants another).
class Skill11282 final : public Skill11202 {};

RK_REGISTER_BUFF(Buff11201, 11201);
RK_REGISTER_BUFF(Buff11202, 11202);
RK_REGISTER_SKILL(Skill11201, Skill11201::Id);
RK_REGISTER_SKILL(Skill11202, Skill11202::Id);
// The id is written out because Skill11282 inherits Id with the value 11202. Using Skill11282::Id
// here would register the first jump's number a second time.
RK_REGISTER_SKILL(Skill11282, 11282);
RK_REGISTER_PROJECTILE(GangsiSkill1_Projectile, Sim::ProjectileType::GangsiSkill1);

}  // namespace Sim
