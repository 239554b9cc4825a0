// Friends and chat: list updates with the own entry, alerts, rooms, unread marks and the filter.
#include <gtest/gtest.h>

#include "client/System/Filter/StringFilter.h"
#include "client/User/BattleLogStructure.h"
#include "client/User/ChattingStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "tables/ConfigTable.h"

namespace usertest {
namespace friend_chat_test {
namespace {

class Friends : public LobbyFixture {
protected:
    // Returns the tags in stored order, so comparing the result checks sorting as well as
    // membership. Each entry needs a PlayerTag, because it is dereferenced unchecked.
    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        for (const auto& f : session->Friend->Friends) tags.push_back(*f.PlayerTag);
        return tags;
    }
};

TEST_F(Friends, FullListHoldsTheOwnEntrySortedByTrophies) {
    session->Pilot->Entries.push_back(PilotData(107));
    // The own entry takes its trophies from the pilots: 250 places ME between B with 300 and C
    // with 200.
    session->Pilot->Entries.back().Trophy = 250;
    GiveFriends({Friend(1, "A", 100), Friend(2, "B", 300), Friend(3, "C", 200)});
    EXPECT_EQ(Tags(), (std::vector<std::string>{"B", "ME", "C", "A"}));
    // The list has four entries, and the own one is left out of the count.
    EXPECT_EQ(session->Friend->FriendCountExceptMe(), 3);
    EXPECT_TRUE(session->Friend->IsMyFriend("ME"));
    EXPECT_FALSE(session->Friend->IsMaxFriend());  // no "FriendMax" row: 10
    ConfigTableRow max;
    max.ID = "FriendMax";
    // Both arguments describe the same 3, the second one scaled by 65,536.
    max.Value = Real(3.0f, 3 << 16);
    Load<ConfigTable>({max});
    // Only the config row changed, so the limit is looked up again on each call.
    EXPECT_TRUE(session->Friend->IsMaxFriend());
    // A reply without a list keeps only the own entry.
    Dispatch(C2G::RefreshFriendOnOfflineRes{});
    EXPECT_EQ(Tags(), (std::vector<std::string>{"ME"}));
}

TEST_F(Friends, AlertsWaitForThePlayersRecord) {
    GiveFriends({Friend(1, "A", 100)});
    std::vector<std::string> added, requested;
    session->Friend->OnFriendAddCompleted.Subscribe([&](const FriendPlayerInfo& f) { added.push_back(*f.PlayerTag); });
    session->Friend->OnReceivedFriendRequestFromOtherCompleted.Subscribe(
        [&](const FriendPlayerInfo& f) { requested.push_back(*f.PlayerTag); });
    // Stands in for the server's answer with a player's record, which is what completes a pending
    // alert.
    auto record = [&](const FriendPlayerInfo& f) {
        C2G::GetFriendInfoRes res;
        res.friendplayerInfo = f;
        Dispatch(res);
    };
    // The alert carries just the sender's uid. The friend enters the list and the event fires once
    // the matching record is handled.
    C2G::AlertFriendAcceptSig accept;
    accept.senderUID = 5;
    Dispatch(accept);
    record(Friend(5, "E", 900));
    EXPECT_EQ(Tags(), (std::vector<std::string>{"A", "ME", "E"}));  // appended, not sorted
    EXPECT_EQ(added, (std::vector<std::string>{"E"}));

    C2G::AlertFriendRequestSig request;
    request.senderUID = 6;
    Dispatch(request);
    record(Friend(6, "F", 10));
    record(Friend(6, "F", 10));  // no longer pending: dropped
    // Two identical records after one request leave one entry and one event.
    ASSERT_EQ(session->Friend->ReceivedRequests.size(), 1u);
    EXPECT_EQ(requested, (std::vector<std::string>{"F"}));

    // A profile record of a friend replaces the entry without its party state.
    C2G::GetFriendInfoDetailRes detail;
    // The profile reply has no party fields to pass on, so the replaced entry is expected to carry
    // a TeamInfo that is present but not looking for a team. The trophy count moves from 100 to
    // 111.
    FriendPlayerInfoDetail& d = rk::proto::EnsurePresent(detail.friendplayerInfo);
    d.PlayerUID = 1;
    d.PlayerTag = "A";
    d.TrophyCount = 111;
    Dispatch(detail);
    const FriendPlayerInfo* a = session->Friend->TryGetFriend(std::int64_t{1});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->TrophyCount, 111);
    EXPECT_FALSE(a->TeamInfo->isLookingForTeam);
}

TEST_F(Friends, TheOwnEntryComesAndGoesWithTheFirstFriend) {
    GiveFriends({Friend(1, "A", 100)});
    std::vector<std::string> deleted;
    session->Friend->OnFriendDeleteCompleted.Subscribe([&](const std::string& tag) { deleted.push_back(tag); });
    C2G::AlertFriendDeleteSig unknown;
    // Nobody in the list has uid 77, so the alert must neither remove an entry nor raise the
    // event.
    unknown.senderUID = 77;
    Dispatch(unknown);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"A", "ME"}));
    C2G::AlertFriendDeleteSig gone;
    // Removing the only friend takes the own entry along, and the event fires for both tags, the
    // friend's first.
    gone.senderUID = 1;
    Dispatch(gone);
    EXPECT_TRUE(session->Friend->Friends.empty());
    EXPECT_EQ(deleted, (std::vector<std::string>{"A", "ME"}));
    session->Friend->DeleteFriend("A");  // logged, nothing changes
    // The first friend added to an empty list brings the own entry back.
    session->Friend->AddFriend(Friend(2, "B", 5));
    EXPECT_EQ(Tags(), (std::vector<std::string>{"B", "ME"}));
}

TEST_F(Friends, OnlyASuccessfulLoginAsksForTheLists) {
    // Requests queued during setup are part of this number, so the checks below compare
    // differences and not totals.
    const std::size_t before = NetworkManager::Instance()->QueuedCount();
    C2G::LoginRes failed = Login();
    failed.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    Dispatch(failed);
    EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), before);
    Dispatch(Login());
    // One request for each of the two lists.
    EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), before + 2);
}

class Chat : public LobbyFixture {
protected:
    Chat() {
        StringFilterTableRow word;
        word.WordFilter = "badword";
        Load<StringFilterTable>({word});
        // The filter is static state: it is reset once the word is loaded, and again in the
        // destructor so that this word does not carry over into other tests.
        StringFilter::Reset();
        GiveFriends({Friend(1, "A", 100), Friend(2, "B", 50)});
        // Collects the text of each message the structure announces, so tests can tell a dropped
        // message from a delivered one.
        session->Chatting->OnChatReceive.Subscribe(
            [this](const SessionData::ChattingStructure::ChatMessageInfo& m) { received.push_back(m.Message); });
    }
    ~Chat() override { StringFilter::Reset(); }
    // Feeds in a friend message as if the server had sent it. Either side can be the player, which
    // covers incoming messages and the echo of own ones.
    void FriendMessage(std::int64_t from, std::int64_t to, std::string text) {
        C2G::ChatFriendSig sig;
        sig.senderUID = from;
        sig.receiverUID = to;
        sig.message = std::move(text);
        Dispatch(sig);
    }
    bool Marked(const std::string& tag) { return session->Chatting->HasNewChat(tag); }
    std::vector<std::string> received;
};

TEST_F(Chat, FriendRoomsAreMarkedByTheFriendOnly) {
    auto& chat = *session->Chatting;
    // The room is keyed by the friend's tag, and the seven letters of the filtered word become
    // seven asterisks.
    FriendMessage(1, Me, "hello badword");
    ASSERT_TRUE(chat.ChatRooms.contains("A"));
    EXPECT_TRUE(Marked("A"));
    EXPECT_EQ(chat.ChatRooms["A"].ChatMessageInfos[0].Message, "hello *******");
    EXPECT_EQ(chat.ChatRooms["A"].ChatMessageInfos[0].SenderTag, "A");

    // The player's own message lands in the partner's room and marks nothing.
    FriendMessage(Me, 2, "hi B");
    ASSERT_TRUE(chat.ChatRooms.contains("B"));
    EXPECT_FALSE(Marked("B"));
    EXPECT_EQ(chat.ChatRooms["B"].ChatMessageInfos[0].SenderTag, "ME");

    FriendMessage(42, Me, "stranger");  // not a friend: dropped
    // The player's own message is announced too, while the stranger's is absent.
    EXPECT_EQ(received, (std::vector<std::string>{"hello *******", "hi B"}));

    // Read: the room's time is its newest message's.
    deviceNow += std::chrono::minutes(5);
    FriendMessage(1, Me, "later");
    const rk::tables::DateTime newest = chat.ChatRooms["A"].ChatMessageInfos.back().RegisteredDate;
    chat.MarkAsRead("A");
    EXPECT_FALSE(Marked("A"));
    EXPECT_EQ(chat.ChatRooms["A"].LastMessageTime, newest);
    // No room has this tag, and the call has to return normally.
    chat.MarkAsRead("nobody");

    // An ex-friend's room answers false and forgets its mark.
    FriendMessage(2, Me, "bye");
    // Confirms that a mark is stored before the friend is deleted; otherwise the later check for
    // its absence would prove nothing.
    EXPECT_TRUE(chat.ChatRooms["B"].StoredMark());
    session->Friend->DeleteFriend("B");
    EXPECT_FALSE(Marked("B"));
    EXPECT_FALSE(chat.ChatRooms["B"].StoredMark());
    // The two messages are "hi B" and "bye".
    EXPECT_EQ(chat.ChatRooms["B"].ChatMessageInfos.size(), 2u);  // rooms keep their messages
}

TEST_F(Chat, PartyRoomIsMarkedByEveryMessage) {
    C2G::ChatTeamSig sig;
    // The player is the sender, and yet the party room gets marked below, unlike a friend room.
    rk::proto::EnsurePresent(sig.chatMsgInfo).senderUID = Me;
    sig.chatMsgInfo->message = "go";
    Dispatch(sig);  // no party: dropped
    EXPECT_TRUE(session->Chatting->ChatRooms.empty());
    // The same message is sent again once the party exists, and its room is keyed by the party
    // code.
    JoinParty({Member(Me, true)});
    Dispatch(sig);
    ASSERT_TRUE(session->Chatting->ChatRooms.contains("AB12"));
    EXPECT_EQ(session->Chatting->ChatRooms["AB12"].RoomType, SessionData::ChattingStructure::ChatCollectionType::Team);
    EXPECT_TRUE(Marked("AB12"));
    // A single entry shows that the message sent before joining was not announced.
    EXPECT_EQ(received, (std::vector<std::string>{"go"}));
}

class Mailbox : public LobbyFixture {};

TEST_F(Mailbox, FailedRepliesKeepTheListAndRaiseNothing) {
    auto& mail = *session->Mail;
    int updates = 0;
    mail.OnUpdate.Subscribe([&] { ++updates; });
    C2G::MailSelectListRes list;
    C2G::PMailInfo one;
    one.MailID = 4;
    // The empty element is skipped, so two elements give one mail.
    list.MailInfos = std::vector<std::optional<C2G::PMailInfo>>{one, std::nullopt};
    Dispatch(list);
    ASSERT_EQ(mail.Entries.size(), 1u);
    C2G::MailSelectListRes failed;
    failed.errorCode = MsgErrorCode::ClientErrorSendFailed;
    Dispatch(failed);
    C2G::MailReceiveRes refused;
    refused.errorCode = MsgErrorCode::ClientErrorSendFailed;
    // The refused reply carries deltas on purpose: no popup may open because of the error code,
    // not for want of rewards.
    rk::proto::EnsurePresent(refused.finalDeltas).Insert(1, RewardDeltas{});
    Dispatch(refused);
    EXPECT_EQ(mail.Entries.size(), 1u);
    // Only the first, successful list raised the event.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(popups->popups.empty());
    // A received mail plays its rewards and asks again; the list stays until the reply.
    const std::size_t queued = NetworkManager::Instance()->QueuedCount();
    // The same reply with nothing but its code changed now opens the popup and queues one new
    // request.
    refused.errorCode = MsgErrorCode::Success;
    Dispatch(refused);
    EXPECT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), queued + 1);
    EXPECT_EQ(mail.Entries.size(), 1u);
    C2G::QueryBattleHistoryRes history;
    history.errorCode = MsgErrorCode::ClientErrorSendFailed;
    // The failed reply does carry one battle, so an empty log shows that the error code is checked
    // before the list is used.
    history.teamBattleHistoryList = std::vector<std::optional<UITeamBattleHistory>>{UITeamBattleHistory{}};
    Dispatch(history);
    EXPECT_TRUE(session->BattleLog->Entries.empty());
}

}  // namespace
}  // namespace friend_chat_test
}  // namespace usertest
