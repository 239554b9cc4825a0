// The frame helpers of Utilities and OskamirExtensions on the hub's local match (four players,
// the account's UID 10 in team 1 at configuration index 0).
#include <gtest/gtest.h>

#include <stdexcept>

#include "client/Game/tests/HubFixture.h"
#include "client/System/Utilities/ClientUtilities.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/lockstep/HeapCollections.h"

namespace hubtest {
namespace {

// Makes the session's UID the local account for the helpers under test, and gives the tests short
// access to the players and team ranks in the hub's frame.
class FrameHelpers : public HubFixture {
protected:
    FrameHelpers() {
        // The UID is read at each call, not captured, so a test can change Basic->UID later and
        // the helpers see the new value.
        Utilities::SetLocalUidProvider([] { return SessionData::Instance()->Basic->UID; });
    }
    // The provider is static and would otherwise stay installed for the tests that follow.
    ~FrameHelpers() override { Utilities::SetLocalUidProvider(nullptr); }
    // The entity must still have its Player component, since the result is dereferenced unchecked.
    const Sim::Player& PlayerOf(std::size_t i) { return *Frame().TryGet<Sim::Player>(Entity(i)); }
    // Resolves the dictionary that lives in the frame and writes through the entry's pointer, so
    // the helpers see the new rank. The team must already have an entry.
    void SetRank(std::int32_t team, std::int16_t rank) {
        lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
        ASSERT_TRUE(Frame().TryResolveDictionary(Frame().Global()->Teams(), teams));
        teams.GetPointer(team)->Rank = rank;
    }
};

TEST_F(FrameHelpers, TheDefaultRunnersFramesUntilItsShutdown) {
    Sim::Frame* predicted = nullptr;
    Sim::Frame* verified = nullptr;
    ASSERT_TRUE(Utilities::GetOskamirRunnerPredictedFrame(predicted));
    ASSERT_TRUE(Utilities::GetOskamirRunnerVerifiedFrame(verified));
    EXPECT_EQ(predicted, runner->PredictedFrame());
    EXPECT_EQ(verified, runner->VerifiedFrame());
    lockstepview::DefaultRunner::ShutdownAll();
    // Both pointers still hold the frames from above, so the null checks below prove that a
    // failing call clears its output.
    EXPECT_FALSE(Utilities::GetOskamirRunnerPredictedFrame(predicted));
    EXPECT_FALSE(Utilities::GetOskamirRunnerVerifiedFrame(verified));
    EXPECT_EQ(predicted, nullptr);
    EXPECT_EQ(verified, nullptr);
}

TEST_F(FrameHelpers, TheLocalPlayerAndItsTeam) {
    struct Row {
        const char* name;
        std::function<void()> setup;
        bool found;
        std::int32_t team;
    };
    // Team -1 covers two cases: no local player at all, and a local player without a character, as
    // the team is read from the character. The last row removes a component that the loop does not
    // put back, so it has to stay last.
    const Row rows[] = {
        {"the account's player", [] {}, true, 1},
        {"another account", [this] { session->Basic->UID = 77; }, false, -1},
        {"no account installed", [] { Utilities::SetLocalUidProvider(nullptr); }, false, -1},
        {"the local player without a character", [this] { Frame().Remove<Sim::Character>(Entity(0)); }, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Undoes the UID and provider changes of the row before.
        session->Basic->UID = kLocalUID;
        Utilities::SetLocalUidProvider([] { return SessionData::Instance()->Basic->UID; });
        row.setup();
        const Sim::Player me = Utilities::GetLocalPlayer(Frame());
        // GetLocalPlayer returns a Player by value, so "not found" shows as an invalid EntityRef
        // in it.
        EXPECT_EQ(me.EntityRef == Entity(0), row.found);
        if (!row.found) {
            EXPECT_FALSE(me.EntityRef.IsValid());
        }
        EXPECT_EQ(Utilities::GetLocalPlayerTeam(Frame()), row.team);
        EXPECT_EQ(OskamirExtensions::IsLocalPlayer(PlayerOf(0), Frame()), row.found);
        EXPECT_FALSE(OskamirExtensions::IsLocalPlayer(PlayerOf(1), Frame()));
    }
}

TEST_F(FrameHelpers, RankOfThePlayersTeam) {
    // Only team 2 gets a rank: the player at index 2 reads 3, while the one at index 0, in team 1,
    // reads 0.
    SetRank(2, 3);
    EXPECT_EQ(OskamirExtensions::GetRank(PlayerOf(2), Frame()), 3);
    EXPECT_EQ(OskamirExtensions::GetRank(PlayerOf(0), Frame()), 0);
    Frame().TryGet<Sim::Character>(Entity(3))->Team = 9;  // no entry for team 9
    EXPECT_EQ(OskamirExtensions::GetRank(PlayerOf(3), Frame()), 0);
    // A missing character is treated differently from a missing team entry: it throws, where the
    // entry above gives 0.
    Frame().Remove<Sim::Character>(Entity(1));
    EXPECT_THROW(OskamirExtensions::GetRank(PlayerOf(1), Frame()), std::out_of_range);
}

TEST_F(FrameHelpers, NameAndView) {
    EXPECT_EQ(Utilities::GetRakmoorNameByPlayer(PlayerOf(2)),
              Utilities::GetRakmoorName(harness::kPilot, 2));
    // A copy, so the bad pilot type does not reach the frame. An unknown type throws instead of
    // giving a fallback name.
    Sim::Player unknown = PlayerOf(2);
    unknown.PilotType = static_cast<Sim::PilotType>(999);
    EXPECT_THROW(Utilities::GetRakmoorNameByPlayer(unknown), std::out_of_range);
    // A non-null marker that is only compared, not dereferenced. It shows that a failed lookup
    // overwrites the output with null.
    lockstepview::EntityView* view = reinterpret_cast<lockstepview::EntityView*>(1);
    EXPECT_FALSE(OskamirExtensions::TryGetView(*runner->ViewUpdater(), lockstep::EntityRef{}, view));
    EXPECT_EQ(view, nullptr);
}

}  // namespace
}  // namespace hubtest
