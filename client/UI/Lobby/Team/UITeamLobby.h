#pragma once
// The party around the own pilot on the lobby page: two slots for the other members (or a
// pending invitation, a sent join request, the empty slot that opens the party popup), the own
// ready state, the party code with its copy and leave buttons, and the received-requests badge.
// Everything follows the party data (SessionData::TeamStructure) and the match manager's state.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/Lobby/LobbyAttachments.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/PartyPushes.h"
#include "protocol/records/SocialRecords.h"

class ModelRenderer;
class GuideBubble;

// The popup of one member slot: profile, friend request, kick.
class UITeamMemberPopup : public engine::Component {
public:
    std::int64_t uid = 0;
    engine::Ref<engine::GameObject> FriendAddButton, KickButton;
    engine::Ref<GuideBubble> Bubble;
    engine::Ref<engine::Button> ProfileButton;

    void Setup(std::int64_t targetUid);
    void SetInActive();
    void OnClick_Kick();
    void OnClick_Profile();
    void OnClick_Friend();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void UpdateKick();
    rk::EventToken stateToken_ = 0;
};

class UITeamMemberSlot : public engine::Component {
public:
    struct UIMember {
        engine::Ref<engine::GameObject> gameObejct;
        engine::Ref<engine::Button> MemberButton;
        engine::Ref<engine::Text> UserName;
        engine::Ref<engine::GameObject> Leader;
        engine::Ref<engine::Image> TrophyGauge;
        engine::Ref<engine::Text> Trophy;
        engine::Ref<engine::Image> Tier;
        engine::Ref<engine::Text> Level;
        engine::Ref<ModelRenderer> PilotRenderer;
        engine::Ref<engine::GameObject> StateView, StateOnDefault, StateOnReady;
        engine::Ref<engine::Text> StateText;
        engine::Ref<UITeamMemberPopup> MemberPopup;
    };
    struct UIEmpty {
        engine::Ref<engine::GameObject> gameObejct;
        engine::Ref<engine::GameObject> Inviting;
        engine::Ref<engine::Text> RequestText;
        engine::Ref<engine::Button> TeamUpButton, DetailsButton;
        engine::Ref<engine::GameObject> InvitableBadge;
        engine::Ref<engine::Text> InvitableCount, UserName;
        engine::Ref<engine::GameObject> SentRequestsCountGroup;
        engine::Ref<engine::Text> SentRequestsCount;
        engine::Ref<engine::GameObject> CloseButton;
    };

    UIMember MemberUI;
    UIEmpty EmptyUI;
    std::int64_t targetUID = 0;
    std::optional<TeamJoinRequestInfo> targetTeamJoinRequest;

    void Setup(const TeamMemberInfo& member, bool isLeader);
    void Setup(const std::string& inviteeName, std::int64_t uid, bool isFirstSlot, std::int32_t invitingCount);
    void Setup(const TeamJoinRequestInfo& request, bool isFirstSlot, std::int32_t joinRequestingCount);
    void Setup(std::int32_t invitable);
    void SetInActive();
    void SetModelRenderer(const TeamMemberInfo& member);
    void OnClickTeamUpButton();
    void OnClickMemberButton();
    void OnClick_Cancel();

    // The slot's shown models (null when none).
    engine::GameObject* RobotModel() const { return robotModel_.Get(); }
    engine::GameObject* PilotModel() const { return pilotModel_.Get(); }

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ReleaseModel();
    engine::Ref<engine::GameObject> robotModel_, pilotModel_;
};

class UITeamLobby : public ILobbyTeamLobby {
public:
    static constexpr double RefreshPeriod = 15.0;

    engine::Ref<engine::GameObject> Leader, ReadyView;
    engine::Ref<engine::Text> Ready;
    engine::Ref<engine::GameObject> Slots;
    std::vector<engine::Ref<UITeamMemberSlot>> TeamMemberSlots;
    engine::Ref<engine::GameObject> CodeView;
    engine::Ref<engine::Text> Code;
    engine::Ref<engine::Button> TeamCodeCloseButton, TeamCodeCopyButton;
    double refreshCooldown = 0;

    void ReloadTeamLobby();
    void ReloadMenu();
    void ReloadList();
    void ReloadTeamCodeButton();
    void OnMatchSuccess();
    void OnClick_Ready() override;
    void OnClick_ReadyCancel() override;
    void CancelReady();
    void OnTeamMemberOnOffline(const C2G::TeamMemberOnOfflineSig& push);
    void OnClick_Close();
    void OnClickTeamCodeCopy();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::vector<rk::Event<>::Link> links_;
    rk::EventToken offlineToken_ = 0, stateToken_ = 0, successToken_ = 0;
};

// The badge of received party requests: invitations without a party, join requests for the
// leader. Hidden without a pilot, inside a custom room and while matchmaking; inactive once a
// match was found.
class ReceivedRequestsIndicator : public engine::Component {
public:
    engine::Ref<engine::GameObject> ReceivedRequestsGroup;
    engine::Ref<engine::Text> ReceivedRequestsCount, RequestGuideText;

    void ReloadReceivedRequests();
    void OnClickReceivedRequests();

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    template <typename T>
    void Reload(const T&) {
        ReloadReceivedRequests();
    }
    std::vector<rk::Event<>::Link> links_;
    rk::EventToken successToken_ = 0;
    bool subscribed_ = false;
};

// Builds the party block and the badge into the lobby page's slots (installed by
// RegisterTeamLobby before the lobby page is first built).
void RegisterTeamLobby();
