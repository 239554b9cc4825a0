// Which events get a tab, in which order, and which one is shown: the candidates (server records,
// mission events, progress events, the first invitation row, every ownership row), the date
// filter on the server's clock, the stable sort by tab order, the shortcuts, and the dots.
#include "client/Lobby/Screen/Event/tests/EventFixture.h"

namespace {

using namespace eventtest;

class EventScreenTest : public EventFixture {};

TEST_F(EventScreenTest, NoRunningEventMakesNoTab) {
    LoadSchedule({Schedule(2, ::EventType::NewUserAttendent, 1)});
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Toggles().empty());
    EXPECT_EQ(Shown(*screen), -1);
}

TEST_F(EventScreenTest, TabsFollowCandidateOrderThenTabOrderAndTheDateFilter) {
    const DateTime past = Utc(2000, 1, 1), future = Utc(2090, 1, 1);
    LoadSchedule({
        Schedule(2, ::EventType::NewUserAttendent, 5),                    // zero start date: always runs
        Schedule(3, ::EventType::ReturnUserAttendent, 1, past, future),  // runs
        Schedule(4, ::EventType::ReturnUserAttendent, 1, past, Utc(2001, 1, 1)),  // ended
        Schedule(5, ::EventType::ReturnUserAttendent, 1, Utc(2089, 1, 1), future),  // not started
        Schedule(6, ::EventType::InvitationPromotion, 5, past, future),
        Schedule(7, ::EventType::InvitationPromotion, 0, past, future),  // only the first type-6 row
        Schedule(8, ::EventType::NftOwnership, 1, past, future),
        Schedule(9, ::EventType::NftOwnership, 2, past, future),          // already rewarded: no tab
        Schedule(10, ::EventType::NewUserAttendent, 0, past, future),     // all claimed: no tab
    });
    session->Event->SetEventHistory({Record(2, 1, 0), Record(3, 2, 1), Record(4, 1, 0), Record(5, 1, 0), Record(10, 3, 3),
                                     Record(2, 3, 3), Record(77, 1, 0)});
    session->Event->AlreadyRewardedNFTOwnershipEventIds = {9};
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    // Order 1: 3 (a record) before 8 (ownership); order 5: 2 (a record) before 6 (invitation).
    EXPECT_EQ(Ids(*screen), (std::vector<std::int32_t>{3, 8, 2, 6}));
    EXPECT_EQ(Shown(*screen), 3);
    ASSERT_NE(screen->PageOf(3), nullptr);
    EXPECT_TRUE(screen->PageOf(3)->ActiveSelf());
    EXPECT_FALSE(screen->PageOf(2)->ActiveSelf());
    // Dots: 3 has a step to claim, 2 too; the invitation and ownership tabs never show one.
    std::vector<bool> dots;
    for (const EventToggle* t : screen->Toggles()) dots.push_back(t->NoticeShown());
    EXPECT_EQ(dots, (std::vector<bool>{true, false, true, false}));
    // Switching a tab on shows its page; re-entering rebuilds the same tabs.
    screen->Toggles()[2]->SetIsOn(true);
    EXPECT_EQ(Shown(*screen), 2);
    EXPECT_TRUE(screen->PageOf(2)->ActiveSelf());
    EXPECT_FALSE(screen->PageOf(3)->ActiveSelf());
    screen->OnEnter();
    EXPECT_EQ(Ids(*screen), (std::vector<std::int32_t>{3, 8, 2, 6}));
}

TEST_F(EventScreenTest, ShortcutsPickTheirEventOrTheFirstTab) {
    const DateTime past = Utc(2000, 1, 1), future = Utc(2090, 1, 1);
    LoadSchedule({Schedule(3, ::EventType::ReturnUserAttendent, 1), Schedule(2, ::EventType::NewUserAttendent, 2),
                  Schedule(6, ::EventType::InvitationPromotion, 3, past, future)});
    session->Event->SetEventHistory({Record(2, 1, 0), Record(3, 1, 0)});
    struct Case {
        bool invite, attendance;
        std::int32_t shown;
    };
    for (const Case c : {Case{false, false, 3}, Case{true, false, 6}, Case{false, true, 2}, Case{true, true, 6}}) {
        auto data = std::make_shared<EventScreenData>();
        data->inviteFriendShortCut = c.invite;
        data->attendanceShortCut = c.attendance;
        EventScreen* screen = OpenScreen(data);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Shown(*screen), c.shown) << c.invite << c.attendance;
    }
    // The invitation row outside its dates has no tab: the shortcut shows the first tab.
    LoadSchedule({Schedule(3, ::EventType::ReturnUserAttendent, 1),
                  Schedule(6, ::EventType::InvitationPromotion, 3, past, Utc(2001, 1, 1))});
    auto data = std::make_shared<EventScreenData>();
    data->inviteFriendShortCut = true;
    EventScreen* screen = OpenScreen(data);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Ids(*screen), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(Shown(*screen), 3);
}

TEST_F(EventScreenTest, AClaimRefreshesTheShownPage) {
    LoadSchedule({Schedule(3, ::EventType::ReturnUserAttendent, 1)});
    session->Event->SetEventHistory({Record(3, 2, 0)});
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = screen->PageOf(3)->GetComponent<EventAttendancePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->EventRewardSlotList[0]->GetRewardState, EventPage::RewardState::Take);
    // The reply's record replaces the stored one; the success notice refreshes the page.
    C2G::EventRewardRes res;
    res.rakmEvent = Record(3, 2, 1);
    session->Event->OnEventRewardReply(res);
    EXPECT_EQ(page->EventRewardSlotList[0]->GetRewardState, EventPage::RewardState::Complete);
    EXPECT_EQ(page->EventRewardSlotList[1]->GetRewardState, EventPage::RewardState::Take);
    // A failed reply changes nothing.
    C2G::EventRewardRes failed;
    failed.errorCode = MsgErrorCode::ContentErrorAlreadyReceivedReward;
    failed.rakmEvent = Record(3, 2, 2);
    session->Event->OnEventRewardReply(failed);
    EXPECT_EQ(page->EventRewardSlotList[1]->GetRewardState, EventPage::RewardState::Take);
}

TEST_F(EventScreenTest, TheNewPlayerAttendancePointsAtItsFirstReward) {
    struct Case {
        const char* name;
        ::EventType type;
        int progress, claimed;
        bool pointer;
    };
    const Case cases[] = {
        {"new-player attendance, first reward waiting", ::EventType::NewUserAttendent, 1, 0, true},
        {"new-player attendance, first reward claimed", ::EventType::NewUserAttendent, 2, 1, false},
        {"returning-player attendance", ::EventType::ReturnUserAttendent, 1, 0, false},
    };
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = c.type == ::EventType::NewUserAttendent ? 2 : 3;
        LoadSchedule({Schedule(id, c.type, 1)});
        session->Event->SetEventHistory({Record(id, c.progress, c.claimed)});
        // The very first reward is the new-player attendance's (event 2) in every case.
        if (id == 3) session->Event->SetEventHistory({Record(3, 1, 0), Record(2, 1, 1)});
        screen->SetEventSchedule();
        ::EventAttendancePageGuide* guide = screen->EventAttendancePageGuide.Get();
        ASSERT_NE(guide, nullptr);
        auto* page = screen->PageOf(id)->GetComponent<EventAttendancePage>();
        ASSERT_NE(page, nullptr);
        const bool shown = page->GuideObject && page->GuideObject->ActiveInHierarchy();
        EXPECT_EQ(shown, c.pointer);
        OutGameGuideController* controller = guide->Controller();
        const bool blocking = controller != nullptr && controller->Blocker && controller->Blocker->ActiveInHierarchy();
        EXPECT_EQ(blocking, c.pointer);
        if (c.pointer) {
            EXPECT_EQ(controller->Unmask->fitTarget.Get(), page->GuideTarget->GetRectTransform());
        }
    }
}

}  // namespace
