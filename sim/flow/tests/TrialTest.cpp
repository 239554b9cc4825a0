// The trial mode: heal kits, shield spots, respawns of players and NPCs after 2.0 s, the revival
// budget as frame state, dummy NPCs, and a trial match under the sync test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Runner.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/PlayerItems.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/SystemSetup.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/Frame.h"
#include "sim/model/Input.h"
#include "tables/NpcTables.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using Sim::ExperienceSystem;

// The shield prototypes stop at Level 4, which matches the four spots that the tests check. Circle
// radii come either as raw fixed point, where 49125 / 65536 is about 0.75, or as a decimal string.
constexpr const char* kTrialPrototypes = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Player|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsBody2D", "IsKinematic": true},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": {"raw": 49125}}, "Layer": 8}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Killmarker|EntityPrototype", "components": []},
  {"kind": "EntityPrototype", "path": "Resources/DB/NPCs/NPC901|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsBody2D", "IsKinematic": true},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": {"raw": 49125}}, "Layer": 8}, {"type": "NavMeshPathfinder"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/Shield1|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true}, {"type": "Sim.Item", "Level": 1, "Type": 2}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/Shield2|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true}, {"type": "Sim.Item", "Level": 2, "Type": 2}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/Shield3|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true}, {"type": "Sim.Item", "Level": 3, "Type": 2}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/Shield4|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true}, {"type": "Sim.Item", "Level": 4, "Type": 2}]}
]})";

// Builds a table row whose speeds and ranges are raw 16.16 values, so whole units are shifted left
// by 16: a moveSpeed of 3 becomes 196608. A moveSpeed of 0 matters as well, since an NPC made from
// such a row gets its rotation locked.
NPCTableRow Npc(std::int32_t id, std::int32_t moveSpeed) {
    NPCTableRow r;
    r.Id = id, r.NPCType = ::NPCType::ShieldNPC, r.HP = 3000;
    // The value is widened to 64 bits before the shift, so a large speed cannot overflow a 32-bit
    // integer.
    r.MoveSpeed = Real(0.0f, std::int64_t{moveSpeed} << 16);
    r.PatrolRange = Real(0.0f, 4 << 16);
    r.SearchRange = Real(0.0f, 6 << 16);
    r.ChaseRange = Real(0.0f, 10 << 16);
    return r;
}

// Installs the rows that every trial test reads, and has to run before a TrialMatch is built. The
// id 9001 appears twice in separate tables: once as the rule set passed to Config and once as the
// NPC that stands still. NPC 9004 is the one that moves.
void InstallTrialTables() {
    flowtest::InstallUnitAndConfigRows();
    RuleSetTableRow rule;
    rule.RuleSetID = 9001;
    rule.BaseRule = ::BaseRuleType::Experience;
    rule.PlayerCount = 1;
    flowtest::Install<RuleSetTable>({rule});
    flowtest::Install<NPCTable>({Npc(9001, 0), Npc(9004, 3)});
}

// Places a dummy NPC on tick 10 and kills the first player and every NPC on its tick: deaths
// inside the simulation for the sync test.
class KillOnTick : public lockstep::SystemBase {
public:
    // Choose a tick later than 10 when the dummy should already be standing in the frame before
    // the kill.
    explicit KillOnTick(std::int32_t tick) : SystemBase("Test.KillOnTick"), tick_(tick) {}
    // Both actions depend only on the frame number, and the system keeps no state that changes. A
    // rolled-back tick that is simulated again therefore repeats the same creation and the same
    // deaths, which the sync test requires.
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        if (f.Number() == 10) {
            EntityRef dummy;
            ExperienceSystem::CreateDummyNPC(f, 9001, 1, FPVector2(FP(10), FP(0)), FP::Zero, dummy);
        }
        if (f.Number() != tick_) return;
        // Victims are collected first and damaged after the filter has finished, so whatever a
        // death adds to or removes from the frame cannot disturb the iteration.
        std::vector<EntityRef> victims;
        f.FilterWithoutCulling<Sim::Character, Sim::Health>().Each([&](EntityRef e, Sim::Character*, Sim::Health*) {
            // A player is accepted only while the list is still empty, so at most one player dies.
            // This relies on the filter reaching a player before the first NPC.
            if (f.Has<Sim::NPC>(e) || (f.Has<Sim::Player>(e) && victims.empty())) victims.push_back(e);
        });
        for (const EntityRef e : victims)
            if (Sim::Character* c = f.TryGet<Sim::Character>(e)) Sim::OnDamaged(f, *c, EntityRef{}, 1000000, Sim::SkillType::Unknown);
    }

private:
    std::int32_t tick_;
};

// Holds one trial frame that is stepped by hand. The member order matters: the frame is built from
// the context and a pointer to config, and members are destroyed in reverse, so the frame goes
// first and config outlives it.
struct TrialMatch {
    flowtest::MatchAssets assets{false};
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    // Borrowed from the context's system list, so it is usable only while ctx lives.
    ExperienceSystem* trial = nullptr;

    TrialMatch() {
        // The prototypes are loaded before the systems initialise, because the start of the trial
        // already places shields.
        assets.db.LoadJson(kTrialPrototypes);
        config = assets.Config(9001);
        ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
        trial = ctx->Systems().Find<ExperienceSystem>();
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        frame->InitializeSystems();
        frame->Global()->GameState = Sim::GameState::Playing;  // characters take damage in Playing only
    }
    Sim::Frame& f() { return *frame; }
    // Lists every entity with a Player component, dead ones included. A respawn makes a new entity
    // and leaves the old one, so this list grows by one each time.
    std::vector<EntityRef> Players() {
        std::vector<EntityRef> out;
        frame->FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { out.push_back(e); });
        return out;
    }
    // Counts shields of one level lying exactly on the spot. Positions are fixed point, so
    // comparing them with == is reliable here.
    std::int32_t ShieldsAt(FPVector2 spot, std::int32_t level) {
        std::int32_t n = 0;
        frame->FilterWithoutCulling<Sim::Item, Transform2D>().Each([&](EntityRef, Sim::Item* item, Transform2D* t) {
            if (item->Type == Sim::ItemType::Shield && item->Level == level && t->Position == spot) ++n;
        });
        return n;
    }
    // Deals 1000000 damage with an empty attacker reference, far more than the 3000 HP of the NPC
    // rows. Does nothing when the entity has no Character.
    void Kill(EntityRef e) {
        if (Sim::Character* c = frame->TryGet<Sim::Character>(e)) Sim::OnDamaged(*frame, *c, EntityRef{}, 1000000, Sim::SkillType::Unknown);
    }
    // Updates the trial system alone. No other system runs, so nothing else moves characters or
    // loots items between two checks.
    void Tick(int n) {
        for (int i = 0; i < n; ++i) trial->Update(*frame);
    }
};

// The tables are global, so each test installs them before its body builds a match and clears them
// afterwards, leaving no rows for the next test.
class TrialTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTrialTables(); }
    void TearDown() override { Tables::Clear(); }
};

TEST_F(TrialTest, StartGivesHealKitsShieldsAndTheRevivalBudget) {
    TrialMatch m;
    ASSERT_NE(m.trial, nullptr);
    for (const EntityRef e : m.Players()) EXPECT_EQ(m.f().TryGet<Sim::Player>(e)->HealKitCount, 99);
    // The spots lie 4 apart: x is -46 + 4 * level, so level 1 is at -42 and level 4 at -30.
    const FPVector2 spots[4] = {{FP(-42), FP(2)}, {FP(-38), FP(2)}, {FP(-34), FP(2)}, {FP(-30), FP(2)}};
    for (std::int32_t level = 1; level <= 4; ++level) EXPECT_EQ(m.ShieldsAt(spots[level - 1], level), 1) << level;
    EXPECT_EQ(ExperienceSystem::RemainNPCRespawn(m.f()), 300);
}

TEST_F(TrialTest, ATakenShieldComesBackAtItsSpot) {
    struct Case {
        Sim::ItemType type;
        std::int16_t level;
        FPVector2 spot;
        std::int32_t after;
    };
    const std::vector<Case> cases = {
        {Sim::ItemType::Shield, 3, {FP(-34), FP(2)}, 2},
        {Sim::ItemType::Shield, 1, {FP(-42), FP(2)}, 2},
        {Sim::ItemType::Shield, 5, {FP(-26), FP(2)}, 0},    // no spot for level 5
        {Sim::ItemType::HealKit, 3, {FP(-34), FP(2)}, 1},   // other items change nothing
    };
    for (const Case& c : cases) {
        TrialMatch m;
        // The signal is raised directly and the shield placed at the start is not removed. A
        // replacement therefore brings the count from 1 to 2, while an ignored signal leaves it at
        // 1.
        m.f().Signals().OnItemGained(m.Players()[0], c.type, c.level);
        EXPECT_EQ(m.ShieldsAt(c.spot, c.level), c.after) << static_cast<int>(c.type) << " " << c.level;
    }
}

TEST_F(TrialTest, ADeadPlayerIsBackAfterTwoSecondsAsANewEntity) {
    TrialMatch m;
    const EntityRef first = m.Players()[0];
    // The reference and the config index are copied now, because the respawn clears PlayerRef on
    // the old entity and the checks below need the original value.
    const lockstep::PlayerRef ref = m.f().TryGet<Sim::Player>(first)->PlayerRef;
    const std::int32_t configIndex = m.f().TryGet<Sim::Player>(first)->ConfigIndex;
    EntityRef current = first;
    // The second round kills the respawned entity, showing that a replacement can itself be
    // replaced.
    for (int death = 0; death < 2; ++death) {
        m.Kill(current);
        ASSERT_TRUE(m.f().Has<Sim::CharacterRespawn>(current));
        EXPECT_EQ(m.f().TryGet<Sim::CharacterRespawn>(current)->TargetPosition, FPVector2(FP(0), FP(-12)));
        // Taken after the kill: the dead entity still counts, so the respawn must show up as
        // exactly one more.
        const std::size_t before = m.Players().size();
        m.Tick(60);  // 60 x raw 2184 = 131040: just under 2.0 s
        EXPECT_EQ(m.Players().size(), before);
        // The 61st step brings the sum to 133224, past 131072, which is 2.0 s in raw form.
        m.Tick(1);
        ASSERT_EQ(m.Players().size(), before + 1);
        EXPECT_FALSE(m.f().Has<Sim::CharacterRespawn>(current));
        EntityRef fresh;
        // Old entities keep their ConfigIndex, so by the second round three entities share it.
        // Leaving out the first and the current one singles out the newcomer.
        m.f().FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
            if (p->ConfigIndex == configIndex && e != first && e != current) fresh = e;
        });
        ASSERT_TRUE(fresh.IsValid());
        const Sim::Player* p = m.f().TryGet<Sim::Player>(fresh);
        EXPECT_EQ(p->PlayerRef, ref);
        EXPECT_EQ(p->HealKitCount, 99);
        EXPECT_EQ(m.f().TryGet<Sim::Player>(current)->PlayerRef, lockstep::PlayerRef{});
        current = fresh;
    }
    // Only the newest entity carries the input reference.
    std::int32_t carriers = 0;
    m.f().FilterWithoutCulling<Sim::Player>().Each([&](EntityRef, Sim::Player* p) {
        if (p->ConfigIndex == configIndex && p->PlayerRef == ref) ++carriers;
    });
    EXPECT_EQ(carriers, 1);
}

TEST_F(TrialTest, DummyNPCsReviveUntilTheBudgetIsSpent) {
    TrialMatch m;
    EntityRef dummy;
    ASSERT_TRUE(ExperienceSystem::CreateDummyNPC(m.f(), 9001, 1, FPVector2(FP(10), FP(0)), FP::Zero, dummy));
    EXPECT_TRUE(m.f().TryGet<Sim::Character>(dummy)->RotationLock);  // MoveSpeed 0
    EXPECT_EQ(m.f().TryGet<Sim::NPC>(dummy)->CenterPosition, FPVector2(FP(10), FP(0)));
    EXPECT_EQ(m.f().TryGet<Transform2D>(dummy)->Position, FPVector2(FP(10), FP(0)));

    m.Kill(dummy);
    ASSERT_TRUE(m.f().Has<Sim::CharacterRespawn>(dummy));
    // 61 steps cross the 2.0 s limit, as for players. Unlike a player, the NPC comes back as the
    // same entity, so the old handle stays good for the checks below.
    m.Tick(61);
    EXPECT_FALSE(m.f().Has<Sim::CharacterRespawn>(dummy));
    EXPECT_EQ(ExperienceSystem::RemainNPCRespawn(m.f()), 299);
    EXPECT_FALSE(m.f().TryGet<Sim::Character>(dummy)->IsDead);
    EXPECT_EQ(m.f().TryGet<Sim::NPC>(dummy)->State, Sim::NPCState::Roaming);
    // Raw 205887 is about 3.1416. The dummy was created with rotation zero, so this value was set
    // by the revival.
    EXPECT_EQ(m.f().TryGet<Transform2D>(dummy)->Rotation, FP::FromRaw(205887));

    // With no revivals left the NPC stays dead, and its respawn record still goes.
    m.f().FilterWithoutCulling<Sim::SubValue>().Each([&](EntityRef, Sim::SubValue* v) {
        // The budget lives in a SubValue component recognised by its tag in LongValue_1, with the
        // remaining count in IntValue_1. Writing 0 there spares the test 299 more deaths.
        if (v->LongValue_1 == ExperienceSystem::LedgerTag) v->IntValue_1 = 0;
    });
    m.Kill(dummy);
    m.Tick(61);
    EXPECT_FALSE(m.f().Has<Sim::CharacterRespawn>(dummy));
    const Sim::Character* c = m.f().TryGet<Sim::Character>(dummy);
    // Either outcome counts as staying dead: the Character was removed, or it is still there and
    // marked dead.
    EXPECT_TRUE(c == nullptr || c->IsDead);
}

TEST_F(TrialTest, NPC9004PatrolsBackAndForthAfterItsRevival) {
    TrialMatch m;
    EntityRef npc;
    ASSERT_TRUE(ExperienceSystem::CreateDummyNPC(m.f(), 9004, 1, FPVector2(FP(-10), FP(0)), FP::Zero, npc));
    EXPECT_FALSE(m.f().TryGet<Sim::Character>(npc)->RotationLock);
    m.Kill(npc);
    m.Tick(61);
    const Sim::PatrolRoute* route = m.f().TryGet<Sim::PatrolRoute>(npc);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->Pattern, Sim::PatrolPattern::BackAndForth);
    EXPECT_EQ(route->LastWayPointIndex, -1);
    // The route stores only a handle to a list in the frame's heap, so it has to be resolved
    // through the frame before the points can be read.
    lockstep::HeapList<FPVector2> points;
    ASSERT_TRUE(m.f().TryResolveList(route->Waypoints(), points));
    ASSERT_EQ(points.Count(), 2);
    // The route is measured from where the NPC stands after its revival. From (-10, 0), for
    // example, the second point would be (7, 0).
    const FPVector2 at = m.f().TryGet<Transform2D>(npc)->Position;
    EXPECT_EQ(points[0], at);
    EXPECT_EQ(points[1], at + FPVector2(FP(17), FP(0)));
}

TEST_F(TrialTest, WithoutAnNPCSystemNoDummyIsMade) {
    TrialMatch m;
    EntityRef npc;
    ASSERT_TRUE(ExperienceSystem::CreateDummyNPC(m.f(), 9001, 1, {}, FP::Zero, npc));
    // npc still holds the valid handle from the call above, so the next check shows that a failed
    // creation resets the output instead of leaving it alone.
    EXPECT_FALSE(ExperienceSystem::CreateDummyNPC(m.f(), 12345, 1, {}, FP::Zero, npc));  // no row
    EXPECT_FALSE(npc.IsValid());
}

// The revival budget is frame state: a frame copy carries it, a change shows in the checksum, and
// a trial with deaths inside the simulation passes the sync test (check distance 15).
TEST_F(TrialTest, TheRevivalBudgetRollsBackWithTheFrame) {
    TrialMatch m;
    EntityRef dummy;
    ASSERT_TRUE(ExperienceSystem::CreateDummyNPC(m.f(), 9001, 1, FPVector2(FP(10), FP(0)), FP::Zero, dummy));
    Sim::Frame saved(*m.ctx, &m.config);
    saved.CopyFrom(m.f());
    // Taken before the death, as the value that the spent budget must change.
    const std::uint64_t sum = saved.CalculateChecksum();
    m.Kill(dummy);
    m.Tick(61);
    EXPECT_EQ(ExperienceSystem::RemainNPCRespawn(m.f()), 299);
    EXPECT_EQ(ExperienceSystem::RemainNPCRespawn(saved), 300);
    EXPECT_NE(m.f().CalculateChecksum(), sum);
    m.f().CopyFrom(saved);
    EXPECT_EQ(ExperienceSystem::RemainNPCRespawn(m.f()), 300);

    flowtest::MatchAssets assets(false);
    assets.db.LoadJson(kTrialPrototypes);
    Sim::RuntimeConfig config = assets.Config(9001);
    auto systems = Sim::SystemSetup::CreateSystems(config, nullptr);
    // The deaths come at tick 120 and the respawns about 61 ticks later, near tick 181, so the 220
    // ticks leave room for both and for checks of the frames after them.
    systems.push_back(std::make_unique<KillOnTick>(120));
    auto ctx = Sim::CreateFrameContext(std::move(systems), assets.db, config, simtest::SmallSettings());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(config);
    callbacks.Input.SerializedBytes = 7;
    callbacks.Input.RecordSize = 8;
    callbacks.Input.Decode = [](lockstep::BitStream& s, void* record) { *static_cast<Sim::Input*>(record) = Sim::Input::Read(s); };
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    session.EnableSyncTest(15);
    session.Start();
    for (std::int32_t t = 0; t < 220; ++t) {
        // All three players send an empty input every tick, so only the systems change the match.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick()) << t;
    }
    ASSERT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    std::int32_t players = 0;
    f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef, Sim::Player*) { ++players; });
    EXPECT_EQ(players, 4);  // the killed player came back as a new entity
    // Two characters came back but only one revival was spent: the NPC's counts against the budget
    // and the player's does not.
    EXPECT_EQ(ExperienceSystem::RemainNPCRespawn(f), 299);
    EXPECT_EQ(f.Global()->GameState, Sim::GameState::Playing);
}

}  // namespace
