// The linked-account manager: its empty requests and the outcome of each reply.
#include <gtest/gtest.h>

#include "client/System/Managers/DunmothManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/User/BasicStructure.h"
#include "protocol/records/RecordAccess.h"
#include "client/User/tests/UserFixture.h"
#include "platform/base/Log.h"

namespace dunmoth_manager_test {
namespace {

// Calls the linked-account manager's requests and reply handlers directly with hand-built records,
// so no server takes part. The fixture gives the account the id "old" and collects what the
// manager emits: toast texts through the static toast hook, and connect and disconnect events as
// counters. Opened pages and the clipboard are read from the engine's device instead. The requests
// are expected to leave all of these untouched, while a reply's error code decides which of them
// change. Replies are checked straight after the handler returns, with no frame stepped in
// between.
class Dunmoth : public usertest::UserFixture {
protected:
    Dunmoth() {
        // The hook is static and captures this fixture, so the destructor has to take it out
        // again. The duration is checked inside the hook, which covers each toast of each test
        // without repeating it there.
        DunmothManager::SetToast([this](const std::string& text, float seconds) {
            toasts.push_back(text);
            EXPECT_EQ(seconds, 2.0f);
        });
        manager = DunmothManager::Instance();
        manager->OnDunmothConnected.Subscribe([this] { ++connected; });
        manager->OnDunmothDisconnected.Subscribe([this] { ++disconnected; });
        // A known starting id lets a test tell "left alone" from "replaced": a successful connect
        // reply turns it into "dm-42", a refused one leaves "old".
        session->Basic->DunmothId = "old";
    }
    // Without this the static hook would keep a lambda pointing at a destroyed fixture, and the
    // next toast would write into freed memory.
    ~Dunmoth() override { DunmothManager::SetToast(nullptr); }

    DunmothManager* manager = nullptr;
    std::vector<std::string> toasts;
    int connected = 0;
    int disconnected = 0;
};

TEST_F(Dunmoth, TheRequestsSendNothingAndChangeNothing) {
    int callbacks = 0;
    manager->PreDunmothAuthRequest(true);
    manager->EstablishDunmothConnection();
    manager->ShowForceConnectPopup();
    manager->ForceConnect();
    // Both callbacks raise the same counter, as does the one below, so a single check for 0 shows
    // that none of them ran.
    manager->ConnectDunmothAuthRequest([&] { ++callbacks; }, [&] { ++callbacks; });
    manager->DisconnectDunmothAuthRequest();
    manager->SendGrimoireToDunmoth([&](bool) { ++callbacks; });
    manager->OnErrorConnectDunmothSig(C2G::ErrorConnectDunmothAuthSig{});
    manager->OnDeepLinkActivated("rakmoor://dunmoth?code=1");
    // Three frames give work put off to a later frame the chance to show up before the checks.
    Frames(3);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(manager->needConnectDunmothAuthRequest);
    EXPECT_EQ(session->Basic->DunmothId, "old");
    // Both counters only go up, so a sum of 0 means that neither event fired.
    EXPECT_EQ(connected + disconnected, 0);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), 0u);
    EXPECT_TRUE(eng.GetDevice().OpenedUrls().empty());
    EXPECT_NE(VexoManager::Instance(), nullptr);
}

TEST_F(Dunmoth, PreAuthorisationSuccessKeepsTheFlagAndOpensThePage) {
    C2G::PreDunmothAuthRes res;
    // The error code keeps its default here, which the handler takes as success.
    res.authReqUrl = "https://dunmoth.invalid/auth?s=1";
    manager->OnPreDunmothAuthRes(res, true);
    EXPECT_TRUE(manager->needConnectDunmothAuthRequest);
    EXPECT_EQ(eng.GetDevice().OpenedUrls(), std::vector<std::string>{"https://dunmoth.invalid/auth?s=1"});

    // Capturing starts after the first success, so both later checks see lines from the failed
    // reply and the reply without a page only.
    rk::LogCapture log;
    res.errorCode = MsgErrorCode::DUNMOTH_NEED_AUTHORIZATION;
    // The failed reply passes false, yet the flag stays true from the call before: a failure does
    // not write the flag. The page count also stays at 1.
    manager->OnPreDunmothAuthRes(res, false);
    EXPECT_TRUE(manager->needConnectDunmothAuthRequest);
    EXPECT_EQ(eng.GetDevice().OpenedUrls().size(), 1u);
    EXPECT_TRUE(log.Contains("ServerError : DUNMOTH_NEED_AUTHORIZATION"));
    // A success without a page opens nothing and says so.
    res.errorCode = MsgErrorCode::Success;
    res.authReqUrl.reset();
    manager->OnPreDunmothAuthRes(res, true);
    EXPECT_EQ(eng.GetDevice().OpenedUrls().size(), 1u);
    EXPECT_TRUE(log.Contains("no page to open"));
}

TEST_F(Dunmoth, ConnectReplies) {
    struct Row {
        MsgErrorCode code;
        int fails;
        int forces;
        const char* dunmothId;  // the account's id afterwards
        int connected;
        const char* log;
    } rows[] = {
        {MsgErrorCode::Success, 0, 0, "dm-42", 1, nullptr},
        {MsgErrorCode::DUNMOTH_AUTH_ALREADY_ANOTHER_CONNECTED, 0, 1, "old", 0, "[forceConnectCallback]"},
        {MsgErrorCode::DUNMOTH_NOT_CONNECTED_USER, 1, 0, "old", 0, "ServerError : DUNMOTH_NOT_CONNECTED_USER"},
    };
    // The reply carries "dm-42" in each row, so the code alone decides whether the account takes
    // it. Success stores it, copies it to the clipboard and fires the event; "already another
    // connected" calls only the force callback; the remaining code calls only the fail callback.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.code));
        // The success row leaves "dm-42" behind, so the id, the counter and the toasts are set
        // back before each row.
        session->Basic->DunmothId = "old";
        connected = 0;
        toasts.clear();
        int fails = 0;
        int forces = 0;
        rk::LogCapture log;
        C2G::ConnectDunmothAuthRes res;
        res.errorCode = row.code;
        res.dunmothId = "dm-42";
        manager->OnConnectDunmothAuthRes(res, [&] { ++fails; }, [&] { ++forces; });
        EXPECT_EQ(fails, row.fails);
        EXPECT_EQ(forces, row.forces);
        EXPECT_EQ(session->Basic->DunmothId, row.dunmothId);
        EXPECT_EQ(connected, row.connected);
        if (row.log) {
            EXPECT_TRUE(log.Contains(row.log));
        }
        if (row.connected) {
            EXPECT_EQ(eng.GetDevice().Clipboard(), "dm-42");
            EXPECT_EQ(toasts, std::vector<std::string>{"Dunmoth ID has been copied to clipboard:\ndm-42"});
        } else {
            EXPECT_TRUE(toasts.empty());
        }
    }
}

TEST_F(Dunmoth, ForceDisconnectDisconnectAndGrimoireReplies) {
    rk::LogCapture log;
    C2G::ForceDisconnectDunmothAuthRes force;
    manager->OnForceDisconnectDunmothAuthRes(force);
    EXPECT_TRUE(toasts.empty());
    force.errorCode = MsgErrorCode::DUNMOTH_FORCE_EXIST_SESSION;
    manager->OnForceDisconnectDunmothAuthRes(force);
    EXPECT_EQ(toasts.size(), 1u);  // the localised "Dunmoth_Toast_Online"
    // The toast count stays at 1 from the step before: this code is reported in the log only.
    force.errorCode = MsgErrorCode::DUNMOTH_FAILED_GET_SESSION;
    manager->OnForceDisconnectDunmothAuthRes(force);
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(log.Contains("DUNMOTH_FAILED_GET_SESSION"));

    C2G::DisconnectDunmothAuthRes off;
    off.errorCode = MsgErrorCode::DUNMOTH_NOT_CONNECTED_USER;
    off.dunmothId = "";
    manager->OnDisconnectDunmothAuthRes(off);
    EXPECT_EQ(session->Basic->DunmothId, "old");
    EXPECT_EQ(disconnected, 0);
    // The same record goes in a second time with only its code changed, which shows that the id
    // and the disconnect event depend on the code.
    off.errorCode = MsgErrorCode::Success;
    manager->OnDisconnectDunmothAuthRes(off);
    EXPECT_EQ(session->Basic->DunmothId, "");
    EXPECT_EQ(disconnected, 1);

    std::vector<bool> outcomes;
    C2G::SendGrimoireToDunmothRes grimoire;
    manager->OnSendGrimoireToDunmothRes(grimoire, [&](bool ok) { outcomes.push_back(ok); });
    grimoire.errorCode = MsgErrorCode::DUNMOTH_NEED_AUTHORIZATION;
    manager->OnSendGrimoireToDunmothRes(grimoire, [&](bool ok) { outcomes.push_back(ok); });
    // The callback runs for both replies, with true for the default code and false for the error,
    // in the order of the calls.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Contains("[Dunmoth] SendGrimoireToDunmoth Success"));
}

}  // namespace

}  // namespace dunmoth_manager_test
