#pragma once
// The party invitations the player received (without a party) or the requests to join the party
// he leads, answered row by row through the party data. While open the list follows the party
// data's received-requests event; accepting an invitation closes the list at once.
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "client/Lobby/TeamPopups.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/records/SocialRecords.h"

class UITeamRequestReceivedElement : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/TeamRequestElement";
    struct TeamMemberSlot {
        engine::Ref<engine::GameObject> View, LeaderIcon;
        engine::Ref<engine::Image> Profile;
        engine::Ref<engine::GameObject> Friend;
        engine::Ref<engine::Text> Username, TrophyCount;
        engine::Ref<engine::GameObject> Separator;
    };
    engine::Ref<engine::Button> Accept, Reject;
    engine::Ref<engine::Text> RemainTime;
    engine::Ref<engine::GameObject> InteractionGroup;
    engine::Ref<engine::Text> InvitationExpired;
    std::array<TeamMemberSlot, 2> TeamMemberSlots;

    void Setup(const UIInvitedTeamInfo& invitation, std::function<void()> onAccepted);
    void Setup(const TeamMemberCandidateInfo& requester);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class UITeamReceivedRequestsListPopup : public PopupBase, public ITeamReceivedRequestsPopup {
public:
    static constexpr std::string_view ResourcePath = TeamPopupPaths::ReceivedRequests;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::GameObject> EmptyListGuideText, ContentView;
    bool isInvitation = false;

    void Setup(bool invitations) override;
    void OnOpen() override;
    void OnClose() override;
    const std::vector<engine::Ref<UITeamRequestReceivedElement>>& Rows() const { return rows_; }
    int Redraws() const { return redraws_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::vector<engine::Ref<UITeamRequestReceivedElement>> rows_;
    rk::Event<>::Link link_;
    int redraws_ = 0;
};

void RegisterTeamReceivedRequestsPopup();
