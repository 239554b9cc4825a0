/*
 * Exercises the per-player input slots and the registered element types against real simulation
 * frames. MakeContext binds a small globals block to a layout, registers the element types and
 * returns a context. The frame tests build their frames from that context, write through the Sim
 * functions or the frame heap, and read the result back from slots, snapshots or checksums. Each
 * of them makes its own context, declared before its frames and so destroyed after them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Frame.h"
#include "sim/model/FrameInput.h"
#include "sim/model/Records.h"
#include "sim/model/StaticDelegates.h"

namespace {

using lockstep::EntityRef;
using lockstep::FP;
using Sim::Input;

// A globals block with the kit's state and the 18 input slots, as the game's block holds them.
struct TestGlobals {
    lockstep::SystemBits Systems;
    lockstep::RNGSession Rng;
    lockstep::FrameMetaData Meta;
    Input input[Input::MAX_COUNT];
    static void Serialize(TestGlobals* g, lockstep::FrameSerializer& s) {
        lockstep::SystemBits::Serialize(&g->Systems, s);
        lockstep::RNGSession::Serialize(&g->Rng, s);
        lockstep::FrameMetaData::Serialize(&g->Meta, s);
        // The slots come last, in player order 0 to 17. Without this loop the inputs would be
        // missing from the serialised globals, and the snapshot tests below depend on them.
        for (auto& in : g->input) Input::Serialize(&in, s);
    }
};

std::unique_ptr<lockstep::FrameContext> MakeContext() {
    // Pointers to members tell the layout where the kit's state sits inside TestGlobals;
    // WithInputs then does the same for the slot array.
    auto layout = lockstep::GlobalsLayout::For<TestGlobals>(&TestGlobals::Systems, &TestGlobals::Rng, &TestGlobals::Meta,
                                                            &TestGlobals::Serialize);
    layout.WithInputs<TestGlobals>(&TestGlobals::input);
    lockstep::SimulationSettings settings;
    settings.EntityCapacity = 64;
    settings.HeapBytes = std::size_t{1} << 20;
    auto ctx = std::make_unique<lockstep::FrameContext>(settings, layout);
    // Registered before any frame exists, because the heap lists below hold Sim records whose
    // serialisers are found through this registry.
    Sim::StaticDelegates::RegisterElementTypes(ctx->Elements());
    ctx->SetSystems({});
    return ctx;
}

Input Sample(std::uint8_t dir) {
    Input in;
    in.EncodedMovementDirection = dir;
    in.Flags = Input::BitFire;
    in.FireState = Sim::FireState::PilotSkill1;
    in.EncodedFireAngle = -2;
    in.EncodedFireMagnitude = 32768;
    return in;
}

TEST(FrameInput, SlotsStartEmptyAndTakeInputs) {
    auto ctx = MakeContext();
    lockstep::Frame frame(*ctx);
    for (int p = 0; p < Input::MAX_COUNT; ++p) EXPECT_EQ(*Sim::GetPlayerInput(frame, p), Input{});
    // 17 is MAX_COUNT - 1, the last valid slot, so a range check that is one too strict fails
    // here.
    Sim::SetPlayerInput(frame, 17, Sample(46));
    EXPECT_EQ(*Sim::GetPlayerInput(frame, 17), Sample(46));
    Sim::GetPlayerInput(frame, 3)->SetHealKit(true);  // writable in place
    EXPECT_TRUE(frame.GlobalsAs<TestGlobals>()->input[3].HealKit());
}

TEST(FrameInput, PlayerOutsideTheSlotsIsAnError) {
    auto ctx = MakeContext();
    lockstep::Frame frame(*ctx);
    const auto before = frame.Snapshot();
    // The valid range is 0..17: -1 and 18 lie just outside it, the other two far outside.
    for (int p : {-1, 18, 1000, INT32_MIN}) {
        try {
            Sim::SetPlayerInput(frame, p, Sample(1));
            // Reached when the call returns without throwing. The try block stands in for
            // EXPECT_THROW because the exception's text is compared too.
            ADD_FAILURE() << p;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "player");
        }
        EXPECT_THROW(Sim::GetPlayerInput(frame, p), std::out_of_range);
    }
    // A refused player must leave the frame unchanged, so the snapshots taken before and after the
    // loop have to match.
    EXPECT_EQ(frame.Snapshot(), before);
}

TEST(FrameInput, InputStepKeepsTheSlotOfAPlayerWithoutInput) {
    auto ctx = MakeContext();
    lockstep::Frame frame(*ctx);
    std::vector<std::optional<Input>> tick1 = {Sample(1), Sample(2), Sample(3)};
    Sim::ApplyTickInputs(frame, 3, tick1);
    // Capture begins after the first tick, so the lines counted below belong to the second tick.
    rk::LogCapture log;
    std::vector<std::optional<Input>> tick2 = {Sample(10), std::nullopt};  // player 2 has no entry at all
    // The player count of 3 decides how many slots are visited, not the vector's length. Index 1
    // is an empty optional and index 2 lies past the end; both count as no input, keep the earlier
    // value and log a line.
    Sim::ApplyTickInputs(frame, 3, tick2);
    EXPECT_EQ(*Sim::GetPlayerInput(frame, 0), Sample(10));
    EXPECT_EQ(*Sim::GetPlayerInput(frame, 1), Sample(2));
    EXPECT_EQ(*Sim::GetPlayerInput(frame, 2), Sample(3));
    const auto lines = log.Lines();
    // ASSERT rather than EXPECT: with fewer lines the indexing below would run past the end.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("Got null input for player 1"), std::string::npos);
    EXPECT_NE(lines[1].text.find("Got null input for player 2"), std::string::npos);
}

TEST(FrameInput, SlotsTravelWithSnapshotsAndCopies) {
    auto ctx = MakeContext();
    lockstep::Frame a(*ctx), b(*ctx);
    Sim::SetPlayerInput(a, 5, Sample(91));
    b.CopyFrom(a);
    EXPECT_EQ(*Sim::GetPlayerInput(b, 5), Sample(91));
    // Changing b after the copy must not reach a. The checksums therefore differ, and c, restored
    // from a, still sees 91 and not 92.
    Sim::SetPlayerInput(b, 5, Sample(92));
    EXPECT_NE(a.CalculateChecksum(), b.CalculateChecksum());
    lockstep::Frame c(*ctx);
    ASSERT_TRUE(c.Restore(a.Snapshot()));
    EXPECT_EQ(*Sim::GetPlayerInput(c, 5), Sample(91));
}

TEST(StaticDelegates, SlotsInOrder) {
    const auto& slots = Sim::StaticDelegates::Slots();
    const std::string_view names[] = {"Sim.AggroData", "int32", "EntityRef", "Sim.CharacterBuff", "Sim.Effect",
                                      "Sim.ItemIdentifier", "FPVector2", "FP", "Sim.SkillAction",
                                      "Sim.AirDropBoxStockPool", "Sim.Team", "Sim.Input"};
    // The loop runs to slots.size(), so a new slot also needs its name in the array above, at the
    // same index. The last valid index is 11, which makes 12 the first one SetSlot refuses.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].TypeName, names[i]) << i;
        EXPECT_NE(slots[i].Register, nullptr) << i;  // every slot is filled, CharacterBuff and Effect included
    }
    EXPECT_THROW(Sim::StaticDelegates::SetSlot(12, {}), std::out_of_range);
    // Registration is idempotent and gives the game's types the same ids every time.
    lockstep::ElementTypeRegistry r1, r2;
    Sim::StaticDelegates::RegisterElementTypes(r1);
    Sim::StaticDelegates::RegisterElementTypes(r2);
    // r2 is registered twice and r1 once; equal counts show that the repeat added no entries.
    Sim::StaticDelegates::RegisterElementTypes(r2);
    EXPECT_EQ(r1.Count(), r2.Count());
    EXPECT_EQ(r1.IdOf<Sim::Team>(), r2.IdOf<Sim::Team>());
    EXPECT_EQ(r1.IdOf<std::int32_t>(), 0);  // the kit's own types keep their ids
}

// Lists of records on the frame heap go through their element serialisers in snapshots.
TEST(StaticDelegates, HeapListsOfRecordsSurviveASnapshot) {
    auto ctx = MakeContext();
    lockstep::Frame a(*ctx);
    const auto members = a.AllocateList<EntityRef>(4);
    a.ResolveList(members).Add(EntityRef{3, 1});
    const auto teams = a.AllocateList<Sim::Team>(2);
    // The team holds a handle to the members list, not the elements, so a restore has to bring
    // back both lists before Entities() can be resolved.
    a.ResolveList(teams).Add(Sim::Team{2, lockstep::Bool32(false), members});
    const auto queue = a.AllocateList<std::int32_t>();
    a.ResolveList(queue).Add(701);
    Sim::AirDropBoxStockPool pool;
    pool.NextStockIndex = 1;
    pool.SetItemDropEventQueue(queue);
    const auto pools = a.AllocateList<Sim::AirDropBoxStockPool>();
    a.ResolveList(pools).Add(pool);
    const auto actions = a.AllocateList<Sim::SkillAction>();
    Sim::SkillAction action;
    action.EventType = static_cast<Sim::SkillEventType>(10510);  // a buff number, kept as is
    action.BuffDuration = FP(3);
    a.ResolveList(actions).Add(action);

    lockstep::Frame b(*ctx);
    std::string error;
    ASSERT_TRUE(b.Restore(a.Snapshot(), &error)) << error;
    EXPECT_EQ(b.CalculateChecksum(), a.CalculateChecksum());
    // The handle was issued by a but is resolved against b. This works because a restored heap
    // keeps its lists where the old handles expect them.
    const Sim::Team team = b.ResolveList(teams)[0];
    EXPECT_EQ(team.Rank, 2);
    EXPECT_EQ(b.ResolveList(team.Entities())[0], (EntityRef{3, 1}));
    EXPECT_EQ(b.ResolveList(b.ResolveList(pools)[0].ItemDropEventQueue())[0], 701);
    EXPECT_EQ(b.ResolveList(actions)[0], action);
}

}  // namespace
