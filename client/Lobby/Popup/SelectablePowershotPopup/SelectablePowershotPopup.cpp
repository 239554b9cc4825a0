/*
 * Works out which pilots can still use more pieces and holds a popup whose pilot buttons are
 * borrowed from a pool. The eligibility rule joins the two pilot tables with the session's pilot
 * records and touches no popup state, so it can run without a popup open. The registration at the
 * end builds the prefab in code; when it is cloned, the popup's references are moved over to the
 * clone's own objects. Disabling the popup hands the borrowed buttons back.
 */
#include "client/Lobby/Popup/SelectablePowershotPopup/SelectablePowershotPopup.h"

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"

void SelectablePowershotPopup::OnCloned(const engine::CloneMap& map) {
    // The fields still point at the source's objects after cloning; without the remapping a clone
    // would change the source's title, count and scroll list.
    PopupBase::OnCloned(map);
    Title = map.Remap(Title);
    powershotCount = map.Remap(powershotCount);
    UnitListScroll = map.Remap(UnitListScroll);
}

void SelectablePowershotPopup::OnDisable() { ClearList(); }

void SelectablePowershotPopup::ClearList() {
    // A button that is already gone is skipped. Emptying the list afterwards keeps a second call
    // from releasing the same button twice.
    for (auto& ref : UnitInfoButtonList)
        if (engine::GameObject* button = ref.Get()) InstancePool::Release(button);
    UnitInfoButtonList.clear();
}

std::vector<const PilotTableRow*> SelectablePowershotPopup::GetValidPilots() {
    std::vector<const PilotTableRow*> out;
    const auto& pilots = Tables::Pilot();
    const auto& upgrades = Tables::PilotUpgrade();
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // Without the pilot table, a session or its pilot data the answer is an empty list, not an
    // error.
    if (!pilots || session == nullptr || !session->Pilot) return out;
    std::int64_t total = 0;
    // With no upgrade table the total stays 0, so a pilot holding zero or more points is not
    // listed.
    if (upgrades)
        for (const PilotUpgradeTableRow& row : *upgrades) total += row.PiecesPilot;
    for (const PilotTableRow& row : *pilots) {
        if (row.ReleaseState != 2) continue;
        const PilotData* record = session->Pilot->TryGet(row.UnitId);
        if (record == nullptr) continue;
        std::int64_t spent = 0;
        // With steps of GoalLv 1, 2 and 3 costing 10, 20 and 30, the total is 60. A record at Lv 3
        // has spent 10 + 20 = 30, so it is listed while holding 29 points and dropped at 30.
        if (upgrades)
            for (const PilotUpgradeTableRow& step : *upgrades)
                if (step.GoalLv < record->Lv) spent += step.PiecesPilot;
        // The pointers lead into the pilot table itself; the caller does not own the rows and must
        // not outlive the table with them.
        if (spent + record->Point < total) out.push_back(&row);
    }
    return out;
}

void RegisterSelectablePowershotPopup() {
    engine::RegisterPrefab(SelectablePowershotPopup::ResourcePath, [](engine::GameObject& root) {
        using namespace engine::uibuild;
        using engine::Color;
        root.MakeRect().SetSizeDelta({1280, 720});
        // Inactive while the component is added and its references are set; the last line of the
        // builder switches the root on again.
        root.SetActive(false);
        engine::GameObject& panel = Box(root, "Panel", {0, 0}, {800, 560});
        Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.98f});
        auto& popup = root.AddComponent<SelectablePowershotPopup>();
        popup.Title = RefOf(Label(panel, "Title", {0, 240}, 30, {600, 46}));
        popup.Title->SetText(Strings::Get("SelectablePowershot_Title"));
        popup.powershotCount = RefOf(Label(panel, "powershotCount", {0, 195}, 24, {400, 36}));
        engine::GameObject& list = Box(panel, "UnitListScroll", {0, -30}, {760, 400});
        auto& scroll = list.AddComponent<engine::ScrollRect>();
        engine::GameObject& content = list.CreateChild("Content");
        scroll.content = &content.MakeRect();
        scroll.horizontal = false;
        popup.UnitListScroll = RefOf(scroll);
        engine::GameObject& close = Box(panel, "CloseButton", {370, 250}, {50, 50});
        auto& closeButton = close.AddComponent<engine::Button>();
        closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
        Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
        popup.CloseButton = RefOf(closeButton);
        root.SetActive(true);
    });
}
