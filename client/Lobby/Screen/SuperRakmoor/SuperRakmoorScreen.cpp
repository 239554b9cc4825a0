/*
 * Builds and runs a lobby page where a pilot is picked from a list and put into one of two panels,
 * ascension or evolution. A lit list button goes through the radio group to the screen, which
 * stores the pilot's row and opens a popup; the popup's register button hands that row to the
 * panel of the selected tab. The panels call back into the screen when they are enabled, so a tab
 * change also rebuilds the list. All parts share the screen's selected row and hold plain pointers
 * into the pilot table, which must outlive them. The prefab builders at the end wire these
 * references, and cloning redirects them to the copy.
 */
#include "client/Lobby/Screen/SuperRakmoor/SuperRakmoorScreen.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Poster.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"

namespace {
// Gives null when there is no pilot table; the SetData methods accept that and show an empty cell.
const PilotTableRow* PilotRow(std::int32_t id) {
    const auto& table = Tables::Pilot();
    return table ? (*table)[id] : nullptr;
}
}  // namespace

// ---- cells and portraits ------------------------------------------------------------------------

void SuperRakmoorUnitButton::SetData(const PilotTableRow* row) {
    // The button keeps the pointer, not a copy, because the screen reads Data back when the button
    // is lit. The sprite is also set to null without a row or an atlas manager, so a button reused
    // from the pool does not keep its former picture.
    Data = row;
    if (engine::Image* thumb = Thumbnail.Get())
        thumb->SetSprite(row != nullptr && AtlasManager::Exists()
                             ? AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin,
                                                                                std::string(row->Thumbnail.view()), true)
                             : nullptr);
}

// The listener looks up closeEvent at the moment of the press, so an owner may set its handler
// after this has run. The Ref is tested first because the portrait may be gone by then.
void SuperRakmoorPortrait::OnCreate() {
    if (engine::Button* close = CloseButton.Get()) {
        if (UseCloseButton) {
            const engine::Ref<SuperRakmoorPortrait> self(this);
            DravoUIExtensions::SetListener(close->onClick, [self] {
                if (self && self->closeEvent) self->closeEvent();
            });
        }
        // Both kinds of portrait start without the close button. A closable one gets it back in
        // SetData once it holds a row.
        close->GetGameObject().SetActive(false);
    }
}

// Null empties the slot: the thumbnail object is switched off and its old sprite stays on it
// unseen, to be replaced before the next row is displayed. The close button follows the row, so an
// empty slot offers nothing to close.
void SuperRakmoorPortrait::SetData(const PilotTableRow* row) {
    Data = row;
    if (engine::Image* thumb = Thumbnail.Get()) {
        thumb->GetGameObject().SetActive(row != nullptr);
        if (row != nullptr) thumb->SetSprite(LobbyPicture("Sprites/" + std::string(row->FullThumbnail.view())));
    }
    if (UseCloseButton)
        if (engine::Button* close = CloseButton.Get()) close->GetGameObject().SetActive(row != nullptr);
}

// The references were set while the prefab was built and point at its objects. Each must be
// remapped, or the clone's popup would drive the prefab's screen and buttons; a new reference
// field needs its line here too.
void SuperRakmoorUnitPopup::OnCloned(const engine::CloneMap& map) {
    SuperRakmoorScreen = map.Remap(SuperRakmoorScreen);
    CloseButton = map.Remap(CloseButton);
    RegisterButton = map.Remap(RegisterButton);
}

void SuperRakmoorUnitPopup::OnCreate() {
    const engine::Ref<SuperRakmoorUnitPopup> self(this);
    if (engine::Button* b = CloseButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (!self) return;
            // UnselectUnit turns the list buttons off without notifying, so no selection event
            // comes back to hide the popup. That is why the popup hides itself in the next step.
            if (::SuperRakmoorScreen* screen = self->SuperRakmoorScreen.Get()) screen->UnselectUnit();
            self->GetGameObject().SetActive(false);
        });
    if (engine::Button* b = RegisterButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (!self) return;
            if (::SuperRakmoorScreen* screen = self->SuperRakmoorScreen.Get()) {
                // Registering must come before unselecting: RegisterUnit reads the selected row,
                // which UnselectUnit sets to null.
                screen->RegisterUnit();
                screen->UnselectUnit();
            }
            self->GetGameObject().SetActive(false);
        });
}

// ---- panels -------------------------------------------------------------------------------------

void SuperRakmoor_Ascension::OnCloned(const engine::CloneMap& map) {
    SuperRakmoorScreen = map.Remap(SuperRakmoorScreen);
    Portrait_Source = map.Remap(Portrait_Source);
    for (auto& p : Portraits_Result) p = map.Remap(p);
    Button_Ascension_BattlePoint = map.Remap(Button_Ascension_BattlePoint);
    Button_Ascension_Diamond = map.Remap(Button_Ascension_Diamond);
}

void SuperRakmoor_Ascension::OnCreate() {
    const engine::Ref<SuperRakmoor_Ascension> self(this);
    // Closing the source portrait clears the whole panel, results included, since SetData writes
    // the same row to all of them.
    if (SuperRakmoorPortrait* source = Portrait_Source.Get()) source->SetCloseButtonEvent([self] {
            if (self) self->SetData(nullptr);
        });
}

// Runs each time the panel is enabled, so a unit registered earlier does not survive leaving the
// tab and coming back. The screen's list is rebuilt as well, which leaves its buttons unlit.
void SuperRakmoor_Ascension::OnEnable() {
    if (::SuperRakmoorScreen* screen = SuperRakmoorScreen.Get()) screen->SetUnitPanel();
    SetData(nullptr);
    if (CurrencyButton* b = Button_Ascension_BattlePoint.Get()) b->Setup(4, 1000);
    if (CurrencyButton* b = Button_Ascension_Diamond.Get()) b->Setup(2, 1000);
}

// One row feeds the source and every result portrait; null empties them all.
void SuperRakmoor_Ascension::SetData(const PilotTableRow* row) {
    registeredData = row;
    if (SuperRakmoorPortrait* source = Portrait_Source.Get()) source->SetData(row);
    for (auto& p : Portraits_Result)
        if (SuperRakmoorPortrait* portrait = p.Get()) portrait->SetData(row);
}

void SuperRakmoor_Evolution::OnCloned(const engine::CloneMap& map) {
    SuperRakmoorScreen = map.Remap(SuperRakmoorScreen);
    Portrait_Result = map.Remap(Portrait_Result);
    for (auto& p : Portraits_Source) p = map.Remap(p);
    Button_Evolution_BattlePoint = map.Remap(Button_Evolution_BattlePoint);
    Button_Evolution_Diamond = map.Remap(Button_Evolution_Diamond);
}

void SuperRakmoor_Evolution::OnCreate() {
    const engine::Ref<SuperRakmoor_Evolution> self(this);
    // Each close button remembers its slot number. RefreshData fills the slots in list order
    // without gaps, so slot k shows entry k and the number can serve as the list index in
    // RemoveData.
    for (std::size_t k = 0; k < Portraits_Source.size(); ++k)
        if (SuperRakmoorPortrait* portrait = Portraits_Source[k].Get()) portrait->SetCloseButtonEvent([self, k] {
                if (self) self->RemoveData(k);
            });
}

void SuperRakmoor_Evolution::OnEnable() {
    if (::SuperRakmoorScreen* screen = SuperRakmoorScreen.Get()) screen->SetUnitPanel();
    InitData();
    if (CurrencyButton* b = Button_Evolution_BattlePoint.Get()) b->Setup(4, 1000);
    if (CurrencyButton* b = Button_Evolution_Diamond.Get()) b->Setup(2, 1000);
}

// Empties the list and the portraits together, so that no slot shows a unit that is no longer
// registered.
void SuperRakmoor_Evolution::InitData() {
    registeredUnitDatas.clear();
    for (auto& p : Portraits_Source)
        if (SuperRakmoorPortrait* portrait = p.Get()) portrait->SetData(nullptr);
    if (SuperRakmoorPortrait* result = Portrait_Result.Get()) result->SetData(nullptr);
}

// A null row is ignored, and once maxRegisterCount units are held a further one is dropped without
// a message. The same pilot may be added more than once, as nothing compares the rows.
void SuperRakmoor_Evolution::AddData(const PilotTableRow* row) {
    if (row == nullptr) return;
    if (static_cast<int>(registeredUnitDatas.size()) < maxRegisterCount) registeredUnitDatas.push_back(row);
    RefreshData();
}

void SuperRakmoor_Evolution::RemoveData(std::size_t index) {
    // A slot past the registered ones holds nothing to remove.
    if (index >= registeredUnitDatas.size()) return;
    // Later entries move down one place, so the slots must be redrawn at once to match their close
    // buttons. With 101 and 102 registered, removing slot 0 leaves 102 as entry 0, and the refresh
    // shows it in the first slot.
    registeredUnitDatas.erase(registeredUnitDatas.begin() + static_cast<std::ptrdiff_t>(index));
    RefreshData();
}

// Slots past the end of the list get null, which empties them and hides their close buttons.
void SuperRakmoor_Evolution::RefreshData() {
    for (std::size_t j = 0; j < Portraits_Source.size(); ++j)
        if (SuperRakmoorPortrait* portrait = Portraits_Source[j].Get())
            portrait->SetData(j < registeredUnitDatas.size() ? registeredUnitDatas[j] : nullptr);
    // The result portrait changes when one unit or none is registered. Adding 101 to an empty
    // panel shows 101 there; adding 102 makes the count two and leaves 101 in place.
    if (SuperRakmoorPortrait* result = Portrait_Result.Get()) {
        if (registeredUnitDatas.size() == 1)
            result->SetData(registeredUnitDatas[0]);
        else if (registeredUnitDatas.empty())
            result->SetData(nullptr);
    }
}

// ---- screen -------------------------------------------------------------------------------------

void SuperRakmoorScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    TabLayout = map.Remap(TabLayout);
    UnitList = map.Remap(UnitList);
    UnitPopup = map.Remap(UnitPopup);
    Panel_Ascension = map.Remap(Panel_Ascension);
    Panel_Evolution = map.Remap(Panel_Evolution);
    // The group is not remapped but dropped, so that OnCreate adds one to this clone's own
    // UnitList instead of the clone sharing the group of the object it was copied from.
    RadioButtonGroup = {};
}

void SuperRakmoorScreen::OnCreate() {
    if (!RadioButtonGroup && UnitList) {
        auto& group = UnitList->AddComponent<::RadioButtonGroup>();
        // SetUnitPanel registers each button as it fetches it and Clear unregisters it, so the
        // group must not collect child toggles by itself.
        group.autoRegisterChildTogglesAtStart = false;
        RadioButtonGroup = engine::Ref<::RadioButtonGroup>(&group);
    }
}

void SuperRakmoorScreen::OnEnter() {
    ScreenBase::OnEnter();
    if (::RadioButtonGroup* group = RadioButtonGroup.Get()) {
        const engine::Ref<SuperRakmoorScreen> self(this);
        DravoUIExtensions::SetListener(group->onSelectionChanged, [self](engine::Toggle* t) {
            // The cast gives null for no toggle or for one of another type; SelectUnit then gets
            // null and closes the popup.
            auto* button = dynamic_cast<SuperRakmoorUnitButton*>(t);
            if (self) self->SelectUnit(button != nullptr ? button->Data : nullptr);
        });
        // Turning the lit button off leaves no selection, so the popup has to close as well.
        group->onSwitchOff.Subscribe([self](::RadioButtonGroup&) {
            if (self) self->SelectUnit(nullptr);
        });
    }
    SetUnitPanel();
}

void SuperRakmoorScreen::OnExit() {
    ScreenBase::OnExit();
    // Hands the list buttons back to the pool, so the page holds none of them while it is left.
    Clear();
}

void SuperRakmoorScreen::OnDisable() {
    // The next showing starts on the first tab, the ascension panel, with nothing picked.
    if (::TabLayout* tabs = TabLayout.Get()) tabs->SetSelected(0);
    SelectedUnitData = nullptr;
}

// The list is a fixed pair of pilot ids. It is assigned, not appended, so repeated calls do not
// make it grow.
void SuperRakmoorScreen::SetUnitList() { unitIds = {101, 102}; }

// Called on entering and by either panel when it is enabled, so it may run several times for one
// visit. Clearing first keeps the list at one button per id.
void SuperRakmoorScreen::SetUnitPanel() {
    Clear();
    SetUnitList();
    ::RadioButtonGroup* group = RadioButtonGroup.Get();
    for (std::int32_t id : unitIds) {
        auto* button = InstancePool::Fetch<SuperRakmoorUnitButton>(SuperRakmoorUnitButton::ResourcePath, InstancePool::Category::Outgame,
                                                                   UnitList.Get());
        // Every id uses the same prefab, so after one failure the others would fail too; stopping
        // here logs the error once. Buttons already fetched stay in the list.
        if (button == nullptr) {
            rk::Log::Error("[SuperRakmoorScreen.SetUnitPanel] no button prefab at {}", SuperRakmoorUnitButton::ResourcePath);
            break;
        }
        // The row is set before the button joins the group, so a selection event from the group
        // finds Data filled and not left over from the button's last use.
        button->SetData(PilotRow(id));
        ItemButtonList.emplace_back(button);
        if (group != nullptr) group->RegisterToggle(*button);
    }
    // Having no button lit is a normal state here: it is how the list starts, and how it looks
    // after the popup closes.
    if (group != nullptr) group->allowSwitchOff = true;
}

void SuperRakmoorScreen::Clear() {
    ::RadioButtonGroup* group = RadioButtonGroup.Get();
    // Must be set before the loop, which turns every button off and so leaves the group with none
    // lit.
    if (group != nullptr) group->allowSwitchOff = true;
    for (auto& r : ItemButtonList)
        if (SuperRakmoorUnitButton* button = r.Get()) {
            // Off without notice, or emptying the list would run the selection handlers. The
            // button then leaves the group before it returns to the pool, since a pooled button
            // may be fetched again and must not still belong to this group.
            button->SetIsOnWithoutNotify(false);
            if (group != nullptr) group->UnregisterToggle(*button);
            InstancePool::Release(&button->GetGameObject());
        }
    ItemButtonList.clear();
}

// The popup is open for a row and closed for null, so a button whose pilot has no row in the table
// opens nothing.
void SuperRakmoorScreen::SelectUnit(const PilotTableRow* row) {
    SelectedUnitData = row;
    if (engine::GameObject* popup = UnitPopup.Get()) popup->SetActive(row != nullptr);
}

// Leaves the popup as it is; the popup's own handlers hide it after calling this.
void SuperRakmoorScreen::UnselectUnit() {
    SelectedUnitData = nullptr;
    for (auto& r : ItemButtonList)
        if (SuperRakmoorUnitButton* button = r.Get()) button->SetIsOnWithoutNotify(false);
}

void SuperRakmoorScreen::RegisterUnit() {
    // Without a tab bar the index is -1, meant to match neither panel, and nothing is registered.
    // ActivatedPanel's values have to agree with the order of the tab bodies set in BuildScreen.
    const int tab = TabLayout ? TabLayout->Selected() : -1;
    if (tab == static_cast<int>(ActivatedPanel::Evolution)) {
        // The panels treat a null selection differently: evolution ignores it, while ascension
        // clears its portraits.
        if (SuperRakmoor_Evolution* panel = Panel_Evolution.Get()) panel->AddData(SelectedUnitData);
    } else if (tab == static_cast<int>(ActivatedPanel::Ascension)) {
        if (SuperRakmoor_Ascension* panel = Panel_Ascension.Get()) panel->SetData(SelectedUnitData);
    }
}

// ---- prefabs ------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The close button is built for every portrait, closable or not; OnCreate hides it, and
// UseCloseButton decides whether it can return.
SuperRakmoorPortrait& Portrait(GameObject& parent, const std::string& name, Vector2 at, bool closable) {
    GameObject& go = Box(parent, name, at, {150, 200});
    Fill(go, Color::FromBytes(22, 32, 50)).SetRaycastTarget(false);
    auto& portrait = go.AddComponent<SuperRakmoorPortrait>();
    auto& thumb = Picture(go, "Thumbnail", {0, 0}, {140, 190});
    thumb.SetPreserveAspect(true);
    thumb.GetGameObject().SetActive(false);
    portrait.Thumbnail = RefOf(thumb);
    portrait.UseCloseButton = closable;
    GameObject& close = Box(go, "CloseButton", {60, 86}, {30, 30});
    auto& button = close.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color::FromBytes(200, 70, 70)));
    Label(close, "X", {0, 0}, 18, {30, 30}).SetText("X");
    portrait.CloseButton = RefOf(button);
    return portrait;
}

GameObject& Panel(GameObject& root, const std::string& name) {
    GameObject& body = Box(root, name, {160, -70}, {900, 480});
    Fill(body, Color::FromBytes(30, 46, 70));
    // Inactive before the panel component is added, so that its OnEnable waits until the tab is
    // shown.
    body.SetActive(false);
    return body;
}

void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(20, 30, 46), Strings::Get("SuperRakmoor_Title"));
    // The screen component comes first because both panels and the popup store a reference to it.
    auto& screen = root.AddComponent<SuperRakmoorScreen>();
    GameObject& list = Box(root, "UnitList", {-470, -70}, {240, 480});
    Fill(list, Color::FromBytes(30, 46, 70)).SetRaycastTarget(false);
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.childControlHeight = false;
    layout.childForceExpandHeight = false;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    screen.UnitList = RefOf(list);
    GameObject& bar = Box(root, "TabBar", {160, 190}, {900, 56});
    auto& toggles = bar.AddComponent<engine::ToggleGroup>();
    std::vector<engine::Ref<GameObject>> bodies;
    const char* keys[] = {"SuperRakmoor_Tab_Ascension", "SuperRakmoor_Tab_Evolution"};
    for (int i = 0; i < 2; ++i) {
        // Tabs are 240 apart and 220 wide: tab 0 is centred at -120 and tab 1 at 120, leaving a
        // gap of 20 between them.
        GameObject& tab = Box(bar, std::string("Tab") + std::to_string(i), {-120.0f + 240.0f * static_cast<float>(i), 0}, {220, 52});
        auto& toggle = tab.AddComponent<engine::Toggle>();
        toggle.targetGraphic = engine::Ref<engine::Graphic>(&Fill(tab, Color::FromBytes(44, 92, 160)));
        auto& on = Fill(Box(tab, "On", {0, -22}, {220, 8}), Color::FromBytes(242, 178, 40));
        on.SetRaycastTarget(false);
        toggle.graphic = engine::Ref<engine::Graphic>(&on);
        toggle.SetGroup(&toggles);
        Label(tab, "Label", {0, 2}, 22, {210, 44}).SetText(Strings::Get(keys[i]));
    }
    GameObject& ascensionGo = Panel(root, "Panel_Ascension");
    auto& ascension = ascensionGo.AddComponent<SuperRakmoor_Ascension>();
    ascension.SuperRakmoorScreen = RefOf(screen);
    ascension.Portrait_Source = RefOf(Portrait(ascensionGo, "Portrait_Source", {-300, 60}, true));
    // The centres are -20, 150 and 320. With portraits 150 wide the last one ends at 395, inside
    // the panel's half width of 450.
    for (int i = 0; i < 3; ++i)
        ascension.Portraits_Result.push_back(RefOf(Portrait(ascensionGo, "Portrait_Result" + std::to_string(i), {-20.0f + 170.0f * static_cast<float>(i), 60}, false)));
    ascension.Button_Ascension_BattlePoint = RefOf(BuildCurrencyButton(ascensionGo, "Button_Ascension_BattlePoint", {-120, -170}, {220, 64}));
    ascension.Button_Ascension_Diamond = RefOf(BuildCurrencyButton(ascensionGo, "Button_Ascension_Diamond", {120, -170}, {220, 64}));
    GameObject& evolutionGo = Panel(root, "Panel_Evolution");
    auto& evolution = evolutionGo.AddComponent<SuperRakmoor_Evolution>();
    evolution.SuperRakmoorScreen = RefOf(screen);
    // The centres are -340, -170 and 0, so the last source ends at 75 and the result portrait,
    // centred at 260, begins at 185. The order of pushing is the slot order that RemoveData relies
    // on.
    for (int i = 0; i < 3; ++i)
        evolution.Portraits_Source.push_back(RefOf(Portrait(evolutionGo, "Portrait_Source" + std::to_string(i), {-340.0f + 170.0f * static_cast<float>(i), 60}, true)));
    evolution.Portrait_Result = RefOf(Portrait(evolutionGo, "Portrait_Result", {260, 60}, false));
    evolution.Button_Evolution_BattlePoint = RefOf(BuildCurrencyButton(evolutionGo, "Button_Evolution_BattlePoint", {-120, -170}, {220, 64}));
    evolution.Button_Evolution_Diamond = RefOf(BuildCurrencyButton(evolutionGo, "Button_Evolution_Diamond", {120, -170}, {220, 64}));
    // The unit popup over the page: the picked pilot, close and register.
    GameObject& popupGo = Box(root, "UnitPopup", {0, -40}, {420, 260});
    Fill(popupGo, Color{0.1f, 0.12f, 0.18f, 0.97f});
    auto& popup = popupGo.AddComponent<SuperRakmoorUnitPopup>();
    popup.SuperRakmoorScreen = RefOf(screen);
    // The last tuple member points at the popup's own reference field, so one loop body builds
    // both buttons and stores each in its place.
    for (auto [name, at, key, field] : {std::tuple{"CloseButton", Vector2{-100, -80}, "Common_Cancel", &popup.CloseButton},
                                        {"RegisterButton", Vector2{100, -80}, "SuperRakmoor_Register", &popup.RegisterButton}}) {
        GameObject& go = Box(popupGo, name, at, {180, 60});
        auto& button = go.AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, Color::FromBytes(242, 178, 40)));
        Label(go, "Label", {0, 0}, 22, {180, 60}).SetText(Strings::Get(key));
        *field = RefOf(button);
    }
    // Stays hidden until SelectUnit gets a row.
    popupGo.SetActive(false);
    screen.UnitPopup = RefOf(popupGo);
    screen.Panel_Ascension = RefOf(ascension);
    screen.Panel_Evolution = RefOf(evolution);
    // The order must follow the tab labels above, ascension then evolution, because tabs and
    // bodies are paired by index.
    for (GameObject* b : {&ascensionGo, &evolutionGo}) bodies.emplace_back(b);
    auto& tabs = root.AddComponent<TabLayout>();
    tabs.toggleGroup = RefOf(toggles);
    tabs.bodyObjects = bodies;
    screen.TabLayout = RefOf(tabs);
}

void BuildUnitButton(GameObject& root) {
    root.MakeRect().SetSizeDelta({200, 110});
    root.AddComponent<engine::LayoutElement>().preferredHeight = 110;
    auto& button = root.AddComponent<SuperRakmoorUnitButton>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(root, Color::FromBytes(40, 54, 80)));
    auto& on = Fill(Box(root, "On", {0, -50}, {200, 8}), Color::FromBytes(242, 178, 40));
    // The bar is a mere marker of the lit state; without raycasts it does not take taps meant for
    // the button below it.
    on.SetRaycastTarget(false);
    button.graphic = engine::Ref<engine::Graphic>(&on);
    button.Thumbnail = RefOf(Picture(root, "Thumbnail", {0, 4}, {96, 96}));
}

}  // namespace

void RegisterSuperRakmoorScreen() {
    // SetUnitPanel fetches the list buttons by this path, so the prefab has to be registered
    // before the page is entered; otherwise the list stays empty and an error is logged.
    engine::RegisterPrefab(SuperRakmoorUnitButton::ResourcePath, BuildUnitButton);
    engine::RegisterPrefab(SuperRakmoorScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<SuperRakmoorScreen>();
}
