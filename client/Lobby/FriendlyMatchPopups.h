#pragma once
// What the custom-room pieces ask of each other. The room screen, the room popups, the exit and
// the account-deletion popups are libraries of their own (client/Lobby/Screen/FriendlyMatch,
// client/Lobby/Popup/...), so each opens the others by resource path and hands values over
// through one of these small interfaces, which the opened popup implements.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace FriendlyMatchPaths {
inline constexpr std::string_view Screen = "Prefabs/UI/Screen/FriendlyMatchScreen";
inline constexpr std::string_view Popup = "Prefabs/UI/Popup/FriendlyMatchPopup";
inline constexpr std::string_view SettingPopup = "Prefabs/UI/Popup/FriendlyMatchSettingPopup";
inline constexpr std::string_view ExitPopup = "Prefabs/UI/Popup/ExitPopup";
inline constexpr std::string_view AccountDeletePopup = "Prefabs/UI/Popup/AccountDeletePopup";
inline constexpr std::string_view UnitSelectPopup = "Prefabs/UI/Popup/UnitSelectPopup";
}  // namespace FriendlyMatchPaths

// The rule sets of the two room kinds, and the two room maps.
namespace FriendlyMatchConstants {
inline constexpr std::int32_t RuleSetDefaultId_Solo = 100001;
inline constexpr std::int32_t RuleSetDefaultId_Duo = 200001;
inline constexpr std::int32_t MapFirst = 1001;
inline constexpr std::int32_t MapSecond = 1002;
inline constexpr std::int32_t AIDifficultyMin = 1;
inline constexpr std::int32_t AIDifficultyMax = 5;
}  // namespace FriendlyMatchConstants

// The room's rules as the setting popup edits them.
struct FriendlyMatchSettingValues {
    std::int32_t RuleSetID = 0;
    std::int32_t MapId = FriendlyMatchConstants::MapFirst;
    bool IsFixedLevel = false;
    bool IsFixedAscensionLevel = false;
    bool EnablePowerStone = false;
    bool IsObserverMode = false;
    bool PlayWithAI = false;
    std::int32_t AIDifficulty = 1;
};

// The leader's setting popup: takes the room's current rules, then draws them.
struct IFriendlyMatchSettingPopup {
    virtual ~IFriendlyMatchSettingPopup() = default;
    virtual void Initialize(const FriendlyMatchSettingValues& values) = 0;
};

// The account-deletion guard: runs the action once the typed code matches the player id.
struct IAccountDeletePopup {
    virtual ~IAccountDeletePopup() = default;
    virtual void SetOnMatchCSCodeListener(std::function<void()> listener) = 0;
};

// The unit selection the room's change button opens. The unit pages install it; without it the
// room opens the popup at FriendlyMatchPaths::UnitSelectPopup uninitialised and keeps its units.
struct FriendlyMatchUnitChoice {
    bool confirmed = false;
    std::int32_t pilotId = 0;
    std::optional<std::string> nftId;
    std::int32_t robotId = 0;
};
namespace FriendlyMatchHooks {
// Opens the owned-units selection on the given units; `done` gets the choice once it closes.
// Returns false when nothing opened.
inline std::function<bool(std::int32_t pilotId, const std::optional<std::string>& nftId, std::int32_t robotId,
                          std::function<void(const FriendlyMatchUnitChoice&)> done)>
    OpenUnitSelect;
}  // namespace FriendlyMatchHooks
