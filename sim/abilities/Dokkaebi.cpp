// Pilot 128: the cone strike that throws a wisp off every character it reaches (skill 12801,
// sub-object 12802: collected by her, it renews the passive's bonus damage and speed; an enemy
// player treading on it destroys it), and the two casts of skill 2 through one slot (12802 gives
// her its self actions and a 4 s window, buff 12802; the second cast 12882 strikes a circle whose
// inner half uses its own event row).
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
#include "sim/abilities/SubObjects.h"
#include "sim/combat/ArcPolygons.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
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
using Dokkaebi = Pilots::Dokkaebi;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kDokkaebiSkillQuery = 6;
// Player bodies (layer 8), for the wisp's treading test.
constexpr std::int32_t kPlayerBodyMask = 256;
// The walls that stop a thrown wisp (layers 11 and 12), every kind of body and trigger.
constexpr std::int32_t kWispWallMask = 6144;
constexpr std::int32_t kWispCastOptions = lockstep::HitAll;
constexpr FP kDokkaebiDegToRad = FP::FromRaw(1143);

constexpr std::int32_t kHitBluntOffset = 118;
constexpr std::int32_t kSkill1Begin = 516, kSkill1Ready = 519, kSkill1Warning = 520;
constexpr std::int32_t kSkill2Active = 521, kSkill2Begin = 522, kSkill2Ready = 523;

constexpr FP kSkill1UpperTime = FP::FromRaw(39300);  // about 0.5997 s
constexpr FP kSkill2UpperTime = FP::FromRaw(22925);  // about 0.3498 s
constexpr FP kSecondCastUpperTime = FP::FromRaw(39300);
// The second cast is usable this long after the first cast's 200 ms mark.
constexpr FP kSecondCastDelay = FP::_0_5;
constexpr std::int32_t kFirstCastId = 12802, kSecondCastId = 12882;

const std::string kWispTrampledSound = "Pilots/sfx_dokkaebi_skill00_deactivate";



std::int32_t DokkaebiEventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return SkillScripts::EventActions("Dokkaebi", f, row, character, index, out);
}


// The hits of one query, each entity once, in query order.
std::vector<EntityRef> Query(Frame& f, FPVector2 at, FP rotation, const lockstep::Shape2D& shape, std::int32_t mask) {
    return QueryEntities(f, at, rotation, shape, mask, kDokkaebiSkillQuery);
}

// A wisp thrown off the character struck at `at`: 3 to 5 units in a random direction within a
// half turn of the way back to her, stopped at the first wall. The two draws (angle, then
// distance) are taken for every struck character, in every frame kind.
void DropWisp(Frame& f, EntityRef self, std::span<const SkillAction> actions, FPVector2 at) {
    SubObject* wisp = SubObjects::Create(f, self, actions, Sim::SubObjectType::Dokkaebi_Wisp, at, FP::Zero, FP::Zero);
    const FPVector2 back = (PositionOf(f, self) - at).Normalized();
    const std::int32_t a = f.RNG().NextInclusive(-90, 89);
    const std::int32_t w = f.RNG().NextInclusive(3, 5);
    const FPVector2 direction = FPVector2::Rotate(back, FP(a) * kDokkaebiDegToRad);
    const FP throwLength = FP(w);
    FPVector2 destination = at + Utilities::GetUp(Utilities::GetAngle(direction)) * throwLength;
    FP flightTime = Dokkaebi::Wisp_MoveTime;
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    if (const auto hit = f.Physics(map ? map->Physics.get() : nullptr).Linecast(at, at + direction * throwLength, kWispWallMask, kWispCastOptions)) {
        destination = hit->Point;
        flightTime = Dokkaebi::Wisp_MoveTime * (FPVector2::Distance(at, hit->Point) / throwLength);
    }
    if (wisp) {
        wisp->Velocity = destination;  // the wisp's Velocity holds where it lands
        wisp->SubTime = flightTime;
        wisp->SubValue = throwLength;
    }
    Utilities::CreateEffect(f, kHitBluntOffset, EntityRef{}, at, FP::Zero, FP::Zero, EntityRef{}, false, false);
}

// Her passive bonus starts over: the BonusDamage and MoveSpeedUp of the passive's skill are
// taken off and the row the DokkaebiPassive entry's Value names is applied to her again.
void AddPassiveBuffs(Frame& f, EntityRef self) {
    Character* character = f.TryGet<Character>(self);
    const Player* player = f.TryGet<Player>(self);
    CharacterBuff* passive = nullptr;
    if (!character || !player || !TryGetBuff(f, *character, BT::DokkaebiPassive, passive) || !passive) return;
    const CharacterBuff entry = *passive;
    const std::int32_t level = player->PilotLevel;
    const std::int32_t id = entry.Value.AsInt();
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(id) : nullptr;
    if (!eventRow) {
        Diagnostics::LogErrorOnce("Dokkaebi.Value." + std::to_string(id), rk::Log::Prefix("Dokkaebi", "AddPassiveBuffs") +
                                                                             "DokkaebiPassive names the event row " + std::to_string(id) +
                                                                             ", which does not exist; the bonus is not renewed");
        return;
    }
    RemoveBuff(f, *character, BT::BonusDamage, self, entry.SkillID);
    if (Character* again = f.TryGet<Character>(self)) RemoveBuff(f, *again, BT::MoveSpeedUp, self, entry.SkillID);
    Character* again = f.TryGet<Character>(self);
    if (!again) return;
    Actions actions{};
    const std::int32_t n = SkillScripts::GetSkillActions(f, *again, *eventRow, entry.SkillID, level, entry.SkillType, actions);
    SkillScripts::ProcessSkillActions(f, *again, self, Span(actions, std::min<std::int32_t>(n, static_cast<std::int32_t>(kMaxActions))));
}

}  // namespace

namespace Pilots {

Dokkaebi::~Dokkaebi() = default;

}  // namespace Pilots

// The window of the second cast: when it goes, the slot returns to the first cast, on its full
// cooldown when the second cast could have been used at that moment.
class Buff12802 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        Buff::OnDestroy(f, buff, character, cancel);
        Player* player = f.TryGet<Player>(character.EntityRef);
        if (!player) return;
        CharacterSkill& slot = player->PilotSkill2;
        if (IsTotallyUsable(f, slot, character)) slot.SetCooldownByTime(slot.CooldownTime);
        SetID(f, slot, kFirstCastId);
        cancel = false;
    }
};

// Skill 1: the warning at 0 ms, the cone at 400 ms (each struck character throws a wisp), the
// end at 500 ms.
class Skill12801 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        const FP angle = character.CurrentSkillAngle;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kSkill1UpperTime;
            }
            Utilities::CreateEffect(f, kSkill1Ready, self, FPVector2{}, angle, FP::Zero, self, false, false);
            Utilities::CreateEffect(f, kSkill1Warning, self, FPVector2{}, angle, FP::Zero, self, false, false);
        }
        if (IsTriggered(400, previous, current)) Strike(f, row, self);
        if (IsTriggered(500, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Strike(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        const FP angle = c->CurrentSkillAngle;
        Utilities::CreateEffect(f, kSkill1Begin, self, FPVector2{}, angle, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Dokkaebi_Skill_01_Shoot, self);
        if (!row) return;
        Actions actions{};
        const std::int32_t n = DokkaebiEventActions(f, row, *c, 0, actions);
        const lockstep::Shape2D cone = ArcPolygons::GetArcPolygon(f, FP::FromRaw(row->MarkerSize.RawFP), FP::FromRaw(row->DistanceMax.RawFP));
        for (const EntityRef e : Query(f, PositionOf(f, self), angle, cone, Projectiles::kHittableLayerMask)) {
            if (e == self || !f.Has<lockstep::Transform2D>(e)) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || !IsCollidable(f, *target, source)) continue;
            const FPVector2 at = PositionOf(f, e);
            SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            DropWisp(f, self, Span(actions, n), at);
        }
    }
};

// Skill 2, first cast: its self actions and the window at 200 ms, after which the slot holds the
// second cast, usable 0.5 s later; the end at 300 ms.
class Skill12802 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const FP angle = character.CurrentSkillAngle;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kSkill2UpperTime;
            }
            Utilities::CreateEffect(f, kSkill2Ready, self, FPVector2{}, angle, FP::Zero, self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::Dokkaebi_Skill_02_Activate, self);
        }
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) {
                Actions actions{};
                const std::int32_t n = DokkaebiEventActions(f, row, *c, 0, actions);
                AddBuff(f, *c, BT::DokkaebiSkill2_State, self, NullableFP(Dokkaebi::Skill2_Lifetime), FP::Zero, -1, 0, 0);
                if (Character* again = f.TryGet<Character>(self)) SkillScripts::ProcessSkillActions(f, *again, self, Span(actions, n));
                if (Player* player = f.TryGet<Player>(self)) {
                    SetID(f, player->PilotSkill2, kSecondCastId);
                    player->PilotSkill2.SetCooldownByTime(kSecondCastDelay);
                }
            }
        }
        if (IsTriggered(300, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// Skill 2, second cast: the circle at the aimed point at 300 ms (its inner half takes the second
// event row, the rest of it the first), the end at 500 ms. Its end, a cancel included, closes
// the window and takes off the first cast's speed-up.
class Skill12882 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const FP angle = character.CurrentSkillAngle;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kSecondCastUpperTime;
            }
            character.CurrentSkillPositionLock = true;
            Utilities::CreateEffect(f, kSkill2Begin, self, FPVector2{}, angle, FP::Zero, self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::Dokkaebi_Skill_02_Shoot, self);
        }
        if (IsTriggered(300, previous, current)) Strike(f, row, self);
        if (IsTriggered(500, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        character.CurrentSkillPositionLock = false;
        const EntityRef self = character.EntityRef;
        RemoveBuff(f, character, BT::DokkaebiSkill2_State);
        if (Character* again = f.TryGet<Character>(self)) RemoveBuff(f, *again, BT::MoveSpeedUp, self, kFirstCastId);
    }

private:
    static void Strike(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        {
            lockstep::HeapList<EntityRef> affected;
            if (f.TryResolveList(c->FireAffectedEntitiesPtr, affected)) affected.Clear();
        }
        const FP angle = c->CurrentSkillAngle;
        const FPVector2 center = PositionOf(f, self) + Utilities::GetUp(angle) * c->CurrentSkillDistance;
        if (row) {
            Actions outer{}, inner{};
            const std::int32_t nOuter = DokkaebiEventActions(f, row, *c, 0, outer);
            const std::int32_t nInner = DokkaebiEventActions(f, row, *c, 1, inner);
            const FP radius = FP::FromRaw(row->MarkerSize.RawFP);
            std::vector<EntityRef> struck;
            auto hitRing = [&](FP r, bool innerCircle) {
                for (const EntityRef e : Query(f, center, FP::Zero, lockstep::Shape2D::Circle(r), Projectiles::kHittableLayerMask)) {
                    if (e == self || (!innerCircle && std::find(struck.begin(), struck.end(), e) != struck.end())) continue;
                    Character* source = f.TryGet<Character>(self);
                    Character* target = f.TryGet<Character>(e);
                    if (!source || !target || !IsEnemyTeam(*source, target->Team)) continue;
                    if (innerCircle) {
                        struck.push_back(e);
                        lockstep::HeapList<EntityRef> affected;
                        if (f.TryResolveList(source->FireAffectedEntitiesPtr, affected)) affected.Add(e);
                    }
                    SkillScripts::ProcessSkillActions(f, *target, self, innerCircle ? Span(inner, nInner) : Span(outer, nOuter));
                    Utilities::CreateEffect(f, kHitBluntOffset, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
                }
            };
            hitRing(radius * FP::_0_5, true);
            hitRing(radius, false);
        }
        Utilities::CreateEffect(f, kSkill2Active, EntityRef{}, center, angle, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Dokkaebi_Skill_02_Hit, self);
    }
};

// The wisp: flies to its landing point (its Velocity), then lies there until she collects it,
// an enemy player treads on it or its life runs out.
class SubObjects12802 final : public SubObjects {
public:
    void OnCreate(Frame&, EntityRef, SubObject& subObject, lockstep::Transform2D&) const override {
        subObject.TriggerGroup = 4;
        subObject.LifeTime = Dokkaebi::Wisp_LifeTime;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const FP dt = f.DeltaTime();
        if (subObject.SubTime > FP::Zero) {
            subObject.SubTime = subObject.SubTime - dt;
            const FP step = dt * (subObject.SubValue / Dokkaebi::Wisp_MoveTime);
            transform.Position = FPVector2::MoveTowards(transform.Position, subObject.Velocity, step);
            f.MarkMoved(entity);
            return;
        }
        if (subObject.LifeTime <= FP::Zero) {
            f.Destroy(entity);
            return;
        }
        subObject.LifeTime = subObject.LifeTime - dt;
        CheckTrampling(f, entity, subObject.Source, transform.Position);
    }

private:
    // The first player in Normal battle state on the wisp decides: she collects it, an enemy
    // destroys it; teammates pass over it.
    static void CheckTrampling(Frame& f, EntityRef entity, EntityRef self, FPVector2 at) {
        for (const EntityRef e : Query(f, at, FP::Zero, lockstep::Shape2D::Circle(Dokkaebi::Wisp_Radius), kPlayerBodyMask)) {
            const Player* player = f.TryGet<Player>(e);
            const Character* character = f.TryGet<Character>(e);
            if (!player || !character || player->BattleData.State != Sim::PlayerBattleState::Normal) continue;
            if (e == self) {
                AddPassiveBuffs(f, self);
                f.Events().PositionSoundEventByType(Sim::SoundType::Dokkaebi_Skill_02_Hit, self, NullableFPVector2(at));
                f.Destroy(entity);
                return;
            }
            const Character* her = f.TryGet<Character>(self);
            if (her && IsEnemyTeam(*her, character->Team)) {
                f.Events().PositionSoundEvent(kWispTrampledSound, NullableFPVector2(at));
                f.Destroy(entity);
                return;
            }
        }
    }
};

RK_REGISTER_BUFF(Buff12802, 12802);
RK_REGISTER_SKILL(Skill12801, 12801);
RK_REGISTER_SKILL(Skill12802, 12802);
RK_REGISTER_SKILL(Skill12882, 12882);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12802);

}  // namespace Sim
