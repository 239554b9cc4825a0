#pragma once
// The ranked reward guide: the season's best tier on top, a tier tab listing what each of the six
// tiers gives at the season's end and a rank tab listing the current season's rank bands. The
// lines are pooled and go back to the pool at every tab change; every opening starts on the tier
// tab. A tier whose league, item or reward group row is missing gets no line (logged).
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/RankGameRewardGuideElement.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class RankGameRewardGuidePopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/RankGameRewardGuidePopup";
    static constexpr std::int32_t TierCount = 6;

    engine::Ref<engine::Image> TopTierIcon;
    engine::Ref<engine::Button> TierRewardButton, RankRewardButton;
    engine::Ref<engine::GameObject> TierRewardOff, RankRewardOff;
    engine::Ref<engine::GameObject> Content;

    void Setup(bool isTierReward);
    const std::vector<engine::Ref<RankGameRewardGuideElement>>& Elements() const { return guideElements; }

    void OnOpen() override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    RankGameRewardGuideElement* NewLine();
    std::vector<engine::Ref<RankGameRewardGuideElement>> guideElements;
};

// Registers the popup's and its line's prefabs. Call once at start-up.
void RegisterRankGameRewardGuidePopup();
