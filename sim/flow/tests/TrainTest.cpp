// The train: rail positions, railway checks, start-up, wait then cruise, collisions, refills and a
// royale with the train under the sync test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Runner.h"
#include "sim/model/Input.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/flow/MatchStartCheck.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/SystemSetup.h"
#include "sim/flow/tests/CrateFixture.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/Frame.h"
#include "sim/model/Utilities.h"
#include "tables/MatchTables.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using Sim::TrainSystem;

// A rectangle loop of 8 points (stations 0 and 4), lengths 10, 10, 10, 20, 10, 10, 10, 20.
Sim::RailwayPositionSpec Loop() {
    const std::vector<FPVector2> points = {{FP(-15), FP(-10)}, {FP(-5), FP(-10)}, {FP(5), FP(-10)}, {FP(15), FP(-10)},
                                           {FP(15), FP(10)},   {FP(5), FP(10)},   {FP(-5), FP(10)},  {FP(-15), FP(10)}};
    Sim::RailwayPositionSpec r;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Sim::RailwayPositionSpec::PositionData d;
        d.Position = points[i];
        d.Type = i % 4 == 0 ? Sim::RailwayPositionSpec_PositionType::Station : Sim::RailwayPositionSpec_PositionType::Normal;
        d.Length = FPVector2::Distance(points[i], points[(i + 1) % points.size()]);
        r.PositionDatas.push_back(d);
    }
    // NextDistance is the rail length from a point to the next station. The sum stops after the
    // segment that ends at a station, so point 0 gets 10 + 10 + 10 + 20 = 50, point 1 gets 40,
    // point 2 gets 30 and point 3 gets 20; points 4 to 7 repeat this. A station measures to the
    // following station, not 0 to itself.
    for (std::size_t i = 0; i < points.size(); ++i) {
        FP to = FP::Zero;
        for (std::size_t k = i; k < i + points.size(); ++k) {
            to += r.PositionDatas[k % points.size()].Length;
            if ((k + 1) % 4 == 0) break;
        }
        r.PositionDatas[i].NextDistance = to;
    }
    return r;
}

// Writes a railway as the asset JSON that TrainMatch loads. Lengths and distances go out as raw
// fixed-point values and so come back exactly, but positions go through AsInt, so a test railway
// needs whole-number coordinates.
std::string RailwayJson(const Sim::RailwayPositionSpec& r) {
    std::string out = R"({"assets": [{"kind": "Sim.RailwayPositionSpec", "path": "Resources/DB/Map/Test_RailwayPosition", "PositionDatas": [)";
    for (std::size_t i = 0; i < r.PositionDatas.size(); ++i) {
        const auto& d = r.PositionDatas[i];
        if (i) out += ",";
        out += "{\"Type\": " + std::to_string(static_cast<int>(d.Type)) + ", \"Position\": [" + std::to_string(d.Position.X.AsInt()) + ", " +
               std::to_string(d.Position.Y.AsInt()) + "], \"Length\": {\"raw\": " + std::to_string(d.Length.RawValue) +
               "}, \"NextDistance\": {\"raw\": " + std::to_string(d.NextDistance.RawValue) + "}}";
    }
    return out + "]}]}";
}

// The train prototype has layer 16, while the start-up test expects 12 on the head and 13 on the
// cars, so those layers have to be set when the parts are made. Layer 16 comes back on a car once
// it carries a container.
constexpr const char* kTrainPrototypes = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Train|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsBody2D", "IsKinematic": true},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Box", "Extents": ["1.5", 1]}, "Layer": 16}, {"type": "Sim.Train"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Player|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsBody2D", "IsKinematic": true},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": {"raw": 49125}}, "Layer": 8}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Killmarker|EntityPrototype", "components": []}
]})";

// ID 1 has to match the TrainID that InstallTrainTables puts into the rule set. Drop event 7 is
// the value the refill test looks for on the crate.
TrainTableRow Row(std::int32_t grade, std::int32_t hp, std::int32_t weight) {
    TrainTableRow r;
    r.ID = 1, r.Grade = grade, r.HP = hp, r.ItemDropEventId = 7, r.Probability = weight;
    return r;
}

// Rule set 1 with TrainID 1; the Train_ keys: speed 3, 3 containers refilled every 10 s, head
// damage 0.5 and knockback 5, cars 0.2 and 3.
void InstallTrainTables(std::vector<TrainTableRow> rows = {Row(1, 1000, 100)}) {
    // The crate tables come first, because rule set 1 is read from them, given its TrainID and
    // installed again as the sole row.
    cratetest::InstallTables();
    RuleSetTableRow rule = *(*Tables::RuleSet())[1];
    rule.TrainID = 1;
    flowtest::Install<RuleSetTable>({rule});
    std::vector<ConfigTableRow> config;
    // One row for every known key, so no lookup fails: a missing Train_ key would switch the train
    // off. Keys not named below keep the row's default value.
    for (std::string_view key : Sim::SimulationConfigKeys()) {
        ConfigTableRow r;
        r.ID = std::string(key);
        // Values are given as raw 16.16 numbers, so 3 << 16 is 3, 32768 is 0.5 and 13107 is just
        // under 0.2.
        auto v = [&](std::int64_t raw) { r.Value = Real(0.0f, raw); };
        if (key == "Train_Speed") v(3 << 16);
        if (key == "Train_ContainerAmount") v(3 << 16);
        // Equal bounds leave one possible refill time, so tests can expect exactly 10 s whatever
        // the seed.
        if (key == "Train_ContainerRefill_Min" || key == "Train_ContainerRefill_Max") v(10 << 16);
        if (key == "Train_Head_Damage") v(32768);
        if (key == "Train_Other_Damage") v(13107);
        if (key == "Train_Head_Knockback") v(5 << 16);
        if (key == "Train_Other_Knockback") v(3 << 16);
        if (key.starts_with("AirDropBoxHP")) v(1000 << 16);
        config.push_back(r);
    }
    flowtest::Install<ConfigTable>(config);
    flowtest::Install<TrainTable>(std::move(rows));
}

// One match with the train system started. Tables must be installed before it is built, because
// the constructor creates the systems from them. Member order matters: frame is built from ctx and
// the address of config, so it is declared after both and destroyed before them. The train pointer
// is borrowed from the systems in ctx.
struct TrainMatch {
    flowtest::MatchAssets assets{false};
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;
    TrainSystem* train = nullptr;

    explicit TrainMatch(const std::string& railwayJson, std::int32_t seed = 7) {
        // The railway and the prototypes have to be in the asset database before
        // InitializeSystems, which is where the train is set up.
        assets.db.LoadJson(railwayJson);
        assets.db.LoadJson(kTrainPrototypes);
        assets.db.LoadJson(cratetest::kPrototypes);
        config = assets.Config(1);
        config.Seed = seed;
        ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
        train = ctx->Systems().Find<TrainSystem>();
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        frame->SetVerified(true);
        frame->InitializeSystems();
        frame->SystemEnableSafely("Sim.TrainSystem");  // as on entering Playing
    }
    Sim::Frame& f() { return *frame; }
    // Returns the parts by their Index, head first, whatever order the filter visits them in. The
    // result has four slots in any case; a part that was not created leaves an invalid reference,
    // which the tests for a switched-off train rely on.
    std::vector<EntityRef> Parts() {
        std::vector<EntityRef> out(4);
        frame->FilterWithoutCulling<Sim::Train>().Each([&](EntityRef e, Sim::Train* t) {
            if (t->Index >= 0 && t->Index < 4) out[static_cast<std::size_t>(t->Index)] = e;
        });
        return out;
    }
    std::int32_t Layer(EntityRef e) { return frame->TryGet<lockstep::PhysicsCollider2D>(e)->Layer; }
    // Gives direct access to the stored transform. Tests that write Position through it call
    // MarkMoved on the entity before the next collision pass; keep the two together. Tests that
    // need the old place copy the transform first.
    Transform2D& At(EntityRef e) { return *frame->TryGet<Transform2D>(e); }
    EntityRef FirstPlayer() {
        EntityRef out;
        frame->FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) {
            if (!out.IsValid()) out = e;
        });
        return out;
    }
    template <typename E>
    std::vector<E> Raised() {
        // TakeEvents empties the queue, so events of other types are dropped too and a second call
        // sees just what was raised since. A test that counts events first calls TakeEvents to
        // discard those from start-up.
        std::vector<E> out;
        for (auto& ev : frame->TakeEvents())
            if (ev->Id == E::ID) out.push_back(static_cast<E&>(*ev));
        return out;
    }
};

class TrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        flowtest::InstallUnitAndConfigRows();
        // Runs second so that its config table, with the Train_ values, is the one left in place.
        InstallTrainTables();
    }
    void TearDown() override { Tables::Clear(); }
};

// Checks the walk along the rail from a segment index, a fraction of that segment and a signed
// distance. The start is delta x length into the segment; a distance that leaves the segment
// carries on into the next or previous one and wraps round the loop.
TEST(TrainRail, RailPositionAheadAndBehindAcrossSegments) {
    const auto r = Loop();
    struct Case {
        std::int32_t index;
        FP delta, offset;
        FPVector2 expected;
    };
    const FP half = FP::FromRaw(32768);
    // With index 0, half and offset 12, the walk starts 5 into a segment of 10 and reaches 17,
    // which is 7 into segment 1: x = -5 + 7 = 2. With index 7 and offset 25, the 20 of the last
    // segment are used up and 5 remain on segment 0, giving x = -10.
    const std::vector<Case> cases = {
        {0, FP::Zero, FP::Zero, {FP(-15), FP(-10)}},
        {0, half, FP(2), {FP(-8), FP(-10)}},         // inside the segment
        {0, half, FP(5), {FP(-5), FP(-10)}},         // exactly the segment's end: the next point
        {0, half, FP(12), {FP(2), FP(-10)}},         // into the next segment
        {2, half, FP(10), {FP(15), FP(-5)}},         // round the corner
        {1, half, FP(-7), {FP(-7), FP(-10)}},         // behind, into the previous segment
        {0, FP::Zero, FP(-5), {FP(-15), FP(-5)}},    // behind the first point: the last segment
        {7, FP::Zero, FP(25), {FP(-10), FP(-10)}},   // from the last segment over the wrap
    };
    for (const Case& c : cases) {
        const FPVector2 at = TrainSystem::GetRailPosition(r, c.index, c.delta, c.offset);
        // Within a few raw units: offset / length is a truncated quotient.
        EXPECT_LE(lockstep::FPMath::Abs(at.X - c.expected.X).RawValue, 8) << at.X.ToString();
        EXPECT_LE(lockstep::FPMath::Abs(at.Y - c.expected.Y).RawValue, 8)
            << "index " << c.index << " delta " << c.delta.ToString() << " offset " << c.offset.ToString();
    }
}

TEST(TrainRail, InvalidRailwaysAreNamed) {
    const FP speed = FP(3);
    // An empty string means the railway is usable; otherwise the text names the property that
    // failed.
    EXPECT_EQ(TrainSystem::CheckRailway(Loop(), speed), "");
    auto few = Loop();
    few.PositionDatas.resize(5);
    EXPECT_NE(TrainSystem::CheckRailway(few, speed).find("fewer than 6"), std::string::npos);
    auto flat = Loop();
    flat.PositionDatas[3].Length = FP::Zero;
    EXPECT_NE(TrainSystem::CheckRailway(flat, speed).find("Length"), std::string::npos);
    auto close = Loop();
    // At speed 3 the bound is 1.875. The smallest NextDistance in Loop is 20, so the unchanged
    // loop passes with room to spare.
    for (auto& d : close.PositionDatas) d.NextDistance = FP::One;  // below 1.25 x 9 / 6
    EXPECT_NE(TrainSystem::CheckRailway(close, speed).find("NextDistance"), std::string::npos);
    // Only the first count - 5 points are drawn from: a good point beyond them does not help.
    close.PositionDatas[3].NextDistance = FP(50);
    EXPECT_NE(TrainSystem::CheckRailway(close, speed), "");
    // With 8 points the start is drawn from indices 0 to 2, so index 3 above did not count while
    // index 2 does. One point with enough distance is sufficient for the railway to pass.
    close.PositionDatas[2].NextDistance = FP(50);
    EXPECT_EQ(TrainSystem::CheckRailway(close, speed), "");
}

TEST_F(TrainTest, StartUpWaitsWithFourPartsOnTheRail) {
    TrainMatch m(RailwayJson(Loop()));
    auto* g = m.f().Global();
    EXPECT_EQ(g->TrainState, Sim::TrainState::Wait);
    EXPECT_EQ(g->TrainWaitTime, FP(1));
    EXPECT_EQ(g->TrainContainerRefillRemainTime, FP(10));
    // The start segment is drawn from the first count - 5 = 3 points, so the test checks a range
    // and not one index.
    EXPECT_GE(g->TrainPositionIndex, 0);
    EXPECT_LT(g->TrainPositionIndex, 3);
    EXPECT_EQ(g->TrainPositionDelta, FP::Zero);
    const auto parts = m.Parts();
    EXPECT_EQ(g->TrainHead, parts[0]);
    const std::int32_t layers[4] = {12, 13, 13, 13};
    for (std::int16_t i = 0; i < 4; ++i) {
        const Sim::Train* t = m.f().TryGet<Sim::Train>(parts[i]);
        ASSERT_NE(t, nullptr);
        // Offset grows towards the tail: the head has 0 and part i lies i spacings behind it.
        EXPECT_EQ(t->Offset, FP(i) * TrainSystem::spacing);
        EXPECT_EQ(t->Type, i == 0 ? Sim::TrainType::Head : Sim::TrainType::Normal);
        EXPECT_EQ(m.Layer(parts[i]), layers[i]);
    }
    // The head sits on the rail between its front and back; the next car a spacing behind.
    const auto r = Loop();
    const FP half = TrainSystem::bodySize / FP(2);
    const FPVector2 front = TrainSystem::GetRailPosition(r, g->TrainPositionIndex, FP::Zero, half);
    const FPVector2 back = TrainSystem::GetRailPosition(r, g->TrainPositionIndex, FP::Zero, -half);
    // A part's place is the midpoint of two rail points half a body ahead and behind, and its
    // angle follows the line between them. On a corner the centre therefore leaves the rail. The
    // comparison is exact because the test repeats the same fixed-point steps.
    EXPECT_EQ(m.At(parts[0]).Position, (front + back) / FP(2));
    EXPECT_EQ(m.At(parts[0]).Rotation, Sim::Utilities::GetAngle(front - back));
    // The same seed draws the same start segment.
    TrainMatch again(RailwayJson(Loop()));
    EXPECT_EQ(again.f().Global()->TrainPositionIndex, g->TrainPositionIndex);
}

TEST_F(TrainTest, BadRailwaysSwitchTheTrainOff) {
    auto few = Loop();
    few.PositionDatas.resize(5);
    auto flat = Loop();
    flat.PositionDatas[0].Length = FP::Zero;
    for (const Sim::RailwayPositionSpec* r : {&few, &flat}) {
        TrainMatch m(RailwayJson(*r));
        EXPECT_EQ(m.f().Global()->TrainState, Sim::TrainState::None);
        // No parts may be left behind when the railway is refused, not even the head.
        EXPECT_FALSE(m.Parts()[0].IsValid());
        // Entering Playing switches the system on again: the state keeps it idle.
        m.train->Update(m.f());
        EXPECT_EQ(m.f().Global()->TrainState, Sim::TrainState::None);
    }
    // No railway asset at all ends in the same idle state as a bad one.
    TrainMatch none(R"({"assets": []})");
    EXPECT_EQ(none.f().Global()->TrainState, Sim::TrainState::None);
    // A missing "Train_" key switches the train off as well.
    std::vector<ConfigTableRow> rows;
    // The rows are copied out before Install replaces the table being read, and the next match is
    // built after that so that it meets the table without the key.
    for (const ConfigTableRow& r : Tables::Config()->Rows())
        if (r.ID != "Train_Speed") rows.push_back(r);
    flowtest::Install<ConfigTable>(rows);
    TrainMatch keyless(RailwayJson(Loop()));
    EXPECT_EQ(keyless.f().Global()->TrainState, Sim::TrainState::None);
    EXPECT_FALSE(keyless.Parts()[0].IsValid());
}

TEST_F(TrainTest, WaitsOneSecondThenCruisesAndWraps) {
    TrainMatch m(RailwayJson(Loop()));
    auto* g = m.f().Global();
    // The start segment depends on the seed, so it is set to 0 here to have a known length of 10
    // for the distance check.
    g->TrainPositionIndex = 0;
    for (int t = 0; t < 30; ++t) m.train->Update(m.f());
    // 30 ticks of raw 2184 are 65520, just under a second: still waiting.
    EXPECT_EQ(g->TrainState, Sim::TrainState::Wait);
    EXPECT_EQ(g->TrainWaitTime, FP::FromRaw(16));
    m.train->Update(m.f());
    EXPECT_EQ(g->TrainState, Sim::TrainState::Cruise);
    EXPECT_EQ(g->TrainVelocity, FP(3));
    // The rest of that tick was spent cruising: 3 x (2184 - 16) raw along segment 0 (length 10).
    EXPECT_EQ(g->TrainPositionDelta, (FP(3) * FP::FromRaw(2168)) / FP(10));
    // Advancing past a segment's end carries the rest over by the lengths.
    g->TrainPositionIndex = 3;  // length 20
    g->TrainPositionDelta = FP::FromRaw(58982);  // 0.9
    TrainSystem::Advance(m.f(), Loop(), FP(4));  // 0.9 + 0.2 = 1.1: 0.1 x 20 / 10 into segment 4
    EXPECT_EQ(g->TrainPositionIndex, 4);
    // The delta is a fraction of the current segment, so the excess is turned into distance by the
    // old length and back by the new one: 0.1 x 20 = 2 units, which is 0.2 of a segment of 10.
    // Carrying 0.1 over unchanged would move the train too little.
    EXPECT_EQ(g->TrainPositionDelta, (FP(20) * (FP::FromRaw(58982) + FP(4) / FP(20) - FP::One)) / FP(10));
    g->TrainPositionIndex = 7;
    // About 0.95 of segment 7; 2 more units of its 20 give 1.05, so the train passes the last
    // point and the index wraps to 0.
    g->TrainPositionDelta = FP::FromRaw(62259);
    TrainSystem::Advance(m.f(), Loop(), FP(2));
    EXPECT_EQ(g->TrainPositionIndex, 0);
}

// Follows one player through two passes in front of the head, then a second player beside a car.
// It covers the push, the damage, the IgnoreTrain buff that stops repeated damage, and the
// knockback.
TEST_F(TrainTest, CollisionsPushHurtOnceAndKnockBack) {
    TrainMatch m(RailwayJson(Loop()));
    const auto parts = m.Parts();
    const EntityRef player = m.FirstPlayer();
    ASSERT_TRUE(player.IsValid());
    const Transform2D head = m.At(parts[0]);
    const FPVector2 forward = Sim::Utilities::GetUp(head.Rotation);
    m.At(player).Position = head.Position + forward * FP(3);
    m.f().MarkMoved(player);
    Sim::Health* h = m.f().TryGet<Sim::Health>(player);
    ASSERT_NE(h, nullptr);
    const std::int32_t max = h->Max;
    const std::int32_t before = h->Current;
    // Discards the start-up events, so the sound count below covers the collision alone.
    m.f().TakeEvents();
    TrainSystem::CollisionPass(m.f());
    // Straight ahead of the head: 2 units forward, ceil(max x 0.5) damage, knocked forward.
    EXPECT_EQ(m.At(player).Position, head.Position + forward * FP(3) + forward * FP(2));
    // Health is looked up again after the pass instead of trusting the earlier pointer, as the
    // pass also changes the character's buffs.
    h = m.f().TryGet<Sim::Health>(player);
    EXPECT_EQ(before - h->Current, (max + 1) / 2);
    const Sim::Character* c = m.f().TryGet<Sim::Character>(player);
    EXPECT_TRUE(Sim::IsBuffExists(m.f(), *c, Sim::CharacterBuffType::IgnoreTrain));
    // The factor 5 is Train_Head_Knockback from the test config. The order of the multiplications
    // follows the fixed-point rounding of the expected value, so keep it.
    EXPECT_EQ(c->KnockbackPower, forward.Normalized() * FP(70) * FP(5));
    EXPECT_EQ(m.Raised<Sim::EventPositionSoundEvent>().size(), 1u);
    // The next pass still moves it but, under IgnoreTrain, deals nothing.
    const std::int32_t hurt = h->Current;
    // The first pass left the player 5 units ahead, so it is put back at 3 to be hit again. Ending
    // at 5 once more shows that the push does not depend on the buff.
    m.At(player).Position = head.Position + forward * FP(3);
    m.f().MarkMoved(player);
    TrainSystem::CollisionPass(m.f());
    EXPECT_EQ(m.At(player).Position, head.Position + forward * FP(5));
    EXPECT_EQ(m.f().TryGet<Sim::Health>(player)->Current, hurt);

    // Beside the middle car: pushed sideways away from its centre line.
    const Transform2D car = m.At(parts[1]);
    // Adding a quarter turn to the car's rotation turns its forward direction into its left.
    const FPVector2 left = Sim::Utilities::GetUp(car.Rotation + FP::PiHalf);
    // Takes a player other than the one hit above, who already carries IgnoreTrain and a
    // knockback.
    const EntityRef other = [&] {
        EntityRef out;
        m.f().FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) {
            if (e != player && !out.IsValid()) out = e;
        });
        return out;
    }();
    m.At(other).Position = car.Position + left;
    m.f().MarkMoved(other);
    TrainSystem::CollisionPass(m.f());
    // The player stood 1 unit left of the centre line and is pushed 2 further, which makes 3.
    EXPECT_EQ(m.At(other).Position, car.Position + left * FP(3));
}

TEST_F(TrainTest, JumpingObjectsAndDeadCharactersAreNeverHit) {
    TrainMatch m(RailwayJson(Loop()));
    const Transform2D head = m.At(m.Parts()[0]);
    const EntityRef player = m.FirstPlayer();
    Sim::Character* c = m.f().TryGet<Sim::Character>(player);
    // The same spot at which the collision test does get hit, so an unchanged position here comes
    // from the character's state and not from the distance.
    const FPVector2 at = head.Position + Sim::Utilities::GetUp(head.Rotation) * FP(3);
    for (int kind = 0; kind < 3; ++kind) {
        c = m.f().TryGet<Sim::Character>(player);
        // Each round sets all three properties anew, so exactly one reason to be skipped applies
        // at a time: jumping, then the Object type, then dead.
        c->IsJumping = kind == 0;
        c->Type = kind == 1 ? Sim::CharacterType::Object : Sim::CharacterType::Normal;
        c->IsDead = kind == 2;
        m.At(player).Position = at;
        m.f().MarkMoved(player);
        TrainSystem::CollisionPass(m.f());
        EXPECT_EQ(m.At(player).Position, at) << "kind " << kind;
    }
}

TEST_F(TrainTest, RefillsCarsTwoThreeOneUpToTheAmount) {
    TrainMatch m(RailwayJson(Loop()));
    const auto parts = m.Parts();
    auto* g = m.f().Global();
    m.f().TakeEvents();
    // Indices into parts: the middle car is filled first, then the last, then the one behind the
    // head.
    const std::size_t order[3] = {2, 3, 1};
    for (std::size_t k = 0; k < 3; ++k) {
        TrainSystem::RefillContainer(m.f());
        const EntityRef car = parts[order[k]];
        EXPECT_EQ(g->TrainContainerNumber, static_cast<std::int16_t>(k + 1));
        // A filled car becomes a character of type Object with health and a crate. Having a
        // Character component is thus what tells a loaded car from an empty one in these tests.
        ASSERT_TRUE(m.f().Has<Sim::Character>(car)) << k;
        EXPECT_EQ(m.f().TryGet<Sim::Character>(car)->Type, Sim::CharacterType::Object);
        EXPECT_EQ(m.f().TryGet<Sim::Health>(car)->Max, 1000);
        EXPECT_EQ(m.f().TryGet<Sim::ItemCrate>(car)->ItemDropEventId, 7);
        EXPECT_EQ(m.f().TryGet<Sim::ItemCrateAppearance>(car)->type, Sim::ItemCrateType::TrainContainer);
        EXPECT_EQ(m.Layer(car), 16);
    }
    EXPECT_EQ(m.Raised<Sim::EventCharacterEvent>().size(), 3u);
    // Full: nothing more, whatever the timer says.
    TrainSystem::RefillContainer(m.f());
    EXPECT_EQ(g->TrainContainerNumber, 3);
    // An expired timer would normally bring a refill on the next update; at 3 of 3 containers the
    // count must stay.
    g->TrainContainerRefillRemainTime = FP::Zero;
    m.train->Update(m.f());
    EXPECT_EQ(g->TrainContainerNumber, 3);
    // A destroyed container frees its car: layer 13, no appearance, one container fewer; the
    // next refill takes that car again.
    Sim::OnDamaged(m.f(), *m.f().TryGet<Sim::Character>(parts[3]), EntityRef{}, 1000000, Sim::SkillType::Unknown);
    EXPECT_EQ(g->TrainContainerNumber, 2);
    EXPECT_EQ(m.Layer(parts[3]), 13);
    EXPECT_FALSE(m.f().Has<Sim::ItemCrateAppearance>(parts[3]));
    EXPECT_FALSE(m.f().Has<Sim::Character>(parts[3]));
    // Car 3 is the one without a container, so the refill has to find it although the usual order
    // starts with car 2.
    TrainSystem::RefillContainer(m.f());
    EXPECT_EQ(g->TrainContainerNumber, 3);
    EXPECT_TRUE(m.f().Has<Sim::Character>(parts[3]));
}

TEST_F(TrainTest, WithoutTrainRowsTheCarsStayEmpty) {
    // Replaces the tables from SetUp before the match is built. The rule set still names TrainID
    // 1, but no row exists to draw a container from, so a refill must leave the count at 0 and not
    // fail.
    InstallTrainTables({});
    TrainMatch m(RailwayJson(Loop()));
    TrainSystem::RefillContainer(m.f());
    EXPECT_EQ(m.f().Global()->TrainContainerNumber, 0);
    for (const EntityRef car : m.Parts()) EXPECT_FALSE(m.f().Has<Sim::Character>(car));
}

// A royale with the train under the sync test (check distance 15): it waits from Playing on
// (tick 106), cruises, and the re-simulated frames agree.
TEST_F(TrainTest, ARoyaleWithTheTrainUnderTheSyncTest) {
    flowtest::MatchAssets assets(false);
    assets.db.LoadJson(RailwayJson(Loop()));
    assets.db.LoadJson(kTrainPrototypes);
    assets.db.LoadJson(cratetest::kPrototypes);
    Sim::RuntimeConfig config = assets.Config(1);
    config.Seed = 7;
    // Built by hand instead of through TrainMatch, because here the session creates the frames
    // itself and the train has to start by the normal match flow, without being enabled by the
    // test.
    auto ctx = Sim::CreateFrameContext(Sim::SystemSetup::CreateSystems(config, nullptr), assets.db, config, simtest::SmallSettings());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(config);
    callbacks.Input.SerializedBytes = 7;
    callbacks.Input.RecordSize = 8;
    // Turns the serialized input back into the Sim::Input record; it must read the same layout
    // that ToBytes writes in the loop below.
    callbacks.Input.Decode = [](lockstep::BitStream& s, void* record) { *static_cast<Sim::Input*>(record) = Sim::Input::Read(s); };
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*ctx, settings, callbacks);
    lockstep::LocalSession session(sim);
    session.EnableSyncTest(15);
    session.Start();
    // Playing starts at tick 106, and 12 s at 30 ticks a second follow. That covers the 1 s wait
    // and the first refill after 10 s, with 2 s to spare.
    const std::int32_t ticks = 106 + 30 * 12;
    for (std::int32_t t = 0; t < ticks; ++t) {
        // Every player gets an empty input before each tick, so the run depends on the seed and
        // the systems alone.
        for (int p = 0; p < 3; ++p) session.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(session.Tick()) << t;
    }
    // The failure text is evaluated just when the assertion fails, so the empty optional is not
    // dereferenced on success.
    ASSERT_FALSE(session.SyncFailure().has_value()) << *session.SyncFailure();
    // The cast holds because CreateFrame was set to the Sim frame factory above.
    auto& f = static_cast<Sim::Frame&>(session.Verified());
    EXPECT_EQ(f.Global()->TrainState, Sim::TrainState::Cruise);
    EXPECT_EQ(f.Global()->TrainVelocity, FP(3));
    EXPECT_GE(f.Global()->TrainContainerNumber, 1);  // the first refill came 10 s after Playing
}

}  // namespace
