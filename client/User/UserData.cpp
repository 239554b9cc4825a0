/*
 * Keeps the static room code in step with the room messages from the network. A successful create
 * or join stores the code, while a failed one, a successful leave or a banishment of this player
 * clears it. AttachEvents subscribes one shared handler object to the five messages; the object
 * has no state of its own, since the code lives in UserData.
 */
#include "client/User/UserData.h"

#include <algorithm>
#include <memory>

#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"

using rk::proto::OrDefault;

std::optional<std::string> UserData::FriendlyMatchRoomCode;

class UserData::Handlers {
public:
    static std::int64_t OwnUid() {
        // Yields 0 while there is no session or no Basic structure, so callers can compare without
        // checking for either.
        return SessionData::Exists() && SessionData::Instance()->Basic ? SessionData::Instance()->Basic->UID : 0;
    }
    void OnCreateRoomRes(const C2G::CreateRoomRes& res) {
        if (res.errorCode == MsgErrorCode::Success) {
            FriendlyMatchRoomCode = OrDefault(res.roomCode);
        } else {
            // A failed attempt also drops a code kept from an earlier room.
            FriendlyMatchRoomCode.reset();
            rk::Log::Warning("[OnCreateRoomRes] Unable to create room: <color=yellow>{}</color>",
                             rk::EnumToString(res.errorCode));
        }
    }
    void OnJoinRoomRes(const C2G::JoinRoomRes& res) {
        if (res.errorCode == MsgErrorCode::Success) {
            FriendlyMatchRoomCode = OrDefault(res.roomCode);
        } else {
            FriendlyMatchRoomCode.reset();
            rk::Log::Warning("[OnJoinRoomRes] Unable to join room: <color=yellow>{}</color>",
                             rk::EnumToString(res.errorCode));
        }
    }
    void OnLeaveRoomRes(const C2G::LeaveRoomRes& res) {
        // A refused leave keeps the code.
        if (res.errorCode == MsgErrorCode::Success) FriendlyMatchRoomCode.reset();
    }
    void OnBanishRoomPlayerSig(const C2G::BanishRoomPlayerSig& sig) {
        // The signal can name another player, in which case this player's code has to stay.
        if (sig.targetPlayerUID == OwnUid()) FriendlyMatchRoomCode.reset();
    }
    void OnBanishWaitingSlotPlayersSig(const C2G::BanishWaitingSlotPlayersSig& sig) {
        const auto& uids = OrDefault(sig.targetPlayerUIDList);
        // One signal can banish several players; the code is cleared once if this player is among
        // them.
        if (std::find(uids.begin(), uids.end(), OwnUid()) != uids.end()) FriendlyMatchRoomCode.reset();
    }
};

void UserData::AttachEvents() {
    // One handler object per process; the network manager holds it weakly.
    static const auto handlers = std::make_shared<Handlers>();
    NetworkManager* net = NetworkManager::Instance();
    // Without a network manager nothing is subscribed and nothing here tries again, so the manager
    // has to exist before this call. The static pointer above keeps the handlers alive for the
    // weak subscriptions.
    if (net == nullptr) return;
    net->Subscribe<C2G::CreateRoomRes>(handlers, &Handlers::OnCreateRoomRes);
    net->Subscribe<C2G::JoinRoomRes>(handlers, &Handlers::OnJoinRoomRes);
    net->Subscribe<C2G::LeaveRoomRes>(handlers, &Handlers::OnLeaveRoomRes);
    net->Subscribe<C2G::BanishRoomPlayerSig>(handlers, &Handlers::OnBanishRoomPlayerSig);
    net->Subscribe<C2G::BanishWaitingSlotPlayersSig>(handlers, &Handlers::OnBanishWaitingSlotPlayersSig);
}
