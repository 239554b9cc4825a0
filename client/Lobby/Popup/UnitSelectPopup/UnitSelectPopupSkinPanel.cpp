/*
 * Shows the released skins of one unit as pooled radio buttons and equips one of them for the
 * trial unit. Set is the way in: it makes sure Create has run, activates the panel and has
 * LoadButtons fill the list. A change of selection goes through SetSkinPreview to the page, which
 * redraws its model without any record being written. EquipSkin writes the trial record and the
 * page's view data and ends in Close, which hands the buttons back to the pool, redraws the model
 * from the record and tells the page. SetScreen belongs before Set, since a preview without a page
 * is just logged.
 */
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopupSkinPanel.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/ShopCommon.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/Tables.h"

using namespace ShopCommon;

namespace {

// Compared for equality in LoadButtons, so rows with a lower or a higher state are both left out.
constexpr std::int32_t ReleasedSkin = 2;

// Null means either that the skin table is not there or that it has no such id; callers treat the
// two alike.
const SkinTableRow* SkinRow(std::int32_t skinId) {
    const auto& skins = Tables::Skin();
    return skins ? skins->GetById(skinId) : nullptr;
}

// Null without a session or its trial data. The pilot and robot records inside can be missing on
// their own, so callers test those separately.
SessionData::ExperienceModeStructure* Trial() {
    SessionData* session = Session();
    return session != nullptr ? session->ExperienceMode.get() : nullptr;
}

}  // namespace

// The row stored here is what selection, preview and equipping read back through Data(). Picture
// and label are optional, and a button without them still works as a choice.
void TrialSkinButton::SetData(const SkinTableRow& row) {
    data = row;
    SetFrameColor(row.Grade);
    if (engine::Image* t = Thumbnail.Get()) t->SetSprite(AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(row.Thumbnail)));
    if (engine::Text* n = Name.Get()) n->SetText(Strings::Get(row.Name));
}

void UnitSelectPopupSkinPanel::OnCloned(const engine::CloneMap& map) {
    SkinGroup = map.Remap(SkinGroup);
    EquipButton = map.Remap(EquipButton);
    CloseButton = map.Remap(CloseButton);
    // The group, the pool and the buttons belong to the copy's own creation.
    radioButtonGroup.Reset();
    buttonPool.Reset();
    UnitButtons.clear();
    // Without this a copy of a finished panel would skip Create and be left with the empty group
    // and pool set above.
    created_ = false;
}

// Takes the page twice, as a component and as its host side. The host is a plain pointer that
// cannot tell when the page is gone, so the component reference stands guard for it; both must
// belong to the same object.
void UnitSelectPopupSkinPanel::SetScreen(engine::Component& owner, IUnitSkinPanelHost& host) {
    screenOwner_ = engine::Ref<engine::Component>(&owner);
    screen_ = &host;
}

// Go through this and not through screen_ directly: it gives null once the owning component no
// longer exists.
IUnitSkinPanelHost* UnitSelectPopupSkinPanel::Screen() const { return screenOwner_.Get() != nullptr ? screen_ : nullptr; }

// The panel starts hidden and waits for Set.
void UnitSelectPopupSkinPanel::OnCreate() {
    Create();
    GetGameObject().SetActive(false);
}

// Sets up the group, the pool and the listeners once. Both OnCreate and Set call it, so it does
// not matter which comes first. The flag is raised before the work, so a missing skin group is
// reported a single time and not tried again.
void UnitSelectPopupSkinPanel::Create() {
    if (created_) return;
    created_ = true;
    engine::GameObject* group = SkinGroup.Get();
    if (group == nullptr) {
        rk::Log::Error("[UnitSelectPopupSkinPanel] no skin group");
        return;
    }
    auto* radio = group->GetComponent<RadioButtonGroup>();
    if (radio == nullptr) radio = &group->AddComponent<RadioButtonGroup>();
    // LoadButtons and UnloadButtons register and unregister the pooled buttons themselves.
    radio->autoRegisterChildTogglesAtStart = false;
    radio->allowSwitchOff = true;  // a trial skin outside the list selects nothing
    radioButtonGroup = engine::Ref<RadioButtonGroup>(radio);
    // The first child is the button template and the pool's first instance.
    if (group->ChildCount() > 0) buttonPool = engine::Ref<ComponentObjectPool>(ComponentObjectPool::CreateFromSource(group->GetChild(0), true, false));
    // The panel can still open and close without a pool; LoadButtons then returns with an empty
    // list.
    if (!buttonPool) rk::Log::Error("[UnitSelectPopupSkinPanel] no skin button template");
    const engine::Ref<UnitSelectPopupSkinPanel> self(this);
    radio->onSelectionChanged.Subscribe([self](engine::Toggle* toggle) {
        UnitSelectPopupSkinPanel* p = self.Get();
        // The cast also gives null for a null toggle, so switching the selection off leaves the
        // last preview standing.
        auto* button = dynamic_cast<TrialSkinButton*>(toggle);
        if (p != nullptr && button != nullptr) p->SetSkinPreview(button->Data().Id);
    });
    if (engine::Button* b = EquipButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            UnitSelectPopupSkinPanel* p = self.Get();
            if (p == nullptr) return;
            const std::int32_t skinId = p->SelectedSkinId();
            // -1 stands for no highlighted button. The panel stays open then, so a skin can still
            // be picked.
            if (skinId < 0) {
                rk::Log::Warning("[UnitSelectPopupSkinPanel.EquipSkin] no skin selected");
                return;
            }
            p->EquipSkin(skinId);
        });
    // Closing this way writes nothing; the model goes back to the skin in the trial record.
    if (engine::Button* b = CloseButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (UnitSelectPopupSkinPanel* p = self.Get()) p->Close();
        });
}

// Close empties the list before it hides the panel, so this finds nothing to do in that case. It
// matters when the panel is disabled in some other way, as its buttons still have to go back to
// the pool.
void UnitSelectPopupSkinPanel::OnDisable() {
    // Going with its page: the buttons go with it, nothing to hand back.
    if (GetGameObject().IsBeingDestroyed() || GetGameObject().IsPendingDestroy()) {
        UnitButtons.clear();
        return;
    }
    UnloadButtons();
}

// Activation comes before loading because disabling the panel unloads the buttons. Calling it
// again with another unit while the panel is open simply replaces the list.
void UnitSelectPopupSkinPanel::Set(std::int32_t id) {
    Create();
    unitId = id;
    GetGameObject().SetActive(true);
    LoadButtons();
}

// Rebuilds the list from the skin table, then highlights and marks the skin of the trial record.
// The old buttons go back first, so an early return leaves an empty list and not the skins of the
// former unit.
void UnitSelectPopupSkinPanel::LoadButtons() {
    UnloadButtons();
    ComponentObjectPool* pool = buttonPool.Get();
    RadioButtonGroup* group = radioButtonGroup.Get();
    const auto& skins = Tables::Skin();
    if (pool == nullptr || group == nullptr || !skins) return;
    if (const auto* rows = skins->GetByUnitId(unitId))
        for (const SkinTableRow* rowPtr : *rows) {
            if (rowPtr == nullptr) continue;
            const SkinTableRow& row = *rowPtr;
            if (row.ReleaseState != ReleasedSkin) continue;
            engine::GameObject* go = pool->Get();
            auto* button = go != nullptr ? go->GetComponent<TrialSkinButton>() : nullptr;
            // The instances come from one template, so a further try would fail the same way. The
            // object just taken is returned to the pool before giving up.
            if (button == nullptr) {
                rk::Log::Error("[UnitSelectPopupSkinPanel.LoadButtons] the template is not a skin button");
                if (go != nullptr) pool->Release(go);
                break;
            }
            // A pooled button may still carry the state of its last skin, so its on state and its
            // equipped and locked marks are set afresh before it joins the group.
            button->Initialize();
            button->SetIsOnWithoutNotify(false);
            button->SetData(row);
            go->SetName(std::to_string(row.Id));
            button->SetEquiped(false);
            button->SetLocked(false);
            UnitButtons.emplace_back(button);
            group->RegisterToggle(*button);
        }
    const SessionData::ExperienceModeStructure* trial = Trial();
    std::optional<std::int32_t> trialSkin;
    // The unit's kind decides which record is read. It stays unset when that record is missing,
    // and then no button is highlighted or marked.
    if (trial != nullptr && Utilities::Unit::IsPilot(unitId) && trial->PilotData) trialSkin = trial->PilotData->SelectedSkinId;
    if (trial != nullptr && !Utilities::Unit::IsPilot(unitId) && trial->RobotData) trialSkin = trial->RobotData->SelectedSkinId;
    if (!trialSkin) {
        rk::Log::Warning("[UnitSelectPopupSkinPanel.LoadButtons] no trial record for unit {}", unitId);
        return;
    }
    // With released skins 31 and 32 and trial skin 32, the second button is selected and marked.
    // With trial skin 41 none matches: the warning below is logged and SelectedSkinId gives -1
    // until a button is chosen.
    for (auto& ref : UnitButtons)
        if (TrialSkinButton* b = ref.Get(); b != nullptr && b->Data().Id == *trialSkin) {
            group->Select(b);
            b->SetEquiped(true);
            return;
        }
    rk::Log::Warning("[UnitSelectPopupSkinPanel.LoadButtons] trial skin {} is not a released skin of unit {}", *trialSkin, unitId);
}

// Takes buttons from the back until the list is empty, so a second call is harmless. Each entry
// leaves the list before it is examined, which also drops those whose button is gone or being
// destroyed.
void UnitSelectPopupSkinPanel::UnloadButtons() {
    ComponentObjectPool* pool = buttonPool.Get();
    RadioButtonGroup* group = radioButtonGroup.Get();
    while (!UnitButtons.empty()) {
        TrialSkinButton* b = UnitButtons.back().Get();
        UnitButtons.pop_back();
        if (b == nullptr || b->GetGameObject().IsBeingDestroyed()) continue;
        // Leaving the group comes first, so the switch-off below is no longer the group's concern;
        // the button then enters the pool in the off state.
        if (group != nullptr) group->UnregisterToggle(*b);
        b->SetIsOnWithoutNotify(false);
        if (pool != nullptr) pool->Release(&b->GetGameObject());
    }
}

std::int32_t UnitSelectPopupSkinPanel::SelectedSkinId() const {
    const RadioButtonGroup* group = radioButtonGroup.Get();
    const auto* button = group != nullptr ? dynamic_cast<const TrialSkinButton*>(group->SelectedToggle()) : nullptr;
    return button != nullptr ? button->Data().Id : -1;
}

// Draws a skin on the page's model without equipping it. The null unit keeps the unit of the trial
// record while skinId overrides its skin. Pilot or robot is decided by the skin row and not by
// unitId.
void UnitSelectPopupSkinPanel::SetSkinPreview(std::int32_t skinId) {
    const SkinTableRow* row = SkinRow(skinId);
    IUnitSkinPanelHost* screen = Screen();
    if (row == nullptr || screen == nullptr) {
        rk::Log::Warning("[UnitSelectPopupSkinPanel.SetSkinPreview] skin {} {}", skinId, row == nullptr ? "has no row" : "has no page");
        return;
    }
    if (Utilities::Unit::IsPilot(row->UnitId))
        screen->UpdateUnitImage_Pilot(nullptr, skinId);
    else
        screen->UpdateUnitImage_Robot(nullptr, skinId);
}

// Moves the equipped mark, stores the choice and closes the panel. An id without a table row
// changes no record, yet the panel closes all the same.
void UnitSelectPopupSkinPanel::EquipSkin(std::int32_t skinId) {
    for (auto& ref : UnitButtons)
        if (TrialSkinButton* b = ref.Get()) b->SetEquiped(b->Data().Id == skinId);
    const SkinTableRow* row = SkinRow(skinId);
    if (row == nullptr) {
        rk::Log::Warning("[UnitSelectPopupSkinPanel.EquipSkin] skin {} has no row", skinId);
    } else {
        SessionData::ExperienceModeStructure* trial = Trial();
        IUnitSkinPanelHost* screen = Screen();
        ExperienceScreenData* view = screen != nullptr ? screen->ExperienceData() : nullptr;
        auto sprite = AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(row->Thumbnail));
        if (Utilities::Unit::IsPilot(row->UnitId)) {
            // Must come before the redraw below: that call passes no skin, so the page takes the
            // one from this record. When the record is missing, the view data and the page are
            // still updated.
            if (trial != nullptr && trial->PilotData) trial->PilotData->SelectedSkinId = skinId;
            else rk::Log::Warning("[UnitSelectPopupSkinPanel.EquipSkin] no trial pilot");
            if (view != nullptr) view->pilotSkin = skinId;
            if (screen != nullptr) {
                screen->UpdateUnitImage_Pilot(nullptr, std::nullopt);
                screen->SetPilotInfoThumbnail(sprite);
            }
        } else {
            // The same order as for the pilot: record, view data, then the page.
            if (trial != nullptr && trial->RobotData) trial->RobotData->SelectedSkinId = skinId;
            else rk::Log::Warning("[UnitSelectPopupSkinPanel.EquipSkin] no trial robot");
            if (view != nullptr) view->robotSkin = skinId;
            if (screen != nullptr) {
                screen->UpdateUnitImage_Robot(nullptr, std::nullopt);
                screen->SetRobotInfoThumbnail(sprite);
            }
        }
    }
    Close();
}

// Returns the buttons, restores the model, hides the panel and reports to the page last, so the
// page finds the panel already inactive when it restores itself.
void UnitSelectPopupSkinPanel::Close() {
    UnloadButtons();
    IUnitSkinPanelHost* screen = Screen();
    if (screen != nullptr) {
        // Passing no skin drops a preview. With 31 in the record and 32 previewed, the model
        // returns to 31; after equipping 32 the record already says 32, so that one stays.
        if (Utilities::Unit::IsPilot(unitId))
            screen->UpdateUnitImage_Pilot(nullptr, std::nullopt);
        else
            screen->UpdateUnitImage_Robot(nullptr, std::nullopt);
    }
    GetGameObject().SetActive(false);
    if (screen != nullptr) screen->CloseUnitSkinPanel();
}

// ---- prefab ----------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// Builds the template cell that the pool copies. Its references are set here, and the equipped and
// locked marks start hidden.
void BuildSkinButton(GameObject& parent) {
    GameObject& go = Box(parent, "SkinButton", {0, 0}, {120, 150});
    auto& layout = go.AddComponent<engine::LayoutElement>();
    // In the 860 by 170 row with padding 10, a height of 150 fits exactly, and six cells fit side
    // by side: 6*120 + 5*10 = 770 of 840.
    layout.preferredWidth = 120;
    layout.preferredHeight = 150;
    auto& background = Fill(go, Color::FromBytes(44, 56, 82));
    auto& button = go.AddComponent<TrialSkinButton>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&background);
    GameObject& frame = Box(go, "Frame", {0, 10}, {112, 112});
    button.Frame = RefOf(Fill(frame, Color::FromBytes(90, 90, 90)));
    button.Thumbnail = RefOf(Picture(go, "Thumbnail", {0, 10}, {104, 104}));
    button.Name = RefOf(Label(go, "Name", {0, -60}, 14, {116, 24}));
    GameObject& highlight = Box(go, "Highlight", {0, 0}, {120, 150});
    auto& highlightImage = Fill(highlight, Color{1, 0.85f, 0.3f, 0.35f});
    // The highlight covers the whole cell, so it must not catch the pointer in place of the button
    // beneath; the two marks below are treated likewise.
    highlightImage.SetRaycastTarget(false);
    button.graphic = engine::Ref<engine::Graphic>(&highlightImage);  // drawn while the button is on
    GameObject& equiped = Box(go, "EquipedImage", {40, 55}, {30, 30});
    Fill(equiped, Color::FromBytes(80, 220, 120)).SetRaycastTarget(false);
    equiped.AddComponent<EquipAnimation>();
    equiped.SetActive(false);
    button.EquipedImage = RefOf(equiped);
    GameObject& locked = Box(go, "LockImage", {0, 10}, {40, 40});
    Fill(locked, Color{0, 0, 0, 0.6f}).SetRaycastTarget(false);
    locked.SetActive(false);
    button.LockImage = RefOf(locked);
}

engine::Button& Action(GameObject& parent, const std::string& name, const std::string& text, engine::Vector2 at, engine::Vector2 size,
                       Color color) {
    GameObject& go = Box(parent, name, at, size);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    Label(go, "Text", {0, 0}, 20, size).SetText(text);
    return button;
}

// Assembled while inactive, so the panel's references are set before the root is switched on at
// the end.
void BuildSkinPanel(GameObject& root) {
    root.MakeRect().SetSizeDelta({900, 300});
    root.SetActive(false);
    Fill(root, Color{0.12f, 0.14f, 0.2f, 0.95f});
    auto& panel = root.AddComponent<UnitSelectPopupSkinPanel>();
    Label(root, "Title", {0, 125}, 24, {600, 36}).SetText(Strings::Get("UI_UnitSelect_Skin"));
    GameObject& group = Box(root, "SkinGroup", {0, 10}, {860, 170});
    auto& row = group.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 10;
    row.padding = {10, 10, 10, 10};
    // Has to stay the first child of the group, because Create takes child 0 as the button
    // template.
    BuildSkinButton(group);
    panel.SkinGroup = RefOf(group);
    panel.EquipButton = RefOf(Action(root, "EquipButton", Strings::Get("UI_UnitSelect_Equip"), {-120, -115}, {200, 50}, Color::FromBytes(60, 170, 110)));
    panel.CloseButton = RefOf(Action(root, "CloseButton", "X", {420, 120}, {46, 46}, Color{0.8f, 0.25f, 0.25f, 1}));
    root.SetActive(true);
}

}  // namespace

// Safe to call repeatedly: the static flag lets the registration through once.
void RegisterUnitSelectPopupSkinPanel() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterPrefab(UnitSelectPopupSkinPanel::ResourcePath, BuildSkinPanel);
}
