/*
 * Declares the page, its unit popup, two tab panels, and the toggles and portraits they are built
 * from. The page holds the picked pilot in SelectedUnitData; registering hands it to a panel,
 * which keeps its own record and shows it through portraits. Rows travel as plain pointers, so
 * nothing here owns one. The popup and both panels hold a reference back to the page, and the
 * OnCloned overrides let such references follow a copy instead of its source.
 */
#pragma once
// The super-unit page: a pilot picked from a fixed list opens the unit popup, whose register
// button places the pilot on the shown tab: the ascension tab's source (and every result
// portrait), or one of the evolution tab's three material slots (the result shows a single
// material). Prices are fixed; nothing is sent. Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "client/Lobby/CurrencyButton.h"
#include "client/OutgameCore/UIController.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "tables/UnitTables.h"

// Needed this early because the popup and both panels refer to the page, which is defined last and
// itself refers to them.
class SuperRakmoorScreen;

class SuperRakmoorUnitButton final : public engine::Toggle {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/SuperRakmoorUnitButton";
    engine::Ref<engine::Image> Thumbnail;
    const PilotTableRow* Data = nullptr;
    void SetData(const PilotTableRow* row);
    void SetIsOnValue(bool isOn) { SetIsOn(isOn); }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        // The base handles its own references first; leaving this call out would skip them.
        engine::Toggle::OnCloned(map);
        Thumbnail = map.Remap(Thumbnail);
    }
};

class SuperRakmoorPortrait final : public engine::Component {
public:
    engine::Ref<engine::Image> Thumbnail;
    engine::Ref<engine::Button> CloseButton;
    bool UseCloseButton = false;
    // Null means an empty portrait; the row is borrowed, not owned.
    const PilotTableRow* Data = nullptr;
    void SetData(const PilotTableRow* row);
    // Holds one action at a time: a second call replaces the first.
    void SetCloseButtonEvent(std::function<void()> action) { closeEvent = std::move(action); }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override {
        Thumbnail = map.Remap(Thumbnail);
        CloseButton = map.Remap(CloseButton);
    }

private:
    std::function<void()> closeEvent;
};

class SuperRakmoorUnitPopup final : public engine::Component {
public:
    // The member has the same name as its type, so the leading :: is needed to name the class
    // rather than the member.
    engine::Ref<::SuperRakmoorScreen> SuperRakmoorScreen;
    engine::Ref<engine::Button> CloseButton, RegisterButton;
    void SetData(const PilotTableRow* row) { (void)row; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class SuperRakmoor_Ascension final : public engine::Component {
public:
    engine::Ref<::SuperRakmoorScreen> SuperRakmoorScreen;
    engine::Ref<SuperRakmoorPortrait> Portrait_Source;
    std::vector<engine::Ref<SuperRakmoorPortrait>> Portraits_Result;
    engine::Ref<CurrencyButton> Button_Ascension_BattlePoint, Button_Ascension_Diamond;
    const PilotTableRow* registeredData = nullptr;
    void SetData(const PilotTableRow* row);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class SuperRakmoor_Evolution final : public engine::Component {
public:
    engine::Ref<::SuperRakmoorScreen> SuperRakmoorScreen;
    engine::Ref<SuperRakmoorPortrait> Portrait_Result;
    std::vector<engine::Ref<SuperRakmoorPortrait>> Portraits_Source;
    engine::Ref<CurrencyButton> Button_Evolution_BattlePoint, Button_Evolution_Diamond;
    // Registered rows in slot order. Rows 102, 101, 101 with the first removed become 101, 101,
    // which leaves the third slot empty; the same pilot may appear twice.
    std::vector<const PilotTableRow*> registeredUnitDatas;
    int maxRegisterCount = 3;
    void InitData();
    void AddData(const PilotTableRow* row);
    // An index past the last registered row changes nothing: RemoveData(5) with one row registered
    // leaves that row in place.
    void RemoveData(std::size_t index);
    void RefreshData();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class SuperRakmoorScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/SuperRakmoorScreen";
    struct Data : ScreenBase::Data {};
    // The values match the tab index, so selecting tab 1 shows Evolution.
    enum class ActivatedPanel : int { Ascension = 0, Evolution = 1, Rebirth = 2, Synthesis = 3 };

    engine::Ref<::TabLayout> TabLayout;
    engine::Ref<::RadioButtonGroup> RadioButtonGroup;  // made on UnitList when the page is created
    engine::Ref<engine::GameObject> UnitList;
    engine::Ref<engine::GameObject> UnitPopup;
    engine::Ref<SuperRakmoor_Ascension> Panel_Ascension;
    engine::Ref<SuperRakmoor_Evolution> Panel_Evolution;
    std::vector<engine::Ref<SuperRakmoorUnitButton>> ItemButtonList;
    // Null while nothing is picked; registering sets it back to null.
    const PilotTableRow* SelectedUnitData = nullptr;
    std::vector<std::int32_t> unitIds;

    void OnEnter() override;
    void OnExit() override;
    void SetUnitPanel();
    void SetUnitList();
    void Clear();
    void SelectUnit(const PilotTableRow* row);
    void UnselectUnit();
    void RegisterUnit();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

void RegisterSuperRakmoorScreen();
