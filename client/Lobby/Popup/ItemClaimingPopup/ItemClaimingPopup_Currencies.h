#pragma once
// The amount claiming popups: a currency (or linked-platform currency) and battle pass points.
// The big icon lands white and fades to its colours, the name and "+amount" slide in, and the
// icon shines once it has landed.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup.h"
#include "protocol/enums/ProtocolEnums.h"

class ItemClaimingPopup_Currencies : public ItemClaimingPopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies";
    // Icon scale before it lands; the texts' start x; the first reward's white flash.
    static constexpr float IconStartScale = 1.25f, TextStartX = -250.0f, WhiteOutSeconds = 0.15f;

    engine::Ref<engine::Text> NameText, AmountText;
    engine::Ref<engine::Image> ItemIconWithEffect, ItemIconWithShiny;
    engine::Ref<engine::GameObject> WhiteOut;

    // The currency's row: its Desc text and the icon of the amount's band. A currency without a
    // row is logged and shows its amount with no name and no icon.
    void SetData(::CurrencyType currencyType, std::int32_t amount, bool useWhiteout);
    void SetData(::DunmothCurrencyType currencyType, std::int32_t amount, bool useWhiteout);
    // Lays the popup out from the name, the amount and the icon path under "Sprites/", and starts the reveal.
    void PreProcess(const std::string& nameText, std::int32_t amount, const std::string& iconSpritePath, bool useWhiteout);
    void Complete() override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    // Lays out with the icon path as given (no "Sprites/" prefix).
    void Layout(const std::string& nameText, std::int32_t amount, const std::string& iconPath, bool useWhiteout);

private:
    engine::Routine Reveal(bool useWhiteout);
};

class ItemClaimingPopup_PassPoint : public ItemClaimingPopup_Currencies {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ItemClaimingPopup/ItemClaimingPopup_PassPoint";
    static constexpr std::string_view IconPath = "Sprites/IconBig/IconBig_RakmoorPass";
    void SetData(std::int32_t amount, bool useWhiteout);
};

// Registers both popups' prefabs. Call once at start-up.
void RegisterItemClaimingPopup();
