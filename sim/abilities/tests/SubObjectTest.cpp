/*
 * Tests how sub-objects are created, admit characters, count down and free their lists, using both
 * the game's kinds and three kinds defined here that log their hooks. The fixture runs a match
 * with only the sub-object system, and contacts are handed to that system directly, so no physics
 * step is involved. A tick updates the system and then commits pending destroys, which is when an
 * entity really disappears. Hook calls and applied actions go to global lists cleared between
 * checks. The last test plays a whole session with roll-backs and therefore judges by frame state
 * such as health and heap counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/Runner.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/SubObjectsShared.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/SubObjectCreate.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Input.h"

namespace sub_object_test {
namespace {

using combattest::V;
using lockstep::EntityRef;
using lockstep::FP;
using Type = Sim::SubObjectType;

// ---- test kinds ----

// A kind that tracks who is inside (a list of capacity 8) and records its processing hooks.
struct Call {
    char Hook;  // 'u' triggered, 'e' entered, 'x' exited, 'd' before destroyed, 'l' end of life time
    std::int32_t Target;
    // Only the 'u' hook is told about invincibility; the other entries keep false.
    bool Invincible = false;
    // Lets whole call lists be compared, which checks the order of the calls as well as their
    // content.
    friend bool operator==(const Call&, const Call&) = default;
};
// Global because the hooks are const and have no place of their own to record into.
std::vector<Call> gCalls;

class SubObjects77 : public Sim::SubObjects {
public:
    void OnCreate(Sim::Frame& f, EntityRef source, Sim::SubObject& s, lockstep::Transform2D& t) const override {
        // The base creation comes first and fills in the defaults, such as the trigger group; the
        // list is added on top.
        SubObjects::OnCreate(f, source, s, t);
        // Allocating this list is what makes the system remember who is inside. It lives on the
        // frame's heap, so each sub-object of this kind adds one collection until it is freed.
        s.TriggeredEntitiesPtr = f.AllocateList<EntityRef>(8);
    }
    void ProcessTriggeredEntity(Sim::Frame&, EntityRef, Sim::SubObject&, Sim::Character& c, bool invincible) const override {
        gCalls.push_back({'u', c.EntityRef.Index, invincible});
    }
    void ProcessTriggerEnteredEntity(Sim::Frame&, Sim::Character& c, Sim::SubObject&) const override { gCalls.push_back({'e', c.EntityRef.Index}); }
    void ProcessTriggerExitedEntity(Sim::Frame&, Sim::Character& c, Sim::SubObject&) const override { gCalls.push_back({'x', c.EntityRef.Index}); }
    void ProcessTriggeredEntitiesBeforeDestroyed(Sim::Frame&, Sim::Character& c, Sim::SubObject&) const override {
        gCalls.push_back({'d', c.EntityRef.Index});
    }
};
RK_REGISTER_BEHAVIOUR(Sim::SubObjects, SubObjects77);

// The same hooks without a list.
class SubObjects76 : public SubObjects77 {
public:
    // Calls the base creation by name and so skips the parent's, which leaves TriggeredEntitiesPtr
    // without a list.
    void OnCreate(Sim::Frame& f, EntityRef source, Sim::SubObject& s, lockstep::Transform2D& t) const override { SubObjects::OnCreate(f, source, s, t); }
};
RK_REGISTER_BEHAVIOUR(Sim::SubObjects, SubObjects76);

// Behaves like kind 13 and also reports when its life time runs out, which kind 13 alone would not
// show.
class SubObjects78 : public Sim::SubObjects13 {
public:
    void OnBeforeDestroyByLifeTime(Sim::Frame&, EntityRef e, Sim::SubObject&, lockstep::Transform2D&) const override { gCalls.push_back({'l', e.Index}); }
};
RK_REGISTER_BEHAVIOUR(Sim::SubObjects, SubObjects78);

std::string Prototype(const std::string& name, bool collider = true) {
    std::string components = R"([{"type": "Transform2D"})";
    // A box trigger on layer 9. The creation test relies on the box to tell an untouched prototype
    // shape from the circle that a size puts in its place.
    if (collider) components += R"(, {"type": "PhysicsCollider2D", "Shape": {"Type": "Box", "Extents": ["1", "2"]}, "Layer": 9, "IsTrigger": true})";
    components += R"(, {"type": "Sim.SubObject"}])";
    return R"({"kind": "EntityPrototype", "path": "Resources/DB/SubObjects/)" + name + R"(|EntityPrototype", "components": )" + components + "}";
}

std::string Prototypes() {
    // MedusaPoisonZone has no entry here, and the refusal test depends on that.
    return R"({"assets": [)" + Prototype("CircularFillingRange") + ", " + Prototype("ZazivUrov_Cluster") + ", " + Prototype("ZazivUrov_Trap") +
           ", " + Prototype("TargetPlaceHolder", false) + ", " + Prototype("13") + ", " + Prototype("100") + ", " + Prototype("76") + ", " +
           Prototype("77") + ", " + Prototype("78") + "]}";
}

std::vector<std::unique_ptr<lockstep::SystemBase>> WithSubObjectSystem() {
    std::vector<std::unique_ptr<lockstep::SystemBase>> s;
    // Systems are held by unique_ptr, which cannot be copied out of an initializer list, so the
    // vector is filled by push_back.
    s.push_back(std::make_unique<Sim::SubObjectSystem>());
    return s;
}

// Applied actions, recorded and written into the target's health (frame state, for the sync test).
struct Applied {
    std::int32_t Target, Source;
    std::int32_t FirstSkill;
    friend bool operator==(const Applied&, const Applied&) = default;
};
std::vector<Applied> gApplied;
// The 5 points go into the frame, where a roll-back undoes them. gApplied lies outside the frame
// and would keep entries from ticks that are simulated again.
void Apply(Sim::Frame& f, Sim::Character& target, EntityRef source, std::span<const Sim::SkillAction> actions) {
    gApplied.push_back({target.EntityRef.Index, source.Index, actions.empty() ? 0 : actions[0].SkillID});
    if (Sim::Health* h = f.TryGet<Sim::Health>(target.EntityRef)) h->Current -= 5;
}

struct SubObjectMatch : ::testing::Test {
    static void SetUpTestSuite() { Sim::RegisterAbilities(); }
    combattest::Match m{WithSubObjectSystem()};
    // Only borrowed: the match's context owns the system.
    Sim::SubObjectSystem* system = nullptr;

    SubObjectMatch() {
        m.db.LoadJson(Prototypes());
        // Spawn puts characters into teams, so the dictionary has to exist before the first one.
        m.f().Global()->SetTeams(m.f().AllocateDictionary<std::int32_t, Sim::Team>(8));
        m.f().InitializeSystems();
        system = m.ctx->Systems().Find<Sim::SubObjectSystem>();
        gCalls.clear();
        gApplied.clear();
        Sim::SkillActionServices services;
        services.ProcessSkillActions = &Apply;
        Sim::SetSkillActionServices(services);
    }
    // Apply is installed for the whole process and must not stay behind for other tests.
    ~SubObjectMatch() override { Sim::ResetSkillActionServices(); }

    // A character on team at position with a body on layer 8.
    EntityRef Spawn(std::int32_t team, lockstep::FPVector2 position = V(0, 0)) {
        const EntityRef e = m.Body(position, 8);
        Sim::Character c;
        c.EntityRef = e;
        m.f().Add(e, c);
        Sim::Health h;
        h.Base = h.Max = h.Current = 100;
        m.f().Add(e, h);
        // Works on the component stored in the frame, not on the local c, so it has to follow the
        // Add.
        Sim::SetTeam(m.f(), *m.f().Get<Sim::Character>(e), team);
        return e;
    }
    // Creates without actions or rotation. Creation can return null, and the pointer should not be
    // kept over a Tick that may remove the sub-object; keep its EntityRef instead.
    Sim::SubObject* Make(EntityRef source, std::int32_t type, lockstep::FPVector2 at = V(0, 0), FP size = FP::Zero) {
        return Sim::SubObjects::Create(m.f(), source, {}, static_cast<Type>(type), at, size, FP::Zero);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            system->Update(m.f());
            // A destroy is only pending until it is committed, so after Tick a finished sub-object
            // fails Exists, not merely Alive.
            m.f().CommitDestroys();
        }
    }
    bool Alive(EntityRef e) { return m.f().Exists(e) && !m.f().IsDestroyPending(e); }
    // Reports the contact straight to the system, so neither positions nor colliders matter.
    void Enter(EntityRef sub, EntityRef other) {
        lockstep::TriggerInfo2D info;
        info.Entity = sub;
        info.Other = other;
        system->OnTriggerEnter2D(m.f(), info);
    }
    std::int32_t ListCount(const Sim::SubObject& s) {
        lockstep::HeapList<EntityRef> list;
        // -1 means there is no list, which differs from an empty one with 0.
        return m.f().TryResolveList(s.TriggeredEntitiesPtr, list) ? list.Count() : -1;
    }
};

// ---- creation ----

TEST_F(SubObjectMatch, CreateNumbersPlacesAndCallsTheKindsCreation) {
    const EntityRef source = Spawn(1);
    // The counter is raised before it is used, so starting from 6 the three sub-objects of this
    // test get 7, 8 and 9.
    m.f().Global()->IncrementSubObjectId = 6;
    Sim::SkillAction actions[2];
    actions[0].SkillID = 10301;
    actions[1].SkillID = 10302;
    Sim::SubObject* s = Sim::SubObjects::Create(m.f(), source, actions, Type::ZazivUrov_Cluster, V(2, 5), FP::Zero, FP(1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Id, 7);
    EXPECT_EQ(m.f().Global()->IncrementSubObjectId, 7);
    EXPECT_EQ(s->Source, source);
    EXPECT_EQ(s->Type, Type::ZazivUrov_Cluster);
    EXPECT_TRUE(m.f().IsCullable(s->EntityRef));
    EXPECT_EQ(s->Actions[0].SkillID, 10301);
    EXPECT_EQ(s->Actions[1].SkillID, 10302);
    // Unfilled action slots must be empty, not left over.
    EXPECT_EQ(s->Actions[2], Sim::SkillAction{});
    EXPECT_EQ(s->Angle, FP::Zero);  // the kinds set their own angle
    EXPECT_EQ(s->TriggerGroup, 4);
    EXPECT_EQ(s->LifeTime, FP(1000));  // the blast's own creation
    const auto* t = m.f().TryGet<lockstep::Transform2D>(s->EntityRef);
    EXPECT_EQ(t->Position, V(2, 5));
    // The last argument turns the transform; the sub-object's Angle stays 0 as checked above.
    EXPECT_EQ(t->Rotation, FP(1));
    // Size 0 keeps the prototype's shape; a size makes it a circle of that radius.
    EXPECT_EQ(m.f().TryGet<lockstep::PhysicsCollider2D>(s->EntityRef)->Shape.Type, lockstep::ShapeType2D::Box);
    Sim::SubObject* sized = Make(source, 8, V(0, 0), FP(3));
    const auto& shape = m.f().TryGet<lockstep::PhysicsCollider2D>(sized->EntityRef)->Shape;
    EXPECT_EQ(shape.Type, lockstep::ShapeType2D::Circle);
    EXPECT_EQ(shape.Radius, FP(3));
    EXPECT_EQ(shape.Offset, V(0, 0));
    // A prototype without a collider is not given one; no actions give three empty ones.
    Sim::SubObject* marker = Make(source, 12, V(0, 0), FP(3));
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(m.f().Has<lockstep::PhysicsCollider2D>(marker->EntityRef));
    for (const Sim::SkillAction& a : marker->Actions) EXPECT_EQ(a, Sim::SkillAction{});
    EXPECT_EQ(marker->TriggerGroup, 4);  // the default creation
    EXPECT_EQ(marker->Id, 9);
}

TEST_F(SubObjectMatch, CreateKeepsThreeActionsAndRefusesAMissingPrototype) {
    const EntityRef source = Spawn(1);
    Sim::SkillAction actions[4];
    for (int i = 0; i < 4; ++i) actions[i].SkillID = 1 + i;
    Sim::SubObject* s = Sim::SubObjects::Create(m.f(), source, actions, static_cast<Type>(77), V(0, 0), FP::Zero, FP::Zero);
    ASSERT_NE(s, nullptr);
    // Of the four actions 1 to 4 the first three are kept and the fourth is dropped.
    EXPECT_EQ(s->Actions[2].SkillID, 3);
    // Taken before the refused call: a failure must leave neither an entity nor a used-up number
    // behind, or later IDs would shift.
    const std::int32_t entities = m.f().EntityCount(), counter = m.f().Global()->IncrementSubObjectId;
    EXPECT_EQ(Sim::SubObjects::Create(m.f(), source, {}, Type::MedusaPoisonZone, V(0, 0), FP::Zero, FP::Zero), nullptr);
    EXPECT_EQ(m.f().EntityCount(), entities);
    EXPECT_EQ(m.f().Global()->IncrementSubObjectId, counter);
    // The fighting rules' entry point reaches the same creation.
    EXPECT_EQ(Sim::CreateSubObject(m.f(), source, {}, Type::MedusaPoisonZone, V(0, 0), FP::Zero, FP::Zero), nullptr);
    Sim::SubObject* viaCombat = Sim::CreateSubObject(m.f(), source, {}, Type::CircularFillingRange, V(0, 0), FP::Zero, FP::Zero);
    ASSERT_NE(viaCombat, nullptr);
    EXPECT_TRUE(m.f().IsCullable(viaCombat->EntityRef));  // not the stand-in
}

// ---- trigger groups ----

TEST_F(SubObjectMatch, TriggerGroups) {
    const EntityRef source = Spawn(1), ally = Spawn(1), enemy = Spawn(2);
    struct Case {
        std::int32_t Group;
        bool Source, Ally, Enemy;
    };
    // The group is a set of bits: 2 admits allies, 4 admits enemies, and 1 adds the source itself
    // only together with 2. So group 1 admits no one, while 3 = 1 + 2 admits both source and ally.
    const Case cases[] = {
        {1, false, false, false}, {2, false, true, false}, {3, true, true, false},
        {4, false, false, true},  {6, false, true, true},  {7, true, true, true},
    };
    for (const Case& k : cases) {
        Sim::SubObject* s = Make(source, 77);
        ASSERT_NE(s, nullptr);
        // Set after creation, because creation writes the default group 4.
        s->TriggerGroup = k.Group;
        const EntityRef sub = s->EntityRef;
        const Sim::Character& sc = *m.f().Get<Sim::Character>(source);
        EXPECT_EQ(Sim::SubObjects::IsInTriggerGroup(*s, sc, *m.f().Get<Sim::Character>(source)), k.Source) << k.Group;
        EXPECT_EQ(Sim::SubObjects::IsInTriggerGroup(*s, sc, *m.f().Get<Sim::Character>(ally)), k.Ally) << k.Group;
        EXPECT_EQ(Sim::SubObjects::IsInTriggerGroup(*s, sc, *m.f().Get<Sim::Character>(enemy)), k.Enemy) << k.Group;
        // The same through the contacts: only admitted characters reach the hook and the list.
        gCalls.clear();
        // Enters in the same order in which the expected calls are put together below, since the
        // comparison is ordered.
        for (EntityRef e : {source, ally, enemy}) Enter(sub, e);
        std::vector<Call> expected;
        if (k.Source) expected.push_back({'e', source.Index});
        if (k.Ally) expected.push_back({'e', ally.Index});
        if (k.Enemy) expected.push_back({'e', enemy.Index});
        EXPECT_EQ(gCalls, expected) << k.Group;
        // The list must agree with the hook: who is not admitted must not be stored either.
        EXPECT_EQ(ListCount(*m.f().TryGet<Sim::SubObject>(sub)), static_cast<std::int32_t>(expected.size())) << k.Group;
    }
}

TEST_F(SubObjectMatch, ContactsNeedACharacterOnBothSides) {
    const EntityRef source = Spawn(1), enemy = Spawn(2);
    Sim::SubObject* s = Make(source, 77);
    const EntityRef sub = s->EntityRef;
    const EntityRef wall = m.Body(V(3, 3), 11);  // no character
    Enter(sub, wall);
    // A contact with static geometry has no other entity to look up.
    lockstep::TriggerInfo2D info;
    info.Entity = sub;
    info.IsStatic = true;
    system->OnTriggerEnter2D(m.f(), info);
    Enter(enemy, sub);  // the other way round: the enemy is no sub-object
    EXPECT_TRUE(gCalls.empty());
    // A source that is not a character admits no one.
    Sim::SubObject* orphan = Make(wall, 77);
    Enter(orphan->EntityRef, enemy);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(SubObjectMatch, TheTriggerListFollowsWhoIsInside) {
    const EntityRef source = Spawn(1), a = Spawn(2), b = Spawn(3);
    const EntityRef sub = Make(source, 77)->EntityRef;
    Enter(sub, a);
    Enter(sub, b);
    // The buff on b must show up as the flag of its 'u' call.
    Sim::CharacterBuff invincible;
    invincible.Type = Sim::CharacterBuffType::Invincible;
    m.f().ResolveList(m.f().Get<Sim::Character>(b)->Buffs()).Add(invincible);
    gCalls.clear();
    Tick();
    // The walk follows the order of entry.
    EXPECT_EQ(gCalls, (std::vector<Call>{{'u', a.Index, false}, {'u', b.Index, true}}));
    // Besides calling the exit hook this takes a out of the list, so the next tick visits b alone.
    system->OnTriggerExit2D(m.f(), sub, a);
    gCalls.clear();
    Tick();
    EXPECT_EQ(gCalls, (std::vector<Call>{{'u', b.Index, true}}));
    // The default destruction tells who is still inside, frees the list and removes the entity.
    Sim::SubObject& s = *m.f().TryGet<Sim::SubObject>(sub);
    // Kept aside so that the test can still ask for the list once the sub-object has given it up.
    const auto handle = s.TriggeredEntitiesPtr;
    gCalls.clear();
    Sim::SubObjects::Get(77)->OnDestroy(m.f(), s);
    EXPECT_EQ(gCalls, (std::vector<Call>{{'d', b.Index}}));
    lockstep::HeapList<EntityRef> list;
    EXPECT_FALSE(m.f().TryResolveList(handle, list));
    // OnDestroy was called without a Tick, so the entity is only marked and not yet gone.
    EXPECT_TRUE(m.f().IsDestroyPending(sub));
}

TEST_F(SubObjectMatch, AKindWithoutAListStillHearsContacts) {
    const EntityRef source = Spawn(1), enemy = Spawn(2);
    Sim::SubObject* s = Make(source, 76);
    const EntityRef sub = s->EntityRef;
    Enter(sub, enemy);
    system->OnTriggerExit2D(m.f(), sub, enemy);
    // Both contacts are heard even though there is no list to add to or remove from.
    EXPECT_EQ(gCalls, (std::vector<Call>{{'e', enemy.Index}, {'x', enemy.Index}}));
    gCalls.clear();
    Enter(sub, enemy);
    Tick();
    Sim::SubObjects::Get(76)->OnDestroy(m.f(), *m.f().TryGet<Sim::SubObject>(sub));
    // Only the new entry: without a list neither the tick nor the destruction has anyone to visit.
    EXPECT_EQ(gCalls, (std::vector<Call>{{'e', enemy.Index}}));  // nothing walked
    EXPECT_TRUE(m.f().IsDestroyPending(sub));
}

// ---- leaving: lists never outlive their sub-objects ----

TEST_F(SubObjectMatch, ANewRoundRemovesEverySubObjectAndFreesTheirLists) {
    const EntityRef source = Spawn(1), enemy = Spawn(2);
    // Measured after the characters exist, so that from here on the difference comes from
    // sub-object lists alone.
    const std::int32_t baseline = m.f().Heap().CollectionCount();
    std::vector<EntityRef> subs;
    // Only the two of kind 77 bring a list, hence baseline + 2 below.
    for (std::int32_t type : {77, 77, 8, 10, 12, 13, 100}) subs.push_back(Make(source, type)->EntityRef);
    Enter(subs[0], enemy);
    m.f().SetCulled(subs[1], true);  // culled ones go too
    // Together with the culled sub-object this covers a frame that is only predicted: the clean-up
    // has to reach it there too.
    m.f().SetVerified(false);
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline + 2);
    gCalls.clear();
    m.f().Signals().OnNewRoundBegin();
    for (EntityRef e : subs) EXPECT_TRUE(m.f().IsDestroyPending(e));
    m.f().CommitDestroys();
    // An enemy was inside the first one, so its OnDestroy would have logged a 'd'.
    EXPECT_TRUE(gCalls.empty());  // no OnDestroy ran
    EXPECT_EQ(m.f().Count<Sim::SubObject>(), 0);
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline);
    EXPECT_TRUE(Alive(source) && Alive(enemy));
}

TEST_F(SubObjectMatch, RemovingTheComponentOrDestroyingTheEntityFreesTheList) {
    const EntityRef source = Spawn(1);
    const std::int32_t baseline = m.f().Heap().CollectionCount();
    const EntityRef a = Make(source, 77)->EntityRef, b = Make(source, 77)->EntityRef;
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline + 2);
    m.f().Remove<Sim::SubObject>(a);
    // Removing the component frees its list at once, without waiting for a commit.
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline + 1);
    m.f().Destroy(b);
    m.f().CommitDestroys();
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline);

    // Also while the sub-object system is off (before Playing), when its reaction does not run.
    m.f().SystemDisable<Sim::SubObjectSystem>();
    // The same two ways of leaving again, now without the system's help: the lists must still be
    // freed.
    const EntityRef c = Make(source, 77)->EntityRef, d = Make(source, 77)->EntityRef;
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline + 2);
    m.f().Remove<Sim::SubObject>(c);
    m.f().Destroy(d);
    m.f().CommitDestroys();
    EXPECT_EQ(m.f().Heap().CollectionCount(), baseline);
}

// ---- the shared kinds ----

TEST_F(SubObjectMatch, LifeTimeCountdowns) {
    const EntityRef source = Spawn(1);
    struct Case {
        const char* Name;
        std::int32_t Type;
        std::int64_t LifeTime;  // raw
        bool Tethered;
        int EndsOnTick;  // 0: still there after 100 ticks
        bool ToldEndOfLife;
    };
    // A tick takes 2184 raw off the life time, and the end comes below 0. For 3000 that is 816
    // after the first tick and -1368 after the second, so it ends on tick 2. Exactly 0 at the
    // start means no limit for a marker. A tether without its link ends at once, however much time
    // it has left.
    const Case cases[] = {
        {"marker, 0.1 s", 8, 6553, false, 4, false},   // 6553 - 3 * 2184 = 1 is still above 0
        {"marker with LifeTime 0", 8, 0, false, 0, false},
        {"marker already below 0", 8, -1, false, 1, false},
        {"orb base", 78, 3000, false, 2, true},
        {"tether without its link", 100, 655360, false, 1, false},
        {"tether with its link", 100, 6553, true, 4, false},
        {"target marker never ends", 12, -65536, false, 0, false},
    };
    for (const Case& k : cases) {
        Sim::SubObject* s = Make(source, k.Type);
        ASSERT_NE(s, nullptr) << k.Name;
        // Replaces the life time that the kind's own creation has set.
        s->LifeTime = FP::FromRaw(k.LifeTime);
        // The link only has to name a living entity, so the source serves.
        if (k.Tethered) s->SubEntityRef1 = source;
        const EntityRef e = s->EntityRef;
        gCalls.clear();
        int ended = 0;
        for (int t = 1; t <= 100 && !ended; ++t) {
            Tick();
            // Records the first tick after which the entity is gone; the loop condition then stops
            // the count.
            if (!m.f().Exists(e)) ended = t;
        }
        EXPECT_EQ(ended, k.EndsOnTick) << k.Name;
        EXPECT_EQ(gCalls, (k.ToldEndOfLife ? std::vector<Call>{{'l', e.Index}} : std::vector<Call>{})) << k.Name;
        if (!ended) {
            // A survivor's life time must be untouched, not merely still running.
            EXPECT_EQ(m.f().TryGet<Sim::SubObject>(e)->LifeTime, FP::FromRaw(k.LifeTime)) << k.Name;
            // Clears the survivor away so it does not take part in the next case's ticks.
            m.f().Destroy(e);
            m.f().CommitDestroys();
        }
    }
}

TEST_F(SubObjectMatch, BlastsArmFuseAndHitEnemiesOnly) {
    struct Case {
        std::int32_t Type;
        int ArmedOnTick, BlastOnTick;
    };
    // Arming adds 2184 a tick until the setup time; the fuse starts in that same tick.
    const Case cases[] = {{10, 19, 25}, {11, 10, 16}};
    for (const Case& k : cases) {
        // One character for each reason to be hit or spared: the source, an ally in range, an
        // enemy in range, and a character of a third team out of range.
        const EntityRef source = Spawn(1, V(0, 0)), ally = Spawn(1, V(1, 0)), enemy = Spawn(2, V(0, 1)), far = Spawn(3, V(9, 0));
        Sim::SkillAction actions[3];
        actions[0].SkillID = 10301;
        Sim::SubObject* s = Sim::SubObjects::Create(m.f(), source, actions, static_cast<Type>(k.Type), V(0, 0), FP::Zero, FP::Zero);
        ASSERT_NE(s, nullptr);
        s->TriggerGroup = 7;  // the blast ignores the trigger group
        const EntityRef e = s->EntityRef;
        gApplied.clear();
        // Stops one tick short of the blast, so that the checks after the loop see the last moment
        // before it.
        for (int t = 1; t < k.BlastOnTick; ++t) {
            Tick();
            const Sim::SubObject& now = *m.f().TryGet<Sim::SubObject>(e);
            if (t == k.ArmedOnTick - 1) {
                EXPECT_EQ(now.SubValue, FP::Zero) << k.Type;
            }
            if (t == k.ArmedOnTick) {
                EXPECT_EQ(now.SubValue, FP(2)) << k.Type;
                EXPECT_EQ(now.SubTime.RawValue, 2184) << k.Type;  // one tick of fuse already
            }
        }
        EXPECT_TRUE(gApplied.empty());
        // The life time runs from the first tick, during arming too: for kind 10 it has lost 24 *
        // 2184 raw here.
        EXPECT_EQ(m.f().TryGet<Sim::SubObject>(e)->LifeTime, FP(1000) - FP::FromRaw(2184 * (k.BlastOnTick - 1)));
        Tick();
        EXPECT_FALSE(m.f().Exists(e)) << k.Type;
        // Exactly one entry, so the enemy is hit once and carries the skill ID of the first
        // action.
        EXPECT_EQ(gApplied, (std::vector<Applied>{{enemy.Index, source.Index, 10301}})) << k.Type;
        // The next case spawns at the same places; characters left behind would be hit as well.
        for (EntityRef c : {source, ally, enemy, far}) m.f().Destroy(c);
        m.f().CommitDestroys();
    }
}

TEST_F(SubObjectMatch, ABlastWhoseSourceDiedNeverExplodes) {
    const EntityRef source = Spawn(1), enemy = Spawn(2, V(0, 1));
    const EntityRef e = Make(source, 10)->EntityRef;
    // Five ticks are well before arming on tick 19, so the source is gone before the fuse starts.
    Tick(5);
    m.f().Destroy(source);
    m.f().CommitDestroys();
    Tick(100);
    EXPECT_TRUE(Alive(e));
    EXPECT_TRUE(gApplied.empty());
    // Arming goes on without the source; only the explosion does not happen.
    EXPECT_EQ(m.f().TryGet<Sim::SubObject>(e)->SubValue, FP(2));
    EXPECT_TRUE(Alive(enemy));
}

// ---- over ticks, with roll-backs ----

// Places the sub-objects on tick 2 and starts a new round on tick 40.
struct Scenario : lockstep::SystemBase {
    Scenario() : SystemBase("Test.SubObjectScenario") {}
    void Update(lockstep::Frame& frame) override {
        auto& f = static_cast<Sim::Frame&>(frame);
        std::vector<EntityRef> characters;
        // Reads the characters from the frame each time instead of remembering them in the system,
        // so a tick simulated again does exactly the same.
        f.Filter<Sim::Character>().Each([&](EntityRef e, Sim::Character*) { characters.push_back(e); });
        if (f.Number() == 2 && !characters.empty()) {
            const EntityRef source = characters.front();
            Sim::SkillAction actions[1];
            actions[0].SkillID = 10301;
            Sim::SubObjects::Create(f, source, actions, Type::ZazivUrov_Cluster, V(0, 0), FP::Zero, FP::Zero);
            Sim::SubObjects::Create(f, source, actions, Type::ZazivUrov_Trap, V(0, 0), FP::Zero, FP::Zero);
            if (Sim::SubObject* marker = Sim::SubObjects::Create(f, source, {}, Type::CircularFillingRange, V(0, 0), FP::Zero, FP::Zero))
                marker->LifeTime = FP::_0_5;
            if (Sim::SubObject* tracker = Sim::SubObjects::Create(f, source, {}, static_cast<Type>(77), V(0, 0), FP::Zero, FP::Zero)) {
                lockstep::HeapList<EntityRef> list;
                // Filled by hand rather than by contacts, so that the list has content to be
                // rolled back and freed. Three characters fit its capacity of 8.
                if (f.TryResolveList(tracker->TriggeredEntitiesPtr, list))
                    for (EntityRef c : characters) list.Add(c);
            }
            Sim::SubObjects::Create(f, source, {}, Type::CircularFillingRange, V(0, 0), FP::Zero, FP::Zero);  // stays
        }
        // Late enough for both blasts to be over; this removes the tracker and the marker that
        // stays.
        if (f.Number() == 40) f.Signals().OnNewRoundBegin();
    }
};

TEST_F(SubObjectMatch, PassesTheSyncTest) {
    // A separate match for the session. From the fixture this test uses the registered kinds and
    // the Apply service.
    combattest::Match session([] {
        std::vector<std::unique_ptr<lockstep::SystemBase>> s;
        // Stands before the sub-object system in the list.
        s.push_back(std::make_unique<Scenario>());
        s.push_back(std::make_unique<Sim::SubObjectSystem>());
        return s;
    }());
    session.db.LoadJson(Prototypes());
    lockstep::GameCallbacks callbacks;
    callbacks.CreateFrame = Sim::FrameFactory(session.config);
    callbacks.InitFrame = [](lockstep::Frame& frame) {
        auto& f = static_cast<Sim::Frame&>(frame);
        f.Global()->SetTeams(f.AllocateDictionary<std::int32_t, Sim::Team>(8));
        // Characters at (0, 0), (0, 1) and (0, 2) in teams 1, 2 and 3: the first becomes the
        // source, the other two are its enemies.
        for (int i = 0; i < 3; ++i) {
            const EntityRef e = f.Create();
            f.Add(e, lockstep::Transform2D{V(0, i), FP::Zero});
            lockstep::PhysicsCollider2D c;
            c.Shape = lockstep::Shape2D::Circle(FP::_0_5);
            c.Layer = 8;
            f.Add(e, c);
            Sim::Character ch;
            ch.EntityRef = e;
            // Allocated by hand in this set-up, on the frame's own heap, so it belongs to the
            // baseline count.
            ch.BuffsPtr = f.AllocateList<Sim::CharacterBuff>(16);
            f.Add(e, ch);
            Sim::Health h;
            h.Base = h.Max = h.Current = 100;
            f.Add(e, h);
            Sim::SetTeam(f, *f.TryGet<Sim::Character>(e), i + 1);
        }
    };
    callbacks.Input.SerializedBytes = 7;
    callbacks.Input.RecordSize = 8;
    // Decode gets untyped memory, so the record size above has to fit a Sim::Input.
    callbacks.Input.Decode = [](lockstep::BitStream& s, void* record) { *static_cast<Sim::Input*>(record) = Sim::Input::Read(s); };
    lockstep::SessionSettings settings;
    settings.PlayerCount = 3;
    lockstep::Simulator sim(*session.ctx, settings, callbacks);
    lockstep::LocalSession local(sim);
    local.EnableSyncTest(15);
    local.Start();
    std::int32_t baseline = -1;
    std::int32_t most = 0;
    // 60 ticks reach past the new round on tick 40 with room to spare.
    for (int t = 0; t < 60; ++t) {
        // Each player needs an input for every tick, even an empty one.
        for (int p = 0; p < 3; ++p) local.SetInput(p, Sim::Input::ToBytes(Sim::Input{}));
        ASSERT_TRUE(local.Tick());
        auto& f = static_cast<Sim::Frame&>(local.Verified());
        // Taken after the first tick, before the scenario has created anything.
        if (baseline < 0) baseline = f.Heap().CollectionCount();
        most = std::max(most, f.Count<Sim::SubObject>());
    }
    // The message is evaluated only when the check fails, so the optional is not read while it is
    // empty.
    EXPECT_FALSE(local.SyncFailure().has_value()) << *local.SyncFailure();
    auto& f = static_cast<Sim::Frame&>(local.Verified());
    // All five creations were alive together at the peak.
    EXPECT_EQ(most, 5);
    EXPECT_EQ(f.Count<Sim::SubObject>(), 0);
    EXPECT_EQ(f.Heap().CollectionCount(), baseline);
    // Both blasts hit the two enemies next to the source once each.
    std::vector<std::int32_t> health;
    f.FilterWithoutCulling<Sim::Health>().Each([&](EntityRef, Sim::Health* h) { health.push_back(h->Current); });
    // Each blast takes 5, so the two enemies end at 100 - 2 * 5 = 90 and the source keeps 100. A
    // hit left over from a rolled-back tick would show as a lower number.
    EXPECT_EQ(health, (std::vector<std::int32_t>{100, 90, 90}));
}

}  // namespace

}  // namespace sub_object_test
