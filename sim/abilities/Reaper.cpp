// Pilot 111: the hunt of the weak (buffs 11100-11102 and 11106: every 0.25 s the nearest low,
// unshielded enemy player in reach is marked, the Reaper runs faster while facing it, and a
// marked kill pays the mark's reward), the dash with its closing circle (skill 11101) and the
// wraith slash (skill 11102).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/HeapCollections.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/ArcPolygons.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveToPosition.h"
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
using Reaper = Pilots::Reaper;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kReaperSkillQuery = 6;
// The layer the Reaper's collider is on during the dash.
constexpr std::int32_t kDashLayer = 21;

// Effects.
constexpr std::int32_t kRewardEffect = 190, kReadyEffectType = 192;
constexpr std::int32_t kDashBegin = 194, kDashActive = 195, kMarkedHit = 196;
constexpr std::int32_t kSlashBegin = 198, kSlashHit = 199, kStruck = 124;

// The search runs every 0.25 s.
constexpr FP kSearchInterval = FP::FromRaw(16384);
// A dash shorter than this does not move.
constexpr FP kShortestDash = FP::_0_5;

// Dash marks (end of the dash, the closing circle's effect, the circle, the end less 100 ms).
struct DashTimes {
    // Times in seconds, rising from T1 to T4 in each of the three sets below. Start divides by T1
    // to get the dash speed, so T1 must never be zero.
    FP T1, T2, T3, T4;
};
// Used when the active passive's prey lies inside the facing cone. A raw value over 65536 gives
// seconds, so the marks are about 0.2, 0.25, 0.35 and 0.6 s, and the skill ends near 700 ms, 100
// ms after T4.
constexpr DashTimes kDashFacingPrey{FP::FromRaw(13100), FP::FromRaw(16375), FP::FromRaw(22925), FP::FromRaw(39300)};
// Used when a prey is marked but not faced: about 0.25, 0.35, 0.45 and 0.7 s, with the end near
// 800 ms.
constexpr DashTimes kDashMarking{FP::FromRaw(16375), FP::FromRaw(22925), FP::FromRaw(29475), FP::FromRaw(45850)};
// Used without an active mark. The first three marks equal those of kDashMarking; only the
// recovery is longer, as T4 is about 0.8 s and the end comes near 900 ms.
constexpr DashTimes kDashPlain{FP::FromRaw(16375), FP::FromRaw(22925), FP::FromRaw(29475), FP::FromRaw(52400)};
constexpr FP kUpperExtra = FP::FromRaw(6553);       // 0.1 s
constexpr FP kSlashUpperTime = FP::FromRaw(58950);  // 0.9 s



// The actions of the playing row's event row `index`; none (logged once) when the row lacks it.
std::int32_t ReaperEventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return SkillScripts::EventActions("Reaper", f, row, character, index, out);
}

// The actions of the event row a buff names in its Value (SkillID, SubValue as the level,
// SkillType); none (logged once) when no row has that id.
std::int32_t NamedActions(Frame& f, const Character& builder, const CharacterBuff& buff, const char* method, Actions& out) {
    // Value is a fixed-point number that carries an event id here, so only its whole part counts.
    const std::int32_t id = buff.Value.AsInt();
    const auto& events = Tables::SkillEvent();
    // A table that is not loaded is treated like a missing row: logged, and no actions.
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(id) : nullptr;
    if (!eventRow) {
        // The key joins buff type and event id, so each broken pair is reported on its own and a
        // search repeated every 0.25 s does not flood the log.
        Diagnostics::LogErrorOnce("Reaper.Value." + std::to_string(static_cast<std::int32_t>(buff.Type)) + "." + std::to_string(id),
                                  rk::Log::Prefix("Reaper", method) + "Buff " + std::to_string(static_cast<std::int32_t>(buff.Type)) +
                                      " names the event row " + std::to_string(id) + ", which does not exist; the step is skipped");
        return 0;
    }
    return SkillScripts::GetSkillActions(f, builder, *eventRow, buff.SkillID, buff.SubValue, buff.SkillType, out);
}

// The navmesh-safe end of a move where the match has its mesh; `to` itself otherwise.
FPVector2 SafePosition(Frame& f, FPVector2 from, FPVector2 to) {
    // The asset lookup decides the branch: without a mesh there is nothing to clamp against, and
    // the goal is taken unchanged.
    return f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef) ? Utilities::GetSafetyNavmeshPosition(f, from, to) : to;
}


// The hits come back as a separate list, so callers can apply actions while walking it. An earlier
// action may have changed a later entity, which is why the loops test each one again before use.
std::vector<EntityRef> Query(Frame& f, FPVector2 at, FP rotation, const lockstep::Shape2D& shape) {
    return QueryEntities(f, at, rotation, shape, Projectiles::kHittableLayerMask, kReaperSkillQuery);
}

// The Reaper's own move-speed buff (skill id P_SkillId).
CharacterBuff* SpeedBuff(Frame& f, const Character& reaper, bool checkValid) {
    // The lookup uses owner and skill id as well as type, so a buff of the same type from another
    // source is not taken for the passive's own. Callers must handle null.
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, reaper, BT::ReaperPassiveMoveSpeedUp, reaper.EntityRef, Reaper::P_SkillId, checkValid, b) ? b : nullptr;
}

// The mark must come from `from`: a target marked by another Reaper does not count. marker is
// cleared first, so it is null when the target has no character, and it points into the target's
// buffs, so it must not be kept across calls that change them.
bool HoldsMarkFrom(Frame& f, EntityRef target, EntityRef from, CharacterBuff*& marker) {
    const Character* c = f.TryGet<Character>(target);
    marker = nullptr;
    return c && TryGetBuff(f, *c, BT::ReaperMarker, from, marker) && marker;
}

// The mark's reward for `member` when target carries member's mark.
void PayReward(Frame& f, EntityRef member, EntityRef target) {
    CharacterBuff* marker = nullptr;
    Character* own = f.TryGet<Character>(member);
    if (!own || !HoldsMarkFrom(f, target, member, marker)) return;
    // Copied by value, because the mark sits in the target's buff list and the reward must not
    // depend on that entry staying in place.
    const CharacterBuff reward = *marker;
    Actions actions{};
    const std::int32_t n = NamedActions(f, *own, reward, "OnKilled", actions);
    // The member is both receiver and source of the actions. The sound and effect below play even
    // when the event row gave no actions.
    if (n > 0) SkillScripts::ProcessSkillActions(f, *own, member, Span(actions, n));
    f.Events().TransformSoundEventByType(Sim::SoundType::Reaper_Skill_00_Heal, member);
    Utilities::CreateEffect(f, kRewardEffect, EntityRef{}, FPVector2{}, FP::Zero, FP::Zero, member, false, false);
}

// The active entry turns into the charging buff for the passive slot's cooldown.
void StartCharging(Frame& f, CharacterBuff& buff, EntityRef self) {
    // The same entry changes its type in place, so no second passive entry is created. Both ends
    // of the active phase, the prey going down and the entry's destruction, go through here and
    // get the same cooldown.
    CharacterBuffOps::ChangeBuff(f, buff, BT::ReaperPassiveCharging, 0, NullableFP(Pilots::Get(Sim::PilotType::Reaper).GetPassiveCooldown(f, self)));
    buff.IsActiveEffectDisplay = false;
}

}  // namespace

namespace Pilots {

void Reaper::Initialize(Frame& f, Character& character, Player&) const {
    // Owner and P_SkillId must stay the pair that SpeedBuff searches by. The entry is added once;
    // Buff11102 afterwards only writes its Value, so a change here would leave the speed-up
    // without effect.
    AddBuff(f, character, BT::ReaperPassiveMoveSpeedUp, character.EntityRef, NullableFP(), FP::Zero, P_SkillId, 0, 0);
}

// Paid only if the victim carries this character's own mark; other kills fall through PayReward
// without effect.
void Reaper::OnKilled(Frame& f, Character& character, Player&, EntityRef target, Sim::SkillType, bool) const {
    PayReward(f, character.EntityRef, target);
}

// Here `own` is the member to be paid, so the mark is looked up under `own`: a teammate's kill
// still rewards the one who placed the mark.
void Reaper::OnKilledAllyTeam(Frame& f, Character&, Player&, EntityRef own, EntityRef target, Sim::SkillType, bool) const {
    PayReward(f, own, target);
}

// True when the prey of the active entry lies within a cone centred on the character's rotation.
// Without an active entry, or when either transform is missing, the answer is false, so the caller
// gives no facing bonus.
bool Reaper::Buff11102_CheckTargetInAngle(Frame& f, const Character& character) {
    CharacterBuff* active = nullptr;
    if (!TryGetBuff(f, character, BT::ReaperPassiveActive, active) || !active) return false;
    const auto* self = f.TryGet<lockstep::Transform2D>(character.EntityRef);
    const auto* prey = f.TryGet<lockstep::Transform2D>(active->Target);
    if (!self || !prey) return false;
    const FP toPrey = Utilities::GetAngle((prey->Position - self->Position).Normalized());
    const FP a = lockstep::FPMath::DeltaAngle(self->Rotation, toPrey);
    // FromRaw(1143) is about 0.01744, which turns degrees into radians, and halving splits the
    // cone over both sides. A cone of 60 degrees would allow just under 30 degrees left or right;
    // the edge itself does not count.
    return lockstep::FPMath::Abs(a) < (P_AvailiableAngle * FP::FromRaw(1143)) / FP(2);
}

}  // namespace Pilots

// The ready passive: every 0.25 s the nearest prey in reach is marked.
class Buff11100 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        // Time is gathered over ticks and set back to zero, not reduced by the interval, so any
        // overshoot is dropped. With ticks of 0.1 s the search would run at 0.3 s and then at 0.6
        // s.
        buff.SubTime += f.DeltaTime();
        buff.IsActiveEffectDisplay = false;
        if (buff.SubTime < kSearchInterval) return;
        buff.SubTime = FP::Zero;
        const EntityRef self = character.EntityRef;
        const auto* own = f.TryGet<lockstep::Transform2D>(self);
        if (!own) return;
        const FPVector2 at = own->Position;
        // Starting from the sense range lets one comparison do both jobs: it rejects players out
        // of reach and keeps the nearest. A player at exactly the range still qualifies.
        FP best = Reaper::P_SenseRange;
        EntityRef prey;
        f.Filter<Player, Character>().Each([&](EntityRef e, Player* player, Character* c) {
            // The transform is required here because the distance below is measured from the
            // candidate's position.
            if (e == self || c->IsDead || !f.Has<lockstep::Transform2D>(e)) return;
            if (Utilities::IsTeam(character.Team, c->Team) || !IsVisible(f, character, e)) return;
            const Health* health = f.TryGet<Health>(e);
            // Any shield at all rules a player out, however low the health is.
            if (!health || player->Shield != 0) return;
            // Health exactly at the limit qualifies. With a share of 0.5 and a maximum of 1000,
            // 500 is prey and 501 is not.
            if (FP(health->Current) > FP(health->Max) * Reaper::P_ActiveHPPercent) return;
            // Players already knocked down, or on the way to it, are not marked.
            if (player->BattleData.State != Sim::PlayerBattleState::Normal) return;
            const FP d = (PositionOf(f, e) - at).Magnitude();
            if (d <= best) {  // a later candidate at the same distance wins
                best = d;
                prey = e;
            }
        });
        // SubTime is already back at zero, so a failed search waits a full interval before the
        // next one.
        if (!prey.IsValid()) return;
        // The mark is the entry's event row; without it nothing is marked and the entry stays ready.
        Actions actions{};
        // The row is read while the entry is still the ready buff, since its Value and skill data
        // name the mark's actions.
        const std::int32_t n = NamedActions(f, character, buff, "Buff11100.OnUpdate", actions);
        if (n <= 0) return;
        // The ready effects are removed before the type changes, while the entry still describes
        // them.
        Utilities::RemoveEffectsByBuff(f, buff);
        CharacterBuffOps::ChangeBuff(f, buff, BT::ReaperPassiveActive, 0, NullableFP(Reaper::P_Duration));
        // Buff11102 and the facing check both follow this reference, so it must be set before
        // either reads the active entry.
        buff.Target = prey;
        // Applying may change any list: nothing is read from the entry afterwards.
        if (Character* target = f.TryGet<Character>(prey)) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
    }
};

// The charging passive: when its time is up the entry turns back into the ready buff.
class Buff11101 final : public Buff {
public:
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override { buff.IsActiveEffectDisplay = false; }
    // Expiry does not end the passive. The entry is rewritten as the ready buff and the removal is
    // cancelled, which keeps the cycle going.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        const EntityRef self = character.EntityRef;
        // The empty time gives the ready state no duration: it lasts until a prey is found.
        CharacterBuffOps::ChangeBuff(f, buff, BT::ReaperPassiveReady, 0, NullableFP());
        buff.IsActiveEffectDisplay = false;
        // The new effect's id is stored in the entry; when no effect was created, EffectId is not
        // written here.
        if (const auto id = Utilities::CreateEffectsFromBuff(f, self, self, NullableFP(), kReadyEffectType, 0))
            buff.EffectId = static_cast<std::int16_t>(*id);
        // The cooldown can run out while the owner is down. The fresh ready entry must then be
        // flagged as disabled, or it would be hunting during the knockdown.
        if (const Player* player = f.TryGet<Player>(self);
            player && (player->BattleData.State == Sim::PlayerBattleState::PreKnockdown || player->BattleData.State == Sim::PlayerBattleState::Knockdown))
            buff.DisableByKnockdown = true;
        f.Events().TransformSoundEventByType(Sim::SoundType::Reaper_Skill_00_Activate, self);
        cancel = true;
    }
};

// The active passive: the mark lasts while the prey stands; the Reaper is faster facing it.
class Buff11102 final : public Buff {
public:
    // Each tick first tests whether the prey still stands and only then grants or withdraws the
    // speed.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        buff.IsActiveEffectDisplay = true;
        const EntityRef self = character.EntityRef;
        // A prey whose entity or character is gone counts as dead.
        const Character* prey = f.TryGet<Character>(buff.Target);
        const Player* preyPlayer = f.TryGet<Player>(buff.Target);
        // Only the full Knockdown state ends the hunt; a prey in PreKnockdown keeps it running. A
        // prey without a Player component is judged by its character alone.
        const bool down = !prey || prey->IsDead || (preyPlayer && preyPlayer->BattleData.State == Sim::PlayerBattleState::Knockdown);
        if (down) {
            // The speed must be cleared before the entry changes type: the charging buff never
            // touches it, so the bonus would otherwise last through the cooldown.
            if (CharacterBuff* speed = SpeedBuff(f, character, true)) speed->Value = FP::Zero;
            StartCharging(f, buff, self);
            // The entry is now the charging buff, so the facing step below must not run on it.
            return;
        }
        const bool facing = Reaper::Buff11102_CheckTargetInAngle(f, character);
        // Rewritten every tick, so turning away from the prey drops the bonus at once and turning
        // back restores it.
        if (CharacterBuff* speed = SpeedBuff(f, character, true)) speed->Value = facing ? Reaper::P_MoveSpeedUpValue : FP::Zero;
    }
    // Covers the end of the entry while the prey may still stand, such as its duration running
    // out: mark and speed are taken back, and the cooldown starts although nobody was killed.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        const EntityRef self = character.EntityRef;
        CharacterBuff* marker = nullptr;
        // Only this Reaper's mark is removed. A true HoldsMarkFrom means the target has a
        // Character, which is why the result is dereferenced without a test.
        if (HoldsMarkFrom(f, buff.Target, self, marker)) RemoveBuff(f, *f.TryGet<Character>(buff.Target), BT::ReaperMarker, self);
        if (CharacterBuff* speed = SpeedBuff(f, character, false)) speed->Value = FP::Zero;
        StartCharging(f, buff, self);
        // Keeps the entry, which StartCharging has just turned into the charging buff.
        cancel = true;
    }
};

// The move-speed buff shows its common effect while it gives speed.
class Buff11106 final : public Buff {
public:
    // Value is written by Buff11102, so the effect follows the facing test.
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override { buff.UseCommonEffect = buff.Value > FP::Zero; }
};

// The dash: 7 units along the aim (quicker while the mark lasts), hitting on its way, then a
// closing circle that hits everyone around once more.
class Skill11101 final : public Skill {
public:
    static constexpr std::int32_t Id = 11101;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // Start has to run before the times are read, because it writes the component that holds
        // them.
        if (IsTriggered(0, previous, current)) Start(f, character);
        // The marks are fixed at the start and kept in a component. Gaining or losing the mark
        // during the dash therefore does not shift the steps still to come.
        const TimeCheckProcess* times = f.TryGet<TimeCheckProcess>(self);
        if (!times) return;
        const std::int32_t t1 = Utilities::ToMilliseconds(times->Time_1);
        const std::int32_t t2 = Utilities::ToMilliseconds(times->Time_2);
        const std::int32_t t3 = Utilities::ToMilliseconds(times->Time_3);
        const std::int32_t t4 = Utilities::ToMilliseconds(times->Time_4);
        // The query runs on every third tick only, for example on frames 300, 303 and 306, and
        // stops at T1.
        if (current < t1 && f.Number() % 3 == 0) DashHits(f, row, self);
        if (IsTriggered(t1, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) {
                const auto* t = f.TryGet<lockstep::Transform2D>(self);
                f.Events().PlayerEvent(self, Sim::PlayerEventType::ExtraEvent_1, t ? t->Position : FPVector2{}, t ? t->Rotation : FP::Zero);
                // Holds the character in place from the end of the dash until OnExit.
                c->CurrentSkillPositionLock = true;
            }
        }
        if (IsTriggered(t2, previous, current)) {
            Utilities::CreateEffect(f, kDashActive, EntityRef{}, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::Reaper_Skill_01_Shoot_2, self);
        }
        if (IsTriggered(t3, previous, current)) Circle(f, row, self);
        if (IsTriggered(t4 + 100, previous, current)) {
            // Fetched again, since the circle's actions may have run earlier in this same update.
            Character* c = f.TryGet<Character>(self);
            if (!c) return;
            if (auto* t = f.TryGet<lockstep::Transform2D>(self)) t->Rotation = c->CurrentSkillAngle;
            ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

    // Takes back what Start and the T1 step set on the character. The upper-body aim is left alone
    // because it runs on its own time.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        if (f.Has<TimeCheckProcess>(character.EntityRef)) f.Remove<TimeCheckProcess>(character.EntityRef);
        character.IsJumping = false;
        character.CurrentSkillRotationLock = false;
        character.CurrentSkillPositionLock = false;
    }

private:
    static void Start(Frame& f, Character& character) {
        const EntityRef self = character.EntityRef;
        auto* transform = f.TryGet<lockstep::Transform2D>(self);
        if (!transform) return;
        const FPVector2 p = transform->Position;
        const FP angle = character.CurrentSkillAngle;
        // The navmesh may pull the goal closer than Q_RushRange, for instance when the way is
        // blocked.
        FPVector2 goal = SafePosition(f, p, p + Utilities::GetUp(angle) * Reaper::Q_RushRange);
        character.CurrentSkillRotationLock = true;
        transform->Rotation = angle;
        // Squares are compared to avoid a root: a goal 0.4 away gives 0.16, below 0.25, so the
        // Reaper stays put, while 0.6 gives 0.36 and moves. The rest of the skill runs either way.
        if ((goal - p).SqrMagnitude() < kShortestDash * kShortestDash) goal = p;
        DashTimes times = kDashPlain;
        CharacterBuff* active = nullptr;
        if (TryGetBuff(f, character, BT::ReaperPassiveActive, active) && active)
            times = Reaper::Buff11102_CheckTargetInAngle(f, character) ? kDashFacingPrey : kDashMarking;
        // The speed comes from the full range, not from the shortened path. Over 7 units it is
        // about 28 units per second with T1 near 0.25 s and about 35 with T1 near 0.2 s.
        const MovementProcess move = MoveToPosition(f, self, goal, Reaper::Q_RushRange / times.T1, kDashLayer, false, true);
        // Looked up again instead of reusing the parameter, as starting the move may change the
        // entity's components.
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        c->IsJumping = true;
        if (Player* player = f.TryGet<Player>(self)) {
            // The aim follows the angle the move really took, which can differ from the skill
            // angle once the goal was adjusted.
            player->UpperTargetAngle = move.MoveAngle;
            player->UpperTargetTime = times.T2 + kUpperExtra;
        }
        // Every field is written: an earlier dash may have left its component behind.
        TimeCheckProcess marks;
        marks.Time_1 = times.T1;
        marks.Time_2 = times.T2;
        marks.Time_3 = times.T3;
        marks.Time_4 = times.T4;
        marks.Time_5 = FP::Zero;
        // An existing component is overwritten in place; a new one is added only when there is
        // none.
        if (TimeCheckProcess* old = f.TryGet<TimeCheckProcess>(self)) *old = marks;
        else f.Add(self, marks);
        Utilities::CreateEffect(f, kDashBegin, self, FPVector2{}, angle, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Reaper_Skill_01_Shoot_1, self);
    }

    // Struck marked or not: the mark's own effect first, then the actions and the hit effect.
    static void Strike(Frame& f, EntityRef self, EntityRef e, std::span<const SkillAction> actions) {
        CharacterBuff* marker = nullptr;
        // Must come before the actions: they may kill the target or strip its mark, and the test
        // would then fail.
        if (HoldsMarkFrom(f, e, self, marker)) Utilities::CreateEffect(f, kMarkedHit, e, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
        // Without actions nothing is applied, yet the hit effect still shows.
        if (Character* target = f.TryGet<Character>(e); target && !actions.empty()) SkillScripts::ProcessSkillActions(f, *target, self, actions);
        Utilities::CreateEffect(f, kStruck, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
    }

    // Checked anew for every hit because earlier strikes in the same loop can remove an entity or
    // change whether it collides.
    static bool Hittable(Frame& f, EntityRef self, EntityRef e) {
        if (e == self || !f.Has<lockstep::Transform2D>(e)) return false;
        const Character* source = f.TryGet<Character>(self);
        const Character* target = f.TryGet<Character>(e);
        return source && target && IsCollidable(f, *target, source);
    }

    static void DashHits(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        // Half of MarkerSize goes to the box on both axes, so a size of 3 gives 1.5 and 1.5, and
        // the box is turned to the aim.
        const FP half = FP::FromRaw(row->MarkerSize.RawFP) / FP(2);
        const std::vector<EntityRef> hits =
            Query(f, PositionOf(f, self), c->CurrentSkillAngle, lockstep::Shape2D::Box(FPVector2{half, half}));
        Actions actions{};
        // -1 means not looked up yet. The row is resolved at the first real hit and reused for the
        // others; 0 means it was looked up and has no actions.
        std::int32_t n = -1;
        for (const EntityRef e : hits) {
            if (!Hittable(f, self, e)) continue;
            // The strike in the previous pass may have changed or removed the Reaper itself, so
            // the pointer is renewed each time round.
            c = f.TryGet<Character>(self);
            if (!c) return;
            lockstep::HeapList<EntityRef> affected;
            // The list of those already struck is made only when a first target turns up.
            if (!f.TryResolveList(c->FireAffectedEntities(), affected)) {
                c->SetFireAffectedEntities(f.AllocateList<EntityRef>(8));
                affected = f.ResolveList(c->FireAffectedEntities());
            }
            // The boxes of successive queries overlap, so without this test one enemy would be
            // struck several times in a single dash.
            if (affected.Contains(e)) continue;
            if (n < 0) n = ReaperEventActions(f, row, *c, 0, actions);
            Strike(f, self, e, Span(actions, std::max(n, 0)));
            // The list is resolved again because the strike may have released or moved it; if it
            // is gone, the hit is not recorded.
            if (Character* again = f.TryGet<Character>(self); again && f.TryResolveList(again->FireAffectedEntities(), affected)) affected.Add(e);
        }
    }

    // The affected list is deliberately not consulted, so an enemy already struck on the way is
    // struck again here.
    static void Circle(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        Player* player = f.TryGet<Player>(self);
        if (!c) return;
        // The circle's size is the skill-1 slot's row (its grade, else grade 1).
        const ::SkillTableRow* slotRow = player ? GetRowWithFallback(player->PilotSkill1) : row;
        // Only the size comes from the slot's row. The actions below still come from the playing
        // row, and that row also gives the size when the slot has none.
        if (!slotRow) slotRow = row;
        if (!slotRow) return;
        // MarkerSize is used whole as the radius, whereas DashHits halves it for its box.
        const FP radius = FP::FromRaw(slotRow->MarkerSize.RawFP);
        const std::vector<EntityRef> hits = Query(f, PositionOf(f, self), FP::Zero, lockstep::Shape2D::Circle(radius));
        Actions actions{};
        std::int32_t n = -1;
        for (const EntityRef e : hits) {
            if (!Hittable(f, self, e)) continue;
            // Hittable has just confirmed that the Reaper's character exists, so the lookup is
            // dereferenced directly. Event row 1 holds the circle's actions and row 0 those of the
            // dash.
            if (n < 0) n = ReaperEventActions(f, row, *f.TryGet<Character>(self), 1, actions);
            Strike(f, self, e, Span(actions, std::max(n, 0)));
        }
    }
};

// The wraith slash: the wraith form at once, a frontal arc at 499 ms, the end at 699 ms.
class Skill11102 final : public Skill {
public:
    static constexpr std::int32_t Id = 11102;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kSlashUpperTime;
                Actions actions{};
                // Event row 0 is applied to the Reaper itself at the start; row 1 is kept for the
                // enemies that Slash hits.
                const std::int32_t n = ReaperEventActions(f, row, character, 0, actions);
                if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
                f.Events().TransformSoundEventByType(Sim::SoundType::Reaper_Skill_02_Casting_1, self);
                f.Events().TransformSoundEventByType(Sim::SoundType::Reaper_Skill_02_Casting_2, self);
            }
        }
        if (IsTriggered(Utilities::ToMilliseconds(Reaper::W_WraithFormEndTime), previous, current)) Slash(f, row, self);
        if (IsTriggered(Utilities::ToMilliseconds(Reaper::W_SkillEndTime), previous, current)) {
            // The slash may have cost the Reaper its character, so the exit uses a fresh lookup.
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Slash(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        const FP angle = c->CurrentSkillAngle;
        // The arc is built from the row's MarkerSize and DistanceMax, and the query turns it to
        // the skill angle.
        const lockstep::Shape2D arc =
            ArcPolygons::GetArcPolygon(f, FP::FromRaw(row->MarkerSize.RawFP), FP::FromRaw(row->DistanceMax.RawFP));
        const std::vector<EntityRef> hits = Query(f, PositionOf(f, self), angle, arc);
        Actions actions{};
        std::int32_t n = -1;
        for (const EntityRef e : hits) {
            if (e == self || !f.Has<lockstep::Transform2D>(e)) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            // The same tests as Hittable in the dash, written out because source and target are
            // both needed below.
            if (!source || !target || !IsCollidable(f, *target, source)) continue;
            if (n < 0) n = ReaperEventActions(f, row, *source, 1, actions);
            if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            // Shown for each enemy hit, even when the row gave no actions.
            Utilities::CreateEffect(f, kSlashHit, e, PositionOf(f, e), FP::Zero, FP::Zero, self, false, false);
        }
        // The swing's own effect and sound come once, after the hits, and also when nobody was
        // struck.
        Utilities::CreateEffect(f, kSlashBegin, self, FPVector2{}, angle, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Reaper_Skill_02_Shoot, self);
    }
};

// These ids choose which hooks an entry runs. As ChangeBuff switches its type, one passive entry
// passes from 11100 to 11102, then 11101, and back to 11100; 11106 is the separate speed entry.
RK_REGISTER_BUFF(Buff11100, 11100);
RK_REGISTER_BUFF(Buff11101, 11101);
RK_REGISTER_BUFF(Buff11102, 11102);
RK_REGISTER_BUFF(Buff11106, 11106);
RK_REGISTER_SKILL(Skill11101, Skill11101::Id);
RK_REGISTER_SKILL(Skill11102, Skill11102::Id);

}  // namespace Sim
