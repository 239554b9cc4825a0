/*
 * Prepares a user session for lobby tests and makes its visible effects easy to compare as
 * strings. The constructor sets the player's identity, loads the toast texts and subscribes to the
 * team events, which append short words to a shared log. Tests then feed in records made by the
 * static builders, either dispatched as a server answer or handed straight to the team structure.
 * What comes out is read from that log and from the toasts kept by the popup fake, so a test
 * clears both when it wants to see just its next step.
 */
#pragma once
// The user fixture with the texts of the lobby toasts, an own identity and helpers that build
// friends, members and candidates, and a log that records the change events in order.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/User/BasicStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/TeamStructure.h"
#include "client/User/tests/UserFixture.h"
#include "protocol/records/RecordAccess.h"
#include "tables/TextTables.h"

namespace usertest {

// Language rows whose text in every language is the given text.
inline void LoadTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    std::vector<LanguageTableRow> rows;
    for (const auto& [key, text] : texts) {
        LanguageTableRow r;
        r.Key = key;
        // The same text in all eight columns makes an expected toast independent of the language
        // in use.
        r.Korean = r.English = r.Thai = r.ChineseTraditional = r.Japanese = r.Spanish = r.Portuguese = r.Indonesian = text;
        rows.push_back(r);
    }
    Load<LanguageTable>(rows);
}

class LobbyFixture : public UserFixture {
protected:
    static constexpr std::int64_t Me = 9001;

    LobbyFixture() {
        // Written straight into the session, so tests that never dispatch a login still have an
        // identity.
        session->Basic->UID = Me;
        session->Basic->Tag = "ME";
        session->Basic->Name = "Myself";
        // Keys shown as themselves, and three formatted ones.
        std::vector<std::pair<std::string, std::string>> texts{{"SystemChatting_Team2", "{0} joined"},
                                                              {"System_Invite_Cancel_Reject", "{0} declined"},
                                                              {"System_JoinRequest_Fail_Rejected", "{0} refused"}};
        // These keys are their own text, so a test can name the key it expects in a toast. Only
        // the three formatted rows above need real wording, to show what was put into {0}.
        for (const char* key : {
            "System_Invite_Send", "System_Invite_Fail_Invitation", "System_Invite_Fail_SendLimit",
            "System_Invite_Fail_Error", "System_JoinRequest_Send", "System_Invite_Fail_Exist",
            "System_Team_Fail_ReceiveLimit", "System_Team_Fail_Error", "System_Invite_Cancel_Host",
            "System_Invite_Fail_Full", "System_JoinRequest_Fail_Expired", "System_Team_Kicked",
            "System_Team_LeaderChange", "RankGame_Toast_RankSeasonStart", "System_Shop_Fail_Already",
            "System_Shop_Fail_Common", "Error_Popup_Title"})
            texts.emplace_back(key, key);
        LoadTexts(texts);
        auto& team = *session->Team;
        // The handlers capture this, so the team must not raise events after the fixture is gone.
        team.OnTeamUpdated.Subscribe([this] { events.push_back("Team"); });
        team.OnPersonalRequestsUpdated.Subscribe([this] { events.push_back("Personal"); });
        team.OnReceivedRequestsUpdated.Subscribe([this] { events.push_back("Received"); });
        team.OnJoinedTeam.Subscribe([this] { events.push_back("Joined"); });
        // The code is read while the event is being raised, so an entry such as "Left:PQ7" also
        // shows that the team still knows its code at that moment.
        team.OnLeftFromTeam.Subscribe([this] { events.push_back("Left:" + session->Team->TeamCode()); });
        team.OnTeamMemberOffline.Subscribe([this](const C2G::TeamMemberOnOfflineSig&) { events.push_back("Offline"); });
    }

    static FriendPlayerInfo Friend(std::int64_t uid, std::string tag, int trophies, bool online = true, bool looking = false) {
        FriendPlayerInfo f;
        f.PlayerUID = uid;
        f.PlayerTag = std::move(tag);
        f.PlayerName = "name" + std::to_string(uid);
        f.TrophyCount = trophies;
        f.IsOnline = online;
        // TeamInfo is made present for each friend, even when looking is false.
        rk::proto::EnsurePresent(f.TeamInfo).isLookingForTeam = looking;
        return f;
    }
    void GiveFriends(const std::vector<FriendPlayerInfo>& friends) {
        // Goes through Dispatch like a server answer, so the friend list is filled by the client's
        // own handler.
        C2G::GetFriendInfoListRes res;
        auto& list = rk::proto::EnsurePresent(res.FriendPlayerInfos);
        for (const auto& f : friends) list.emplace_back(f);
        Dispatch(res);
    }
    static TeamMemberInfo Member(std::int64_t uid, bool leader = false, int pilot = 107) {
        TeamMemberInfo m;
        m.playerUID = uid;
        m.name = "member" + std::to_string(uid);
        m.isLeader = leader;
        rk::proto::EnsurePresent(m.pilotInfo).PilotMasterID = pilot;
        return m;
    }
    static TeamMemberCandidateInfo Candidate(std::int64_t uid) {
        TeamMemberCandidateInfo c;
        c.playerUID = uid;
        c.name = "candidate" + std::to_string(uid);
        return c;
    }
    // A party "ab12" of the given members (the first is the leader).
    void JoinParty(const std::vector<TeamMemberInfo>& members) {
        TeamInfo info;
        info.teamCode = "ab12";
        auto& map = rk::proto::EnsurePresent(info.teamMembers);
        // Members are keyed by their UID. Who leads is decided by the isLeader flag that the
        // caller gives through Member(uid, true), not set here.
        for (const auto& m : members) map.Insert(m.playerUID, m);
        session->Team->OnGetTeamSpecificInfo(info);
        // Drops the events of joining itself, so a test sees just what happens afterwards.
        events.clear();
    }
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> out;
        // The suffix makes the lobbyOnly flag part of the compared text.
        for (const auto& t : popups->toasts) out.push_back(t.text + (t.lobbyOnly ? " [lobby]" : ""));
        return out;
    }

    std::vector<std::string> events;
};

}  // namespace usertest
