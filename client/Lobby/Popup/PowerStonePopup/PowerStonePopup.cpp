/*
 * Runs the power stone popup of one pilot: SetData fills the slots, the pooled list and the
 * prices, and one frame later the selection is cleared. From then on a list choice and a slot's
 * described stone exclude each other, held as two ids where -1 means none. A list choice sets the
 * arrows, and a slot tap reads the same state to decide between equipping and describing. Equip
 * and draw are handed to the session's pilot structure, and their callbacks repaint the popup from
 * the changed account data.
 */
#include "client/Lobby/Popup/PowerStonePopup/PowerStonePopup.h"

#include <string>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/tween/EngineTweens.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;
// Null without a session, so callers test the result before use.
SessionData::PilotStructure* Pilots() {
    SessionData* session = Session();
    return session != nullptr ? session->Pilot.get() : nullptr;
}
// A missing session or currency structure counts as not enough, which greys the prices and refuses
// the draw.
bool HasEnough(CurrencyType type, std::int32_t value) {
    SessionData* session = Session();
    return session != nullptr && session->Currency && session->Currency->HasEnough(type, value);
}
void Toast(const std::string& text) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, 2.0f);
}
// A path with no loaded clip still reaches the sound manager, as an empty clip that carries the
// path as its name.
void PlaySound(std::string_view path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr || !SoundManager::Exists()) return;
    std::shared_ptr<engine::AudioClip> clip = eng->GetResources().Has(path) ? eng->GetResources().Load<engine::AudioClip>(path) : nullptr;
    if (clip == nullptr) {
        clip = std::make_shared<engine::AudioClip>();
        clip->name = std::string(path);
    }
    SoundManager::Instance()->PlayEffect(clip, 1, MixerType::Sfx2D);
}
// The default also covers a config table that is not loaded, so prices have a value in that case
// too.
std::int32_t Config(std::string_view key, std::int32_t defaultValue) {
    const auto& config = Tables::Config();
    return config ? ConfigTableExtension::GetIntValue(*config, key, defaultValue) : defaultValue;
}
const PowerStoneTableRow* Stone(std::int32_t id) {
    const auto& table = Tables::PowerStone();
    return table ? table->GetByID(id) : nullptr;
}

}  // namespace

// The copied references still point into the source of the clone; Remap turns each into its
// counterpart in the new copy. A reference field added to the class or to PowerStoneSlotExt needs
// a line here, or the clone would act on the source's objects.
void PowerStonePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    SelectedUnitIcon = map.Remap(SelectedUnitIcon);
    for (PowerStoneSlotExt& slot : PowerStoneSlots) {
        slot.Slot = map.Remap(slot.Slot);
        slot.Button = map.Remap(slot.Button);
        slot.Arrow = map.Remap(slot.Arrow);
        slot.Selected = map.Remap(slot.Selected);
        slot.Effect = map.Remap(slot.Effect);
    }
    NotSelected = map.Remap(NotSelected);
    InformationGroup = map.Remap(InformationGroup);
    SelectedPowerStoneImage = map.Remap(SelectedPowerStoneImage);
    SelectedPowerStoneNameText = map.Remap(SelectedPowerStoneNameText);
    SelectedPowerStoneDescriptionText = map.Remap(SelectedPowerStoneDescriptionText);
    PowerStoneButtonGroup = map.Remap(PowerStoneButtonGroup);
    radioButtonGroup = map.Remap(radioButtonGroup);
    GachaButtonPowerStoneDustValueText = map.Remap(GachaButtonPowerStoneDustValueText);
    GachaButtonGoldValueText = map.Remap(GachaButtonGoldValueText);
    GachaButton = map.Remap(GachaButton);
}

// The handlers capture a Ref instead of this and resolve it at each call, so an event that comes
// after the popup is gone does nothing.
void PowerStonePopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<PowerStonePopup> self(this);
    if (engine::Button* gacha = GachaButton.Get())
        gacha->onClick.Subscribe([self] {
            if (PowerStonePopup* p = self.Get()) p->OnClick_GachaButton();
        });
    if (RadioButtonGroup* group = radioButtonGroup.Get())
        group->onSelectionChanged.Subscribe(
            [self](engine::Toggle* toggle) {
                PowerStonePopup* p = self.Get();
                // A change of selection may also report a toggle going off; only the one switched
                // on selects a stone.
                if (p == nullptr || toggle == nullptr || !toggle->IsOn()) return;
                if (auto* button = toggle->GetGameObject().GetComponent<PowerStoneButton>(); button != nullptr && button->data != nullptr)
                    p->SelectListItem(button->data->ID);
            },
            [self] { return !self.IsGone(); });
    // The index is captured by value, so each button keeps its own slot number.
    for (int i = 0; i < MAX_SLOT_COUNT; ++i)
        if (engine::Button* b = PowerStoneSlots[static_cast<std::size_t>(i)].Button.Get())
            b->onClick.Subscribe([self, i] {
                if (PowerStonePopup* p = self.Get()) p->OnClick_Slot(i);
            });
}

void PowerStonePopup::OnEnable() {
    // The draw button is hidden at every showing.
    if (engine::Button* gacha = GachaButton.Get()) gacha->GetGameObject().SetActive(false);
}

void PowerStonePopup::OnOpen() {
    PopupBase::OnOpen();
    SetInformationGroup(false);
}

void PowerStonePopup::OnClose() {
    PopupBase::OnClose();
    ReleaseButtons();
}

// Empties the list, both on closing and before SetData fills it again. Each toggle leaves the
// radio group before its entry goes back to the pool; otherwise the group would keep toggles of
// entries no longer in this list.
void PowerStonePopup::ReleaseButtons() {
    RadioButtonGroup* group = radioButtonGroup.Get();
    for (auto& ref : itemButtonList)
        if (PowerStoneButton* button = ref.Get()) {
            if (group != nullptr && button->toggle) group->UnregisterToggle(*button->toggle);
            InstancePool::Release(&button->GetGameObject());
        }
    itemButtonList.clear();
}

// May be called again while the popup is open, for the same or another pilot. The pilot id and key
// must be stored first, since the icon, the slots and the list entries below are built from them.
void PowerStonePopup::SetData(std::int32_t id, const std::string& nftKeyId, std::function<void()> onEquipped) {
    pilotId = id;
    nftId = nftKeyId;
    callback = std::move(onEquipped);
    if (engine::Image* icon = SelectedUnitIcon.Get()) {
        // A missing icon is only logged, so the slots, list and prices are still set up.
        try {
            icon->SetSprite(Utilities::Unit::GetUnitIconThumnail(pilotId));
        } catch (const std::exception& e) {
            rk::Log::Warning("[PowerStonePopup.SetData] no icon for pilot {}: {}", pilotId, e.what());
        }
    }
    for (int i = 0; i < MAX_SLOT_COUNT; ++i) {
        PowerStoneSlotExt& slot = PowerStoneSlots[static_cast<std::size_t>(i)];
        if (PowerStoneSlot* s = slot.Slot.Get()) s->SetData(pilotId, nftId, i);
        // Clears markers left by an earlier showing; the effect of the last equip is put out here.
        for (const auto& go : {slot.Arrow, slot.Selected, slot.Effect})
            if (engine::GameObject* g = go.Get()) g->SetActive(false);
    }
    // A second set-up while open starts the list over rather than appending to it.
    ReleaseButtons();
    RadioButtonGroup* group = radioButtonGroup.Get();
    if (const auto& table = Tables::PowerStone())
        for (const PowerStoneTableRow& row : *table) {
            // Only rows with ReleaseState 2 are listed; a row with 0, for example, gets no entry.
            if (row.ReleaseState != 2) continue;
            auto* button = InstancePool::Fetch<PowerStoneButton>(PowerStoneButtonPath, InstancePool::Category::Outgame,
                                                                 PowerStoneButtonGroup.Get());
            if (button == nullptr) {
                rk::Log::Error("[PowerStonePopup.SetData] no list entry at {}", PowerStoneButtonPath);
                // Every row uses the same prefab path, so the loop ends instead of logging the
                // same error per row. Prices and the reset below still run.
                break;
            }
            button->unitId = pilotId;
            // A pooled entry may come back with a scale from its earlier use or from its new
            // parent.
            button->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
            button->SetData(row);
            if (engine::Toggle* t = button->toggle.Get()) {
                // Switched off silently and before it joins the group, so that a reused entry does
                // not select a stone during set-up.
                t->SetIsOnWithoutNotify(false);
                if (group != nullptr) group->RegisterToggle(*t);
            }
            itemButtonList.emplace_back(button);
        }
    powerStoneDustPriceValue = Config("PowerStoneUnlockCost", 1000);
    goldPriceValue = Config("PowerStoneUnlockGold", 1000);
    if (engine::Text* t = GachaButtonPowerStoneDustValueText.Get()) t->SetText(std::to_string(powerStoneDustPriceValue));
    if (engine::Text* t = GachaButtonGoldValueText.Get()) t->SetText(std::to_string(goldPriceValue));
    ColourPrices();
    // Stops a reset still pending from an earlier call, so that one at most is waiting.
    StopRoutine("ResetNextFrame");
    StartRoutine(ResetNextFrame(), "ResetNextFrame");
}

// Waits one frame, then clears toggles, description, arrows and ids together. A stone chosen in
// the same frame as SetData is therefore deselected again.
engine::Routine PowerStonePopup::ResetNextFrame() {
    co_await engine::NextFrame{};
    if (RadioButtonGroup* group = radioButtonGroup.Get())
        for (engine::Toggle* t : group->Toggles()) t->SetIsOnWithoutNotify(false);
    SetInformationGroup(false);
    ArrowsSwitch(false);
    selectedSlotPowerStoneId = selectedButtonPowerStoneId = sameTypeSlotNum = -1;
}

// Compares the balances with the stored prices, so both price fields must be set before the call.
// Each price is judged alone: at 1000 each, 1000 dust and 999 gold leave the dust white and the
// gold in the unavailable colour.
void PowerStonePopup::ColourPrices() {
    const UIColorPalette* palette = UIColorPalette::instance();
    const engine::Color unavailable = palette != nullptr ? palette->Text_Unavailable : engine::Color{0.6f, 0.6f, 0.6f, 1};
    if (engine::Text* t = GachaButtonPowerStoneDustValueText.Get())
        t->SetColor(HasEnough(CurrencyType::PowerStoneDust, powerStoneDustPriceValue) ? engine::Color{1, 1, 1, 1} : unavailable);
    if (engine::Text* t = GachaButtonGoldValueText.Get())
        t->SetColor(HasEnough(CurrencyType::Gold, goldPriceValue) ? engine::Color{1, 1, 1, 1} : unavailable);
}

// Runs after a draw. Entries re-read their state, and the ids go back to -1 so that SelectListItem
// accepts the stone chosen before.
void PowerStonePopup::Refresh() {
    for (auto& ref : itemButtonList)
        if (PowerStoneButton* b = ref.Get()) b->UpdateState();
    powerStoneDustPriceValue = Config("PowerStoneUnlockCost", 1000);
    goldPriceValue = Config("PowerStoneUnlockGold", 1000);
    ColourPrices();
    selectedSlotPowerStoneId = selectedButtonPowerStoneId = sameTypeSlotNum = -1;
    ArrowsSwitch(false);
}

// The argument type picks the overload: false brings back the hint, whereas the integer 0 would be
// looked up as a stone id.
void PowerStonePopup::SetInformationGroup(bool isOn) {
    if (engine::GameObject* g = NotSelected.Get()) g->SetActive(!isOn);
    if (engine::GameObject* g = InformationGroup.Get()) g->SetActive(isOn);
}

// An unknown id is logged and leaves name and description blank, so no text of the previous stone
// remains.
void PowerStonePopup::SetInformationGroup(std::int32_t id) {
    if (engine::GameObject* g = NotSelected.Get()) g->SetActive(false);
    if (engine::GameObject* g = InformationGroup.Get()) g->SetActive(true);
    const PowerStoneTableRow* row = Stone(id);
    if (row == nullptr) rk::Log::Warning("[PowerStonePopup.SetInformationGroup] no power stone {}", id);
    if (engine::Image* i = SelectedPowerStoneImage.Get()) i->SetSprite(PowerStoneSprite(id));
    if (engine::Text* t = SelectedPowerStoneNameText.Get()) t->SetText(row != nullptr ? Strings::Get(row->Name) : std::string());
    if (engine::Text* t = SelectedPowerStoneDescriptionText.Get()) t->SetText(row != nullptr ? Strings::Get(row->Description) : std::string());
    // Puts out the marker of every slot, so a caller that wants one lit must do it after this
    // call.
    SlotSelectedSwitch(false);
}

void PowerStonePopup::SelectListItem(std::int32_t id) {
    // A repeated choice changes nothing, so the arrows already shown stay.
    if (id == selectedButtonPowerStoneId) return;
    if (engine::GameObject* g = NotSelected.Get()) g->SetActive(false);
    if (engine::GameObject* g = InformationGroup.Get()) g->SetActive(true);
    selectedSlotPowerStoneId = -1;
    selectedButtonPowerStoneId = id;
    SetInformationGroup(id);
    SetArrows();
}

void PowerStonePopup::ArrowsSwitch(bool isOn) {
    for (PowerStoneSlotExt& slot : PowerStoneSlots)
        if (engine::GameObject* g = slot.Arrow.Get()) g->SetActive(isOn);
}

void PowerStonePopup::SlotSelectedSwitch(bool isOn) {
    for (PowerStoneSlotExt& slot : PowerStoneSlots)
        if (engine::GameObject* g = slot.Selected.Get()) g->SetActive(isOn);
}

// Returns the first slot whose stone has the type of the list choice, or -1. With stones 0, 2 and
// 1 in the slots and stone 3 chosen, stones 1 and 3 both being type 1, slot 0 is empty, slot 1
// differs and the result is 2.
std::int32_t PowerStonePopup::FindSameTypeSlot() const {
    const PowerStoneTableRow* chosen = Stone(selectedButtonPowerStoneId);
    SessionData::PilotStructure* pilots = Pilots();
    if (chosen == nullptr || pilots == nullptr) return -1;
    for (int i = 0; i < MAX_SLOT_COUNT; ++i) {
        const std::int32_t id = pilots->PowerStone_GetPowerStoneId_BySlot(pilotId, i);
        const PowerStoneTableRow* row = id > 0 ? Stone(id) : nullptr;
        if (row != nullptr && row->StoneType == chosen->StoneType) return i;
    }
    return -1;
}

void PowerStonePopup::SetArrows() {
    ArrowsSwitch(false);
    SessionData::PilotStructure* pilots = Pilots();
    // Only a stone in state Owned gets arrows; one not owned or already equipped leaves them all
    // off. sameTypeSlotNum keeps its old value on this path, and OnClick_Slot reads it only after
    // the same ownership check.
    if (selectedButtonPowerStoneId < 0 || pilots == nullptr ||
        pilots->PowerStone_GetOwnedType(pilotId, selectedButtonPowerStoneId) != SessionData::PilotStructure::OwnedType::Owned)
        return;
    sameTypeSlotNum = FindSameTypeSlot();
    // The slot with the same type is the only target, and it is marked even when locked.
    if (sameTypeSlotNum >= 0) {
        if (engine::GameObject* g = PowerStoneSlots[static_cast<std::size_t>(sameTypeSlotNum)].Arrow.Get()) g->SetActive(true);
        return;
    }
    // Without a stone of that type every unlocked slot is marked. A locked one gets no arrow,
    // though OnClick_Slot accepts it.
    for (PowerStoneSlotExt& slot : PowerStoneSlots) {
        const PowerStoneSlot* s = slot.Slot.Get();
        if (s != nullptr && s->SlotState != PowerStoneSlot::State::Locked)
            if (engine::GameObject* g = slot.Arrow.Get()) g->SetActive(true);
    }
}

void PowerStonePopup::OnClick_Slot(std::int32_t slotNumber) {
    if (slotNumber < 0 || slotNumber >= MAX_SLOT_COUNT) return;
    PowerStoneSlotExt& slot = PowerStoneSlots[static_cast<std::size_t>(slotNumber)];
    // Read at the tap and carried along, because OnEquipped sets the slots up anew before it
    // decides on the warning.
    const bool locked = slot.Slot && slot.Slot->SlotState == PowerStoneSlot::State::Locked;
    SessionData::PilotStructure* pilots = Pilots();
    if (pilots == nullptr) return;
    if (selectedButtonPowerStoneId >= 0 &&
        pilots->PowerStone_GetOwnedType(pilotId, selectedButtonPowerStoneId) == SessionData::PilotStructure::OwnedType::Owned) {
        // If slot 2 holds the same type, taps on 0 and 1 do nothing and a tap on 2 replaces its
        // stone; with -1 any slot will do.
        if (sameTypeSlotNum < 0 || sameTypeSlotNum == slotNumber) {
            const engine::Ref<PowerStonePopup> self(this);
            pilots->PowerStone_Equip(pilotId, selectedButtonPowerStoneId, slotNumber, [self, slotNumber, locked] {
                if (PowerStonePopup* p = self.Get()) p->OnEquipped(slotNumber, locked);
            });
        }
        return;
    }
    PlaySound("Audios/Common/sfx_btn_01.ogg");
    selectedSlotPowerStoneId = pilots->PowerStone_GetPowerStoneId_BySlot(pilotId, slotNumber);
    // An empty slot has nothing to describe, so the description and list choice stay as they were.
    if (selectedSlotPowerStoneId <= 0) return;
    // Must precede SetArrows, which then finds no list choice and only clears the arrows.
    selectedButtonPowerStoneId = -1;
    if (engine::GameObject* g = NotSelected.Get()) g->SetActive(false);
    if (engine::GameObject* g = InformationGroup.Get()) g->SetActive(true);
    SetInformationGroup(selectedSlotPowerStoneId);
    // Comes after SetInformationGroup, which has just put out all the markers.
    if (engine::GameObject* g = slot.Selected.Get()) g->SetActive(true);
    SetArrows();
    if (RadioButtonGroup* group = radioButtonGroup.Get())
        for (engine::Toggle* t : group->Toggles()) t->SetIsOnWithoutNotify(false);
}

void PowerStonePopup::OnEquipped(std::int32_t slotNumber, bool wasLocked) {
    // All slots are set up again from the pilot's data, not just the tapped one.
    for (int i = 0; i < MAX_SLOT_COUNT; ++i) {
        PowerStoneSlotExt& slot = PowerStoneSlots[static_cast<std::size_t>(i)];
        if (PowerStoneSlot* s = slot.Slot.Get()) s->SetData(pilotId, nftId, i);
        if (engine::GameObject* g = slot.Arrow.Get()) g->SetActive(false);
    }
    PowerStoneSlotExt& equipped = PowerStoneSlots[static_cast<std::size_t>(slotNumber)];
    if (PowerStoneSlot* s = equipped.Slot.Get())
        if (engine::Image* picture = s->PowerStoneImage.Get()) {
            engine::Transform& t = picture->GetGameObject().GetTransform();
            // Ends a pulse still running and restores the scale, so a quick second equip does not
            // start from a half-grown picture.
            tween::DOKill(t);
            t.SetLocalScale({1, 1, 1});
            // Two yoyo loops of 0.1 s each grow the picture to 1.2 and bring it back to 1.
            tween::DOScale(t, 1.2f, 0.1f).SetEase(tween::Ease::InQuint).SetLoops(2, tween::LoopType::Yoyo);
        }
    if (engine::GameObject* g = equipped.Effect.Get()) g->SetActive(true);
    for (auto& ref : itemButtonList)
        if (PowerStoneButton* b = ref.Get()) b->UpdateState();
    PlaySound("Audios/Common/sfx_btn_02.ogg");
    if (wasLocked) Toast(std::string(LockedSlotToast));
    // The callback may be empty, as it is in the preview.
    if (callback) callback();
}

void PowerStonePopup::OnClick_GachaButton() {
    SessionData::PilotStructure* pilots = Pilots();
    if (pilots == nullptr) return;
    const auto pilot = pilots->Get(pilotId, nftId);
    // A pilot not found counts as level 0. With an unlock level of 10 for the first slot, level 9
    // is refused and level 10 goes on.
    if ((pilot ? pilot->Lv : 0) < PowerStoneSlotUnlockLevel(0, 10)) {
        Toast(Strings::Get("PowerStone_Toast_LevelFail"));
        return;
    }
    // Both balances must cover their price: 1000 dust with 999 gold is refused at 1000 each. The
    // prices are those stored by the last SetData or Refresh.
    if (!HasEnough(CurrencyType::PowerStoneDust, powerStoneDustPriceValue) || !HasEnough(CurrencyType::Gold, goldPriceValue)) {
        Toast(Strings::Get("Error_Shop_NotEnough"));
        return;
    }
    // Tested last, so a player short of currency sees that message even with all stones collected.
    if (pilots->PowerStone_AllCollected(pilotId)) {
        Toast(Strings::Get("PowerStone_Toast_CollectedAll"));
        return;
    }
    const engine::Ref<PowerStonePopup> self(this);
    pilots->PowerStone_Gacha(pilotId, nftId, [self] {
        if (PowerStonePopup* p = self.Get()) p->Refresh();
    });
}
