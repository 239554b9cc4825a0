/*
 * Lists a unit's released skins as pooled toggle buttons and offers the one action that fits the
 * selected skin. SetUnitSkinPanel fills the list and selects the equipped skin; the radio group's
 * selection event then leads to SelectSkin, which updates the rendered unit, the name and the
 * action area. OnEnter has to come first, as it binds that event. Equipping goes through a server
 * request, and only its success lets ChangeSkin write the session record and the page's data.
 * OnExit ends the network subscription and gives the buttons back to the pool.
 */
#include "client/Lobby/Screen/UnitSelect/UnitSkinPanel.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/Screen/UnitSelect/UnitInfoScreen.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Log.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;
void ShowSkinPart(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// Decides throughout this code whether a skin's unit is looked up among the pilots or the robots:
// UnitType 1 means pilot, every other value robot.
bool IsPilotSkin(const SkinTableRow& r) { return static_cast<std::int32_t>(r.UnitType) == 1; }
// Rows with any other ReleaseState are left out of the list by SetUnitSkinPanel.
constexpr std::int32_t kRelease = 2;

bool HasSkin(std::int32_t id) {
    SessionData* session = Session();
    return session != nullptr && session->Item && session->Item->HasSkin(id);
}
// Tries the id as a pilot, then as a robot. An id found in neither table gives 0.
std::int32_t DefaultSkinOf(std::int32_t unitId) {
    if (const PilotTableRow* p = Tables::Pilot() ? Tables::Pilot()->GetByUnitId(unitId) : nullptr) return p->DefaultSkinId;
    if (const RobotTableRow* r = Tables::Robot() ? (*Tables::Robot())[unitId] : nullptr) return r->DefaultSkinId;
    return 0;
}

}  // namespace

// ---- UnitSkinButton ------------------------------------------------------------------------------

void UnitSkinButton::SetLocked(bool value) {
    locked_ = value;
    ShowSkinPart(LockImage, value);
}
void UnitSkinButton::SetEquiped(bool value) {
    equiped_ = value;
    ShowSkinPart(EquipedImage, value);
}
void UnitSkinButton::SetFrameColor(std::int32_t grade) {
    // Without a palette instance the frame simply keeps the colour it has.
    if (engine::Image* f = Frame.Get())
        if (UIColorPalette* palette = UIColorPalette::instance()) f->SetColor(palette->GetGradeColor(grade));
}

bool UnitSkinButton::UnitOwned() const {
    SessionData* session = Session();
    if (session == nullptr) return false;
    // False also while the matching part of the session, pilots or robots, is absent; the button
    // then shows the state for a unit that is not owned.
    return IsPilotSkin(data) ? session->Pilot && session->Pilot->Exists(data.UnitId) : session->Robot && session->Robot->Exists(data.UnitId);
}

void UnitSkinButton::SetData(const SkinTableRow& row) {
    // The row is stored before anything else because UpdateState and UnitOwned read `data`, not
    // the parameter.
    data = row;
    SetFrameColor(row.Grade);
    UpdateState();
    if (engine::Image* t = Thumbnail.Get())
        t->SetSprite(AtlasManager::Exists() ? AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin,
                                                                                              std::string(row.Thumbnail))
                                            : nullptr);
    if (engine::Text* n = Name.Get()) n->SetText(Strings::Get(row.Name));
}

void UnitSkinButton::UpdateState() {
    SessionData* session = Session();
    // With the unit owned, the lock depends on the skin and the mark on the records. If skin 11 is
    // owned and selected and 12 is not owned, 11 shows as unlocked and equipped, 12 as locked and
    // not equipped.
    if (UnitOwned()) {
        SetLocked(!HasSkin(data.Id));
        bool equiped = false;
        if (session != nullptr && IsPilotSkin(data) && session->Pilot)
            for (const PilotData& p : session->Pilot->Entries) equiped = equiped || p.SelectedSkinId == data.Id;
        if (session != nullptr && !IsPilotSkin(data) && session->Robot)
            for (const RobotData& r : session->Robot->Entries) equiped = equiped || r.SelectedSkinId == data.Id;
        // For a unit the account does not own, a grade 1 skin is shown as unlocked and equipped
        // although no record says so; skins of other grades are locked.
        SetEquiped(equiped);
    } else if (data.Grade == 1) {
        SetLocked(false);
        SetEquiped(true);
    } else {
        SetLocked(true);
        SetEquiped(false);
    }
}

void UnitSkinButton::OnCloned(const engine::CloneMap& map) {
    Toggle = map.Remap(Toggle);
    Thumbnail = map.Remap(Thumbnail);
    Frame = map.Remap(Frame);
    Name = map.Remap(Name);
    EquipedImage = map.Remap(EquipedImage);
    LockImage = map.Remap(LockImage);
}

void UnitSkinButtonSmall::SetData(const SkinTableRow& row) {
    // The base call comes first: it stores the row and sets the common parts, on which the small
    // button adds its listener and the new mark.
    UnitSkinButton::SetData(row);
    if (engine::Toggle* t = Toggle.Get()) {
        const engine::Ref<UnitSkinButtonSmall> self(this);
        DravoUIExtensions::SetListener(t->onValueChanged, [self](bool on) {
            if (UnitSkinButtonSmall* b = self.Get()) b->OnValueChanged(on);
        });
    }
    // The notice is kept apart for pilot and robot skins, so the type has to match the skin's
    // unit. The mark is set both ways, which matters for a pooled button that showed another skin
    // before.
    ShowSkinPart(NoticeNew, Prefs::HasNewNotice(IsPilotSkin(row) ? NewNoticeType::PilotSkin : NewNoticeType::RobotSkin, row.Id));
}

void UnitSkinButtonSmall::UpdateState() {
    if (UnitOwned() || data.Grade == 1) {
        UnitSkinButton::UpdateState();
        return;
    }
    // Differs from the base for a unit that is not owned: a skin of a grade other than 1 is
    // unlocked if the account already holds it. It cannot be equipped, as there is no unit to wear
    // it.
    SetLocked(!HasSkin(data.Id));
    SetEquiped(false);
}

void UnitSkinButtonSmall::OnValueChanged(bool value) {
    // Selecting the button hides its mark on screen only; the stored notice is not touched here.
    if (value) ShowSkinPart(NoticeNew, false);
}

void UnitSkinButtonSmall::OnCloned(const engine::CloneMap& map) {
    UnitSkinButton::OnCloned(map);
    NoticeNew = map.Remap(NoticeNew);
}

// ---- UnitSkinPanel -------------------------------------------------------------------------------

UnitInfoScreen* UnitSkinPanel::Screen() const { return GetGameObject().GetComponentInParent<UnitInfoScreen>(true); }

::RadioButtonGroup* UnitSkinPanel::Group() {
    // The group is added on first use and then reused. Automatic registration is turned off
    // because the buttons come and go with the pool and are registered one by one in
    // SetUnitSkinPanel. Without a SkinGroup the result is null, which callers check.
    if (!RadioButtonGroup && SkinGroup) {
        auto& group = SkinGroup->AddComponent<::RadioButtonGroup>();
        group.autoRegisterChildTogglesAtStart = false;
        RadioButtonGroup = engine::Ref<::RadioButtonGroup>(&group);
    }
    return RadioButtonGroup.Get();
}

void UnitSkinPanel::OnCreate() {
    const engine::Ref<UnitSkinPanel> self(this);
    if (CurrencyButton* buy = SkinBuyButton.Get())
        buy->SetButtonEvent([self] {
            if (UnitSkinPanel* p = self.Get()) p->Buy();
        });
}

void UnitSkinPanel::OnEnter() {
    const engine::Ref<UnitSkinPanel> self(this);
    if (::RadioButtonGroup* group = Group()) {
        // OnExit leaves this subscription in place, so entering again first removes the old one.
        // Otherwise each visit would add a handler and a single tap would run SelectSkin several
        // times.
        if (selectionBound_) group->onSelectionChanged.Unsubscribe(selectionToken_);
        selectionToken_ = group->onSelectionChanged.Subscribe([self](engine::Toggle* t) {
            UnitSkinPanel* p = self.Get();
            if (p == nullptr || t == nullptr) return;
            // The event delivers only the toggle; the skin is found through the button that owns
            // it. A toggle that belongs to no listed button is ignored.
            for (const auto& b : p->itemButtonList_)
                if (b && b->Toggle.Get() == t) {
                    p->SelectSkin(b->data.Id);
                    return;
                }
        });
        selectionBound_ = true;
    }
    if (engine::GameObject* equip = SkinEquipButton.Get())
        if (auto* button = equip->GetComponent<engine::Button>())
            DravoUIExtensions::SetListener(button->onClick, [self] {
                UnitSkinPanel* p = self.Get();
                if (p == nullptr || !p->RadioButtonGroup) return;
                // The selection is read at the moment of the click, so the handler needs no update
                // when the player picks another skin.
                engine::Toggle* on = p->RadioButtonGroup->SelectedToggle();
                for (const auto& b : p->itemButtonList_)
                    if (b && on != nullptr && b->Toggle.Get() == on) {
                        p->EquipSkin(b->data.Id);
                        return;
                    }
            });
    // Paired with the Unsubscribe in OnExit, which must name the same object and method.
    if (NetworkManager::Exists()) NetworkManager::Instance()->Subscribe<C2G::ChangeSkinSig>(this, &UnitSkinPanel::OnChangeSkinSig);
}

void UnitSkinPanel::OnExit() {
    if (NetworkManager::Exists()) NetworkManager::Instance()->Unsubscribe<C2G::ChangeSkinSig>(this, &UnitSkinPanel::OnChangeSkinSig);
    Clear();
}

void UnitSkinPanel::Clear() {
    ::RadioButtonGroup* group = Group();
    // Switching off is allowed while the list is emptied, since for a time no toggle is selected.
    // SetUnitSkinPanel forbids it again once the new list stands.
    if (group != nullptr) group->allowSwitchOff = true;
    for (auto& b : itemButtonList_) {
        UnitSkinButtonSmall* button = b.Get();
        if (button == nullptr) continue;
        if (engine::Toggle* t = button->Toggle.Get()) {
            // The toggle is reset silently and taken out of the group before the button goes back
            // to the pool. A button released while still registered could affect this group's
            // selection after being reused elsewhere.
            t->SetIsOnWithoutNotify(false);
            if (group != nullptr) group->UnregisterToggle(*t);
        }
        InstancePool::Release(&button->GetGameObject());
    }
    itemButtonList_.clear();
    // Until the next selection there is no current skin; UpdateEquipButtonArea and Buy return
    // early on null.
    selectedSkin = nullptr;
}

void UnitSkinPanel::SetUnitSkinPanel(std::int32_t unitId) {
    Clear();
    SessionData* session = Session();
    // Starts from the default skin and is replaced by the record's choice when the account owns
    // the unit. A unit that is not owned thus opens with its default skin selected.
    std::int32_t equipped = DefaultSkinOf(unitId);
    if (session != nullptr) {
        if (const PilotData* p = session->Pilot ? session->Pilot->TryGet(unitId) : nullptr)
            equipped = p->SelectedSkinId;
        else if (const RobotData* r = session->Robot ? session->Robot->Get(unitId) : nullptr)
            equipped = r->SelectedSkinId;
    }
    ::RadioButtonGroup* group = Group();
    if (const auto& skins = Tables::Skin())
        for (const SkinTableRow& row : skins->Rows()) {
            if (row.UnitId != unitId || row.ReleaseState != kRelease) continue;
            auto* button = InstancePool::Fetch<UnitSkinButtonSmall>(UnitSkinButtonSmall::ResourcePath, InstancePool::Category::Outgame,
                                                                    SkinGroup.Get());
            if (button == nullptr) {
                rk::Log::Error("[UnitSkinPanel.SetUnitSkinPanel] no button at {}", UnitSkinButtonSmall::ResourcePath);
                // The path is the same for every row, so the loop stops after the first failure
                // and does not log the error once per skin.
                break;
            }
            button->unitId = unitId;
            button->SetData(row);
            // The button must be in the list before Select is called: the selection handler
            // searches itemButtonList_ for the toggle, and would not find the equipped skin's
            // button if it were added afterwards.
            itemButtonList_.emplace_back(button);
            if (group != nullptr && button->Toggle) {
                group->RegisterToggle(*button->Toggle);
                if (row.Id == equipped) group->Select(button->Toggle.Get());
            }
        }
    // From here on one skin stays selected; tapping the selected button again does not clear it.
    if (group != nullptr) group->allowSwitchOff = false;
}

void UnitSkinPanel::SelectSkin(std::int32_t skinId) {
    selectedSkinId_ = skinId;
    // Points at the table's row and is not a copy. With an unknown id it becomes null, and the
    // rendered unit, the name and the action shown stay as they were.
    selectedSkin = Tables::Skin() ? Tables::Skin()->GetById(skinId) : nullptr;
    if (selectedSkin == nullptr) {
        rk::Log::Warning("[UnitSkinPanel.SelectSkin] no skin row {}", skinId);
        return;
    }
    if (UnitInfoScreen* screen = Screen())
        if (UnitDescPanel* desc = screen->DescPanel()) desc->SetRenderUnit(selectedSkin->UnitId, selectedSkin->Id, true);
    if (skinNameText) skinNameText->SetText(Strings::Get(selectedSkin->Name));
    // Runs last, as it reads the selectedSkin set above.
    UpdateEquipButtonArea();
}

engine::GameObject* UnitSkinPanel::ShownAction() const {
    // The same six objects as in ActivateButtonObject; an action added to one list has to be added
    // to the other as well.
    for (engine::GameObject* go : {SkinEquipButton.Get(), SkinBuyButton ? &SkinBuyButton->GetGameObject() : nullptr, EquipedButton.Get(),
                                   GetInfoButton.Get(), NotOwnedPilotButton.Get(), NotOwnedRobotButton.Get()})
        if (go != nullptr && go->ActiveSelf()) return go;
    return nullptr;
}

// Shows the given object and hides the other actions, so at most one is visible. Null hides them
// all.
void UnitSkinPanel::ActivateButtonObject(engine::GameObject* button) {
    for (engine::GameObject* go : {SkinEquipButton.Get(), SkinBuyButton ? &SkinBuyButton->GetGameObject() : nullptr, EquipedButton.Get(),
                                   GetInfoButton.Get(), NotOwnedPilotButton.Get(), NotOwnedRobotButton.Get()})
        if (go != nullptr) go->SetActive(go == button);
}

void UnitSkinPanel::UpdateEquipButtonArea() {
    if (selectedSkin == nullptr) return;
    SessionData* session = Session();
    const std::int32_t unitId = selectedSkin->UnitId;
    const bool has = HasSkin(selectedSkin->Id);
    // Stays empty when the account has no record of the unit, so it answers two questions below:
    // whether the unit is owned, and which skin it wears.
    std::optional<std::int32_t> entrySkin;
    if (session != nullptr && IsPilotSkin(*selectedSkin) && session->Pilot) {
        if (const auto p = session->Pilot->Get(unitId, std::string())) entrySkin = p->SelectedSkinId;
    } else if (session != nullptr && session->Robot) {
        if (const RobotData* r = session->Robot->Get(unitId)) entrySkin = r->SelectedSkinId;
    }
    // Unit and skin are both owned. If the record wears skin 11, selecting 11 shows the equipped
    // state and selecting 12 offers to equip it.
    if (entrySkin && has) {
        ActivateButtonObject(*entrySkin == selectedSkin->Id ? EquipedButton.Get() : SkinEquipButton.Get());
        return;
    }
    // The skin is available but there is no unit to put it on, so the player is pointed to the
    // missing pilot or robot. The default skin counts as available even when it is not in the item
    // data.
    if (!entrySkin && (selectedSkin->Id == DefaultSkinOf(unitId) || has)) {
        ActivateButtonObject(IsPilotSkin(*selectedSkin) ? NotOwnedPilotButton.Get() : NotOwnedRobotButton.Get());
        return;
    }
    // The skin is not owned, and -1 marks one that has no shop entry: a text tells how to get it
    // and nothing is offered for sale. Any other ShopId leads to the buy button.
    if (selectedSkin->ShopId == -1) {
        ActivateButtonObject(GetInfoButton.Get());
        if (GetInfoText) GetInfoText->SetText(Strings::Get(selectedSkin->GetMessage));
        return;
    }
    ActivateButtonObject(SkinBuyButton ? &SkinBuyButton->GetGameObject() : nullptr);
    const ShopTableRow* shop = Tables::Shop() ? Tables::Shop()->GetByShopID(selectedSkin->ShopId) : nullptr;
    if (SkinBuyButton) SkinBuyButton->Setup(shop);
}

void UnitSkinPanel::Buy() {
    if (selectedSkin == nullptr) return;
    // The model's signature sounds are stopped before the popup opens. Each step of the chain may
    // be missing, and then there is simply nothing to stop.
    if (UnitInfoScreen* screen = Screen())
        if (UnitDescPanel* desc = screen->DescPanel())
            if (engine::GameObject* model = desc->ModelObject())
                if (auto* unit = model->GetComponentInChildren<OutgameUnitModel>()) unit->ForceStopSignatureSounds(true, true);
    const ShopTableRow* shop = Tables::Shop() ? Tables::Shop()->GetByShopID(selectedSkin->ShopId) : nullptr;
    SessionData* session = Session();
    if (shop == nullptr || session == nullptr || !session->Shop) {
        rk::Log::Warning("[UnitSkinPanel.Buy] no shop row {}", selectedSkin->ShopId);
        return;
    }
    session->Shop->ShowShopPopup(*shop);
}

void UnitSkinPanel::EquipSkin(std::int32_t skinId) {
    UnitInfoScreen* screen = Screen();
    const auto data = screen != nullptr ? screen->InfoData() : nullptr;
    SessionData* session = Session();
    if (!data || session == nullptr || !NetworkManager::Exists()) return;
    const engine::Ref<UnitSkinPanel> self(this);
    // Shared by both requests below. The reply comes later, so the panel is resolved again through
    // its Ref, and any code other than Success leaves session and buttons unchanged.
    auto done = [self, skinId](MsgErrorCode code) {
        UnitSkinPanel* p = self.Get();
        if (p == nullptr || code != MsgErrorCode::Success) return;
        p->ChangeSkin(skinId);
        // After the change the page goes back to its info tab by selecting that toggle in the
        // description panel's group.
        if (UnitInfoScreen* s = p->Screen())
            if (UnitDescPanel* desc = s->DescPanel())
                if (desc->ToggleGroup && desc->UnitInfoButton) desc->ToggleGroup->Select(desc->UnitInfoButton.Get());
    };
    if (data->unitType == LobbyUnitType::Pilot) {
        const PilotData* entry = session->Pilot ? session->Pilot->TryGet(data->unitId) : nullptr;
        // A unit without a record in the session cannot wear a skin, so no request is sent; the
        // robot branch does the same.
        if (entry == nullptr) return;
        C2G::EquipPilotSkinReq req;
        req.pilotMasterID = entry->Id;
        req.skinMasterID = skinId;
        NetworkManagerExtensions::SendWithBlocking<C2G::EquipPilotSkinRes>(*NetworkManager::Instance(), req,
                                                                             [done](const C2G::EquipPilotSkinRes& res) { done(res.errorCode); });
    } else {
        const RobotData* entry = session->Robot ? session->Robot->Get(data->unitId) : nullptr;
        if (entry == nullptr) return;
        C2G::EquipRobotSkinReq req;
        req.robotMasterID = entry->Id;
        req.skinMasterID = skinId;
        NetworkManagerExtensions::SendWithBlocking<C2G::EquipRobotSkinRes>(*NetworkManager::Instance(), req,
                                                                             [done](const C2G::EquipRobotSkinRes& res) { done(res.errorCode); });
    }
}

void UnitSkinPanel::ChangeSkin(std::int32_t skinId) {
    UnitInfoScreen* screen = Screen();
    const auto data = screen != nullptr ? screen->InfoData() : nullptr;
    SessionData* session = Session();
    if (!data || session == nullptr) return;
    // A pointer into the session's own record, since the new skin is written through it below.
    UnitData* entry = nullptr;
    if (data->unitType == LobbyUnitType::Pilot && session->Pilot) entry = session->Pilot->TryGet(data->unitId);
    if (data->unitType != LobbyUnitType::Pilot && session->Robot) entry = session->Robot->TryGet(data->unitId);
    if (entry == nullptr) return;
    // Read before the record is overwritten; it is needed to find the button that loses the mark.
    const std::int32_t previous = entry->SelectedSkinId;
    entry->SelectedSkinId = skinId;
    data->skinId = skinId;
    for (const auto& b : itemButtonList_) {
        if (!b) continue;
        // The mark is removed first and set second. From 11 to 12 this clears 11 and marks 12; if
        // both ids are equal the button ends up marked, which the reverse order would break.
        if (b->data.Id == previous) b->SetEquiped(false);
        if (b->data.Id == skinId) b->SetEquiped(true);
    }
    ShowSkinPart(EquipedButton, true);
    ActivateButtonObject(EquipedButton.Get());
}

void UnitSkinPanel::ResetSkinButtonNotice() {
    for (const auto& b : itemButtonList_)
        if (b) ShowSkinPart(b->NoticeNew, false);
}

// The signal's contents are not used: it only prompts the buttons and the action area to read the
// session again, so a skin that has just arrived loses its lock without rebuilding the list or
// changing the selection.
void UnitSkinPanel::OnChangeSkinSig(const C2G::ChangeSkinSig&) {
    if (UnitInfoScreen* screen = Screen())
        if (UnitDescPanel* desc = screen->DescPanel()) desc->ResetNewSkinNotice();
    for (const auto& b : itemButtonList_)
        if (b) b->UpdateState();
    UpdateEquipButtonArea();
}

void UnitSkinPanel::OnCloned(const engine::CloneMap& map) {
    SkinEquipButton = map.Remap(SkinEquipButton);
    EquipedButton = map.Remap(EquipedButton);
    GetInfoButton = map.Remap(GetInfoButton);
    NotOwnedPilotButton = map.Remap(NotOwnedPilotButton);
    NotOwnedRobotButton = map.Remap(NotOwnedRobotButton);
    SkinBuyButton = map.Remap(SkinBuyButton);
    skinNameText = map.Remap(skinNameText);
    GetInfoText = map.Remap(GetInfoText);
    SkinGroup = map.Remap(SkinGroup);
    // The group and the listed buttons belong to the object that was copied. With the reference
    // cleared, Group() adds a new group to the clone's own SkinGroup.
    RadioButtonGroup.Reset();
    itemButtonList_.clear();
    selectedSkin = nullptr;
    // The token belongs to the other panel's group; with the flag false, OnEnter does not try to
    // unsubscribe it from the new one.
    selectionBound_ = false;
}
