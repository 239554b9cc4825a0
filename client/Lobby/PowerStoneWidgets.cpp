/*
 * Shows a pilot's power stones: a panel of slots, the slots themselves and the entries of the
 * stone choice list. The panel hands its pilot and key to the slots, which read level and stones
 * from the session and settle on locked, equipped or empty. Pressing the panel opens the popup at
 * PowerStonePopupPath and leaves it a callback that fills the panel again. Nothing here follows
 * the session by itself: a change shows after the next SetData or UpdateState.
 */
#include "client/Lobby/PowerStoneWidgets.h"

#include <fmt/format.h>

#include "client/Lobby/LobbyPages.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace {

// The session owns the structure, so callers fetch the pointer anew on each use and do not keep
// it. It is null without a session or without pilot data.
SessionData::PilotStructure* Pilots() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Pilot.get() : nullptr;
}

}  // namespace

std::int32_t PowerStoneSlotUnlockLevel(std::int32_t slotNum, std::int32_t defaultValue) {
    const auto& config = Tables::Config();
    // Slots count from 0 in code and from 1 in the config keys: slot 0 reads
    // PowerStoneSlotUnlockLevel_1.
    return config ? ConfigTableExtension::GetIntValue(*config, fmt::format("PowerStoneSlotUnlockLevel_{}", slotNum + 1), defaultValue)
                  : defaultValue;
}

std::shared_ptr<engine::Sprite> PowerStoneSprite(std::int32_t powerStoneId) {
    const auto& table = Tables::PowerStone();
    const PowerStoneTableRow* row = table ? table->GetByID(powerStoneId) : nullptr;
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (row == nullptr || eng == nullptr) return nullptr;
    // The picture under its name as written, else the content's file of that name.
    for (const std::string& path : {"Sprites/" + std::string(row->Thumbnail), "Sprites/" + std::string(row->Thumbnail) + ".png"}) {
        // Asking first lets a missing name move on to the next path instead of failing in Load.
        if (!eng->GetResources().Has(path)) continue;
        try {
            return eng->GetResources().Load<engine::Sprite>(path);
        } catch (const engine::ResourceKindError&) {
            // The content has the name but it is no sprite; the search ends here without trying
            // the other path.
            return nullptr;
        }
    }
    return nullptr;
}

// ---- PowerStoneSlot ------------------------------------------------------------------------------

void PowerStoneSlot::OnCloned(const engine::CloneMap& map) {
    LockImage = map.Remap(LockImage);
    LvConditionText = map.Remap(LvConditionText);
    PowerStoneImage = map.Remap(PowerStoneImage);
}

void PowerStoneSlot::SetData(std::int32_t unitId, const std::string& nftKeyId, std::int32_t slotNum) {
    SessionData::PilotStructure* pilots = Pilots();
    pilotData = pilots != nullptr ? pilots->Get(unitId, nftKeyId) : std::nullopt;
    // The default of 0 leaves a slot open when there is no config table, since no level is below 0
    // in the check further down.
    const std::int32_t unlockLevel = PowerStoneSlotUnlockLevel(slotNum, 0);
    const std::int32_t stone = pilots != nullptr ? pilots->PowerStone_GetPowerStoneId_BySlot(unitId, slotNum) : 0;
    engine::Image* image = PowerStoneImage.Get();
    if (stone > 0) {
        SlotState = State::Equiped;
        if (image != nullptr) {
            image->SetSprite(PowerStoneSprite(stone));
            image->GetGameObject().SetActive(true);
        }
    } else {
        SlotState = State::NotEquiped;
        if (image != nullptr) image->GetGameObject().SetActive(false);
    }
    // Cleared on each call, so a slot that was locked for the previous pilot does not stay covered
    // for this one.
    if (engine::GameObject* lock = LockImage.Get()) lock->SetActive(false);
    // Without a record the level counts as 0.
    const std::int32_t level = pilotData ? pilotData->Lv : 0;
    // Checked last so that it overrides the state chosen above. With an unlock level of 9 and a
    // pilot of level 5 the slot ends as Locked and reads "Lv.9", even if a stone is set; the
    // stone's picture then stays active beneath the lock.
    if (level < unlockLevel) {
        SlotState = State::Locked;
        if (engine::GameObject* lock = LockImage.Get()) lock->SetActive(true);
        if (engine::Text* text = LvConditionText.Get()) text->SetText(fmt::format("Lv.{}", unlockLevel));
    }
}

// ---- PowerStonePanel -----------------------------------------------------------------------------

void PowerStonePanel::OnCloned(const engine::CloneMap& map) {
    PanelButton = map.Remap(PanelButton);
    for (auto& slot : PowerStoneSlots) slot = map.Remap(slot);
}

void PowerStonePanel::OnCreate() {
    if (engine::Button* button = PanelButton.Get()) {
        // The handler holds a reference instead of the bare pointer, so a press after the panel is
        // destroyed finds null and does nothing.
        const engine::Ref<PowerStonePanel> self(this);
        button->onClick.Subscribe([self] {
            if (PowerStonePanel* panel = self.Get()) panel->OnClickPanelButton();
        });
    }
}

void PowerStonePanel::SetData(std::int32_t id, const std::string& nftkeyId) {
    unitId = id;
    nftId = nftkeyId;
    SessionData::PilotStructure* pilots = Pilots();
    pilotData = pilots != nullptr ? pilots->Get(unitId, std::string()) : std::nullopt;
    // A slot's position in the list is its slot number, so the order of PowerStoneSlots decides
    // which stone and which unlock level it shows.
    for (std::size_t i = 0; i < PowerStoneSlots.size(); ++i)
        if (PowerStoneSlot* slot = PowerStoneSlots[i].Get()) slot->SetData(unitId, nftId, static_cast<std::int32_t>(i));
}

void PowerStonePanel::OnClickPanelButton() {
    // In any match state other than None the stones cannot be changed: a toast shows for 2 seconds
    // and the popup stays closed.
    if (MatchManager::Exists() && MatchManager::Instance()->State() != MatchManager::StateType::None) {
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get("PowerStone_Toast_SelectFail"), 2.0f);
        return;
    }
    PopupBase* popup = LobbyPages::OpenPopup(PowerStonePopupPath);
    auto* stones = dynamic_cast<IPowerStonePopup*>(popup);
    // Null has two causes: the popup did not open, or it opened but does not implement
    // IPowerStonePopup. Only the second is logged here.
    if (stones == nullptr) {
        if (popup != nullptr) rk::Log::Error("[PowerStonePanel.OnClickPanelButton] the popup at {} takes no pilot", PowerStonePopupPath);
        return;
    }
    // The callback outlives this call, so it carries its own copies of pilot and key plus a
    // reference that turns null once the panel is gone. Running it refills the panel and its slots
    // for the pilot the popup was opened with.
    const engine::Ref<PowerStonePanel> self(this);
    const std::int32_t id = unitId;
    const std::string key = nftId;
    stones->SetData(id, key, [self, id, key] {
        if (PowerStonePanel* panel = self.Get()) panel->SetData(id, key);
    });
}

// ---- PowerStoneButton ----------------------------------------------------------------------------

void PowerStoneButton::OnCloned(const engine::CloneMap& map) {
    toggle = map.Remap(toggle);
    Thumbnail = map.Remap(Thumbnail);
    EquipedImage = map.Remap(EquipedImage);
    LockImage = map.Remap(LockImage);
}

void PowerStoneButton::SetLocked(bool value) {
    locked_ = value;
    if (engine::GameObject* lock = LockImage.Get()) lock->SetActive(value);
}

void PowerStoneButton::SetEquiped(bool value) {
    equiped_ = value;
    if (engine::GameObject* mark = EquipedImage.Get()) mark->SetActive(value);
}

void PowerStoneButton::SetData(const PowerStoneTableRow& row) {
    // Only the address is kept, so the row must outlive the button or be replaced by another
    // SetData. Set unitId beforehand, because UpdateState reads it right away.
    data = &row;
    UpdateState();
    if (engine::Image* image = Thumbnail.Get()) image->SetSprite(PowerStoneSprite(row.ID));
}

void PowerStoneButton::UpdateState() {
    // Before the first SetData there is no stone to ask about, and the marks stay as built.
    if (data == nullptr) return;
    SessionData::PilotStructure* pilots = Pilots();
    // Without pilot data the stone shows as locked and not equipped.
    SetLocked(pilots == nullptr || !pilots->PowerStone_HasItem(unitId, data->ID));
    SetEquiped(pilots != nullptr && pilots->PowerStone_IsEquiped(unitId, data->ID));
}

// ---- builders ------------------------------------------------------------------------------------

using namespace engine::uibuild;

// For a size of 80 the stone is 64 wide and the level text about 17.6 high, 24 below the centre.
// Small slots keep readable text: a size of 40 would give 8.8 and is raised to 12.
PowerStoneSlot& BuildPowerStoneSlot(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float size) {
    engine::GameObject& root = Box(parent, name, at, {size, size});
    Fill(root, engine::Color::FromBytes(28, 40, 60)).SetRaycastTarget(false);
    auto& slot = root.AddComponent<PowerStoneSlot>();
    auto& stone = Picture(root, "PowerStoneImage", {0, 0}, {size * 0.8f, size * 0.8f});
    stone.GetGameObject().SetActive(false);
    engine::GameObject& lock = Box(root, "LockImage", {0, 0}, {size, size});
    Fill(lock, engine::Color{0, 0, 0, 0.55f}).SetRaycastTarget(false);
    // A child of the lock object, so SetData shows and hides the level text together with the
    // lock.
    auto& level = Label(lock, "LvConditionText", {0, -size * 0.3f}, std::max(12.0f, size * 0.22f), {size, size * 0.3f});
    lock.SetActive(false);
    slot.PowerStoneImage = RefOf(stone);
    slot.LockImage = RefOf(lock);
    slot.LvConditionText = RefOf(level);
    return slot;
}

PowerStonePanel& BuildPowerStonePanel(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float slotSize) {
    // Room for three slots with gaps of 10 and a margin of 10 around them. With slots of 80 the
    // panel is 280 by 100 and the slots sit at x = -90, 0 and 90.
    engine::GameObject& root = Box(parent, name, at, {slotSize * 3 + 40, slotSize + 20});
    auto& button = root.AddComponent<engine::Button>();
    // The panel's fill is the button's press area. The slots' own fills ignore the pointer, so
    // they do not take presses away from it.
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(root, engine::Color::FromBytes(18, 26, 40)));
    auto& panel = root.AddComponent<PowerStonePanel>();
    panel.PanelButton = RefOf(button);
    for (int i = 0; i < 3; ++i) {
        PowerStoneSlot& slot = BuildPowerStoneSlot(root, fmt::format("PowerStoneSlot{}", i), {(i - 1) * (slotSize + 10), 0}, slotSize);
        panel.PowerStoneSlots.push_back(RefOf(slot));
    }
    return panel;
}

void RegisterPowerStoneButton() {
    // The static's initialiser runs once, so repeated calls register the prefab a single time.
    static const bool registered = [] {
        engine::RegisterPrefab(PowerStoneButtonPath, [](engine::GameObject& root) {
            root.MakeRect().SetSizeDelta({96, 96});
            auto& background = Fill(root, engine::Color::FromBytes(40, 54, 78));
            auto& toggle = root.AddComponent<engine::Toggle>();
            toggle.targetGraphic = engine::Ref<engine::Graphic>(&background);
            engine::GameObject& on = Box(root, "Selected", {0, 0}, {96, 96});
            auto& onFill = Fill(on, engine::Color{1, 0.85f, 0.3f, 0.45f});
            onFill.SetRaycastTarget(false);
            toggle.graphic = engine::Ref<engine::Graphic>(&onFill);
            auto& button = root.AddComponent<PowerStoneButton>();
            button.toggle = RefOf(toggle);
            button.Thumbnail = RefOf(Picture(root, "Thumbnail", {0, 0}, {80, 80}));
            engine::GameObject& equiped = Box(root, "EquipedImage", {30, 30}, {28, 28});
            Fill(equiped, engine::Color::FromBytes(90, 210, 120)).SetRaycastTarget(false);
            Label(equiped, "E", {0, 0}, 16, {28, 28}).SetText("E");
            equiped.SetActive(false);
            // Added last so that it dims the thumbnail and the equipped mark alike. Both marks
            // start hidden until SetData or UpdateState decides.
            engine::GameObject& lock = Box(root, "LockImage", {0, 0}, {96, 96});
            Fill(lock, engine::Color{0, 0, 0, 0.6f}).SetRaycastTarget(false);
            lock.SetActive(false);
            button.EquipedImage = RefOf(equiped);
            button.LockImage = RefOf(lock);
        });
        return true;
    }();
    (void)registered;
}
