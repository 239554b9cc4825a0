/*
 * Checks the Saja pilot: souls left by killed players, the passive that counts them, and her two
 * delayed area skills, the circle and the book. In SajaMatch the function that applies skill
 * actions is replaced by Record, so effects land in gApplied instead of changing HP, and the raw
 * value of an action tells which event it came from. Tests call buffs, sub-objects and the soul
 * system directly, with Play running a skill and Run driving what it placed. The sync test at the
 * end uses the real actions and its own tables, with four Sajas killing each other while ticks are
 * rolled back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SajaSoulSystem.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/tests/UnitTestSupport.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "sim/model/SkillScript.h"
#include "tables/BuffTables.h"
#include "tables/MatchTables.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace saja_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Saja = Sim::Pilots::Saja;
using Sim::NullableFP;
using unittest::R;

constexpr std::int64_t kOne = 65536;
constexpr std::int32_t kSoulEvent = 1160002;  // the passive's second event: what a soul gives her
constexpr std::int32_t kDrawEvent = 1160101, kBookOuterEvent = 1160201, kBookInnerEvent = 1160202;

const std::string kPrototypes = unittest::Prototypes({
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Saja_Soul|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true}, {"type": "Sim.SubObject"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Saja_Draw|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
    R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/Saja_Book|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]})",
});

// A row with one action whose raw value is the event's own id at every level, so Count can tell
// the events apart whatever level was used.
SkillEventTableRow Event(std::int32_t id) {
    SkillEventTableRow r;
    r.EventID = id;
    r.TypeID = {1};
    r.EffectType = {Enums::Effect{}};
    for (auto& level : r.ValueLevel) level = {R(id)};
    r.BuffDuration = {R(0)};
    return r;
}

// The marker size is raw, so callers scale it by kOne. The key splits into skill and grade: 116022
// is skill 11602 at grade 2.
SkillTableRow Skill(std::int32_t gradeId, std::vector<std::int32_t> events, std::int64_t markerSize) {
    SkillTableRow r;
    r.SkillGradeID = gradeId;
    r.SkillID = gradeId / 10;
    r.Grade = gradeId % 10;
    r.Cooldown = R(kOne);
    r.MarkerSize = R(markerSize);
    r.DistanceMax = R(6 * kOne);
    r.Event = std::move(events);
    return r;
}

// Every action applied, by target, value (each event's value is its own id), source and skill.
struct Applied {
    EntityRef Target, Source;
    std::int64_t Value;
    std::int32_t SkillID;
    Sim::SkillType Type;
};
// Global because the action service is a plain function pointer and Record has no object to write
// to. SajaMatch empties it before each test.
std::vector<Applied> gApplied;
// Stands in for the real action processing: nothing is hurt or healed, so a target can be hit
// repeatedly without dying in the middle of a test.
void Record(Sim::Frame&, Sim::Character& target, EntityRef source, std::span<const Sim::SkillAction> actions) {
    for (const Sim::SkillAction& a : actions) gApplied.push_back({target.EntityRef, source, a.Value.RawValue, a.SkillID, a.SkillType});
}
// Works for events made by Event(), where the raw value equals the id; the sync tables give their
// events other values.
int Count(EntityRef target, std::int32_t event) {
    int n = 0;
    for (const Applied& a : gApplied) n += a.Target == target && a.Value == event;
    return n;
}

struct SajaMatch : ::testing::Test, unittest::UnitMatch {
    // The rows are installed before the match opens and she is spawned. The grades in her slots
    // have to match them: 0, 1 and 2 lead to the keys 116000, 116011 and 116022.
    SajaMatch() {
        m.db.LoadJson(kPrototypes);
        std::vector<SkillEventTableRow> events;
        for (std::int32_t id : {1160001, kSoulEvent, kDrawEvent, kBookOuterEvent, kBookInnerEvent}) events.push_back(Event(id));
        rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::move(events));
        passive = Skill(116000, {1160001, kSoulEvent}, kOne);
        draw = Skill(116011, {kDrawEvent}, 2 * kOne);
        book = Skill(116022, {kBookOuterEvent, kBookInnerEvent}, 4 * kOne);  // the outer box: 4.0 x 4.0
        InstallSkills();
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Record;
        Sim::SetSkillActionServices(services);
        Open({.Playing = false});
        saja = Spawn(V(0, 0), 1, Sim::PilotType::Saja);
        Sim::Set(m.f(), P(saja).PilotPassive, Sim::SkillType::PilotPassive, 11600, 0, 1);
        Sim::Set(m.f(), P(saja).PilotSkill1, Sim::SkillType::PilotSkill1, 11601, 1, 1);
        Sim::Set(m.f(), P(saja).PilotSkill2, Sim::SkillType::PilotSkill2, 11602, 2, 1);
        P(saja).PilotLevel = 3;
    }
    // Replaces the whole table with the three row members as they are now. A test that edits a row
    // has to call this again for lookups to see it.
    void InstallSkills() {
        rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{passive, draw, book});
    }

    EntityRef saja;
    SkillTableRow passive, draw, book;

    // Works on a copy of the shared body options, so the chosen pilot does not leak into later
    // units. Medusa is the default for bystanders, which must not pick up souls.
    EntityRef Spawn(FPVector2 at, std::int32_t team, Sim::PilotType pilot = Sim::PilotType::Medusa) {
        unittest::BodyOptions spec = body;
        spec.Dress = [pilot](Sim::Player& p) { p.PilotType = pilot; };
        return AddUnit(at, team, spec);
    }
    // Puts souls on a character without the pick-up, so neither the carry limit nor the passive's
    // event is involved. The from argument matters to the passive, which looks at whose souls they
    // are.
    void Carry(EntityRef who, int souls, EntityRef from) {
        for (int i = 0; i < souls; ++i)
            Sim::AddBuff(m.f(), C(who), BT::SajaPassive_Soul, from, NullableFP(FP(18)), Saja::SajaPassiveHealPercent, 11600, 0, 0);
    }
    // Makes a soul with no source entity, as the soul system does.
    EntityRef DropSoul(FPVector2 at) {
        Sim::SubObject* soul = Sim::SubObjects::Create(m.f(), EntityRef{}, {}, Sim::SubObjectType::Saja_Soul, at, Saja::SoulColliderSize, FP::Zero);
        EXPECT_NE(soul, nullptr);
        return soul ? soul->EntityRef : EntityRef{};
    }
    // Reports the contact straight to the soul's trigger handler; where the two stand does not
    // matter. The soul has to exist still, though it may already be waiting for destruction.
    void Touch(EntityRef soul, EntityRef who) {
        lockstep::TriggerInfo2D info;
        info.Entity = soul;
        info.Other = who;
        Sim::SubObjects::Get(Sim::SubObjectType::Saja_Soul)->OnTriggerEnter2D(m.f(), info, *m.f().Get<Sim::SubObject>(soul));
    }
    std::vector<EntityRef> Souls() {
        std::vector<EntityRef> out;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            if (s->Type == Sim::SubObjectType::Saja_Soul && !m.f().IsDestroyPending(e)) out.push_back(e);
        });
        return out;
    }
    // Lists the effect types in the order the pool is walked; the tests rely on the newest
    // standing last.
    std::vector<std::int32_t> EffectTypes() {
        std::vector<std::int32_t> out;
        Sim::ForEach(m.f().Global()->Effects, [&](Sim::Effect& e) { out.push_back(e.Type); });
        return out;
    }
    // Plays the skill in ticks of one millisecond until it exits; the exit's current time, -1
    // when it did not exit by 1 s.
    std::int32_t Play(const SkillTableRow& row, FP angle, FP distance) {
        // The current skill is filled in by hand instead of through EnterSkill, so the test
        // chooses level, angle and distance freely and no cooldown is involved.
        Sim::Character& c = C(saja);
        c.CurrentSkillID = row.SkillID;
        c.CurrentSkillGradeID = row.SkillGradeID;
        c.CurrentSkillType = row.SkillID == 11601 ? Sim::SkillType::PilotSkill1 : Sim::SkillType::PilotSkill2;
        c.CurrentSkillLevel = 2;
        c.CurrentSkillAngle = angle;
        c.CurrentSkillDistance = distance;
        const Sim::Skill& skill = *Sim::Skill::Get(row.SkillID);
        for (std::int32_t ms = 0; ms <= 1000; ++ms) {
            // Each call covers the span from the previous millisecond to this one, starting at -1
            // to 0, so the spans join without a gap. The character is fetched anew because the
            // update may change it.
            skill.OnUpdate(m.f(), &row, C(saja), ms - 1, ms);
            if (C(saja).CurrentSkillID == 0) return ms;
        }
        return -1;
    }
    // Returns an invalid reference when there is none. With several of the type the last one found
    // wins, so a test should have finished the earlier one with Run.
    EntityRef Placed(Sim::SubObjectType type) {
        EntityRef found;
        m.f().FilterWithoutCulling<Sim::SubObject>().Each([&](EntityRef e, Sim::SubObject* s) {
            if (s->Type == type) found = e;
        });
        return found;
    }
    // Drives the sub-object tick by tick; the update on which it opened and the one on which it
    // was gone (-1: never).
    std::pair<int, int> Run(EntityRef e) {
        // Looked up before the loop, since the component that names the type disappears with the
        // entity.
        const Sim::SubObjects& kind = *Sim::SubObjects::Get(m.f().Get<Sim::SubObject>(e)->Type);
        int opened = -1;
        for (int update = 1; update < 100; ++update) {
            kind.OnUpdate(m.f(), e, *m.f().Get<Sim::SubObject>(e), *m.f().Get<lockstep::Transform2D>(e));
            // Read before CommitDestroys, while the component is certain to be there. Just the
            // first update with SubValue at one is kept.
            if (opened < 0 && m.f().Get<Sim::SubObject>(e)->SubValue == FP::One) opened = update;
            m.f().CommitDestroys();
            if (!m.f().Exists(e)) return {opened, update};
        }
        return {opened, -1};
    }
};

// ---- the souls ----

TEST_F(SajaMatch, OnlyAPlayerKilledByAPlayerLeavesASoulWhereItFell) {
    // The soul is expected at exactly this place, (3, 4), away from the killer and from the
    // centre.
    const EntityRef victim = Spawn(V(3, 4), 2);
    const EntityRef npc = m.Body(V(-3, 0));  // a killer without a Sim::Player
    const EntityRef crate = m.Body(V(0, 5));
    struct Case {
        const char* Name;
        EntityRef Source, Target;
        bool Soul;
    };
    const Case cases[] = {
        {"a player killed by a player (any pilot)", Spawn(V(9, 9), 3), victim, true},
        {"killed by an entity without a player", npc, victim, false},
        {"killed by nothing (the zone)", EntityRef{}, victim, false},
        {"a destroyed entity without a player", saja, crate, false},
    };
    // Called directly for each case; no one actually dies, so the same victim can serve three
    // times.
    Sim::SajaSoulSystem system;
    for (const Case& k : cases) {
        // Souls stay in the frame between the cases, so the check compares with the number before
        // the call.
        const std::size_t before = Souls().size();
        system.OnCharacterDestroy(m.f(), k.Source, k.Target);
        const std::vector<EntityRef> souls = Souls();
        ASSERT_EQ(souls.size(), before + (k.Soul ? 1 : 0)) << k.Name;
        if (!k.Soul) continue;
        const Sim::SubObject& soul = *m.f().Get<Sim::SubObject>(souls.back());
        EXPECT_EQ(m.f().Get<lockstep::Transform2D>(souls.back())->Position, V(3, 4)) << k.Name;
        // No source: the soul belongs to nobody, neither the killer nor the victim.
        EXPECT_FALSE(soul.Source.IsValid()) << k.Name;
        EXPECT_EQ(soul.TriggerGroup, 4) << k.Name;
        EXPECT_EQ(m.f().Get<lockstep::PhysicsCollider2D>(souls.back())->Shape.Radius, FP::FromRaw(49125)) << k.Name;
        EXPECT_EQ(EffectTypes().back(), 280) << k.Name;
    }
}

TEST_F(SajaMatch, ANormalSajaCarryingAtMostTwoTakesTheSoulAndAFourthStays) {
    const EntityRef other = Spawn(V(1, 0), 1, Sim::PilotType::Mafia);
    struct Case {
        const char* Name;
        EntityRef Who;
        int Carried;
        Sim::PlayerBattleState State;
        bool Taken;
    };
    // The limit is three: with two carried the soul is taken and makes three, with three carried
    // it stays. The knocked-down cases carry none, so it is the state and not the limit that
    // refuses them.
    const Case cases[] = {
        {"no soul yet", saja, 0, Sim::PlayerBattleState::Normal, true},
        {"two carried", saja, 2, Sim::PlayerBattleState::Normal, true},
        {"three carried: the fourth stays", saja, 3, Sim::PlayerBattleState::Normal, false},
        {"knocked down", saja, 0, Sim::PlayerBattleState::Knockdown, false},
        {"about to be knocked down", saja, 0, Sim::PlayerBattleState::PreKnockdown, false},
        {"another pilot", other, 0, Sim::PlayerBattleState::Normal, false},
    };
    for (const Case& k : cases) {
        // Souls from the case before would count towards the limit, so the buffs are emptied
        // before Carry adds this case's number.
        m.f().ResolveList(C(k.Who).Buffs()).Clear();
        P(k.Who).BattleData.State = k.State;
        Carry(k.Who, k.Carried, k.Who);
        gApplied.clear();
        (void)m.f().TakeEvents();
        // Dropped after the earlier events were taken out, so the sounds counted below come from
        // this soul.
        const EntityRef soul = DropSoul(V(2, 3));
        Touch(soul, k.Who);
        EXPECT_EQ(Saja::GetSoulCount(m.f(), C(k.Who)), k.Carried + (k.Taken ? 1 : 0)) << k.Name;
        // A taken soul is marked for destruction at once, which is also what keeps a second
        // character from taking it in the same tick.
        EXPECT_EQ(m.f().IsDestroyPending(soul), k.Taken) << k.Name;
        EXPECT_EQ(Count(k.Who, kSoulEvent), k.Taken ? 1 : 0) << k.Name;
        int sounds = 0;
        for (auto& ev : m.f().TakeEvents())
            if (auto* s = dynamic_cast<Sim::EventPositionSoundEvent*>(ev.get()))
                sounds += s->SoundPath == "Pilots/sfx_saja_skill00_soul_killmarker_disappear" && s->Position.Value == V(2, 3);
        EXPECT_EQ(sounds, k.Taken ? 1 : 0) << k.Name;
        // Removes the taken soul. Refused ones remain, harmless to the later cases because Touch
        // names the soul it means.
        m.f().CommitDestroys();
        P(k.Who).BattleData.State = Sim::PlayerBattleState::Normal;
    }
}

TEST_F(SajaMatch, ATakenSoulIsOneEighteenSecondBuffAndThePassivesSecondEventAtHerLevel) {
    // Put on before the touch, so that its FPSubValue can be checked once the soul is taken.
    Sim::AddBuff(m.f(), C(saja), BT::RockStarSkill2MoveSpeedUp, EntityRef{}, NullableFP(FP(3)), FP::One, 12102, 0, 0);
    const EntityRef soul = DropSoul(V(2, 3));
    Touch(soul, saja);
    Sim::CharacterBuff* b = nullptr;
    // Looked up by source and skill as well as type, so this also proves that the buff names her
    // as its source and the passive as its skill.
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), C(saja), BT::SajaPassive_Soul, saja, 11600, b));
    EXPECT_EQ(b->Time, NullableFP(FP(18)));
    // Raw 9825 is about 0.15.
    EXPECT_EQ(b->Value, FP::FromRaw(9825));
    EXPECT_EQ(b->SubValue, 0);
    // Exactly one action: the first event of the passive, 1160001, is not applied by the pick-up.
    ASSERT_EQ(gApplied.size(), 1u);
    EXPECT_EQ(gApplied[0].Source, saja);
    EXPECT_EQ(gApplied[0].SkillID, 11600);
    EXPECT_EQ(gApplied[0].Type, Sim::SkillType::PilotPassive);
    ASSERT_TRUE(Sim::TryGetBuff(m.f(), C(saja), BT::RockStarSkill2MoveSpeedUp, b));
    EXPECT_EQ(b->FPSubValue, FP::_0_5);
    const std::vector<std::int32_t> effects = EffectTypes();
    ASSERT_GE(effects.size(), 3u);
    EXPECT_EQ(std::vector<std::int32_t>(effects.end() - 3, effects.end()), (std::vector<std::int32_t>{280, 280, 280}));

    // A second Saja touching the same soul in the same tick finds it taken.
    const EntityRef second = Spawn(V(2, 2), 2, Sim::PilotType::Saja);
    // The destruction has not been committed yet, so the soul still exists here and its handler
    // has to refuse by itself.
    Touch(soul, second);
    EXPECT_EQ(Saja::GetSoulCount(m.f(), C(second)), 0);
    // Souls are shared: the second Saja takes the next one.
    Touch(DropSoul(V(5, 5)), second);
    EXPECT_EQ(Saja::GetSoulCount(m.f(), C(second)), 1);
}

TEST_F(SajaMatch, APassiveRowWithoutItsSecondEventIsASetUpErrorAndTheSoulIsStillTaken) {
    // The first event remains, so it is the missing second one that is reported. The row has to be
    // installed again before the touch reads it.
    passive.Event = {1160001};
    InstallSkills();
    // Has to be alive before the touch, since it sees what is logged from here on.
    rk::LogCapture log;
    const EntityRef soul = DropSoul(V(2, 3));
    Touch(soul, saja);
    EXPECT_TRUE(log.Contains("Skill row 116000 has no event 2; the step is skipped"));
    EXPECT_TRUE(gApplied.empty());
    // A missing event costs her the event's effect but not the soul: the buff is added and the
    // soul is used up.
    EXPECT_EQ(Saja::GetSoulCount(m.f(), C(saja)), 1);
    EXPECT_TRUE(m.f().IsDestroyPending(soul));
}

TEST_F(SajaMatch, ThePassiveCountsHerOwnSoulsIntoTheSpeedBuffWhichIsThereFromTheStart) {
    // The first buff on the list; the loop below depends on it staying at index 0.
    Sim::AddBuff(m.f(), C(saja), BT::SajaPassive, saja, NullableFP(), FP::Zero, 11600, 0, 0);
    const EntityRef stranger = Spawn(V(5, 0), 2);
    struct Case {
        const char* Name;
        int Own, Foreign;
        std::int32_t Count;
    };
    // Foreign souls count only beside one of her own.
    const Case cases[] = {{"none", 0, 0, 0}, {"two", 2, 0, 2}, {"only foreign", 0, 1, 0}, {"one and one foreign", 1, 1, 2}};
    for (const Case& k : cases) {
        lockstep::HeapList<Sim::CharacterBuff> list = m.f().ResolveList(C(saja).Buffs());
        // Goes backwards so that a removal does not shift the entries still to come, and stops at
        // 1 to keep the passive. This drops the speed buff too, so every case starts without one.
        for (std::int32_t i = list.Count() - 1; i >= 1; --i) list.RemoveAt(i);
        Carry(saja, k.Own, saja);
        Carry(saja, k.Foreign, stranger);
        for (int tick = 0; tick < 2; ++tick) {  // the second update finds the buff and changes it
            Sim::CharacterBuff& passiveBuff = m.f().ResolveList(C(saja).Buffs())[0];
            // The first update adds the speed buff; the second must change that one, or the count
            // below would be 2.
            Sim::Buff::Get(BT::SajaPassive)->OnUpdate(m.f(), passiveBuff, C(saja));
        }
        EXPECT_EQ(m.f().ResolveList(C(saja).Buffs())[0].SubValue, k.Count) << k.Name;
        int speedBuffs = 0;
        for (const Sim::CharacterBuff& b : m.f().ResolveList(C(saja).Buffs())) {
            if (b.Type != BT::MoveSpeedUp) continue;
            ++speedBuffs;
            // Two souls give 2 * 7860 = 15720 raw, about 0.24. With none the value is zero, yet
            // the buff is still expected to be there.
            EXPECT_EQ(b.Value, FP(k.Count) * FP::FromRaw(7860)) << k.Name;
            EXPECT_EQ(b.SkillID, 11600) << k.Name;
            EXPECT_FALSE(b.Time.HasValue()) << k.Name;
        }
        EXPECT_EQ(speedBuffs, 1) << k.Name;
    }
}

TEST_F(SajaMatch, AnExpiringSoulTellsTheViewUnlessSheIsDown) {
    const Sim::PlayerBattleState states[] = {Sim::PlayerBattleState::Normal, Sim::PlayerBattleState::PreKnockdown,
                                             Sim::PlayerBattleState::Knockdown};
    for (const Sim::PlayerBattleState state : states) {
        P(saja).BattleData.State = state;
        (void)m.f().TakeEvents();
        // A loose buff that is not on her list: OnDestroy is called by hand, so nothing is really
        // removed.
        Sim::CharacterBuff soul;
        soul.Type = BT::SajaPassive_Soul;
        bool cancel = false;
        // The flag would let the handler stop the removal; it has to stay false in all three
        // states.
        Sim::Buff::Get(BT::SajaPassive_Soul)->OnDestroy(m.f(), soul, C(saja), cancel);
        EXPECT_FALSE(cancel);
        int told = 0;
        for (auto& ev : m.f().TakeEvents())
            if (auto* a = dynamic_cast<Sim::EventPlayerActionEvent*>(ev.get()))
                told += a->Source == saja && a->EventType == Sim::PlayerActionType::SajaSoulDestroy;
        // Just the normal state sends the event; both the knocked-down state and the one before it
        // stay silent.
        EXPECT_EQ(told, state == Sim::PlayerBattleState::Normal ? 1 : 0) << static_cast<int>(state);
    }
}

// ---- the circle ----

TEST_F(SajaMatch, TheCircleOpensOnItsSeventhUpdateAndBlastsEveryEnemyInsideOnItsThirtySecond) {
    // The update counts below hold for this tick length alone, so another length stops the test
    // here with a clear cause.
    ASSERT_EQ(m.f().DeltaTime(), FP::FromRaw(2184));
    // The circle has radius 2 around (0, 5): the first stands 1 away, the second exactly 2, the
    // third 4. The mate is 1 away, so it is the team and not the distance that spares it.
    const EntityRef inside = Spawn(V(1, 5), 2), edge = Spawn(V(0, 7), 3), outside = Spawn(V(0, 9), 2), mate = Spawn(V(0, 4), 1);
    EXPECT_EQ(Play(draw, FP::Zero, FP(5)), 200);
    EXPECT_EQ(P(saja).UpperTargetTime, FP::FromRaw(42575));
    const EntityRef circle = Placed(Sim::SubObjectType::Saja_Draw);
    ASSERT_TRUE(circle.IsValid());
    const Sim::SubObject& s = *m.f().Get<Sim::SubObject>(circle);
    EXPECT_EQ(m.f().Get<lockstep::Transform2D>(circle)->Position, V(0, 5));
    EXPECT_EQ(s.SubSize, FP(2));
    EXPECT_EQ(s.SubTime, FP::FromRaw(13107));
    EXPECT_EQ(s.LifeTime, FP::FromRaw(68782));  // 1.0495 s
    EXPECT_EQ(s.Actions[0].Value.RawValue, kDrawEvent);
    // Casting hits nobody; the damage belongs to the circle's last update.
    EXPECT_TRUE(gApplied.empty());
    // The circle outlives its skill; 13107 / 2184 and 68782 / 2184 raw.
    EXPECT_EQ(Run(circle), (std::pair<int, int>{7, 32}));
    EXPECT_EQ(Count(inside, kDrawEvent), 1);
    EXPECT_EQ(Count(edge, kDrawEvent), 1);  // its body reaches into the circle
    EXPECT_EQ(Count(outside, kDrawEvent), 0);
    EXPECT_EQ(Count(mate, kDrawEvent) + Count(saja, kDrawEvent), 0);
}

// ---- the book ----

TEST_F(SajaMatch, TheBookClosesOnItsEighteenthUpdateTheStripTakingTheSecondEventOnly) {
    // Aimed along +x (angle -pi/2): the strip is 1.5 wide across the aim, the outer box 4.0.
    const FP east = FP::FromRaw(-102943);
    // On the line of the aim, so it lies in both boxes; the counts below show that it gets the
    // inner event and not the outer one as well.
    const EntityRef strip = Spawn(FPVector2{FP(5), FP::Zero}, 2);
    // Half the strip is 0.75 and half the outer box 2.0, so a centre at 1.75 lies between the two
    // edges.
    const EntityRef wing = Spawn(FPVector2{FP(5), FP::FromRaw(98304 + 16384)}, 2);  // y 1.75: outside the strip, inside the box
    // At 3 across the aim it is a full unit beyond the edge of the outer box.
    const EntityRef beyond = Spawn(V(5, 3), 3);
    // A team mate standing on the strip, to show that the book passes over her own side.
    const EntityRef mate = Spawn(FPVector2{FP(4), FP::Zero}, 1);
    EXPECT_EQ(Play(book, east, FP(5)), 200);
    const EntityRef b = Placed(Sim::SubObjectType::Saja_Book);
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(m.f().Get<Sim::SubObject>(b)->GradeId, 116022);
    EXPECT_EQ(m.f().Get<Sim::SubObject>(b)->LifeTime, FP::FromRaw(39300));
    // The book builds from the skill fields as they are when it closes (skill 2 has ended).
    EXPECT_EQ(Run(b), (std::pair<int, int>{7, 18}));
    EXPECT_EQ(Count(strip, kBookInnerEvent), 1);
    EXPECT_EQ(Count(strip, kBookOuterEvent), 0);
    EXPECT_EQ(Count(wing, kBookOuterEvent), 1);
    EXPECT_EQ(Count(wing, kBookInnerEvent), 0);
    EXPECT_EQ(Count(beyond, kBookOuterEvent) + Count(beyond, kBookInnerEvent), 0);
    EXPECT_EQ(Count(mate, kBookOuterEvent) + Count(mate, kBookInnerEvent), 0);
    // Zero is what the current skill id holds after the cast has ended, not the id of the book's
    // skill.
    for (const Applied& a : gApplied) EXPECT_EQ(a.SkillID, 0);
    EXPECT_EQ(EffectTypes(), (std::vector<std::int32_t>{279, 118}));
}

TEST_F(SajaMatch, ABookWithoutItsGradeRowOrItsCastEventIsASetUpErrorAndHitsNobody) {
    const EntityRef strip = Spawn(V(0, 5), 2);
    {
        rk::LogCapture log;
        // Play passes the row itself, so the cast still runs; it is the book's own lookup by the
        // slot's grade that fails, with 11602 * 10 + 4 = 116024.
        P(saja).PilotSkill2.Grade = 4;  // no row 116024
        EXPECT_EQ(Play(book, FP::Zero, FP(5)), 200);
        // Without its row the book still lives its full time and removes itself, which also lets
        // the next block expect that no book is there.
        EXPECT_EQ(Run(Placed(Sim::SubObjectType::Saja_Book)).second, 18);
        EXPECT_TRUE(log.Contains("The book's grade row 116024 is missing"));
        EXPECT_TRUE(gApplied.empty());
    }
    {
        rk::LogCapture log;
        // Put back first, so that the missing event is the one thing wrong in this block.
        P(saja).PilotSkill2.Grade = 2;
        book.Event = {};
        InstallSkills();
        EXPECT_EQ(Play(book, FP::Zero, FP(5)), 200);  // no first action to turn it by: no book
        EXPECT_FALSE(Placed(Sim::SubObjectType::Saja_Book).IsValid());
        EXPECT_TRUE(log.Contains("Skill row 116022 has no event 1; the step is skipped"));
    }
    {
        // A grade row with only its first event: the wider box still hits, the strip gets nothing.
        rk::LogCapture log;
        book.Event = {kBookOuterEvent};
        InstallSkills();
        EXPECT_EQ(Play(book, FP::Zero, FP(5)), 200);
        Run(Placed(Sim::SubObjectType::Saja_Book));
        EXPECT_TRUE(log.Contains("Skill row 116022 has no event 2; the step is skipped"));
        // The enemy at (0, 5) is on the strip, where just the second event applies; it does not
        // fall back to the outer event when the second is missing.
        EXPECT_EQ(Count(strip, kBookOuterEvent) + Count(strip, kBookInnerEvent), 0);
    }
}

// ---- under the sync test ----

// Three Sajas with little HP cast at each other; kills leave souls that the survivors walk
// over. Every tick rolled back and simulated again (check distance 15).
using unittest::Triggers;

// Every idle Saja casts her next pilot skill at the nearest other living one every tenth tick,
// then walks towards the nearest soul; the skill time lines and buffs run every tick.
class Caster : public lockstep::SystemBase {
public:
    Caster() : SystemBase("Test.Caster") {}
    // Takes targets, slots and steps from the frame and has no fields, so that a tick simulated
    // again plays out the same.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // Gathered up front, because casts and skill updates below may create or remove entities
        // while the players are being worked through.
        std::vector<EntityRef> players;
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (const EntityRef e : players) {
            Sim::Character* c = f.TryGet<Sim::Character>(e);
            Sim::Player* p = f.TryGet<Sim::Player>(e);
            const auto* t = f.TryGet<lockstep::Transform2D>(e);
            if (!c || !p || !t || c->IsDead.Value) continue;
            const FPVector2 at = t->Position;
            EntityRef aim;
            FP best = FP(1000);
            for (const EntityRef o : players) {
                const Sim::Character* oc = f.TryGet<Sim::Character>(o);
                if (o == e || !oc || oc->IsDead.Value) continue;
                const FP d = FPVector2::Distance(at, f.Get<lockstep::Transform2D>(o)->Position);
                // Strictly nearer, so of two at the same distance the one earlier in the list is
                // kept on every run.
                if (d < best) best = d, aim = o;
            }
            if (c->CurrentSkillID == 0 && f.Number() % 10 == 0 && aim.IsValid()) {
                // The index makes neighbours alternate: on tick 20 index 2 gives (2 + 2) % 2 = 0
                // and casts the circle, index 3 gives 1 and casts the book. On tick 30 they swap.
                Sim::CharacterSkill& slot = (f.Number() / 10 + e.Index) % 2 == 0 ? p->PilotSkill1 : p->PilotSkill2;
                const FPVector2 to = f.Get<lockstep::Transform2D>(aim)->Position - at;
                Sim::EnterSkill(f, *c, slot, Sim::Utilities::GetAngle(to), to.Magnitude());
            }
            if (Sim::Character* again = f.TryGet<Sim::Character>(e)) Sim::Update(f, *again);
            FPVector2 soul;
            FP nearest = FP(1000);
            f.FilterWithoutCulling<Sim::SubObject, lockstep::Transform2D>().Each([&](EntityRef, Sim::SubObject* s, lockstep::Transform2D* st) {
                const FP d = FPVector2::Distance(at, st->Position);
                if (s->Type == Sim::SubObjectType::Saja_Soul && d < nearest) nearest = d, soul = st->Position;
            });
            // Still 1000 means that no soul was found, and zero means she stands on it, where
            // there is no direction to walk in.
            if (nearest < FP(1000) && nearest > FP::Zero) {
                auto& tr = *f.Get<lockstep::Transform2D>(e);
                // At most 0.2 units a tick, and no more than the distance left, so she does not
                // step over the soul and back.
                tr.Position += (soul - at).Normalized() * lockstep::FPMath::Min(nearest, FP::FromRaw(kOne / 5));
            }
        }
        // After the loop, so the buffs of all characters advance exactly once in a tick.
        Sim::CharacterSystemUpdate(f);
    }
};

// Builds a Saja with skills and passive, ready to fight. The hp is her current health out of a
// maximum of 1000, so a weak one can still be healed. The frame's teams dictionary must be set
// beforehand, because SetTeam uses it.
EntityRef MakeSaja(Sim::Frame& f, FPVector2 at, std::int32_t team, std::int32_t hp) {
    const EntityRef e = f.Create();
    f.Add(e, lockstep::Transform2D{at, FP::Zero});
    lockstep::PhysicsCollider2D collider;
    collider.Shape = lockstep::Shape2D::Circle(FP::_0_5);
    collider.Layer = 8;
    f.Add(e, collider);
    Sim::Character c;
    c.EntityRef = e;
    c.MoveSpeed = FP(5);
    c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
    c.FireAffectedEntitiesPtr = f.AllocateList<EntityRef>(8);
    f.Add(e, c);
    Sim::Health h;
    h.Base = h.Max = 1000;
    h.Current = hp;
    f.Add(e, h);
    Sim::Player p;
    p.EntityRef = e;
    p.PlayerRef = Sim::kNoPlayerRef;
    p.PilotType = Sim::PilotType::Saja;
    p.RobotType = Sim::RobotType::RapidFire;
    p.PilotLevel = 1;
    f.Add(e, p);
    Sim::Player& player = *f.Get<Sim::Player>(e);
    Sim::Set(f, player.PilotPassive, Sim::SkillType::PilotPassive, 11600, 0, 1);
    Sim::Set(f, player.PilotSkill1, Sim::SkillType::PilotSkill1, 11601, 1, 1);
    // Grade 1 here, while SajaMatch uses grade 2; InstallSyncTables has the matching row 116021.
    Sim::Set(f, player.PilotSkill2, Sim::SkillType::PilotSkill2, 11602, 1, 1);
    Sim::SetTeam(f, *f.Get<Sim::Character>(e), team);
    Sim::AddBuff(f, *f.Get<Sim::Character>(e), BT::SajaPassive, e, NullableFP(), FP::Zero, 11600, 0, 0);
    return e;
}

// Gives the events real types and amounts in place of the marker values that Event() fills in.
// This is needed because the sync test runs the real actions and not Record.
void InstallSyncTables() {
    RuleSetTableRow rs;
    rs.RuleSetID = 1;
    rs.BaseRule = ::BaseRuleType::BattleRoyale;
    rs.PlayerCount = 1;
    rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{rs});
    // Starts from the marker row and overwrites its type and values; the effect and the zero
    // duration are kept.
    auto event = [](std::int32_t id, std::int32_t type, std::int64_t value) {
        SkillEventTableRow e = Event(id);
        e.TypeID = {type};
        for (auto& level : e.ValueLevel) level = {R(value)};
        return e;
    };
    // The circle's 150 is more than the 140 HP of the fourth Saja, and the book's inner 200 more
    // than the 160 of the second, so a single hit can kill and leave a soul.
    rk::tables::TableSlot<SkillEventTable>::value = std::make_shared<const SkillEventTable>(std::vector<SkillEventTableRow>{
        event(1160001, 11600, 0), event(kSoulEvent, 2, 100 * kOne), event(kDrawEvent, 1, 150 * kOne), event(kBookOuterEvent, 1, 100 * kOne),
        event(kBookInnerEvent, 1, 200 * kOne)});
    rk::tables::TableSlot<SkillTable>::value = std::make_shared<const SkillTable>(std::vector<SkillTableRow>{
        Skill(116000, {1160001, kSoulEvent}, kOne), Skill(116011, {kDrawEvent}, 2 * kOne), Skill(116021, {kBookOuterEvent, kBookInnerEvent}, 4 * kOne)});
    std::vector<BuffTableRow> buffs;
    // The three buffs the souls work with: the passive, the soul itself and the speed buff the
    // passive keeps up.
    for (BT type : {BT::SajaPassive, BT::SajaPassive_Soul, BT::MoveSpeedUp}) {
        BuffTableRow r;
        r.Id = static_cast<std::int32_t>(type);
        r.KnockdownApply = true;
        buffs.push_back(r);
    }
    rk::tables::TableSlot<BuffTable>::value = std::make_shared<const BuffTable>(std::move(buffs));
}

TEST(SajaSync, SajasKillAndTakeSoulsUnderTheSyncTest) {
    // Registers the real abilities again, since SajaMatch swaps the action service for Record and
    // a test from it may have run before in this process.
    Sim::RegisterAbilities();
    InstallSyncTables();
    std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
    systems.push_back(std::make_unique<Caster>());
    systems.push_back(std::make_unique<Triggers>());
    systems.push_back(std::make_unique<Sim::SubObjectSystem>());
    // Needed for the kills to leave souls; without it the count of carried souls at the end would
    // stay at zero.
    systems.push_back(std::make_unique<Sim::SajaSoulSystem>());
    combattest::Match m(std::move(systems));
    m.db.LoadJson(kPrototypes);
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(m.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->GameState = Sim::GameState::Playing;
        // Has to precede MakeSaja, which sets the team of the character it builds.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        MakeSaja(f, V(0, -3), 1, 1000);
        MakeSaja(f, V(0, 3), 2, 160);
        MakeSaja(f, V(-3, 0), 3, 1000);
        MakeSaja(f, V(3, 0), 4, 140);
    };
    // Four players, matching the four inputs set before each tick.
    combattest::SyncTestSession synced(m, std::move(callbacks), 4);
    lockstep::LocalSession& session = synced.session;
    for (int t = 0; t < 240; ++t) {
        for (int p = 0; p < 4; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        // Checked on every tick, so a mismatch stops the run near where it arose and names the
        // tick.
        ASSERT_FALSE(session.SyncFailure().has_value()) << "tick " << t << ": " << *session.SyncFailure();
    }
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    int dead = 0, carried = 0;
    f.FilterWithoutCulling<Sim::Character>().Each([&](EntityRef, Sim::Character* c) {
        dead += c->IsDead.Value ? 1 : 0;
        carried += Saja::GetSoulCount(f, *c);
    });
    EXPECT_GE(dead, 1);
    // The 240 ticks last about 8 seconds and a soul 18, so one taken during the fight does not run
    // out before this check.
    EXPECT_GE(carried, 1);
    // Clears the static table slots, so the small damage tables of this fight do not reach the
    // tests that follow.
    Tables::Clear();
    Sim::RegisterAbilities();
}

}  // namespace

}  // namespace saja_test
