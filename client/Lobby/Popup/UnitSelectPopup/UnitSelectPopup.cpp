/*
 * Fills two lists with unit thumbnails, lets a radio group on each list hold the choice, and hands
 * that choice back through getters. OnCreate finds or adds the groups and subscribes to them, so a
 * change of selection rewrites the name shown for that list. Initialize empties both lists,
 * remembers the ids it was given, builds the items and selects the matching ones. The getters ask
 * the group for its selected toggle when called and fall back on the remembered ids. The prefab is
 * put together in code near the end, and RegisterUnitSelectPopup makes it available under its
 * path.
 */
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/PopupPreviews.h"
#include "client/Lobby/ShopCommon.h"
#include "client/Lobby/SortedUnitIdList.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using namespace ShopCommon;

namespace {

// Gets the radio group of a list object, adding one where there is none. A null list gives a null
// group, which is why the users of both groups test for null.
RadioButtonGroup* GroupOn(engine::GameObject* list) {
    if (list == nullptr) return nullptr;
    auto* group = list->GetComponent<RadioButtonGroup>();
    // A radio group is not copied with its prefab: the popup adds it on its first creation.
    if (group == nullptr) group = &list->AddComponent<RadioButtonGroup>();
    // AddItem registers each toggle itself and Clear takes it out again, so the group must not
    // collect children on its own as well.
    group->autoRegisterChildTogglesAtStart = false;
    group->allowSwitchOff = true;  // a unit not among the items leaves the list without a selection
    return group;
}

}  // namespace

// Points the copied references at the copy's own objects. A reference field added to this class
// needs its line here too, or the copy would go on using the object of its source.
void UnitSelectPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    PilotListGroup = map.Remap(PilotListGroup);
    RobotListGroup = map.Remap(RobotListGroup);
    PilotName = map.Remap(PilotName);
    RobotName = map.Remap(RobotName);
    ConfirmButton = map.Remap(ConfirmButton);
    radioButtonGroup_pilot = map.Remap(radioButtonGroup_pilot);
    radioButtonGroup_robot = map.Remap(radioButtonGroup_robot);
}

void UnitSelectPopup::OnCreate() {
    PopupBase::OnCreate();
    // The callbacks capture this reference and not a bare pointer, and test it before use, so a
    // call that comes after the popup is gone does nothing.
    const engine::Ref<UnitSelectPopup> self(this);
    if (engine::Button* b = ConfirmButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (UnitSelectPopup* p = self.Get()) p->OnClickConfirmButton();
        });
    radioButtonGroup_pilot = engine::Ref<RadioButtonGroup>(GroupOn(PilotListGroup.Get()));
    radioButtonGroup_robot = engine::Ref<RadioButtonGroup>(GroupOn(RobotListGroup.Get()));
    // A toggle that leads to no item leaves the name as it was. Initialize therefore sets the
    // names itself and does not rely on this callback alone.
    if (RadioButtonGroup* group = radioButtonGroup_pilot.Get())
        group->onSelectionChanged.Subscribe([self](engine::Toggle* toggle) {
            UnitSelectPopup* p = self.Get();
            UnitSelectPopupUnitItem* item = UnitSelectPopupUnitItem::Of(toggle);
            if (p != nullptr && item != nullptr) p->SetPilotName(item->Id);
        });
    if (RadioButtonGroup* group = radioButtonGroup_robot.Get())
        group->onSelectionChanged.Subscribe([self](engine::Toggle* toggle) {
            UnitSelectPopup* p = self.Get();
            UnitSelectPopupUnitItem* item = UnitSelectPopupUnitItem::Of(toggle);
            if (p != nullptr && item != nullptr) p->SetRobotName(item->Id);
        });
}

// Destroys the items of one list and empties it. The toggle leaves its group first, while it still
// exists, so the group is not left holding a destroyed toggle. References whose item is already
// gone are skipped and dropped with the rest.
void UnitSelectPopup::Clear(std::vector<engine::Ref<UnitSelectPopupUnitItem>>& list, RadioButtonGroup* group) {
    for (auto& ref : list)
        if (UnitSelectPopupUnitItem* item = ref.Get()) {
            if (group != nullptr && item->Toggle) group->UnregisterToggle(*item->Toggle);
            // Immediate destruction matters because Initialize fills the same parent right after
            // Reset; the old cells must not still sit in the grid beside the new ones.
            GetEngine().DestroyImmediate(&item->GetGameObject());
        }
    list.clear();
}

// The remembered ids are left alone, so they remain as the fallback of the getters.
void UnitSelectPopup::Reset() {
    Clear(buttons_pilots, radioButtonGroup_pilot.Get());
    Clear(buttons_robots, radioButtonGroup_robot.Get());
}

// Makes one item under the parent in a neutral state: no key, marks hidden, toggle off and
// registered. It returns null when the parent or the prefab is lacking, and callers then skip that
// unit. The caller must put the result into buttons_pilots or buttons_robots, since Clear finds
// items to destroy through those lists alone.
UnitSelectPopupUnitItem* UnitSelectPopup::AddItem(engine::GameObject* parent, RadioButtonGroup* group, std::int32_t id,
                                                  const std::string& thumbnail) {
    // Items are made anew for each opening (not pooled) and destroyed by Reset.
    auto* item = parent != nullptr ? InstancePool::FetchUnmanaged<UnitSelectPopupUnitItem>(UnitSelectPopupUnitItem::ResourcePath, parent)
                                   : nullptr;
    if (item == nullptr) {
        rk::Log::Error("[UnitSelectPopup.Initialize] no unit item prefab at {}", UnitSelectPopupUnitItem::ResourcePath);
        return nullptr;
    }
    item->GetGameObject().SetActive(true);
    SetPicture(item->Thumnail.Get(), AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, thumbnail));
    item->Id = id;
    // Robots and the pilots of the full list keep this empty key; the owned pilots get theirs from
    // Initialize afterwards.
    item->NftId.clear();
    Show(item->ApplyCheck, false);
    Show(item->AscensionLevelGroup, false);
    if (item->Toggle) {
        // Switched off silently and before it joins the group, so adding an item does not count as
        // a change of selection.
        item->Toggle->SetIsOnWithoutNotify(false);
        if (group != nullptr) group->RegisterToggle(*item->Toggle);
    }
    return item;
}

// Can be called again on an open popup, as it starts by clearing the former items. With
// acquiredUnitOnly the lists hold what the account owns, otherwise the table rows whose
// ReleaseState is not 0. nftKeyId takes part in the match in the first case only, because items of
// the full list carry no key.
void UnitSelectPopup::Initialize(std::int32_t pilotId, std::string nftKeyId, std::int32_t robotId, bool acquiredUnitOnly) {
    Reset();
    givenPilot_ = pilotId;
    givenNftId_ = nftKeyId;
    givenRobot_ = robotId;
    SessionData* session = Session();
    // Without a session or its records these stay null, and in the owned-only case the affected
    // list then ends up empty.
    const SessionData::PilotStructure* pilotsOwned = session != nullptr ? session->Pilot.get() : nullptr;
    const SessionData::RobotStructure* robotsOwned = session != nullptr ? session->Robot.get() : nullptr;
    const auto& pilotTable = Tables::Pilot();
    const auto& robotTable = Tables::Robot();
    RadioButtonGroup* pilotGroup = radioButtonGroup_pilot.Get();
    RadioButtonGroup* robotGroup = radioButtonGroup_robot.Get();

    if (acquiredUnitOnly) {
        // One pilot id may come up several times here with different keys, so an entry is
        // identified by id and key together.
        for (const auto& [id, key] : SortedUnitIdList::GetIncludingNFT(1, SortedUnitIdList::SortType::LevelDesc, true)) {
            if (pilotsOwned == nullptr || !pilotsOwned->Exists(id)) continue;
            const PilotTableRow* row = pilotTable ? pilotTable->GetByUnitId(id) : nullptr;
            if (row == nullptr) rk::Log::Warning("[UnitSelectPopup.Initialize] no pilot row for {}", id);
            // A pilot without a table row still gets its cell, with an empty thumbnail name, so an
            // owned unit does not vanish from the list.
            UnitSelectPopupUnitItem* item = AddItem(PilotListGroup.Get(), pilotGroup, id, row != nullptr ? std::string(row->Thumbnail) : std::string());
            if (item == nullptr) continue;
            item->NftId = key;
            Show(item->LevelGroup, true);
            // A collectible without an ordinary record shows its own level; a pilot owned only as
            // a collectible but listed without a key has none to show: level 1.
            const std::optional<PilotData> record = pilotsOwned->Get(id, key);
            const C2G::PNftPilotInfo* nft = key.empty() ? nullptr : pilotsOwned->TryGetNftInfo(key);
            // The record wins over the collectible's own data. A record with Lv 12 beside a
            // collectible of level 7 shows 12; without the record it shows 7, and with neither 1.
            SetText(item->LevelText, std::to_string(record ? record->Lv : nft != nullptr ? nft->level : 1));
            // The ascension level is shown for keyed entries only, as 0 when the key has no
            // collectible data.
            if (!key.empty()) {
                Show(item->AscensionLevelGroup, true);
                SetText(item->AscensionLevelText, std::to_string(nft != nullptr ? nft->ascensionLevel : 0));
            }
            buttons_pilots.emplace_back(item);
            // Both parts must agree: for pilot 5 with key "k1", the entry (5, "k1") gets the mark
            // and (5, "k2") does not.
            if (id == pilotId && key == nftKeyId) Show(item->ApplyCheck, true);
        }
    } else if (pilotTable) {
        for (const PilotTableRow& row : pilotTable->Rows()) {
            if (row.ReleaseState == 0) continue;  // in development
            UnitSelectPopupUnitItem* item = AddItem(PilotListGroup.Get(), pilotGroup, row.UnitId, std::string(row.Thumbnail));
            if (item == nullptr) continue;
            buttons_pilots.emplace_back(item);
            if (row.UnitId == pilotId) Show(item->ApplyCheck, true);
        }
    }
    // Selecting waits until the whole list stands, so the group already knows each toggle. The
    // first match wins and ends the search.
    for (auto& ref : buttons_pilots)
        if (UnitSelectPopupUnitItem* item = ref.Get(); item != nullptr && item->Id == pilotId && (!acquiredUnitOnly || item->NftId == nftKeyId)) {
            if (pilotGroup != nullptr) pilotGroup->Select(item->Toggle.Get());
            Show(item->ApplyCheck, true);
            break;
        }
    // Needed even after a selection was made above: when the given pilot is not among the items
    // nothing gets selected, yet its name should still appear.
    SetPilotName(pilotId);

    // Robots have no keys and follow the table's order in both cases; ownership merely filters the
    // rows.
    if (robotTable)
        for (const RobotTableRow& row : robotTable->Rows()) {
            if (row.ReleaseState == 0) continue;
            if (acquiredUnitOnly && (robotsOwned == nullptr || !robotsOwned->Exists(row.UnitId))) continue;
            UnitSelectPopupUnitItem* item = AddItem(RobotListGroup.Get(), robotGroup, row.UnitId, std::string(row.Thumbnail));
            if (item == nullptr) continue;
            buttons_robots.emplace_back(item);
            if (row.UnitId == robotId) Show(item->ApplyCheck, true);
        }
    for (auto& ref : buttons_robots)
        if (UnitSelectPopupUnitItem* item = ref.Get(); item != nullptr && item->Id == robotId) {
            if (robotGroup != nullptr) robotGroup->Select(item->Toggle.Get());
            Show(item->ApplyCheck, true);
            break;
        }
    SetRobotName(robotId);
}

// Turns the group's current toggle into its item. The result is null without a group or a
// selection, which is the signal for the getters to use the given values.
UnitSelectPopupUnitItem* UnitSelectPopup::SelectedItem(const RadioButtonGroup* group) const {
    return group != nullptr ? UnitSelectPopupUnitItem::Of(group->SelectedToggle()) : nullptr;
}

// Given pilot 7 that is not listed, this returns 7 until an item is chosen; after a tap on the
// item of pilot 9 it returns 9.
std::int32_t UnitSelectPopup::SelectedPilot() const {
    const UnitSelectPopupUnitItem* item = SelectedItem(radioButtonGroup_pilot.Get());
    return item != nullptr ? item->Id : givenPilot_;
}

// Reads the same item as SelectedPilot, so id and key belong together. Once an item of the full
// list is selected the key is empty, whatever key was given.
std::string UnitSelectPopup::SelectedNftId() const {
    const UnitSelectPopupUnitItem* item = SelectedItem(radioButtonGroup_pilot.Get());
    return item != nullptr ? item->NftId : givenNftId_;
}

std::int32_t UnitSelectPopup::SelectedRobot() const {
    const UnitSelectPopupUnitItem* item = SelectedItem(radioButtonGroup_robot.Get());
    return item != nullptr ? item->Id : givenRobot_;
}

// Stores nothing: the selection stays in the groups, where the getters find it after closing.
void UnitSelectPopup::OnClickConfirmButton() { Close(ResultType::Confirm); }

// An unknown id clears the label, so the name of an earlier pilot does not linger. Id 0 does so
// without a warning, as it counts as no pilot.
void UnitSelectPopup::SetPilotName(std::int32_t pilotId) {
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = pilots ? pilots->GetByUnitId(pilotId) : nullptr;
    if (row == nullptr && pilotId != 0) rk::Log::Warning("[UnitSelectPopup] no pilot row for {}", pilotId);
    SetText(PilotName, row != nullptr ? Strings::Get(row->Name) : std::string());
}

void UnitSelectPopup::SetRobotName(std::int32_t robotId) {
    const auto& robots = Tables::Robot();
    // Robots are looked up through the table's index operator, pilots through GetByUnitId; both
    // are given a unit id here.
    const RobotTableRow* row = robots ? (*robots)[robotId] : nullptr;
    if (row == nullptr && robotId != 0) rk::Log::Warning("[UnitSelectPopup] no robot row for {}", robotId);
    SetText(RobotName, row != nullptr ? Strings::Get(row->Name) : std::string());
}

// ---- prefab ----------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// A framed grid of square cells. In the 470 by 380 boxes used below, padding leaves 458 by 368;
// six columns take 6*66 + 5*6 = 426 and five rows take 5*66 + 4*6 = 354, so 30 items fit inside
// the frame.
GameObject& Grid(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, Color::FromBytes(22, 28, 44));
    auto& grid = go.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {66, 66};
    grid.spacing = {6, 6};
    grid.padding = {6, 6, 6, 6};
    return go;
}

// The root is inactive while it is assembled and switched on as the last step, when the references
// that OnCreate reads are in place. Keep new parts between the two SetActive calls.
void BuildUnitSelectPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {1000, 600});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<UnitSelectPopup>();
    Label(panel, "Title", {0, 265}, 30, {600, 46}).SetText(Strings::Get("UI_UnitSelect_Title"));
    Label(panel, "PilotTitle", {-250, 215}, 20, {460, 30}).SetText(Strings::Get("UI_UnitSelect_Pilot"));
    Label(panel, "RobotTitle", {250, 215}, 20, {460, 30}).SetText(Strings::Get("UI_UnitSelect_Robot"));
    popup.PilotListGroup = RefOf(Grid(panel, "PilotListGroup", {-250, 10}, {470, 380}));
    popup.RobotListGroup = RefOf(Grid(panel, "RobotListGroup", {250, 10}, {470, 380}));
    popup.PilotName = RefOf(Label(panel, "PilotName", {-250, -200}, 22, {460, 34}));
    popup.RobotName = RefOf(Label(panel, "RobotName", {250, -200}, 22, {460, 34}));
    GameObject& confirm = Box(panel, "ConfirmButton", {0, -255}, {220, 56});
    auto& confirmButton = confirm.AddComponent<engine::Button>();
    confirmButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(confirm, Color::FromBytes(60, 170, 110)));
    Label(confirm, "Text", {0, 0}, 20, {220, 56}).SetText(Strings::Get("ButtonConfirm"));
    popup.ConfirmButton = RefOf(confirmButton);
    GameObject& close = Box(panel, "CloseButton", {470, 270}, {50, 50});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
    // This field comes from PopupBase, so neither OnCloned nor OnCreate above deals with it
    // directly.
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}

}  // namespace

// Later calls return at once. The item's prefab is registered along with the popup's because
// AddItem fetches it by its own path.
void RegisterUnitSelectPopup() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterUnitSelectPopupUnitItem();
    engine::RegisterPrefab(UnitSelectPopup::ResourcePath, BuildUnitSelectPopup);
    // A look at it as the friendly-match room opens it: the account's pair, owned units only.
    PopupPreviews::Register(UnitSelectPopup::ResourcePath, [](PopupBase& popup) {
        auto* select = dynamic_cast<UnitSelectPopup*>(&popup);
        SessionData* session = Session();
        // Without a session or either set of records there is no pair to show, and the preview
        // stays unfilled.
        if (select == nullptr || session == nullptr || !session->Pilot || !session->Robot) return;
        select->Initialize(session->Pilot->SelectedID, session->Pilot->SelectedNftId.value_or(""), session->Robot->SelectedID, true);
    });
}
