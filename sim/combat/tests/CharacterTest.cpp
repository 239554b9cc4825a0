/*
 * Drives the character operations, buff queries, auto-aim and enemy searches against a small real
 * frame and compares their results with exact fixed-point numbers. CharacterMatch loads a JSON map
 * document into an asset database, builds a configuration, a context and a frame from it, and then
 * offers helpers that spawn entities and attach buffs, colliders and sights. A test usually spawns
 * its entities, changes their components through the returned references, calls a function from
 * Sim and checks what it returned or wrote. Spawn order and the order of buffs are part of many
 * expectations, because ties and overlapping buffs are settled by them. Rule set tables and the
 * log-once memory live outside a match, so the tests that touch them install, clear or reset them
 * themselves.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/base/Log.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/tests/SimModelFixture.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace character_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Sim::CharacterType;

// The map document and the lookup in CharacterMatch both use this path, so the two cannot drift
// apart.
constexpr const char* kMapPath = "Resources/DB/Map/CharacterTest";

// Builds a value from its raw form, where 65536 is one: 32768 is a half and 13107 is just under
// 0.2. Expectations in raw units catch a rounding error of a single step.
FP Raw(std::int64_t r) { return FP::FromRaw(r); }

int ErrorLines(const rk::LogCapture& log) {
    int n = 0;
    // The comparison yields 0 or 1, so only lines of level Error add to the count; warnings and
    // information lines do not disturb a test that expects one error.
    for (const auto& line : log.Lines()) n += line.level == rk::LogLevel::Error;
    return n;
}
FPVector2 V(FP x, FP y) { return {x, y}; }

// A map document with the given static colliders (a JSON list).
std::string MapDoc(const std::string& staticColliders = "[]") {
    // The collider text is pasted in unescaped, so it must already be a valid JSON list, brackets
    // included; the default is an empty list.
    return std::string(R"({"assets": [
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 128},
  {"kind": "Map", "path": ")") +
           kMapPath + R"(", "worldSize": 100, "staticColliders": )" + staticColliders + R"(}
]})";
}

// A wall box (layer 11) of the given half-size.
std::string Wall(const std::string& x, const std::string& y, const std::string& half) {
    // Coordinates are passed as text and go into quoted JSON values. The same half-size serves
    // both axes, so Wall("0", "10", "1") covers x from -1 to 1 and y from 9 to 11.
    return R"({"Shape": {"Type": "Box", "Extents": [")" + half + R"(", ")" + half + R"("]}, "Position": [")" + x + R"(", ")" + y +
           R"("], "Layer": 11})";
}

// One self-contained simulation. Member order matters: the context is built from db and config,
// and the frame from the context and the address of config. Destruction runs in reverse, so the
// frame goes first and what it was built on goes last. Keep an instance where it was created,
// since that address is taken from it.
struct CharacterMatch {
    lockstep::AssetDatabase db;
    Sim::RuntimeConfig config;
    std::unique_ptr<lockstep::FrameContext> ctx;
    std::unique_ptr<Sim::Frame> frame;

    // The document must hold both the map and the simulation configuration, because their
    // references are read straight after loading. Passing false for withTeams leaves the global
    // teams dictionary unallocated, which is how the tests reach the paths that have to do without
    // it.
    explicit CharacterMatch(const std::string& doc = MapDoc(), bool withTeams = true) {
        db.LoadJson(doc);
        config = simtest::ThreePlayerConfig(db.Get<lockstep::MapAsset>(kMapPath)->Ref,
                                            db.Get<lockstep::SimulationConfigAsset>("Resources/DB/SimulationConfig")->Ref);
        ctx = Sim::CreateFrameContext(simtest::ReactingSystems(false), db, config, simtest::SmallSettings());
        frame = std::make_unique<Sim::Frame>(*ctx, &config);
        // Systems are initialised before anything is spawned, so the character system is in place
        // when Spawn adds a Character and can give it its buff list.
        frame->InitializeSystems();
        if (withTeams) frame->Global()->SetTeams(frame->AllocateDictionary<std::int32_t, Sim::Team>(8));
    }
    Sim::Frame& f() { return *frame; }

    // A character (with its buff list, from the character system) at position, with hit points.
    EntityRef Spawn(int team, FPVector2 position = {}, CharacterType type = CharacterType::Normal, std::int32_t hp = 100) {
        // Team is written directly into the component and is not registered in the teams
        // dictionary; tests that need a team entry call SetTeam afterwards. Health gets only its
        // Current value here.
        const EntityRef e = frame->Create();
        Sim::Character c;
        c.Team = static_cast<std::int16_t>(team);
        c.Type = type;
        frame->Add(e, c);
        lockstep::Transform2D t;
        t.Position = position;
        frame->Add(e, t);
        Sim::Health h;
        h.Current = hp;
        frame->Add(e, h);
        return e;
    }
    // The battle state and the IsDead flag are separate inputs, and setting one does not set the
    // other. A test that wants a fully dead player passes both, while the leader tests set the
    // state alone.
    EntityRef SpawnPlayer(int team, Sim::PlayerBattleState state = Sim::PlayerBattleState::Normal, bool dead = false) {
        const EntityRef e = Spawn(team);
        Sim::Player p;
        p.BattleData.State = state;
        frame->Add(e, p);
        C(e).IsDead = dead;
        return e;
    }
    // Dereferences without a check, so e must carry a Character.
    Sim::Character& C(EntityRef e) { return *frame->Get<Sim::Character>(e); }
    lockstep::HeapList<Sim::CharacterBuff> Buffs(EntityRef e) { return frame->ResolveList(C(e).Buffs()); }
    // Returns the entry stored in the list, so a caller can go on to set its Time, SubValue or
    // DisableByKnockdown. With those left alone the buff counts as valid.
    Sim::CharacterBuff& AddBuff(EntityRef e, BT type, FP value = FP::Zero) {
        Sim::CharacterBuff b;
        b.Type = type;
        b.Value = value;
        auto list = Buffs(e);
        list.Add(b);
        // The local b was only the source of the new entry; the reference has to come from the
        // list, where the new entry is the last one.
        return list[list.Count() - 1];
    }
    // A collider on layer 8 (a kinematic entity collider) of radius 1.
    void Collider(EntityRef e, std::int32_t layer = 8) {
        lockstep::PhysicsCollider2D c;
        c.Shape = lockstep::Shape2D::Circle(FP::One);
        c.Layer = layer;
        frame->Add(e, c);
    }
    // Gives e a sight that sees exactly the listed entities (itself its host).
    void SeeOnly(EntityRef e, std::vector<EntityRef> visible) {
        // Being its own host makes e answer visibility questions from its own set. The set is
        // filled after the component is added, through the handle stored in the frame.
        Sim::Sight s;
        s.Host = e;
        s.VisiblesPtr = frame->AllocateHashSet<EntityRef>(8);
        frame->Add(e, s);
        auto set = frame->ResolveHashSet(frame->Get<Sim::Sight>(e)->Visibles());
        for (EntityRef v : visible) set.Add(v);
    }
    // A sight that is never a host: makes e subject to its viewers' visible sets.
    void Hideable(EntityRef e) { frame->Add(e, Sim::Sight{}); }
};

// ---- move speed and the other multipliers ----

struct SpeedBuff {
    // One buff to add in a move speed case; Value is raw, so a slow is negative.
    BT Type;
    std::int64_t Value;
    // False makes the test set the buff's remaining time to zero, which the queries treat as timed
    // out.
    bool Valid = true;
};

// The multiplier starts at one, adds up the speed-ups and then applies a single slow, the
// strongest one. Slows of -19661 and -32768 therefore give 65536 - 32768 = 32768, where their sum
// would have left 13107. Water acts as one more slow of -13107 in that contest.
TEST(CharacterMultipliers, MoveSpeed) {
    struct Case {
        const char* Name;
        std::vector<SpeedBuff> Buffs;  // in the order added
        bool InWater;
        std::int16_t Bush;  // -1: no sight
        std::int64_t Expected;
    };
    // Some rows pin the limits. A slow of -78643 alone would give -13107, but the cut leaves 65536
    // - 58977 = 6559. The no-effect kind escapes both the cut and the contest: two of -39322 give
    // -13108, so the result can be negative. With two MarinePassive buffs the values still add,
    // while the first in the list alone decides about the water slow: 65536 + 6554 - 13107 =
    // 58983.
    const Case cases[] = {
        {"no buffs on land", {}, false, -1, 65536},
        {"no buffs in water", {}, true, -1, 65536 - 13107},
        {"slows do not add up", {{BT::MoveSpeedDown, -19661}, {BT::LerpMoveSpeedDown, -32768}}, false, -1, 32768},
        {"the strongest slow wins whatever its place", {{BT::HumanoidCumulativeSlow, -32768}, {BT::MoveSpeedDown_IgnoreCleanse, -19661}},
         false, -1, 32768},
        {"a slow is cut at raw -58977", {{BT::DelayedLerpMoveSpeedDown, -78643}}, false, -1, 65536 - 58977},
        {"speed-ups add up", {{BT::MoveSpeedUp, 13107}, {BT::SpeedUpOnHit, 13107}}, false, -1, 65536 + 26214},
        {"the negative no-effect kind adds, uncut", {{BT::MoveSpeedDown_NoCommonEffect, -39322}, {BT::MoveSpeedDown_NoCommonEffect, -39322}},
         false, -1, 65536 - 78644},
        {"an invalid speed-up is ignored", {{BT::MoveSpeedUp, 13107, false}}, false, -1, 65536},
        {"a stronger slow than the water's wins", {{BT::MoveSpeedDown, -32768}}, true, -1, 32768},
        {"a positive MarinePassive cancels the water slow", {{BT::MarinePassive, 6554}}, true, -1, 65536 + 6554},
        {"MarinePassive 0 leaves the water slow", {{BT::MarinePassive, 0}}, true, -1, 65536 - 13107},
        {"MarinePassive on land adds nothing", {{BT::MarinePassive, 6554}}, false, -1, 65536},
        {"the front-most MarinePassive decides the water slow", {{BT::MarinePassive, 0}, {BT::MarinePassive, 6554}}, true, -1,
         65536 + 6554 - 13107},
        {"NinjaPassive in a bush", {{BT::NinjaPassive, 19661}}, false, 2, 65536 + 19661},
        {"NinjaPassive outside bushes", {{BT::NinjaPassive, 19661}}, false, 0, 65536},
        {"NinjaPassive without a sight", {{BT::NinjaPassive, 19661}}, false, -1, 65536},
    };
    for (const Case& k : cases) {
        // A fresh match per case keeps the buffs of one row from counting in the next.
        CharacterMatch m;
        const EntityRef e = m.Spawn(1);
        m.C(e).InWater = k.InWater;
        // A sight with BushIndex 0 differs from having no sight at all, yet neither earns the
        // NinjaPassive bonus; index 2 does.
        if (k.Bush >= 0) {
            Sim::Sight s;
            s.BushIndex = k.Bush;
            m.f().Add(e, s);
        }
        for (const SpeedBuff& b : k.Buffs) {
            Sim::CharacterBuff& added = m.AddBuff(e, b.Type, Raw(b.Value));
            // A time of zero, as opposed to an unset time, marks the buff as run out. It is set
            // through the reference before the next buff is added.
            if (!b.Valid) added.Time = rk::fields::NullableFP(FP::Zero);
        }
        EXPECT_EQ(Sim::GetMoveSpeedMultiplier(m.f(), m.C(e)).RawValue, k.Expected) << k.Name;
    }
}

// A character whose buff list is gone must still get sensible answers: multipliers of one, no buff
// found, not stunned. Being in water does not depend on the list, so that slow still applies.
TEST(CharacterMultipliers, WithoutBuffListOnlyTheWaterSlowCounts) {
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    auto handle = m.C(e).BuffsPtr;
    m.f().FreeCollection(handle);
    // Freeing the list through the copied handle leaves the component's own handle as it was. It
    // is set to zero so that the functions meet a missing list and not a freed one.
    m.C(e).BuffsPtr.Ptr = 0;
    EXPECT_EQ(Sim::GetMoveSpeedMultiplier(m.f(), m.C(e)), FP::One);
    m.C(e).InWater = true;
    EXPECT_EQ(Sim::GetMoveSpeedMultiplier(m.f(), m.C(e)).RawValue, 65536 - 13107);
    EXPECT_EQ(Sim::GetBonusHPMultiplier(m.f(), m.C(e)), FP::One);
    EXPECT_EQ(Sim::GetCameraViewScaleMultiplier(m.f(), m.C(e)), FP::One);
    Sim::CharacterBuff* b = nullptr;
    EXPECT_FALSE(Sim::TryGetBuff(m.f(), m.C(e), BT::Stun, b));
    EXPECT_FALSE(Sim::IsStunned(m.f(), m.C(e)));
    // Only a valid Invincible buff takes this away, and without a list none can be found.
    EXPECT_TRUE(Sim::IsStunable(m.f(), m.C(e)));
}

TEST(CharacterMultipliers, BonusHPAndCameraViewScale) {
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    EXPECT_EQ(Sim::GetBonusHPMultiplier(m.f(), m.C(e)), FP::One);
    EXPECT_EQ(Sim::GetCameraViewScaleMultiplier(m.f(), m.C(e)), FP::One);
    // Bonuses add up: 6554 + 13107 = 19661 on top of one. Had the suspended buff counted, the
    // result would be larger by a whole 65536.
    m.AddBuff(e, BT::BonusHP, Raw(6554));
    m.AddBuff(e, BT::BonusHP, Raw(13107));
    m.AddBuff(e, BT::BonusHP, Raw(65536)).DisableByKnockdown = true;  // suspended: not counted
    m.AddBuff(e, BT::CameraViewScale, Raw(52429));                   // below 1: 1 stays
    EXPECT_EQ(Sim::GetBonusHPMultiplier(m.f(), m.C(e)).RawValue, 65536 + 19661);
    EXPECT_EQ(Sim::GetCameraViewScaleMultiplier(m.f(), m.C(e)), FP::One);
    // The camera scale takes the largest value and never drops below one. The larger buff is added
    // first, so a rule that let the newest win would give 78643 and fail here.
    m.AddBuff(e, BT::CameraViewScale, Raw(98304));
    m.AddBuff(e, BT::CameraViewScale, Raw(78643));
    EXPECT_EQ(Sim::GetCameraViewScaleMultiplier(m.f(), m.C(e)).RawValue, 98304);
}

// ---- buff queries ----

TEST(CharacterBuffs, QueriesReturnTheMostRecentValidMatch) {
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    const EntityRef s1 = m.Spawn(2), s2 = m.Spawn(2);
    // Value records the position so that a test can tell which entry came back. The count is read
    // before the entry is added, so the first gets 1 and the fifth gets 5. An invalid entry has
    // its time set to zero.
    auto add = [&](BT type, EntityRef source, std::int32_t skill, bool valid) {
        Sim::CharacterBuff& b = m.AddBuff(e, type, FP(m.Buffs(e).Count() + 1));  // Value = position + 1
        b.Source = source;
        b.SkillID = skill;
        b.Time = rk::fields::NullableFP(valid ? FP(3) : FP::Zero);
    };
    add(BT::Stun, s1, 10, true);    // 0
    add(BT::Stun, s2, 20, true);    // 1
    add(BT::Stun, s1, 10, true);    // 2
    add(BT::Stun, s1, 10, false);   // 3 timed out
    add(BT::Sneak, s2, 30, true);   // 4
    auto& c = m.C(e);
    auto& f = m.f();
    // Turns a result back into its list position; -1 stands for no buff.
    auto at = [&](Sim::CharacterBuff* b) { return b ? b->Value.AsInt() - 1 : -1; };
    Sim::CharacterBuff* b = nullptr;

    EXPECT_TRUE(Sim::TryGetBuff(f, c, BT::Stun, b));
    // Entry 3 is newer but timed out, so the search from the back goes on to entry 2.
    EXPECT_EQ(at(b), 2);
    EXPECT_TRUE(Sim::TryGetBuff(f, c, BT::Stun, s2, b));
    EXPECT_EQ(at(b), 1);
    EXPECT_TRUE(Sim::TryGetBuff(f, c, BT::Stun, s1, 10, b));
    EXPECT_EQ(at(b), 2);
    EXPECT_TRUE(Sim::TryGetBuff(f, c, BT::Stun, s1, 10, false, b));
    EXPECT_EQ(at(b), 3);  // invalid entries match without the validity check
    // Source s2 and skill 10 both occur among the stuns, but not in the same entry. The failed
    // search also resets the output pointer, which still pointed at entry 3.
    EXPECT_FALSE(Sim::TryGetBuff(f, c, BT::Stun, s2, 10, b));
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(Sim::TryGetBuff(f, c, BT::Root, b));

    EXPECT_TRUE(Sim::IsBuffExists(f, c, BT::Sneak));
    EXPECT_TRUE(Sim::IsBuffExists(f, c, BT::Stun, 20));
    // Skill 30 does exist on this character, but on the Sneak entry, so type and skill must match
    // together.
    EXPECT_FALSE(Sim::IsBuffExists(f, c, BT::Stun, 30));
    EXPECT_FALSE(Sim::IsBuffExists(f, c, BT::Root));

    // The returned pointer is the entry itself.
    ASSERT_TRUE(Sim::TryGetBuff(f, c, BT::Sneak, b));
    // A write through the pointer has to show up in the list, which would not happen if the query
    // handed out a copy.
    b->SubValue = 7;
    EXPECT_EQ(m.Buffs(e)[4].SubValue, 7);
}

// The flag chooses the largest value when true and the smallest when false. Among 5, 3, 5, 3, 1, 9
// the last two are made invalid, which leaves 5 at positions 0 and 2 and 3 at positions 1 and 3;
// the later position wins each time, giving 2 and 3.
TEST(CharacterBuffs, ValuePriorityPrefersTheLaterOfEqualValues) {
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    auto& c = m.C(e);
    Sim::CharacterBuff* b = nullptr;
    EXPECT_FALSE(Sim::TryGetBuffWithValuePriority(m.f(), c, BT::Sneak, true, b));
    EXPECT_FALSE(Sim::TryGetBuffWithValuePriority(m.f(), c, BT::Sneak, false, b));
    const std::int64_t values[] = {5, 3, 5, 3, 1, 9};
    // SubValue carries the position, since equal values could not tell the entries apart.
    for (int i = 0; i < 6; ++i) m.AddBuff(e, BT::Sneak, FP(static_cast<int>(values[i]))).SubValue = i;
    m.Buffs(e)[4].DisableByKnockdown = true;  // the smallest, suspended
    m.Buffs(e)[5].Time = rk::fields::NullableFP(FP::Zero);  // the largest, timed out
    // With 100 this would win the search for the largest value if the type were not compared.
    m.AddBuff(e, BT::Stun, FP(100));  // another type
    ASSERT_TRUE(Sim::TryGetBuffWithValuePriority(m.f(), c, BT::Sneak, true, b));
    EXPECT_EQ(b->SubValue, 2);
    ASSERT_TRUE(Sim::TryGetBuffWithValuePriority(m.f(), c, BT::Sneak, false, b));
    EXPECT_EQ(b->SubValue, 3);
}

// ---- crowd control and collision ----

TEST(CharacterCrowdControl, BuffTypes) {
    struct Case {
        // An empty type runs the case without any buff, as the baseline.
        std::optional<BT> Type;
        bool Valid;
        // The four answers are independent. Root is hard crowd control without being a stun and
        // still counts as moveable, while the charging, ritual and wraith buffs stop movement
        // without being crowd control. A stunned character can still be stunned again; only
        // Invincible prevents it.
        bool Stunned, Hard, Stunable, Moveable;
    };
    const Case cases[] = {
        {std::nullopt, true, false, false, true, true},
        {BT::Stun, true, true, true, true, false},
        {BT::Stun, false, false, false, true, true},
        {BT::Fear, true, true, true, true, false},
        {BT::Petrification, true, true, true, true, false},
        {BT::Fascination, true, true, true, true, false},
        {BT::Frozen, true, true, true, true, false},
        {BT::Root, true, false, true, true, true},
        {BT::Invincible, true, false, false, false, true},
        {BT::Invincible, false, false, false, true, true},
        {BT::MummyPassiveCharging, true, false, false, true, false},
        {BT::MummyPassiveSoulRitualSuccess, true, false, false, true, false},
        {BT::ReaperWraithForm, true, false, false, true, false},
        {BT::MoveSpeedDown, true, false, false, true, true},
    };
    for (const Case& k : cases) {
        CharacterMatch m;
        const EntityRef e = m.Spawn(1);
        // Here a buff is made invalid by suspension and not by its time, so the table covers the
        // other way a buff stops counting.
        if (k.Type) m.AddBuff(e, *k.Type).DisableByKnockdown = !k.Valid;
        const auto& c = m.C(e);
        const int type = k.Type ? static_cast<int>(*k.Type) : 0;
        EXPECT_EQ(Sim::IsStunned(m.f(), c), k.Stunned) << type;
        EXPECT_EQ(Sim::IsUnderHardCrowdControl(m.f(), c), k.Hard) << type;
        EXPECT_EQ(Sim::IsStunable(m.f(), c), k.Stunable) << type;
        EXPECT_EQ(Sim::IsMoveable(m.f(), c), k.Moveable) << type;
    }
}

// Battle state and skill lock are checked without any buff. PreKnockdown forbids movement but
// Knockdown allows it, and the position lock counts only while a skill is playing.
TEST(CharacterCrowdControl, MoveableWithSkillsAndBattleStates) {
    CharacterMatch m;
    const EntityRef e = m.SpawnPlayer(1, Sim::PlayerBattleState::PreKnockdown);
    EXPECT_FALSE(Sim::IsMoveable(m.f(), m.C(e)));
    m.f().Get<Sim::Player>(e)->BattleData.State = Sim::PlayerBattleState::Knockdown;
    EXPECT_TRUE(Sim::IsMoveable(m.f(), m.C(e)));
    m.C(e).CurrentSkillPositionLock = true;  // no skill playing: the lock is idle
    EXPECT_TRUE(Sim::IsMoveable(m.f(), m.C(e)));
    // A skill ID other than zero makes the lock take effect. Clearing the lock while the skill
    // still plays frees the character again, so both conditions are needed.
    m.C(e).CurrentSkillID = 10101;
    EXPECT_FALSE(Sim::IsMoveable(m.f(), m.C(e)));
    m.C(e).CurrentSkillPositionLock = false;
    EXPECT_TRUE(Sim::IsMoveable(m.f(), m.C(e)));
}

// Death, a source on the same team and certain buffs each make a character pass through others.
// The team rule is waived for characters of type Object, so a same-team source still collides with
// them.
TEST(CharacterCrowdControl, Collision) {
    struct Case {
        const char* Name;
        bool Dead;
        CharacterType Type;
        int SourceTeam;  // 0: no source character
        // SubValue matters for NewbieResurrection only: 1 switches collision off and 0 leaves it
        // on.
        std::vector<std::pair<BT, std::int32_t>> Buffs;  // type, SubValue
        bool Collidable;
    };
    // In the last two rows the wraith and newbie buffs disagree and the one added later settles
    // it. An idle newbie buff after the wraith form therefore restores collision, though the
    // wraith form is still in the list.
    const Case cases[] = {
        {"plain, no source", false, CharacterType::Normal, 0, {}, true},
        {"dead", true, CharacterType::Normal, 2, {}, false},
        {"enemy source", false, CharacterType::Normal, 2, {}, true},
        {"same-team source", false, CharacterType::Normal, 1, {}, false},
        {"same-team source on an object", false, CharacterType::Object, 1, {}, true},
        {"wraith form", false, CharacterType::Normal, 2, {{BT::ReaperWraithForm, 0}}, false},
        {"kunoichi", false, CharacterType::Normal, 0, {{BT::KunoichiPassiveActive, 0}}, false},
        {"newbie rule, idle", false, CharacterType::Normal, 2, {{BT::NewbieResurrection, 0}}, true},
        {"newbie rule, saving", false, CharacterType::Normal, 2, {{BT::NewbieResurrection, 1}}, false},
        {"the later buff decides: newbie idle", false, CharacterType::Normal, 2,
         {{BT::ReaperWraithForm, 0}, {BT::NewbieResurrection, 0}}, true},
        {"the later buff decides: wraith", false, CharacterType::Normal, 2, {{BT::NewbieResurrection, 0}, {BT::ReaperWraithForm, 0}},
         false},
    };
    for (const Case& k : cases) {
        CharacterMatch m;
        const EntityRef e = m.Spawn(1, {}, k.Type);
        m.C(e).IsDead = k.Dead;
        for (const auto& [type, sub] : k.Buffs) m.AddBuff(e, type).SubValue = sub;
        // The source is a bare struct that never enters the frame; its team is the one field set.
        // Team 0 in a row passes a null pointer, which skips the team rule.
        Sim::Character source;
        source.Team = static_cast<std::int16_t>(k.SourceTeam);
        EXPECT_EQ(Sim::IsCollidable(m.f(), m.C(e), k.SourceTeam ? &source : nullptr), k.Collidable) << k.Name;
    }
}

// ---- teams ----

TEST(CharacterTeams, SetTeamRegistersMembers) {
    CharacterMatch m;
    const EntityRef a = m.Spawn(0), b = m.Spawn(0), c = m.Spawn(0);
    // SetTeam writes the number into the character and also creates or extends the team's entry,
    // so two calls for team 3 give one entry with two members.
    Sim::SetTeam(m.f(), m.C(a), 3);
    Sim::SetTeam(m.f(), m.C(b), 3);
    Sim::SetTeam(m.f(), m.C(c), 0);
    EXPECT_EQ(m.C(a).Team, 3);
    EXPECT_EQ(m.C(c).Team, 0);
    auto teams = m.f().ResolveDictionary(m.f().Global()->Teams());
    EXPECT_EQ(teams.Count(), 1);  // team 0 registers nothing
    Sim::Team* team = nullptr;
    ASSERT_TRUE(Sim::TryGetTeam(m.f(), m.C(b), team));
    EXPECT_EQ(team->Rank, 0);
    EXPECT_FALSE(team->IsDead);
    auto members = m.f().ResolveList(team->Entities());
    ASSERT_EQ(members.Count(), 2);
    // Members keep the order in which they were registered. MigrateTeamLeader relies on this when
    // it takes the first suitable member.
    EXPECT_EQ(members[0], a);
    EXPECT_EQ(members[1], b);
    EXPECT_FALSE(Sim::TryGetTeam(m.f(), m.C(c), team));
    // The failed lookup clears the pointer, which still held team 3 from the call above.
    EXPECT_EQ(team, nullptr);
}

// The team number must be stored even if the registration has nowhere to go, so a and b end with 3
// and 4 while the two failures share one error line.
TEST(CharacterTeams, SetTeamWithoutTeamsDictionaryStoresTheTeamAndLogsOnce) {
    CharacterMatch m(MapDoc(), false);
    const EntityRef a = m.Spawn(2);
    const EntityRef b = m.Spawn(2);
    // The memory of what was logged outlasts a match; without the reset an earlier test could have
    // used up the single line.
    Sim::Diagnostics::ResetLogOnce();
    {
        rk::LogCapture log;
        Sim::SetTeam(m.f(), m.C(a), 3);
        Sim::SetTeam(m.f(), m.C(b), 4);
        EXPECT_EQ(ErrorLines(log), 1);
    }
    EXPECT_EQ(m.C(a).Team, 3);
    EXPECT_EQ(m.C(b).Team, 4);
    Sim::Team* team = nullptr;
    EXPECT_FALSE(Sim::TryGetTeam(m.f(), m.C(a), team));
    // Team 0 registers nothing, so this call succeeds without the dictionary.
    Sim::SetTeam(m.f(), m.C(a), 0);  // needs no dictionary
    EXPECT_EQ(m.C(a).Team, 0);
}

// Teammates are found by the Team number stored in each character, as no SetTeam call is made
// here. The result lists living players of that team in spawn order, and it includes the asker
// when that is one of them.
TEST(CharacterTeams, AliveTeammates) {
    CharacterMatch m;
    const EntityRef a = m.SpawnPlayer(1);
    const EntityRef b = m.SpawnPlayer(1, Sim::PlayerBattleState::Dead, true);
    const EntityRef npc = m.Spawn(1);  // no player: never a teammate
    const EntityRef c = m.SpawnPlayer(1);
    const EntityRef enemy = m.SpawnPlayer(2);
    const EntityRef lonely = m.SpawnPlayer(4);
    const EntityRef deadAlone = m.SpawnPlayer(5, Sim::PlayerBattleState::Dead, true);
    // Starts with a wrong entry to show that the call replaces the contents and does not append.
    std::vector<EntityRef> mates{enemy};
    ASSERT_TRUE(Sim::TryGetAliveTeammates(m.f(), m.C(a), mates));
    EXPECT_EQ(mates, (std::vector<EntityRef>{a, c}));
    ASSERT_TRUE(Sim::TryGetAliveTeammates(m.f(), m.C(b), mates));  // a dead member is left out
    EXPECT_EQ(mates, (std::vector<EntityRef>{a, c}));
    // A character that is no player may ask and gets the players of its team, but it is not in the
    // list itself.
    ASSERT_TRUE(Sim::TryGetAliveTeammates(m.f(), m.C(npc), mates));
    EXPECT_EQ(mates, (std::vector<EntityRef>{a, c}));
    ASSERT_TRUE(Sim::TryGetAliveTeammates(m.f(), m.C(lonely), mates));
    EXPECT_EQ(mates, (std::vector<EntityRef>{lonely}));
    // With nobody left alive the call fails and also empties the vector, which still held lonely.
    EXPECT_FALSE(Sim::TryGetAliveTeammates(m.f(), m.C(deadAlone), mates));
    EXPECT_TRUE(mates.empty());
}

// The old leader loses the Leader component in each case, but a successor is chosen only from
// members whose battle state is Dead. Living members are passed over: Normal, Dead, Dead gives
// index 1, and a team with only living members ends without a leader.
TEST(CharacterTeams, MigrateTeamLeader) {
    struct Case {
        const char* Name;
        std::vector<Sim::PlayerBattleState> Others;  // the members after the leader
        int NewLeader;                               // index into Others, -1 none
    };
    using S = Sim::PlayerBattleState;
    const Case cases[] = {
        {"others all alive: nobody", {S::Normal, S::Knockdown, S::PreKnockdown}, -1},
        {"the first member in state Dead", {S::Normal, S::Dead, S::Dead}, 1},
        {"alone", {}, -1},
    };
    for (const Case& k : cases) {
        CharacterMatch m;
        const EntityRef leader = m.SpawnPlayer(1);
        // Migration walks the team's registered members, so the number set by SpawnPlayer is not
        // enough and each member has to go through SetTeam.
        Sim::SetTeam(m.f(), m.C(leader), 1);
        // A starting time of 4 makes it visible that the successor begins at zero and does not
        // inherit the elapsed time.
        m.f().Add(leader, Sim::Leader{FP(4)});
        std::vector<EntityRef> others;
        for (S state : k.Others) {
            others.push_back(m.SpawnPlayer(1, state));
            Sim::SetTeam(m.f(), m.C(others.back()), 1);
        }
        Sim::MigrateTeamLeader(m.f(), m.C(leader), leader, 1);
        EXPECT_FALSE(m.f().Has<Sim::Leader>(leader)) << k.Name;
        for (std::size_t i = 0; i < others.size(); ++i) {
            EXPECT_EQ(m.f().Has<Sim::Leader>(others[i]), static_cast<int>(i) == k.NewLeader) << k.Name << " member " << i;
            if (static_cast<int>(i) == k.NewLeader) {
                EXPECT_EQ(m.f().Get<Sim::Leader>(others[i])->ElapsedTime, FP::Zero);
            }
        }
    }
}

TEST(CharacterTeams, MigrateTeamLeaderNeedsLeaderAndTeamEntry) {
    CharacterMatch m;
    const EntityRef leader = m.SpawnPlayer(1), dead = m.SpawnPlayer(1, Sim::PlayerBattleState::Dead, true);
    Sim::SetTeam(m.f(), m.C(leader), 1);
    Sim::SetTeam(m.f(), m.C(dead), 1);
    m.f().Add(leader, Sim::Leader{});
    // The team entry is looked up before the component is removed, so a wrong team number changes
    // nothing.
    Sim::MigrateTeamLeader(m.f(), m.C(leader), leader, 7);  // no such team: the leader stays
    EXPECT_TRUE(m.f().Has<Sim::Leader>(leader));
    EXPECT_FALSE(m.f().Has<Sim::Leader>(dead));
    // The entity argument decides who must hold the component: the character passed belongs to the
    // real leader, but the entity does not, so nothing moves.
    Sim::MigrateTeamLeader(m.f(), m.C(leader), dead, 1);  // dead holds no leader component
    EXPECT_TRUE(m.f().Has<Sim::Leader>(leader));
    EXPECT_FALSE(m.f().Has<Sim::Leader>(dead));
}

// ---- set-up ----

class CharacterInitialize : public ::testing::Test {
protected:
    // Installs a health multiplier of one, so that tests which do not care about the rule set see
    // plain numbers.
    void SetUp() override { Install(65536); }
    // The tables are global, so a row left behind would reach tests outside this fixture.
    void TearDown() override { Tables::Clear(); }
    static void Install(std::int64_t hpMultiplier) {
        RuleSetTableRow row;
        row.RuleSetID = 1;  // the fixture configuration's
        row.HPMultiplier.RawFP = hpMultiplier;
        // Replaces the whole table with a single row. A test may call Install again to override
        // what SetUp put there.
        rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::vector<RuleSetTableRow>{row});
    }
    // HP_Lv is the growth per level in raw form: 6554 is slightly above a tenth, 6553 slightly
    // below.
    static PilotTableRow Pilot(std::int32_t hp, std::int64_t rate) {
        PilotTableRow p;
        p.HP = hp;
        p.HP_Lv.RawFP = rate;
        return p;
    }
    static RobotTableRow Robot(std::int64_t hpRate, std::int64_t moveSpeed) {
        RobotTableRow r;
        r.HP_Rate.RawFP = hpRate;
        r.MoveSpeed.RawFP = moveSpeed;
        return r;
    }
};

// Growth starts at level 2 and compounds, so 0 and 1 both give 1000, level 2 gives 1100 and level
// 3 gives 1210. With rate 6553 the exact product at level 3 is about 1209.97, and the fraction is
// dropped to 1209. Cutting to whole points after each level would give 1208, so the fraction has
// to be carried until the end.
TEST_F(CharacterInitialize, HitPointsByLevel) {
    struct Case {
        std::int64_t Rate;
        std::int32_t Level;
        std::int32_t Hp;
    };
    const Case cases[] = {{6554, 0, 1000}, {6554, 1, 1000}, {6554, 2, 1100}, {6554, 3, 1210}, {6553, 3, 1209}};
    for (const Case& k : cases) {
        CharacterMatch m;
        const EntityRef e = m.Spawn(1);
        // The odd raw tail of 5 in the move speed shows that the value is copied exactly and not
        // rounded on the way.
        Sim::Initialize(m.f(), m.C(e), Pilot(1000, k.Rate), Robot(65536, 7 * 65536 + 5), k.Level);
        const auto& h = *m.f().Get<Sim::Health>(e);
        EXPECT_EQ(h.Current, k.Hp) << k.Level << " " << k.Rate;
        EXPECT_EQ(h.Max, k.Hp);
        EXPECT_EQ(h.Base, k.Hp);
        EXPECT_EQ(m.C(e).MoveSpeed.RawValue, 7 * 65536 + 5);
        // Set-up also allocates the list of fire-affected entities; it must resolve and be empty.
        EXPECT_EQ(m.f().ResolveList(m.C(e).FireAffectedEntities()).Count(), 0);
        // The bare calculation must agree with what Initialize stored, with robot rate and rule
        // set multiplier both at one.
        EXPECT_EQ(Sim::Utilities::CalculateHP(1000, Raw(k.Rate), FP::One, k.Level, FP::One), k.Hp);
    }
}

// Each level multiplies by one plus the rate, so 65536 doubles the health and -65536 makes the
// factor zero. Results beyond 32 bits stop at the nearest limit, at the minimum for a negative
// base.
TEST(CalculateHP, StopsAtGrowthZeroAndSaturatesPastTheRange) {
    using Sim::Utilities::CalculateHP;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t BaseHp;
        std::int64_t Rate;
        std::int32_t Level;
        std::int64_t Robot;
        std::int32_t Hp;
    };
    const Case cases[] = {
        {1000, 65536, 20, 65536, 524288000},    // 1000 x 2^19 fits: unchanged
        {1000, 65536, 23, 65536, kMax},         // 1000 x 2^22 passes 2^31 - 1: saturates
        {1000, 65536, 32767, 65536, kMax},      // a damaged level neither wraps nor takes long
        {-1000, 65536, 32767, 65536, std::numeric_limits<std::int32_t>::min()},
        {1000, -65536, 32767, 65536, 0},        // growth 0 stops the walk
        {1000, 0, 32767, 65536, 1000},
        {3000000, 0, 1, 65536 * 1000, kMax},    // the robot product passes the range
        {2000000000, 0, 1, 32768, 1000000000},  // a large base at half the robot rate
    };
    for (const Case& k : cases) {
        // The robot rate comes before the level in the call, unlike the order of the fields in
        // Case.
        EXPECT_EQ(CalculateHP(k.BaseHp, Raw(k.Rate), Raw(k.Robot), k.Level, FP::One), k.Hp)
            << k.BaseHp << " " << k.Rate << " " << k.Level << " " << k.Robot;
    }
}

TEST_F(CharacterInitialize, MultipliersScaleTheHitPoints) {
    // Overrides the multiplier of one from SetUp and must come before Initialize, which reads the
    // table.
    Install(131072);  // the rule set doubles health
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    m.AddBuff(e, BT::BonusHP, FP::_0_5);
    Sim::Initialize(m.f(), m.C(e), Pilot(1000, 0), Robot(98304, 0), 1);  // 1000 x 1.5 x (1.5 x 2)
    EXPECT_EQ(m.f().Get<Sim::Health>(e)->Max, 4500);
    // A second set-up frees the first list instead of leaking it.
    const auto first = m.C(e).FireAffectedEntitiesPtr;
    // The same pilot with a robot rate of one gives 1000 x 1.5 x 2 = 3000. The health is worked
    // out anew from the tables and the buffs and does not build on the earlier 4500.
    Sim::Initialize(m.f(), m.C(e), Pilot(1000, 0), Robot(65536, 0), 1);
    lockstep::HeapList<EntityRef> old;
    // A freed block may be handed out again at once, in which case the old handle names the new
    // list. The check for a dead handle makes sense only when the two differ.
    if (m.C(e).FireAffectedEntitiesPtr.Ptr != first.Ptr) {
        EXPECT_FALSE(m.f().TryResolveList(first, old));
    }
    EXPECT_TRUE(m.f().TryResolveList(m.C(e).FireAffectedEntities(), old));
    EXPECT_EQ(m.f().Get<Sim::Health>(e)->Max, 3000);
}

TEST_F(CharacterInitialize, FailsWithoutHealthOrRuleSet) {
    CharacterMatch m;
    const EntityRef e = m.Spawn(1);
    m.f().Remove<Sim::Health>(e);
    // Kept to prove that the missing Health is noticed before anything is written to the
    // character.
    const Sim::Character before = m.C(e);
    try {
        Sim::Initialize(m.f(), m.C(e), Pilot(1000, 0), Robot(65536, 65536), 1);
        // FAIL returns from the test, so if nothing is thrown the comparison below is not reached.
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "HP ComponentMissing for " + e.ToString());
    }
    EXPECT_EQ(m.C(e), before);

}

TEST_F(CharacterInitialize, WithoutRuleSetRowCountsHPMultiplierOneAndLogsOnce) {
    CharacterMatch m;
    // Takes away the row that SetUp installed. The multiplier then counts as one, giving 1000 and,
    // with a robot rate of 1.5, 1500; the second set-up adds no further error line.
    Tables::Clear();
    const EntityRef g = m.Spawn(1);
    const EntityRef h = m.Spawn(1);
    Sim::Diagnostics::ResetLogOnce();
    rk::LogCapture log;
    EXPECT_NO_THROW(Sim::Initialize(m.f(), m.C(g), Pilot(1000, 0), Robot(65536, 65536), 1));
    EXPECT_NO_THROW(Sim::Initialize(m.f(), m.C(h), Pilot(1000, 0), Robot(98304, 65536), 1));
    EXPECT_EQ(m.f().Get<Sim::Health>(g)->Max, 1000);
    EXPECT_EQ(m.f().Get<Sim::Health>(h)->Max, 1500);
    EXPECT_EQ(ErrorLines(log), 1);
}

// ---- auto-aim ----

SkillTableRow AimRow(AutoAimType aim, AutoAimSubType sub) {
    // The two aim fields are all that differs between the auto-aim tests; the remaining columns
    // keep their defaults.
    SkillTableRow row;
    row.AimType = aim;
    row.SubAimType = sub;
    return row;
}

struct Aim {
    bool Found;
    FP Angle, Distance;
};
// Wraps the output parameters in one value. The optional nearest point is empty unless a test
// passes one, and Farthest, Nearest and the object rule behave differently when it is there.
Aim AutoAim(CharacterMatch& m, EntityRef e, AutoAimType aim, AutoAimSubType sub, std::optional<FPVector2> nearest = std::nullopt) {
    Aim a{};
    a.Found = Sim::TryGetAutoAimData(m.f(), m.C(e), AimRow(aim, sub), nearest, a.Angle, a.Distance);
    return a;
}

TEST(CharacterAutoAim, NearestAndItsOffsetForm) {
    CharacterMatch m;
    const EntityRef me = m.Spawn(1);
    m.Spawn(2, V(FP(0), FP(5)));
    m.Spawn(2, V(FP(-3), FP(0)));
    m.Spawn(1, V(FP(1), FP(0)));  // a teammate
    const Aim a = AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::Nearest);
    ASSERT_TRUE(a.Found);
    EXPECT_EQ(a.Distance, FP(3));
    // Angles count from straight up, as Atan2(-x, y) of the direction to the target: (-3, 0) gives
    // Atan2(3, 0).
    EXPECT_EQ(a.Angle, lockstep::FPMath::Atan2(FP(3), FP(0)));  // up turned a quarter to the left
    EXPECT_FALSE(AutoAim(m, me, AutoAimType::None, AutoAimSubType::Nearest).Found);

    const Aim ally = AutoAim(m, me, AutoAimType::Ally, AutoAimSubType::Nearest);
    ASSERT_TRUE(ally.Found);
    // The aimer stands at distance 0 on its own team, so a result of 1 also shows that it does not
    // pick itself.
    EXPECT_EQ(ally.Distance, FP(1));

    struct Case {
        FP Y;
        FP Angle, Distance;
    };
    // The offset form aims at a point 2 short of the target: 5 away gives 3, and 2 away gives 0.
    // At 1.5 that point lies 0.5 behind the aimer, so the angle turns round. At exactly 2 the
    // angle is already the reversed one.
    const Case cases[] = {{Raw(98304), lockstep::FPMath::Atan2(FP::Zero, Raw(-98304)), FP::_0_5},  // 1.5 away: turn round
                          {FP(5), FP::Zero, FP(3)},
                          {FP(2), lockstep::FPMath::Atan2(FP::Zero, FP(-2)), FP::Zero}};
    for (const Case& k : cases) {
        CharacterMatch n;
        const EntityRef aimer = n.Spawn(1);
        n.Spawn(2, V(FP::Zero, k.Y));
        const Aim b = AutoAim(n, aimer, AutoAimType::Enemy, AutoAimSubType::NearestAddOffset);
        ASSERT_TRUE(b.Found) << k.Y.RawValue;
        EXPECT_EQ(b.Angle, k.Angle) << k.Y.RawValue;
        EXPECT_EQ(b.Distance, k.Distance) << k.Y.RawValue;
    }
}

TEST(CharacterAutoAim, FarthestStartsAtTheRadius) {
    CharacterMatch m;
    const EntityRef me = m.Spawn(1);
    m.Spawn(2, V(FP(5), FP(0)));
    m.Spawn(2, V(FP(10), FP(0)));
    m.Spawn(2, V(FP(0), FP(30)));  // beyond the radius
    // The best distance starts at the radius and a candidate must be at least that far. The
    // enemies at 5 and 10 fall short and the one at 30 is out of range, so nothing is found.
    EXPECT_FALSE(AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::Farthest).Found);
    // With a nearest point at distance 4 the bar is low enough for the enemy at 10 to win.
    const Aim a = AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::Farthest, V(FP(0), FP(4)));
    ASSERT_TRUE(a.Found);
    EXPECT_EQ(a.Distance, FP(10));
    // Both limits include equality, which leaves a target exactly at the radius as the one
    // distance that qualifies without a nearest point.
    m.Spawn(2, V(FP::Zero, -Sim::Consts::AutoAimRadius));  // exactly at the radius
    const Aim b = AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::Farthest);
    ASSERT_TRUE(b.Found);
    EXPECT_EQ(b.Distance, Sim::Consts::AutoAimRadius);
}

// Equal hit points are settled by distance: among the three with 50 the one at 4 wins, though it
// was spawned neither first nor last, and among the two with 80 the one at 2.
TEST(CharacterAutoAim, HitPointsAndTiesByDistance) {
    CharacterMatch m;
    const EntityRef me = m.Spawn(1);
    m.Spawn(2, V(FP(6), FP(0)), CharacterType::Normal, 50);
    m.Spawn(2, V(FP(4), FP(0)), CharacterType::Normal, 50);
    m.Spawn(2, V(FP(5), FP(0)), CharacterType::Normal, 50);
    m.Spawn(2, V(FP(2), FP(0)), CharacterType::Normal, 80);
    m.Spawn(2, V(FP(3), FP(0)), CharacterType::Normal, 80);
    const Aim low = AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::LowHP);
    ASSERT_TRUE(low.Found);
    EXPECT_EQ(low.Distance, FP(4));
    const Aim high = AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::HighHP);
    ASSERT_TRUE(high.Found);
    EXPECT_EQ(high.Distance, FP(2));
}

TEST(CharacterAutoAim, ObjectsAndFilters) {
    {
        // The Object kind: a farther object beats a nearer non-object.
        CharacterMatch m;
        const EntityRef me = m.Spawn(1);
        m.Spawn(2, V(FP(3), FP(0)));
        m.Spawn(0, V(FP(8), FP(0)), CharacterType::Object);
        m.Spawn(2, V(FP(1), FP(0)));  // later and nearer: a candidate at most the best distance is always taken
        const Aim a = AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::Object);
        ASSERT_TRUE(a.Found);
        // The object at 8 had displaced the enemy at 3, but it then lost to the enemy at 1 because
        // that one came after it. The outcome of this kind depends on spawn order.
        EXPECT_EQ(a.Distance, FP(1));
        CharacterMatch n;
        const EntityRef aimer = n.Spawn(1);
        n.Spawn(2, V(FP(3), FP(0)));
        n.Spawn(0, V(FP(8), FP(0)), CharacterType::Object);
        const Aim b = AutoAim(n, aimer, AutoAimType::Enemy, AutoAimSubType::Object);
        ASSERT_TRUE(b.Found);
        EXPECT_EQ(b.Distance, FP(8));
        // Nearest: objects count only until a non-object is the choice, and not at all next to
        // a given nearest point.
        const Aim c = AutoAim(n, aimer, AutoAimType::Enemy, AutoAimSubType::Nearest);
        EXPECT_EQ(c.Distance, FP(3));
        CharacterMatch o;
        const EntityRef third = o.Spawn(1);
        o.Spawn(0, V(FP(2), FP(0)), CharacterType::Object);
        o.Spawn(2, V(FP(5), FP(0)));
        // The enemy at 5 comes later but is farther than the object already chosen, so the object
        // at 2 stays.
        EXPECT_EQ(AutoAim(o, third, AutoAimType::Enemy, AutoAimSubType::Nearest).Distance, FP(2));
        // Passing any nearest point leaves objects out, so the enemy at 5 is taken although the
        // object is nearer.
        EXPECT_EQ(AutoAim(o, third, AutoAimType::Enemy, AutoAimSubType::Nearest, V(FP(0), FP(9))).Distance, FP(5));
    }
    {
        // Skipped: dead, without hit points, sneaking beyond the sneak value, invisible.
        CharacterMatch m;
        const EntityRef me = m.Spawn(1);
        // Each candidate to be skipped stands nearer than the visible enemy at 6, so a filter that
        // stopped working would show up as a smaller distance.
        const EntityRef dead = m.Spawn(2, V(FP(1), FP(0)));
        m.C(dead).IsDead = true;
        const EntityRef noHealth = m.Spawn(2, V(FP(2), FP(0)));
        m.f().Remove<Sim::Health>(noHealth);
        const EntityRef sneaking = m.Spawn(2, V(FP(3), FP(0)));
        m.AddBuff(sneaking, BT::Sneak, Raw(196607));  // just under its distance
        const EntityRef hidden = m.Spawn(2, V(FP(4), FP(0)));
        m.Hideable(hidden);
        const EntityRef seen = m.Spawn(2, V(FP(6), FP(0)));
        m.Hideable(seen);
        // Both hidden and seen carry a sight and are therefore subject to this set; only seen is
        // in it.
        m.SeeOnly(me, {me, seen});
        EXPECT_EQ(AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::Nearest).Distance, FP(6));
        m.Buffs(sneaking)[0].Value = FP(3);  // within its sneak value: a target
        EXPECT_EQ(AutoAim(m, me, AutoAimType::Enemy, AutoAimSubType::Nearest).Distance, FP(3));
    }
}

// The function keeps a stored point up to date and returns true only when it changed it. That is
// why the second call with nothing moved returns false, and the call after the enemy moved returns
// true.
TEST(CharacterAutoAim, NearestAimablePosition) {
    CharacterMatch m;
    const EntityRef me = m.Spawn(1);
    const EntityRef enemy = m.Spawn(2, V(FP(4), FP(0)));
    m.Spawn(2, V(FP(2), FP(0)), CharacterType::Object);  // objects are never aimable points
    std::optional<FPVector2> point;
    EXPECT_TRUE(Sim::UpdateNearestAimablePosition(m.f(), m.C(me), point));
    EXPECT_EQ(point, V(FP(4), FP(0)));
    EXPECT_FALSE(Sim::UpdateNearestAimablePosition(m.f(), m.C(me), point));
    m.f().Get<lockstep::Transform2D>(enemy)->Position = V(FP(5), FP(0));
    EXPECT_TRUE(Sim::UpdateNearestAimablePosition(m.f(), m.C(me), point));
    EXPECT_EQ(point, V(FP(5), FP(0)));

    // A stored point beyond the radius is cleared while an enemy remains in the scan, even one
    // that cannot be aimed at.
    m.AddBuff(enemy, BT::Sneak, FP(1));
    point = V(FP(40), FP(0));
    EXPECT_TRUE(Sim::UpdateNearestAimablePosition(m.f(), m.C(me), point));  // the object remains
    EXPECT_FALSE(point.has_value());
    CharacterMatch n;
    const EntityRef alone = n.Spawn(1);
    // With no other character in the match there is nothing to trigger the clearing, so the same
    // distant point stays and the call reports no change.
    point = V(FP(40), FP(0));
    EXPECT_FALSE(Sim::UpdateNearestAimablePosition(n.f(), n.C(alone), point));
    EXPECT_EQ(point, V(FP(40), FP(0)));

    // Of two enemies equally near, the later in filter order is the point.
    CharacterMatch t;
    const EntityRef aimer = t.Spawn(1);
    t.Spawn(2, V(FP(4), FP(0)));
    t.Spawn(2, V(FP(0), FP(-4)));
    point.reset();
    EXPECT_TRUE(Sim::UpdateNearestAimablePosition(t.f(), t.C(aimer), point));
    EXPECT_EQ(point, V(FP(0), FP(-4)));
}

// A stored point out of reach is dropped by an enemy however far it is, but not by one that sneaks;
// an enemy beyond the radius is never the point.
TEST(CharacterAutoAim, NearestAimablePositionIsDroppedByAFarEnemyButNotByASneakingOne) {
    CharacterMatch r;
    const EntityRef looker = r.Spawn(1);
    const EntityRef sneaker = r.Spawn(2, V(FP(3), FP(0)));
    r.AddBuff(sneaker, BT::Sneak, FP(1));
    std::optional<FPVector2> point = V(FP(40), FP(0));
    // The sneaking enemy at 3 neither becomes the point nor counts as a reason to drop the old
    // one.
    EXPECT_FALSE(Sim::UpdateNearestAimablePosition(r.f(), r.C(looker), point));
    EXPECT_EQ(point, V(FP(40), FP(0)));
    r.Spawn(2, V(FP(30), FP(0)));  // beyond the radius (about 19.2)
    EXPECT_TRUE(Sim::UpdateNearestAimablePosition(r.f(), r.C(looker), point));
    EXPECT_FALSE(point.has_value());
    // The point is already empty, so there is no change to report.
    EXPECT_FALSE(Sim::UpdateNearestAimablePosition(r.f(), r.C(looker), point));
    EXPECT_FALSE(point.has_value());
}

TEST(CharacterAutoAim, NearestAimablePositionWithoutEnemiesKeepsThePoint) {
    CharacterMatch n;
    const EntityRef alone = n.Spawn(1);
    n.Spawn(1, V(FP(2), FP(0)));  // a teammate is no enemy
    std::optional<FPVector2> point = V(FP(40), FP(0));
    EXPECT_FALSE(Sim::UpdateNearestAimablePosition(n.f(), n.C(alone), point));
    EXPECT_EQ(point, V(FP(40), FP(0)));
}

// ---- sight and teams ----

TEST(CharacterSight, IsVisible) {
    CharacterMatch m;
    const EntityRef viewer = m.Spawn(1), member = m.Spawn(1), seen = m.Spawn(2), unseen = m.Spawn(2), open = m.Spawn(2);
    m.SeeOnly(viewer, {viewer, seen});
    // The member has no set of its own: its host is the viewer, and the questions below are
    // answered from the viewer's set.
    Sim::Sight memberSight;
    memberSight.Host = viewer;
    m.f().Add(member, memberSight);
    m.Hideable(seen);
    m.Hideable(unseen);
    const Sim::Sight& s = *m.f().Get<Sim::Sight>(member);
    EXPECT_FALSE(Sim::IsVisible(m.f(), s, EntityRef::None));
    EXPECT_TRUE(Sim::IsVisible(m.f(), s, member));  // its own entity
    EXPECT_TRUE(Sim::IsVisible(m.f(), s, open));    // no sight of its own
    EXPECT_TRUE(Sim::IsVisible(m.f(), s, seen));    // through the host's set
    EXPECT_FALSE(Sim::IsVisible(m.f(), s, unseen));
    EXPECT_TRUE(Sim::IsVisible(m.f(), m.C(member), seen));
    EXPECT_FALSE(Sim::IsVisible(m.f(), m.C(member), unseen));
    // The character overload needs the asker's sight. Without one there is nothing to limit it, so
    // it even sees an entity that is missing from the set.
    EXPECT_TRUE(Sim::IsVisible(m.f(), m.C(open), unseen));  // a character without a sight sees all
    m.f().Get<Sim::Sight>(member)->Host = open;      // a host without a sight answers no
    EXPECT_FALSE(Sim::IsVisible(m.f(), m.C(member), seen));
}

TEST(CharacterUtilities, TeamsAndCounts) {
    CharacterMatch m;
    const EntityRef a = m.SpawnPlayer(1), b = m.SpawnPlayer(1), c = m.SpawnPlayer(2, Sim::PlayerBattleState::Dead, true);
    const EntityRef bare = m.f().Create();
    using Sim::Utilities::IsTeam;
    EXPECT_TRUE(IsTeam(3, 3));
    // 65539 is 65536 + 3, so cut to 16 bits it becomes 3 and matches.
    EXPECT_TRUE(IsTeam(65539, 3));  // 16-bit team numbers
    EXPECT_FALSE(IsTeam(1, 2));
    EXPECT_TRUE(IsTeam(m.f(), a, b));
    EXPECT_FALSE(IsTeam(m.f(), a, c));
    EXPECT_TRUE(IsTeam(m.f(), a, a));
    EXPECT_FALSE(IsTeam(m.f(), bare, bare));  // no character: never a team
    EXPECT_FALSE(IsTeam(m.f(), a, bare));
    EXPECT_FALSE(Sim::IsEnemyTeam(m.f(), m.C(a), b));
    EXPECT_TRUE(Sim::IsEnemyTeam(m.f(), m.C(a), c));
    // An entity without a Character belongs to no team, and whatever is not on the same team
    // counts as an enemy.
    EXPECT_TRUE(Sim::IsEnemyTeam(m.f(), m.C(a), bare));
    EXPECT_TRUE(Sim::IsEnemyTeam(m.C(a), 2));
    EXPECT_FALSE(Sim::IsEnemyTeam(m.C(a), 1));

    // Passing the same character twice gives Own; a different character with the same team number
    // gives Ally.
    EXPECT_EQ(Sim::Utilities::GetTeamType(m.f(), m.C(a), m.C(a)), Sim::TeamType::Own);
    EXPECT_EQ(Sim::Utilities::GetTeamType(m.f(), m.C(a), m.C(b)), Sim::TeamType::Ally);
    EXPECT_EQ(Sim::Utilities::GetTeamType(m.f(), m.C(a), m.C(c)), Sim::TeamType::Enemy);

    // The remaining count reads the teams dictionary, so the teams set by SpawnPlayer have to be
    // registered first.
    for (EntityRef e : {a, b, c}) Sim::SetTeam(m.f(), m.C(e), m.C(e).Team);
    // Team 2 is marked dead by hand, which leaves team 1 as the only living team and a and b as
    // the living players. The character on team 3 is no player and is not registered, so it
    // changes neither number.
    m.f().ResolveDictionary(m.f().Global()->Teams()).GetPointer(2)->IsDead = true;
    m.Spawn(3);  // a character that is no player
    std::int32_t players = -1, teams = -1;
    Sim::Utilities::GetRemainCount(m.f(), players, teams);
    EXPECT_EQ(players, 2);
    EXPECT_EQ(teams, 1);
    CharacterMatch none(MapDoc(), false);
    none.SpawnPlayer(1);
    Sim::Utilities::GetRemainCount(none.f(), players, teams);
    // Without the dictionary both counts are written as 0, even though a living player exists; the
    // outputs do not keep the 2 and 1 from before.
    EXPECT_EQ(players, 0);
    EXPECT_EQ(teams, 0);
}

// ---- enemy searches ----

TEST(CharacterUtilities, NearestEnemyPosition) {
    CharacterMatch m;
    const EntityRef me = m.Spawn(1);
    // The search finds entities by their colliders, so each candidate needs one. Layers 8, 16 and
    // 23 are accepted here, while 9 is not.
    m.Collider(me);
    const EntityRef mate = m.Spawn(1, V(FP(1), FP(0)));
    m.Collider(mate);
    const EntityRef otherLayer = m.Spawn(2, V(FP(2), FP(0)));
    m.Collider(otherLayer, 9);
    const EntityRef hidden = m.Spawn(2, V(FP(0), FP(2)));
    m.Collider(hidden);
    m.Hideable(hidden);
    // Spawned before tie and at the same distance of 4, so it is the first hit and keeps its
    // place.
    const EntityRef first = m.Spawn(2, V(FP(0), FP(-4)));
    m.Collider(first);
    const EntityRef tie = m.Spawn(2, V(FP(4), FP(0)));
    m.Collider(tie, 16);
    const EntityRef far = m.Spawn(2, V(FP(6), FP(0)));
    m.Collider(far, 23);
    m.SeeOnly(me, {me, mate, first, tie, far});
    const auto p = Sim::Utilities::GetNearestEnemyPosition(m.f(), m.C(me), FP(10));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, V(FP(0), FP(-4)));  // equal distances keep the first hit
    // Radius 2 reaches the teammate, the other layer and the hidden enemy only.
    EXPECT_FALSE(Sim::Utilities::GetNearestEnemyPosition(m.f(), m.C(me), FP(2)).has_value());
    // Without its collider the enemy still exists and is still visible, but the search no longer
    // meets it, so the other one at distance 4 is returned.
    m.f().Remove<lockstep::PhysicsCollider2D>(first);
    EXPECT_EQ(Sim::Utilities::GetNearestEnemyPosition(m.f(), m.C(me), FP(10)), V(FP(4), FP(0)));
}

TEST(CharacterUtilities, NearestEnemyPositionWithWall) {
    struct Case {
        const char* Name;
        std::string Walls;
        // Width of the line tested for walls. The wall at (3, 10) covers x from 2 to 4: a line of
        // width 2 up to (0, 20) reaches x = 1 and passes, while one of width 6 reaches x = 3 and
        // is blocked.
        std::int64_t Width;
        // On failure the output is set to zero, not left alone, which the start value (9, 9) makes
        // visible.
        FPVector2 Expected;
        bool Found;
    };
    const Case cases[] = {
        {"open ground: the nearer", "[]", 2, V(FP(0), FP(20)), true},
        {"a wall on the line: the farther", "[" + Wall("0", "10", "1") + "]", 2, V(FP(30), FP(0)), true},
        {"a wall beside a narrow line", "[" + Wall("3", "10", "1") + "]", 2, V(FP(0), FP(20)), true},
        {"the same wall across a wide line", "[" + Wall("3", "10", "1") + "]", 6, V(FP(30), FP(0)), true},
        {"both behind walls", "[" + Wall("0", "10", "1") + ", " + Wall("15", "0", "1") + "]", 2, V(FP(0), FP(0)), false},
    };
    for (const Case& k : cases) {
        CharacterMatch m(MapDoc(k.Walls));
        const EntityRef me = m.Spawn(1);
        m.Collider(me);
        const EntityRef near = m.Spawn(2, V(FP(0), FP(20)));
        m.Collider(near);
        const EntityRef far = m.Spawn(2, V(FP(30), FP(0)));
        m.Collider(far, 16);
        // This is the nearest enemy and no wall stands before it, yet it must not be chosen: layer
        // 23 is accepted by GetNearestEnemyPosition but not by this search.
        const EntityRef wrongLayer = m.Spawn(2, V(FP(0), FP(-5)));
        m.Collider(wrongLayer, 23);  // found by the circle search only
        FPVector2 found = V(FP(9), FP(9));
        const bool ok = Sim::Utilities::TryGetNearestEnemyPositionWithWall(m.f(), *m.f().Get<lockstep::Transform2D>(me), m.C(me), FP(40),
                                                                           FP(static_cast<int>(k.Width)), found);
        EXPECT_EQ(ok, k.Found) << k.Name;
        EXPECT_EQ(found, k.Expected) << k.Name;
    }
}

TEST(CharacterUtilities, NearestEnemyPositionWithWallNeedsTheMap) {
    CharacterMatch m;
    const EntityRef me = m.Spawn(1);
    // No asset in the database has this reference, so the walls cannot be looked up. The call must
    // then throw, even with no enemy around, and not treat the ground as open.
    m.f().Global()->Map = lockstep::AssetRef(12345);
    FPVector2 found;
    EXPECT_THROW(Sim::Utilities::TryGetNearestEnemyPositionWithWall(m.f(), *m.f().Get<lockstep::Transform2D>(me), m.C(me), FP(10), FP(1), found),
                 std::logic_error);
}

}  // namespace

}  // namespace character_test
