/*
 * Checks the tutorial's step machine at two levels. The smaller tests build one frame by hand,
 * initialise the systems, force a step into the TutorialData singleton and then call the tutorial
 * system's update or handlers directly. Initialising comes before forcing a step, because start-up
 * sets the step to Ready. The last two tests run whole matches that re-simulate frames and record
 * the sequence of steps seen after each tick. Items link the parts: looting and skill points move
 * the steps on, and an NPC's death clears the field down to skill points.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/enums/EnumTraits.h"
#include "sim/flow/CheatCommands.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/LocalMatch.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/SystemSetup.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/Events.h"
#include "sim/model/Input.h"
#include "sim/model/SimAssets.h"
#include "tables/NpcTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using Sim::ItemType;
using Step = Sim::TutorialStep;

// A bare run of array elements with no brackets and no trailing comma, so it can be spliced into
// different asset lists. Whoever uses it must supply the opening, any separating comma and the
// closing.
constexpr const char* kItemPrototypes = R"(
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/PilotSkillPoint1|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true},
   {"type": "Sim.Item", "Level": 1, "Type": 3, "LootingDuration": "0.1"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Items/HealKit|EntityPrototype", "components": [{"type": "Transform2D"},
   {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 14, "IsTrigger": true},
   {"type": "Sim.Item", "Level": 1, "Type": 4, "LootingDuration": "0.1"}]})";

// The head ends in a comma after the map entry, then come the item prototypes, and the final "]}"
// closes the array and the object.
std::string Assets() {
    return std::string(R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": 80},)") +
           kItemPrototypes + "]}";
}

// One frame over the item and tutorial systems; the systems' work is called directly.
struct TutorialMatch {
    // Both pointers are borrowed: the systems themselves are handed over to the match, so the
    // pointers last as long as m does.
    Sim::ItemSystem* items = nullptr;
    Sim::TutorialSystem* tutorial = nullptr;
    // Declared before m, so the text exists before the match receives its c_str() and is destroyed
    // only after the match.
    std::string json = Assets();
    std::unique_ptr<combattest::Match> m;

    TutorialMatch() {
        // These tests have no fixture, so each match installs the rows it needs, before the
        // systems are created.
        flowtest::InstallUnitAndConfigRows();
        std::vector<std::unique_ptr<lockstep::SystemBase>> extra;
        auto i = std::make_unique<Sim::ItemSystem>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        items = i.get();
        extra.push_back(std::move(i));
        auto t = std::make_unique<Sim::TutorialSystem>();
        tutorial = t.get();
        extra.push_back(std::move(t));
        m = std::make_unique<combattest::Match>(json.c_str(), std::move(extra));
        f().SetVerified(true);
    }
    Sim::Frame& f() { return m->f(); }
    // Dereferences without a check, so the singleton has to exist. The tests use this, StepNow and
    // SetStep only after InitializeSystems.
    Sim::TutorialData& Data() { return *f().TryGetSingleton<Sim::TutorialData>(); }
    Step StepNow() { return static_cast<Step>(Data().TutorialStep); }
    void SetStep(Step s) { Data().TutorialStep = static_cast<std::int16_t>(s); }

    // Builds a player that meets none of the goals yet: both pilot skills are at grade 1, one
    // short of what PowerUp wants. It does have a speed of 5, because the Move step ignores a
    // player that stands still. A BehaviorAI component is what makes it a bot.
    EntityRef Player(FPVector2 at, bool bot = false) {
        const EntityRef e = f().Create();
        f().Add(e, Transform2D{at, FP::Zero});
        Sim::Character c;
        c.EntityRef = e;
        c.MoveSpeed = FP(5);
        f().Add(e, c);
        Sim::Player p;
        p.EntityRef = e;
        p.RobotType = Sim::RobotType::RapidFire;
        p.PilotSkill1.Grade = 1;
        p.PilotSkill2.Grade = 1;
        f().Add(e, p);
        if (bot) f().Add(e, Sim::BehaviorAI{});
        return e;
    }
    // Places the NPC at (3, 4), which a later test expects as the place of its drop. The default
    // 1000 HP differs from the 700 that the Ready step sets, so the change can be seen.
    EntityRef Npc(std::int32_t type, Sim::CharacterType kind = Sim::CharacterType::Normal, std::int32_t hp = 1000) {
        const EntityRef e = f().Create();
        f().Add(e, Transform2D{FPVector2(FP(3), FP(4)), FP::Zero});
        Sim::Character c;
        c.EntityRef = e;
        c.Type = kind;
        f().Add(e, c);
        Sim::NPC n;
        n.Type = type;
        f().Add(e, n);
        Sim::Health h;
        h.Base = h.Current = h.Max = hp;
        f().Add(e, h);
        return e;
    }
    // Lists items that are really on the field. Taken or parked ones are kept at an x no greater
    // than TakenX and are skipped.
    std::vector<EntityRef> FieldItems(ItemType type) {
        std::vector<EntityRef> out;
        f().FilterWithoutCulling<Sim::Item, Transform2D>().Each([&](EntityRef e, Sim::Item* item, Transform2D* t) {
            if (item->Type == type && t->Position.X > Sim::ItemSystem::TakenX) out.push_back(e);
        });
        return out;
    }
    // Records the item in the player's looting dictionary with zero progress, without going
    // through the item system. The item may be any entity, even one about to be destroyed, which
    // the Move cases use.
    void Loot(EntityRef player, EntityRef item) {
        Sim::Player* p = f().TryGet<Sim::Player>(player);
        // A Ptr of 0 means that no dictionary has been allocated yet. The handle is stored back on
        // the player, so later calls add to the same dictionary.
        if (p->Looting().Ptr == 0) p->SetLooting(f().AllocateDictionary<EntityRef, FP>(4));
        lockstep::HeapDictionary<EntityRef, FP> d;
        ASSERT_TRUE(f().TryResolveDictionary(p->Looting(), d));
        d.Set(item, FP::Zero);
    }
    // Counts the step changes among the pending events and takes them out of the frame, so each
    // call covers only what was raised since the last one.
    std::int32_t StepEvents() {
        std::int32_t n = 0;
        for (const auto& e : f().TakeEvents())
            if (e->Id == Sim::EventTutorialStepChangedEvent::ID) ++n;
        return n;
    }
};

TEST(Tutorial, StartUpTurnsTheHumansAndAnnouncesReady) {
    TutorialMatch t;
    const EntityRef human = t.Player(FPVector2{});
    const EntityRef bot = t.Player(FPVector2{}, true);
    t.f().InitializeSystems();
    EXPECT_EQ(t.StepNow(), Step::Ready);
    EXPECT_EQ(t.Data().TutorialStepTime, FP::Zero);
    // Both players start with rotation zero, so this value comes from start-up, and the bot's
    // unchanged zero shows that bots are left alone.
    EXPECT_EQ(t.f().TryGet<Transform2D>(human)->Rotation.RawValue, -74295);
    EXPECT_EQ(t.f().TryGet<Transform2D>(bot)->Rotation, FP::Zero);
}

TEST(Tutorial, DoorsTakeTheColliderOfTheirReference) {
    TutorialMatch t;
    const EntityRef reference = t.f().Create();
    lockstep::PhysicsCollider2D source;
    source.Shape = lockstep::Shape2D::Circle(FP(3));
    source.Layer = 12;
    source.Disabled.Value = true;
    t.f().Add(reference, Transform2D{});
    t.f().Add(reference, source);
    const EntityRef door = t.f().Create();
    t.f().Add(door, Transform2D{});
    // The door starts with a default collider. The copy happens inside InitializeSystems, so doors
    // and references have to be complete before that call.
    t.f().Add(door, lockstep::PhysicsCollider2D{});
    Sim::BulletSponge sponge;
    sponge.referenceColliderEntity = reference;
    t.f().Add(door, sponge);
    const EntityRef orphan = t.f().Create();  // a door whose reference is gone keeps its collider
    t.f().Add(orphan, Transform2D{});
    lockstep::PhysicsCollider2D own;
    // Layer 5 is a marker: finding it unchanged afterwards shows that nothing was copied over this
    // collider.
    own.Layer = 5;
    t.f().Add(orphan, own);
    Sim::BulletSponge dangling;
    // No entity is created with this index and version here, so the lookup of the reference fails.
    dangling.referenceColliderEntity = EntityRef{77, 3};
    t.f().Add(orphan, dangling);
    t.f().InitializeSystems();
    const auto* copied = t.f().TryGet<lockstep::PhysicsCollider2D>(door);
    EXPECT_EQ(copied->Layer, 12);
    EXPECT_TRUE(copied->Disabled.Value);
    EXPECT_EQ(copied->Shape.Radius, FP(3));
    EXPECT_EQ(t.f().TryGet<lockstep::PhysicsCollider2D>(orphan)->Layer, 5);
}

// One human, one tick of the tutorial from a step with a setup: the step it ends in.
TEST(Tutorial, EachStepAdvancesOnlyWhenItsGoalIsMet) {
    using Setup = std::function<void(TutorialMatch&, EntityRef)>;
    // Prepare runs after the step has been forced to From and just before the single update, so it
    // sets up only the goal of that step.
    struct Case {
        const char* Name;
        Step From;
        Setup Prepare;
        Step Expected;
    };
    auto player = [](TutorialMatch& t, EntityRef e) { return t.f().TryGet<Sim::Player>(e); };
    const Case cases[] = {
        {"ready moves on at once", Step::Ready, [](TutorialMatch&, EntityRef) {}, Step::Move},
        {"move without looting", Step::Move, [](TutorialMatch&, EntityRef) {}, Step::Move},
        {"move looting a gone entity", Step::Move,
         [](TutorialMatch& t, EntityRef e) {
             // The entity is put in the dictionary while it exists and then really removed by
             // CommitDestroys, which leaves a key that points to nothing. The step must not take
             // that for an item.
             const EntityRef gone = t.f().Create();
             t.Loot(e, gone);
             t.f().Destroy(gone);
             t.f().CommitDestroys();
         },
         Step::Move},
        {"move looting a non-item", Step::Move, [](TutorialMatch& t, EntityRef e) { t.Loot(e, t.f().Create()); }, Step::Move},
        {"move looting an item", Step::Move,
         [](TutorialMatch& t, EntityRef e) { t.Loot(e, t.items->CreateItem(t.f(), FPVector2{}, ItemType::HealKit, 1, FPVector2{})); },
         Step::ItemLoot},
        {"move looting while standing", Step::Move,
         [](TutorialMatch& t, EntityRef e) {
             t.Loot(e, t.items->CreateItem(t.f(), FPVector2{}, ItemType::HealKit, 1, FPVector2{}));
             // The same loot as in the case before, but with speed 0. Move looks for a player that
             // can still walk, so the step stays.
             t.f().TryGet<Sim::Character>(e)->MoveSpeed = FP::Zero;
         },
         Step::Move},
        {"item loot without a skill point", Step::ItemLoot, [](TutorialMatch&, EntityRef) {}, Step::ItemLoot},
        {"item loot with a skill point", Step::ItemLoot, [&](TutorialMatch& t, EntityRef e) { player(t, e)->BugerCount = 1; }, Step::PowerUp},
        {"power up at grade 1", Step::PowerUp, [](TutorialMatch&, EntityRef) {}, Step::PowerUp},
        {"power up skill 2 at grade 2", Step::PowerUp, [&](TutorialMatch& t, EntityRef e) { player(t, e)->PilotSkill2.Grade = 2; },
         Step::KillMobNPC},
        {"kill with the shield NPC alive", Step::KillMobNPC, [](TutorialMatch& t, EntityRef) { t.Npc(901); }, Step::KillMobNPC},
        {"kill with another type dead", Step::KillMobNPC,
         [](TutorialMatch& t, EntityRef) { t.f().TryGet<Sim::Character>(t.Npc(902))->IsDead.Value = true; }, Step::KillMobNPC},
        {"kill with the shield NPC dead", Step::KillMobNPC,
         [](TutorialMatch& t, EntityRef) { t.f().TryGet<Sim::Character>(t.Npc(901))->IsDead.Value = true; }, Step::End},
        {"an object NPC first stops the scan", Step::KillMobNPC,
         [](TutorialMatch& t, EntityRef) {
             // Created first, so the scan meets the Object NPC before the dead shield NPC. The
             // scan ends there, and the death behind it does not count.
             t.Npc(901, Sim::CharacterType::Object);
             t.f().TryGet<Sim::Character>(t.Npc(901))->IsDead.Value = true;
         },
         Step::KillMobNPC},
        {"end stays", Step::End, [&](TutorialMatch& t, EntityRef e) { player(t, e)->BugerCount = 3; }, Step::End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TutorialMatch t;
        // Only the tutorial system is updated, so no real looting takes place and Prepare alone
        // decides the outcome.
        const EntityRef e = t.Player(FPVector2(FP(10), FP(10)));
        t.f().InitializeSystems();
        // Has to follow InitializeSystems, which would otherwise put the step back to Ready.
        t.SetStep(c.From);
        c.Prepare(t, e);
        // Throws away the events raised by start-up, so the count below covers this one update.
        t.f().TakeEvents();
        t.tutorial->Update(t.f());
        EXPECT_EQ(t.StepNow(), c.Expected);
        // Exactly one event for an advance and none for staying. With one human, a single update
        // never moves more than one step.
        EXPECT_EQ(t.StepEvents(), c.Expected == c.From ? 0 : 1);
        if (c.Expected != c.From) {
            // The step clock starts again from zero on every advance. It is not checked when the
            // step stays.
            EXPECT_EQ(t.Data().TutorialStepTime, FP::Zero);
        }
    }
}

TEST(Tutorial, ReadySpawnsTheFirstSkillPointAndSetsNPCHealth) {
    TutorialMatch t;
    t.Player(FPVector2(FP(10), FP(10)));
    const EntityRef npc = t.Npc(901);
    t.f().InitializeSystems();
    t.tutorial->Update(t.f());
    const auto points = t.FieldItems(ItemType::PilotSkillPoint);
    ASSERT_EQ(points.size(), 1u);
    // The coordinates are written out here, while the sync tests use FirstSkillPointPosition, so a
    // change to that constant shows up in this test.
    EXPECT_EQ(t.f().TryGet<Transform2D>(points[0])->Position, FPVector2(FP(-16), FP(-5)));
    EXPECT_EQ(t.f().TryGet<Sim::Item>(points[0])->Level, 1);
    const Sim::Health* h = t.f().TryGet<Sim::Health>(npc);
    EXPECT_EQ(h->Base, 700);
    EXPECT_EQ(h->Current, 700);
    EXPECT_EQ(h->Max, 700);
}

TEST(Tutorial, PowerUpGivesBackTheRobotSpeedAndLootingStopsThePlayer) {
    TutorialMatch t;
    const EntityRef e = t.Player(FPVector2(FP(10), FP(10)));
    t.f().InitializeSystems();
    // The steps are forced one by one, so ItemLoot in between is skipped and the two speed changes
    // can be checked on their own.
    t.SetStep(Step::Move);
    t.Loot(e, t.items->CreateItem(t.f(), FPVector2{}, ItemType::HealKit, 1, FPVector2{}));
    t.tutorial->Update(t.f());
    EXPECT_EQ(t.f().TryGet<Sim::Character>(e)->MoveSpeed, FP::Zero);
    t.SetStep(Step::PowerUp);
    t.f().TryGet<Sim::Player>(e)->PilotSkill1.Grade = 2;
    t.tutorial->Update(t.f());
    // The expected speed is read from the robot's table row, not from the 5 that the helper gave
    // the player, because PowerUp restores the table's value.
    const RobotTableRow* row = nullptr;
    ASSERT_TRUE(Tables::Robot()->TryGetByUnitId(static_cast<std::int32_t>(Sim::RobotType::RapidFire), row));
    EXPECT_EQ(t.f().TryGet<Sim::Character>(e)->MoveSpeed, Sim::RealExtension::ToFP(row->MoveSpeed));
}

TEST(Tutorial, SeveralHumansCanAdvanceTheStepTwiceInATickButBotsDoNot) {
    {
        TutorialMatch t;
        t.f().TryGet<Sim::Player>(t.Player(FPVector2{}))->BugerCount = 1;
        // Humans are handled in turn against the step as it stands at that moment. The first one's
        // skill point moves ItemLoot to PowerUp, and the second one's grade 2 then moves PowerUp
        // to KillMobNPC within the same update, which makes two events.
        t.f().TryGet<Sim::Player>(t.Player(FPVector2{}))->PilotSkill1.Grade = 2;
        t.f().InitializeSystems();
        t.SetStep(Step::ItemLoot);
        t.f().TakeEvents();
        t.tutorial->Update(t.f());
        EXPECT_EQ(t.StepNow(), Step::KillMobNPC);
        EXPECT_EQ(t.StepEvents(), 2);
    }
    {
        TutorialMatch t;
        // The bot holds the same skill point that moved the human on, so only its BehaviorAI
        // component explains why the step stays.
        t.f().TryGet<Sim::Player>(t.Player(FPVector2{}, true))->BugerCount = 1;
        t.f().InitializeSystems();
        t.SetStep(Step::ItemLoot);
        t.tutorial->Update(t.f());
        EXPECT_EQ(t.StepNow(), Step::ItemLoot);
    }
}

TEST(Tutorial, AnNPCDeathLeavesOnlySkillPointsAndDropsOneWhereItDied) {
    TutorialMatch t;
    const EntityRef hero = t.Player(FPVector2(FP(10), FP(10)));
    const EntityRef npc = t.Npc(901);
    t.f().InitializeSystems();
    t.f().Signals().OnItemSpawn(FPVector2(FP(1), FP(1)), ItemType::HealKit, 1, FPVector2{});
    t.f().Signals().OnItemSpawn(FPVector2(FP(2), FP(1)), ItemType::PilotSkillPoint, 1, FPVector2{});
    // A parked kit is out of the field but still an entity, and the stock refers to it. The
    // cleanup has to deal with both the entity and the stock entry.
    t.items->CreateItemStock(t.f(), Sim::ItemIdentifier{1, ItemType::HealKit});  // one parked heal kit
    ASSERT_EQ(Sim::ItemSystem::StockCount(t.f(), Sim::ItemIdentifier{1, ItemType::HealKit}), 1);

    t.tutorial->OnCharacterDestroy(t.f(), hero, hero);  // a player's death changes nothing
    t.f().CommitDestroys();
    EXPECT_EQ(t.FieldItems(ItemType::HealKit).size(), 1u);

    t.tutorial->OnCharacterDestroy(t.f(), hero, npc);
    // Destroys are deferred, so they are committed before the items are counted.
    t.f().CommitDestroys();
    std::int32_t kits = 0;
    // Counts every Item and not just those from FieldItems, so a parked kit left behind would be
    // noticed too.
    t.f().FilterWithoutCulling<Sim::Item>().Each([&](EntityRef, Sim::Item* item) { kits += item->Type == ItemType::HealKit; });
    EXPECT_EQ(kits, 0);
    EXPECT_EQ(Sim::ItemSystem::StockCount(t.f(), Sim::ItemIdentifier{1, ItemType::HealKit}), 0);
    const auto points = t.FieldItems(ItemType::PilotSkillPoint);
    // One is the skill point spawned above at (2, 1), which survives, and the other is the new
    // drop. The drop was created last, so it comes second in the list.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(t.f().TryGet<Transform2D>(points[1])->Position, FPVector2(FP(3), FP(4)));
    // A heal kit spawned later comes from a fresh entity, never a destroyed one.
    t.f().Signals().OnItemSpawn(FPVector2(FP(5), FP(5)), ItemType::HealKit, 1, FPVector2{});
    // If the stock still held the destroyed kit, this spawn could reuse a dead entity and no kit
    // would appear on the field.
    ASSERT_EQ(t.FieldItems(ItemType::HealKit).size(), 1u);
}

// A blocker at the origin facing up (0, 1); the character's position and velocity; its y after.
TEST(Tutorial, WayBlockersHoldCharactersOnTheSideTheyCameFrom) {
    struct Case {
        const char* Name;
        FP Y, VelocityY;
        std::int64_t ExpectedRaw;
    };
    // The raw form of 1.0. A pushed character ends one unit from the line plus 65 raw, about 0.001
    // more, so it comes to rest just outside the one-unit band.
    const std::int64_t one = 65536;
    const Case cases[] = {
        {"above within a unit goes up", FP::_0_5, FP::Zero, one + 65},
        {"crossing from below goes back down", FP::_0_5, FP(30), -one - 65},
        {"below within a unit goes down", -FP::_0_5, FP::Zero, -one - 65},
        {"on the line stays", FP::Zero, FP::Zero, 0},
        {"far enough stays", FP(2), FP::Zero, 2 * one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TutorialMatch t;
        t.f().InitializeSystems();
        const EntityRef blocker = t.f().Create();
        t.f().Add(blocker, Transform2D{});
        t.f().Add(blocker, Sim::TutorialWayBlocker{});
        const EntityRef other = t.f().Create();  // a trigger that is no blocker moves nobody
        // It has a Transform2D but no TutorialWayBlocker, so the first call below must leave the
        // character where it is.
        t.f().Add(other, Transform2D{});
        const EntityRef e = t.Npc(901);
        t.f().TryGet<Transform2D>(e)->Position = FPVector2(FP(3), c.Y);
        Sim::Character* ch = t.f().TryGet<Sim::Character>(e);
        // At about 30 ticks a second the factor is close to 1, so a VelocityY of 30 moves the
        // character about one unit per tick. At y 0.5 it was therefore near -0.5 a tick earlier,
        // below the line, and is sent back to -1 - 65 raw instead of up.
        ch->Velocity = FPVector2(FP::Zero, c.VelocityY * (FP(30) * t.f().DeltaTime()));
        lockstep::TriggerInfo2D info;
        info.Entity = other;
        info.Other = e;
        t.tutorial->OnTriggerStay2D(t.f(), info);
        EXPECT_EQ(t.f().TryGet<Transform2D>(e)->Position.Y, c.Y);
        info.Entity = blocker;
        t.tutorial->OnTriggerStay2D(t.f(), info);
        EXPECT_EQ(t.f().TryGet<Transform2D>(e)->Position.Y.RawValue, c.ExpectedRaw);
        // The blocker faces straight up, so it may change y only. The x of 3 shows that sideways
        // movement is kept.
        EXPECT_EQ(t.f().TryGet<Transform2D>(e)->Position.X, FP(3));
    }
}

// The tutorial rule set over the whole system list under the sync test (check distance 15), three
// seconds of a standing human: the first skill point lies at its place, the step is Move from
// the first tick on, and every re-simulated frame agrees.
TEST(Tutorial, ASoloTutorialUnderTheSyncTest) {
    flowtest::InstallUnitAndConfigRows();
    flowtest::InstallRuleSets({{9000, ::BaseRuleType::Tutorial, 1}});
    flowtest::MatchAssets assets;
    assets.db.LoadJson((std::string(R"({"assets": [)") + kItemPrototypes + "]}").c_str());
    Sim::RuntimeConfig config = assets.Config(9000);
    config.Players.resize(1);
    // Far from the first skill point at (-16, -5), so a player without input never begins to loot
    // it.
    config.Players[0].StartPosition = FPVector2(FP(10), FP(10));
    Sim::LocalMatch match(config, assets.db, Sim::SystemSetup::CreateSystems(config, nullptr), simtest::SmallSettings());
    match.Session().EnableSyncTest(15);
    match.Start();
    std::vector<Step> seen;
    for (std::int32_t tick = 0; tick < 90; ++tick) {
        ASSERT_TRUE(match.Tick());
        auto& f = match.Frame();
        const auto* data = f.TryGetSingleton<Sim::TutorialData>();
        ASSERT_NE(data, nullptr);
        const Step now = static_cast<Step>(data->TutorialStep);
        // Adds a step only when it differs from the last one, so the list shows the order of the
        // steps and not their length.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    ASSERT_FALSE(match.Session().SyncFailure().has_value()) << *match.Session().SyncFailure();
    // Ready lasts the first tick only; a player that does not loot stays in Move.
    EXPECT_EQ(seen, (std::vector<Step>{Step::Move}));
    auto& f = match.Frame();
    std::vector<FPVector2> points;
    f.FilterWithoutCulling<Sim::Item, Transform2D>().Each([&](EntityRef, Sim::Item* item, Transform2D* t) {
        if (item->Type == ItemType::PilotSkillPoint && t->Position.X > Sim::ItemSystem::TakenX) points.push_back(t->Position);
    });
    // Comparing whole lists also shows that just one point lies on the field, so Ready did not
    // spawn a second one when frames were simulated again.
    EXPECT_EQ(points, (std::vector<FPVector2>{Sim::TutorialSystem::FirstSkillPointPosition}));
}

// The whole tutorial under the sync test (check distance 15), scripted through the player's input
// and the kit's command path: the human starts beside the first skill point, loots it (standing
// still from then on), raises pilot skill 1 to grade 2, and kills the shield NPC that a command
// places; every step comes once, in order, and every re-simulated frame agrees.
TEST(Tutorial, AScriptedRunThroughEveryStepUnderTheSyncTest) {
    flowtest::InstallUnitAndConfigRows();
    flowtest::InstallRuleSets({{9000, ::BaseRuleType::Tutorial, 1}});
    NPCTableRow shield;
    shield.Id = 901, shield.NPCType = ::NPCType::ShieldNPC, shield.HP = 800;
    flowtest::Install<NPCTable>({shield});
    std::vector<RobotTableRow> robots;  // a robot that walks: Move asks for a moving player
    // Every robot type gets a row with speed 5.0, raw 327680, so the test does not depend on which
    // robot the config gives the player.
    for (const auto& e : rk::EnumEntries<Sim::RobotType>()) {
        RobotTableRow r;
        r.UnitId = static_cast<std::int32_t>(e.Value);
        r.MoveSpeed = Real(0.0f, 5 << 16);
        robots.push_back(r);
    }
    flowtest::Install<RobotTable>(robots);
    flowtest::MatchAssets assets;
    // Here the fragment is followed by a comma and one more prototype. NPC901 carries the same
    // number as the table row above and the Value of the command that places it.
    assets.db.LoadJson((std::string(R"({"assets": [)") + kItemPrototypes + R"(,
      {"kind": "EntityPrototype", "path": "Resources/DB/NPCs/NPC901|EntityPrototype", "components": [{"type": "Transform2D"},
       {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": "0.5"}, "Layer": 8}, {"type": "NavMeshPathfinder"}]}]})")
                           .c_str());
    Sim::RuntimeConfig config = assets.Config(9000, true);
    config.Players.resize(1);
    // The tutorial ignores bots, so the one remaining player has to be a human for any step to
    // advance.
    config.Players[0].IsBot = false;
    config.Players[0].StartPosition = Sim::TutorialSystem::FirstSkillPointPosition + FPVector2(FP(1), FP::Zero);
    Sim::LocalMatch match(config, assets.db, Sim::SystemSetup::CreateSystems(config, nullptr), simtest::SmallSettings());
    match.Session().EnableSyncTest(15);
    match.Start();

    std::vector<Step> seen;
    EntityRef hero, npc;
    const auto zero = Sim::Input::ToBytes(Sim::Input{});
    // The loop ends as soon as End is seen. The limit of 300 ticks keeps a stuck step from running
    // on, and the comparison of the steps below then fails.
    for (std::int32_t tick = 0; tick < 300 && (seen.empty() || seen.back() != Step::End); ++tick) {
        auto& in = match.NextInputs()[0];
        // Input and command are both set anew every tick, so a key press or command from the tick
        // before is not sent again by accident.
        in.Input = lockstep::Bytes(zero.begin(), zero.end());
        in.Command.reset();
        // This is the step seen after the previous tick, so the script reacts one tick after a
        // change. Before the first tick it counts as Ready, which needs no input.
        const Step now = seen.empty() ? Step::Ready : seen.back();
        if (now == Step::PowerUp) {
            Sim::Input up;
            up.SetSkill1LevelUp(true);
            const auto bytes = Sim::Input::ToBytes(up);
            in.Input = lockstep::Bytes(bytes.begin(), bytes.end());
        } else if (now == Step::KillMobNPC && !npc.IsValid()) {
            // Sent only while no NPC has been seen. Once one shows up in the frame, npc becomes
            // valid and the script turns to damage.
            Sim::Flow::CommandCreateNPC place;
            place.EntityRef = hero, place.Value = 901;
            const auto bytes = match.Context().Commands().Encode(place);
            in.Command = lockstep::Bytes(bytes.begin(), bytes.end());
        } else if (now == Step::KillMobNPC) {
            // Sent again every tick until the step changes, so the test need not know how many
            // hits the NPC takes.
            Sim::Flow::CommandPerformDamage kill;
            kill.EntityRef = npc, kill.Value = 100;
            const auto bytes = match.Context().Commands().Encode(kill);
            in.Command = lockstep::Bytes(bytes.begin(), bytes.end());
        }
        ASSERT_TRUE(match.Tick()) << *match.Session().SyncFailure();
        auto& f = match.Frame();
        f.FilterWithoutCulling<Sim::Player>().Each([&](EntityRef e, Sim::Player*) { hero = e; });
        // When the frame has no NPC the callback does not run, so npc keeps its last handle and
        // the script does not place a second one.
        f.FilterWithoutCulling<Sim::NPC>().Each([&](EntityRef e, Sim::NPC*) { npc = e; });
        const auto* data = f.TryGetSingleton<Sim::TutorialData>();
        ASSERT_NE(data, nullptr);
        const Step step = static_cast<Step>(data->TutorialStep);
        if (seen.empty() || seen.back() != step) seen.push_back(step);
        if (step == Step::ItemLoot) {
            EXPECT_EQ(f.TryGet<Sim::Character>(hero)->MoveSpeed, FP::Zero);  // stands while looting
        }
    }
    // Equality of the whole list rules out a skipped step, a repeated one and a step back. Ready
    // does not appear, because the first tick already leaves it.
    EXPECT_EQ(seen, (std::vector<Step>{Step::Move, Step::ItemLoot, Step::PowerUp, Step::KillMobNPC, Step::End}));
    auto& f = match.Frame();
    EXPECT_EQ(f.TryGet<Sim::Player>(hero)->PilotSkill1.Grade, 2);
    // The NPC's death leaves only skill points, one where it died.
    std::int32_t points = 0;
    f.FilterWithoutCulling<Sim::Item, Transform2D>().Each([&](EntityRef, Sim::Item* item, Transform2D* t) {
        // A skill point adds 1 and anything else adds 100, so a single sum checks both rules: one
        // leftover heal kit, for example, would give 101 instead of 1.
        if (t->Position.X > Sim::ItemSystem::TakenX) points += item->Type == ItemType::PilotSkillPoint ? 1 : 100;
    });
    EXPECT_EQ(points, 1);
}

}  // namespace
