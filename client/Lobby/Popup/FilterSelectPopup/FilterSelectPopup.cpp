/*
 * Shows the released pilots and robots as two grids of icons and hands the id of the picked unit
 * to a callback. SetFilterInfo prepares each use: it rebuilds the cells, stores the callback and
 * marks the current filter. The cells of both grids join one radio group, so a pilot and a robot
 * cannot be picked together, and the group's event records the id and shows the name. The confirm
 * button reports that id, the recommend button reports 0, and both then close the popup. The
 * prefab is built in code at the end, and OnCloned points a copy's references at its own children.
 */
#include "client/Lobby/Popup/FilterSelectPopup/FilterSelectPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/ShopCommon.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using namespace ShopCommon;

// Without the remapping a copy's fields would still refer to the prefab's objects, and changes
// would go there instead of to the popup on screen. A reference field added to the prefab needs a
// line here too.
void FilterSelectPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    PilotListGroup = map.Remap(PilotListGroup);
    RobotListGroup = map.Remap(RobotListGroup);
    radioButtonGroup = map.Remap(radioButtonGroup);
    PilotName = map.Remap(PilotName);
    RobotName = map.Remap(RobotName);
    RecommandButton = map.Remap(RecommandButton);
    ConfirmButton = map.Remap(ConfirmButton);
}

void FilterSelectPopup::OnCreate() {
    PopupBase::OnCreate();
    // The group lives on the pilots' list, made here: a radio group is not copied with its prefab.
    if (engine::GameObject* pilots = PilotListGroup.Get()) {
        // A group that is already on the list object is taken over, so there is never a second one
        // beside it.
        auto* group = pilots->GetComponent<RadioButtonGroup>();
        radioButtonGroup = engine::Ref<RadioButtonGroup>(group != nullptr ? group : &pilots->AddComponent<RadioButtonGroup>());
    }
    SetText(PilotName, "");
    SetText(RobotName, "");
    // The listeners hold a reference to the popup and check it on each call, rather than capturing
    // a bare this that could outlive the object. They read SuccessEvent at the moment of the
    // click, so a callback stored by a later SetFilterInfo is used without wiring the buttons
    // again.
    const engine::Ref<FilterSelectPopup> self(this);
    if (engine::Button* b = RecommandButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (FilterSelectPopup* p = self.Get()) p->OnRecommandClick(p->SuccessEvent);
        });
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (FilterSelectPopup* p = self.Get()) p->OnComfirmClick(p->SuccessEvent);
        });
    if (RadioButtonGroup* group = radioButtonGroup.Get()) {
        // AddItem registers the cells one by one as it makes them, so the group need not look for
        // toggles itself.
        group->autoRegisterChildTogglesAtStart = false;
        group->allowSwitchOff = true;  // the recommended skins select no unit
        group->onSelectionChanged.Subscribe([self](engine::Toggle* toggle) {
            FilterSelectPopup* p = self.Get();
            UnitSelectPopupUnitItem* item = UnitSelectPopupUnitItem::Of(toggle);
            // A selection event whose toggle leads to no unit item is ignored and leaves the id
            // and the name as they were.
            if (p == nullptr || item == nullptr) return;
            p->SelectUnitId = item->Id;
            p->SetUnitNameText(item->Id);
        });
    }
}

void FilterSelectPopup::OnRecommandClick(const std::function<void(std::int32_t)>& onSucceed) {
    // The parameter refers to the SuccessEvent member itself. If the callback calls SetFilterInfo,
    // that member is overwritten while it runs, so a copy is what gets called.
    const auto callback = onSucceed;  // the popup may be reused from the callback
    if (callback) callback(0);
    Close();
}

void FilterSelectPopup::OnComfirmClick(const std::function<void(std::int32_t)>& onSucceed) {
    const auto callback = onSucceed;
    // With nothing picked since SetFilterInfo the id is still 0, the same value the recommend
    // button reports.
    if (callback) callback(SelectUnitId);
    Close();
}

// Empties one list before it is refilled. The cells were fetched as unmanaged instances, so the
// popup destroys them itself.
void FilterSelectPopup::Clear(std::vector<engine::Ref<UnitSelectPopupUnitItem>>& list) {
    for (auto& item : list)
        if (UnitSelectPopupUnitItem* i = item.Get()) {
            // The toggle leaves the group before its object is destroyed; otherwise the group
            // would keep a reference to a dead toggle.
            if (RadioButtonGroup* group = radioButtonGroup.Get(); group != nullptr && i->Toggle) group->UnregisterToggle(*i->Toggle);
            GetEngine().DestroyImmediate(&i->GetGameObject());
        }
    list.clear();
}

// Makes one cell under the given grid and adds it to the radio group. It logs and returns null
// when the grid is missing or the prefab cannot be fetched, and the caller then leaves that unit
// out of its list.
UnitSelectPopupUnitItem* FilterSelectPopup::AddItem(engine::GameObject* parent, std::int32_t unitId, const std::string& thumbnail) {
    auto* item = parent != nullptr ? InstancePool::FetchUnmanaged<UnitSelectPopupUnitItem>(UnitSelectPopupUnitItem::ResourcePath, parent) : nullptr;
    if (item == nullptr) {
        rk::Log::Error("[FilterSelectPopup.SetFilterInfo] no unit item prefab at {}", UnitSelectPopupUnitItem::ResourcePath);
        return nullptr;
    }
    item->GetGameObject().SetActive(true);
    SetPicture(item->Thumnail.Get(), AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, thumbnail));
    item->Id = unitId;
    Show(item->ApplyCheck, false);
    if (item->Toggle) {
        // The toggle is switched off silently and before it joins the group, so filling the grids
        // does not count as a selection.
        item->Toggle->SetIsOnWithoutNotify(false);
        if (RadioButtonGroup* group = radioButtonGroup.Get()) group->RegisterToggle(*item->Toggle);
    }
    return item;
}

// Can be called again on the same popup: nothing from the earlier use survives but the wiring. An
// inSelectedId of 0 or less means that no filter is set.
void FilterSelectPopup::SetFilterInfo(std::int32_t inSelectedId, std::function<void(std::int32_t)> onSucceed) {
    Clear(buttons_pilots);
    Clear(buttons_robots);
    SuccessEvent = std::move(onSucceed);
    // Reset after the old cells are gone, so the earlier choice cannot be confirmed by mistake if
    // the player picks nothing this time.
    SelectUnitId = 0;
    SetUnitNameText(0);
    if (const auto& pilots = Tables::Pilot())
        for (const PilotTableRow& row : pilots->Rows()) {
            // Rows with release state 0 get no cell, so they cannot be picked or preselected
            // either.
            if (row.ReleaseState == 0) continue;
            if (UnitSelectPopupUnitItem* item = AddItem(PilotListGroup.Get(), row.UnitId, std::string(row.Thumbnail))) {
                Show(item->LevelGroup, false);
                buttons_pilots.emplace_back(item);
            }
        }
    if (const auto& robots = Tables::Robot())
        for (const RobotTableRow& row : robots->Rows()) {
            if (row.ReleaseState == 0) continue;
            if (UnitSelectPopupUnitItem* item = AddItem(RobotListGroup.Get(), row.UnitId, std::string(row.Thumbnail)))
                buttons_robots.emplace_back(item);
        }
    if (inSelectedId <= 0) return;
    // Looks for the current filter among the cells just made, pilots first, and stops at the first
    // match. An id with no cell, such as that of an unreleased unit, leaves the popup with no
    // selection.
    for (auto* list : {&buttons_pilots, &buttons_robots})
        for (auto& ref : *list)
            if (UnitSelectPopupUnitItem* item = ref.Get(); item != nullptr && item->Id == inSelectedId) {
                if (RadioButtonGroup* group = radioButtonGroup.Get()) group->Select(item->Toggle.Get());
                // The id and the name are set here directly, so they are right whether or not
                // Select raises the group's event.
                SelectUnitId = inSelectedId;
                // The check marks the filter in force when the popup opened; picking another cell
                // does not move it.
                Show(item->ApplyCheck, true);
                SetUnitNameText(inSelectedId);
                return;
            }
}

// At most one of the two names is filled: the kind of unit decides which, and the other is
// cleared. An id below 1 clears both, and an id with no table row shows an empty name.
void FilterSelectPopup::SetUnitNameText(std::int32_t id) {
    if (id < 1) {
        SetText(PilotName, "");
        SetText(RobotName, "");
        return;
    }
    if (Utilities::Unit::IsPilot(id)) {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* row = pilots ? pilots->GetByUnitId(id) : nullptr;
        SetText(PilotName, row != nullptr ? Strings::Get(row->Name) : std::string());
        SetText(RobotName, "");
    } else {
        const auto& robots = Tables::Robot();
        const RobotTableRow* row = robots ? (*robots)[id] : nullptr;
        SetText(RobotName, row != nullptr ? Strings::Get(row->Name) : std::string());
        SetText(PilotName, "");
    }
}

// ---- prefab ----------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// The 470 by 380 grids made below have room for six columns (6 * 66 + 5 * 6 + 12 = 438) and five
// rows (5 * 66 + 4 * 6 + 12 = 366).
GameObject& Grid(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, Color::FromBytes(22, 28, 44));
    auto& grid = go.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {66, 66};
    grid.spacing = {6, 6};
    grid.padding = {6, 6, 6, 6};
    return go;
}

// The caption is looked up while the prefab is built, so copies carry the text of that moment. The
// click is not wired here but in OnCreate, on the copy.
engine::Button& Action(GameObject& parent, const std::string& name, const std::string& key, engine::Vector2 at, Color color) {
    GameObject& go = Box(parent, name, at, {220, 56});
    auto& bg = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&bg);
    Label(go, "Text", {0, 0}, 20, {220, 56}).SetText(Strings::Get(key));
    return button;
}

void BuildFilterSelectPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive until the last reference is set, so the popup component is not
    // activated half wired.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {1000, 600});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<FilterSelectPopup>();
    Label(panel, "Title", {0, 265}, 30, {600, 46}).SetText(Strings::Get("UI_Shop_Filter_Title"));
    Label(panel, "PilotTitle", {-250, 215}, 20, {460, 30}).SetText(Strings::Get("UI_Shop_Filter_Pilot"));
    Label(panel, "RobotTitle", {250, 215}, 20, {460, 30}).SetText(Strings::Get("UI_Shop_Filter_Robot"));
    GameObject& pilots = Grid(panel, "PilotListGroup", {-250, 10}, {470, 380});
    popup.PilotListGroup = RefOf(pilots);
    popup.RobotListGroup = RefOf(Grid(panel, "RobotListGroup", {250, 10}, {470, 380}));
    popup.PilotName = RefOf(Label(panel, "PilotName", {-250, -200}, 22, {460, 34}));
    popup.RobotName = RefOf(Label(panel, "RobotName", {250, -200}, 22, {460, 34}));
    popup.RecommandButton = RefOf(Action(panel, "RecommandButton", "Shop_Btn_Recommend", {-130, -255}, Color::FromBytes(70, 110, 170)));
    popup.ConfirmButton = RefOf(Action(panel, "ConfirmButton", "ButtonConfirm", {130, -255}, Color::FromBytes(60, 170, 110)));
    GameObject& close = Box(panel, "CloseButton", {470, 270}, {50, 50});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}

}  // namespace

void RegisterFilterSelectPopup() {
    // AddItem fetches its cells by resource path, so the cell prefab has to be registered along
    // with the popup.
    RegisterUnitSelectPopupUnitItem();
    engine::RegisterPrefab(FilterSelectPopup::ResourcePath, BuildFilterSelectPopup);
}
