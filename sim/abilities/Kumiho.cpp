// Pilot 115: the orbit of fox-fire orbs (buff 11500, sub-object 11500) that her pilot skills feed
// and her robot's hits launch (projectile kind 11500), the three-stage combo of skill 1 (11501,
// 11581, 11591; combo buff 11501) and the shot of skill 2 (11502) whose hits apply a row to her.
// Everything registers from this file, which the pilot table links through the class's hooks.
#include <fmt/format.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/HeapCollections.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/SubObjectsShared.h"
#include "sim/combat/BuffBehaviours.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillActions.h"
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
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;
using Kumiho = Pilots::Kumiho;

namespace {

constexpr std::int32_t kStageCastEffect = 265, kShotEffect = 268, kSelfRowEffect = 271, kOrbEndEffect = 272;
// Matches the 250 ms length of a combo stage in PlayStage, so the upper body holds the aim until
// the stage exits. The shot's 0.2 s below ends when skill 2 fires at 200 ms, 10 ms before that
// skill exits.
constexpr FP kStageUpperTime = FP::FromRaw(16375);  // 0.25 s
constexpr FP kShotUpperTime = FP::FromRaw(13100);   // 0.2 s
// Written to an orb when it is created. Launch compares what is left of it to decide which orb
// goes first.
constexpr FP kOrbLifeTime = FP(20);



// Matches only a passive whose source is the character itself. The result points at the stored
// buff, so callers fetch it again after calls that can change buffs, as OnHit and Launch do.
CharacterBuff* OwnPassive(Frame& f, const Character& character) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, BT::KumihoPassive, character.EntityRef, b) ? b : nullptr;
}

// Unlike OwnPassive this does not filter by source. In the combo buff, Value is the stage the slot
// moves to next and SubValue 1 marks a completed combo, which Buff11501 reads when the buff ends.
CharacterBuff* Stack(Frame& f, const Character& character) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, BT::KumihoSkill1_Stack, b) ? b : nullptr;
}

// The passive skill's row (grade 0, else grade 1).
const ::SkillTableRow* PassiveRow(std::int32_t skillId) {
    const auto& skills = Tables::Skill();
    // Null here and null for a missing row look the same to Launch, which logs once and keeps the
    // orb.
    if (!skills) return nullptr;
    const ::SkillTableRow* row = skills->GetBySkillGradeID(CharacterSkill::MakeGradeID(skillId, 0));
    return row ? row : skills->GetBySkillGradeID(CharacterSkill::MakeGradeID(skillId, 1));
}

// One launch: the orb chosen for the target flies at it with row 1150001's actions.
void Launch(Frame& f, Character& character, const CharacterBuff& passive, EntityRef target) {
    const EntityRef self = character.EntityRef;
    const Orbit* orbit = f.TryGet<Orbit>(self);
    if (!orbit) return;
    EntityRef orb;
    FP shortest;
    // Picks the living orb with the least life left, so the one closest to expiring is spent
    // first. Slots that are empty or whose orb is gone are skipped. The comparison is >=, so a tie
    // keeps the earlier slot: with 12, 5 and 5 left, the second slot is launched. The validity
    // test on orb comes first because shortest has no meaning before the first pick.
    for (const EntityRef slot : orbit->Orbs) {
        if (!slot.IsValid() || !f.Exists(slot)) continue;
        const SubObject* s = f.TryGet<SubObject>(slot);
        if (!s || (orb.IsValid() && s->LifeTime >= shortest)) continue;
        orb = slot;
        shortest = s->LifeTime;
    }
    // Leaves before SubTime is written, so a failed launch does not start the delay. The target
    // list is already cleared by then, so another hit is needed to try again.
    if (!orb.IsValid()) return;
    const ::SkillTableRow* row = PassiveRow(passive.SkillID);
    // Without a projectile id there is nothing to create. The error is keyed by skill id, so each
    // such skill is logged once and not on every attempt.
    if (!row || row->ProjectileID <= 0) {
        Diagnostics::LogErrorOnce(fmt::format("Kumiho.Passive.Row{}", passive.SkillID),
                                  fmt::format("[Kumiho.OnUpdate] the passive skill {} has no row with a ProjectileID: no orb is launched",
                                              passive.SkillID));
        return;
    }
    std::vector<SkillAction> actions;
    const auto& events = Tables::SkillEvent();
    if (const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(Kumiho::PassiveOrbEventId) : nullptr) {
        // The actions carry the skill id and level current at launch, but their type is given as
        // PilotPassive and not taken from the skill that is running.
        actions = GetSkillActions(character, eventRow, character.CurrentSkillID, character.CurrentSkillLevel, Sim::SkillType::PilotPassive);
    } else {
        Diagnostics::LogErrorOnce("Kumiho.Passive.Event", fmt::format("[Kumiho.OnUpdate] SkillEvent {} does not exist: the orb flies without actions",
                                                                      Kumiho::PassiveOrbEventId));
    }
    // Angle and distance are measured from the orb, not from the pilot. With the orb at (2, 0) and
    // the target at (5, 4), the flight distance is 5 wherever she stands. This has to be read
    // before the orb is destroyed below.
    const FPVector2 from = PositionOf(f, orb);
    const FPVector2 to = PositionOf(f, target);
    Projectile* shot = Projectiles::Create(f, self, row->ProjectileID, actions, Utilities::GetAngle(to - from), FPVector2::Distance(from, to),
                                           Kumiho::PassiveLaunchOffset, EntityRef{});
    if (!shot) return;  // the creation's error line; the orb stays
    shot->ExtraType = Sim::ExtraType::Curve_KumihoPassive;
    if (Transform2D* t = f.TryGet<Transform2D>(shot->EntityRef)) {
        // Replaces the start position given by the creation with the orb's own, so the shot leaves
        // from where the orb was seen. MarkMoved follows because the transform was written
        // directly.
        t->Position = from;
        f.MarkMoved(shot->EntityRef);
    }
    // Starts the delay between launches. It is written to the stored buff, looked up again here,
    // because the passive parameter is the caller's copy. Buff11500 counts it down, and OnHit and
    // OnUpdate hold back while it is positive.
    if (Character* c = f.TryGet<Character>(self))
        if (CharacterBuff* again = OwnPassive(f, *c)) again->SubTime = Kumiho::PassiveLaunchDelay;
    // The orb goes only after its projectile exists, so the early returns above never cost her an
    // orb.
    f.Destroy(orb);
    f.Events().PositionSoundEventByType(Sim::SoundType::Kumiho_Skill_00_Shoot, self, PositionOf(f, self));
}

// The shared stage time line of skill 1 (stack 0, 1 or 2).
void PlayStage(Frame& f, Character& character, std::int32_t stack, std::int32_t previous, std::int32_t current) {
    const EntityRef self = character.EntityRef;
    // The code below uses player without a null check and relies on this guard having turned away
    // characters without a Player component.
    if (PlaysOnlyForAPlayer(f, character, 250, previous, current)) return;
    Player* player = f.TryGet<Player>(self);
    // Fetched before the slot changes to the next stage at 100 ms, so row stays that of the stage
    // being played: its projectile, its events and its cooldown. The lookup uses the slot's grade,
    // which is why the row handed to the skill classes is ignored.
    const ::SkillTableRow* row = Kumiho::GetSkillRowByStack(f, *player, stack);
    if (!row) {
        // A stage without its row ends at once.
        Diagnostics::LogErrorOnce(fmt::format("Kumiho.Stage{}.{}", stack, player->PilotSkill1.Grade),
                                  fmt::format("[Kumiho.Skill{}] no stage row {} at the slot's grade: the stage ends at once",
                                              Kumiho::Q_SkillIdByStack[stack], Kumiho::Q_SkillIdByStack[stack] * 10 + player->PilotSkill1.Grade));
        ExitSkill(f, character, Sim::ExitSkillCause::None);
        return;
    }
    if (Skill::IsTriggered(0, previous, current)) {
        player->UpperTargetAngle = character.CurrentSkillAngle;
        player->UpperTargetTime = kStageUpperTime;
        Utilities::CreateEffect(f, kStageCastEffect, EntityRef{}, PositionOf(f, self), character.CurrentSkillAngle, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Kumiho_Skill_01_Casting, self);
    }
    if (Skill::IsTriggered(100, previous, current)) {
        // The first stage normally creates the buff with Value zero; later stages find it and keep
        // counting. The lookup that follows is a separate test, so a buff that could not be added
        // skips the stage change but not the shot.
        if (!Stack(f, character)) AddBuff(f, character, BT::KumihoSkill1_Stack, self, NullableFP(Kumiho::Q_SkillDurationTime), FP::Zero, -1, 0, 0);
        if (CharacterBuff* combo = Stack(f, character)) {
            static constexpr Sim::SoundType kShoot[3] = {Sim::SoundType::Kumiho_Skill_01_Shoot1, Sim::SoundType::Kumiho_Skill_01_Shoot2,
                                                         Sim::SoundType::Kumiho_Skill_01_Shoot3};
            f.Events().TransformSoundEventByType(kShoot[stack], self);
            combo->IsActiveEffectDisplay = false;
            // The next stage comes from the buff's counter and not from the stack argument. Over a
            // full combo Value goes 0 to 1, 1 to 2, then 3 wraps to 0, so the third shot already
            // puts the slot back on the first stage.
            std::int32_t next = combo->Value.AsInt() + 1;
            if (next > 2) next = 0;
            combo->Value = FP(next);
            // The slot takes the next stage's id but the cooldown of the stage just fired. After
            // the first shot it holds stage 1 and waits for stage 0's cooldown.
            CharacterSkill& slot = Kumiho::ChangePilotSkill1ByStack(f, *player, next);
            slot.CooldownTime = FP::FromRaw(row->Cooldown.RawFP);
            slot.Cooldown = FP::One;
        }
        // The row's first event travels with the projectile; its second is applied to the pilot
        // herself, whether or not the shot could be created.
        Actions shotActions{}, selfActions{};
        const std::int32_t n0 = SkillScripts::EventActions("Kumiho", f, row, character, 0, shotActions);
        const std::int32_t n1 = SkillScripts::EventActions("Kumiho", f, row, character, 1, selfActions);
        if (Projectile* shot = Projectiles::Create(f, self, row->ProjectileID, Span(shotActions, n0), character.CurrentSkillAngle,
                                                   character.CurrentSkillDistance, FP::Zero, EntityRef{})) {
            // Stores the stage on the projectile, so it can still be told after the slot and the
            // buff have moved on.
            shot->SubValue = FP(stack);
            shot->ExtraType = Sim::ExtraType::Straight_Kumiho_Skill1;
        }
        // Looked up again because the calls above create entities and change buffs, and the old
        // reference is not relied on after them.
        if (Character* c = f.TryGet<Character>(self)) SkillScripts::ProcessSkillActions(f, *c, self, Span(selfActions, n1));
    }
    if (Skill::IsTriggered(250, previous, current)) {
        if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
}

}  // namespace

// ---- the pilot ----

namespace Pilots {

CharacterSkill& Kumiho::ChangePilotSkill1ByStack(Frame& f, Player& player, std::int32_t stack) {
    // An index outside 0 to 2 falls back to the first stage, so -1 and 3 both give stage 0.
    // GetSkillRowByStack answers the same input with null instead.
    const std::int32_t i = stack < 0 || stack > 2 ? 0 : stack;
    SetID(f, player.PilotSkill1, Q_SkillIdByStack[i]);
    return player.PilotSkill1;
}

const ::SkillTableRow* Kumiho::GetSkillRowByStack(Frame&, const Player& player, std::int32_t stack) {
    if (stack < 0 || stack > 2) return nullptr;
    const auto& skills = Tables::Skill();
    // The grade is read from the slot at the time of the call. Stage 1 (11581) at grade 2 is row
    // 115812, by the numbering PlayStage's log uses.
    return skills ? skills->GetBySkillGradeID(CharacterSkill::MakeGradeID(Q_SkillIdByStack[stack], player.PilotSkill1.Grade)) : nullptr;
}

void Kumiho::OnSkillFired(Frame& f, Character& character, Player&, Sim::FireState fireState) const {
    // Robot skills stop here: they spend orbs through OnHit, while the two pilot skills add to the
    // orbit's count.
    if (fireState != Sim::FireState::PilotSkill1 && fireState != Sim::FireState::PilotSkill2) return;
    if (!IsBuffExists(f, character, BT::KumihoPassive)) return;
    if (Orbit* orbit = f.TryGet<Orbit>(character.EntityRef)) orbit->CurrentOrbCount += 1;
}

// Handles two separate cases. A hit of pilot skill 2 applies that skill's second event to her; a
// hit of a robot skill only records its target, and OnUpdate later chooses among the recorded
// targets and launches.
void Kumiho::OnHit(Frame& f, Character& character, Player& player, DamageInfo& damage) const {
    const EntityRef self = character.EntityRef;
    if (!f.Has<Transform2D>(self) || !OwnPassive(f, character)) return;
    if (damage.SkillType == Sim::SkillType::PilotSkill2) {
        const std::vector<SkillAction> actions = [&] {
            const auto events = SkillEventTableExtension::GetSkillEventRows(GetRow(player.PilotSkill2));
            // Index 1 is the second event row, so the list needs at least two entries and that
            // entry must be set. Otherwise the list stays empty and only the effect below plays.
            if (events.size() > 1 && events[1])
                return GetSkillActions(character, events[1], character.CurrentSkillID, character.CurrentSkillLevel, character.CurrentSkillType);
            Diagnostics::LogErrorOnce(fmt::format("Kumiho.Skill2.Event{}", player.PilotSkill2.GradeID()),
                                      fmt::format("[Kumiho.OnHit] Skill row {} has no second event row: the hit applies nothing to her",
                                                  player.PilotSkill2.GradeID()));
            return std::vector<SkillAction>{};
        }();
        if (!actions.empty()) SkillScripts::ProcessSkillActions(f, character, self, actions);
        Utilities::CreateEffect(f, kSelfRowEffect, EntityRef{}, PositionOf(f, self), FP::Zero, FP::Zero, self, false, false);
    }
    // Processing the actions above can change her buffs, so both the character and the passive are
    // fetched again before SubTime is read.
    Character* again = f.TryGet<Character>(self);
    const CharacterBuff* passive = again ? OwnPassive(f, *again) : nullptr;
    // FromRaw(1) is the smallest positive step, so this means "any delay left". The countdown has
    // no floor: 0.01 blocks, while 0 and -3 both let the hit through.
    if (!passive || passive->SubTime >= FP::FromRaw(1)) return;
    // A pilot skill 2 hit ends here after its own part above, so it never records a target.
    if (damage.SkillType != Sim::SkillType::RobotSkill1 && damage.SkillType != Sim::SkillType::RobotSkill2) return;
    const Orbit* orbit = f.TryGet<Orbit>(self);
    if (!orbit || orbit->CurrentOrbCount == 0) return;
    lockstep::HeapList<EntityRef> targets;
    // The list has a fixed capacity; hits beyond it are dropped. The same target may be recorded
    // twice, which does no more than measure it twice in OnUpdate.
    if (f.TryResolveList(orbit->TargetEntities(), targets) && targets.Count() < targets.Capacity()) targets.Add(damage.Target);
}

// Takes the targets that OnHit recorded, picks one within range and launches at most one orb per
// call, however many hits were recorded.
void Kumiho::OnUpdate(Frame& f, Character& character, Player&) const {
    const EntityRef self = character.EntityRef;
    const Orbit* orbit = f.TryGet<Orbit>(self);
    const Transform2D* own = f.TryGet<Transform2D>(self);
    const CharacterBuff* passive = OwnPassive(f, character);
    if (!orbit || !own || !passive) return;
    lockstep::HeapList<EntityRef> targets;
    if (!f.TryResolveList(orbit->TargetEntities(), targets) || targets.Count() == 0) return;
    EntityRef chosen;
    FP chosenDistance;
    bool chosenIsObject = false;
    for (std::int32_t i = 0; i < targets.Count(); ++i) {
        const EntityRef e = targets[i];
        const Transform2D* t = f.TryGet<Transform2D>(e);
        const Character* c = f.TryGet<Character>(e);
        // A target may have been removed since its hit was recorded, so an entry without a
        // transform or character is passed over.
        if (!t || !c) continue;
        const FP distance = FPVector2::Distance(own->Position, t->Position);
        // The limit itself is out of range: a target at exactly PassiveTargetRange is not
        // considered.
        if (distance >= PassiveTargetRange) continue;
        const bool isObject = c->Type == Sim::CharacterType::Object;
        // The validity test comes first because chosenDistance holds nothing useful until a first
        // target is taken.
        if (!chosen.IsValid() || distance < chosenDistance || (chosenIsObject && !isObject)) {
            chosen = e;
            chosenDistance = distance;
            chosenIsObject = isObject;
        }
    }
    // Cleared before the delay is checked and before the launch, so targets do not carry over to a
    // later update, even if no orb flies now.
    targets.Clear();
    if (passive->SubTime >= FP::FromRaw(1) || !chosen.IsValid()) return;
    // Launch creates and destroys entities and writes to the stored passive, so it gets a copy
    // whose SkillID stays readable throughout.
    const CharacterBuff copy = *passive;
    Launch(f, character, copy, chosen);
}

}  // namespace Pilots

// ---- the orbit ----

class Buff11500 final : public Buff2000 {
public:
    // These values configure the orbit that Buff2000 runs; the behaviour added here is the launch
    // timer and the display flag in OnUpdate.
    FP ColliderRadius() const override { return FP::One; }
    FP OrbitalRadius() const override { return FP::FromRaw(117954); }
    std::int32_t MaxOrbSlot() const override { return 3; }
    bool IsTrigger() const override { return false; }
    FP OrbitalSpeed() const override { return FP(120); }
    Sim::SubObjectType orbType() const override { return Sim::SubObjectType::Kumiho_Orb; }

    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        // The position in the buff list is taken while the reference is still good. Buff2000's
        // update may change the list, so the buff is reached through entry afterwards and not
        // through buff.
        const std::int32_t index = IndexOfBuff(f, character, buff);
        if (index < 0) return;
        const EntityRef owner = character.EntityRef;
        const BuffEntryRef entry(f, character, index);
        Buff2000::OnUpdate(f, buff, character);
        CharacterBuff* b = entry.Get(f);
        Character* c = f.TryGet<Character>(owner);
        // The buff or the character may be gone after the base update; then there is no timer left
        // to run.
        if (!b || !c) return;
        // Counts down the delay that Launch set. It runs on below zero, which is why its readers
        // test for a positive value and not for zero.
        b->SubTime = b->SubTime - f.DeltaTime();
        b->IsActiveEffectDisplay = GetOrbCount(f, *c) > 0;
    }
};

// The combo buff ends: unless the combo was completed the slot goes back to the first stage with
// the third stage's cooldown.
class Buff11501 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const override {
        Player* player = f.TryGet<Player>(character.EntityRef);
        // SubValue 1 is set by Skill11591 just before it removes the buff. In that case PlayStage
        // has already dealt with the slot, and resetting it here would start the cooldown again.
        if (!player || buff.SubValue == 1) return;
        // Covers a combo that ran out partway. If she fired only the first stage, the slot goes
        // from stage 1 back to stage 0 and waits the third stage's cooldown, not the first's.
        CharacterSkill& slot = Kumiho::ChangePilotSkill1ByStack(f, *player, 0);
        slot.Cooldown = FP::One;
        if (const ::SkillTableRow* third = Kumiho::GetSkillRowByStack(f, *player, 2)) {
            slot.CooldownTime = FP::FromRaw(third->Cooldown.RawFP);
        } else {
            Diagnostics::LogErrorOnce("Kumiho.Combo.Third", "[Kumiho.Buff11501] no third stage row: the slot keeps its cooldown time");
        }
    }
};

// ---- skill 1: the combo ----

class Skill11501 : public Skill {
public:
    // The row argument is left unnamed because PlayStage finds its own by stage and grade. The
    // later stages derive from this class and differ in the stage number they pass.
    void OnUpdate(Frame& f, const ::SkillTableRow*, Character& character, std::int32_t previous, std::int32_t current) const override {
        PlayStage(f, character, 0, previous, current);
    }
};

class Skill11581 final : public Skill11501 {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow*, Character& character, std::int32_t previous, std::int32_t current) const override {
        PlayStage(f, character, 1, previous, current);
    }
};

class Skill11591 final : public Skill11501 {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow*, Character& character, std::int32_t previous, std::int32_t current) const override {
        PlayStage(f, character, 2, previous, current);
    }
    // The third stage ends the combo without the penalty.
    void OnExit(Frame& f, const ::SkillTableRow* row, Character& character) const override {
        Skill11501::OnExit(f, row, character);
        if (!f.Has<Player>(character.EntityRef)) return;
        CharacterBuff* combo = Stack(f, character);
        if (!combo) return;
        // Must come before RemoveBuff: Buff11501's OnDestroy reads this mark to tell a finished
        // combo from one that ran out.
        combo->SubValue = 1;
        // The source has to be the pilot herself, since PlayStage added the buff with her as its
        // source.
        RemoveBuff(f, character, BT::KumihoSkill1_Stack, character.EntityRef);
    }
};

// ---- skill 2: the shot ----

class Skill11502 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            // Player is optional here, unlike in the combo stages: a character without one skips
            // the upper body aim and still fires.
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kShotUpperTime;
            }
            f.Events().TransformSoundEventByType(Sim::SoundType::Kumiho_Skill_02_Casting, self);
        }
        if (IsTriggered(200, previous, current)) {
            f.Events().TransformSoundEventByType(Sim::SoundType::Kumiho_Skill_02_Shoot, self);
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("Kumiho", f, row, character, 0, actions);
            // Without a row there is no projectile, but the sound, the effect and the exit at 210
            // ms still happen.
            if (row) {
                if (Projectile* shot = Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), character.CurrentSkillAngle,
                                                           character.CurrentSkillDistance, FP::Zero, EntityRef{}))
                    shot->ExtraType = Sim::ExtraType::Straight_Kumiho_Skill2;
            }
            if (Character* c = f.TryGet<Character>(self))
                Utilities::CreateEffect(f, kShotEffect, EntityRef{}, PositionOf(f, self), c->CurrentSkillAngle, FP::Zero, self, false, false);
        }
        if (IsTriggered(210, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// ---- the orb and the projectile kinds ----

class SubObjects11500 final : public SubObjects13 {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, Transform2D& transform) const override {
        // Names SubObjects directly, so SubObjects13's own OnCreate, if it has one, is bypassed.
        // The life time is written after the call so that this value is the one that stands.
        SubObjects::OnCreate(f, source, subObject, transform);
        subObject.LifeTime = kOrbLifeTime;
        f.Events().PositionSoundEventByType(Sim::SoundType::Kumiho_Skill_00_Summon, subObject.Source, transform.Position);
    }
    // Plays the end effect for an orb whose life ran out. A launched orb is removed by Launch,
    // which plays the shoot sound instead.
    void OnBeforeDestroyByLifeTime(Frame& f, EntityRef, SubObject& subObject, Transform2D& transform) const override {
        Utilities::CreateEffect(f, kOrbEndEffect, EntityRef{}, transform.Position, FP::Zero, FP::Zero, subObject.Source, false, false);
    }
};

// The three kinds add nothing to their base flight, curved for the passive orb and straight for
// the others. They are separate classes so that each can be registered under its own projectile
// type.
class Kumiho_PassiveOrb final : public Projectiles::CurveProjectile {};
class Kumiho_SpiritOrb final : public Projectiles::StraightProjectile {};
class Kumiho_Fox final : public Projectiles::StraightProjectile {};

RK_REGISTER_BUFF(Buff11500, 11500);
// The number 11501 is used twice, once for the combo buff here and once for the first stage's
// skill below; the two are registered through different macros.
RK_REGISTER_BUFF(Buff11501, 11501);
RK_REGISTER_SKILL(Skill11501, 11501);
RK_REGISTER_SKILL(Skill11581, 11581);
RK_REGISTER_SKILL(Skill11591, 11591);
RK_REGISTER_SKILL(Skill11502, 11502);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11500);
RK_REGISTER_PROJECTILE(Kumiho_PassiveOrb, Sim::ProjectileType::KumihoPassiveOrb);
RK_REGISTER_PROJECTILE(Kumiho_SpiritOrb, Sim::ProjectileType::KumihoSpiritOrb);
RK_REGISTER_PROJECTILE(Kumiho_Fox, Sim::ProjectileType::KumihoFox);

}  // namespace Sim
