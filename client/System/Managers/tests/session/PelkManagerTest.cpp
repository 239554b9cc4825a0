// The publisher-kit manager on a scripted kit: sign-in by result code with its popups and
// retries, the sign-in screen's analytics and e-mail rule, the guards, analytics value types,
// notification times, the Android level and invitation counts.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/SystemNoticePopup.h"
#include "client/System/Prefs.h"
#include "platform/engine/Device.h"
#include "platform/engine/StoredSettings.h"
#include "platform/pelk/ScriptedKit.h"
#include "tables/Columns.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"

namespace {

namespace C = pelk::Codes;

// Sets only the key and the English text and leaves the other columns at their defaults, so the
// texts the popup checks expect are the English ones given here.
LanguageTableRow Text(std::string key, std::string english) {
    LanguageTableRow row;
    row.Key = std::move(key);
    row.English = std::move(english);
    return row;
}

// Puts a fresh scripted kit under the manager for each test. UseKit comes before the first
// Instance() call, so the manager starts on this kit. Members are initialised before the
// constructor body runs, so kit is already made there although it is declared near the end.
class PelkTest : public clienttest::CoreFixture {
protected:
    PelkTest() {
        // The static initialiser runs once per process while the fixture is built anew for each
        // test, so the popup and sound registrations are not repeated.
        static const bool registered = (RegisterPopup(), RegisterSound(), true);
        (void)registered;
        const std::vector<LanguageTableRow> rows = {
            Text("Error_Popup_Title", "Error"), Text("Error_ServerConnectFail", "No connection"),
            Text("StartProcess_LoginPopup_Title", "Sign in"), Text("StartProcess_LoginPopup_Desc", "Please sign in"),
            Text("Error_PelkLoginFail", "Sign-in failed"), Text("StartProcess_Notification_Title", "Notices"),
            Text("StartProcess_Notification_Desc", "Allow notices")};
        // Popups find their texts by key, so the table has to be loaded before a test opens one.
        Tables::Load_Seperate(rk::tables::WriteTableFile<LanguageTableRow>(rows), LanguageTable::FileName);
        // The player that a successful sign-in hands over. The id 77 comes back in the stored
        // preferences and in the settings key of the e-mail address.
        kit->player.playerId = 77;
        kit->player.token = "tok";
        kit->player.deviceId = "dev";
        PelkManager::UseKit(kit);
        pelk = PelkManager::Instance();
    }
    ~PelkTest() override {
        // The kit and the tables are held statically and would otherwise carry over into the next
        // test.
        PelkManager::UseKit(nullptr);
        Tables::Clear();
    }
    // Three frames of 0.05 s move engine time by 0.15 s. Sign-in and sign-out answers arrive
    // during frames, not inside the call, so tests pump before they check them.
    void Pump(int frames = 3) { Frames(frames, 0.05); }
    // Looks at the last active popup only. The result is null both when none is open and when that
    // one is not a CommonPopup, so assert on it before using it.
    CommonPopup* TopPopup() {
        auto& popups = PopupManager::Instance()->ActivePopups();
        return popups.empty() ? nullptr : dynamic_cast<CommonPopup*>(popups.back().Popup.Get());
    }
    std::vector<bool> results;
    // Every callback made here appends to the same vector, so a test sees the order and the number
    // of calls, and an empty vector means no call at all. The callback captures the fixture and
    // must not outlive it.
    std::function<void(bool)> Record() {
        return [this](bool ok) { results.push_back(ok); };
    }
    std::shared_ptr<pelk::ScriptedKit> kit = std::make_shared<pelk::ScriptedKit>();
    PelkManager* pelk = nullptr;
};

TEST_F(PelkTest, SuccessAndAlreadySignedInTakeThePlayerAndReadThePushSetting) {
    for (const auto code : {C::Success, C::AlreadySignedIn}) {
        SCOPED_TRACE(code);
        // The first pass scripts nothing and gets the kit's default success. The second scripts
        // one failure whose code still has to count as signed in.
        if (code != C::Success) kit->Script("SignInAutomatically", pelk::Result::Failure(code));
        // Both passes share one fixture; without this the second would compare {true, true} with
        // {true}.
        results.clear();
        // Set on the kit and checked on the manager below, so the value has to travel through the
        // sign-in.
        kit->pushSetting.notice = false;
        pelk->SignIn(Record());
        Pump();
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(pelk->PlayerID(), 77);
        EXPECT_EQ(Prefs::PlayerID(), 77);  // the manager is the player id's source
        EXPECT_EQ(pelk->PlayerToken(), "tok");
        EXPECT_EQ(pelk->DID(), "dev");
        EXPECT_FALSE(pelk->IsAgreeNotice);
        EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    }
    // Kit calls add up over the loop: one listener registration for each of the two sign-ins.
    EXPECT_EQ(kit->CountOf("SetEngagementListener"), 2u);
}

// Each failure row: the popup's texts, then whether confirming retries the automatic sign-in.
struct FailureRow {
    std::int32_t code;
    std::string title, caption;
    // If true, the callback gets false as soon as the popup shows and true after the confirmed
    // retry. If false, it is not called at all.
    bool retries;
};

TEST_F(PelkTest, FailureCodesShowTheirPopupAndRetryWithTheSameCallback) {
    const std::vector<FailureRow> rows = {
        {C::NetworkError, "Error", "No connection", false},
        {C::UserCancelled, "Sign in", "Please sign in", true},
        {C::ProviderCancelled, "Sign in", "Please sign in", true},
        {C::ProviderSignInFailed, "Sign in", "Please sign in", true},
        {C::ProviderNotAvailable, "Sign in", "Please sign in", true},
        {C::ProviderAccountMismatch, "Sign in", "Please sign in", true},
        {C::ProviderTokenFailed, "Sign in", "Please sign in", true},
        {C::ProviderUnknownError, "Sign in", "Please sign in", true},
        {-42, "Error", "Sign-in failed\n-42", true},
        {C::Unsupported, "Error", "Sign-in failed\nLOCAL_UNSUPPORTED", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        results.clear();
        // The rows share one kit whose calls add up, so each row compares with its own starting
        // count: plus 2 with a retry, plus 1 without.
        const auto before = kit->CountOf("SignInAutomatically");
        // Only one failure is queued, which leaves the retry to the default answer.
        kit->Script("SignInAutomatically", pelk::Result::Failure(row.code));
        pelk->SignIn(Record());
        Pump();
        CommonPopup* popup = TopPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->TitleText->GetText(), row.title);
        EXPECT_EQ(popup->CaptionText->GetText(), row.caption);
        EXPECT_EQ(results, row.retries ? std::vector<bool>{false} : std::vector<bool>{});
        popup->OneConfirmButton->onClick.Invoke();
        Pump();
        if (row.retries) {
            // The retry signs in (the kit now answers success) and reaches the same callback.
            EXPECT_EQ(kit->CountOf("SignInAutomatically"), before + 2);
            EXPECT_EQ(results, (std::vector<bool>{false, true}));
        } else {
            EXPECT_EQ(kit->CountOf("SignInAutomatically"), before + 1);
            // The loop never resets the quit request. The network row stands first, so no earlier
            // row can have set it.
            EXPECT_TRUE(eng.QuitRequested());  // confirming the network error closes the app
        }
        EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    }
}

TEST_F(PelkTest, ANeedsExitResultQuitsWithoutAPopup) {
    // The third argument marks the result as needing exit. The same code without it shows the
    // sign-in popup and calls back false, so the mark takes precedence over the code.
    kit->Script("SignInAutomatically", pelk::Result::Failure(C::UserCancelled, "", true));
    pelk->SignIn(Record());
    Pump();
    EXPECT_TRUE(eng.QuitRequested());
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

TEST_F(PelkTest, SignInScreenSendsItsAnalyticsForEveryResultAndKeepsOnlyRealEMails) {
    // No session: the sign-in screen; the player cancels there, then retries and signs in.
    kit->Script("SignInAutomatically", pelk::Result::Failure(C::NoSession));
    kit->Script("ShowSignInScreen", pelk::Result::Failure(C::ProviderCancelled));
    pelk->SignIn(Record());
    Pump();
    EXPECT_EQ(kit->CountOf("ShowSignInScreen"), 1u);
    // The screen was cancelled, yet both the event and the log have gone out, once per showing of
    // the screen.
    EXPECT_EQ(kit->CountOf("SendEvent"), 1u);
    EXPECT_EQ(kit->CountOf("SendAnalyticsLog"), 1u);
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(results, std::vector<bool>{false});

    // The list mixes a relay address, an ordinary one and an entry with neither id nor address, so
    // the e-mail choice has something to skip on both sides.
    kit->player.providers = {{pelk::Providers::Apple, "a1", "x@privaterelay.appleid.com"},
                             {pelk::Providers::Google, "g1", "player@example.com"},
                             {pelk::Providers::Facebook, "", ""}};
    // This code leads to the sign-in screen just as NoSession does. Nothing is scripted for the
    // screen any more, so it succeeds and the event count rises to 2.
    kit->Script("SignInAutomatically", pelk::Result::Failure(C::AutoSignInFailed));
    TopPopup()->OneConfirmButton->onClick.Invoke();
    Pump();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(kit->CountOf("SendEvent"), 2u);
    // The detail checks run only for calls that are found; the flag proves that the log check ran.
    bool sawLog = false;
    for (const auto& call : kit->Calls()) {
        if (call.name == "SendEvent") {
            EXPECT_EQ(call.detail, "account_login_complete");
        }
        if (call.name == "SendAnalyticsLog") {
            EXPECT_EQ(call.detail, "category=\"rakm_client_beginner\", step=1");
            sawLog = true;
        }
    }
    EXPECT_TRUE(sawLog);
    // The key contains the player id, so the address is kept per player. The Apple relay address
    // is passed over for the Google one, while the provider type below is still that of the first
    // entry.
    EXPECT_EQ(eng.Settings().GetString("R:77:PelkEmailAddress"), "player@example.com");
    EXPECT_EQ(pelk->ProviderType(), pelk::Providers::Apple);
}

TEST_F(PelkTest, GuardedOperationsBeforeSetUpShowTheToastAndCallBackFalse) {
    pelk->SignOut(Record());
    pelk->AccountDelete(Record());
    // Starts as true so that false can only come from the callback. There is no pump in this test:
    // the guards answer inside the call.
    bool terms = true;
    pelk->ShowTerms([&](bool ok) { terms = ok; });
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_FALSE(terms);
    ASSERT_NE(PopupManager::Instance()->ToastPopup(), nullptr);
    // The counts are unsigned, so a sum of 0 means that none of the three operations reached the
    // kit.
    EXPECT_EQ(kit->CountOf("SignOut") + kit->CountOf("DeletePlayer") + kit->CountOf("ShowTerms"), 0u);
}

TEST_F(PelkTest, SetUpThenSignOutAndAFailedDeletionThatCallsNothingAndLiftsAfterThirtySeconds) {
    PelkManager::SetServerIdProvider([] { return std::string("srv-7"); });
    auto setup = pelk->Setup();
    Pump();
    // GetResult is read only once the task is known to be ready, so a set-up that hangs fails
    // here.
    ASSERT_TRUE(setup.IsReady());
    EXPECT_EQ(setup.GetResult(), PelkManager::ResultCode::Success);
    EXPECT_TRUE(pelk->IsInitialized());
    // The provider is static and would stay in place for later tests.
    PelkManager::SetServerIdProvider(nullptr);
    pelk->SignOut(Record());
    // Loading is already on when SignOut returns, before the kit has answered.
    EXPECT_TRUE(pelk->IsLoading());
    Pump();
    EXPECT_FALSE(pelk->IsLoading());
    EXPECT_EQ(results, std::vector<bool>{true});

    kit->Script("DeletePlayer", pelk::Result::Failure(C::NotSignedIn));
    pelk->AccountDelete(Record());
    Pump();
    // Still only the entry from the sign-out: the failed deletion adds nothing, and loading stays
    // on.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(pelk->IsLoading());
    // 290 frames of 0.1 s are 29 s, and with the 0.15 s of the pump about 29.15 s have passed,
    // just short of the limit. The 15 frames after that bring it to about 30.65 s.
    Frames(29 * 10, 0.1);
    EXPECT_TRUE(pelk->IsLoading());
    Frames(15, 0.1);
    EXPECT_FALSE(pelk->IsLoading());
}

TEST_F(PelkTest, SetUpAndMaintenanceResultCodes) {
    // Queued answers are used in order. The one that needs exit gives CriticalError and the plain
    // one Failed; the third maintenance check finds the queue empty and gets the default success.
    kit->Script("SetupAuthentication", pelk::Result::Failure(-1, "", true));
    kit->Script("SetupAuthentication", pelk::Result::Failure(-1));
    kit->Script("CheckMaintenance", pelk::Result::Failure(-1, "", true));
    kit->Script("CheckMaintenance", pelk::Result::Failure(-1));
    std::vector<PelkManager::ResultCode> got;
    for (int i = 0; i < 2; ++i) {
        auto t = pelk->Setup();
        Pump();
        got.push_back(t.GetResult());
    }
    for (int i = 0; i < 3; ++i) {
        auto t = pelk->CheckMaintenance();
        Pump();
        got.push_back(t.GetResult());
    }
    using R = PelkManager::ResultCode;
    EXPECT_EQ(got, (std::vector<R>{R::CriticalError, R::Failed, R::CriticalError, R::Failed, R::Success}));
    EXPECT_FALSE(pelk->IsInitialized());

    // The blacklist: success calls back true, a plain failure nothing, one that needs exit quits.
    kit->Script("CheckBlacklist", pelk::Result::Failure(-1));
    kit->Script("CheckBlacklist", pelk::Result::Failure(-1, "", true));
    for (int i = 0; i < 3; ++i) {
        pelk->CheckBlacklist(Record());
        Pump();
        // Round 0 fails plainly and does not quit, round 1 needs exit and quits, and round 2
        // succeeds with the quit request still set, hence i >= 1.
        EXPECT_EQ(eng.QuitRequested(), i >= 1) << i;
    }
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(PelkTest, AnalyticsLogsKeepTheOrderAndRefuseOtherTypes) {
    EXPECT_TRUE(pelk->SendAnalyticsLog({{"b", true}, {"a", std::int32_t{3}}, {"c", std::string("x")}}));
    // One refused value drops the whole log, including the valid entry beside it: a 64-bit integer
    // here, a double next, and then an empty list.
    EXPECT_FALSE(pelk->SendAnalyticsLog({{"a", std::int32_t{3}}, {"n", std::int64_t{4}}}));
    EXPECT_FALSE(pelk->SendAnalyticsLog({{"d", 1.5}}));
    EXPECT_FALSE(pelk->SendAnalyticsLog({}));
    ASSERT_EQ(kit->CountOf("SendAnalyticsLog"), 1u);
    // The order is that of the call, not alphabetical, and only strings are quoted.
    EXPECT_EQ(kit->Calls().back().detail, "b=true, a=3, c=\"x\"");
}

TEST_F(PelkTest, TimeRemainingToTheNextTimeOfDay) {
    using namespace std::chrono;
    // Midnight UTC, so the offsets in the cases are times of day.
    const auto day = sys_days{2026y / 12 / 28};
    struct Case {
        system_clock::time_point now;
        std::string text;
        std::int64_t seconds;
    };
    // A time already past means tomorrow: 10:00 to 09:00 is 23 h, or 82800 s. An equal time gives
    // 0, not a full day. A date in the text is ignored: 08:00 to 21:30 is 13.5 h, or 48600 s. Text
    // that is no valid time gives -1.
    const std::vector<Case> cases = {
        {day + 10h, "09:00", 82800},
        {day + 8h + 59min + 30s, "09:00", 30},
        {day + 9h, "09:00", 0},
        {day + 8h, "2020-01-01 21:30:00", 48600},
        {day + 8h + 500ms, "09:00", 3599},  // truncated toward zero
        {day, "nine", -1},
        {day, "25:00", -1},
        {day, "", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PelkManager::GetCalculateTimeRemaining(c.text, c.now), c.seconds) << c.text;
    }
}

TEST_F(PelkTest, AndroidLevelAndThePermissionPopup) {
    // The result is the API number, not the OS version 13 before it. A leading number also counts,
    // while a single digit is refused.
    EXPECT_EQ(PelkManager::AndroidApiLevel("Android OS 13 / API-33 (TP1A)"), 33);
    EXPECT_EQ(PelkManager::AndroidApiLevel("30 something"), 30);
    EXPECT_EQ(PelkManager::AndroidApiLevel("Headless"), std::nullopt);
    EXPECT_EQ(PelkManager::AndroidApiLevel("API-3"), std::nullopt);

    int done = 0;
    // Without agreement the callback still runs, at once, so a caller waiting on it can go on.
    pelk->IsAgreeNotice = false;
    pelk->RequestPushPermission([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(kit->CountOf("RequestNotificationPermission"), 0u);

    pelk->IsAgreeNotice = true;
    // At level 32 the request goes straight to the kit with no popup.
    eng.GetDevice().SetOperatingSystem("Android OS 12 / API-32");
    pelk->RequestPushPermission([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(kit->CountOf("RequestNotificationPermission"), 1u);

    // Android asks for this permission at run time from API 33 on. At level 34 the game's popup
    // comes first, and both the kit request and the callback wait for its confirm button.
    eng.GetDevice().SetOperatingSystem("Android OS 14 / API-34");
    pelk->RequestPushPermission([&] { ++done; });
    EXPECT_EQ(done, 2);
    ASSERT_NE(TopPopup(), nullptr);
    EXPECT_EQ(TopPopup()->CaptionText->GetText(), "Allow notices");
    TopPopup()->OneConfirmButton->onClick.Invoke();
    EXPECT_EQ(done, 3);
    EXPECT_EQ(kit->CountOf("RequestNotificationPermission"), 2u);
}

TEST_F(PelkTest, InvitationCountsInOrderAndWebViewEvents) {
    // Before any data is fetched the answer is nullopt, not an empty list, and sharing does
    // nothing.
    EXPECT_EQ(pelk->GetAppInvitationCountData(), std::nullopt);
    pelk->ShowUAShare();
    EXPECT_EQ(kit->CountOf("ShowShare"), 0u);
    // Campaigns are sorted by their first number: 1 gives 10, 2 gives 20, and the two with 3
    // follow as 30 and 31.
    kit->invitation = pelk::Invitation{"msg", "link", std::vector<pelk::InvitationCampaign>{{3, 30}, {1, 10}, {3, 31}, {2, 20}}};
    pelk->GetAppInvitationData();
    Pump();
    EXPECT_EQ(pelk->GetAppInvitationCountData(), (std::vector<int>{10, 20, 30, 31}));

    // Opens the guard directly, without a run of Setup; ShowTerms would otherwise be refused.
    pelk->SetIsInitialized(true);
    int shown = 0;
    // The session listens to this event too, to keep its heartbeat going behind a web view, so
    // each page opened below has to raise it.
    pelk->OnWebviewShow.Subscribe([&] { ++shown; });
    pelk->ShowTerms([](bool) {});
    pelk->ShowInquiry([](bool) {});
    pelk->ShowCouponPage([] {});
    pelk->ShowRefundPolicyView([] {});
    pelk->ShowPromotionBanner();
    pelk->ShowPromotionNews();
    EXPECT_EQ(shown, 6);
}

TEST_F(PelkTest, NotificationsFollowTheAccountAndAreRebuiltEachTime) {
    using namespace std::chrono;
    // Fixes the time at 10:00 UTC. "11:00" is then 3600 s away, the same as After, so a row gives
    // 3600 by either column.
    eng.GetDevice().SetUtcSource([] { return system_clock::time_point(sys_days{2026y / 12 / 28} + 10h); });
    std::vector<PushTableRow> rows(4);
    for (int i = 0; i < 4; ++i) {
        rows[i].PushID = i + 1;
        rows[i].Title = "Error_Popup_Title";
        rows[i].Message = "Error_PelkLoginFail";
        rows[i].After = 3600;
        rows[i].Time = "11:00";
    }
    rows[2].Time = "later";  // unparsable: skipped
    Tables::Load_Seperate(rk::tables::WriteTableFile<PushTableRow>(rows), PushTable::FileName);
    // The account source captures this by reference, so a later change reaches the next
    // registration. Its 120 s become the delay of push 4.
    std::optional<std::int64_t> exploration = 120;
    PelkManager::SetAccountSource({[](int schedule) { return schedule == 2 || schedule == 3; },
                                   [&] { return exploration; }});
    auto ids = [&] {
        std::vector<std::pair<int, std::int64_t>> got;
        for (const auto& p : kit->pushes) got.push_back({p.noticeId, p.delaySeconds});
        return got;
    };
    pelk->RegisterNotifications();
    using V = std::vector<std::pair<int, std::int64_t>>;
    EXPECT_EQ(ids(), (V{{1, 3600}, {2, 3600}, {4, 120}}));
    // The checks below index the first push, which would be undefined on an empty list.
    ASSERT_FALSE(kit->pushes.empty());
    EXPECT_EQ(kit->pushes[0].title, "Error");
    EXPECT_EQ(kit->pushes[0].message, "Sign-in failed");
    EXPECT_EQ(kit->pushes[0].groupId, "1");
    EXPECT_EQ(kit->pushes[0].iconColor, "{\"r\":252,\"g\":51,\"b\":0}");
    EXPECT_TRUE(pelk->newUserRewardAlert);
    EXPECT_TRUE(pelk->returnUserRewardAlert);

    exploration = 0;  // ends in less than a second: no notification
    pelk->RegisterNotifications();
    // The exact match shows that the earlier pushes were replaced, not added to, and that push 4
    // is gone.
    EXPECT_EQ(ids(), (V{{1, 3600}, {2, 3600}}));

    pelk->IsAgreeNotice = false;  // not agreed: nothing is touched
    pelk->RegisterNotifications();
    EXPECT_EQ(ids(), (V{{1, 3600}, {2, 3600}}));
    // The source refers to a local variable of this test and is held statically, so it must be
    // cleared before the function returns.
    PelkManager::SetAccountSource({});
}

// One kit serves the process: its answers can come after a soft restart destroyed the manager
// that asked. They do nothing then (no read or write of the gone manager, no callback).
TEST_F(PelkTest, AnAnswerAfterTheManagerIsDestroyedDoesNothing) {
    kit->badges = {pelk::PromotionBadge{}};
    // Hold keeps the answer in the kit until Release, which lets the manager be destroyed in
    // between.
    kit->Hold("GetPromotionBadges");
    int called = 0;
    pelk->GetPromotionBadgeInfo([&] { ++called; });
    kit->Hold("GetPushSetting");
    pelk->GetPushSetting();
    Pump();
    // Makes sure that the request is really pending; otherwise the rest would prove nothing.
    ASSERT_EQ(kit->HeldCount("GetPromotionBadges"), 1u);
    // From here on pelk dangles, so the test goes on through Exists() and a new Instance().
    eng.DestroyImmediate(&pelk->GetGameObject());
    EXPECT_FALSE(PelkManager::Exists());
    kit->Release("GetPromotionBadges");
    kit->Release("GetPushSetting");
    // At least one late answer was really delivered, so the zero below is not merely a lack of
    // answers.
    EXPECT_GE(kit->Pump(), 1u);
    EXPECT_EQ(called, 0);
    // The next manager on the same kit answers as usual.
    PelkManager* next = PelkManager::Instance();
    // The counter is still 0 here, so reaching 1 can only come from the new manager's request.
    next->GetPromotionBadgeInfo([&] { ++called; });
    Pump();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(next->PromotionBadges.size(), 1u);
}

}  // namespace
