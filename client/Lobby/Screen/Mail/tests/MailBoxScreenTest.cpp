// The mailbox on the fake game server: entering asks for the list, the rows come in reverse list
// order with their texts as the locale flag says, an empty list shows only the empty text, a
// receive asks for that mail; a failed list leaves the rows.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/Lobby/Screen/Mail/MailBoxScreen.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/User/MailStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "protocol/C2G/Catalogue.h"
#include "tests/support/FakeGameServer.h"

namespace {

using namespace std::chrono_literals;

C2G::PMailInfo Mail(std::int64_t id, const char* title, const char* desc, bool locale) {
    C2G::PMailInfo m;
    m.MailID = id;
    m.Title = title;
    m.Desc = desc;
    m.isLocale = locale;
    m.RegDate = rk::proto::Timestamp::Utc(2026, 12, 14, 9, 5, 7);
    return m;
}

C2G::MailSelectListRes List(std::vector<C2G::PMailInfo> mails) {
    C2G::MailSelectListRes res;
    auto& list = rk::proto::EnsurePresent(res.MailInfos);
    for (auto& m : mails) list.emplace_back(std::move(m));
    return res;
}

class MailBoxTest : public usertest::LobbyFixture {
protected:
    MailBoxTest() {
        static const bool registered = (RegisterMailBoxScreen(), true);
        (void)registered;
        C2G::LinkCatalogue();
        usertest::LoadTexts({{"Mail_Welcome_Title", "Welcome!"}});
        screen = InstancePool::Fetch<MailBoxScreen>(MailBoxScreen::ResourcePath, InstancePool::Category::Outgame);
        auto connect = NetworkManager::Instance()->Connect("127.0.0.1", server.Port());
        EXPECT_TRUE(StepUntil([&] { return connect.IsReady(); }));
    }
    bool StepUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (const auto& row : screen->Rows()) out.push_back(row->TitleText->GetText());
        return out;
    }
    std::size_t Sent(MsgType type) const {
        std::size_t n = 0;
        for (const auto& f : server.Frames()) n += f.msgType == type ? 1 : 0;
        return n;
    }
    rk::testing::FakeGameServer server;
    MailBoxScreen* screen = nullptr;
};

TEST_F(MailBoxTest, RowsInReverseOrderWithTheirTexts) {
    server.ReplyTo(MsgType::CtoG_MailSelectListReq,
                   List({Mail(1, "Mail_Welcome_Title", "Mail_Welcome_Desc", true), Mail(2, "Season reward", "For you", false),
                         Mail(3, "C", "", false)}));
    screen->OnEnter();
    ASSERT_TRUE(StepUntil([&] { return screen->Rows().size() == 3; }));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"C", "Season reward", "Welcome!"}));
    EXPECT_FALSE(screen->EmptyListText->ActiveSelf());
    const ReceivedMailElement& welcome = *screen->Rows()[2];
    EXPECT_EQ(screen->Rows()[1]->DescriptionText->GetText(), "For you");
    EXPECT_EQ(welcome.RegisteredDate->GetText(), "12/14/2026 09:05:07");
    // A localised key without a translation shows the text system's fallback, not the key's row.
    EXPECT_NE(welcome.DescriptionText->GetText(), "");
    // Receive: the request names the mail; a second press sends a second request.
    server.ReplyTo(MsgType::CtoG_MailSelectListReq, List({}));
    screen->Rows()[0]->MailReceiveButton->onClick.Invoke();
    screen->Rows()[0]->MailReceiveButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Sent(MsgType::CtoG_MailReceiveReq) == 2; }));
    for (const auto& f : server.Frames())
        if (f.msgType == MsgType::CtoG_MailReceiveReq) {
            auto msg = f.Decode();
            ASSERT_NE(msg, nullptr);
            EXPECT_EQ(static_cast<const C2G::MailReceiveReq&>(*msg).MailID, 3);
        }
    // The next list is empty: only the empty text.
    session->Mail->Refresh();
    ASSERT_TRUE(StepUntil([&] { return screen->Rows().empty(); }));
    EXPECT_TRUE(screen->EmptyListText->ActiveSelf());
}

TEST_F(MailBoxTest, AFailedListKeepsTheRowsAndExitStopsReloading) {
    screen->OnEnter();
    Dispatch(List({Mail(1, "A", "", false), Mail(2, "B", "", false)}));
    ASSERT_EQ(Titles(), (std::vector<std::string>{"B", "A"}));
    C2G::MailSelectListRes failed;
    failed.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    Dispatch(failed);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "A"}));
    screen->OnExit();
    Dispatch(List({Mail(3, "C", "", false)}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "A"}));
    // A date outside the calendar shows nothing.
    rk::proto::Timestamp bad;
    bad.ticks = -5;
    EXPECT_EQ(MailDateText(bad), "");
}

}  // namespace
