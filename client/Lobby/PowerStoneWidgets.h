#pragma once
// A pilot's three power-stone slots (numbered 0, 1, 2), the row of them that the unit pages show
// (a tap opens the power-stone popup by its path), and one entry of the popup's list of released
// stones. The pilot's stones come from its own record whatever the collectible key; a slot's
// lock follows the level of the pilot as given (a collectible's level for a collectible key).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/User/UnitData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "tables/GrowthTables.h"

inline constexpr std::string_view PowerStonePopupPath = "Prefabs/UI/Popup/PowerStonePopup";
inline constexpr std::string_view PowerStoneButtonPath = "Prefabs/UI/PowerStoneButton";

// What the panel asks of the popup it opens by path.
struct IPowerStonePopup {
    virtual ~IPowerStonePopup() = default;
    // The callback runs after each successful equip.
    virtual void SetData(std::int32_t pilotId, const std::string& nftKeyId, std::function<void()> callback) = 0;
};

// "PowerStoneSlotUnlockLevel_{slot + 1}" with the given default.
std::int32_t PowerStoneSlotUnlockLevel(std::int32_t slotNum, std::int32_t defaultValue);
// "Sprites/" + the stone row's Thumbnail; null for an unknown stone or a missing picture.
std::shared_ptr<engine::Sprite> PowerStoneSprite(std::int32_t powerStoneId);

class PowerStoneSlot final : public engine::Component {
public:
    enum class State : std::int32_t { Locked = 0, Equiped = 1, NotEquiped = 2 };
    engine::Ref<engine::GameObject> LockImage;
    engine::Ref<engine::Text> LvConditionText;
    engine::Ref<engine::Image> PowerStoneImage;
    State SlotState = State::NotEquiped;
    std::optional<PilotData> pilotData;

    void SetData(std::int32_t unitId, const std::string& nftKeyId, std::int32_t slotNum);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class PowerStonePanel final : public engine::Component {
public:
    engine::Ref<engine::Button> PanelButton;
    std::vector<engine::Ref<PowerStoneSlot>> PowerStoneSlots;
    std::int32_t unitId = 0;
    std::string nftId;
    std::optional<PilotData> pilotData;

    void SetData(std::int32_t unitId, const std::string& nftkeyId);
    void OnClickPanelButton();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class PowerStoneButton final : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> Thumbnail;
    engine::Ref<engine::GameObject> EquipedImage, LockImage;
    std::int32_t unitId = 0;
    const PowerStoneTableRow* data = nullptr;

    void SetData(const PowerStoneTableRow& row);
    void UpdateState();
    bool Locked() const { return locked_; }
    void SetLocked(bool value);
    bool Equiped() const { return equiped_; }
    void SetEquiped(bool value);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool locked_ = false, equiped_ = false;
};

// Builders of the slot (a square of `size`) and the three-slot panel, for the pages that show them.
PowerStoneSlot& BuildPowerStoneSlot(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float size);
PowerStonePanel& BuildPowerStonePanel(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float slotSize);
// Registers the list entry's prefab (once).
void RegisterPowerStoneButton();
