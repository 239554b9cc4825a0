#pragma once
// What lobby pieces ask of popups they open by path: each popup is a library of its own
// (client/Lobby/Popup/...), so the opener reaches it through one of these small interfaces,
// which the popup implements.
#include <cstdint>
#include <string_view>

namespace MatchModePopupPaths {
inline constexpr std::string_view MatchModeInfo = "Prefabs/UI/Popup/MatchModeInfoPopup";
inline constexpr std::string_view GameModeGuide = "Prefabs/UI/Popup/GameModeGuidePopup";
inline constexpr std::string_view FriendlyMatch = "Prefabs/UI/Popup/FriendlyMatchPopup";
inline constexpr std::string_view BeginnerGuide = "Prefabs/UI/Popup/BeginnerGuidePopup";
inline constexpr std::string_view MatchFound = "Prefabs/UI/Popup/MatchFoundPopup";
}  // namespace MatchModePopupPaths

// The mode info popup: the mode's picture, icon, name and descriptions.
struct IMatchModeInfoPopup {
    virtual ~IMatchModeInfoPopup() = default;
    virtual void Setup(std::int32_t modeId) = 0;
};

// The three-page guide of the duo and the rank modes.
struct IGameModeGuidePopup {
    virtual ~IGameModeGuidePopup() = default;
    virtual void SetDuoModeGuideButtons() = 0;
    virtual void SetDuoModeGuidePopup(std::int32_t index) = 0;
    virtual void SetRankGameModeGuideButtons() = 0;
    virtual void SetRankGameModeGuidePopup(std::int32_t index) = 0;
};

// The preview of one reward item (the unit detail's reward popup), handed the display id.
inline constexpr std::string_view RewardItemPopupPath = "Prefabs/UI/Popup/RewardItemPopup";
struct IRewardItemPopup {
    virtual ~IRewardItemPopup() = default;
    virtual void SetData(std::int32_t displayId) = 0;
};
