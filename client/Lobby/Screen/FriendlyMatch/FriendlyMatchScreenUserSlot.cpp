/*
 * Draws one room member, or an empty place, into the widgets of a slot. Set switches between the
 * empty and the occupied root, fills texts, thumbnails and marks from the member's data and the
 * tables, and keeps the UID and ready state that the getters report. Clicks run the other way:
 * OnCreate passes the button's click on to OnClick, so the owner decides what it means. OnCloned
 * points a copied slot at its own widgets, without which Set would draw into the template.
 */
#include "client/Lobby/Screen/FriendlyMatch/FriendlyMatchScreenUserSlot.h"

#include <fmt/format.h>

#include "client/System/Utilities/AtlasManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

void ShowSlotObject(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}

// Gives 0 without a session or its user data, so the name colour can be chosen even when nobody is
// logged in.
std::int64_t SlotOwnUid() {
    SessionData* s = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}

// Null covers both an unknown skin, which is logged, and a missing atlas manager, which is not.
// Callers assign the null as well, so the previous member's picture does not stay behind.
std::shared_ptr<engine::Sprite> SkinThumbnail(std::int32_t skinId) {
    const auto& skins = Tables::Skin();
    const SkinTableRow* skin = nullptr;
    if (!skins || !skins->TryGetById(skinId, skin) || skin == nullptr) {
        rk::Log::Warning("[FriendlyMatchScreenUserSlot.Set] SkinId not exists ({})", skinId);
        return nullptr;
    }
    AtlasManager* atlas = AtlasManager::Instance();
    return atlas != nullptr ? atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, std::string(skin->Thumbnail))
                            : nullptr;
}

}  // namespace

// Takes the last row and does not search for the largest GoalLv, so it relies on the table being
// sorted upwards.
std::int32_t FriendlyMatchHighestPilotLevel() {
    const auto& table = Tables::PilotUpgrade();
    if (!table || table->Rows().empty()) return 1;
    return table->Rows()[table->Rows().size() - 1].GoalLv;
}

void FriendlyMatchScreenUserSlot::OnCreate() {
    if (engine::Button* b = Button.Get()) {
        // The handler captures a Ref and not the bare pointer, so a click that arrives after the
        // slot is gone is ignored.
        const engine::Ref<FriendlyMatchScreenUserSlot> self(this);
        b->onClick.Subscribe([self] {
            if (self) self->OnClick.Invoke();
        });
    }
}

// A new widget reference in the class needs its line here. The ready sprites are shared and the
// tints are plain values, so they have none.
void FriendlyMatchScreenUserSlot::OnCloned(const engine::CloneMap& map) {
    Button = map.Remap(Button);
    EmptySlotRoot = map.Remap(EmptySlotRoot);
    EmptyNumberText = map.Remap(EmptyNumberText);
    OccupiedSlotRoot = map.Remap(OccupiedSlotRoot);
    ReadyObject = map.Remap(ReadyObject);
    LeaderObject = map.Remap(LeaderObject);
    GamePlayingObject = map.Remap(GamePlayingObject);
    DisconnectedObject = map.Remap(DisconnectedObject);
    NameText = map.Remap(NameText);
    LevelText = map.Remap(LevelText);
    LevelLockObject = map.Remap(LevelLockObject);
    AscensionLevelObject = map.Remap(AscensionLevelObject);
    AscensionLevelText = map.Remap(AscensionLevelText);
    PilotIconImage = map.Remap(PilotIconImage);
    RobotIconImage = map.Remap(RobotIconImage);
    for (auto& r : TargetRects) r = map.Remap(r);
}

void FriendlyMatchScreenUserSlot::Set(const std::optional<RoomSlotInfo>& slotInfo, bool isFixedLevel, bool isFixedAscensionLevel) {
    ShowSlotObject(EmptySlotRoot, !slotInfo);
    ShowSlotObject(OccupiedSlotRoot, slotInfo.has_value());
    // The texts and pictures of the last member remain in the hidden occupied root; the next Set
    // with a member overwrites them before they matter.
    if (!slotInfo) {
        playerUID_ = -1;
        showsReady_ = false;
        return;
    }
    const RoomSlotInfo& info = *slotInfo;
    // The badge needs both conditions: a unit flagged isNft and a room without fixed ascension.
    ShowSlotObject(AscensionLevelObject, !isFixedAscensionLevel && info.isNft);
    rk::Log::Debug("pilotId: {}, isNft: {}, pilotLevel: {}, ascensionLevel: {}, ", info.pilotMasterID, info.isNft, info.pilotLevel,
                   info.ascensionLevel);
    playerUID_ = info.playerUID;
    if (engine::Text* t = NameText.Get()) {
        t->SetText(info.name ? std::string(*info.name) : std::string());
        t->SetColor(info.playerUID == SlotOwnUid() ? NameTextColor_Myself : NameTextColor_Other);
    }
    // A fixed level replaces the member's own: level 3 is shown as 20 when the last upgrade row
    // says 20.
    if (engine::Text* t = LevelText.Get())
        t->SetText(fmt::format("{}", isFixedLevel ? FriendlyMatchHighestPilotLevel() : info.pilotLevel));
    if (engine::Text* t = AscensionLevelText.Get()) t->SetText(fmt::format("{}", info.ascensionLevel));
    ShowSlotObject(LevelLockObject, isFixedLevel);

    if (engine::Image* icon = PilotIconImage.Get()) {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* row = nullptr;
        // The row just proves that the pilot exists; the picture comes from the separate skin id.
        // The robot below works the same way.
        if (!pilots || !pilots->TryGetByUnitId(info.pilotMasterID, row) || row == nullptr) {
            rk::Log::Warning("[FriendlyMatchScreenUserSlot.Set] PilotId not exists ({})", info.pilotMasterID);
            icon->SetSprite(nullptr);
        } else {
            icon->SetSprite(SkinThumbnail(info.pilotSkinMasterID));
        }
    }
    if (engine::Image* icon = RobotIconImage.Get()) {
        const auto& robots = Tables::Robot();
        const RobotTableRow* row = nullptr;
        if (!robots || !robots->TryGetByUnitId(info.robotMasterID, row) || row == nullptr) {
            rk::Log::Warning("[FriendlyMatchScreenUserSlot.Set] RobotId not exists ({})", info.robotMasterID);
            icon->SetSprite(nullptr);
        } else {
            icon->SetSprite(SkinThumbnail(info.robotSkinMasterID));
        }
    }
    // A leader has the ready look even with isReady false.
    showsReady_ = info.isReady || info.isLeader;
    if (engine::Image* ready = ReadyObject.Get()) {
        ready->SetSprite(showsReady_ ? ReadyBackground : NotReadyBackground);
        ready->SetColor(showsReady_ ? ReadyTint : NotReadyTint);
    }
    ShowSlotObject(LeaderObject, info.isLeader);
    ShowSlotObject(GamePlayingObject, info.isInGame);
    ShowSlotObject(DisconnectedObject, info.isOffline);
}
