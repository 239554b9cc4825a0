// Pilot 113: the marking spread (buffs 11300-11303: while ready, the pellets of skill 2 mark
// players and NPCs; a later hit on a marker older than 0.5 s deals a tenth of the target's
// maximum HP and stuns it), the seven-shot volley (skill 11301) and the five-pellet spread
// (skill 11302, projectile kind 11302).
#include <array>
#include <span>
#include <string>

#include "platform/base/Log.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/DamageInfo.h"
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
using Mafia = Pilots::Mafia;

namespace {

constexpr std::int32_t kReadyEffectType = 217, kConsumedEffect = 219;
constexpr FP kVolleyUpperTime = FP::FromRaw(52400);  // 0.8 s
constexpr FP kSpreadUpperTime = FP::FromRaw(45850);  // 0.7 s
constexpr FP kMarkerAge = FP::FromRaw(32768);        // 0.5 s
// This is pi/180 cut down to a whole raw step: 1143 / 65536 is about 0.01744. Thirty degrees come
// to 34290 raw, about 0.523 rad.
constexpr FP kDegToRad = FP::FromRaw(1143);



// Fills out from the first event row and returns how many actions it wrote; later rows are
// ignored. On 0 the callers pass an empty span and the projectile still flies. The error key is
// the row's grade, or the character's current grade without a row, so each grade is reported once.
std::int32_t MafiaFirstEventActions(Frame& f, const ::SkillTableRow* row, const Character& character, Actions& out) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (events.empty() || !events.front()) {
        const std::int32_t key = row ? row->SkillGradeID : character.CurrentSkillGradeID;
        Diagnostics::LogErrorOnce("Mafia.Event." + std::to_string(key),
                                  rk::Log::Prefix("Mafia", "EventActions") + "Skill row " + std::to_string(key) +
                                      " has no event row; the shots carry no actions");
        return 0;
    }
    return SkillScripts::GetSkillActions(f, character, *events.front(), character.CurrentSkillID, character.CurrentSkillLevel,
                                         character.CurrentSkillType, out);
}

// Null means either that the target has no Character or that it carries no marker, so a non-null
// result also proves that the Character exists. The marker may come from another Mafia, so callers
// compare its Source themselves.
CharacterBuff* MarkerOn(Frame& f, EntityRef target) {
    const Character* c = f.TryGet<Character>(target);
    CharacterBuff* b = nullptr;
    return c && TryGetBuff(f, *c, BT::MafiaPassiveMarker, b) ? b : nullptr;
}

CharacterBuff* MafiaEntry(Frame& f, const Character& character, BT type) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, type, b) ? b : nullptr;
}

}  // namespace

namespace Pilots {

// Consumes this Mafia's own marker on the target. The marker goes before the extra damage is
// dealt, so that a hit raised by that damage does not find it again. Damage comes next, then the
// stun, then the effect and sound, which do not depend on the target still having a Character.
void Mafia::OnHit(Frame& f, Character& character, Player&, DamageInfo& damage) const {
    if (damage.TargetType == Sim::CharacterType::Object) return;
    const EntityRef target = damage.Target;
    const EntityRef self = character.EntityRef;
    const CharacterBuff* marker = MarkerOn(f, target);
    // The age must exceed half a second: a marker at exactly 0.5 s stays. This keeps pellets that
    // land shortly after the marking one from consuming the fresh marker.
    if (!marker || marker->Source != self || marker->SubTime <= kMarkerAge) return;
    Character* marked = f.TryGet<Character>(target);
    RemoveBuff(f, *marked, BT::MafiaPassiveMarker);
    if (const Health* health = f.TryGet<Health>(target)) {
        // Rounds up: at a tenth, a maximum of 1005 gives about 100.5 and so 101 damage. A target
        // without Health skips this but is still stunned.
        const std::int32_t extra = lockstep::FPMath::CeilToInt(FP(health->Max) * P_Percentage);
        Sim::OnDamaged(f, *marked, self, extra, Sim::SkillType::Unknown);
    }
    // The damage may have killed or removed the target, so the earlier pointer is not reused and
    // the stun is skipped when no Character is left.
    if (Character* again = f.TryGet<Character>(target)) {
        SkillAction stun;
        stun.EventType = static_cast<Sim::SkillEventType>(static_cast<std::int32_t>(BT::Stun));  // 151, a buff event
        stun.BuffDuration = NullableFP(P_StunTime);
        SkillScripts::ProcessSkillActions(f, *again, self, std::span<const SkillAction>(&stun, 1));
    }
    Utilities::CreateEffect(f, kConsumedEffect, target, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
    f.Events().TransformSoundEventByType(Sim::SoundType::Mafia_Skill_00_Hit, self);
}

}  // namespace Pilots

// The charging passive: when its time is up the entry turns back into the ready buff.
class Buff11301 final : public Buff {
public:
    // The entry is changed in place, not replaced, so cancel must be set: otherwise the caller
    // would go on to destroy the buff that has just become ready. The change comes first because
    // the effect is created for the ready state and its id is then stored in the entry.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        const EntityRef self = character.EntityRef;
        CharacterBuffOps::ChangeBuff(f, buff, BT::MafiaPassiveReady, 0, NullableFP());
        if (const auto id = Utilities::CreateEffectsFromBuff(f, self, self, NullableFP(), kReadyEffectType, 0))
            buff.EffectId = static_cast<std::int16_t>(*id);
        f.Events().TransformSoundEventByType(Sim::SoundType::Mafia_Skill_00_Activate, self);
        cancel = true;
    }
};

// The marker ages.
class Buff11302 final : public Buff {
public:
    // OnHit compares SubTime with kMarkerAge; without this step a marker starting at zero would
    // never become old enough to consume.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character&) const override { buff.SubTime += f.DeltaTime(); }
};

// The active buff lasts while its source keeps its holder's marker (and ends only by its own
// time when the source has no character).
class Buff11303 final : public Buff {
public:
    // Here the holder is the Mafia and buff.Source is the marked character. If Mafia B's marker
    // replaces Mafia A's on that character, the Source check fails and A's buff ends. Setting the
    // time to zero leaves the removal to the normal expiry, so the entry is not taken away inside
    // its own update.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const Character* s = f.TryGet<Character>(buff.Source);
        if (!s) return;
        CharacterBuff* marker = nullptr;
        if (s->IsDead || !TryGetBuff(f, *s, BT::MafiaPassiveMarker, marker) || !marker || marker->Source != character.EntityRef)
            buff.Time = NullableFP(FP::Zero);
    }
};

// A pellet of the spread: its end counts towards the five and, while ready, marks whom it ends on.
class MafiaSkill2_Projectile final : public Projectiles::StraightProjectile {
public:
    // SubValue counts the pellets that have ended and FPSubValue is a flag, One once a pellet has
    // found someone to mark. Say two pellets time out, the third marks a player and two more time
    // out: the count reaches five with the flag up, and the passive starts charging. If all five
    // miss, the count returns to zero and the passive stays ready.
    void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D&, EntityRef, EntityRef other,
                         Sim::DestroyCause cause) const override {
        const EntityRef source = projectile.Source;
        Character* mafia = f.TryGet<Character>(source);
        if (!mafia) return;
        if (CharacterBuff* ready = MafiaEntry(f, *mafia, BT::MafiaPassiveReady)) {
            // Counted before the target is looked at, so that misses and timeouts also bring the
            // spread to its end.
            ready->SubValue += 1;
            Character* target = f.TryGet<Character>(other);
            const CharacterBuff* marker = MarkerOn(f, other);
            // A target that already carries this Mafia's marker is passed over, so further pellets
            // neither renew the marker nor raise the flag. Another Mafia's marker does not prevent
            // marking.
            if (cause != Sim::DestroyCause::TimeOut && target && (f.Has<Player>(other) || f.Has<NPC>(other)) &&
                !(marker && marker->Source == source)) {
                ready->FPSubValue = FP::One;
                const CharacterBuff entry = *ready;
                const auto& events = Tables::SkillEvent();
                // The ready entry's Value is the id of a skill event row, not an amount; that
                // row's actions are what gets applied to the target.
                const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(entry.Value.AsInt()) : nullptr;
                if (!eventRow) {
                    Diagnostics::LogErrorOnce("Mafia.Value." + std::to_string(entry.Value.AsInt()),
                                              rk::Log::Prefix("Mafia", "OnBeforeDestroy") + "MafiaPassiveReady names the event row " +
                                                  std::to_string(entry.Value.AsInt()) + ", which does not exist; nothing is marked");
                } else {
                    Actions actions{};
                    // Skill id and type come from the buff entry, because by the time the pellet
                    // ends the Mafia may be using another skill. The level is fixed at 1.
                    const std::int32_t n = SkillScripts::GetSkillActions(f, *mafia, *eventRow, entry.SkillID, 1, entry.SkillType, actions);
                    SkillScripts::ProcessSkillActions(f, *target, source, Span(actions, n));
                }
                // Applying the actions can change characters and their buffs, so both pointers are
                // fetched again before the count is read.
                mafia = f.TryGet<Character>(source);
                ready = mafia ? MafiaEntry(f, *mafia, BT::MafiaPassiveReady) : nullptr;
                if (!ready) return;
            }
            if (ready->SubValue == Mafia::W_ProjectileCount) {
                ready->SubValue = 0;
                if (ready->FPSubValue == FP::One) {
                    ready->FPSubValue = FP::Zero;
                    // The effects are removed while the entry is still the ready buff; after the
                    // change it describes the charging one. Buff11301 later turns the same entry
                    // back. A source without a Player gets a charging time of zero.
                    Utilities::RemoveEffectsByBuff(f, *ready);
                    const Player* player = f.TryGet<Player>(source);
                    CharacterBuffOps::ChangeBuff(f, *ready, BT::MafiaPassiveCharging, 0,
                                                 NullableFP(player ? player->PilotPassive.CooldownTime : FP::Zero));
                }
            }
        } else if (CharacterBuff* charging = MafiaEntry(f, *mafia, BT::MafiaPassiveCharging)) {
            charging->SubValue += 1;
            if (charging->SubValue == Mafia::W_ProjectileCount) charging->SubValue = 0;
        }
    }
};

// The volley: seven shots 100 ms apart, straight, left, straight, right, ...
class Skill11301 final : public Skill {
public:
    static constexpr std::int32_t Id = 11301;

    // Times are in milliseconds. The checks are independent of each other, so a long step that
    // spans several marks fires each of those shots. With seven shots the last leaves at 600, and
    // the skill ends at 801, just after the upper body's aim time runs out.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kVolleyUpperTime;
            }
        }
        if (IsTriggered(100, previous, current)) f.Events().TransformSoundEventByType(Sim::SoundType::Mafia_Skill_01_Shoot, self);
        for (std::int32_t i = 0; i < Mafia::Q_ProjectileCount; ++i)
            if (IsTriggered(100 * i, previous, current)) Shoot(f, row, self, i);
        if (IsTriggered(801, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    // The Character is looked up for each shot, so a shot is dropped if the Mafia has gone
    // meanwhile. Without a row nothing is fired, but the time line still reaches its exit.
    static void Shoot(Frame& f, const ::SkillTableRow* row, EntityRef self, std::int32_t i) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        Actions actions{};
        const std::int32_t n = MafiaFirstEventActions(f, row, *c, actions);
        const FP q = Mafia::Q_ProejctileAngle * kDegToRad;
        FP angle = c->CurrentSkillAngle;
        // Over i = 0 to 6 the offsets are 0, -q, 0, +q, 0, -q, 0: shots 1 and 5 go to one side and
        // shot 3 to the other. The base angle is read anew for each shot.
        if (i % 4 == 1) angle = angle - q;
        if (i % 4 == 3) angle = angle + q;
        Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), angle, c->CurrentSkillDistance, FP::One, EntityRef{});
    }
};

// The spread: five pellets from -30 to +30 degrees at 150 ms.
class Skill11302 final : public Skill {
public:
    static constexpr std::int32_t Id = 11302;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kSpreadUpperTime;
            }
            // Holds the facing during the wind-up before the pellets leave at 150 ms; OnExit
            // releases it.
            character.CurrentSkillRotationLock = true;
            f.Events().TransformSoundEventByType(Sim::SoundType::Mafia_Skill_02_Casting, self);
        }
        if (IsTriggered(150, previous, current)) Spread(f, row, self);
        if (IsTriggered(701, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

    // Releasing the locks here and not at the 701 ms mark covers exits that come by another way.
    // The position lock is cleared too, although this skill sets only the rotation lock.
    void OnExit(Frame&, const ::SkillTableRow*, Character& character) const override {
        character.CurrentSkillPositionLock = false;
        character.CurrentSkillRotationLock = false;
    }

private:
    static void Spread(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        // The count must restart before the pellets are created, because their ends add to it, and
        // five ends are taken as one finished spread. Whichever of the two passive entries exists
        // is reset.
        if (CharacterBuff* ready = MafiaEntry(f, *c, BT::MafiaPassiveReady)) ready->SubValue = 0;
        if (CharacterBuff* charging = MafiaEntry(f, *c, BT::MafiaPassiveCharging)) charging->SubValue = 0;
        Actions actions{};
        const std::int32_t n = MafiaFirstEventActions(f, row, *c, actions);
        // Angle and distance are copied out so that the loop does not read through the Character
        // pointer while projectiles are being created.
        const FP angle = c->CurrentSkillAngle;
        const FP distance = c->CurrentSkillDistance;
        // With a spacing of 15 degrees the offsets are -30, -15, 0, 15 and 30. The 30 is a fixed
        // number: changing the count or the spacing without it would push the fan off centre.
        for (std::int32_t i = 0; i < Mafia::W_ProjectileCount; ++i)
            Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), angle + FP(i * Mafia::W_ProjectileAngle - 30) * kDegToRad, distance,
                                FP::One, EntityRef{});
        f.Events().TransformSoundEventByType(Sim::SoundType::Mafia_Skill_02_Shoot, self);
    }
};

RK_REGISTER_BUFF(Buff11301, 11301);
RK_REGISTER_BUFF(Buff11302, 11302);
RK_REGISTER_BUFF(Buff11303, 11303);
RK_REGISTER_SKILL(Skill11301, Skill11301::Id);
RK_REGISTER_SKILL(Skill11302, Skill11302::Id);
// Skill11302 passes just the row's ProjectileID and does not name this class, so the pellets get
// their marking behaviour through the table's projectile type and this registration.
RK_REGISTER_PROJECTILE(MafiaSkill2_Projectile, Sim::ProjectileType::MafiaSkill2_Projectile);

}  // namespace Sim
