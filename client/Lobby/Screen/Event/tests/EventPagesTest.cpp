// The event pages over the fake game server: claim states and what a tap does on the attendance,
// first-payment, progress and missions pages, the invitation counts and the ownership claim.
#include "client/Lobby/Screen/Event/tests/EventFixture.h"

#include <bit>

#include "client/User/BasicStructure.h"
#include "protocol/C2G/CollectibleImage.h"
#include "protocol/C2G/Event.h"
#include "protocol/C2G/TrophyPass.h"

namespace {

using namespace eventtest;
using State = EventPage::RewardState;
using Widget = ItemReward::ClaimableState;

class EventPagesTest : public EventFixture {
protected:
    // A missing page object comes back as null instead of being dereferenced, so the case's own
    // ASSERT_NE reports it.
    template <typename Page>
    Page* PageOf(EventScreen& screen, std::int32_t id) {
        engine::GameObject* go = screen.PageOf(id);
        return go != nullptr ? go->GetComponent<Page>() : nullptr;
    }
};

TEST_F(EventPagesTest, AttendanceDaysTakeExactlyTheStepAfterTheLastClaimed) {
    LoadSchedule({Schedule(2, ::EventType::NewUserAttendent, 1)});
    // Three days reached and one claimed gives each state once: day 1 is Complete, day 2 (claimed
    // + 1) is Take, and day 3 is reached but has to wait, so it is UnLock.
    session->Event->SetEventHistory({Record(2, 3, 1)});
    Connect();
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = PageOf<EventAttendancePage>(*screen, 2);
    ASSERT_NE(page, nullptr);
    // Three reward rows, seven day slots: the last four stay hidden.
    std::vector<State> states;
    std::vector<Widget> looks;
    for (std::size_t i = 0; i < 3; ++i) {
        // GetRewardState is a data member despite its name. It holds the page's logical state,
        // while Reward->State() is the look the widget was given, so both are compared to catch
        // one changing without the other.
        states.push_back(page->EventRewardSlotList[i]->GetRewardState);
        looks.push_back(page->EventRewardSlotList[i]->Reward->State());
    }
    EXPECT_EQ(states, (std::vector<State>{State::Complete, State::Take, State::UnLock}));
    EXPECT_EQ(looks, (std::vector<Widget>{Widget::BeenClaimed, Widget::Claimable, Widget::Unlocked}));
    EXPECT_FALSE(page->EventRewardSlotList[3]->GetGameObject().ActiveSelf());
    EXPECT_EQ(page->EventRewardSlotList[1]->AttendanceDayText->GetText(), "Day 2");
    // Event 2 names its very first reward; the page was marked seen when it was shown.
    EXPECT_TRUE(page->RewardNameObject->ActiveSelf());
    EXPECT_EQ(SessionData::EventStructure::GetMark(2), SessionData::EventStructure::MarkSeen);
    EXPECT_TRUE(page->CountdownRunning());
    // Day 3 is reached but day 2 waits: a toast, nothing sent. Day 2 claims.
    page->EventRewardSlotList[2]->OnClickRewardButton();
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Claim the earlier reward first"}));
    page->EventRewardSlotList[1]->OnClickRewardButton();
    ASSERT_TRUE(StepUntil([&] { return Sent(MsgType::CtoG_EventRewardReq) == 1; }));
    // StepUntil stops at the first matching frame. The extra frames give a second request, such as
    // one from the early tap on day 3, time to arrive before the count is checked again.
    Settle();
    EXPECT_EQ(Sent(MsgType::CtoG_EventRewardReq), 1u);
    for (const auto& f : server.Frames())
        if (f.msgType == MsgType::CtoG_EventRewardReq) {
            auto msg = f.Decode();
            ASSERT_NE(msg, nullptr);
            // The message type tested above decides the concrete class, which is what makes this
            // static_cast valid.
            const auto& req = static_cast<const C2G::EventRewardReq&>(*msg);
            EXPECT_EQ(req.eventMasterID, 2);
            // The request carries the step being claimed, 2, and not the last claimed step, 1.
            EXPECT_EQ(req.step, 2);
            EXPECT_EQ(req.playerUID, 0);
        }
}

TEST_F(EventPagesTest, AHighlightedLockedDayUsesThePremiumLockLook) {
    LoadSchedule({Schedule(3, ::EventType::ReturnUserAttendent, 1)});
    // One day reached and none claimed leaves days 2 and 3 both locked. They differ just in
    // RewardUIType, which the fixture sets to 1 on step 3, so day 2 gets the plain lock and day 3
    // the premium one.
    session->Event->SetEventHistory({Record(3, 1, 0)});
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = PageOf<EventAttendancePage>(*screen, 3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->EventRewardSlotList[1]->Reward->State(), Widget::Locked);
    EXPECT_EQ(page->EventRewardSlotList[2]->Reward->State(), Widget::LockedByPremiumPass);
    EXPECT_TRUE(page->EventRewardSlotList[2]->EnchantItemRewardImage->ActiveSelf());
    // Event 3 shows no reward name, unlike event 2 in the case above.
    EXPECT_FALSE(page->RewardNameObject->ActiveSelf());
}

TEST_F(EventPagesTest, FirstPaymentShowsOneOfItsThreeButtons) {
    struct Case {
        int progress, claimed;
        bool shop, receive, received;
    };
    // With no payment the shop button shows; progress 1 with nothing claimed swaps it for the
    // receive button; progress 1 with step 1 claimed leaves the received mark. Each round replaces
    // the schedule and the record, then enters the screen again so that the page is rebuilt from
    // them.
    for (const Case c : {Case{0, 0, true, false, false}, Case{1, 0, false, true, false}, Case{1, 1, false, false, true}}) {
        LoadSchedule({Schedule(4, ::EventType::FirstPay, 1)});
        session->Event->SetEventHistory({Record(4, c.progress, c.claimed)});
        // A record whose every step is claimed still has a tab while its type has more steps.
        EventScreen* screen = OpenScreen();
        ASSERT_NE(screen, nullptr);
        auto* page = PageOf<EventFirstPaymentPage>(*screen, 4);
        ASSERT_NE(page, nullptr);
        // The streamed digits name the failing case: "10" is progress 1, claimed 0.
        EXPECT_EQ(page->QuickMoveShopBtn->GetGameObject().ActiveSelf(), c.shop) << c.progress << c.claimed;
        EXPECT_EQ(page->ReceiveRewardBtn->GetGameObject().ActiveSelf(), c.receive) << c.progress << c.claimed;
        EXPECT_EQ(page->AlreadyReceived->ActiveSelf(), c.received) << c.progress << c.claimed;
    }
}

TEST_F(EventPagesTest, ProgressStepsFillTheirBarsAndAWaitingStepRecentres) {
    std::vector<ProgressEventTableRow> steps;
    for (int i = 0; i < 3; ++i) {
        ProgressEventTableRow r;
        r.Id = 501 + i;
        r.Group = 5;
        r.Step = i + 1;
        // The steps need 100, 200 and 400 points. The uneven last gap means that a bar has to be
        // measured against its own two steps.
        r.StepPoint = i == 2 ? 400 : 100 * (i + 1);
        r.ItemId = 1;
        r.ItemAmount = 10;
        steps.push_back(r);
    }
    usertest::Load<ProgressEventTable>(steps);
    LoadSchedule({Schedule(5, ::EventType::ProgressEvent, 1, Utc(2000, 1, 1), Utc(2090, 1, 1))});
    PProgressEventInfo info;
    info.EventScheduleMasterId = 5;
    // 150 points pass step 1 (100) but not step 2 (200), so the first can be taken and the second
    // is locked.
    info.ProgressCount = 150;
    session->Event->cachedProgressEventInfos = {info};
    Connect();
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = PageOf<EventProgressPage>(*screen, 5);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->RewardSlotGroupList.size(), 3u);
    // A reference to the page's own list, so the checks after the refresh below read the updated
    // groups.
    const auto& groups = page->RewardSlotGroupList;
    EXPECT_EQ(groups[0]->GetRewardState, State::Take);
    EXPECT_EQ(groups[1]->GetRewardState, State::Lock);
    // A group's bar covers the way to the next step: (150 - 100) / (200 - 100) = 0.5. The second
    // bar starts at 200, which is not reached, so it stays at 0 and does not go negative.
    EXPECT_FLOAT_EQ(groups[0]->RewardProgression->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(groups[1]->RewardProgression->FillAmount(), 0.0f);
    // The last step has no next one to lead to, so its bar is hidden.
    EXPECT_FALSE(groups[2]->RewardProgressionBackground->ActiveSelf());
    EXPECT_EQ(page->EventProgressText->GetText(), "150");
    // A year away or more hides the countdown; this one ends in the far future.
    EXPECT_FALSE(page->TimeTextGroup->ActiveSelf());
    // 250 points: step 2 is reached but step 1 waits.
    session->Event->cachedProgressEventInfos[0].ProgressCount = 250;
    // The session's cached record was edited directly, with no reply to announce it, so the page
    // has to be told to read it again.
    page->SetRefreshProgressBar();
    EXPECT_EQ(groups[1]->GetRewardState, State::UnLock);
    EXPECT_EQ(groups[1]->Reward->State(), Widget::Unlocked);
    groups[1]->OnClickRewardButton();
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Claim the earlier reward first"}));
    // Step 2 is reached as well, but the view centres on the earliest step still waiting, index 0.
    EXPECT_EQ(page->CentreIndex(), 0);
    groups[0]->OnClickRewardButton();
    ASSERT_TRUE(StepUntil([&] { return Sent(MsgType::CtoG_ProgressEventRewardReq) == 1; }));
    // Past the last step the centring goes to the last group.
    session->Event->cachedProgressEventInfos[0].RewardStep = 7;
    // RewardStep 7 is beyond the three steps, so the index is held at 3 - 1 = 2. No refresh comes
    // in between: CentreIndex reads the stored record when it is called.
    EXPECT_EQ(page->CentreIndex(), 2);
}

// Adds a mission event, id 7, with nine missions over three days. Each case then sets the
// account's side of it through Meta before opening the screen.
class EventMissionsTest : public EventPagesTest {
protected:
    EventMissionsTest() {
        std::vector<EventMissionTableRow> rows;
        int id = 900;
        // Day 1: three missions on bits 0, 1 and 63; day 2: five missions; day 3: one.
        for (const auto& [day, bit] :
             std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 63}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 7}}) {
            EventMissionTableRow r;
            // The increment comes first, so the missions are 901 to 909 in the order of the list.
            // Bits do not follow ids: 903 is on bit 63 and 904 on bit 2, so code that took the
            // position for the bit would fail the cases below.
            r.Id = ++id;
            r.Group = 7;
            r.BitIndex = bit;
            r.Day = day;
            r.ConditionEnum = "UsePilot_Play";  // counted by the server
            r.ConditionValue1 = 107;
            r.MissionCount = 5;
            r.ItemId = 1;
            r.ItemAmount = 10;
            rows.push_back(r);
        }
        usertest::Load<EventMissionTable>(rows);
        LoadSchedule({Schedule(7, ::EventType::EventMission, 1, Utc(2000, 1, 1), Utc(2090, 1, 1))});
    }
    // rewardBit holds one bit per claimed mission, by the row's BitIndex. counts pairs a mission
    // id with its count, and a mission left out gets no act info at all. openStep is the number of
    // days open.
    void Meta(std::int64_t rewardBit, std::vector<std::pair<int, int>> counts, int openStep = 2) {
        PEventMissionMetaInfo meta;
        meta.EventMasterId = 7;
        meta.OpenStep = openStep;
        meta.RewardBit = rewardBit;
        meta.NextOpenDate = DeviceTime(3600);
        // acts refers to the list inside meta, so it has to be filled before the last line copies
        // meta into the session.
        auto& acts = rk::proto::EnsurePresent(meta.EventMissionActInfos);
        for (const auto& [mission, count] : counts) {
            PEventMissionActInfo a;
            a.EventMasterId = 7;
            a.EventMissionMasterId = mission;
            a.MissionCount = count;
            a.MissionMaxCount = 5;
            acts.emplace_back(a);
        }
        session->Event->SetEventMissionMetaInfos({meta});
    }
};

TEST_F(EventMissionsTest, DaysMissionsAndTheBitOfEachClaim) {
    // Missions 901 (bit 0) claimed, 902 done and unclaimed, 903 (bit 63) claimed.
    Meta(static_cast<std::int64_t>((std::uint64_t{1} << 63) | 1u), {{901, 5}, {902, 5}, {903, 7}, {904, 1}});
    Connect();
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = PageOf<EventMissionPage>(*screen, 7);
    ASSERT_NE(page, nullptr);
    // The page has five day toggles although the table has missions for three days; the spare ones
    // are locked.
    ASSERT_EQ(page->DayToggles.size(), 5u);
    EXPECT_EQ(page->CurrentMissionDay, 1);
    // Bits 0 and 63 are set, which makes two. Bit 63 is the sign bit of the stored value, so the
    // number is negative and its bits have to be counted as unsigned.
    EXPECT_EQ(page->recievedRewardCount, 2);
    EXPECT_EQ(page->totalMissionCount, 9);
    // Days 1-2 open, 3-5 locked.
    std::vector<bool> usable;
    for (const auto& t : page->DayToggles) usable.push_back(t->Interactable());
    EXPECT_EQ(usable, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_TRUE(page->DayToggles[2]->LockObj->ActiveSelf());
    EXPECT_TRUE(page->CountdownRunning());
    // Day 1: three slots; the bit-63 mission reads claimed.
    ASSERT_GE(page->EventMissionSlotList.size(), 3u);
    // Missions 901 and 903 have their bits set. Mission 902 has 5 of 5 and a clear bit 1, so it is
    // the one to take.
    EXPECT_EQ(page->EventMissionSlotList[0]->GetRewardState, State::Complete);
    EXPECT_EQ(page->EventMissionSlotList[1]->GetRewardState, State::Take);
    EXPECT_EQ(page->EventMissionSlotList[2]->GetRewardState, State::Complete);
    EXPECT_TRUE(page->EventMissionSlotList[1]->CompleteBG->ActiveSelf());
    // A count above the need shows a full gauge of need.
    EXPECT_EQ(page->EventMissionSlotList[2]->Active.GaugeBar->CurrentValue, 5);
    // Day 1 has a claimable mission: the dot, no check; day 2 has nothing claimable and one
    // unfinished mission counted: neither.
    EXPECT_TRUE(page->DayToggles[0]->NoticeObj->ActiveSelf());
    EXPECT_FALSE(page->DayToggles[0]->CheckObj->ActiveSelf());
    EXPECT_FALSE(page->DayToggles[1]->NoticeObj->ActiveSelf());
    EXPECT_FALSE(page->DayToggles[1]->CheckObj->ActiveSelf());
    // Day 2 adds two slots; back to day 1 hides them.
    page->RefreshEventMissions(2);
    // Slots are kept and reused: day 1 needed three, day 2 grows the list to five, and going back
    // hides the extra two without removing them.
    ASSERT_EQ(page->EventMissionSlotList.size(), 5u);
    EXPECT_TRUE(page->EventMissionSlotList[4]->GetGameObject().ActiveSelf());
    page->RefreshEventMissions(1);
    EXPECT_FALSE(page->EventMissionSlotList[3]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(page->EventMissionSlotList[4]->GetGameObject().ActiveSelf());
    // An unfinished mission sends nothing; the claimable one claims; the final reward waits for all.
    page->RefreshEventMissions(2);
    // Slot 0 now stands for mission 904, with 1 of 5 done.
    page->EventMissionSlotList[0]->OnClickReceiveRewardButton();
    // Two of the nine missions are claimed, so the final reward is not due.
    page->OnClickFinalRewardButton();
    // Slots are bound to the day being shown, so day 1 has to be shown again before slot 1 means
    // mission 902.
    page->RefreshEventMissions(1);
    page->EventMissionSlotList[1]->OnClickReceiveRewardButton();
    ASSERT_TRUE(StepUntil([&] { return Sent(MsgType::CtoG_EventMissionActRewardReq) == 1; }));
    // Gives requests from the two refused taps time to show up, so that the counts below also
    // prove that those taps sent nothing.
    Settle();
    EXPECT_EQ(Sent(MsgType::CtoG_EventMissionActRewardReq), 1u);
    EXPECT_EQ(Sent(MsgType::CtoG_EventMissionMetaFinalRewardReq), 0u);
}

TEST_F(EventMissionsTest, AllDaysOpenStopTheCountdownAndClaimedDaysShowTheCheck) {
    EXPECT_EQ(std::popcount(std::uint64_t{0b1011}), 3);
    // Bit 63 has to be found even though it makes the value negative.
    EXPECT_TRUE(EventMissionSlot::IsClaimed(static_cast<std::int64_t>(std::uint64_t{1} << 63), 63));
    EXPECT_TRUE(EventMissionSlot::IsClaimed(0b1011, 64 + 1));  // bit indices count modulo 64
    // 0b1011 has bits 0, 1 and 3 set, so bit 2 reads as unclaimed. The line above asks for bit 65,
    // which is 1 modulo 64 and set.
    EXPECT_FALSE(EventMissionSlot::IsClaimed(0b1011, 2));
    // openStep 3 equals the table's last day, so there is no further day to count down to,
    // although Meta still fills in NextOpenDate.
    Meta(0b11, {{901, 5}, {902, 5}}, 3);
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = PageOf<EventMissionPage>(*screen, 7);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->EventTimerObj->ActiveSelf());
    EXPECT_FALSE(page->CountdownRunning());
    // The check follows the missions that have act infos. 901 and 902 are both claimed; 903 is
    // unclaimed but has no act info here, so it does not hold the check back.
    EXPECT_TRUE(page->DayToggles[0]->CheckObj->ActiveSelf());
    // A day without act infos shows the check mark.
    EXPECT_TRUE(page->DayToggles[1]->CheckObj->ActiveSelf());
}

TEST_F(EventPagesTest, OwnershipClaimNeedsALinkedAccountAndAnswersEachCode) {
    LoadSchedule({Schedule(8, ::EventType::NftOwnership, 1, Utc(2000, 1, 1), Utc(2090, 1, 1))});
    Connect();
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = PageOf<EventNFTPage>(*screen, 8);
    ASSERT_NE(page, nullptr);
    // DunmothId has not been set yet, so the tap ends in a toast before any request is made.
    page->OnClickReceiveRewardButton();
    Settle();
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Link first"}));
    EXPECT_EQ(Sent(MsgType::CtoG_NftOwnershipRewardReq), 0u);
    session->Basic->DunmothId = "dm-1";
    C2G::NftOwnershipRewardRes granted;
    // The reply lists the ids of rewarded events. 8 is this page's schedule id, and that is what
    // turns the page to its received state.
    rk::proto::EnsurePresent(granted.rewardedNftOwnershipEventIds).Insert(8);
    // The answer has to be in place before the tap, or the wait below would have no reply to see.
    server.ReplyTo(MsgType::CtoG_NftOwnershipRewardReq, granted);
    page->OnClickReceiveRewardButton();
    // The request and its reply take several frames, so the page is polled and not checked right
    // after the tap.
    ASSERT_TRUE(StepUntil([&] { return page->AlreadyReceived->ActiveSelf(); }));
    EXPECT_FALSE(page->ReceiveRewardBtn->GetGameObject().ActiveSelf());
    // The codes' answers.
    struct Case {
        MsgErrorCode code;
        std::vector<std::string> toasts;
    };
    // Two different codes share the "Not owned" toast. A reward already received and a code with
    // no text of its own, such as ContentErrorFullRoomSlot, show none.
    for (const Case& c : {Case{MsgErrorCode::ContentErrorAlreadyReceivedReward, {}},
                          Case{MsgErrorCode::NFT_OWNERSHIP_NOT_MATCHED, {"Not owned"}},
                          Case{MsgErrorCode::NFT_INVENTORY_FAILED_GET_COLLECTION_FROM_API, {"Not owned"}},
                          Case{MsgErrorCode::NFT_OWNERSHIP_ALREADY_RECEIVED_DUNMOTH_ACCOUNT, {"Already"}},
                          Case{MsgErrorCode::ContentErrorFullRoomSlot, {}}}) {
        popups->toasts.clear();
        C2G::NftOwnershipRewardRes res;
        res.errorCode = c.code;
        // The reply handler is static and is called directly, so these cases need neither the
        // server nor a tap.
        EventNFTPage::OnReply(res);
        EXPECT_EQ(ToastTexts(), c.toasts) << static_cast<int>(c.code);
    }
}

TEST_F(EventPagesTest, InvitationCountsShowADashPastTheKitsList) {
    LoadSchedule({Schedule(6, ::EventType::InvitationPromotion, 1, Utc(2000, 1, 1), Utc(2090, 1, 1))});
    EventScreen* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = PageOf<EventUAPage>(*screen, 6);
    ASSERT_NE(page, nullptr);
    // The loop below would pass on an empty list, so the three groups are asserted first.
    ASSERT_EQ(page->ShareRewards.size(), 3u);
    // Without the kit's invitation data every count is a dash.
    for (const auto& group : page->ShareRewards) EXPECT_EQ(group.Count->GetText(), "-");
}

}  // namespace
