// Pilot 129: the flat cut off every hit she takes (buff 12900: a fraction of her maximum HP,
// leaving at least 1), the cut and its shockwave that spares whom the cut struck (skill 12901,
// the struck list in Sim::EntityListHolder kept by buff 12901, projectile kind 12901) and the
// circle whose ring and core take different event rows (skill 12902).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/HeapCollections.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using BlackKnight = Pilots::BlackKnight;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kSkillQuery = 6;
constexpr std::int32_t kListCapacity = 8;

constexpr std::int32_t kHitBlunt = 117;
// Each skill has a pair of effect ids: one shown at its 0 ms mark and one shown when its hits are
// resolved.
constexpr std::int32_t kCutWarning = 532, kCutActive = 533, kCircleWarning = 534, kCircleActive = 535;
const std::string kCutHitSound = "Pilots/sfx_blackknight_skill01_hit";



// Binds the pilot's name for the shared helper. The return value is the number of entries filled
// in `out`; callers pass it to Span so that the unused tail of the array is not applied. `index`
// picks the event row: 0 for the cut or the core, 1 for the shockwave or the ring.
std::int32_t EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return SkillScripts::EventActions("BlackKnight", f, row, character, index, out);
}


// The hits of one query, each entity once, in query order.
std::vector<EntityRef> Query(Frame& f, FPVector2 at, FP rotation, const lockstep::Shape2D& shape) {
    return QueryEntities(f, at, rotation, shape, Projectiles::kHittableLayerMask, kSkillQuery);
}

bool Contains(const std::vector<EntityRef>& list, EntityRef e) { return std::find(list.begin(), list.end(), e) != list.end(); }

// The marks of the two time lines, from the tuning values.
const std::int32_t kCutMark = Utilities::ToMilliseconds(BlackKnight::Q_PreDelay);
// The three spans are added before the conversion, so rounding happens once on the total and not
// once per span.
const std::int32_t kShockwaveMark =
    Utilities::ToMilliseconds(BlackKnight::Q_PreDelay + BlackKnight::Q_AttackTime + BlackKnight::Q_ExtraDelay);
const std::int32_t kCircleMark = Utilities::ToMilliseconds(BlackKnight::W_PreDelay);
const std::int32_t kCircleEndMark = Utilities::ToMilliseconds(BlackKnight::W_PreDelay + BlackKnight::W_AttackTime);

}  // namespace

namespace Pilots {

// Adds buff 12901 but makes no list yet; the list appears with that buff's first OnUpdate. The
// early return keeps a repeated Initialize from stacking a second holder buff.
void BlackKnight::Initialize(Frame& f, Character& character, Player&) const {
    if (IsBuffExists(f, character, BT::BlackKnightSkill1ListHolder)) return;
    AddBuff(f, character, BT::BlackKnightSkill1ListHolder, character.EntityRef, NullableFP(), FP::Zero, -1, 0, 0);
}

}  // namespace Pilots

// The passive: every hit she takes loses floor(max HP x Value), leaving at least 1 (also of a
// hit of 0).
class Buff12900 final : public Buff {
public:
    // Runs after the base reaction and lowers damage.Value in place. The maximum HP is read from
    // the buff's source, and the hit is left as it is when that entity lacks Character or Health.
    // Example: Max 4001 and Value 0.25 give 1000.25, floored to 1000; a hit of 1500 becomes 500,
    // while a hit of 800 would become -200 and is raised to 1.
    void OnDamageTaken(Frame& f, CharacterBuff& buff, DamageInfo& damage) const override {
        Buff::OnDamageTaken(f, buff, damage);
        const Health* health = f.TryGet<Health>(buff.Source);
        if (!f.Has<Character>(buff.Source) || !health) return;
        const FP cut = FP(lockstep::FPMath::FloorToInt(FP(health->Max) * buff.Value));
        damage.Value = std::max(FP::One, damage.Value - cut);
    }
};

// The holder of the struck list: the list component is made on the next update whenever it is
// missing, and taken off when she goes down.
class Buff12901 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        Buff::OnUpdate(f, buff, character);
        // The test keeps the list single: a second Init would overwrite the stored pointer and
        // leave the first allocation with no owner.
        if (!f.Has<EntityListHolder>(character.EntityRef)) Init(f, character.EntityRef);
    }
    void OnChangedBattleState(Frame& f, CharacterBuff& buff, Character& character, Player& player, Sim::PlayerBattleState previous,
                              Sim::PlayerBattleState next) const override {
        Buff::OnChangedBattleState(f, buff, character, player, previous, next);
        // Other state changes leave the list alone. If the buff is updated again after this,
        // OnUpdate makes a new, empty list.
        if (next == Sim::PlayerBattleState::PreKnockdown) Remove(f, character.EntityRef);
    }

    // The list lives in the frame's heap and the component holds its pointer, so the component
    // owns it. Call this when the entity has no holder, and pair it with Remove.
    static void Init(Frame& f, EntityRef self) {
        EntityListHolder holder;
        holder.EntitiesPtr = f.AllocateList<EntityRef>(kListCapacity);
        f.Add(self, holder);
    }
    // Frees the list before dropping the component, because the component holds the pointer needed
    // to free it. A second call finds no holder and does nothing.
    static void Remove(Frame& f, EntityRef self) {
        EntityListHolder* holder = f.TryGet<EntityListHolder>(self);
        if (!holder || holder->EntitiesPtr.Ptr == 0) return;
        f.FreeCollection(holder->EntitiesPtr);
        f.Remove<EntityListHolder>(self);
    }
};

// The shockwave: the base contact rules, but whom the cut struck (her list) is spared.
class BlackKnight_Projectile final : public Projectiles::StraightProjectile {
public:
    // The list is read at the moment of contact, not copied at launch. If the cut struck A and the
    // wave then meets A and C, A returns early and C goes to the base rules. When the source has
    // lost its Character or its holder, as after going down, the wave applies nothing to anyone.
    // When the holder is there but its list does not resolve, nobody is spared.
    void OnProcessSkillActions(Frame& f, Projectile& projectile, Character& target) const override {
        const EntityRef source = projectile.Source;
        const EntityListHolder* holder = f.TryGet<EntityListHolder>(source);
        if (!f.Has<Character>(source) || !holder) return;
        lockstep::HeapList<EntityRef> struck;
        if (f.TryResolveList(holder->EntitiesPtr, struck)) {
            for (std::int32_t i = 0; i < struck.Count(); ++i)
                if (*struck.GetPointer(i) == target.EntityRef) return;
        }
        StraightProjectile::OnProcessSkillActions(f, projectile, target);
    }
};

// Skill 1: the warning at 0 ms, the cut at 299 ms, the shockwave from the tip of the reach and
// the end at 549 ms.
class Skill12901 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // The guard takes the last mark of the time line. The unchecked uses of player below count
        // on it having returned for an entity without a Player.
        if (PlaysOnlyForAPlayer(f, character, kShockwaveMark, previous, current)) return;
        Player* player = f.TryGet<Player>(self);
        const FP angle = character.CurrentSkillAngle;
        if (IsTriggered(0, previous, current)) {
            player->UpperTargetAngle = angle;
            player->UpperTargetTime = BlackKnight::Q_PreDelay + BlackKnight::Q_AttackTime + BlackKnight::Q_ExtraDelay;
            character.CurrentSkillPositionLock = true;
            Utilities::CreateEffect(f, kCutWarning, self, PositionOf(f, self), angle, FP::Zero, self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::BlackKnight_Skill_01_Shoot_1, self);
        }
        if (IsTriggered(kCutMark, previous, current)) {
            // Cut has already ended the skill when it returns false. Without this return, a step
            // long enough to cover both marks would still launch the shockwave.
            if (!Cut(f, row, self)) return;
        }
        if (IsTriggered(kShockwaveMark, previous, current)) Shockwave(f, row, self);
    }

private:
    // False when she had no list: the skill has ended.
    static bool Cut(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        // Character is looked up by entity here and again after calls that change the frame, so a
        // component that has gone shows up as null instead of being used through an old pointer.
        Character* c = f.TryGet<Character>(self);
        if (!c) return false;
        const FP angle = c->CurrentSkillAngle;
        Actions actions{};
        const std::int32_t n = EventActions(f, row, *c, 0, actions);
        const FP width = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
        const FP reach = row ? FP::FromRaw(row->DistanceMax.RawFP) : FP::Zero;
        // The hits are gathered before any action is applied, so what happens to one target does
        // not change who else is reached. The box is centred ahead of her by MarkerSize along the
        // skill angle, and a null row gives it zero size.
        const std::vector<EntityRef> hits =
            Query(f, PositionOf(f, self) + Utilities::GetUp(angle) * width, angle, lockstep::Shape2D::Box(FPVector2(width, reach / FP(2))));
        // Without a holder the cut could not record whom it struck, so the skill ends here with no
        // effect, sound or damage. This is the case before buff 12901's first update and after
        // Remove.
        if (!f.Has<EntityListHolder>(self)) {
            if (Character* again = f.TryGet<Character>(self)) ExitSkill(f, *again, Sim::ExitSkillCause::None);
            return false;
        }
        {
            lockstep::HeapList<EntityRef> struck;
            // Drops the previous cut's entries. Otherwise an enemy struck last time but missed now
            // would still be spared by the new shockwave.
            if (f.TryResolveList(f.Get<EntityListHolder>(self)->EntitiesPtr, struck)) struck.Clear();
        }
        Utilities::CreateEffect(f, kCutActive, self, PositionOf(f, self), angle, FP::Zero, self, false, false);
        f.Events().TransformSoundEvent(kCutHitSound, self);
        for (const EntityRef e : hits) {
            if (e == self || !f.Has<lockstep::Transform2D>(e)) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || !IsCollidable(f, *target, source)) continue;
            SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            // The holder and the list are resolved afresh for each target, since the actions just
            // applied may have changed the frame, including her own components. A target is listed
            // once it passes the checks above, whatever damage the actions did.
            if (const EntityListHolder* holder = f.TryGet<EntityListHolder>(self)) {
                lockstep::HeapList<EntityRef> struck;
                if (f.TryResolveList(holder->EntitiesPtr, struck)) struck.Add(e);
            }
            Utilities::CreateEffect(f, kHitBlunt, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
        // A cut that struck nobody also returns true: the list stays empty and the shockwave
        // spares no one.
        return true;
    }

    // Launches the wave with the second event row's actions, then ends the skill. The skill also
    // ends when the row is null or no projectile was created, so she is not left in it.
    static void Shockwave(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        const FP angle = c->CurrentSkillAngle;
        if (row) {
            Actions actions{};
            const std::int32_t n = EventActions(f, row, *c, 1, actions);
            if (Projectile* wave =
                    Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), angle, BlackKnight::Q_ShockwaveRange, FP::Zero, EntityRef{})) {
                const EntityRef waveEntity = wave->EntityRef;
                auto* at = f.TryGet<lockstep::Transform2D>(waveEntity);
                if (at && f.Has<lockstep::Transform2D>(self)) {
                    // Moves the new projectile from where Create put it to the far end of the cut.
                    // Example: standing at (0, 0) with an up vector of (0, 1) and a DistanceMax of
                    // 5, the wave starts at (0, 5).
                    at->Position = PositionOf(f, self) + Utilities::GetUp(angle) * FP::FromRaw(row->DistanceMax.RawFP);
                    f.MarkMoved(waveEntity);
                    f.Events().TransformSoundEventByType(Sim::SoundType::BlackKnight_Skill_01_Shoot_2, self);
                }
            }
        }
        if (Character* again = f.TryGet<Character>(self)) ExitSkill(f, *again, Sim::ExitSkillCause::None);
    }
};

// Skill 2: the warning at 0 ms, the circle at 399 ms (the inner circle takes the first event row,
// the ring out to MarkerSize the second), the end at 499 ms.
class Skill12902 final : public Skill {
public:
    // The marks are tested in time order with separate ifs, so a step that covers both the strike
    // and the end still strikes before the skill exits.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (PlaysOnlyForAPlayer(f, character, kCircleEndMark, previous, current)) return;
        Player* player = f.TryGet<Player>(self);
        const FP angle = character.CurrentSkillAngle;
        if (IsTriggered(0, previous, current)) {
            player->UpperTargetAngle = angle;
            player->UpperTargetTime = BlackKnight::W_PreDelay + BlackKnight::W_AttackTime;
            Utilities::CreateEffect(f, kCircleWarning, self, FPVector2{}, angle, FP::Zero, self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::BlackKnight_Skill_02_Shoot_1, self);
        }
        if (IsTriggered(kCircleMark, previous, current)) Strike(f, row, self);
        if (IsTriggered(kCircleEndMark, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    // Runs two circle queries around her and sorts targets by membership, so a body in both
    // circles takes one set of actions, not two.
    static void Strike(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        const FP angle = c->CurrentSkillAngle;
        Actions core{}, ring{};
        const std::int32_t nCore = EventActions(f, row, *c, 0, core);
        const std::int32_t nRing = EventActions(f, row, *c, 1, ring);
        const FPVector2 at = PositionOf(f, self);
        // The query circle is smaller than the tuned radius by three player radii, so a body near
        // the edge of W_InnerRadius counts as ring. Example: an inner radius of 5 and a player
        // radius of 0.5 give 5 - 1.5 = 3.5. W_InnerRadius must stay above three player radii for
        // the circle to have a positive size.
        const FP innerRadius = BlackKnight::W_InnerRadius - FP(3) * Consts::PlayerRadius;
        const std::vector<EntityRef> inner = Query(f, at, angle, lockstep::Shape2D::Circle(innerRadius));
        const std::vector<EntityRef> outer =
            Query(f, at, angle, lockstep::Shape2D::Circle(row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero));
        Utilities::CreateEffect(f, kCircleActive, self, FPVector2{}, angle, FP::Zero, self, false, false);
        // Walks the outer hits alone; the inner list serves just to classify them. MarkerSize
        // therefore has to cover the inner circle, or a body found only by the inner query would
        // take nothing.
        for (const EntityRef e : outer) {
            if (!f.Has<lockstep::Transform2D>(e)) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || !IsCollidable(f, *target, source) || !IsEnemyTeam(*source, target->Team)) continue;
            // With inner = {A} and outer = {A, B}, A takes the core actions and B the ring
            // actions.
            const bool inRing = !Contains(inner, e);
            SkillScripts::ProcessSkillActions(f, *target, self, inRing ? Span(ring, nRing) : Span(core, nCore));
            Utilities::CreateEffect(f, kHitBlunt, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// The number is the key a behaviour is filed under. Buffs and skills are filed separately, which
// is why 12901 can name both the list holder and the cut; the shockwave is filed by its projectile
// kind.
RK_REGISTER_BUFF(Buff12900, 12900);
RK_REGISTER_BUFF(Buff12901, 12901);
RK_REGISTER_SKILL(Skill12901, 12901);
RK_REGISTER_SKILL(Skill12902, 12902);
RK_REGISTER_PROJECTILE(BlackKnight_Projectile, Sim::ProjectileType::BlackKnightProjectile);

}  // namespace Sim
