#pragma once
// The custom-room entry of the mode list: create a solo or a two-player room, or join one by the
// code as typed. A created or joined room opens the room page with the room's first state.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/Lobby/FriendlyMatchPopups.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "protocol/C2G/FriendlyRoom.h"

class FriendlyMatchPopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = FriendlyMatchPaths::Popup;

    engine::Ref<engine::Button> CreateSoloRoomButton, CreateDuoRoomButton;
    engine::Ref<engine::InputField> JoinRoomCodeInput;
    engine::Ref<engine::Button> JoinRoomButton;

    void OnClickCreateRoomButton(std::int32_t ruleSetId, std::int32_t battleType);
    void OnClickJoinRoomButton();
    void OnCreateRoomRes(const C2G::CreateRoomRes& res);
    void OnJoinRoomRes(const C2G::JoinRoomRes& res, const std::string& typedCode);

    // A new room's first state: map 1001, power stones and bots on at 1, nothing fixed, the
    // player alone as leader in normal slot 0 (from the account's selection).
    static FriendlyMatchScreenData CreatedRoom(const C2G::CreateRoomRes& res);
    // A joined room's first state (the fixed ascension flag is the reply's negated one).
    static FriendlyMatchScreenData JoinedRoom(const C2G::JoinRoomRes& res, const std::string& typedCode);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

void RegisterFriendlyMatchPopup();
