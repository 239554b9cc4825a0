/*
 * Tests how NPCs are stocked, placed in camps, patrol, chase and attack, and how their data is
 * checked, on small tables and assets built here. NPCMatch starts a frame with five systems. A
 * test then ticks the whole list, or sets up one NPC and calls UpdateNPC or a single system
 * directly. The tables are global and are read during start-up, so they have to be installed
 * before an NPCMatch is constructed; the fixture clears them afterwards. The last test runs a
 * match's full system list in a session that simulates frames again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/enums/Effect.h"
#include "sim/flow/NPCSystems.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace npc_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using BR = ::BaseRuleType;
using S = Sim::NPCState;

// The two triangles form a square from -40 to 40 that covers the map of size 80. NPCPositions
// holds the three camp points. A prototype path carries the NPC's type value, not its row id:
// further down a row 905 with type 999 asks for NPC999, and row 904 shares its type with 901.
constexpr const char* kNpcAssets = R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 256},
  {"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh",
   "vertices": [[-40, -40], [40, -40], [40, 40], [-40, 40]], "triangles": [[0, 1, 2], [0, 2, 3]]},
  {"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 80, "navMeshes": ["Resources/DB/Map/Test_NavMesh"]},
  {"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition", "NPCPositions": [[-20, 20], [20, 20], [20, -20]]},
  {"kind": "EntityPrototype", "path": "Resources/DB/NPCs/NPC901|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 8}, {"type": "NavMeshPathfinder"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/NPCs/NPC902|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 8}, {"type": "NavMeshPathfinder"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/NPCs/NPC903|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 8}, {"type": "NavMeshPathfinder"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Player|EntityPrototype", "components": []},
  {"kind": "EntityPrototype", "path": "Resources/DB/Killmarker|EntityPrototype", "components": []}
]})";

// kEmptyBR is a battle royale without an NPC batch. Most behaviour tests use it, because the frame
// then starts with no NPC and holds just those the test makes.
constexpr std::int32_t kBR = 1, kTutorial = 3, kEmptyBR = 4, kBatch = 11, kEvent = 900;

// The RawFP fields are fixed point with 16 fraction bits, so 65536 is 1.0: move speed 3, search
// range 6, chase range 10.
NPCTableRow Npc(std::int32_t id, ::NPCType type, std::int32_t skill1, FP patrolRange = FP(4)) {
    NPCTableRow r;
    r.Id = id;
    r.NPCType = type;
    r.HP = 1000;
    // 6553 / 65536 is slightly less than 0.1, so growth per level falls just short of a tenth:
    // 1000 HP become 1099 at level 2, not 1100.
    r.HP_Lv.RawFP = 6553;
    r.MoveSpeed.RawFP = 3 * 65536;
    r.PatrolRange.RawFP = patrolRange.RawValue;
    r.SearchRange.RawFP = 6 * 65536;
    r.ChaseRange.RawFP = 10 * 65536;
    r.NPCSkill1 = skill1;
    return r;
}

SkillTableRow Skill(std::int32_t id, FP distanceMin) {
    SkillTableRow r;
    r.SkillID = id;
    r.Grade = 1;
    // The key joins id and grade: skill 90101 at grade 1 has key 901011. The start check looks
    // rows up by the same key, as its message for skill 55555 with key 555551 shows.
    r.SkillGradeID = id * 10 + 1;
    r.DistanceMin.RawFP = distanceMin.RawValue;
    r.Cooldown.RawFP = 5 * 65536;
    r.Event = {kEvent};
    return r;
}

// Rows of one batch share the ID, and their order matters: a camp refers to its row by position.
NPCBatchTableRow Batch(std::int32_t npcId, std::int32_t dropEvent = 0) {
    NPCBatchTableRow r;
    r.ID = kBatch;
    r.NPCId = npcId;
    r.ItemDropEvent = dropEvent;
    r.WeaponGrade = 1;
    return r;
}

void InstallTables(std::vector<NPCBatchTableRow> batch) {
    std::vector<RuleSetTableRow> rules;
    // The tutorial uses the same batch as the battle royale, so the two differ in the base rule
    // alone.
    for (auto [id, rule, npcBatch] : {std::tuple{kBR, BR::BattleRoyale, kBatch}, std::tuple{kTutorial, BR::Tutorial, kBatch},
                                      std::tuple{kEmptyBR, BR::BattleRoyale, 0}}) {
        RuleSetTableRow r;
        r.RuleSetID = id;
        r.BaseRule = rule;
        r.PlayerCount = 1;
        r.NPCBatchID = npcBatch;
        rules.push_back(r);
    }
    flowtest::Install<RuleSetTable>(rules);
    // Row 904 is a copy of 901 except for its patrol range of 30, which lets it choose a patrol
    // point away from home.
    flowtest::Install<NPCTable>({Npc(901, ::NPCType::ShieldNPC, 90101), Npc(902, ::NPCType::RobotPowerNPC, 90201),
                                 Npc(903, ::NPCType::BossNPC, 90303), Npc(904, ::NPCType::ShieldNPC, 90101, FP(30))});
    flowtest::Install<NPCBatchTable>(std::move(batch));
    flowtest::Install<SkillTable>({Skill(90101, FP(4)), Skill(90201, FP(6)), Skill(90303, FP(3))});
    // The one event that the skills made by Skill() share: an attack of 10.0 in the first value
    // level, with one entry in each list.
    SkillEventTableRow event;
    event.EventID = kEvent;
    event.TypeID = {static_cast<std::int32_t>(Sim::SkillEventType::Attack)};
    Real damage{};
    damage.RawFP = 10 * 65536;
    event.ValueLevel[0] = {damage};
    event.EffectType = {static_cast<Enums::Effect>(0)};
    event.BuffDuration = {Real{}};
    flowtest::Install<SkillEventTable>({event});
}

// A frame over the NPC systems (sight, characters, NPCs, patrol, movement), started up.
struct NPCMatch {
    // The frame is built from the context and the address of config, so it is declared after them
    // and destroyed before them. Moving an NPCMatch would leave the frame with the address of the
    // old config.
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    // Not owned: the system belongs to the list that is handed to the frame context.
    Sim::NPCSystem* npcs = nullptr;

    explicit NPCMatch(std::int32_t ruleSet) {
        Sim::RegisterAbilities();
        // The asset kinds are registered before loading the JSON that names them.
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(kNpcAssets);
        config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>("Resources/DB/Map/Test")->Ref,
                                            db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        config.RuleSetID = ruleSet;
        std::vector<std::unique_ptr<lockstep::SystemBase>> systems;
        systems.push_back(std::make_unique<Sim::SightSystem>());
        systems.push_back(std::make_unique<Sim::CharacterSystem>());
        // Takes the rule set's row by reference, so the row has to be installed by now.
        auto s = std::make_unique<Sim::NPCSystem>(*(*Tables::RuleSet())[ruleSet]);
        // The pointer is taken before the move empties s.
        npcs = s.get();
        systems.push_back(std::move(s));
        systems.push_back(std::make_unique<Sim::Flow::NPCPatrolSystem>());
        systems.push_back(std::make_unique<Sim::NPCMovementSystem>());
        ctx = Sim::CreateFrameContext(std::move(systems), db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        f().Global()->NavMeshRef = db.Get<lockstep::NavMeshAsset>("Resources/DB/Map/Test_NavMesh")->Ref;
        f().SetVerified(true);
        // Start-up already makes the parked NPCs and the camps, so tests can look at both before
        // the first tick.
        f().InitializeSystems();
    }
    Sim::Frame& f() { return *frame; }
    // Destroyed entities go away in CommitDestroys at the end of a tick. A test that sends signals
    // or calls a system directly has to commit by itself.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            f().SetNumber(f().Number() + 1);
            f().UpdateSystems();
            f().CommitDestroys();
        }
    }
    // Copies the matches into a vector, so the caller may change states afterwards without
    // disturbing the iteration. The order is the filter's, and the camp test relies on it to match
    // parked NPCs with batch rows.
    std::vector<EntityRef> Npcs(S state) {
        std::vector<EntityRef> out;
        f().FilterWithoutCulling<Sim::NPC>().Each([&](EntityRef e, Sim::NPC* n) {
            if (n->State == state) out.push_back(e);
        });
        return out;
    }
    // These helpers dereference the component they fetch, so the entity must exist and have it.
    Sim::NPC& N(EntityRef e) { return *f().Get<Sim::NPC>(e); }
    Sim::Character& C(EntityRef e) { return *f().Get<Sim::Character>(e); }
    FPVector2& At(EntityRef e) { return f().Get<Transform2D>(e)->Position; }
    Sim::NPCCampManager& Camps() { return *f().GetSingleton<Sim::NPCCampManager>(); }
    std::vector<EntityRef> ActiveCamps() {
        std::vector<EntityRef> out;
        lockstep::HeapList<EntityRef> list;
        // A pointer that resolves to no list gives an empty result rather than a failure.
        if (f().TryResolveList(Camps().activeNPCCampsPtr, list))
            for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
        return out;
    }
    // A player character of team 1 with 100 HP at the position.
    EntityRef Player(FPVector2 at) {
        // No Sight is added. An NPC treats such a target as visible, so tests can place a player
        // and have it noticed at once; the test for lost targets adds a Sight to end that.
        const EntityRef e = f().Create();
        f().Add(e, Transform2D{at, FP::Zero});
        Sim::Character c;
        c.EntityRef = e;
        c.Team = 1;
        f().Add(e, c);
        Sim::Health h;
        h.Base = h.Current = h.Max = 100;
        f().Add(e, h);
        Sim::Player p;
        p.EntityRef = e;
        f().Add(e, p);
        return e;
    }
    // A fresh roaming NPC of the row at the position (no camp).
    EntityRef Make(std::int32_t id, FPVector2 at) {
        // Creation returns null when the row or the prototype is absent, and the caller then gets
        // an empty reference.
        Sim::NPC* n = npcs->CreateBaseNPC(f(), id, 1, 0, 1, at, FP::Zero, 0);
        return n ? n->EntityRef : EntityRef{};
    }
};

struct NPCTest : ::testing::Test {
    void SetUp() override {
        InstallTables({Batch(901), Batch(901), Batch(902), Batch(903)});
        // Messages that are logged once are remembered across tests. Without the reset, a test
        // that reads the log could miss a line an earlier test had already used up.
        Sim::Diagnostics::ResetLogOnce();
    }
    void TearDown() override { Tables::Clear(); }
};

// Level 1 and below give the base value. The fraction is carried from level to level: 1000 grows
// to 1099.99 and then to 1209.98, shown as 1209, while growing the cut 1099 would give 1208. In
// the last row a rate of 1.0 doubles 2000000000 at each level, and the result stops at the largest
// 32-bit value instead of wrapping.
TEST(NPCHitPoints, CalculateHPGrowsPerLevelWithEachProductCut) {
    struct Case {
        std::int32_t Base;
        std::int64_t Rate;
        std::int32_t Level, Hp;
    } const cases[] = {{100, 6553, 1, 100}, {100, 999999, 1, 100}, {1000, 6553, 0, 1000}, {1000, 6553, 2, 1099},
                       {1000, 6553, 3, 1209}, {2000000000, 65536, 10, 2147483647}};
    for (const Case& k : cases)
        EXPECT_EQ(Sim::Utilities::CalculateHP(k.Base, FP::FromRaw(k.Rate), k.Level), k.Hp) << k.Base << " " << k.Rate << " " << k.Level;
}

// Four batch rows (901, 901, 902, 903) and three spawn points: four parked NPCs, three camps. At
// 20 s the camps are announced by effects at the points where the NPCs stand 3 s later; the
// camps are filled from the last, the last one's NPC getting spawn index 0, from the stock (the
// last parked NPC of an id first); the fourth row's NPC stays parked.
TEST_F(NPCTest, BattleRoyaleCampsAreAnnouncedAt20sAndFilled3sLaterWhereAnnounced) {
    NPCMatch m(kBR);
    const std::vector<EntityRef> parked = m.Npcs(S::None);
    ASSERT_EQ(parked.size(), 4u);
    for (EntityRef e : parked) {
        // The parking place and the immunity go together: a camp's NPC has lost the immunity once
        // it stands at its point, as checked further down.
        EXPECT_EQ(m.At(e), Sim::NPCSystem::StockPosition);
        EXPECT_TRUE(m.f().Has<Sim::DangerZoneImmunity>(e));
        EXPECT_EQ(m.f().Get<Sim::Health>(e)->Max, 1000);
        EXPECT_EQ(m.C(e).Team, 0);
    }
    // The number of camps follows the spawn points, not the batch rows.
    ASSERT_EQ(m.ActiveCamps().size(), 3u);
    EXPECT_EQ(m.Camps().NPCSpawnPhase, Sim::NPCSpawnPhases::Waiting);

    std::vector<FPVector2> announced;
    // 600 ticks of raw 2184 add up to 1310400, which is 320 short of 20.0, so the wait ends with
    // tick 601.
    int ticks = 0;
    // The limit of 1000 ends the test if the phase never changes. Events are dropped before each
    // tick, so after the loop just those of the tick that changed the phase are left.
    while (m.Camps().NPCSpawnPhase == Sim::NPCSpawnPhases::Waiting && ticks < 1000) {
        m.f().TakeEvents();
        m.Tick();
        ++ticks;
    }
    // 20 s: the first tick whose sum of raw 2184 reaches raw 1310720.
    EXPECT_EQ(ticks, 601);
    // The effect pool is a ring of 256 entries: Count entries from StartIndex, going on at 0 after
    // 255. With StartIndex 250, the tenth entry (i = 9) is at 3.
    const Sim::EffectPool& pool = m.f().Global()->Effects;
    for (int i = 0; i < pool.Count; ++i) {
        const Sim::Effect& e = pool.Effects[(pool.StartIndex + i) % 256];
        if (e.Type == static_cast<std::int32_t>(Enums::Effect::Common_NPCCreate)) announced.push_back(e.Position);
    }
    EXPECT_EQ(announced.size(), 3u);
    bool alerted = false;
    for (auto& event : m.f().TakeEvents())
        if (auto* a = dynamic_cast<Sim::EventAlertEvent*>(event.get())) alerted = a->AlertType == Sim::AlertType::NPCCreate;
    EXPECT_TRUE(alerted);
    // The announcement alone takes no NPC out of the stock; that waits for the next phase.
    EXPECT_TRUE(m.Npcs(S::Creating).empty());

    bool activated = false;
    ticks = 0;
    while (m.Camps().NPCSpawnPhase == Sim::NPCSpawnPhases::Alerted && ticks < 1000) {
        m.Tick();
        ++ticks;
        // Events are collected on each tick, because the activation belongs to a single one of
        // them.
        for (auto& event : m.f().TakeEvents()) activated = activated || dynamic_cast<Sim::EventNPCCampActivated*>(event.get()) != nullptr;
    }
    EXPECT_TRUE(activated);
    EXPECT_EQ(m.Camps().NPCSpawnPhase, Sim::NPCSpawnPhases::None);
    const std::vector<EntityRef> camps = m.ActiveCamps();
    std::vector<FPVector2> standing;
    for (std::size_t i = 0; i < camps.size(); ++i) {
        const Sim::NPCCamp& camp = *m.f().Get<Sim::NPCCamp>(camps[i]);
        ASSERT_TRUE(m.f().Exists(camp.NpcEntity));
        const Sim::NPC& npc = m.N(camp.NpcEntity);
        EXPECT_EQ(npc.Camp, camps[i]);
        // The camps are filled from the back: with three camps, camps[2] gets spawn index 0 and
        // camps[0] gets 2.
        EXPECT_EQ(npc.SpawnIndex, static_cast<std::int16_t>(camps.size() - 1 - i));
        // BatchId is the position of the row within the batch, not the batch's ID of 11.
        EXPECT_EQ(npc.ID, m.npcs->BatchRows()[static_cast<std::size_t>(camp.BatchId)].NPCId);
        EXPECT_EQ(npc.CenterPosition, camp.Position);
        EXPECT_FALSE(m.f().Has<Sim::DangerZoneImmunity>(camp.NpcEntity));
        standing.push_back(camp.Position);
    }
    // The effects and the camps may come in different orders, so both lists are sorted before the
    // comparison. Two spawn points share X = 20, so Y has to break the tie.
    std::sort(announced.begin(), announced.end(), [](FPVector2 a, FPVector2 b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    std::sort(standing.begin(), standing.end(), [](FPVector2 a, FPVector2 b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    EXPECT_EQ(announced, standing);
    // Rows 0 and 1 share 901: the camp of row 1 (filled first) took the second parked 901.
    for (EntityRef camp : camps) {
        const Sim::NPCCamp& c = *m.f().Get<Sim::NPCCamp>(camp);
        if (c.BatchId < 2) {
            EXPECT_EQ(c.NpcEntity, parked[static_cast<std::size_t>(c.BatchId)]);
        }
    }
    // Three camps took three of the four parked NPCs, and the row without a camp is the fourth,
    // 903.
    const std::vector<EntityRef> still = m.Npcs(S::None);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(m.N(still[0]).ID, 903);
    // No NPC was made beyond the stock.
    EXPECT_EQ(m.f().Count<Sim::NPC>(), 4);
}

TEST_F(NPCTest, AnEmptiedStockMakesNewNPCsAndAKilledCampNPCEndsItsCamp) {
    NPCMatch m(kBR);
    EntityRef taken;
    // Two batch rows name 901, so the stock holds two of them and the third request fails.
    ASSERT_TRUE(m.npcs->TryGetNPCStock(m.f(), 901, taken));
    ASSERT_TRUE(m.npcs->TryGetNPCStock(m.f(), 901, taken));
    EXPECT_FALSE(m.npcs->TryGetNPCStock(m.f(), 901, taken));
    EXPECT_FALSE(m.f().Has<Sim::DangerZoneImmunity>(taken));
    // An id that was never stocked is refused in the same way as one that has run out.
    EXPECT_FALSE(m.npcs->TryGetNPCStock(m.f(), 12345, taken));
    // 601 ticks lead to the announcement. The 3 s after it need 91 more, since 90 x 2184 = 196560
    // falls 48 short of raw 196608.
    m.Tick(601 + 91);
    // The four stocked NPCs still exist, including the two taken by hand. The two camps for 901
    // find none left and get new ones, while the third takes the parked 902: 4 + 2 = 6.
    EXPECT_EQ(m.f().Count<Sim::NPC>(), 6);
    const std::vector<EntityRef> camps = m.ActiveCamps();
    ASSERT_EQ(camps.size(), 3u);
    const EntityRef victim = m.f().Get<Sim::NPCCamp>(camps[1])->NpcEntity;
    // The signal is sent directly, without a tick, so the destroyed camp has to be committed by
    // hand before Exists can return false.
    m.f().Signals().OnCharacterDestroy(EntityRef{}, victim);
    m.f().CommitDestroys();
    // The other two camps stay and keep their order.
    EXPECT_EQ(m.ActiveCamps(), (std::vector<EntityRef>{camps[0], camps[2]}));
    EXPECT_FALSE(m.f().Exists(camps[1]));
}

TEST_F(NPCTest, CampsNeverFillOutsideBattleRoyaleAndNoBatchMakesNothing) {
    {
        // A tutorial gets its camps and parked NPCs at start-up, but its phase begins at None, so
        // no countdown runs. 800 ticks are well past the 601 + 91 = 692 that a battle royale
        // needs.
        NPCMatch m(kTutorial);
        EXPECT_EQ(m.ActiveCamps().size(), 3u);
        EXPECT_EQ(m.Camps().NPCSpawnPhase, Sim::NPCSpawnPhases::None);
        m.Tick(800);
        EXPECT_EQ(m.Npcs(S::None).size(), 4u);
        EXPECT_TRUE(m.Npcs(S::Creating).empty() && m.Npcs(S::Roaming).empty());
    }
    {
        // Batch 0 gives neither stock nor camps, even under the battle royale rule.
        NPCMatch m(kEmptyBR);
        EXPECT_TRUE(m.ActiveCamps().empty());
        EXPECT_EQ(m.f().Count<Sim::NPC>(), 0);
        m.Tick(800);
        EXPECT_EQ(m.f().Count<Sim::NPC>(), 0);
    }
}

TEST_F(NPCTest, MissingRowsAndPrototypesMakeNoNPC) {
    NPCMatch m(kEmptyBR);
    // The table is replaced after start-up, which works because CreateBaseNPC looks the row up
    // when it is called. Row 901 now names a skill without a row, and row 905 has a type without a
    // prototype.
    flowtest::Install<NPCTable>({Npc(901, ::NPCType::ShieldNPC, 77777), Npc(905, static_cast<::NPCType>(999), 0)});
    // The capture has to exist before the calls whose messages it is asked about.
    rk::LogCapture log;
    EXPECT_EQ(m.npcs->CreateBaseNPC(m.f(), 4242, 1, 0, 1, FPVector2{}, FP::Zero, 0), nullptr);
    EXPECT_EQ(m.npcs->CreateBaseNPC(m.f(), 905, 1, 0, 1, FPVector2{}, FP::Zero, 0), nullptr);
    EXPECT_TRUE(log.Contains("the NPC table has no row 4242"));
    EXPECT_TRUE(log.Contains("Resources/DB/NPCs/NPC999|EntityPrototype"));
    // A failed creation leaves no half-made entity behind.
    EXPECT_EQ(m.f().Count<Sim::NPC>(), 0);
    // A skill the table lacks: the NPC is made, the slot is never prepared.
    const EntityRef e = m.Make(901, FPVector2{});
    ASSERT_TRUE(m.f().Exists(e));
    EXPECT_TRUE(log.Contains("names skill 77777"));
    std::int32_t index = 0;
    Sim::CharacterSkill* slot = nullptr;
    // An absent skill costs the NPC its attack, not its existence.
    EXPECT_FALSE(Sim::NPCRules::TryGetPreparedSkill(m.f(), m.N(e), index, slot));
}

// CheckNPCData needs tables and assets but no frame, so this test builds no NPCMatch.
TEST_F(NPCTest, TheStartCheckNamesMissingNPCRowsPrototypesAndSkills) {
    lockstep::AssetDatabase db;
    Sim::RegisterSimulationAssets(db);
    db.LoadJson(kNpcAssets);
    Sim::RuntimeConfig config;
    config.RuleSetID = kBR;
    std::vector<std::string> errors;
    Sim::CheckNPCData(config, db, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Row 902 has a type without a prototype and 903 a skill without a row; 901 stays valid and
    // must not be named.
    flowtest::Install<NPCTable>({Npc(901, ::NPCType::ShieldNPC, 90101), Npc(902, static_cast<::NPCType>(999), 0),
                                 Npc(903, ::NPCType::BossNPC, 55555)});
    flowtest::Install<NPCBatchTable>({Batch(901), Batch(902), Batch(903), Batch(4040)});
    Sim::CheckNPCData(config, db, errors);
    // The messages follow the order of the batch rows, and batch row 4040 is reported because no
    // NPC row has that id.
    EXPECT_EQ(errors, (std::vector<std::string>{"NPC 902: entity prototype 'Resources/DB/NPCs/NPC999|EntityPrototype' not found",
                                                "NPC 903: skill 55555 has no Skill row (grade 1, key 555551)",
                                                "NPCBatch 11: NPC 4040 has no NPC row"}));
    errors.clear();
    // The faulty tables are still installed. A rule set without a batch refers to none of their
    // rows, so nothing is reported.
    config.RuleSetID = kEmptyBR;
    Sim::CheckNPCData(config, db, errors);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NPCTest, PlaceholdersGiveTheirRouteRotationLockAndPosition) {
    // The batch rows from SetUp are dropped, so NPCs can come from the placeholder alone.
    Tables::Clear();
    InstallTables({});
    NPCMatch m(kEmptyBR);
    const EntityRef holder = m.f().Create();
    m.f().Add(holder, Transform2D{FPVector2(FP(3), FP(4)), FP(1)});
    Sim::NPCPlaceHolder p;
    p.NPCID = 902;
    p.WeaponGrade = 2;
    p.UsePatrolAI = true;
    p.RotationLock = true;
    p.InitialTactics = Sim::NPCPatrolTactics::Aggressive;
    p.InitialPatrolPattern = Sim::PatrolPattern::Cyclic;
    // The component holds just a pointer to the waypoints, while the list lives in the frame.
    // Adding p to the entity afterwards therefore still leads to the same two points.
    p.PatrolWaypointsPtr = m.f().AllocateList<FPVector2>(4);
    m.f().ResolveList(p.PatrolWaypointsPtr).Add(FPVector2(FP(5), FP(5)));
    m.f().ResolveList(p.PatrolWaypointsPtr).Add(FPVector2(FP(6), FP(6)));
    m.f().Add(holder, p);
    // The placeholder was added after start-up, so the spawning is called directly.
    m.npcs->SpawnNpcsOnPlaceholders(m.f());
    // NPCs from placeholders roam at once; they pass through neither the parked nor the creating
    // state.
    const std::vector<EntityRef> made = m.Npcs(S::Roaming);
    ASSERT_EQ(made.size(), 1u);
    const EntityRef e = made[0];
    EXPECT_EQ(m.At(e), FPVector2(FP(3), FP(4)));
    EXPECT_EQ(m.f().Get<Transform2D>(e)->Rotation, FP(1));
    EXPECT_TRUE(m.C(e).RotationLock);
    EXPECT_EQ(m.N(e).WeaponGrade, 2);
    // -1 marks an NPC that was not numbered by a camp, where the indices begin at 0.
    EXPECT_EQ(m.N(e).SpawnIndex, -1);
    const Sim::PatrolRoute& route = *m.f().Get<Sim::PatrolRoute>(e);
    EXPECT_EQ(route.Tactics, Sim::NPCPatrolTactics::Aggressive);
    EXPECT_EQ(route.Pattern, Sim::PatrolPattern::Cyclic);
    EXPECT_EQ(m.f().ResolveList(route.WaypointsPtr).Count(), 2);
}

// The follow step by the target's distance and state (the NPC's skill 90101 has DistanceMin 4;
// ChaseRange 10).
TEST_F(NPCTest, FollowingChasesAttacksAndGivesUp) {
    // FromRaw(1) is 1/65536, the smallest step, so the rows show that both distances count as
    // inside at the exact value. Raw 49152 is 0.75 s: a target out of range is dropped only after
    // more than that.
    struct Case {
        const char* Name;
        FP Distance;
        // A rest of raw 1 is less than one tick of raw 2184 and still blocks the attack, so the
        // cool time is tested before the update lowers it.
        FP GlobalCoolTime;
        FP ActionTime;
        bool TargetDead, TargetObject;
        S After;
    } const cases[] = {
        {"at DistanceMin: attack", FP(4), FP::Zero, FP::Zero, false, false, S::Action},
        {"just past DistanceMin: chase", FP(4) + FP::FromRaw(1), FP::Zero, FP::Zero, false, false, S::Following},
        {"cool time: no slot", FP(3), FP::FromRaw(1), FP::Zero, false, false, S::Following},
        {"at ChaseRange: still chased", FP(10), FP::Zero, FP(2), false, false, S::Following},
        {"past ChaseRange, 0.75 s: still", FP(10) + FP::FromRaw(1), FP::Zero, FP::FromRaw(49152), false, false, S::Following},
        {"past ChaseRange, longer: roam", FP(10) + FP::FromRaw(1), FP::Zero, FP::FromRaw(49153), false, false, S::Roaming},
        {"dead target: roam", FP(3), FP::Zero, FP::Zero, true, false, S::Roaming},
        {"object target: roam", FP(3), FP::Zero, FP::Zero, false, true, S::Roaming},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        NPCMatch m(kEmptyBR);
        const EntityRef npc = m.Make(901, FPVector2{});
        const EntityRef target = m.Player(FPVector2(k.Distance, FP::Zero));
        m.C(target).IsDead = k.TargetDead;
        if (k.TargetObject) m.C(target).Type = Sim::CharacterType::Object;
        m.N(npc).FollowEntity = target;
        m.N(npc).SetState(m.f(), S::Following);
        // Both timers are written after SetState, so the update starts from the values of the
        // case.
        m.N(npc).ActionTime = k.ActionTime;
        m.N(npc).GlobalCoolTime = k.GlobalCoolTime;
        // Drops the events of the set-up, so the announcement found below must come from
        // UpdateNPC.
        m.f().TakeEvents();
        // Runs this NPC's step alone; no patrol or movement system can change the state in
        // between.
        m.npcs->UpdateNPC(m.f(), npc);
        EXPECT_EQ(m.N(npc).State, k.After);
        if (k.After != S::Action) {
            // Staying in pursuit or giving up must not leave a skill marked as in use.
            EXPECT_EQ(m.C(npc).CurrentSkillID, 0);
            continue;
        }
        EXPECT_EQ(m.C(npc).CurrentSkillID, 90101);
        EXPECT_EQ(m.C(npc).CurrentSkillDistance, FP(4));
        // Facing the target at +x: the angle from up is -pi/2.
        EXPECT_EQ(m.f().Get<Transform2D>(npc)->Rotation, Sim::Utilities::GetAngle(FPVector2(FP(4), FP(0))));
        // The attack sets the shared cool time to 3.0, and the same update already takes one tick
        // off it.
        EXPECT_EQ(m.N(npc).GlobalCoolTime, FP(3) - m.f().DeltaTime());
        bool announced = false;
        for (auto& event : m.f().TakeEvents())
            if (auto* a = dynamic_cast<Sim::EventNPCActionEvent*>(event.get())) announced = a->SkillId == 90101 && a->Source == npc;
        EXPECT_TRUE(announced);
    }
}

TEST_F(NPCTest, ALostTargetIsSearchedTwoPastWhereItWasLastSeen) {
    NPCMatch m(kEmptyBR);
    const EntityRef npc = m.Make(901, FPVector2{});
    const EntityRef target = m.Player(FPVector2(FP(6), FP::Zero));
    m.N(npc).FollowEntity = target;
    m.N(npc).SetState(m.f(), S::Following);
    // The target is visible here, so its position is stored as the place to go to.
    m.npcs->UpdateNPC(m.f(), npc);
    EXPECT_EQ(m.N(npc).TargetPosition, FPVector2(FP(6), FP::Zero));
    // Out of sight: the target now has a sight of its own that the NPC's visible set lacks.
    m.f().Add(target, Sim::Sight{});
    m.f().Get<Sim::Sight>(npc)->Host = npc;
    m.npcs->UpdateNPC(m.f(), npc);
    EXPECT_FALSE(m.N(npc).IsFolloweeVisible);
    // The last seen position of 6 is moved 2 further in the direction of the target: 6 + 2 = 8.
    EXPECT_EQ(m.N(npc).TargetPosition, FPVector2(FP(8), FP::Zero));
    EXPECT_EQ(m.N(npc).State, S::Following);
    // Another update without sight must not push the point again, or it would move to 10 and the
    // search might never arrive.
    m.npcs->UpdateNPC(m.f(), npc);
    EXPECT_EQ(m.N(npc).TargetPosition, FPVector2(FP(8), FP::Zero));  // pushed once
    m.At(npc) = FPVector2(FP(7), FP::Zero);                            // within 1.0 of it
    m.npcs->UpdateNPC(m.f(), npc);
    // Arriving without having seen the target again ends the pursuit.
    EXPECT_EQ(m.N(npc).State, S::Roaming);
}

TEST_F(NPCTest, CreatingRoamsAfterOneSecondWithARoundTripPlan) {
    struct Case {
        std::int32_t Id;
        bool StaysHome;  // PatrolRange <= 8.0
    } const cases[] = {{901, true}, {904, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Id);
        NPCMatch m(kEmptyBR);
        const FPVector2 home(FP(2), FP(3));
        const EntityRef npc = m.Make(k.Id, home);
        m.N(npc).SetState(m.f(), S::Creating);
        // 30 steps of raw 2184 give 65520, 16 short of 1.0, so one more is needed.
        int steps = 0;
        while (m.N(npc).State == S::Creating && steps < 100) {
            m.npcs->UpdateNPC(m.f(), npc);
            ++steps;
        }
        EXPECT_EQ(steps, 31);  // 31 x raw 2184 >= 1.0
        const Sim::PatrolRoute& route = *m.f().Get<Sim::PatrolRoute>(npc);
        EXPECT_EQ(route.Tactics, Sim::NPCPatrolTactics::Aggressive);
        EXPECT_EQ(route.Pattern, Sim::PatrolPattern::AreaRoam);
        lockstep::HeapList<FPVector2> plan = m.f().ResolveList(route.WaypointsPtr);
        ASSERT_EQ(plan.Count(), 3);
        EXPECT_EQ(plan[0], home);
        // The first and last points are home, so the NPC comes back whatever lies between them.
        EXPECT_EQ(plan[2], home);
        if (k.StaysHome) {
            EXPECT_EQ(plan[1], home);
        } else {
            // The middle point lies at least 8 and at most the patrol range of 30 from home. The
            // margin of raw 64, about 0.001, allows for fixed-point rounding in the direction and
            // the distance.
            const FP d = FPVector2::Distance(plan[1], home);
            EXPECT_GE(d, FP(8) - FP::FromRaw(64));
            EXPECT_LE(d, FP(30) + FP::FromRaw(64));
        }
    }
}

TEST_F(NPCTest, ParkedNPCsRunNoCooldownsOrSkills) {
    NPCMatch m(kEmptyBR);
    const EntityRef npc = m.Make(901, FPVector2{});
    // This gives the parked state without the stock. The update must leave both timers at exactly
    // 1.0, which shows that it returns before counting them down.
    m.N(npc).SetState(m.f(), S::None);
    m.N(npc).Skill1.Cooldown = FP::One;
    m.N(npc).GlobalCoolTime = FP::One;
    m.npcs->UpdateNPC(m.f(), npc);
    EXPECT_EQ(m.N(npc).Skill1.Cooldown, FP::One);
    EXPECT_EQ(m.N(npc).GlobalCoolTime, FP::One);
}

// Waypoints by pattern: the NPC is put on each waypoint it heads for.
TEST_F(NPCTest, RoutesFollowTheirPatterns) {
    // BackAndForth visits an end twice, because turning round starts with the waypoint just
    // reached: a, b, b, a, a, b. MoveAndForget drops the whole route component after its last
    // point.
    const FPVector2 a(FP(1), FP(0)), b(FP(2), FP(0)), c(FP(3), FP(0));
    struct Case {
        Sim::PatrolPattern Pattern;
        std::vector<FPVector2> Route;
        std::vector<FPVector2> Visits;
        bool RouteRemains;
    } const cases[] = {
        {Sim::PatrolPattern::Cyclic, {a, b, c}, {a, b, c, a, b, c}, true},
        {Sim::PatrolPattern::BackAndForth, {a, b}, {a, b, b, a, a, b}, true},
        {Sim::PatrolPattern::MoveAndForget, {a, b}, {a, b}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.Pattern));
        NPCMatch m(kEmptyBR);
        // Starts far from the three waypoints, so none of them counts as reached before the NPC
        // has headed for it.
        const EntityRef npc = m.Make(901, FPVector2(FP(-30), FP(-30)));
        // This reference points into the component, which MoveAndForget removes, so it is used
        // only before the loop.
        Sim::PatrolRoute& route = *m.f().Get<Sim::PatrolRoute>(npc);
        route.Pattern = k.Pattern;
        for (const FPVector2& p : k.Route) m.f().ResolveList(route.WaypointsPtr).Add(p);
        // A system called by hand. Nothing else moves the NPC, so its position changes only where
        // the test sets it.
        Sim::Flow::NPCPatrolSystem patrol;
        std::vector<FPVector2> visits;
        // A route that ended has no next target to read, so the loop stops there. If it ends too
        // early, the shorter list of visits fails the comparison.
        for (std::size_t i = 0; i < k.Visits.size() && m.f().Has<Sim::PatrolRoute>(npc); ++i) {
            patrol.Update(m.f());  // heads for the next waypoint
            const FPVector2 target = m.N(npc).TargetPosition;
            visits.push_back(target);
            m.At(npc) = target + FPVector2(FP::Zero, FP(1));  // exactly 1.0 away counts as there
            // The second update notices the arrival and moves on to the next waypoint, which the
            // next pass then reads.
            patrol.Update(m.f());
        }
        EXPECT_EQ(visits, k.Visits);
        EXPECT_EQ(m.f().Has<Sim::PatrolRoute>(npc), k.RouteRemains);
    }
}

TEST_F(NPCTest, AggressiveRoutesPickUpTheNearestVisiblePlayerWithinSearchRange) {
    NPCMatch m(kEmptyBR);
    const EntityRef npc = m.Make(901, FPVector2{});
    m.f().Get<Sim::PatrolRoute>(npc)->Tactics = Sim::NPCPatrolTactics::Aggressive;
    const EntityRef far = m.Player(FPVector2(FP(7), FP::Zero));
    Sim::Flow::NPCPatrolSystem patrol;
    patrol.Update(m.f());
    EXPECT_EQ(m.N(npc).State, S::Roaming);  // 7 > SearchRange 6
    // This player is the nearest at 2, but sneaking takes it out of the choice.
    const EntityRef sneaking = m.Player(FPVector2(FP(2), FP::Zero));
    Sim::CharacterBuff sneak;
    sneak.Type = Sim::CharacterBuffType::Sneak;
    m.f().ResolveList(m.C(sneaking).BuffsPtr).Add(sneak);
    // At exactly the search range of 6, so the bound itself still counts as within range.
    const EntityRef near = m.Player(FPVector2(FP::Zero, FP(6)));
    patrol.Update(m.f());
    EXPECT_EQ(m.N(npc).State, S::Following);
    EXPECT_EQ(m.N(npc).FollowEntity, near);
    (void)far;
}

TEST_F(NPCTest, MovementStopsNearItsTargetMovesByKnockbackWhenRootedAndStunsEndAttacks) {
    NPCMatch m(kEmptyBR);
    Sim::NPCMovementSystem movement;
    // Following, at a squared distance of exactly 5: no walking, but it turns toward the target.
    const EntityRef npc = m.Make(901, FPVector2{});
    // 1 x 1 + 2 x 2 = 5, the largest squared distance at which the NPC stands still.
    const EntityRef target = m.Player(FPVector2(FP(1), FP(2)));
    m.N(npc).FollowEntity = target;
    m.N(npc).SetState(m.f(), S::Following);
    movement.Update(m.f());
    EXPECT_EQ(m.C(npc).Velocity, FPVector2{});
    EXPECT_NE(m.f().Get<Transform2D>(npc)->Rotation, FP::Zero);
    // Farther: it walks at its move speed.
    m.At(target) = FPVector2(FP::Zero, FP(3));
    movement.Update(m.f());
    EXPECT_EQ(m.C(npc).Velocity, FPVector2(FP::Zero, FP(3)));
    // Rooted: the knockback alone.
    m.C(npc).Velocity = FPVector2{};
    Sim::CharacterBuff root;
    root.Type = Sim::CharacterBuffType::Root;
    m.f().ResolveList(m.C(npc).BuffsPtr).Add(root);
    // The target is still ahead in +y, so any walking would show up in Y beside the knockback in
    // X.
    m.C(npc).KnockbackPowerCalculated = FPVector2(FP(2), FP::Zero);
    movement.Update(m.f());
    EXPECT_EQ(m.C(npc).Velocity, FPVector2(FP(2), FP::Zero));
    // Stunned in the middle of an attack: back to following.
    m.f().ResolveList(m.C(npc).BuffsPtr).Clear();
    Sim::CharacterBuff stun;
    stun.Type = Sim::CharacterBuffType::Stun;
    m.f().ResolveList(m.C(npc).BuffsPtr).Add(stun);
    m.N(npc).SetState(m.f(), S::Action);
    movement.Update(m.f());
    EXPECT_EQ(m.N(npc).State, S::Following);
}

// A battle royale through the match's own system list under the sync test (check distance 15):
// Playing from tick 107, the camps announced 20 s and filled 23 s later; a player next to a
// camp is spotted, chased and hit. Re-simulated frames agree throughout.
TEST_F(NPCTest, BattleRoyaleCampsUnderTheSyncTest) {
    // The full system list reads unit and configuration rows that the five systems of NPCMatch do
    // without.
    flowtest::InstallUnitAndConfigRows();
    // The kinds' throw (a returning shield), gear drop (two sub-objects) and slam, each in reach
    // of the player beside its camp.
    flowtest::Install<NPCTable>({Npc(901, ::NPCType::ShieldNPC, 90102), Npc(902, ::NPCType::RobotPowerNPC, 90202),
                                 Npc(903, ::NPCType::BossNPC, 90303)});
    // A DistanceMin of 5 is more than the 3 between a player and its camp point, so the skills can
    // be used from where the NPC appears.
    SkillTableRow shieldThrow = Skill(90102, FP(5));
    shieldThrow.ProjectileID = 90102;
    flowtest::Install<SkillTable>({shieldThrow, Skill(90202, FP(5)), Skill(90303, FP(5))});
    ProjectileTableRow shield;
    // The id has to equal the skill's ProjectileID. At speed 10.0 for 0.5 s the shield covers 5
    // units, enough for a player 3 away.
    shield.ID = 90102;
    shield.Type = static_cast<std::int32_t>(Sim::ProjectileType::NPCShield);
    shield.Size.RawFP = 65536 / 2;
    shield.LifeTime.RawFP = 65536 / 2;
    shield.MoveSpeed.RawFP = 10 * 65536;
    shield.PenetrateType = static_cast<std::int32_t>(Sim::PenetrateType::Character);
    flowtest::Install<ProjectileTable>({shield});
    lockstep::AssetDatabase db;
    Sim::RegisterSimulationAssets(db);
    db.LoadJson(kNpcAssets);
    // Adds to the assets loaded before. These prototypes are needed because the skills here really
    // create projectiles and sub-objects.
    db.LoadJson(R"({"assets": [
      {"kind": "EntityPrototype", "path": "Resources/DB/Projectiles/Projectile|EntityPrototype", "components": [{"type": "Transform2D"},
       {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.25"}, "Layer": 9, "IsTrigger": true}, {"type": "Sim.Projectile"}]},
      {"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/CircularFillingRange|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]},
      {"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/NPCDropDownGear|EntityPrototype", "components": [{"type": "Transform2D"}, {"type": "Sim.SubObject"}]}
    ]})");
    Sim::RuntimeConfig config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>("Resources/DB/Map/Test")->Ref,
                                                           db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
    config.RuleSetID = kBR;
    auto ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), db, config, simtest::SmallSettings());
    // The same points as NPCPositions in kNpcAssets. If those move, these must follow, or the
    // players no longer stand beside the camps.
    const std::vector<FPVector2> points = {FPVector2(FP(-20), FP(20)), FPVector2(FP(20), FP(20)), FPVector2(FP(20), FP(-20))};
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(config);
    // Captures points by reference, so the vector has to outlive the session that calls this.
    callbacks.InitFrame = [&](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The team dictionary has to exist before SetTeam puts characters into teams.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        for (int i = 0; i < 3; ++i) {
            const EntityRef e = f.Create();
            Sim::Character c;
            c.EntityRef = e;
            c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            f.Add(e, c);
            Sim::Health h;
            // So much health that attacks of 10 leave the players alive, while a single hit still
            // shows.
            h.Max = h.Current = h.Base = 100000;
            f.Add(e, h);
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = i;
            f.Add(e, p);
            // 3 units from the camp point, inside the NPC's search range of 6.
            f.Add(e, Transform2D{points[static_cast<std::size_t>(i)] + FPVector2(FP(3), FP::Zero), FP::Zero});
            // SetTeam gets the character stored in the frame, since changes to the local c would
            // no longer reach it. The players get teams 1, 2 and 3, so none shares a team with
            // another.
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), i + 1);
        }
    };
    callbacks.Input.SerializedBytes = 7;
    // The record has to be large enough for a Sim::Input, because Decode assigns one straight into
    // it.
    callbacks.Input.RecordSize = 8;
    callbacks.Input.Decode = [](lockstep::BitStream& s, void* record) { *static_cast<Sim::Input*>(record) = Sim::Input::Read(s); };
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    session.EnableSyncTest(15);
    session.Start();
    int shots = 0, drops = 0;
    // 106 ticks before Playing, 601 until the announcement, 91 until the camps are filled, and
    // 240, about 8 s, for the NPCs to notice the players and attack.
    for (std::int32_t t = 0; t < 106 + 601 + 91 + 240; ++t) {
        // Each player sends an empty input on each tick, so the players neither walk away nor use
        // a skill by input.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
        auto& v = static_cast<Sim::Frame&>(session.Verified());
        // Counts the ticks on which at least one projectile exists, not the projectiles, since the
        // comparison adds 0 or 1.
        shots += v.Count<Sim::Projectile>() > 0;
        drops += v.Count<Sim::SubObject>() > 0;
    }
    ASSERT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    EXPECT_GT(shots, 0);
    EXPECT_GT(drops, 0);
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    EXPECT_EQ(f.GetSingleton<Sim::NPCCampManager>()->NPCSpawnPhase, Sim::NPCSpawnPhases::None);
    // Only the last verified frame is examined, where at least one NPC must still be chasing or
    // attacking.
    int engaged = 0;
    f.FilterWithoutCulling<Sim::NPC>().Each([&](EntityRef, Sim::NPC* n) {
        if (n->State == S::Following || n->State == S::Action) ++engaged;
    });
    EXPECT_GE(engaged, 1);
    std::int32_t lowest = 100000;
    // The minimum starts at full health, so ending below it means that at least one player was
    // hurt.
    f.FilterWithoutCulling<Sim::Player, Sim::Health>().Each([&](EntityRef, Sim::Player*, Sim::Health* h) { lowest = std::min(lowest, h->Current); });
    EXPECT_LT(lowest, 100000);
}

}  // namespace

}  // namespace npc_test
