#pragma once
// The paths of the unit pages' popups and what an opener hands each of them: each popup is a
// library of its own (client/Lobby/Popup/<Name>), so the unit description panel opens it by path
// (LobbyPages::OpenPopup) and reaches it through one of these interfaces.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace UnitPopupPaths {
inline constexpr std::string_view LevelUpConfirm = "Prefabs/UI/Popup/LevelUpConfirmPopup";
inline constexpr std::string_view Exchange = "Prefabs/UI/Popup/ExchangePopup";
inline constexpr std::string_view SelectablePowershot = "Prefabs/UI/Popup/SelectablePowershotPopup";
inline constexpr std::string_view Ascension = "Prefabs/UI/Popup/AscensionPopup";
inline constexpr std::string_view Awakening = "Prefabs/UI/Popup/AwakeningPopup";
}  // namespace UnitPopupPaths

// Confirms one level more for an owned pilot at the given gold price.
struct ILevelUpConfirmPopup {
    virtual ~ILevelUpConfirmPopup() = default;
    virtual void SetUnitLevelConfirmPopup(std::int32_t pilotId, const std::string& nftKeyId, std::int32_t upgradeCost) = 0;
};
// Exchanges a pilot's leftover power shots for power-stone dust.
struct IExchangePopup {
    virtual ~IExchangePopup() = default;
    virtual void Setup(std::int32_t pilotId, const std::string& nftId) = 0;
};
// Lists a collectible pilot's ascension levels, greyed above its own.
struct IAscensionPopup {
    virtual ~IAscensionPopup() = default;
    virtual void Setup(std::int32_t pilotId, std::int32_t ascensionLevel) = 0;
};
// Turns an ordinary pilot into a collectible; the callback gets the new collectible's id.
struct IAwakeningPopup {
    virtual ~IAwakeningPopup() = default;
    virtual void SetAwakeningPopup(std::int32_t unitId, const std::string& nftKeyId,
                                   std::function<void(const std::string&)> mintingCompleteCallback) = 0;
};
