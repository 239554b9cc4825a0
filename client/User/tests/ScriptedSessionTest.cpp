// A scripted session over the fake game server (real frames): login, reconnect, then pushes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/User/BasicStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/TrophyStructure.h"
#include "client/User/tests/UserFixture.h"
#include "platform/engine/StoredSettings.h"
#include "protocol/C2G/Catalogue.h"
#include "tests/support/FakeGameServer.h"

namespace usertest {
namespace scripted_session_test {
namespace {

using namespace std::chrono_literals;
using rk::testing::FakeGameServer;

// Engine, session and server all belong to one test. The test body drives the engine itself
// through StepUntil, so the lines below run in a fixed order: prepare a reply, send the request,
// step until the effect shows, then check.
class ScriptedSession : public UserFixture {
protected:
    // The message catalogue is linked before the test body sends or receives any frame.
    ScriptedSession() { C2G::LinkCatalogue(); }
    // The condition is checked before the time limit, so one that already holds costs no step. The
    // limit is five seconds of real time, not engine time, and the short sleep leaves the socket
    // traffic real time to arrive between steps.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // The task is taken by value and stays alive while the engine steps. The lambda may hold it by
    // reference because StepUntil returns before this function does.
    template <typename T>
    T Await(tasks::Task<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsReady(); }));
        return task.GetResult();
    }
    FakeGameServer server;
};

TEST_F(ScriptedSession, LoginReconnectAndPushesFillTheModel) {
    TrophyLeagueTableRow road;
    road.UnitId = -1;
    road.Step = 2;
    // The two pilots sent below bring 120 + 30 = 150 trophies, which is past this row's 100. The
    // expected number of open rewards then equals the row's Step, 2.
    road.Trophy = 100;
    Load<TrophyLeagueTable>({road});
    EmoticonTableRow emoticon;
    emoticon.EmoticonID = 11;
    emoticon.ReleaseState = 2;
    Load<EmoticonTable>({emoticon});

    C2G::LoginRes login = Login();
    login.ServerDate = DeviceTime(3600);
    login.token = "session-token";
    PlayerInfo& info = *login.playerInfo;
    info.playerUID = 9001;
    info.name = "Default_Name";
    auto& pilots = rk::proto::EnsurePresent(info.pilots);
    pilots.Insert(107, PilotRecord(107, 1, 0, 120));
    pilots.Insert(108, PilotRecord(108, 0, 40, 30));  // over its pieces
    // The value is a mask of slots: 1 + 64 = 65 puts emoticon 11 into slot 1 and slot 64, and both
    // are read back below.
    info.emoticonMasterIDs = rk::proto::WireMap<std::int32_t, std::int32_t>{{11, 1 + 64}};
    C2G::PExplorationSlot slot;
    slot.slotIndex = 0;
    slot.state = 1;
    // The server's present is 3600 seconds ahead of the device, so this slot still has 600 seconds
    // to run. GetExplorationSlotOnDue is expected to return it all the same.
    slot.endTime = DeviceTime(3600 + 600);
    info.explorationSlots = std::vector<std::optional<C2G::PExplorationSlot>>{slot};
    // The reply has to be registered before the request goes out, since the server answers with
    // what it holds.
    server.ReplyTo(MsgType::CtoG_LoginReq, login);

    NetworkManager* net = NetworkManager::Instance();
    ASSERT_TRUE(Await(net->Connect("127.0.0.1", server.Port())));
    const C2G::LoginRes got = Await(net->SendAndReceive<C2G::LoginRes>(C2G::LoginReq{}));
    EXPECT_EQ(got.errorCode, MsgErrorCode::Success);
    // The waiter continues after every structure applied the reply.
    EXPECT_EQ(session->Basic->UID, 9001);
    EXPECT_EQ(session->Basic->Name, "");
    EXPECT_EQ(session->Basic->Token, "session-token");
    EXPECT_NEAR(static_cast<double>(session->Time->UtcNowTicks() - DeviceTime(3600).ticks), 0.0,
                static_cast<double>(Timestamp::TicksPerSecond));
    EXPECT_EQ(session->Pilot->Entries.size(), 2u);
    EXPECT_FALSE(eng.Settings().HasKey("R:42:Pilot"));  // a login marks nothing
    // Default skins of the added units are owned and not marked.
    EXPECT_EQ(session->Item->UnitSkins, (std::vector<std::int32_t>{1071, 1081}));
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::PilotSkin));
    EXPECT_EQ(session->Emoticon->GetEmoticonIdBySlot(64), 11);
    EXPECT_EQ(session->Emoticon->GetEmoticonIdBySlot(1), 11);
    EXPECT_EQ(session->Trophy->TotalTrophy(), 150);
    EXPECT_EQ(session->Trophy->CountRemainingTrophyRewards(-1), 2);
    ASSERT_NE(session->Exploration->GetExplorationSlotOnDue(), nullptr);

    // A reconnect that lists only 108: 107 keeps its entry; 108 is marked new now.
    C2G::ReconnectRes reconnect;
    rk::proto::EnsurePresent(rk::proto::EnsurePresent(reconnect.playerInfo).pilots)
        .Insert(108, PilotRecord(108, 0, 45, 30));
    server.ReplyTo(MsgType::CtoG_ReconnectReq, reconnect);
    Await(net->SendAndReceive<C2G::ReconnectRes>(C2G::ReconnectReq{}));
    EXPECT_EQ(session->Pilot->Entries.size(), 2u);
    EXPECT_EQ(session->Basic->Token, "session-token");
    // The stored marks are ids that each follow a comma. The whole text is ",108" because the
    // login wrote nothing under this key.
    EXPECT_EQ(eng.Settings().GetString("R:42:Pilot"), ",108");

    // Pushes.
    C2G::ChangeSkinSig skins;
    skins.skinMasterIDs = rk::proto::OrderedSet<std::int32_t>{1082};
    server.Push(skins);
    // A push has no task to await, so its visible effect on the model is the signal that it was
    // handled.
    ASSERT_TRUE(StepUntil([&] { return session->Item->HasSkin(1082); }));
    EXPECT_EQ(eng.Settings().GetString("R:42:PilotSkin"), ",1082");

    // A completion reply with two rewarded items: two popups, one after the other.
    C2G::CompleteExplorationRes done;
    C2G::PExplorationSlot after = slot;
    // State 0 is what takes the slot out of GetExplorationSlotOnDue, which returns null once this
    // reply is applied.
    after.state = 0;
    done.slotInfo = std::vector<std::optional<C2G::PExplorationSlot>>{after};
    auto& deltas = rk::proto::EnsurePresent(done.finalDeltas);
    deltas.Insert(1, RewardDeltas{});
    deltas.Insert(2, RewardDeltas{});
    server.ReplyTo(MsgType::CtoG_CompleteExplorationReq, done);
    session->Exploration->CompleteExploration(0);
    ASSERT_TRUE(StepUntil([&] { return popups->popups.size() == 1; }));
    EXPECT_EQ(session->Exploration->GetExplorationSlotOnDue(), nullptr);
    // Five more steps pass with the first popup open, which shows that the second waits for the
    // close and not for a number of frames.
    for (int i = 0; i < 5; ++i) eng.Step(0.02);
    EXPECT_EQ(popups->popups.size(), 1u);
    popups->popups[0]->Close();
    ASSERT_TRUE(StepUntil([&] { return popups->popups.size() == 2; }));
    EXPECT_EQ(popups->popups[1]->itemId, 2);
}

}  // namespace
}  // namespace scripted_session_test
}  // namespace usertest
