#pragma once
// Picks one pilot and one robot from two radio lists of unit thumbnails. The room opens it with
// the account's pair and owned units only (ordinary and collectible pilots apart, each with its
// level), the trial page with its trial pair and every listed unit. The confirm button closes it
// with Confirm; the caller then reads SelectedPilot, SelectedNftId and SelectedRobot.
//
//   auto* p = dynamic_cast<UnitSelectPopup*>(LobbyPages::OpenPopup(UnitSelectPopup::ResourcePath));
//   p->Initialize(pilotId, nftKey, robotId, true);
//
// A unit given to Initialize but not among the items leaves its list without a selection; the
// getters then return what was given.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/UnitSelectPopupUnitItem.h"
#include "client/System/Popup/PopupBase.h"
#include "client/UI/DravoUIExpansion/Toggles.h"

class UnitSelectPopup : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/UnitSelectPopup";

    engine::Ref<engine::GameObject> PilotListGroup, RobotListGroup;
    engine::Ref<engine::Text> PilotName, RobotName;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<RadioButtonGroup> radioButtonGroup_pilot, radioButtonGroup_robot;
    std::vector<engine::Ref<UnitSelectPopupUnitItem>> buttons_pilots, buttons_robots;

    void Initialize(std::int32_t pilotId, std::string nftKeyId, std::int32_t robotId, bool acquiredUnitOnly);
    std::int32_t SelectedPilot() const;
    std::string SelectedNftId() const;
    std::int32_t SelectedRobot() const;
    void Reset();
    void OnClickConfirmButton();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    UnitSelectPopupUnitItem* AddItem(engine::GameObject* parent, RadioButtonGroup* group, std::int32_t id, const std::string& thumbnail);
    void Clear(std::vector<engine::Ref<UnitSelectPopupUnitItem>>& list, RadioButtonGroup* group);
    UnitSelectPopupUnitItem* SelectedItem(const RadioButtonGroup* group) const;
    void SetPilotName(std::int32_t pilotId);
    void SetRobotName(std::int32_t robotId);

    std::int32_t givenPilot_ = 0, givenRobot_ = 0;
    std::string givenNftId_;
};

// Registers the popup's and its item's prefabs (once).
void RegisterUnitSelectPopup();
