#pragma once
// The overlay while the player watches the match after its character is gone: its own rank,
// a card of the followed player, buttons to switch the followed player and to zoom, and an exit
// that publishes the player's statistics and a leave notice to the room (raw events 6 and 7),
// tells the game server where the player goes and moves the local state to Reward.
#include "client/Game/HudInterfaces.h"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/Game/IngameController.h"
#include "client/Game/UI/SkillDisplay.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/room/Value.h"

namespace spectating {

inline constexpr std::uint8_t StatisticsEventCode = 6;
inline constexpr std::uint8_t LeaveEventCode = 7;

// Event 6's data from the own player (null: the empty record, "Team" -1 and every count 0).
room::Value StatisticsPayload(const Sim::Player* player, std::int32_t rank, std::int32_t team, std::int64_t playerUID);
// Event 7's data.
room::Value LeavePayload(std::int64_t accountUID);
// "a,b,c,d" of four counts.
std::string JoinCounts(const std::int16_t (&counts)[4]);

}  // namespace spectating

class SpectatingPanel final : public engine::Component, public ISpectatingPanel {
public:
    engine::GameObject& Object() override { return GetGameObject(); }
    engine::Ref<engine::Button> ExitButton;
    engine::Ref<engine::GameObject> UserInfoPanel;
    engine::Ref<engine::Image> UserPilotIconImage;
    engine::Ref<engine::Text> UserNameText;
    engine::Ref<engine::GameObject> RankingInfoPanel;
    engine::Ref<engine::Text> MyRankingText;
    std::vector<engine::Ref<SkillDisplay>> SkillDisplays;
    engine::Ref<engine::Image> ShieldIcon;
    engine::Ref<engine::Text> HealKitCountText, KillCountText;
    engine::Ref<engine::Button> TargetChangeLeftButton, TargetChangeRightButton, ZoomOutButton, ZoomInButton;

    void UpdateMyRankPanel(const IngameResultData& resultData);
    void UpdateUserInfoPanel();
    std::shared_ptr<engine::Sprite> GetIcon(std::int32_t atlasType, const std::string& path);
    void OnClick_ExitButton();
    void ZoomOut();
    void ZoomIn();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::map<std::string, std::shared_ptr<engine::Sprite>> cachedSprites;
    rk::EventToken resultToken_ = 0;
};
