#pragma once
// The trial page's skin choice: the released skins of one unit as a radio list, the highlighted
// skin previewed on the page's model, the equipped one written into the account's trial records.
// The page owns the panel and implements the host below; it calls Set when it opens the panel
// and is told through CloseUnitSkinPanel when the panel goes.
//
//   panel->SetScreen(page, page);   // the page's component and its host side
//   panel->Set(pilotId);
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "client/Lobby/CollectionItemSelectButton.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/RakmoorsCore/ObjectPool/ComponentObjectPool.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "client/User/UnitData.h"
#include "platform/engine/Controls.h"
#include "tables/UnitTables.h"

// What the panel needs of the trial page.
class IUnitSkinPanelHost {
public:
    virtual ~IUnitSkinPanelHost() = default;
    // Redraws the pilot (robot) model: of `unit` when given, else of the trial record; with
    // `skinId` when given, else with the record's skin.
    virtual void UpdateUnitImage_Pilot(const PilotData* unit, std::optional<std::int32_t> skinId) = 0;
    virtual void UpdateUnitImage_Robot(const RobotData* unit, std::optional<std::int32_t> skinId) = 0;
    // The page's view data (its pilotSkin and robotSkin follow an equip); null without one.
    virtual ExperienceScreenData* ExperienceData() = 0;
    // The picture of the page's pilot (robot) information block.
    virtual void SetPilotInfoThumbnail(std::shared_ptr<engine::Sprite> sprite) = 0;
    virtual void SetRobotInfoThumbnail(std::shared_ptr<engine::Sprite> sprite) = 0;
    // Restores the page once the panel closed.
    virtual void CloseUnitSkinPanel() = 0;
};

// One skin cell of the panel: thumbnail, grade frame, name, equipped and locked marks.
class TrialSkinButton final : public CollectionItemSelectButton<SkinTableRow> {
public:
    void SetData(const SkinTableRow& row) override;
};

class UnitSelectPopupSkinPanel : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/UnitSelectPopupSkinPanel";

    std::int32_t unitId = -1;
    // The object carrying the radio group; its first child is the skin button template.
    engine::Ref<engine::GameObject> SkinGroup;
    engine::Ref<RadioButtonGroup> radioButtonGroup;
    engine::Ref<ComponentObjectPool> buttonPool;
    std::vector<engine::Ref<TrialSkinButton>> UnitButtons;
    engine::Ref<engine::Button> EquipButton, CloseButton;

    void SetScreen(engine::Component& owner, IUnitSkinPanelHost& host);
    IUnitSkinPanelHost* Screen() const;

    void Set(std::int32_t unitId);
    void LoadButtons();
    void UnloadButtons();
    void SetSkinPreview(std::int32_t skinId);
    void EquipSkin(std::int32_t skinId);
    void Close();
    // The skin row id of the highlighted button; -1 without one.
    std::int32_t SelectedSkinId() const;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Create();
    bool created_ = false;
    engine::Ref<engine::Component> screenOwner_;
    IUnitSkinPanelHost* screen_ = nullptr;
};

// Registers the panel's prefab (once).
void RegisterUnitSelectPopupSkinPanel();
