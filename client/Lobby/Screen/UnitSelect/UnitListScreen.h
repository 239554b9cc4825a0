#pragma once
// The list of all pilots or all robots in three groups (obtained, not yet obtained, coming
// soon), the unlocked count, the pilot order (level or trophies) and a tap that opens the unit's
// info page on its place in the sorted list. Centres on the unit of the view data on entry; while
// the starter pilot's pieces are complete but it is not unlocked, the hint points at its button
// and the list cannot be dragged. Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/Screen/UnitSelect/UnitInfoButton.h"
#include "client/Lobby/UnitScreenGuides.h"
#include "client/OutgameCore/UIController.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScrollView.h"

class UnitListScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::UnitList;
    using Data = UnitListScreenData;

    engine::Ref<engine::Text> Title, UnitCountText, UnitAlignText, NoUnitText, ComingSoonText;
    engine::Ref<engine::Button> UnitAlignButton;
    engine::Ref<engine::GameObject> ObtainedUnitInfoGroup, NotObtainedUnitInfoGroup, ComingSoonUnitInfoGroup;
    engine::Ref<engine::GameObject> NoUnitCutline, ComingSoonCutine;
    engine::Ref<engine::ScrollRect> UnitList;
    // What lets the player drag the list (the scroll view's own component).
    engine::Ref<engine::ScrollRect> UnitListScroll;
    float PilotGridYSpacing = 24, RobotGridYSpacing = 24;
    engine::Ref<IUnitListScreenGuide> UnitListScreenGuide;

    void OnDataUpdated(std::shared_ptr<ScreenBase::Data> data) override { ScreenBase::OnDataUpdated(std::move(data)); }
    void OnEnter() override;
    void OnExit() override;
    void Setup();
    void ChangeSortType();
    void ClearList();

    const std::vector<engine::Ref<UnitInfoButton>>& Obtained() const { return obtainedUnitInfoList; }
    const std::vector<engine::Ref<UnitInfoButton>>& NotObtained() const { return notObtainedUnitInfoList; }
    const std::vector<engine::Ref<UnitInfoButton>>& ComingSoon() const { return comingSoonUnitInfoList; }
    UnitInfoButton* HintTarget() const { return hintTarget_.Get(); }
    // The button last centred on entry (tests); null when none matched.
    UnitInfoButton* CentredOnEntry() const { return centred_.Get(); }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::shared_ptr<Data> ListData();
    engine::Routine HintRoutine(engine::Ref<UnitInfoButton> target);
    void OpenInfo(std::int32_t index);
    std::vector<engine::Ref<UnitInfoButton>> obtainedUnitInfoList, notObtainedUnitInfoList, comingSoonUnitInfoList;
    engine::Ref<engine::GridLayoutGroup> ObtainedUnitGrid, NotObtainedUnitGrid, ComingSoonUnitGrid;
    engine::Ref<UnitInfoButton> hintTarget_, centred_;
};
