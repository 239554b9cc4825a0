#pragma once
// Asks to confirm one level more for an owned pilot: the current and next level, the hit points
// and the two skills' values at both levels, and the gold price. Confirming sends the level-up
// request when the gold suffices, else shows the currency tooltip once. The unit description
// panel handles the reply (closes this popup, plays the effects or shows the error).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/UnitPopupInterfaces.h"
#include "client/RakmoorsContentUI/Tooltips.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/UnitUpgrade.h"
#include "tables/SkillTables.h"

class LevelUpConfirmPopup final : public PopupBase, public ILevelUpConfirmPopup {
public:
    static constexpr std::string_view ResourcePath = UnitPopupPaths::LevelUpConfirm;
    static constexpr std::string_view SkillValuePath = "Prefabs/UI/Skillvalue2";

    engine::Ref<engine::Text> CurrentLevelText, NextLevelText, CurrentHpText, NextHpText, Skill1NameText, Skill2NameText;
    engine::Ref<engine::Image> Skill1Image, Skill2Image;
    engine::Ref<engine::GameObject> Skill1, Skill2;
    engine::Ref<CurrencyButton> currencyButton;
    engine::Ref<TooltipCurrency> CurrencyTooltip;

    std::int32_t pilotId = 0;
    std::string nftId;
    std::int32_t upgradeCost = 0;
    std::vector<engine::Ref<engine::GameObject>> skillValues;

    void SetUnitLevelConfirmPopup(std::int32_t pilotId, const std::string& nftKeyId, std::int32_t upgradeCost) override;
    void LevelUp();
    // The value of the first row of `level`: its first grade as a whole number, written plainly
    // ("007" → "7"); a value that is not a whole number is shown as written; none without a row.
    static std::optional<std::string> GetSkillValue(const std::vector<const SkillUITableRow*>& rows, std::int32_t level);

protected:
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetSkillValue(const std::vector<const SkillUITableRow*>& rows, engine::GameObject* container, std::int32_t level);
    void SetSkill(std::int32_t skillId, const engine::Ref<engine::Image>& image, const engine::Ref<engine::Text>& name,
                  const engine::Ref<engine::GameObject>& container, std::int32_t level);
    static void OnReply(const C2G::PilotLevelUpRes& res);
};

// Registers the popup's prefab and the value row's.
void RegisterLevelUpConfirmPopup();
