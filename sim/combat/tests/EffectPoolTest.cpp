/*
 * Exercises the ring of effect records kept in the frame's globals, first through the pool
 * functions and then through the Utilities calls that also draw ids from the IncrementEffectId
 * counter. Records are walked from StartIndex over Count entries, and a removal fills its gap with
 * the oldest record, so the walk order stops being the age order after a removal. Time moves only
 * when a test sets ElapsedTime, which gives new records their creation time and decides which ones
 * have expired.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/combat/EffectPool.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/enums/Effect.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Consts.h"
#include "sim/model/Frame.h"
#include "sim/model/tests/SimModelFixture.h"

namespace effect_pool_test {
namespace {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

class EffectPoolTest : public ::testing::Test {
protected:
    EffectPoolTest() : ctx_(Sim::CreateFrameContext({}, simtest::SmallSettings())), f_(*ctx_) {}

    Sim::EffectPool& Pool() { return f_.Global()->Effects; }
    void SetElapsed(FP t) { f_.Global()->ElapsedTime = t; }
    // Adds a placed effect created now, with the given lifetime.
    void Add(std::int16_t id, std::int32_t type = 1, FP time = FP(1), bool buff = false, EntityRef source = {}) {
        // The id is written directly, so IncrementEffectId stays untouched. The x position repeats
        // the id, which lets a test see that a whole record moved and not just its id.
        Sim::AddEffect(Pool(), id, type, FPVector2(FP(id), FP(0)), FP(0), f_.Global()->ElapsedTime, time, source, EntityRef{}, buff, false);
    }
    std::vector<std::int32_t> Ids() {
        std::vector<std::int32_t> ids;
        // This is the order of the ring walk, starting at StartIndex, and not the order of the
        // slots in the array.
        Sim::ForEach(Pool(), [&](Sim::Effect& e) { ids.push_back(e.ID); });
        return ids;
    }

    // Must be declared before f_, which is constructed from it; members are initialized in
    // declaration order and destroyed in reverse.
    std::unique_ptr<lockstep::FrameContext> ctx_;
    Sim::Frame f_;
};

TEST_F(EffectPoolTest, AFullRingDropsItsOldestRecord) {
    // With 256 slots, the 257th add lands on slot 0 and overwrites effect 1. Both indices then
    // stand at 1, because in a full ring the next slot to write is also the oldest record.
    for (int i = 1; i <= 257; ++i) Add(static_cast<std::int16_t>(i));
    EXPECT_EQ(Pool().Count, 256);
    const std::vector<std::int32_t> ids = Ids();
    ASSERT_EQ(ids.size(), 256u);
    EXPECT_EQ(ids.front(), 2);  // effect 1 is gone
    EXPECT_EQ(ids.back(), 257);
    EXPECT_EQ(Pool().StartIndex, 1);
    EXPECT_EQ(Pool().WriteIndex, 1);
}

TEST_F(EffectPoolTest, RemovingMovesTheOldestRecordIntoTheGap) {
    for (std::int16_t id : {10, 11, 12, 13}) Add(id);
    Sim::RemoveEffectById(Pool(), 13);  // the newest
    // Effect 13 sat in slot 3. Record 10 is copied there from slot 0 and StartIndex moves to 1, so
    // the walk over slots 1, 2, 3 reads 11, 12, 10.
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{11, 12, 10}));
    EXPECT_EQ(Pool().StartIndex, 1);
    EXPECT_EQ(Pool().Count, 3);
    EXPECT_EQ(Pool().Effects[3].Position, FPVector2(FP(10), FP(0)));  // the whole record moved

    Sim::RemoveEffectById(Pool(), 11);  // now the oldest: removed in place
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{12, 10}));

    // An id without a record changes nothing, and that includes 70000, which is too large for a
    // 16-bit id.
    for (std::int32_t absent : {0, 99, 70000}) {
        Sim::RemoveEffectById(Pool(), absent);
        EXPECT_EQ(Ids(), (std::vector<std::int32_t>{12, 10})) << absent;
    }
}

TEST_F(EffectPoolTest, RemovingByTypeTakesOnlyTheOldestMatchOfThatSource) {
    const EntityRef a{1, 1}, b{2, 1};
    Add(1, 7, FP(1), false, b);
    Add(2, 7, FP(1), false, a);
    Add(3, 8, FP(1), false, a);
    Add(4, 7, FP(1), false, a);
    // The walk starts at the oldest record. Effect 1 has the type but source b, so effect 2 is the
    // first to match both; effect 4 matches too but stays, since one call removes one record.
    Sim::RemoveEffectByType(Pool(), 7, a);
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 3, 4}));  // 2 went; the oldest (1) took its slot
    Sim::RemoveEffectByType(Pool(), 9, a);                        // no such type
    EXPECT_EQ(Ids().size(), 3u);

    Sim::CharacterBuff buff;
    buff.EffectId = 4;
    // Effect 4 is in slot 3 and the oldest record is now effect 1 in slot 1, so 1 moves to slot 3
    // and the walk reads 3, 1.
    Sim::RemoveEffectsByBuff(Pool(), buff);
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{3, 1}));
}

TEST_F(EffectPoolTest, ExpiryUsesTheMaximumAgeAndSparesBuffEffects) {
    SetElapsed(FP(0));
    Add(1, 1, FP(1));         // own lifetime 1 s
    Add(2, 1, FP(0), true);   // a buff aura
    Add(3, 1, FP::FromRaw(64));  // no lifetime of its own
    // A copy, so the later checks on it do not depend on what the cleanup does to the ring.
    const Sim::Effect first = Pool().At(0);
    EXPECT_EQ(Sim::DestroyedTime(Pool().At(2)), Sim::Consts::EffectMaxTime);
    EXPECT_EQ(Sim::DestroyedTime(first), FP(1));

    SetElapsed(FP(1));
    EXPECT_TRUE(Sim::IsTimeOut(f_, first));  // hidden by the view from 1 s on ...
    Sim::CleanupTimeOutEffects(f_, Pool());
    EXPECT_EQ(Ids().size(), 3u);  // ... but kept in the ring until it is EffectMaxTime old

    // One raw step below the limit nothing goes; at exactly EffectMaxTime a record counts as
    // expired.
    SetElapsed(Sim::Consts::EffectMaxTime - FP::FromRaw(1));
    Sim::CleanupTimeOutEffects(f_, Pool());
    EXPECT_EQ(Ids().size(), 3u);

    SetElapsed(Sim::Consts::EffectMaxTime);
    Sim::CleanupTimeOutEffects(f_, Pool());  // one record per call: the oldest expired one
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{2, 3}));
    // The buff aura is now at the front of the ring. The cleanup passes over it to reach effect 3,
    // so a long-lived aura does not keep the records behind it from expiring.
    Sim::CleanupTimeOutEffects(f_, Pool());
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{2}));

    SetElapsed(FP(1000));
    Sim::CleanupTimeOutEffects(f_, Pool());
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{2}));  // buff effects never expire
}

TEST_F(EffectPoolTest, DamagedRingIndicesStayInsideTheRing) {
    Add(1);
    Pool().Count = 100000;
    Pool().StartIndex = -3;
    Pool().WriteIndex = 1 << 20;
    std::size_t visited = 0;
    // The walk runs while the fields are still out of range, so it has to bound the count and the
    // start index itself. The remove and add below must then leave all three fields within the
    // ring.
    Sim::ForEach(Pool(), [&](Sim::Effect&) { ++visited; });
    EXPECT_EQ(visited, 256u);
    Sim::RemoveEffectById(Pool(), 1);
    Add(2);
    EXPECT_LE(Pool().Count, 256);
    EXPECT_GE(Pool().StartIndex, 0);
    EXPECT_LT(Pool().WriteIndex, 256);
    Sim::ForEach(Pool(), {});  // an empty callback is skipped
}

TEST_F(EffectPoolTest, CreatingHandsOutIdsThatTheRecordsHold) {
    SetElapsed(FP(3));
    const EntityRef target{4, 1}, source{5, 1};
    // The counter is raised before use, so a fresh frame hands out 1 first and the counter always
    // equals the last id given.
    EXPECT_EQ(Sim::Utilities::CreateEffect(f_, 12, target, FPVector2(FP(1), FP(2)), FP(1), FP(2), source, false, true), 1);
    EXPECT_EQ(Sim::Utilities::CreateEffect(f_, 13, target, {}, FP(0), FP(0), source, true, false), 2);
    EXPECT_EQ(f_.Global()->IncrementEffectId, 2);
    const Sim::Effect& e = Pool().At(0);
    EXPECT_EQ(e.ID, 1);
    EXPECT_EQ(e.Type, 12);
    EXPECT_EQ(e.CreatedTime, FP(3));
    EXPECT_EQ(e.TargetEntity, target);
    EXPECT_EQ(e.SourceEntity, source);
    EXPECT_TRUE(e.KeepOnParentDestroyed);
    EXPECT_TRUE(Pool().At(1).IsBuffEffect);

    // Past the largest 16-bit id the counter starts again at 1: the id returned is the id stored,
    // so the effect can still be removed by it.
    f_.Global()->IncrementEffectId = Sim::Utilities::kMaxEffectId - 1;
    EXPECT_EQ(Sim::Utilities::CreateEffect(f_, 14, {}, {}, FP(0), FP(0), {}, true, false), Sim::Utilities::kMaxEffectId);
    const std::int32_t wrapped = Sim::Utilities::CreateEffect(f_, 15, {}, {}, FP(0), FP(0), {}, true, false);
    EXPECT_EQ(wrapped, 1);
    // Read by position, because the first record of this test also holds id 1 and a search by id
    // would be ambiguous.
    EXPECT_EQ(Pool().At(3).ID, 1);
    f_.Global()->IncrementEffectId = -7;  // a damaged counter also restarts at 1
    EXPECT_EQ(Sim::Utilities::CreateEffect(f_, 16, {}, {}, FP(0), FP(0), {}, true, false), 1);
}

TEST_F(EffectPoolTest, CreatingExpiresOneOldEffectFirst) {
    SetElapsed(FP(0));
    Sim::Utilities::CreateEffect(f_, 1, {}, {}, FP(0), FP(1), {}, false, false);
    Sim::Utilities::CreateEffect(f_, 1, {}, {}, FP(0), FP(1), {}, false, false);
    SetElapsed(Sim::Consts::EffectMaxTime);
    Sim::Utilities::CreateEffect(f_, 2, {}, {}, FP(0), FP(1), {}, false, false);
    // Both old effects are due, but each creation runs a single cleanup step before it adds its
    // record: 1 goes, 2 stays and the new effect gets id 3.
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{2, 3}));
}

TEST_F(EffectPoolTest, CreatingByNameAndFromBuffs) {
    const std::int32_t flashBegin = static_cast<std::int32_t>(Enums::Effect::Spell_FlashBegin);
    Sim::Utilities::CreateEffect(f_, "Spell_FlashBegin", {}, {}, FP(0), FP(1), {}, false);
    // Names must match exactly, including case and spaces. A name that is not found adds no record
    // and uses up no id, which is why the buff effects below continue with ids 2 and 3.
    for (std::string_view bad : {"spell_flashbegin", "Spell_FlashBegin ", "", "NoSuchEffect"}) {
        Sim::Utilities::CreateEffect(f_, bad, {}, {}, FP(0), FP(1), {}, false);
    }
    ASSERT_EQ(Pool().Count, 1);
    EXPECT_EQ(Pool().At(0).Type, flashBegin);
    EXPECT_FALSE(Pool().At(0).KeepOnParentDestroyed);

    const EntityRef target{2, 1}, source{3, 1};
    // The last two arguments are the aura type and the start type. The start effect is created
    // first, but the id returned is the aura's, for the buff to keep and remove it by later.
    const auto aura = Sim::Utilities::CreateEffectsFromBuff(f_, target, source, Sim::NullableFP(FP(4)), 20, 21);
    ASSERT_TRUE(aura.has_value());
    EXPECT_EQ(*aura, 3);  // the start effect took id 2
    EXPECT_EQ(Pool().At(1).Type, 21);
    EXPECT_FALSE(Pool().At(1).IsBuffEffect);
    EXPECT_EQ(Pool().At(2).Type, 20);
    EXPECT_TRUE(Pool().At(2).IsBuffEffect);
    EXPECT_EQ(Pool().At(2).Time, FP(4));
    EXPECT_EQ(Pool().At(2).TargetEntity, target);

    // Type 0 means no effect of that kind. Without an aura there is no id to return, and an empty
    // duration is stored as time 0.
    EXPECT_FALSE(Sim::Utilities::CreateEffectsFromBuff(f_, target, source, Sim::NullableFP(), 0, 22).has_value());
    EXPECT_EQ(Pool().At(3).Type, 22);  // the start effect is still made
    EXPECT_EQ(Pool().At(3).Time, FP(0));
    EXPECT_FALSE(Sim::Utilities::CreateEffectsFromBuff(f_, target, source, Sim::NullableFP(), 0, 0).has_value());
    EXPECT_EQ(Pool().Count, 4);

    Sim::CharacterBuff buff;
    buff.EffectId = static_cast<std::int16_t>(*aura);
    Sim::Utilities::RemoveEffectsByBuff(f_, buff);
    EXPECT_EQ(Pool().Count, 3);
    buff.EffectId = -1;  // a buff without an effect removes nothing
    Sim::Utilities::RemoveEffectsByBuff(f_, buff);
    EXPECT_EQ(Pool().Count, 3);
}

}  // namespace

}  // namespace effect_pool_test
