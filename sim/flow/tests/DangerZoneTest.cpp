/*
 * Checks how the danger zone starts, shrinks, hurts characters and reacts to a new round. Most
 * tests install table rows, build a ZoneMatch, which starts a real battle-royale frame, and then
 * call the zone system's Update directly, reading the result from the DangerZone singleton and
 * from lost health. The last test instead runs a whole simulator session, so the zone is driven by
 * the match flow and its frames are simulated again for comparison. Tables and match services are
 * global state: rows must be installed before the match that reads them is built, and TearDown
 * resets both.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Runner.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/model/Input.h"
#include "sim/combat/MatchServices.h"
#include "sim/flow/MatchStartCheck.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/flow/tests/FlowFixture.h"

namespace danger_zone_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BR = ::BaseRuleType;

// A single point, so whatever way the zone picks one, the tests can count on id 3 and centre (10,
// 20).
constexpr const char* kZoneSpawnJson = R"({"assets": [
  {"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
   "DangerZonePositions": [{"Position": [10, 20], "DangerZoneId": 3}]}
]})";

// Radii and time are whole numbers shifted into 16.16 raw form, so 100 becomes 6553600. Damage is
// passed raw because it is a fraction: 655 / 65536 is about 0.00999, a little under 0.01, which is
// why the expected losses below depend on rounding up.
HellfireTableRow Row(std::int32_t start, std::int32_t end, std::int32_t time, std::int64_t damageRaw) {
    HellfireTableRow r;
    r.ID = flowtest::kHellfire;
    r.RadiusStart = Real(0.0f, std::int64_t{start} << 16);
    r.RadiusEnd = Real(0.0f, std::int64_t{end} << 16);
    r.Time = Real(0.0f, std::int64_t{time} << 16);
    r.Damage = Real(0.0f, damageRaw);
    return r;
}

// A battle-royale match frame after start-up, with the zone system reachable for direct ticks.
struct ZoneMatch {
    // Member order matters: the context is built from assets and config, and the frame from the
    // context and the address of config. Members are destroyed in reverse order, so the frame goes
    // first and what it was built from goes last.
    flowtest::MatchAssets assets;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> f;
    // Points at a system held by ctx and does not own it. It stays null when the system list has
    // no zone system, which the first test asserts against.
    Sim::Flow::DangerZoneSystem* zone = nullptr;

    explicit ZoneMatch(bool withPoints = true) {
        // The points must be in the database before InitializeSystems runs below; without them the
        // zone stays idle for the whole match.
        if (withPoints) assets.db.LoadJson(kZoneSpawnJson);
        config = assets.Config(1);
        ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
        for (lockstep::SystemBase* s : ctx->Systems().All())
            if (s->Name() == "Sim.DangerZoneSystem") zone = static_cast<Sim::Flow::DangerZoneSystem*>(s);
        f = std::make_unique<Sim::Frame>(*ctx, &config);
        f->InitializeSystems();
        f->Global()->GameState = Sim::GameState::Playing;  // characters take damage only while playing
        // The match's own players stay out of it (their deaths would end the match).
        std::vector<EntityRef> players;
        // The entities are gathered first and changed afterwards, so that no component is added
        // while the filter is still walking over them.
        f->FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { players.push_back(e); });
        for (EntityRef e : players) f->Add(e, Sim::DangerZoneImmunity{});
    }
    // Dereferences without a check, so call it only after InitializeSystems; the singleton exists
    // by then even in a match without points. The reference leads into the frame, so tests can
    // also write the zone's fields through it.
    Sim::DangerZone& Zone() { return *f->TryGetSingleton<Sim::DangerZone>(); }
    void Tick(int n = 1) {
        // Runs the zone system alone. No other system updates, so the game state stays at the
        // Playing set in the constructor, and tick counts in these tests mean zone updates rather
        // than match ticks.
        for (int i = 0; i < n; ++i) zone->Update(*f);
    }
    // A player character at the position with that maximum (and current) health.
    EntityRef Character(FPVector2 position, std::int32_t maxHp) {
        const EntityRef e = f->Create();
        Sim::Character c;
        c.EntityRef = e;
        c.BuffsPtr = f->AllocateList<Sim::CharacterBuff>(16);
        // Written straight into the component, without Sim::SetTeam, so the character is not
        // entered through the team set-up that the sync test below uses. Unlike the match's own
        // players, it gets no DangerZoneImmunity.
        c.Team = 9;
        f->Add(e, c);
        Sim::Health h;
        h.Max = h.Current = h.Base = maxHp;
        f->Add(e, h);
        Sim::Player p;
        p.EntityRef = e;
        f->Add(e, p);
        lockstep::Transform2D t;
        t.Position = position;
        f->Add(e, t);
        return e;
    }
    // The caller passes the same maximum it gave to Character, since current health started there;
    // a result of 0 means the character was not hit.
    std::int32_t Lost(EntityRef e, std::int32_t maxHp) { return maxHp - f->TryGet<Sim::Health>(e)->Current; }
};

class DangerZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace flowtest;
        // This call must come before the Hellfire install at the end: it fills HellfireTable with
        // two default rows, and a later Install replaces the whole table.
        InstallRuleSets({{1, BR::BattleRoyale, 1, kHellfire, kAirDrop, 0}});
        InstallUnitAndConfigRows();
        // Phase 0 shrinks 100 -> 50 over 10 s; phase 1 (the last) 50 -> 0 by 20 s. Damage 0.01.
        Install<HellfireTable>({Row(100, 50, 10, 655), Row(50, 0, 20, 655)});
    }
    void TearDown() override {
        Tables::Clear();
        Sim::SetMatchServices(Sim::DefaultMatchServices());
    }
};

TEST_F(DangerZoneTest, StartUpPicksAPointAndPhaseZeroAndTheZoneEntityIsKnownToTheFightingRules) {
    ZoneMatch m;
    ASSERT_NE(m.zone, nullptr);
    Sim::DangerZone& z = m.Zone();
    EXPECT_EQ(z.Id, 3);
    EXPECT_EQ(z.Position, FPVector2(FP(10), FP(20)));
    EXPECT_EQ(z.Phase, 0);
    EXPECT_EQ(z.LastPhase, 1);
    EXPECT_EQ(z.Radius, FP(100));
    EXPECT_EQ(z.PhaseEndTime, FP(10));
    EXPECT_TRUE(m.f->Exists(z.EntityRef));
    EXPECT_TRUE(Sim::GetMatchServices().IsDangerZoneEntityRef(*m.f, z.EntityRef));
    EXPECT_FALSE(Sim::GetMatchServices().IsDangerZoneEntityRef(*m.f, EntityRef{}));
    EXPECT_FALSE(Sim::Flow::DangerZoneSystem::IsLastPhase(*m.f));

    // Without points the singleton stays zero: no phase, no entity.
    ZoneMatch bare(false);
    const Sim::DangerZone& b = bare.Zone();
    EXPECT_EQ(b.Radius, FP::Zero);
    EXPECT_EQ(b.PhaseEndTime, FP::Zero);
    EXPECT_FALSE(Sim::GetMatchServices().IsDangerZoneEntityRef(*bare.f, EntityRef{12345, 1}));
    // ... and it stays idle: nobody is hit, no clock runs.
    const EntityRef e = bare.Character(FPVector2(FP(500), FP(500)), 1000);
    // A running zone would make three damage passes in 40 ticks (ticks 1, 16 and 31), so zero loss
    // at this distance shows that it is idle and not merely between passes.
    bare.Tick(40);
    EXPECT_EQ(bare.Lost(e, 1000), 0);
    EXPECT_EQ(bare.Zone().PhaseRateTick, FP::Zero);
    EXPECT_FALSE(bare.Zone().IsFinished);
}

TEST_F(DangerZoneTest, RadiusShrinksOverThePhaseAndTheLastPhaseSwitchesItemsOff) {
    ZoneMatch m;
    const std::int32_t items = m.ctx->Systems().IndexOfName("Sim.ItemSystem");
    ASSERT_GE(items, 0);
    // Enabled by hand so that the switch-off on entering the last phase shows up as a change and
    // cannot come from the system having been off already.
    m.f->SystemEnable(items);
    m.Tick(150);  // 150 x 2184 raw: just under 5 s
    // One tick is 2184 raw, which is 65536 / 30 cut to a whole number. The clock adds up these cut
    // shares, so it runs slightly behind real seconds: 150 ticks give 327600 raw against 327680
    // for 5 s.
    const FP half = FP::FromRaw(150 * 2184);
    EXPECT_EQ(m.Zone().PhaseRateTick, half);
    // 100 + (50 - 100) x t, t = clock / 10: about 75.
    EXPECT_LT(lockstep::FPMath::Abs(m.Zone().Radius - FP(75)), FP::FromRaw(65536 / 50));
    // The clock is 80 raw short of 5 s, so the shrink is not quite half done and the radius is
    // about 75.006.
    EXPECT_GT(m.Zone().Radius, FP(75));
    EXPECT_EQ(m.Zone().Phase, 0);
    EXPECT_TRUE(m.f->SystemIsEnabledSelf(items));
    // The clock passes 10 s on tick 301: phase 1 starts from its own RadiusStart.
    m.Tick(150);
    // After 300 ticks the clock is at 655200 raw, 160 short of 10 s (655360), so phase 0 still
    // holds.
    EXPECT_EQ(m.Zone().Phase, 0);
    m.Tick(1);
    EXPECT_EQ(m.Zone().Phase, 1);
    EXPECT_EQ(m.Zone().PhaseStartTime, FP(10));
    // Exactly 50, although at 657384 raw the clock is already 2024 raw past the change: the tick
    // that changes the phase takes RadiusStart as it is, and the start time above is likewise the
    // table's 10 s, not the clock's reading.
    EXPECT_EQ(m.Zone().Radius, FP(50));
    EXPECT_TRUE(Sim::Flow::DangerZoneSystem::IsLastPhase(*m.f));
    EXPECT_FALSE(m.f->SystemIsEnabledSelf(items));
    // The last phase runs out at 20 s: finished, radius 0, and the clock stops.
    m.Tick(300);
    // This is tick 601, the first whose clock (601 x 2184 = 1312584 raw) is past 20 s (1310720).
    // The clock therefore runs on across phases and is not restarted by a phase change.
    EXPECT_TRUE(m.Zone().IsFinished);
    EXPECT_EQ(m.Zone().Radius, FP::Zero);
    const FP stopped = m.Zone().PhaseRateTick;
    m.Tick(10);
    EXPECT_EQ(m.Zone().PhaseRateTick, stopped);
}

TEST_F(DangerZoneTest, DamagePassesComeEveryHalfSecondWithTheCountdownCarriedOver) {
    ZoneMatch m;
    const std::int32_t hp = 100000;
    const EntityRef out = m.Character(FPVector2(FP(210), FP(20)), hp);  // 200 from the centre
    // Ten from the centre, so inside both the starting radius of 100 and the 50 reached by tick
    // 301.
    const EntityRef in = m.Character(FPVector2(FP(10), FP(30)), hp);
    m.Tick(1);  // the first pass comes on the first tick
    EXPECT_EQ(m.Lost(out, hp), 1000);  // ceil(100000 x 655 / 65536) = ceil(999.45)
    EXPECT_EQ(m.Lost(in, hp), 0);
    m.Tick(14);
    // Fifteen ticks make 32760 raw, 8 short of half a second (32768), so the second pass has to
    // wait for tick 16.
    EXPECT_EQ(m.Lost(out, hp), 1000);
    m.Tick(1);  // tick 16: 0.5 s minus one tick's share has run since the first pass
    EXPECT_EQ(m.Lost(out, hp), 2000);
    // 300 ticks hold 20 passes (a countdown reset at each pass would give 19).
    m.Tick(284);
    // Twenty passes at exactly 1000 each also show that the share is taken from the maximum; taken
    // from the falling current health, the losses would get smaller.
    EXPECT_EQ(m.Lost(out, hp), 20000);
    m.Tick(1);
    // Tick 301 also enters the last phase. At distance 200 the character is beyond that phase's
    // RadiusStart of 50, so the pass still costs the full 1000 and not half.
    EXPECT_EQ(m.Lost(out, hp), 21000);
    EXPECT_EQ(m.Lost(in, hp), 0);
}

// The cases step across the two circles of the rule. A point exactly on a circle falls on the
// milder side: at Radius it loses nothing, and at RadiusStart in the last phase it loses half.
TEST_F(DangerZoneTest, WhoIsHurtAndHowMuch) {
    struct Case {
        const char* Name;
        bool LastPhase;
        std::int32_t Radius;
        std::int32_t Distance;
        bool Immune;
        std::int32_t Lost;
    };
    // The zone: centre (10, 20), RadiusStart 50, Damage 655 raw; base 1000 -> full ceil(9.99) = 10,
    // half ceil(4.99) = 5.
    const Case cases[] = {
        {"on the circle is safe", false, 30, 30, false, 0},
        {"just outside", false, 30, 31, false, 10},
        {"last phase: inside Radius is safe", true, 30, 29, false, 0},
        {"last phase: on the circle is safe", true, 30, 30, false, 0},
        {"last phase: the ring takes half", true, 30, 40, false, 5},
        {"last phase: on RadiusStart still half", true, 30, 50, false, 5},
        {"last phase: beyond RadiusStart takes all", true, 30, 51, false, 10},
        {"last phase, radius 0: the whole circle takes half", true, 0, 0, false, 5},
        {"immune", false, 30, 40, true, 0},
    };
    // A new match for each case, because the health, the zone fields and the pass countdown are
    // all changed by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ZoneMatch m;
        // The offset is along x only, so the distance to the centre is exactly c.Distance, with no
        // rounding to blur the cases that sit on a circle.
        const EntityRef e = m.Character(FPVector2(FP(10 + c.Distance), FP(20)), 1000);
        if (c.Immune) m.f->Add(e, Sim::DangerZoneImmunity{});
        Sim::DangerZone& z = m.Zone();
        // The table has two rows, so phase 1 is the last one and turns on the ring rule.
        z.Phase = c.LastPhase ? 1 : 0;
        z.RadiusStart = FP(50);
        z.Radius = FP(c.Radius);
        // Finishing stops the shrink but not the damage passes, which the non-zero losses in the
        // table rely on.
        z.IsFinished = true;  // keep the radius where it is set
        m.Tick(1);
        EXPECT_EQ(m.Lost(e, 1000), c.Lost);
    }
}

TEST_F(DangerZoneTest, AKnockedDownPlayerIsHurtAsAShareOfItsKnockdownHitPoints) {
    std::vector<ConfigTableRow> config;
    // Install replaces the whole Config table, so rows for the other keys are added again with
    // default values, and only KHP_Default gets a number.
    for (std::string_view key : Sim::SimulationConfigKeys()) {
        ConfigTableRow r;
        r.ID = std::string(key);
        if (key == "KHP_Default") r.Value = Real(0.0f, std::int64_t{3000} << 16);
        config.push_back(r);
    }
    flowtest::Install<ConfigTable>(config);
    ZoneMatch m;
    const EntityRef e = m.Character(FPVector2(FP(300), FP(20)), 100000);
    Sim::Player& p = *m.f->TryGet<Sim::Player>(e);
    p.PilotLevel = 1;
    p.BattleData.State = Sim::PlayerBattleState::Knockdown;
    const std::int32_t khp = Sim::GetKnockdownHitPoint(p);
    ASSERT_GT(khp, 0);
    // The knockdown points and the maximum health must differ, or the last check would hold
    // whichever of them the loss was taken from.
    ASSERT_NE(khp, 100000);
    m.Tick(1);
    // The share comes from khp, but the loss is still taken off Health. With khp at 3000 it would
    // be ceil(29.98) = 30, against 1000 for a standing player with this maximum.
    EXPECT_EQ(m.Lost(e, 100000), lockstep::FPMath::CeilToInt(FP(khp) * FP::FromRaw(655)));
}

TEST_F(DangerZoneTest, ANewRoundSetsPhaseSix) {
    std::vector<HellfireTableRow> rows;
    // Seven rows are the fewest that include index 6. Row i runs from 100 - 10i to 90 - 10i, so
    // row 6 starts at the radius of 40 expected below and is also the last phase.
    for (int i = 0; i < 7; ++i) rows.push_back(Row(100 - 10 * i, 90 - 10 * i, 10 * (i + 1), 655));
    flowtest::Install<HellfireTable>(rows);
    ZoneMatch m;
    m.zone->OnNewRoundBegin(*m.f);
    EXPECT_EQ(m.Zone().Phase, 6);
    EXPECT_EQ(m.Zone().Radius, FP(40));
    EXPECT_TRUE(Sim::Flow::DangerZoneSystem::IsLastPhase(*m.f));

    // With too few rows the round's phase is never set: an error line, the zone stays.
    flowtest::Install<HellfireTable>({Row(100, 50, 10, 655), Row(50, 0, 20, 655)});
    // Built after the table swap, so that its start-up reads the two rows; LastPhase is then 1 and
    // phase 6 is out of range.
    ZoneMatch shortTable;
    rk::LogCapture log;
    shortTable.zone->OnNewRoundBegin(*shortTable.f);
    EXPECT_EQ(shortTable.Zone().Phase, 0);
    EXPECT_TRUE(log.Contains("phase 6 is not one of the 2 Hellfire rows"));
}

// A battle royale under the sync test (check distance 15): three players of 100 HP, all outside a
// zone of radius 1 far from them, each losing ceil(100 x 0.01) = 1 per pass once Playing starts
// (tick 107): the re-simulated frames agree and the passes keep their cadence.
TEST_F(DangerZoneTest, PassesUnderTheSyncTest) {
    // Equal start and end radii keep the circle at 1, and the 100 s of phase 0 far outlast the
    // roughly 10 s played, so neither shrinking nor a phase change disturbs the count of passes.
    flowtest::Install<HellfireTable>({Row(1, 1, 100, 655), Row(1, 1, 200, 655)});
    flowtest::MatchAssets assets;
    assets.db.LoadJson(R"({"assets": [{"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
        "DangerZonePositions": [{"Position": [-500, -500], "DangerZoneId": 1}]}]})");
    Sim::RuntimeConfig config = assets.Config(1);
    auto ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The team dictionary must be in place before the loop, whose SetTeam calls put the
        // characters into teams.
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        for (int i = 0; i < 3; ++i) {
            const EntityRef e = f.Create();
            Sim::Character c;
            c.EntityRef = e;
            c.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            f.Add(e, c);
            Sim::Health h;
            h.Max = h.Current = h.Base = 100;
            f.Add(e, h);
            Sim::Player p;
            p.EntityRef = e;
            p.ConfigIndex = i;
            f.Add(e, p);
            lockstep::Transform2D t;
            t.Position = FPVector2(FP(i), FP(0));
            f.Add(e, t);
            // SetTeam gets the component stored in the frame, not the local c, whose later changes
            // would not reach the match. Three different teams, with nobody dying, keep the match
            // from being decided early.
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), i + 1);
        }
    };
    callbacks.Input.SerializedBytes = 7;
    callbacks.Input.RecordSize = 8;
    // Decode assigns a whole Sim::Input into the record, so RecordSize above must be large enough
    // to hold one; the serialized form is a byte shorter.
    callbacks.Input.Decode = [](lockstep::BitStream& s, void* record) { *static_cast<Sim::Input*>(record) = Sim::Input::Read(s); };
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    session.EnableSyncTest(15);
    session.Start();
    // Playing from tick 107; 301 enabled ticks hold 21 passes.
    for (std::int32_t t = 0; t < 106 + 301; ++t) {
        // Input is set for all three players before each tick, and it is blank, so nobody moves or
        // fights and the zone is the only intended source of loss.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick());
    }
    // The streamed text is evaluated only when the assertion fails, so the optional is not
    // dereferenced while it is empty.
    ASSERT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    std::vector<std::int32_t> hp;
    f.FilterWithoutCulling<Sim::Player, Sim::Health>().Each([&](EntityRef, Sim::Player*, Sim::Health* h) { hp.push_back(h->Current); });
    // Ticks 107 to 407 are the 301 enabled ticks. Their 21 passes cost ceil(100 x 655 / 65536) =
    // ceil(0.9995) = 1 each, and 100 - 21 = 79.
    EXPECT_EQ(hp, (std::vector<std::int32_t>{79, 79, 79}));
}

}  // namespace

}  // namespace danger_zone_test
