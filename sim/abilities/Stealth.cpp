// Robot 208: the slash passive (ready buff 20800, charging buff 20801), the fan slash (skill
// 20801: a narrow centre arc and two side arcs, twice at the highest grade) and the sneak (skill
// 20802 and its state buff 20802, ended by another skill or by damage).
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/ArcPolygons.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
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

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kSkillQuery = 6;
// Effect numbers handed to CreateEffect: 124 is shown at each character an arc hits, 337 and 338
// go with the first and second slash, 339 with the sneak's cast and 341 with each character the
// passive strikes.
constexpr std::int32_t kHitEffect = 124;
constexpr std::int32_t kSlashEffect = 337;
constexpr std::int32_t kSecondSlashEffect = 338;
constexpr std::int32_t kSneakCastEffect = 339;
constexpr std::int32_t kPassiveEffect = 341;
// Arc widths in degrees. With each arc centred on its rotation, the centre covers 20 degrees to
// either side of the aim and a side arc 50 degrees to either side of its own 70, so it runs from
// about 20 to 120. The three then meet edge to edge and span about 240 degrees. Changing one width
// or the turn opens a gap or an overlap.
constexpr FP kCentreArc = FP(40);
constexpr FP kSideArc = FP(100);
// The side arcs turn about 70 degrees (raw 80010 rad) to either side of the aim.
constexpr FP kSideTurn = FP::FromRaw(80010);
// Raw fixed point with 65536 as 1: 65500 is just under 1 and 45850 about 0.7. OnUpdate stores one
// of them in UpperTargetTime when the slash starts.
constexpr FP kUpperTimeTopGrade = FP::FromRaw(65500);
constexpr FP kUpperTime = FP::FromRaw(45850);




// Finds the hit list whose handle is kept on the Character, so Slash, Arc and Passive all work on
// the same list through the entity. The result is the caller's own list variable, now resolved, or
// null when the entity is no character or no list can be had.
lockstep::HeapList<EntityRef>* HitList(Frame& f, EntityRef self, lockstep::HeapList<EntityRef>& list) {
    Character* c = f.TryGet<Character>(self);
    if (!c) return nullptr;
    if (!f.TryResolveList(c->FireAffectedEntities(), list)) {
        // The list is made on first use, or again when the old handle no longer resolves. The new
        // handle is stored on the character before the second lookup, so later calls find this
        // list and do not allocate another.
        c->SetFireAffectedEntities(f.AllocateList<EntityRef>(8));
        if (!f.TryResolveList(c->FireAffectedEntities(), list)) return nullptr;
    }
    return &list;
}

// One arc of the slash: every character with a transform in it that is not the Stealth, is
// collidable for it and is not yet in the hit list gets the actions, joins the list and shows
// the hit effect.
void Arc(Frame& f, EntityRef self, FP arc, FP distance, FP rotation, std::span<const SkillAction> actions) {
    const lockstep::Shape2D shape = ArcPolygons::GetArcPolygon(f, arc, distance);
    // A shape of type None has no area to query, so the arc hits no one.
    if (shape.Type == lockstep::ShapeType2D::None) return;
    const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(f, PositionOf(f, self), rotation, shape, Projectiles::kHittableLayerMask, kSkillQuery);
    for (const lockstep::Hit2D& hit : hits) {
        const EntityRef e = hit.Entity;
        if (!e.IsValid() || e == self || !f.Has<lockstep::Transform2D>(e)) continue;
        // Both pointers are fetched again for each hit, since the actions run on an earlier hit
        // may have changed or removed either component.
        Character* source = f.TryGet<Character>(self);
        Character* target = f.TryGet<Character>(e);
        if (!source || !target || !IsCollidable(f, *target, source)) continue;
        lockstep::HeapList<EntityRef> list;
        // The list is shared by the three arcs of one slash, so a character touching both the
        // centre and a side arc is struck once, by whichever arc runs first.
        if (!HitList(f, self, list) || list.Contains(e)) continue;
        if (!actions.empty()) SkillScripts::ProcessSkillActions(f, *target, self, actions);
        // The list is looked up again because the actions ran in between. The character joins it
        // even when the arc has no actions, so the passive still counts it as struck.
        if (HitList(f, self, list)) list.Add(e);
        Utilities::CreateEffect(f, kHitEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
    }
}

// The passive on the slash's hit list: the ready buff's event on every Normal character that is
// no player with its shield up; when any was affected the passive starts charging.
void Passive(Frame& f, EntityRef self) {
    // Runs after the arcs of a slash and does nothing unless the ready buff is present, so while
    // the passive charges a slash has only its own actions.
    Character* c = f.TryGet<Character>(self);
    CharacterBuff* ready = nullptr;
    if (!c || !TryGetBuff(f, *c, BT::StealthPassiveReady, ready) || !ready) return;
    // A copy, because the actions run below may move or remove the buff entry. Its Value holds the
    // number of the event row to apply, and its skill fields are passed on when the actions are
    // built.
    const CharacterBuff buff = *ready;
    const std::int32_t id = buff.Value.AsInt();
    const auto& table = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = table ? table->GetByEventID(id) : nullptr;
    if (!eventRow) {
        Diagnostics::LogErrorOnce("Stealth.Value." + std::to_string(id),
                                  rk::Log::Prefix("Stealth", "Passive") + "StealthPassiveReady names the event row " + std::to_string(id) +
                                      ", which does not exist; the step is skipped");
        return;
    }
    Actions actions{};
    const std::int32_t n = SkillScripts::GetSkillActions(f, *c, *eventRow, buff.SkillID, buff.SubValue, buff.SkillType, actions);
    lockstep::HeapList<EntityRef> list;
    if (!HitList(f, self, list)) return;
    std::vector<EntityRef> struck;
    // The entities are copied out first, so the loop below does not depend on the hit list while
    // the actions run.
    for (std::int32_t i = 0; i < list.Count(); ++i) struck.push_back(list[i]);
    bool affected = false;
    for (const EntityRef e : struck) {
        Character* target = f.TryGet<Character>(e);
        if (!target || target->Type != Sim::CharacterType::Normal) continue;
        // A player with Shield at 1 or more is passed over. A Normal character without a Player
        // component has no shield to test and goes on.
        if (const Player* p = f.TryGet<Player>(e); p && p->Shield >= 1) continue;
        // With no actions the effect is still shown and the character still counts as affected, so
        // the passive is spent all the same.
        if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
        Utilities::CreateEffect(f, kPassiveEffect, e, FPVector2{}, FP::Zero, FP::Zero, EntityRef{}, false, false);
        affected = true;
    }
    if (!affected) return;
    // Character and buff are looked up again, as the actions may have invalidated both pointers.
    // If the ready buff has gone meanwhile, there is nothing to turn into the charging one.
    c = f.TryGet<Character>(self);
    if (!c || !TryGetBuff(f, *c, BT::StealthPassiveReady, ready) || !ready) return;
    const FP cooldown = Robots::Get(Sim::RobotType::Stealth).GetPassiveCooldown(f, self);
    // The ready entry is changed into the charging one for the length of the cooldown.
    // Buff20801::OnDestroy changes it back, so one entry alternates between the two types.
    CharacterBuffOps::ChangeBuff(f, *ready, BT::StealthPassiveCharging, 0, NullableFP(cooldown));
}

}  // namespace

namespace Robots {

// Looks for the state buff that this character gave itself with its current second skill. Only the
// state is removed here: Buff20802::OnDestroy takes the sneak and its slow away, so the three end
// together.
void Stealth::RemoveSneak(Frame& f, Character& character, Player& player) {
    CharacterBuff* state = nullptr;
    if (TryGetBuff(f, character, BT::StealthSkill2_State, character.EntityRef, player.RobotSkill2.ID, state) && state)
        RemoveBuff(f, character, BT::StealthSkill2_State);
}

// Firing the second skill itself leaves the state in place. Any other fire state ends the sneak.
void Stealth::OnSkillFired(Frame& f, Character& character, Player& player, Sim::FireState state) const {
    if (state != Sim::FireState::RobotSkill2) RemoveSneak(f, character, player);
}

void Stealth::OnDamaged(Frame& f, Character& character, Player& player) const { RemoveSneak(f, character, player); }

}  // namespace Robots

// The charging passive: when its time is up the entry stays and turns back into the ready buff.
class Buff20801 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        // Setting cancel keeps the entry from being removed, which the change on the next line
        // relies on, as it rewrites this same entry.
        cancel = true;
        // The empty NullableFP gives the ready buff no duration, where Passive gives the charging
        // one its cooldown.
        CharacterBuffOps::ChangeBuff(f, buff, BT::StealthPassiveReady, buff.EffectType, NullableFP(), FP::Zero, 0);
        f.Events().TransformSoundEvent("Robots/sfx_stealth_skill00_activate", character.EntityRef);
    }
};

// The sneak's state ends, for any reason: the sneak and its slow from skill 2 go with it.
class Buff20802 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff&, Character& character, bool&) const override {
        const EntityRef self = character.EntityRef;
        const Player* player = f.TryGet<Player>(self);
        // The skill number needed to find the two buffs is on the Player, so without one nothing
        // is removed.
        if (!player) return;
        const std::int32_t skillId = player->RobotSkill2.ID;
        RemoveBuff(f, character, BT::Sneak, self, skillId);
        // The character is fetched again because removing the first buff may have changed it.
        if (Character* c = f.TryGet<Character>(self)) RemoveBuff(f, *c, BT::MoveSpeedDown_NoCommonEffect, self, skillId);
    }
};

// The fan slash at Q_Predelay (and again at Q_SecondStrike_Predelay at grade 4); the skill ends
// 100 ms after the last slash.
class Skill20801 final : public Skill {
public:
    static constexpr std::int32_t Id = 20801;

    // The times are milliseconds into the skill, and IsTriggered picks the tick in which a given
    // moment falls between previous and current. The slashes need a Player, but the exit below
    // does not, so any other character still leaves the skill.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // The last decimal digit of the grade number is the grade, so a number ending in 4 is the
        // top one.
        const bool topGrade = character.CurrentSkillGradeID % 10 == 4;
        const std::int32_t first = Utilities::ToMilliseconds(Robots::Stealth::Q_Predelay);
        const std::int32_t second = Utilities::ToMilliseconds(Robots::Stealth::Q_SecondStrike_Predelay);
        if (f.Has<Player>(self)) {
            if (IsTriggered(0, previous, current)) {
                Player* player = f.TryGet<Player>(self);
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = topGrade ? kUpperTimeTopGrade : kUpperTime;
                f.Events().TransformSoundEvent("Robots/sfx_stealth_skill01_shoot_1", self);
            }
            if (IsTriggered(first, previous, current)) Slash(f, row, self, topGrade, false);
            if (topGrade && IsTriggered(second, previous, current)) Slash(f, row, self, true, true);
        }
        // The top grade counts its 100 ms from the second slash. If the first slash came at 300
        // and the second at 600, the skill would end at 700 with grade 4 and at 400 otherwise.
        if (IsTriggered((topGrade ? second : first) + 100, previous, current)) {
            // Fetched again rather than using the parameter, since a slash in this same tick may
            // have changed the character.
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Slash(Frame& f, const ::SkillTableRow* row, EntityRef self, bool topGrade, bool secondSlash) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        lockstep::HeapList<EntityRef> list;
        // Each slash starts with an empty list. Without this the second slash would pass over
        // everyone the first one hit, and the passive would count them again.
        if (HitList(f, self, list)) list.Clear();
        Actions a{}, b{};
        // Event 0 of the row feeds the two side arcs and event 1 the centre arc.
        const std::int32_t na = SkillScripts::EventActions("Stealth", f, row, *c, 0, a);
        const std::int32_t nb = SkillScripts::EventActions("Stealth", f, row, *c, 1, b);
        std::span<const SkillAction> centre = Span(b, nb), side = Span(a, na);
        const FP angle = c->CurrentSkillAngle;
        if (topGrade) {
            // At the top grade each event holds one action per slash: the first slash takes index
            // 0 and the second index 1. With two actions in each event, the second slash uses a[1]
            // at the sides and b[1] in the centre. Lower grades pass all actions of an event.
            const std::int32_t k = secondSlash ? 1 : 0;
            // Both events must have the action at index k, as the one-element subspans below would
            // otherwise reach past the end.
            if (na <= k || nb <= k) {
                Diagnostics::LogErrorOnce("Stealth.Action." + std::to_string(row->SkillGradeID) + "." + std::to_string(k),
                                          rk::Log::Prefix("Stealth", "Slash") + "Skill row " + std::to_string(row->SkillGradeID) +
                                              (k == 0 ? " has no first action" : " has no second action") +
                                              " in both of its events; the slash is skipped");
                return;
            }
            centre = Span(b, nb).subspan(static_cast<std::size_t>(k), 1);
            side = Span(a, na).subspan(static_cast<std::size_t>(k), 1);
        }
        Utilities::CreateEffect(f, secondSlash ? kSecondSlashEffect : kSlashEffect, self, FPVector2{}, angle, FP::Zero, self, false, false);
        if (secondSlash) f.Events().TransformSoundEvent("Robots/sfx_stealth_skill01_shoot_2", self);
        const FP distance = FP::FromRaw(row->DistanceMax.RawFP);
        // The centre goes first, so a character on the border between two arcs gets the centre's
        // actions.
        Arc(f, self, kCentreArc, distance, angle, centre);
        Arc(f, self, kSideArc, distance, angle + kSideTurn, side);
        Arc(f, self, kSideArc, distance, angle - kSideTurn, side);
        // Must come after all three arcs, because it reads the hit list they filled.
        Passive(f, self);
    }
};

// The sneak: a second of casting, then the row's actions on the Stealth itself and its state
// buff for the first action's duration.
class Skill20802 final : public Skill {
public:
    static constexpr std::int32_t Id = 20802;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (PlaysOnlyForAPlayer(f, character, 1000, previous, current)) return;
        if (IsTriggered(0, previous, current)) {
            Utilities::CreateEffect(f, kSneakCastEffect, EntityRef{}, PositionOf(f, self), FP::Zero, FP::Zero, self, false, false);
            f.Events().TransformSoundEvent("Robots/sfx_stealth_skill02_casting", self);
        }
        if (!IsTriggered(1000, previous, current)) return;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Stealth", f, row, character, 0, actions);
        if (n > 0) {
            // The duration and the skill number are copied before the actions run, since those may
            // change the character.
            const NullableFP duration = actions[0].BuffDuration;
            const std::int32_t skillId = character.CurrentSkillID;
            SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
            if (Character* c = f.TryGet<Character>(self)) {
                // The state carries the Stealth as its source and the current skill number.
                // RemoveSneak searches by the same pair, with the number from RobotSkill2, so they
                // have to agree for the sneak to be ended early.
                CharacterBuff* state = AddBuff(f, *c, BT::StealthSkill2_State, self, duration, FP::Zero, skillId, 0, 0);
                // SubTime starts at the full time of the state. A state without a time keeps the
                // zero it was added with.
                if (state && state->Time.HasValue()) state->SubTime = state->Time.Value;
            }
        }
        f.Events().TransformSoundEvent("Robots/sfx_stealth_skill02_shoot", self);
        // The skill ends here even when the row gave no actions and no state was added.
        if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

// The numbers are those of the charging buff and of the sneak's state. The ready buff, 20800, gets
// no behaviour here.
RK_REGISTER_BUFF(Buff20801, 20801);
RK_REGISTER_BUFF(Buff20802, 20802);
RK_REGISTER_SKILL(Skill20801, Skill20801::Id);
RK_REGISTER_SKILL(Skill20802, Skill20802::Id);

}  // namespace Sim
