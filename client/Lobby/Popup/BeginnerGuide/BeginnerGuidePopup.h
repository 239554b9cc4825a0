#pragma once
// The starter units a new player should collect (one cell per BeginnerGuide row, in file order),
// which are owned, a jump to where each is obtained (trophy road or attendance event), the
// one-time "BeginnerGuide" reward once every listed unit is owned (else a preview of it) and the
// starter coupon code for the clipboard. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/UIEffects.h"
#include "protocol/C2G/UnitUpgrade.h"
#include "tables/EventTables.h"
#include "tables/RewardTables.h"

class BeginnerGuideUnitCell : public engine::Component {
public:
    engine::Ref<engine::Image> Thumbnail;
    engine::Ref<engine::UIEffect> GrayScale;
    engine::Ref<engine::GameObject> CompleteMark;
    engine::Ref<engine::Text> TrophyText;

    // Fills the cell; whether the unit (pilot or robot of UnitId) is owned.
    bool SetData(const BeginnerGuideTableRow& data, std::function<void()> callback);
    void OnClick();
    bool IsOwned() const { return isOwned; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    BeginnerGuideTableRow data;
    bool isOwned = false;
    std::function<void()> callback;
};

class BeginnerGuidePopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/BeginnerGuidePopup";
    // The starter coupon code (a setting of the client: six capital letters and three digits).
    static inline std::string CouponCode = "RAKMOR777";

    engine::Ref<engine::Text> TrophyTotalText;
    engine::Ref<engine::Button> CouponCopyButton;
    std::vector<engine::Ref<BeginnerGuideUnitCell>> BeginnerGuideUnitCells;
    engine::Ref<engine::GameObject> RewardActiveObject;
    engine::Ref<engine::Button> RewardButton;

    void OnOpen() override;
    void SetData();
    void OnClickReward();
    bool IsClear() const { return isClear; }
    void OnOnceRewardRes(const C2G::OnceRewardRes& res);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine CloseNextFrame();
    std::optional<OnceRewardTableRow> rewardData;
    bool isClear = false;
};

// Registers "Prefabs/UI/Popup/BeginnerGuidePopup".
void RegisterBeginnerGuidePopup();
