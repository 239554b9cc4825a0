#pragma once
// The ranked season's end-of-season popup: the season's best tier, the final rank and the claims
// of the tier reward and the rank reward. Every set-up re-reads the account model (it holds no
// state of its own) and closes the popup when it is not the reward time or nothing is due.
#include <string_view>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "protocol/enums/ProtocolEnums.h"

class RankRewardPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/RankRewardPopup";

    engine::Ref<engine::Image> TopTierIcon;
    engine::Ref<engine::Text> TierText, RankText;
    engine::Ref<engine::Button> TierRewardButton, RankRewardButton;

    void Setup();
    void OnOpen() override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Claim(RewardSeasonRankGameType type);
    engine::Routine CloseNextFrame();
};

// Registers the popup's prefab at its resource path. Call once at start-up.
void RegisterRankRewardPopup();
