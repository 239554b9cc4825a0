/*
 * Takes the grimoire phase of a match from notice through drop to the timed transfer at its zone,
 * first by calling the grimoire system directly and then inside a whole match. The fixture
 * installs the rule rows before a match is built from them. The direct tests step that one system
 * and place players by hand, so progress can be worked out tick by tick. The last test makes
 * similar moves through a scripted system while ticks are re-simulated. Progress is compared as
 * raw fixed-point values, so a small change in tick length or rate shows up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MatchServices.h"
#include "sim/flow/LocalMatch.h"
#include "sim/flow/SystemSetup.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/flow/tests/FlowFixture.h"

namespace grimoire_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BR = ::BaseRuleType;
using TZ = Sim::TransferZoneState;

// The zone (id 1 at the origin, radius 100); grimoire points of another zone and beyond the end
// radius are never chosen, so the drop lands at (10, 0); the transfer zone stands at (40, 0).
constexpr const char* kGrimoireAssetsJson = R"({"assets": [
  {"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition",
   "DangerZonePositions": [{"Position": [0, 0], "DangerZoneId": 1}],
   "GrimoirePoints": [{"Id": 1, "Position": [-10, 0], "DangerZoneId": 2}, {"Id": 2, "Position": [10, 0], "DangerZoneId": 1},
                      {"Id": 3, "Position": [101, 0], "DangerZoneId": 1}],
   "GrimoireTransferZonePoints": [{"Id": 1, "Position": [40, 0], "DangerZoneId": 1}, {"Id": 2, "Position": [0, 150], "DangerZoneId": 1}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/GrimoireSpawnIndicator|EntityPrototype", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/GrimoireTransferZone|EntityPrototype", "components": [{"type": "Transform2D"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/Grimoire|EntityPrototype",
   "components": [{"type": "Transform2D"}, {"type": "Sim.Item", "Type": 999, "Level": 0, "LootingDuration": "1.0"}]}
]})";

// The tick length is 65536 / 30 cut down to 2184, so 30 ticks make 65520 and fall just short of
// 1.0. The rate is applied after that cut: 5 x 2184 = 10920, while cutting 5 / 30 of 65536 would
// give 10922 and spoil the exact comparisons.
constexpr std::int64_t kStep = 5 * 2184;  // progress per tick: 5 per second

// Members are destroyed in reverse order, so the frame, which is handed a pointer to config, goes
// before config and before the context it was built on. The grimoire pointer is borrowed from the
// context's system list and must not be used after the context is gone.
struct GrimoireMatch {
    flowtest::MatchAssets assets;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> f;
    Sim::GrimoireSystem* grimoire = nullptr;

    GrimoireMatch() {
        assets.db.LoadJson(kGrimoireAssetsJson);
        config = assets.Config(1);
        // Set before the systems and the frame are created from config. The drop test counts on
        // this number when it expects a single grimoire item.
        config.DropGrimoireCount = 1;
        ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
        // The system is looked up by its registered name. Without a match the pointer stays null,
        // which the first test asserts before it ticks.
        for (lockstep::SystemBase* s : ctx->Systems().All())
            if (s->Name() == "Sim.GrimoireSystem") grimoire = static_cast<Sim::GrimoireSystem*>(s);
        f = std::make_unique<Sim::Frame>(*ctx, &config);
        f->InitializeSystems();
    }
    Sim::GrimoirePhase& Phase() { return f->Global()->GrimoirePhase; }
    // Calls Update on this one system and does not advance the frame, so players stay where a test
    // puts them between ticks.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) grimoire->Update(*f);
    }
    // A player of the team at the position, holding OwnGrimoire when asked.
    EntityRef Player(FPVector2 position, bool carrier, std::int16_t team = 7) {
        const EntityRef e = f->Create();
        Sim::Character c;
        c.EntityRef = e;
        c.Team = team;
        c.BuffsPtr = f->AllocateList<Sim::CharacterBuff>(16);
        f->Add(e, c);
        Sim::Player p;
        p.EntityRef = e;
        // A carrier is marked twice, by this count and by the buff added below. The hand-over
        // takes both away again.
        p.GrimoireInHand = carrier ? 1 : 0;
        f->Add(e, p);
        f->Add(e, lockstep::Transform2D{position, FP::Zero});
        lockstep::HeapList<Sim::CharacterBuff> buffs;
        // The buff is appended straight to the character's own list, so nothing that Sim::AddBuff
        // does besides takes place here.
        if (carrier && f->TryResolveList(f->TryGet<Sim::Character>(e)->BuffsPtr, buffs)) {
            Sim::CharacterBuff b;
            b.Type = Sim::CharacterBuffType::OwnGrimoire;
            buffs.Add(b);
        }
        return e;
    }
    void MoveTo(EntityRef e, FPVector2 position) { f->TryGet<lockstep::Transform2D>(e)->Position = position; }
};

class Grimoire : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace flowtest;
        InstallRuleSets({{1, BR::BattleRoyale, 1, kHellfire, 0, kGrimoire}});
        InstallUnitAndConfigRows();
        HellfireTableRow h;
        h.ID = kHellfire;
        // Equal start and end radii keep the zone at 100 throughout, so the choice of points does
        // not depend on the tick: (10, 0) qualifies and (101, 0) does not.
        h.RadiusStart = h.RadiusEnd = Real(0.0f, std::int64_t{100} << 16);
        h.Time = Real(0.0f, std::int64_t{1000} << 16);
        Install<HellfireTable>({h, h});
        GrimoirePhaseTableRow g;
        g.ID = kGrimoire;
        g.NoticeTime = 1;
        g.DropTime = 2;
        Install<GrimoirePhaseTable>({g});
    }
    void TearDown() override {
        // The tables and the match services are global, so rows or services left behind would leak
        // into the next test.
        Tables::Clear();
        Sim::SetMatchServices(Sim::DefaultMatchServices());
    }
};

TEST_F(Grimoire, NoticeThenDropAtAPointOfTheZone) {
    GrimoireMatch m;
    ASSERT_NE(m.grimoire, nullptr);
    EXPECT_EQ(m.Phase().TransferZone.State, TZ::BeforeAnnounce);
    EXPECT_EQ(m.Phase().TransferZone.Radius, FP(10));
    EXPECT_EQ(m.Phase().NoticeTime, FP(1));
    EXPECT_EQ(m.Phase().DropTime, FP(2));
    // Both entities exist from the start and are kept here, because the notice has to move these
    // same entities instead of making new ones.
    const EntityRef indicator = m.Phase().SpawnIndicator.EntityRef, zone = m.Phase().TransferZone.EntityRef;
    ASSERT_TRUE(m.f->Has<Sim::GrimoireSpawnIndicator>(indicator));
    ASSERT_TRUE(m.f->Has<Sim::GrimoireTransferZone>(zone));
    // 1.0 s is reached on tick 31 (31 x raw 2184 >= 65536).
    m.Tick(30);
    EXPECT_EQ(m.Phase().TransferZone.State, TZ::BeforeAnnounce);
    m.Tick(1);
    EXPECT_EQ(m.Phase().TransferZone.State, TZ::BeforeDeployment);
    // The place is already settled at the notice, one second before the item appears there.
    EXPECT_EQ(m.Phase().GrimoirePosition, FPVector2(FP(10), FP::Zero));
    EXPECT_EQ(m.f->TryGet<lockstep::Transform2D>(indicator)->Position, FPVector2(FP(10), FP::Zero));
    EXPECT_EQ(m.f->TryGet<lockstep::Transform2D>(zone)->Position, FPVector2(FP(40), FP::Zero));
    EXPECT_FALSE(m.Phase().IsGrimoireDropped);
    // The drop time counts from the start of the match, not from the notice: 2.0 is raw 131072,
    // which 60 ticks miss with 131040 and 61 ticks pass with 133224.
    m.Tick(30);
    EXPECT_EQ(m.Phase().TransferZone.State, TZ::ReadyToProcess);
    EXPECT_TRUE(m.Phase().IsGrimoireDropped);
    std::int32_t grimoires = 0;
    m.f->FilterWithoutCulling<Sim::Item, lockstep::Transform2D>().Each([&](EntityRef, Sim::Item* item, lockstep::Transform2D* at) {
        if (item->Type != Sim::ItemType::Grimoire) return;
        ++grimoires;
        EXPECT_EQ(at->Position, FPVector2(FP(10), FP::Zero));
    });
    EXPECT_EQ(grimoires, 1);
    // Picking the grimoire up clears the dropped flag. The flag follows the item on the ground,
    // not whether a drop has ever taken place.
    m.grimoire->OnItemGained(*m.f, EntityRef{}, Sim::ItemType::Grimoire, 0);
    EXPECT_FALSE(m.Phase().IsGrimoireDropped);
}

TEST_F(Grimoire, TransferZoneCountsOnlyAStandingCarrierInReach) {
    GrimoireMatch m;
    m.Tick(61);
    ASSERT_EQ(m.Phase().TransferZone.State, TZ::ReadyToProcess);
    const FPVector2 inside(FP(40), FP(10));  // 10.0 from the zone: within 10 + PlayerRadius
    const FPVector2 outside(FP(40), FP(11));
    const EntityRef carrier = m.Player(inside, true);
    const EntityRef second = m.Player(inside, true);  // a second holder adds nothing
    const EntityRef mate = m.Player(FPVector2(FP(-50), FP::Zero), false);
    ASSERT_TRUE(Sim::IsBuffExists(*m.f, *m.f->TryGet<Sim::Character>(carrier), Sim::CharacterBuffType::OwnGrimoire));
    // Two holders stand at the same spot, and the search settles on the first one created.
    ASSERT_EQ(Sim::GrimoireSystem::FindCarrier(*m.f, FPVector2(FP(40), FP::Zero), FP(10)), carrier);
    struct Step {
        const char* Name;
        FPVector2 At;
        bool Knocked;
        int Ticks;
        std::int64_t Progress;  // raw
        TZ State;
    };
    // The rows build on each other, so their order matters: 300 ticks up, 100 down to 200, 50 up
    // to 250, then 250 down to exactly 0. On the tick that reaches 0 the state is still Paused; it
    // takes one more tick to become ReadyToProcess.
    const Step steps[] = {
        {"in reach: 5 per second, never faster", inside, false, 300, 300 * kStep, TZ::InProcess},
        {"out of reach: falls by 5 per second", outside, false, 100, 200 * kStep, TZ::Paused},
        {"back: continues from there", inside, false, 50, 250 * kStep, TZ::InProcess},
        {"knocked down inside counts as absent", inside, true, 250, 0, TZ::Paused},
        {"at 0 it rests", outside, false, 1, 0, TZ::ReadyToProcess},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        m.MoveTo(carrier, s.At);
        // Both holders move and fall together. The second one, left standing in reach, would count
        // as a carrier and keep the progress rising.
        m.MoveTo(second, s.At);
        for (EntityRef e : {carrier, second})
            m.f->TryGet<Sim::Player>(e)->BattleData.State = s.Knocked ? Sim::PlayerBattleState::Knockdown : Sim::PlayerBattleState::Normal;
        m.Tick(s.Ticks);
        EXPECT_EQ(m.Phase().TransferZone.Progress.RawValue, s.Progress);
        EXPECT_EQ(m.Phase().TransferZone.State, s.State);
    }
    // 100 is reached on the 601st tick of presence (601 x 10920 >= 6553600): the hand-over.
    m.MoveTo(carrier, inside);
    m.MoveTo(second, outside);
    // Progress is at 0 here, so the count is exact: 600 x 10920 = 6552000 stays below 6553600, and
    // the next tick goes past it.
    m.Tick(600);
    EXPECT_EQ(m.Phase().TransferZone.State, TZ::InProcess);
    // Opened just before the deciding tick, so the success message must come from that tick.
    rk::LogCapture log;
    m.Tick(1);
    EXPECT_EQ(m.Phase().TransferZone.State, TZ::Complete);
    EXPECT_TRUE(log.Contains("[GrimoireSystem.Update] Transfer Success"));
    EXPECT_FALSE(Sim::IsBuffExists(*m.f, *m.f->TryGet<Sim::Character>(carrier), Sim::CharacterBuffType::OwnGrimoire));
    // The credit goes to the whole team: the second holder is out of reach and the mate stands at
    // (-50, 0) without a grimoire, yet both are counted. The second holder's own grimoire is used
    // up as well.
    for (EntityRef e : {carrier, second, mate}) {
        EXPECT_EQ(m.f->TryGet<Sim::Player>(e)->GrimoireInHand, 0);
        EXPECT_EQ(m.f->TryGet<Sim::Player>(e)->TotalGetGrimoire, 1);
    }
    // Complete is final.
    const FP done = m.Phase().TransferZone.Progress;
    m.Tick(30);
    EXPECT_EQ(m.Phase().TransferZone.State, TZ::Complete);
    EXPECT_EQ(m.Phase().TransferZone.Progress, done);
}

// The same cases over a whole match under the sync test (check distance 15). A script system at
// the end of the list hands the first player the grimoire buff and moves and knocks it down on
// fixed ticks, so every re-simulation of a tick makes the same changes.
class GrimoireScript : public lockstep::SystemBase {
public:
    struct Mark {
        std::int32_t Tick;
        FPVector2 At;
        bool Knocked;
    };
    GrimoireScript(std::int32_t giveTick, std::vector<Mark> marks) : SystemBase("Test.GrimoireScript"), give_(giveTick), marks_(std::move(marks)) {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        // The carrier is looked up on each tick instead of being remembered. The system changes
        // none of its own fields, so going back to an earlier tick cannot leave it with stale
        // state.
        EntityRef carrier;
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
            if (p->ConfigIndex == 0) carrier = e;
        });
        Sim::Character* c = f.TryGet<Sim::Character>(carrier);
        // Marks are matched by exact tick, so one that falls on a tick where the first player has
        // no character is skipped and not made up later.
        if (!c) return;
        if (f.Number() == give_) Sim::AddBuff(f, *c, Sim::CharacterBuffType::OwnGrimoire, carrier, Sim::NullableFP(), FP::Zero, -1, 0, 0);
        for (const Mark& m : marks_) {
            if (m.Tick != f.Number()) continue;
            f.TryGet<lockstep::Transform2D>(carrier)->Position = m.At;
            f.MarkMoved(carrier);
            f.TryGet<Sim::Player>(carrier)->BattleData.State = m.Knocked ? Sim::PlayerBattleState::Knockdown : Sim::PlayerBattleState::Normal;
        }
    }

private:
    std::int32_t give_;
    std::vector<Mark> marks_;
};

TEST_F(Grimoire, TheTransferUnderTheSyncTest) {
    flowtest::MatchAssets assets;
    assets.db.LoadJson(kGrimoireAssetsJson);
    Sim::RuntimeConfig config = assets.Config(1);
    config.DropGrimoireCount = 1;
    // Without bots, no bot decisions interfere with the positions that the script sets.
    for (auto& p : config.Players) p.IsBot = false;
    const FPVector2 inside(FP(40), FP(10)), outside(FP(40), FP(11)), away(FP(-15), FP::Zero);
    // Each row: from its tick on, where the carrier stands; the progress and state after its last tick.
    struct Span {
        const char* Name;
        FPVector2 At;
        bool Knocked;
        std::int32_t Ticks;
        std::int64_t Progress;
        TZ State;
    };
    const std::int32_t begin = 100;  // the grimoire lies on the ground from tick 61 on
    // The last two rows expect 601 x 10920 = 6562920, which is above 100.0: the final step is kept
    // in full and not cut back to the limit.
    const Span spans[] = {
        {"in reach: 5 per second", inside, false, 300, 300 * kStep, TZ::InProcess},
        {"out of reach: falls by 5 per second", outside, false, 100, 200 * kStep, TZ::Paused},
        {"back: continues from there", inside, false, 50, 250 * kStep, TZ::InProcess},
        {"knocked down inside counts as absent", inside, true, 250, 0, TZ::Paused},
        {"at 0 it rests", away, false, 1, 0, TZ::ReadyToProcess},
        {"601 ticks of presence", inside, false, 600, 600 * kStep, TZ::InProcess},
        {"the hand-over", inside, false, 1, 601 * kStep, TZ::Complete},
        {"complete is final", away, false, 30, 601 * kStep, TZ::Complete},
    };
    std::vector<GrimoireScript::Mark> marks;
    std::int32_t tick = begin;
    // Each mark falls on the last tick of the span before it: 100, 400, 500, 550, 800, 801, 1401
    // and 1402.
    for (const Span& s : spans) {
        marks.push_back({tick, s.At, s.Knocked});
        tick += s.Ticks;
    }
    auto systems = Sim::SystemSetup::CreateSystems(config, nullptr);
    // The script has to stay last. A move made on tick 100 is then first seen by the grimoire
    // system on tick 101, so the first span covers ticks 101 to 400, exactly 300 steps. Placed
    // ahead of that system, it would add one step.
    systems.push_back(std::make_unique<GrimoireScript>(begin, marks));
    Sim::LocalMatch match(config, assets.db, std::move(systems), simtest::SmallSettings());
    match.Session().EnableSyncTest(15);
    match.Start();
    // A failed assertion leaves just this lambda, so the checks after the call still run. The
    // failure text is read only when Tick has returned false.
    const auto run = [&](std::int32_t until) {
        while (match.Frame().Number() < until) ASSERT_TRUE(match.Tick()) << *match.Session().SyncFailure();
    };
    run(begin);
    EXPECT_EQ(match.Frame().Global()->GrimoirePhase.TransferZone.State, TZ::ReadyToProcess);
    tick = begin;
    for (const Span& s : spans) {
        SCOPED_TRACE(s.Name);
        tick += s.Ticks;
        run(tick);
        const Sim::GrimoirePhase& phase = match.Frame().Global()->GrimoirePhase;
        EXPECT_EQ(phase.TransferZone.Progress.RawValue, s.Progress);
        EXPECT_EQ(phase.TransferZone.State, s.State);
    }
    // The hand-over must be counted once, even though ticks around it are simulated again.
    match.Frame().FilterWithoutCulling<Sim::Player>().Each([&](EntityRef, Sim::Player* p) {
        EXPECT_EQ(p->TotalGetGrimoire, p->ConfigIndex == 0 ? 1 : 0);  // a team of one
    });
}

}  // namespace

}  // namespace grimoire_test
