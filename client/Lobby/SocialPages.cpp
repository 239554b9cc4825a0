/*
 * Carries out two moves away from a friend's entry: to the profile screen, once the server has
 * answered with that player's detail, and to the lobby's chat room, by rewriting the lobby's view
 * data in the screen history. Also holds the single hook that hears about a rename. Each move
 * gives up when the manager or history entry it depends on is absent.
 */
#include "client/Lobby/SocialPages.h"

#include <memory>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/UIController.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Friend.h"

namespace SocialPages {

void GotoProfile(const FriendPlayerInfo& entry, const std::function<void()>& closeMenu) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // Without a loaded account this is 0. The value decides whether the entry is the player's own
    // and is also sent as the asking player.
    const std::int64_t me = session != nullptr && session->Basic ? session->Basic->UID : 0;
    if (entry.PlayerUID == me) {
        if (closeMenu) closeMenu();
        return;
    }
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::GetFriendInfoDetailReq req;
    req.playerUID = me;
    req.friendPlayerUID = entry.PlayerUID;
    NetworkManagerExtensions::SendWithBlocking<C2G::GetFriendInfoDetailRes>(*net, req, [](const C2G::GetFriendInfoDetailRes& res) {
        if (res.errorCode != MsgErrorCode::Success) return;
        auto data = std::make_shared<ProfileScreenData>();
        data->playerInfo = res.friendplayerInfo;
        if (!data->playerInfo) {
            rk::Log::Warning("[FriendScreen.GotoProfile] the reply holds no player detail");
            return;
        }
        LobbyPages::OpenScreen(LobbyScreenPaths::Profile, data);
    });
}

std::function<void(const std::string&)>& UsernameChanged() {
    // One slot for the whole program: the caller assigns through the returned reference, and a new
    // assignment replaces the previous listener.
    static std::function<void(const std::string&)> hook;
    return hook;
}

void GotoChatting(const std::string& playerTag, std::int64_t playerUID) {
    UIController* ui = UIController::Instance();
    const std::int32_t pos = UIController::FindScreenFromHistory<LobbyScreen>();
    if (ui == nullptr || pos < 0) {
        rk::Log::Warning("[FriendScreen.GotoChatting] no lobby page in the history");
        return;
    }
    std::shared_ptr<LobbyScreenData> data;
    // The history entry may hold view data of another type. The failed cast then counts as no
    // data, and a fresh LobbyScreenData takes its place.
    try {
        data = UIController::GetViewDataInHistory<LobbyScreenData>(pos);
    } catch (const std::bad_cast&) {
        data.reset();
    }
    if (!data) data = std::make_shared<LobbyScreenData>();
    data->chattingPanelStatus = ChattingPanelStatus::Chatting;
    data->chattingPanelTag = playerTag;
    data->chattingPlayerUID = playerUID;
    data->chatCollectionType = ChatCollectionType::Friend;
    // The data must be stored before MoveTo, so that the lobby finds the chat target when it is
    // shown again.
    UIController::ChangeViewDataInHistory(pos, data);
    ui->MoveTo(pos);
}

}  // namespace SocialPages
