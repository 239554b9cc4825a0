#pragma once
// The cell of the unit list: one pooled button per pilot or robot with the current skin's full
// picture, name, level, trophies with the league icon and a gauge to the next league, the power
// shot or robot part gauge, the new, new-skin and upgrade marks, a collectible pilot's marks, and
// a frame while the unit is the one in use. The list fills it (UpdateUI) and binds its tap.
#include <cstdint>
#include <string>

#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class UnitInfoButton : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/UnitInfoButton";
    static constexpr std::int32_t pilotGroupHeight = 630, robotGroupHeight = 515, inactiveGroupHeight = 565, defaultWidth = 406;

    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> LevelText, AscensionLevelText, PointText, TrophyText, RobotPartText, PilotName, RobotName,
        SuperRakmoorIndex;
    engine::Ref<engine::Image> LeagueIcon, PilotThumbnail, PilotThumbnailBG, RobotThumbnail, RobotThumbnailBG;
    // The thumbnail's grey "not owned" effect (a picture tint here).
    engine::Ref<engine::GameObject> PilotThumbnailEffect, RobotThumbnailEffect;
    std::shared_ptr<engine::Sprite> NormalRakmoorBGSprite, SuperRakmoorBGSprite;
    engine::Ref<engine::Image> PointGauge, TrophyGauge, RobotPartGauge;
    engine::Color PointGaugeColor = engine::Color::FromBytes(80, 200, 255), MaxPointGaugeColor = engine::Color::FromBytes(120, 230, 90);
    engine::Ref<engine::GameObject> TrophyBox, PowerShotBox, LevelBox, AscensionLevelBox, RobotPartBox, PilotNoticeNew, PilotNoticeNewSkin,
        PilotNoticeUpgrade, RobotNoticeNew, RobotNoticeNewSkin, PilotGroup, RobotGroup, PilotSelectedUnitFrame, RobotSelectedUnitFrame,
        NoPilotNotice, NoRobotNotice, SuperRakmoorIcon;

    std::int32_t UnitID() const { return unitId_; }
    const std::string& NftId() const { return nftId_; }
    bool IsSelected() const { return isSelected_; }
    void SetIsSelected(bool value);

    void UpdateUI(std::int32_t unitId, const std::string& nftKeyId);
    void UpdatePilotNoticeNew(std::int32_t pilotId);
    void UpdateRobotNoticeNew(std::int32_t robotId);
    void UpdateTrophy();

    // The trophy gauge's fill for a pilot's trophies over its league rows (0 to 1; 1 past the top;
    // an interval of no width gives 1 once reached). Rows are the pilot's rows in file order.
    static float TrophyFill(std::int32_t unitId, std::int32_t trophies);

protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void UpdateOwnedPilot(const std::string& nftKeyId);
    void UpdatePilotNotOwned();
    void UpdateRobot(bool owned);
    std::int32_t unitId_ = 0;
    std::string nftId_;
    bool isSelected_ = false;
};
