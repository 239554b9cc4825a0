/*
 * Pins down the exact keys and stored forms of the per-player preferences. Keys are built from the
 * id that the installed provider returns at the time of the call, so signing in as another player
 * switches to other entries in the same store. The notice tests run adds and removals through
 * Prefs and compare the raw comma-separated string after each step. Changing a key or a list
 * format expected here would cut players off from what they have already stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/System/Prefs.h"
#include "client/System/tests/SystemFixture.h"
#include "platform/engine/StoredSettings.h"

namespace {

class PrefsTest : public systemtest::SystemFixture {
protected:
    // Replaces the provider, so a test can switch players midway. The id is captured by value
    // because the provider is called long after this function has returned.
    void SignIn(std::int64_t id) {
        Prefs::SetPlayerIdProvider([id] { return id; });
    }
};

TEST_F(PrefsTest, AccountKeysFollowTheSignedInPlayer) {
    // With nobody signed in, the id part of the key is -1.
    EXPECT_EQ(Prefs::IsDoneTutorial(), "R:-1:IsDoneTutorial");
    EXPECT_EQ(Prefs::GetTutorialStep(), 0);
    Prefs::SetTutorialStep(1);  // before sign-in
    EXPECT_EQ(Store().GetInt("R:-1:IsDoneTutorial"), 1);
    SignIn(42);
    EXPECT_EQ(Prefs::GetTutorialStep(), 0);  // not seen by the signed-in account
    EXPECT_EQ(Prefs::GetNewNoticeKey(NewNoticeType::RobotSkin), "R:42:RobotSkin");
    // Callers may append a suffix to the notice key to get one entry per item, here "R:42:Event"
    // plus "7".
    EXPECT_EQ(Prefs::GetNewNoticeKey(NewNoticeType::Event) + "7", "R:42:Event7");
    EXPECT_EQ(Prefs::LastestGameModeType(), "R:42:LastestGameModeType");
    EXPECT_EQ(Prefs::PelkEmailAddress(), "R:42:PelkEmailAddress");
    EXPECT_EQ(Prefs::TierChanged(), "R:42:TierChanged");
    // This key has no id between its colons even while player 42 is signed in.
    EXPECT_EQ(Prefs::lobbyGuide_RankGameModeIntroduce_Step2, "R::lobbyGuide_RankGameModeIntroduce_Step2");
    // An id outside the 32-bit range, and negative, must reach the key unshortened.
    SignIn(-9'000'000'000LL);
    EXPECT_EQ(Prefs::LatestSeasonIndex(), "R:-9000000000:LatestSeasonIndex");
}

TEST_F(PrefsTest, NewNoticeLists) {
    SignIn(42);
    const std::string key = "R:42:Pilot";
    struct Step {
        const char* what;
        std::function<void()> op;
        const char* stored;  // nullptr: the key is absent
    };
    using V = std::vector<std::int32_t>;
    // The steps depend on their order, since each one starts from the list the previous one left.
    // For example, adding 102, 103, 103 to ",101,102" appends 103 just once, and removing 101 then
    // rewrites the list without its leading comma.
    const Step steps[] = {
        {"empty add writes nothing", [] { Prefs::AddNewNotice(NewNoticeType::Pilot, V{}); }, nullptr},
        {"adds begin with a comma", [] { Prefs::AddNewNotice(NewNoticeType::Pilot, V{101, 102}); }, ",101,102"},
        {"known ids are not added again", [] { Prefs::AddNewNotice(NewNoticeType::Pilot, V{102, 103, 103}); }, ",101,102,103"},
        {"removal normalises", [] { Prefs::RemoveNewNotice(NewNoticeType::Pilot, 101); }, "102,103"},
        {"absent id, single form: untouched", [] { Prefs::RemoveNewNotice(NewNoticeType::Pilot, 999); }, "102,103"},
        {"list removal", [] { Prefs::RemoveNewNotice(NewNoticeType::Pilot, V{103, 999}); }, "102"},
        {"add again", [] { Prefs::AddNewNotice(NewNoticeType::Pilot, V{7}); }, "102,7"},
        {"last ones out", [] { Prefs::RemoveNewNotice(NewNoticeType::Pilot, V{102, 7}); }, ""},
    };
    for (const Step& s : steps) {
        s.op();
        // An absent key and a stored text are told apart: the first is checked with HasKey, and
        // the "<absent>" fallback keeps a missing key from passing as a stored value.
        if (s.stored == nullptr)
            EXPECT_FALSE(Store().HasKey(key)) << s.what;
        else
            EXPECT_EQ(Store().GetString(key, "<absent>"), s.stored) << s.what;
    }
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Pilot));

    // A leading comma is dropped by the list form even when no id is found.
    Store().SetString("R:42:Robot", ",5");
    Prefs::RemoveNewNotice(NewNoticeType::Robot, 6);
    EXPECT_EQ(Store().GetString("R:42:Robot"), ",5");
    Prefs::RemoveNewNotice(NewNoticeType::Robot, V{6});
    EXPECT_EQ(Store().GetString("R:42:Robot"), "5");

    // Whole elements only: 12 is not in "123".
    Store().SetString("R:42:Badge", "123");
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::Badge));
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Badge, 12));
    // The list form asks whether at least one of the ids is present, so 123 is enough here. An
    // empty list of ids matches nothing, even though the stored list has an entry.
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::Badge, V{12, 123}));
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Badge, V{}));
    Prefs::AddNewNotice(NewNoticeType::Badge, V{12});
    EXPECT_EQ(Store().GetString("R:42:Badge"), "123,12");
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::Badge, 12));
}

TEST_F(PrefsTest, GameModeThreeIsNeverStored) {
    SignIn(42);
    Prefs::SetGameModeType(2);
    // The 3 is ignored, so the 2 stored just before survives.
    Prefs::SetGameModeType(3);
    EXPECT_EQ(Store().GetInt(Prefs::LastestGameModeType()), 2);
    Prefs::DeleteAll();
    EXPECT_EQ(Store().Count(), 0u);
    // Repeated on an empty store, to show that 3 creates no entry when there is no earlier mode to
    // keep.
    Prefs::SetGameModeType(3);
    EXPECT_FALSE(Store().HasKey(Prefs::LastestGameModeType()));
}

}  // namespace
