// Pilot 116: the souls (Sim::SajaSoulSystem leaves one where a player kills a player; a Saja takes
// up to three, each for 18 s, faster for each one carried: buffs 11600 and 11601, sub-object
// 11600), the circle that blasts a second after the cast (skill 11601, sub-object 11601) and the
// book that closes on its centre strip and its wider rest (skill 11602, sub-object 11602).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/HeapCollections.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SajaSoulSystem.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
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
using Saja = Pilots::Saja;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kSajaSkillQuery = 6;

constexpr std::int32_t kDrawActive = 277, kDrawHit = 278, kBookActive = 279, kSoulEffect = 280, kBookOuterHit = 118;
constexpr FP kUpperTargetTime = FP::FromRaw(42575);  // about 0.6496 s
constexpr const char* kSoulTakenSound = "Pilots/sfx_saja_skill00_soul_killmarker_disappear";




void ShowEffect(Frame& f, std::int32_t type, FPVector2 at, FP rotation, EntityRef source) {
    Utilities::CreateEffect(f, type, EntityRef{}, at, rotation, FP::Zero, source, false, false);
}

// The entities a skill query finds, each once, in hit order.
std::vector<EntityRef> SajaQuery(Frame& f, FPVector2 at, FP rotation, const lockstep::Shape2D& shape) {
    return QueryEntities(f, at, rotation, shape, Projectiles::kHittableLayerMask, kSajaSkillQuery);
}

// A character the Saja's circle or book may hit: collidable for her, of another team, not her.
Character* Target(Frame& f, EntityRef saja, EntityRef e, bool needsTransform) {
    if (e == saja || (needsTransform && !f.Has<lockstep::Transform2D>(e))) return nullptr;
    Character* target = f.TryGet<Character>(e);
    const Character* source = f.TryGet<Character>(saja);
    if (!target || !source || !IsCollidable(f, *target, source) || !IsEnemyTeam(*source, target->Team)) return nullptr;
    return target;
}

// The actions of the passive row's event `index` for a soul taken (the PilotPassive slot's ID,
// the player's PilotLevel, skill type PilotPassive); none, with one set-up error, without it.
std::int32_t PassiveEventActions(Frame& f, const Character& saja, const Player& player, std::size_t index, Actions& out) {
    const ::SkillTableRow* row = GetRow(player.PilotPassive);
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (index >= events.size() || !events[index]) {
        const std::int32_t key = player.PilotPassive.GradeID();
        Diagnostics::LogErrorOnce("Saja.Passive." + std::to_string(key) + "." + std::to_string(index),
                                  rk::Log::Prefix("Saja", "SubObjects11600.OnTriggerEnter2D") + "Skill row " + std::to_string(key) +
                                      (row ? " has no event " + std::to_string(index + 1) : std::string(" is missing")) +
                                      "; the step is skipped");
        return 0;
    }
    return SkillScripts::GetSkillActions(f, saja, *events[index], player.PilotPassive.ID, player.PilotLevel, Sim::SkillType::PilotPassive, out);
}

// Mark 0 of both skills: the first event row's actions on a circle or book at the aimed point,
// the casting sound and the upper body's turn. The new sub-object, or null.
SubObject* Cast(Frame& f, const ::SkillTableRow* row, Character& character, Sim::SubObjectType type, FP castTime, Sim::SoundType sound) {
    const EntityRef self = character.EntityRef;
    SubObject* placed = nullptr;
    if (row) {
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Saja", f, row, character, 0, actions);
        // The book turns by its first action's cast angle: without one there is no book.
        if (n > 0 || type != Sim::SubObjectType::Saja_Book) {
            const FPVector2 point = PositionOf(f, self) + Utilities::GetUp(character.CurrentSkillAngle) * character.CurrentSkillDistance;
            const FP markerSize = FP::FromRaw(row->MarkerSize.RawFP);
            placed = SubObjects::Create(f, self, Span(actions, std::min<std::int32_t>(n, 3)), type, point, FP::Zero, FP::Zero);
            if (placed) {
                placed->SubSize = markerSize;
                placed->SubTime = castTime;
            }
        }
    }
    f.Events().TransformSoundEventByType(sound, self);
    if (Player* player = f.TryGet<Player>(self)) {
        const Character* c = f.TryGet<Character>(self);
        player->UpperTargetAngle = c ? c->CurrentSkillAngle : FP::Zero;
        player->UpperTargetTime = kUpperTargetTime;
    }
    return placed;
}

// The countdowns of the circle and the book: the life time, the opening when the cast time has
// run out (effect and sound), and the hit and the end when the life time turns negative.
void CountDown(Frame& f, const SubObjects& kind, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform,
               std::int32_t ready, std::int32_t begin, std::int32_t activeEffect, FP effectRotation, Sim::SoundType openSound,
               Sim::SoundType endSound) {
    const FP dt = f.DeltaTime();
    if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - dt;
    if (subObject.SubTime > FP::Zero) subObject.SubTime = subObject.SubTime - dt;
    const EntityRef saja = subObject.Source;
    if (subObject.SubTime <= FP::Zero && subObject.SubValue == FP(ready)) {
        ShowEffect(f, activeEffect, transform.Position, effectRotation, saja);
        subObject.SubValue = FP(begin);
        f.Events().PositionSoundEventByType(openSound, saja, NullableFPVector2(transform.Position));
    }
    if (subObject.LifeTime < FP::Zero) {
        kind.OnAction(f, entity, subObject, transform);
        f.Events().TransformSoundEventByType(endSound, saja);
        f.Destroy(entity);
    }
}

}  // namespace

namespace Pilots {

Saja::~Saja() = default;

std::int32_t Saja::GetSoulCount(Frame& f, const Character& character) {
    lockstep::HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return 0;
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < buffs.Count(); ++i) {
        const CharacterBuff& b = *buffs.GetPointer(i);
        n += b.Type == BT::SajaPassive_Soul && b.IsValid() ? 1 : 0;
    }
    return n;
}

}  // namespace Pilots

void SajaSoulSystem::OnCharacterDestroy(Frame& f, EntityRef source, EntityRef target) {
    if (!f.Has<Player>(source) || !f.Has<Player>(target)) return;
    (void)SubObjects::Create(f, EntityRef{}, {}, Sim::SubObjectType::Saja_Soul, PositionOf(f, target), Saja::SoulColliderSize, FP::Zero);
}

// The passive: the soul count shown, and the move-speed bonus per carried soul (the speed buff
// exists from the first update on, with value 0 while no soul is carried).
class Buff11600 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        CharacterBuff* own = nullptr;
        const std::int32_t count = TryGetBuff(f, character, BT::SajaPassive_Soul, self, own) ? Saja::GetSoulCount(f, character) : 0;
        buff.SubValue = count;
        const FP value = FP(count) * Saja::SajaPassiveSpeedUpPercent;
        CharacterBuff* speed = nullptr;
        if (TryGetBuff(f, character, BT::MoveSpeedUp, self, Saja::SajaPassiveID, speed) && speed) speed->Value = value;
        else (void)AddBuff(f, character, BT::MoveSpeedUp, self, NullableFP(), value, Saja::SajaPassiveID, 0, 0);
    }
};

// A carried soul runs out: the view hears of it unless the Saja is down or going down.
class Buff11601 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff&, Character& character, bool&) const override {
        const EntityRef self = character.EntityRef;
        const Player* player = f.TryGet<Player>(self);
        if (player && (player->BattleData.State == Sim::PlayerBattleState::PreKnockdown ||
                       player->BattleData.State == Sim::PlayerBattleState::Knockdown))
            return;
        f.Events().PlayerActionEvent(self, Sim::PlayerActionType::SajaSoulDestroy);
    }
};

// Skill 1: the circle at the aimed point at 0 ms, the end at 200 ms; the circle outlives it.
class Skill11601 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current))
            Cast(f, row, character, Sim::SubObjectType::Saja_Draw, Saja::DrawCastTime, Sim::SoundType::Saja_Skill_01_Casting);
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// Skill 2: the book at the aimed point at 0 ms, carrying the skill-2 slot's grade row, the end
// at 200 ms; the book outlives it.
class Skill11602 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            SubObject* book = Cast(f, row, character, Sim::SubObjectType::Saja_Book, Saja::BookCastTime, Sim::SoundType::Saja_Skill_02_Casting);
            if (const Player* player = f.TryGet<Player>(self); book && player) book->GradeId = player->PilotSkill2.GradeID();
        }
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// A soul on the ground: a Saja in the normal state carrying at most two takes it.
class SubObjects11600 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        ShowEffect(f, kSoulEffect, transform.Position, FP::Zero, EntityRef{});
    }

    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const override {
        const EntityRef soul = subObject.EntityRef;
        const EntityRef saja = info.Other;
        // A soul taken earlier in this tick waits for its destruction: it is not taken twice.
        if (info.IsStatic || f.IsDestroyPending(soul)) return;
        const Player* player = f.TryGet<Player>(saja);
        const Character* character = f.TryGet<Character>(saja);
        if (!player || !character || !f.Has<lockstep::Transform2D>(saja)) return;
        if (player->PilotType != Sim::PilotType::Saja || player->BattleData.State != Sim::PlayerBattleState::Normal) return;
        if (Saja::GetSoulCount(f, *character) >= Saja::MaxSouls) return;
        const FPVector2 soulAt = PositionOf(f, soul);
        {
            Character& c = *f.TryGet<Character>(saja);
            (void)AddBuff(f, c, BT::SajaPassive_Soul, saja, NullableFP(Saja::SajaPassiveLifeTime), Saja::SajaPassiveHealPercent,
                          Saja::SajaPassiveID, 0, 0);
        }
        // The passive row's second event on her (its content is data).
        if (const Player* p = f.TryGet<Player>(saja)) {
            Actions actions{};
            const Player copy = *p;
            const std::int32_t n = PassiveEventActions(f, *f.TryGet<Character>(saja), copy, 1, actions);
            if (n > 0) {
                if (Character* c = f.TryGet<Character>(saja)) SkillScripts::ProcessSkillActions(f, *c, saja, Span(actions, n));
            }
        }
        if (Character* c = f.TryGet<Character>(saja)) {
            CharacterBuff* rockStar = nullptr;
            if (TryGetBuff(f, *c, BT::RockStarSkill2MoveSpeedUp, rockStar) && rockStar) rockStar->FPSubValue = FP::_0_5;
        }
        ShowEffect(f, kSoulEffect, soulAt + FPVector2{FP::Zero, FP(4)}, FP::Zero, EntityRef{});
        ShowEffect(f, kSoulEffect, PositionOf(f, saja), FP::Zero, EntityRef{});
        f.Events().PositionSoundEvent(kSoulTakenSound, NullableFPVector2(soulAt));
        f.Destroy(soul);
    }
};

// The circle: active DrawCastTime after the cast, then the blast on every enemy inside.
class SubObjects11601 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        subObject.LifeTime = Saja::DrawCastTime + Saja::DrawTime;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        CountDown(f, *this, entity, subObject, transform, Saja::DrawCastingReady, Saja::DrawCastingBegin, kDrawActive, FP::Zero,
                  Sim::SoundType::Saja_Skill_01_Hit, Sim::SoundType::Saja_Skill_01_Blow);
    }

    void OnAction(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef saja = subObject.Source;
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        for (const EntityRef e : SajaQuery(f, transform.Position, FP::Zero, lockstep::Shape2D::Circle(subObject.SubSize))) {
            Character* target = Target(f, saja, e, true);
            if (!target) continue;
            const FPVector2 at = PositionOf(f, e);
            ShowEffect(f, kDrawHit, at, FP::Zero, saja);
            SkillScripts::ProcessSkillActions(f, *target, saja, std::span<const SkillAction>(actions));
            f.Events().PositionSoundEventByType(Sim::SoundType::Saja_Skill_01_Hit, saja, NullableFPVector2(at));
        }
    }
};

// The book: open BookCastTime after the cast, then it closes on the centre strip (the grade
// row's second event) and the wider rest of its box (the first event).
class SubObjects11602 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        subObject.LifeTime = Saja::BookCloseTime;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        CountDown(f, *this, entity, subObject, transform, Saja::BookCastingReady, Saja::BookCastingBegin, kBookActive,
                  subObject.Actions[0].CastAngle, Sim::SoundType::Saja_Skill_02_Shoot_1, Sim::SoundType::Saja_Skill_02_Shoot_2);
    }

    void OnAction(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef saja = subObject.Source;
        const std::int32_t gradeId = subObject.GradeId;
        const FP rotation = subObject.Actions[0].CastAngle;
        const FPVector2 at = transform.Position;
        const Character* character = f.TryGet<Character>(saja);
        if (!character) return;
        const auto& skills = Tables::Skill();
        const ::SkillTableRow* row = skills ? skills->GetBySkillGradeID(gradeId) : nullptr;
        if (!row) {
            Diagnostics::LogErrorOnce("Saja.Book." + std::to_string(gradeId),
                                      rk::Log::Prefix("Saja", "SubObjects11602.OnAction") + "The book's grade row " + std::to_string(gradeId) +
                                          " is missing; the book hits nobody");
            return;
        }
        const FP outerWidth = FP::FromRaw(row->MarkerSize.RawFP);
        Actions a{}, b{};
        const std::int32_t na = SkillScripts::EventActions("Saja", f, row, *character, 0, a);
        const std::int32_t nb = SkillScripts::EventActions("Saja", f, row, *character, 1, b);
        const FP halfLength = Saja::BookHeight / FP(2);
        const std::vector<EntityRef> inner =
            SajaQuery(f, at, rotation, lockstep::Shape2D::Box(FPVector2{Saja::BookWidth / FP(2), halfLength}));
        for (const EntityRef e : inner) {
            Character* target = Target(f, saja, e, false);
            if (target && nb > 0) SkillScripts::ProcessSkillActions(f, *target, saja, Span(b, nb));
        }
        for (const EntityRef e : SajaQuery(f, at, rotation, lockstep::Shape2D::Box(FPVector2{outerWidth / FP(2), halfLength}))) {
            if (std::find(inner.begin(), inner.end(), e) != inner.end()) continue;
            Character* target = Target(f, saja, e, true);
            if (!target) continue;
            const FPVector2 hitAt = PositionOf(f, e);
            if (na > 0) SkillScripts::ProcessSkillActions(f, *target, saja, Span(a, na));
            ShowEffect(f, kBookOuterHit, hitAt, FP::Zero, EntityRef{});
        }
    }
};

RK_REGISTER_BUFF(Buff11600, 11600);
RK_REGISTER_BUFF(Buff11601, 11601);
RK_REGISTER_SKILL(Skill11601, 11601);
RK_REGISTER_SKILL(Skill11602, 11602);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11600);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11601);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11602);

}  // namespace Sim
