/*
 * Turns short calls into table rows and server records, loads them into the client's tables and
 * session, and steps the engine until the client and the fake server have exchanged what a case
 * waits for. The screen builds its tabs from that data when it is entered, so a case loads its
 * schedule and records before OpenScreen, or rebuilds the tabs afterwards. Connect is needed just
 * for cases whose taps must reach the server.
 */
#pragma once
// The event screen's fixture: the event tables of the cases, the account's event records, a fake
// game server the claims reach, and the screen's prefabs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "client/Lobby/Screen/Event/EventScreen.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/User/EventStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/records/RecordAccess.h"
#include "tables/EventTables.h"
#include "tests/support/FakeGameServer.h"

namespace eventtest {

using namespace std::chrono_literals;
using rk::tables::DateTime;
using rk::tables::DateTimeKind;

inline DateTime Utc(int y, int m, int d) { return DateTime(y, m, d, 0, 0, 0, DateTimeKind::Utc); }

// Left at their defaults, the dates stay zero, which the screen treats as an event that always
// runs.
inline EventScheduleTableRow Schedule(int id, ::EventType type, int order, DateTime start = {}, DateTime end = {}) {
    EventScheduleTableRow r;
    r.Id = id;
    r.EventType = type;
    r.Order = order;
    r.Name = "Event_Name_" + std::to_string(id);
    r.StartDate = start;
    r.EndDate = end;
    return r;
}

// progress is the last step reached and claimed the last step taken: Record(2, 3, 1) leaves steps
// 2 and 3 to claim.
inline RakmEvent Record(int id, int progress, int claimed) {
    RakmEvent e;
    e.eventMasterID = id;
    e.eventProgress = progress;
    e.eventRewardStep = claimed;
    return e;
}

class EventFixture : public usertest::LobbyFixture {
protected:
    EventFixture() {
        // A fixture is built for every test, but the static initialiser runs the registration once
        // per process.
        static const bool registered = (RegisterEventScreen(), true);
        (void)registered;
        C2G::LinkCatalogue();
        usertest::LoadTexts({{"UI_Time_Day", "Day {0}"}, {"TextTrophyRewardDesc", "Claim the earlier reward first"},
                             {"Toast_MissionCompleted", "Done"}, {"Dunmoth_Toast_ConnectFirst", "Link first"},
                             {"Event_ToastMsg_NFT_NotOwned", "Not owned"}, {"Event_ToastMsg_NFT_Already", "Already"},
                             {"EventCondition_Kill", "Defeat {0} foes"}});
        // Attendance (types 1-3) rewards: three steps each, the third highlighted.
        std::vector<EventDataTableRow> data;
        for (int group = 1; group <= 3; ++group)
            for (int step = 1; step <= 3; ++step) {
                EventDataTableRow r;
                // Ids run 11 to 13, 21 to 23 and 31 to 33, so no two rows collide.
                r.Id = group * 10 + step;
                r.Group = group;
                r.Step = step;
                r.RewardId = 1;
                r.RewardAmount = 100 * step;
                r.RewardUIType = step == 3 ? 1 : 0;
                data.push_back(r);
            }
        usertest::Load<EventDataTable>(data);
    }
    void LoadSchedule(const std::vector<EventScheduleTableRow>& rows) { usertest::Load<EventScheduleTable>(rows); }
    void Connect() {
        auto connect = NetworkManager::Instance()->Connect("127.0.0.1", server.Port());
        EXPECT_TRUE(StepUntil([&] { return connect.IsReady(); }));
    }
    // The condition is checked before the deadline, so one that already holds returns true without
    // a step. The five seconds are real time, while each pass moves the engine by 0.02.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    std::size_t Sent(MsgType type) const {
        std::size_t n = 0;
        for (const auto& f : server.Frames()) n += f.msgType == type ? 1 : 0;
        return n;
    }
    // Steps a few frames so that a request that would have gone out has reached the server.
    void Settle() {
        // Twenty frames are 0.4 of engine time and at least 20 ms of real time.
        for (int i = 0; i < 20; ++i) {
            eng.Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
    }
    EventScreen* OpenScreen(std::shared_ptr<EventScreenData> data = {}) {
        auto* screen = InstancePool::Fetch<EventScreen>(EventScreen::ResourcePath, InstancePool::Category::Outgame);
        EXPECT_NE(screen, nullptr);
        // A gtest ASSERT cannot be used in a function that returns a value, so the null goes back
        // for the caller to assert on.
        if (screen == nullptr) return nullptr;
        if (data) screen->SetViewData(data);
        screen->OnEnter();
        return screen;
    }
    static std::vector<std::int32_t> Ids(const EventScreen& screen) {
        std::vector<std::int32_t> out;
        for (const EventToggle* t : screen.Toggles()) out.push_back(t->EventId);
        return out;
    }
    static std::int32_t Shown(const EventScreen& screen) {
        return screen.CurrentCategory() ? screen.CurrentCategory()->Id : -1;
    }

    // Each test gets its own fixture and so its own server, which is why Sent counts from zero.
    rk::testing::FakeGameServer server;
};

}  // namespace eventtest
