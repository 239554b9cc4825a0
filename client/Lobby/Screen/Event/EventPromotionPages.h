#pragma once
// The two event pages without server-counted steps: the invitation page (the publisher kit's
// invitation counts per campaign step against the configured rewards, and the share sheet) and
// the collectible-ownership page (a one-time reward the server grants after checking that the
// linked outside account holds a collectible). Neither shows a notice dot on its tab.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/Screen/Event/EventPageCommon.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/CollectibleImage.h"
#include "tables/EventTables.h"

class EventUAPage final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Event/EventUAPage";
    struct ShareRewardGroup {
        engine::Ref<engine::Text> Title;
        engine::Ref<ItemReward> Reward;
        engine::Ref<engine::Text> Count;
        engine::Ref<engine::Button> ItemRewardButton;
    };

    engine::Ref<engine::Text> TitleText, DescriptionText;
    std::vector<ShareRewardGroup> ShareRewards;
    engine::Ref<engine::Button> ShareButton;

    void SetData(const EventScheduleTableRow& row);
    void OnClick_ShareButton();
    void OnClick_ItemRewardButton(std::size_t index);

protected:
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class EventNFTPage final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Event/EventNFTPage";

    engine::Ref<engine::Image> EventBackground, RewardThumbnail, RewardIcon;
    engine::Ref<engine::Text> EventTitleText, EventDescText, RewardAmount;
    engine::Ref<engine::Button> ReceiveRewardBtn, DunmothConnectBtn;
    engine::Ref<engine::GameObject> AlreadyReceived;

    std::optional<EventScheduleTableRow> eventScheduleData;

    void SetEventNftPage(const EventScheduleTableRow& row);
    void RefreshReceiveButtonState();
    void OnClickReceiveRewardButton();
    // The page's answer to a claim reply (after the account model took its rewarded set).
    static void OnReply(const C2G::NftOwnershipRewardRes& res);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    rk::Event<>::Link rewardedLink_;
};
