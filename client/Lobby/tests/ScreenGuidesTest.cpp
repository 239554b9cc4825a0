// The screen guides' pointers per account state: the trophy road (first reward, then home), the
// unit list and the unit info page (the first pilot), the attendance page (the very first
// reward); with the blocker, the back button and the callbacks they drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Lobby/ScreenGuides.h"
#include "client/User/EventStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/TrophyStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/UIBuild.h"
#include "tables/TrophyTables.h"

namespace {

using engine::GameObject;
using engine::uibuild::RefOf;

// Runs four screen guides against a set-up account and checks what the player would then see and
// be able to press. A test mounts one guide through Overlay, which also fills the shared pointers
// to the overlay's parts, so it must come before any use of root, blocker, contents or unmask. The
// test then puts pilots, claimed steps or attendance into the session and drives the guide
// directly or through its link component. The results are read back from the pointer, the blocker,
// the unmask's target and the back button, which is disabled while a pointer blocks the page.
class ScreenGuides : public usertest::LobbyFixture {
protected:
    ScreenGuides() {
        page = &eng.CreateObject("Page");
        page->MakeRect().SetSizeDelta({1280, 720});
        back = &engine::uibuild::Box(*page, "ScreenBackButton", {-560, 250}, {110, 56}).AddComponent<engine::Button>();
        // The account road: step 1 at 10 trophies, step 2 at 50.
        auto league = [](int id, int step, int trophy) {
            TrophyLeagueTableRow r;
            r.Id = id;
            r.UnitId = -1;
            r.Step = step;
            r.Trophy = trophy;
            return r;
        };
        usertest::Load<TrophyLeagueTable>({league(1, 0, 0), league(2, 1, 10), league(3, 2, 50)});
    }

    // The guide's overlay, built inactive and shown as a page copy is; `T` is the guide.
    template <typename T>
    T& Overlay(const std::string& name) {
        OutGameGuidePanel panel = BuildOutGameGuidePanel(*page, name);
        // The root goes inactive before the guide is added, so the guide has its back button
        // before the overlay is first activated.
        panel.root->SetActive(false);
        auto& guide = panel.root->AddComponent<T>();
        guide.ScreenBackButton = engine::Ref<engine::Button>(back);
        blocker = panel.controller->Blocker.Get();
        contents = panel.controller->Contents.Get();
        unmask = panel.controller->Unmask.Get();
        root = panel.root;
        return guide;
    }
    // Targets are children of the page, not of the overlay, so they stay in place when the overlay
    // is hidden.
    engine::RectTransform& Target(const std::string& name, engine::Vector2 at = {0, 0}) {
        return *engine::uibuild::Box(*page, name, at, {100, 60}).GetRectTransform();
    }
    // The first pilot: -1 no entry, else its level and pieces (10 unlock it); `trophies` on a
    // second pilot.
    void Account(int firstLevel, int firstPieces, int trophies, int claimedSteps) {
        // The entries are replaced, not added to, so one test can go through several accounts
        // without leftovers.
        session->Pilot->Entries.clear();
        // Level 0 still makes an entry: pieces are being collected but the pilot is not owned.
        // Only -1 leaves the entry out.
        if (firstLevel >= 0) {
            PilotData first(107);
            first.Lv = firstLevel;
            first.Point = firstPieces;
            session->Pilot->Entries.push_back(first);
        }
        // The trophies sit on a pilot other than the first, so a reward on the road can be reached
        // while the first pilot is missing.
        PilotData other(101);
        other.Lv = 1;
        other.Trophy = trophies;
        other.PlayCount = 1;
        session->Pilot->Entries.push_back(other);
        session->Trophy->SetPlayerTrophyRewardStep(claimedSteps);
    }
    // Activity is read through the hierarchy: a pointer that is itself active but stands under a
    // hidden overlay counts as not shown, and so does an unset reference.
    static bool Shown(const engine::Ref<engine::RectTransform>& pointer) {
        return pointer && pointer->GetGameObject().ActiveInHierarchy();
    }

    GameObject* page = nullptr;
    GameObject* root = nullptr;
    GameObject* blocker = nullptr;
    GameObject* contents = nullptr;
    engine::Unmask* unmask = nullptr;
    engine::Button* back = nullptr;
};

TEST_F(ScreenGuides, TrophyRoadPointersPerAccount) {
    auto& guide = Overlay<TrophyScreenGuide>("TrophyScreenGuide");
    guide.RewardGuideTransform = RefOf(BuildGuidePointer(*root, "RewardGuide", "k", {0, 0}));
    guide.HomeButtonGuideTransform = RefOf(BuildGuidePointer(*root, "HomeGuide", "k", {-440, 178}));
    engine::RectTransform& home = Target("Home", {-440, 250});
    guide.HomeButtonTransform = RefOf(home);
    guide.Offset = {0, 100};
    engine::RectTransform& claim = Target("Claim", {200, -70});
    struct Case {
        const char* name;
        int firstLevel, firstPieces, trophies, claimed;
        const char* callback;  // "start", "end" or ""
        const char* pointer;   // "reward", "home" or ""
    };
    // 12 trophies pass step 1 (10) but not step 2 (50), so 0 claimed steps leave one reward open
    // and 1 leaves none; 5 trophies reach neither. The piece counts 10 and 9 stand on both sides
    // of the unlock limit.
    const Case cases[] = {
        {"first reward reached, no first pilot", -1, 0, 12, 0, "start", "reward"},
        {"first reward reached, first pilot's entry", 0, 0, 12, 0, "", ""},
        {"first reward reached, first pilot owned", 1, 0, 12, 0, "", ""},
        {"first reward claimed, first pilot owned", 1, 0, 12, 1, "end", ""},
        {"first reward claimed, pieces collected", 0, 10, 12, 1, "", "home"},
        {"first reward claimed, pieces short", 0, 9, 12, 1, "", ""},
        {"no reward reached, no first pilot", -1, 0, 5, 0, "", ""},
        {"no reward reached, first pilot owned", 1, 0, 5, 0, "end", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switching the root off and on gives the case a newly shown overlay, whatever state the
        // case before it ended in.
        root->SetActive(false);
        root->SetActive(true);
        // A blocking case leaves the button disabled, which would carry over into the next case's
        // check.
        back->SetEnabled(true);
        Account(c.firstLevel, c.firstPieces, c.trophies, c.claimed);
        // Both callbacks append to one string, so the comparison also fails if one runs twice or
        // if both run ("startend").
        std::string called;
        guide.Refresh(&claim, [&] { called += "start"; }, [&] { called += "end"; });
        EXPECT_EQ(called, c.callback);
        const std::string pointer = Shown(guide.RewardGuideTransform) ? "reward" : Shown(guide.HomeButtonGuideTransform) ? "home" : "";
        EXPECT_EQ(pointer, c.pointer);
        const bool blocking = !pointer.empty();
        EXPECT_EQ(blocker->ActiveSelf(), blocking);
        EXPECT_EQ(back->Enabled(), !blocking);
        // What the unmask is fitted to matters only while a pointer is shown, so it is not checked
        // otherwise.
        if (blocking) {
            EXPECT_EQ(unmask->fitTarget.Get(), pointer == "reward" ? &claim : &home);
        }
    }
    // The reward pointer was placed at the claim button and then lifted into the top layer.
    Account(-1, 0, 12, 0);
    // This account made the start callback run in the first case; here the callbacks are empty,
    // and the guide must cope with that.
    guide.Refresh(&claim, {}, {});
    EXPECT_EQ(guide.RewardGuideTransform->GetGameObject().Parent(), contents);
    guide.Hide();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(Shown(guide.RewardGuideTransform));
    EXPECT_TRUE(back->Enabled());
}

TEST_F(ScreenGuides, UnitListPointsAtTheFirstPilotUntilOwned) {
    auto& guide = Overlay<UnitListScreenGuide>("UnitListScreenGuide");
    guide.GuideTransform = RefOf(BuildGuidePointer(*root, "Guide", "k", {0, 0}));
    // The link sits on the overlay's own root, so its Refresh must work while that object is
    // inactive and bring it back.
    auto& link = root->AddComponent<UnitListScreenGuideLink>();
    link.Guide = RefOf(guide);
    root->SetActive(true);
    engine::RectTransform& button = Target("FirstPilotButton");
    // The counters run on across both refreshes: ends at 1 later means the first refresh did not
    // call it and the second did so once.
    int starts = 0, ends = 0;
    auto refresh = [&] { link.Refresh(&button, [&] { ++starts; }, [&] { ++ends; }); };
    // Hidden by an earlier visit without a target, then shown again: the pointer is seen.
    Account(0, 10, 0, 0);
    link.Hide();
    EXPECT_FALSE(root->ActiveSelf());
    refresh();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(Shown(guide.GuideTransform));
    EXPECT_TRUE(blocker->ActiveSelf());
    EXPECT_EQ(unmask->fitTarget.Get(), &button);
    EXPECT_FALSE(back->Enabled());
    EXPECT_EQ(starts + ends, 0);
    // Owned: the end action runs and the overlay goes.
    Account(1, 0, 0, 0);
    refresh();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_TRUE(back->Enabled());
}

TEST_F(ScreenGuides, OnlyTheTargetTakesATapThroughTheBlocker) {
    page->AddComponent<engine::Canvas>();
    auto& guide = Overlay<UnitInfoScreenGuide>("UnitInfoScreenGuide");
    guide.GuideTransform = RefOf(BuildGuidePointer(*root, "Guide", "k", {0, 60}));
    engine::RectTransform& target = Target("UnlockButton", {100, -50});
    engine::uibuild::Fill(target.GetGameObject(), engine::Color::White());
    int clicks = 0;
    target.GetGameObject().AddComponent<engine::Button>().onClick.Subscribe([&] { ++clicks; });
    guide.TargetTransform = RefOf(target);
    page->SetSiblingIndex(0);
    // The target was created after the overlay and would otherwise lie on top of it. With the
    // overlay last, the tap has to pass through the blocker to reach the button.
    root->SetAsLastSibling();
    guide.ShowUnlockGuide();
    eng.Step(0.02);
    const engine::Vector3 at = target.GetGameObject().GetTransform().Position();
    engine::GameObject* hit = eng.GetInput().Raycast({at.x, at.y});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "UnlockButton");
    // The target is 100 wide and so ends 50 from its centre; a point 200 to the right is outside
    // the opening and meets the blocker.
    EXPECT_EQ(eng.GetInput().Raycast({at.x + 200, at.y})->Name(), "Blocker");
    eng.GetInput().Tap({at.x, at.y});
    eng.Step(0.02);
    eng.Step(0.02);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenGuides, UnitInfoPointsAtUnlockOrSelect) {
    auto& guide = Overlay<UnitInfoScreenGuide>("UnitInfoScreenGuide");
    guide.GuideTransform = RefOf(BuildGuidePointer(*root, "Guide", "k", {0, -215}));
    engine::RectTransform& unlock = Target("UnlockButton", {0, -300});
    // Both buttons share one position, so only the identity of the unmask's target tells the two
    // guides apart.
    engine::RectTransform& select = Target("UnitSelectButton", {0, -300});
    guide.TargetTransform = RefOf(unlock);
    guide.SelectButtonTransform = RefOf(select);
    auto& link = root->AddComponent<UnitInfoScreenGuideLink>();
    link.Guide = RefOf(guide);
    // The page hides the guide first, then shows one of the two (the overlay starts hidden).
    const std::pair<void (IUnitInfoScreenGuide::*)(), engine::RectTransform*> shows[] = {
        {&IUnitInfoScreenGuide::ShowUnlockGuide, &unlock}, {&IUnitInfoScreenGuide::ShowSelectGuide, &select}};
    for (const auto& [show, target] : shows) {
        // In the first round this hides an overlay that is already inactive, which must do no
        // harm; in the second it has to undo the block left by the unlock guide.
        link.Hide();
        EXPECT_FALSE(root->ActiveSelf());
        EXPECT_TRUE(back->Enabled());
        (link.*show)();
        EXPECT_TRUE(root->ActiveSelf());
        EXPECT_TRUE(Shown(guide.GuideTransform));
        EXPECT_TRUE(blocker->ActiveSelf());
        EXPECT_EQ(unmask->fitTarget.Get(), target);
        EXPECT_FALSE(back->Enabled());
    }
}

TEST_F(ScreenGuides, AttendancePointerFollowsTheFirstReward) {
    auto& guide = Overlay<EventAttendancePageGuide>("EventAttendancePageGuide");
    // The pointer is built on the page, not under the overlay, so finding it in contents later
    // shows that Refresh moved it there.
    engine::RectTransform& pointer = BuildGuidePointer(*page, "GuideObject", "k", {-390, 140});
    engine::RectTransform& first = Target("GuideTarget", {-390, 10});
    auto attendance = [&](int progress, int claimed) {
        RakmEvent e;
        e.eventMasterID = 2;
        e.eventProgress = progress;
        e.eventRewardStep = claimed;
        session->Event->SetEventHistory({e});
    };
    attendance(1, 0);
    root->SetActive(true);
    // Without the page's references nothing happens.
    guide.Refresh();
    EXPECT_FALSE(blocker->ActiveSelf());
    guide.GuideTransform = RefOf(pointer);
    guide.FirstRewardButtonTransform = RefOf(first);
    guide.Refresh();
    EXPECT_TRUE(pointer.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(pointer.GetGameObject().Parent(), contents);
    EXPECT_TRUE(blocker->ActiveSelf());
    EXPECT_EQ(unmask->fitTarget.Get(), &first);
    EXPECT_FALSE(back->Enabled());
    // The first reward claimed: the reward event takes the overlay down.
    attendance(1, 1);
    // The history is changed before the event is raised, because the guide has to find the claimed
    // step when it reacts.
    session->Event->OnEventRewardReceived.Invoke();
    EXPECT_FALSE(root->ActiveSelf());
    // The parent is hidden by now, so ActiveSelf is used to show that the pointer itself was
    // switched off too.
    EXPECT_FALSE(pointer.GetGameObject().ActiveSelf());
    EXPECT_TRUE(back->Enabled());
    // Hidden, it no longer listens: a later reward event shows nothing.
    attendance(2, 0);
    session->Event->OnEventRewardReceived.Invoke();
    EXPECT_FALSE(root->ActiveSelf());
    // A new attendance not yet started (progress 0): hidden as well.
    root->SetActive(true);
    attendance(0, 0);
    guide.Refresh();
    EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
