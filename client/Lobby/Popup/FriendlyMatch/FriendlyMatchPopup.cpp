/*
 * Creates or joins a custom room and hands its first state to the room page. Each button sends a
 * blocking request, and the reply comes back to OnCreateRoomRes or OnJoinRoomRes. On success these
 * build a FriendlyMatchScreenData, from the account for a new room and from the reply for a joined
 * one, then open the page and close the popup. On an error the popup stays open.
 */
#include "client/Lobby/Popup/FriendlyMatch/FriendlyMatchPopup.h"

#include <memory>

#include "client/Lobby/LobbyPages.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "sim/enums/EnumTraits.h"

namespace {

using session_access::Session;

void Toast(const std::string& text) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, 2);
}

}  // namespace

void FriendlyMatchPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    CreateSoloRoomButton = map.Remap(CreateSoloRoomButton);
    CreateDuoRoomButton = map.Remap(CreateDuoRoomButton);
    JoinRoomCodeInput = map.Remap(JoinRoomCodeInput);
    JoinRoomButton = map.Remap(JoinRoomButton);
}

void FriendlyMatchPopup::OnCreate() {
    PopupBase::OnCreate();
    // The listeners capture a Ref and test it on each click, so they never call into a popup that
    // is gone.
    const engine::Ref<FriendlyMatchPopup> self(this);
    if (engine::Button* b = CreateSoloRoomButton.Get())
        b->onClick.Subscribe([self] {
            if (self) self->OnClickCreateRoomButton(FriendlyMatchConstants::RuleSetDefaultId_Solo, 1);
        });
    if (engine::Button* b = CreateDuoRoomButton.Get())
        b->onClick.Subscribe([self] {
            if (self) self->OnClickCreateRoomButton(FriendlyMatchConstants::RuleSetDefaultId_Duo, 2);
        });
    if (engine::Button* b = JoinRoomButton.Get())
        b->onClick.Subscribe([self] {
            if (self) self->OnClickJoinRoomButton();
        });
}

// The two arguments belong together: the solo button passes the solo rule set with battle type 1,
// the duo button the duo rule set with 2. Without a network manager the click is ignored.
void FriendlyMatchPopup::OnClickCreateRoomButton(std::int32_t ruleSetId, std::int32_t battleType) {
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    if (net == nullptr) return;
    C2G::CreateRoomReq req;
    req.ruleSetTid = ruleSetId;
    req.battleType = battleType;
    const engine::Ref<FriendlyMatchPopup> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::CreateRoomRes>(*net, req, [self](const C2G::CreateRoomRes& res) {
        if (self) self->OnCreateRoomRes(res);
    });
}

void FriendlyMatchPopup::OnClickJoinRoomButton() {
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    if (net == nullptr) return;
    // The code goes as typed, empty or not: checking it is the server's.
    const std::string code = JoinRoomCodeInput ? JoinRoomCodeInput->GetText() : std::string();
    C2G::JoinRoomReq req;
    req.roomCode = code;
    const engine::Ref<FriendlyMatchPopup> self(this);
    // The typed code travels with the callback because JoinedRoom takes the room code from it, not
    // from the reply, and the input field could hold something else by then.
    NetworkManagerExtensions::SendWithBlocking<C2G::JoinRoomRes>(*net, req, [self, code](const C2G::JoinRoomRes& res) {
        if (self) self->OnJoinRoomRes(res, code);
    });
}

// Builds everything but the rule set and the room code on the client. Whatever part of the account
// is absent leaves its slot fields at their defaults, but the slot itself is still added, as
// leader in slot 0.
FriendlyMatchScreenData FriendlyMatchPopup::CreatedRoom(const C2G::CreateRoomRes& res) {
    FriendlyMatchScreenData data;
    data.RuleSetID = res.ruleSetTid;
    data.RoomCode = res.roomCode ? std::string(*res.roomCode) : std::string();
    data.MapId = FriendlyMatchConstants::MapFirst;
    data.EnablePowerStone = true;
    data.IsPlayWithAI = true;
    data.AIDifficulty = 1;
    RoomSlotInfo own;
    if (SessionData* s = Session()) {
        if (s->Basic) {
            own.name = s->Basic->Name;
            own.playerUID = s->Basic->UID;
        }
        if (s->Pilot) {
            own.pilotMasterID = s->Pilot->SelectedID;
            // An NFT pilot counts only if its id is set, not empty and known to the account. With
            // a plain pilot at level 6 and an NFT at level 11, ascension 2, the slot gets 11, 2
            // and isNft true; if the id is unknown, it gets level 6 and isNft false.
            const bool nft = s->Pilot->SelectedNftId && !s->Pilot->SelectedNftId->empty();
            const C2G::PNftPilotInfo* nftInfo = nft ? s->Pilot->SelectedNft() : nullptr;
            if (nft && nftInfo != nullptr) {
                own.pilotLevel = nftInfo->level;
                own.ascensionLevel = nftInfo->ascensionLevel;
                own.isNft = true;
            } else {
                if (nft) rk::Log::Warning("[FriendlyMatchPopup.CreatedRoom] the selected NFT pilot has no information");
                if (const PilotData* pilot = s->Pilot->TryGet(s->Pilot->SelectedID)) own.pilotLevel = pilot->Lv;
                own.isNft = false;
            }
            // The skin comes from the plain pilot entry in both cases, as the NFT branch sets only
            // level, ascension and the flag.
            if (const PilotData* pilot = s->Pilot->TryGet(s->Pilot->SelectedID)) own.pilotSkinMasterID = pilot->SelectedSkinId;
        }
        if (s->Robot) {
            own.robotMasterID = s->Robot->SelectedID;
            if (const auto* robot = s->Robot->Selected()) own.robotSkinMasterID = robot->SelectedSkinId;
        }
    }
    own.slotIndex = 0;
    own.isLeader = true;
    data.SlotInfos.push_back(own);
    return data;
}

FriendlyMatchScreenData FriendlyMatchPopup::JoinedRoom(const C2G::JoinRoomRes& res, const std::string& typedCode) {
    FriendlyMatchScreenData data;
    data.RuleSetID = res.ruleSetTid;
    data.RoomCode = typedCode;
    // Absent lists and absent entries are skipped, so a position in SlotInfos need not equal the
    // slot number: a list of a leader and an empty entry gives one element. Use slotIndex to find
    // a slot.
    if (res.slotList)
        for (const auto& s : *res.slotList)
            if (s) data.SlotInfos.push_back(*s);
    if (res.waitingSlotList)
        for (const auto& s : *res.waitingSlotList)
            if (s) data.WaitingSlotInfos.push_back(*s);
    data.MapId = res.mapTid;
    data.IsPlayWithAI = res.isPlayWithAI;
    data.AIDifficulty = res.aiDifficulty;
    data.IsFixedLevel = res.isFixedLevel;
    data.IsFixedAscensionLevel = !res.isEnableAscensionLevel;
    data.EnablePowerStone = res.enablePowerStone;
    data.IsObserverMode = res.isObserverMode;
    return data;
}

void FriendlyMatchPopup::OnCreateRoomRes(const C2G::CreateRoomRes& res) {
    // This one error ends silently, while the others are logged. Neither shows a toast, and the
    // player can press a create button again.
    if (res.errorCode == MsgErrorCode::ContentErrorGetPilotFullInfoFailed) return;
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Error("[{}] Create failed (errorCode={})", "FriendlyMatchPopup", rk::EnumToString(res.errorCode));
        return;
    }
    LobbyPages::OpenScreen(FriendlyMatchPaths::Screen, std::make_shared<FriendlyMatchScreenData>(CreatedRoom(res)));
    Close();
}

// The refusals return before Close, so the player can correct the code and retry. An error without
// a text of its own shows the name of its enum value.
void FriendlyMatchPopup::OnJoinRoomRes(const C2G::JoinRoomRes& res, const std::string& typedCode) {
    switch (res.errorCode) {
        case MsgErrorCode::ContentErrorFullRoomSlot:
            Toast(Strings::Get("System_FriendlyMatch_Fail_Full"));
            return;
        case MsgErrorCode::ContentErrorRoomCodeNotExist:
            Toast(Strings::Get("System_FriendlyMatch_Fail_NotExist"));
            return;
        case MsgErrorCode::Success:
            LobbyPages::OpenScreen(FriendlyMatchPaths::Screen, std::make_shared<FriendlyMatchScreenData>(JoinedRoom(res, typedCode)));
            Close();
            return;
        default:
            Toast(rk::EnumToString(res.errorCode));
            return;
    }
}
