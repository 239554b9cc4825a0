/*
 * Drives the room page of a friendly match, from the member slots to the wait for a started match.
 * Room data and server pushes change the records in roomSlots, and AddRoomSlot, RemoveRoomSlot and
 * UpdateRoomSlot carry each change to the slot views and on to UpdateLeaderState, which decides
 * the ready, start and setting buttons. Clicks mostly just send requests; the visible change comes
 * with the push that follows. Build has to run before a room can be shown, and the network
 * subscriptions last from OnEnter to OnExit.
 */
#include "client/Lobby/Screen/FriendlyMatch/FriendlyMatchScreen.h"

#include <fmt/format.h>

#include "client/Common/SmallComponents.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/FriendlyMatch/FriendlyMatchScreenUserSlot.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/BasicStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/C2G/Profile.h"
#include "sim/enums/EnumTraits.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;
// Asks Exists first, so Instance is not called without a manager; callers have to handle null.
NetworkManager* Net() { return NetworkManager::Exists() ? NetworkManager::Instance() : nullptr; }

// Gives 0 when there is no session or no basic data. Real members have a uid of at least 1, the
// bound OnJoinRoomSig and OnClickSlotButton use.
std::int64_t OwnUid() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}

void Toast(const std::string& text) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, 2);
}
void ToastKey(std::string_view key) { Toast(Strings::Get(key)); }

// Show, ShowOf and SetText ignore an unset reference, so a page layout that lacks one of the parts
// still works with the rest.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}
template <typename T>
void ShowOf(const engine::Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject().SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}
std::string OnOff(bool on) { return Strings::Get(on ? "FriendlyMatch_AI_On" : "FriendlyMatch_AI_Off"); }

// The lookup throws out_of_range for a unit it does not know. Caught here, that costs only the
// picture: a warning is logged and the image gets a null sprite, while the push or room data being
// handled is still worked through.
std::shared_ptr<engine::Sprite> Thumbnail(std::int32_t unitId) {
    try {
        return Utilities::Unit::GetSelectedSkinThumnail(unitId);
    } catch (const std::out_of_range& e) {
        rk::Log::Warning("[FriendlyMatchScreen.SetChangeButtonUnitIcon] unit {}: {}", unitId, e.what());
        return nullptr;
    }
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------

void FriendlyMatchScreen::OnCloned(const engine::CloneMap& map) {
    // After cloning, the references still name the template's objects; Remap turns each into its
    // counterpart in the copy. A new reference field of the page has to be added to this list, or
    // the copy would go on driving the template's object.
    ScreenBase::OnCloned(map);
    BackButton = map.Remap(BackButton);
    RoomDescriptionText = map.Remap(RoomDescriptionText);
    RoomCodeText = map.Remap(RoomCodeText);
    RoomCodeCopyButton = map.Remap(RoomCodeCopyButton);
    NormalSlotSource = map.Remap(NormalSlotSource);
    WaitingSlotSource = map.Remap(WaitingSlotSource);
    DuoSlotOriginalRectTransform = map.Remap(DuoSlotOriginalRectTransform);
    BoardRoot = map.Remap(BoardRoot);
    SlotGridLayoutGroupSolo = map.Remap(SlotGridLayoutGroupSolo);
    SlotGridLayoutGroupDuo = map.Remap(SlotGridLayoutGroupDuo);
    SlotContextMenu = map.Remap(SlotContextMenu);
    SlotContextMenuKickButton = map.Remap(SlotContextMenuKickButton);
    SettingButton = map.Remap(SettingButton);
    SettingIcon = map.Remap(SettingIcon);
    MapText = map.Remap(MapText);
    IsFixedLevelText = map.Remap(IsFixedLevelText);
    EnablePowerStoneText = map.Remap(EnablePowerStoneText);
    IsObserverModeText = map.Remap(IsObserverModeText);
    PlayWithAIText = map.Remap(PlayWithAIText);
    AIDifficultyText = map.Remap(AIDifficultyText);
    IsFixedAscensionLevelText = map.Remap(IsFixedAscensionLevelText);
    ChangeButton = map.Remap(ChangeButton);
    ChangePilotImage = map.Remap(ChangePilotImage);
    ChangeRobotImage = map.Remap(ChangeRobotImage);
    PilotLevelText = map.Remap(PilotLevelText);
    LevelLockIndicator = map.Remap(LevelLockIndicator);
    AscensionLevelObject = map.Remap(AscensionLevelObject);
    AscensionLevelText = map.Remap(AscensionLevelText);
    ReadyButton = map.Remap(ReadyButton);
    ReadyDisabled = map.Remap(ReadyDisabled);
    StartButton = map.Remap(StartButton);
    StartDisabled = map.Remap(StartDisabled);
    InBattlePhase = map.Remap(InBattlePhase);
    PreparationPhase = map.Remap(PreparationPhase);
    ReadyButtonText = map.Remap(ReadyButtonText);
    ReadyDisabledText = map.Remap(ReadyDisabledText);
}

namespace {

using Layout = std::map<std::string, FriendlyMatchScreen::RectTransformProperties>;

// Stores the rect of each target under its object's name, the key ApplyLayout looks up later. Two
// targets with one name share an entry and the later one wins. A missing name text leaves the font
// size as it was.
void SaveLayout(const FriendlyMatchScreenUserSlot& view, Layout& rects, FriendlyMatchScreen::TextProperties& text) {
    if (const engine::Text* name = view.NameText.Get()) text.FontSize = name->FontSize();
    for (const auto& ref : view.TargetRects) {
        const engine::RectTransform* rt = ref.Get();
        if (rt == nullptr) continue;
        const engine::Vector3 s = rt->LocalScale();
        rects[rt->GetGameObject().Name()] = {rt->AnchorMin(), rt->AnchorMax(), rt->AnchoredPosition(), rt->SizeDelta(), rt->Pivot(),
                                             {s.x, s.y}};
    }
}

}  // namespace

void FriendlyMatchScreen::OnCreate() {
    // The base comes first, then Build, then the data: ShowRoom fills views that exist only after
    // Build.
    ScreenBase::OnCreate();
    Build();
    // The page may be handed its data before it is first active: shown now.
    if (auto room = std::dynamic_pointer_cast<Data>(ViewData())) ShowRoom(*room);
}

// The slot views (pooled, so only once the page is active) and the saved layouts, once.
void FriendlyMatchScreen::Build() {
    // The flag is also read by OnDataUpdated, which leaves data alone until the views exist;
    // OnCreate shows that data afterwards.
    if (built_) return;
    built_ = true;
    if (engine::GridLayoutGroup* duo = SlotGridLayoutGroupDuo.Get())
        for (FriendlyMatchScreenTeamSlot* team : duo->GetGameObject().GetComponentsInChildren<FriendlyMatchScreenTeamSlot>(true))
            teamSlots.emplace_back(team);
    // A team slot takes two views, so three teams can hold six. Views beyond that are still made,
    // but SetChildInGridLayout finds no holder for them.
    if (teamSlots.size() * 2 < NormalSlotCount)
        rk::Log::Error("[FriendlyMatchScreen.OnCreate] {} team slots hold fewer than {} views", teamSlots.size(), NormalSlotCount);

    // The handlers below keep this reference, not the bare pointer, and test it on each call, so a
    // click arriving after the page is gone does nothing.
    const engine::Ref<FriendlyMatchScreen> self(this);
    // The template itself is the first view; the others are its copies beside it, in order.
    auto makeViews = [&](FriendlyMatchScreenUserSlot* source, int count, RoomSlotType type,
                         std::vector<engine::Ref<FriendlyMatchScreenUserSlot>>& out) {
        if (source == nullptr) return;
        engine::GameObject& templ = source->GetGameObject();
        // The template is switched on before it is copied, so that the copies come out active as
        // well.
        templ.SetActive(true);
        for (int i = 0; i < count; ++i) {
            engine::GameObject& go = i == 0 ? templ : engine::Instantiate(templ, templ.Parent(), false);
            auto* view = go.GetComponent<FriendlyMatchScreenUserSlot>();
            if (view == nullptr) break;
            // Positions are shown from 1 but counted from 0 in the code and in the messages: the
            // view at index 0 reads "1".
            SetText(view->EmptyNumberText, std::to_string(i + 1));
            view->Set(std::nullopt, false, false);
            // The captured i equals the view's place in the output vector, so OnClickSlotButton
            // can hand it back to ViewFor and send it as the target index.
            view->OnClick.Subscribe([self, type, i] {
                if (self) self->OnClickSlotButton(type, i);
            });
            out.emplace_back(view);
        }
    };
    // The layouts are taken from the two templates before any view moves.
    if (FriendlyMatchScreenUserSlot* solo = NormalSlotSource.Get()) SaveLayout(*solo, originalSoloRect, originalSoloTextProperties);
    if (FriendlyMatchScreenUserSlot* duo = DuoSlotOriginalRectTransform.Get()) {
        SaveLayout(*duo, originalDuoRect, originalDuoTextProperties);
        // The duo template only lends its layout. It is hidden and never becomes a slot view; the
        // normal views take on its rects when a duo rule set is chosen.
        duo->GetGameObject().SetActive(false);
    }
    makeViews(NormalSlotSource.Get(), NormalSlotCount, RoomSlotType::Normal, normalSlotInstances);
    makeViews(WaitingSlotSource.Get(), WaitingSlotCount, RoomSlotType::Waiting, waitingSlotInstances);

    // Ties a button to a member function; an unset button is skipped.
    auto bind = [&](const engine::Ref<engine::Button>& button, void (FriendlyMatchScreen::*handler)()) {
        if (engine::Button* b = button.Get())
            b->onClick.Subscribe([self, handler] {
                if (FriendlyMatchScreen* s = self.Get()) (s->*handler)();
            });
    };
    bind(RoomCodeCopyButton, &FriendlyMatchScreen::OnClickRoomCodeCopyButton);
    bind(SlotContextMenuKickButton, &FriendlyMatchScreen::OnClickSlotContextMenuKickButton);
    bind(SettingButton, &FriendlyMatchScreen::OnClickSettingButton);
    bind(ChangeButton, &FriendlyMatchScreen::OnClickChangeButton);
    bind(ReadyButton, &FriendlyMatchScreen::OnClickReadyButton);
    bind(StartButton, &FriendlyMatchScreen::OnClickStartButton);
    // The covered start button is a button of its own, so a click on it can explain why the start
    // is not possible.
    bind(StartDisabled, &FriendlyMatchScreen::OnClickStartDisabled);
    bind(BackButton, &FriendlyMatchScreen::OnTryExit);
    if (ContextButtonMenu* menu = SlotContextMenu.Get()) menu->GetGameObject().SetActive(false);
}

void FriendlyMatchScreen::OnDestroy() {
    // Both groups were registered with this page's pointer, so they must be gone before the page
    // is. Each call does nothing when its group is already off, as after a normal exit.
    Subscribe(false);
    SubscribeMatchWait(false);
}

// ---- page lifecycle ------------------------------------------------------------------------------------

void FriendlyMatchScreen::Subscribe(bool on) {
    NetworkManager* net = Net();
    // Asking for the state already held does nothing, so no handler is registered twice. Without a
    // network manager the flag stays unchanged too.
    if (net == nullptr || on == subscribed_) return;
    subscribed_ = on;
    if (on) {
        // The two branches mirror each other: a message added here needs its counterpart below, or
        // it would still call this page after the exit.
        net->Subscribe<C2G::JoinRoomSig>(this, &FriendlyMatchScreen::OnJoinRoomSig);
        net->Subscribe<C2G::LeaveRoomSig>(this, &FriendlyMatchScreen::OnLeaveRoomSig);
        net->Subscribe<C2G::ReadyRoomSig>(this, &FriendlyMatchScreen::OnReadyRoomSig);
        net->Subscribe<C2G::MoveRoomSlotSig>(this, &FriendlyMatchScreen::OnMoveRoomSlotSig);
        net->Subscribe<C2G::ChangeRoomUnitSig>(this, &FriendlyMatchScreen::OnChangeRoomUnitSig);
        net->Subscribe<C2G::SetUpRoomAISettingSig>(this, &FriendlyMatchScreen::OnSetUpRoomAISettingSig);
        net->Subscribe<C2G::OfflineRoomPlayerSig>(this, &FriendlyMatchScreen::OnOfflineRoomPlayerSig);
        net->Subscribe<C2G::BanishRoomPlayerSig>(this, &FriendlyMatchScreen::OnBanishRoomPlayerSig);
        net->Subscribe<C2G::BanishWaitingSlotPlayersSig>(this, &FriendlyMatchScreen::OnBanishWaitingSlotPlayersSig);
        net->Subscribe<C2G::EndGameRoomSig>(this, &FriendlyMatchScreen::OnEndGameRoomSig);
        net->Subscribe<C2G::LeaveRoomSelfSig>(this, &FriendlyMatchScreen::OnLeaveRoomSelfSig);
        // These two are replies, but the page does not send their requests itself, so it listens
        // for them like for pushes.
        net->Subscribe<C2G::ReconnectRes>(this, &FriendlyMatchScreen::OnReconnectRes);
        net->Subscribe<C2G::LeaveRoomRes>(this, &FriendlyMatchScreen::OnLeaveRoomRes);
    } else {
        net->Unsubscribe<C2G::JoinRoomSig>(this, &FriendlyMatchScreen::OnJoinRoomSig);
        net->Unsubscribe<C2G::LeaveRoomSig>(this, &FriendlyMatchScreen::OnLeaveRoomSig);
        net->Unsubscribe<C2G::ReadyRoomSig>(this, &FriendlyMatchScreen::OnReadyRoomSig);
        net->Unsubscribe<C2G::MoveRoomSlotSig>(this, &FriendlyMatchScreen::OnMoveRoomSlotSig);
        net->Unsubscribe<C2G::ChangeRoomUnitSig>(this, &FriendlyMatchScreen::OnChangeRoomUnitSig);
        net->Unsubscribe<C2G::SetUpRoomAISettingSig>(this, &FriendlyMatchScreen::OnSetUpRoomAISettingSig);
        net->Unsubscribe<C2G::OfflineRoomPlayerSig>(this, &FriendlyMatchScreen::OnOfflineRoomPlayerSig);
        net->Unsubscribe<C2G::BanishRoomPlayerSig>(this, &FriendlyMatchScreen::OnBanishRoomPlayerSig);
        net->Unsubscribe<C2G::BanishWaitingSlotPlayersSig>(this, &FriendlyMatchScreen::OnBanishWaitingSlotPlayersSig);
        net->Unsubscribe<C2G::EndGameRoomSig>(this, &FriendlyMatchScreen::OnEndGameRoomSig);
        net->Unsubscribe<C2G::LeaveRoomSelfSig>(this, &FriendlyMatchScreen::OnLeaveRoomSelfSig);
        net->Unsubscribe<C2G::ReconnectRes>(this, &FriendlyMatchScreen::OnReconnectRes);
        net->Unsubscribe<C2G::LeaveRoomRes>(this, &FriendlyMatchScreen::OnLeaveRoomRes);
    }
}

void FriendlyMatchScreen::OnEnter() {
    ScreenBase::OnEnter();
    // The handlers are in place before the server is told that the player is in the room, so a
    // push sent in answer to that finds them.
    Subscribe(true);
    if (NetworkManager* net = Net()) {
        C2G::MoveSceneLocationReq req;
        req.locationType = LocationType::FriendlyRoom;
        net->SendForget(req);
    }
}

void FriendlyMatchScreen::OnExit() {
    ScreenBase::OnExit();
    // Only the room messages are dropped here. The subscriptions of a running match wait stay
    // until WaitForMatch ends or the page is destroyed.
    Subscribe(false);
    // The views outlive the visit, so they are emptied for the next room. The member records stay
    // until ShowRoom clears them.
    for (const auto& view : normalSlotInstances)
        if (view) view->Set(std::nullopt, false, false);
    for (const auto& view : waitingSlotInstances)
        if (view) view->Set(std::nullopt, false, false);
    ruleSetId = 0;
    // Popups opened from this page must not stay behind on the next one. Close is called only on
    // one that is still active, and the references are dropped in either case.
    for (engine::Ref<PopupBase>* popup : {&unitSelectPopup, &exitPopup}) {
        if (PopupBase* p = popup->Get(); p != nullptr && p->GetGameObject().ActiveInHierarchy()) p->Close();
        popup->Reset();
    }
}

void FriendlyMatchScreen::OnDataUpdated(std::shared_ptr<ScreenBase::Data> data) {
    ScreenBase::OnDataUpdated(data);
    auto room = std::dynamic_pointer_cast<Data>(data);
    // Data that comes before Build has no views to go to. It is not lost, since OnCreate reads it
    // from ViewData.
    if (room && built_) ShowRoom(*room);
}

void FriendlyMatchScreen::ShowRoom(const Data& data) {
    const Data* room = &data;
    // The settings are copied first because the steps below read them: the unit icon and each slot
    // view need the two fixed-level flags.
    mapId = room->MapId;
    isFixedLevel = room->IsFixedLevel;
    isFixedAscensionLevel = room->IsFixedAscensionLevel;
    enablePowerStone = room->EnablePowerStone;
    isObserverMode = room->IsObserverMode;
    playWithAi = room->IsPlayWithAI;
    aiDifficulty = room->AIDifficulty;
    SetText(RoomCodeText, room->RoomCode);
    // Besides storing the rule set this moves the views into the solo or duo grid, before they are
    // filled.
    SetRuleSetID(room->RuleSetID);
    if (SessionData* s = Session(); s != nullptr && s->Pilot && s->Robot)
        SetChangeButtonUnitIcon(s->Pilot->SelectedID, s->Pilot->SelectedNftId, s->Robot->SelectedID);

    // Views are emptied one by one and the records dropped, because the new room may have fewer
    // members than the last. After that AddRoomSlot finds no old record to tidy up.
    for (const auto& view : normalSlotInstances)
        if (view) view->Set(std::nullopt, false, false);
    for (const auto& view : waitingSlotInstances)
        if (view) view->Set(std::nullopt, false, false);
    roomSlots.clear();
    bool inGame = false;
    for (const RoomSlotInfo& info : room->SlotInfos) {
        // One normal member in a game is enough to show the battle phase.
        inGame = inGame || info.isInGame;
        AddRoomSlot(RoomSlotType::Normal, info);
    }
    for (const RoomSlotInfo& info : room->WaitingSlotInfos) AddRoomSlot(RoomSlotType::Waiting, info);

    // The button's colour and label follow the player's own ready state: the cancel look when
    // ready, the plain look otherwise.
    if (RoomSlot* own = OwnSlot()) {
        if (engine::Button* ready = ReadyButton.Get())
            if (engine::Graphic* g = ready->targetGraphic.Get()) g->SetColor(own->Info.isReady ? ColorCancel : engine::Color::White());
        UpdateReadyButton(own->Info.isReady);
        UpdateProgressGroup(inGame);
    } else {
        // Room data without the player: neither ready nor start is offered (UpdateLeaderState).
        rk::Log::Error("[FriendlyMatchScreen.OnDataUpdated] the room data does not hold the player {}", OwnUid());
    }
    UpdateSettingText();
}

// ---- members ---------------------------------------------------------------------------------------------

FriendlyMatchScreen::RoomSlot* FriendlyMatchScreen::GetRoomSlot(std::int64_t uid) {
    // The pointer leads into the map, so callers may change the record through it, but must not
    // use it once the member has been removed or the room shown anew.
    auto it = roomSlots.find(uid);
    return it == roomSlots.end() ? nullptr : &it->second;
}

FriendlyMatchScreen::RoomSlot* FriendlyMatchScreen::OwnSlot() { return GetRoomSlot(OwnUid()); }

// Looks at the members of both slot types, waiting ones included.
bool FriendlyMatchScreen::AnyInGame() const {
    for (const auto& [uid, slot] : roomSlots)
        if (slot.Info.isInGame) return true;
    return false;
}

// Any type other than Waiting uses the normal views. An index outside the list is logged and gives
// null; with 6 views, 5 is the last valid index and 6 or -1 has no view.
FriendlyMatchScreenUserSlot* FriendlyMatchScreen::ViewFor(RoomSlotType type, std::int32_t index) const {
    const auto& views = type == RoomSlotType::Waiting ? waitingSlotInstances : normalSlotInstances;
    if (index < 0 || static_cast<std::size_t>(index) >= views.size()) {
        rk::Log::Error("[FriendlyMatchScreen.ViewFor] slot index {} of type {} is outside the {} views; the member has no view",
                       index, static_cast<int>(type), views.size());
        return nullptr;
    }
    return views[static_cast<std::size_t>(index)].Get();
}

void FriendlyMatchScreen::AddRoomSlot(RoomSlotType type, const RoomSlotInfo& info) {
    // A member who is already known may come again in another slot. The old view is emptied first,
    // but only if it still shows this member, since someone else may have taken it.
    if (RoomSlot* old = GetRoomSlot(info.playerUID))
        if (FriendlyMatchScreenUserSlot* view = old->SlotInstance.Get(); view != nullptr && view->PlayerUID() == info.playerUID)
            view->Set(std::nullopt, isFixedLevel, isFixedAscensionLevel);
    RoomSlot slot{type, info, {}};
    // Without a view the member is still recorded, so the leader state and the player count stay
    // right even for an index that cannot be drawn.
    if (FriendlyMatchScreenUserSlot* view = ViewFor(type, info.slotIndex)) {
        view->Set(info, isFixedLevel, isFixedAscensionLevel);
        slot.SlotInstance = engine::Ref<FriendlyMatchScreenUserSlot>(view);
    }
    roomSlots[info.playerUID] = std::move(slot);
    // Each join can change whether the start is allowed: a second player makes it possible, one
    // who is not ready prevents it.
    UpdateLeaderState();
}

void FriendlyMatchScreen::RemoveRoomSlot(std::int64_t uid) {
    RoomSlot* slot = GetRoomSlot(uid);
    if (slot == nullptr) {
        rk::Log::Warning("[RemoveRoomSlot] slot is null");
        return;
    }
    // A view another member has taken since stays as it is.
    if (FriendlyMatchScreenUserSlot* view = slot->SlotInstance.Get(); view != nullptr && view->PlayerUID() == uid)
        view->Set(std::nullopt, isFixedLevel, isFixedAscensionLevel);
    // The slot pointer ends with this erase, which is why the view is emptied before it.
    roomSlots.erase(uid);
    UpdateLeaderState();
}

// Brings a member's view in line with the record. The push handlers change the record first and
// then call this, which also covers a move, because the view is worked out again from type and
// index.
void FriendlyMatchScreen::UpdateRoomSlot(std::int64_t uid) {
    RoomSlot* slot = GetRoomSlot(uid);
    if (slot == nullptr) {
        rk::Log::Warning("[UpdateRoomSlot] slot is null");
        return;
    }
    FriendlyMatchScreenUserSlot* target = ViewFor(slot->Type, slot->Info.slotIndex);
    FriendlyMatchScreenUserSlot* current = slot->SlotInstance.Get();
    if (target != current) {
        // Matters when two members swap. A goes from 0 to 1: view 0 is emptied and view 1 shows A.
        // Then B goes from 1 to 0: B's old view 1 now shows A, so it is left alone and B fills
        // view 0.
        if (current != nullptr && current->PlayerUID() == uid) current->Set(std::nullopt, isFixedLevel, isFixedAscensionLevel);
        slot->SlotInstance = engine::Ref<FriendlyMatchScreenUserSlot>(target);
    }
    if (target != nullptr) target->Set(slot->Info, isFixedLevel, isFixedAscensionLevel);
    // The player's own units also appear on the change button. The record holds the pilot and
    // robot ids, while the NFT id comes from the session.
    if (uid == OwnUid()) {
        SessionData* s = Session();
        SetChangeButtonUnitIcon(slot->Info.pilotMasterID, s != nullptr && s->Pilot ? s->Pilot->SelectedNftId : std::nullopt,
                                slot->Info.robotMasterID);
    }
    UpdateLeaderState();
}

void FriendlyMatchScreen::UpdateLeaderState() {
    RoomSlot* own = OwnSlot();
    // Only a normal slot gives controls. A player in a waiting slot, or one missing from the room
    // data, gets neither ready nor start, and a leader gets start in place of ready.
    const bool normal = own != nullptr && own->Type == RoomSlotType::Normal;
    const bool leader = normal && own->Info.isLeader;
    const bool showReady = normal && !leader;
    ShowOf(ReadyButton, showReady);
    // The cover over the ready button goes with the button. While the button is shown, the cover
    // follows its enabled state, so it stays up while a ready request is under way.
    if (!showReady) Show(ReadyDisabled, false);
    else if (engine::Button* ready = ReadyButton.Get()) Show(ReadyDisabled, !ready->Enabled());
    ShowOf(StartButton, leader);
    // For a leader the cover is left to SetStartButtonEnabled at the end.
    if (!leader) ShowOf(StartDisabled, false);
    if (engine::Button* setting = SettingButton.Get()) setting->SetInteractable(leader);
    Show(SettingIcon, leader);
    if (!leader) {
        // Reset so that a player who was leader before cannot pass the check in OnClickStartButton
        // with an old value.
        isGameReady = false;
        return;
    }
    int players = 0;
    bool allReady = true;
    // Waiting members do not count. The leader counts as a player but needs no ready state: leader
    // plus one ready member gives 2 and true, the leader alone gives 1 and false, and a third
    // member who is not ready gives false.
    for (const auto& [uid, slot] : roomSlots) {
        if (slot.Type != RoomSlotType::Normal) continue;
        if (slot.Info.playerUID > 0) ++players;
        if (!slot.Info.isLeader && !slot.Info.isReady) allReady = false;
    }
    isGameReady = players >= 2 && allReady;
    // Runs after the start button was shown above, because it reads the button's active flag to
    // decide on the cover.
    SetStartButtonEnabled(isGameReady);
}

// ---- rule set, texts, buttons -------------------------------------------------------------------------------

void FriendlyMatchScreen::SetRuleSetID(std::int32_t id) {
    ruleSetId = id;
    const auto& table = Tables::RuleSet();
    // A missing table or row leaves the count at 0. The page then falls back to the solo grid,
    // keeps its old description text and logs an error for the row and for the count.
    const RuleSetTableRow* row = table ? (*table)[id] : nullptr;
    const std::int32_t count = row != nullptr ? row->PlayerCount : 0;
    if (row == nullptr) rk::Log::Error("[FriendlyMatchScreen.SetRuleSetID] no RuleSet row {}", id);
    // The board is hidden for a player count of 1, and the duo grid replaces the solo one for a
    // count of 2.
    Show(BoardRoot, count != 1);
    if (engine::GridLayoutGroup* solo = SlotGridLayoutGroupSolo.Get()) solo->GetGameObject().SetActive(count != 2);
    if (engine::GridLayoutGroup* duo = SlotGridLayoutGroupDuo.Get()) duo->GetGameObject().SetActive(count == 2);
    if (count == 2)
        SetText(RoomDescriptionText, Strings::Get("ButtonMode_Duo"));
    else if (count == 1)
        SetText(RoomDescriptionText, Strings::Get("ButtonMode_Solo"));
    else
        rk::Log::Error("[FriendlyMatchScreen.SetRuleSetID] PlayerCount != [1, 2] (rule set {}, count {})", id, count);
    // Last step, as it moves the views into the grid chosen above and gives them its layout.
    SetChildInGridLayout(count == 2);
}

void FriendlyMatchScreen::UpdateSettingText() {
    const auto& maps = Tables::Map();
    const MapTableRow* map = maps ? (*maps)[mapId] : nullptr;
    if (map == nullptr) rk::Log::Warning("[FriendlyMatchScreen.UpdateSettingText] no Map row {}", mapId);
    // An unknown map shows "-" and the other settings are still written.
    SetText(MapText, map != nullptr ? Strings::Get(std::string_view(map->MapName)) : std::string("-"));
    SetText(IsFixedLevelText, OnOff(isFixedLevel));
    SetText(IsFixedAscensionLevelText, OnOff(isFixedAscensionLevel));
    SetText(EnablePowerStoneText, OnOff(enablePowerStone));
    SetText(IsObserverModeText, OnOff(isObserverMode));
    SetText(PlayWithAIText, OnOff(playWithAi));
    // The difficulty has a meaning only with AI players, so it reads "-" without them. Otherwise
    // the value becomes part of the text key: 2 gives FriendlyMatch_AI_Difficulty_2.
    SetText(AIDifficultyText, playWithAi ? Strings::Get(fmt::format("FriendlyMatch_AI_Difficulty_{}", aiDifficulty)) : std::string("-"));
    Show(LevelLockIndicator, isFixedLevel);
}

void FriendlyMatchScreen::SetChangeButtonUnitIcon(std::int32_t pilotId, const std::optional<std::string>& nftId, std::int32_t robotId) {
    if (engine::Image* image = ChangePilotImage.Get()) image->SetSprite(Thumbnail(pilotId));
    if (engine::Image* image = ChangeRobotImage.Get()) image->SetSprite(Thumbnail(robotId));
    SessionData* s = Session();
    // The level shown depends on the room: with fixed levels it is the highest pilot level for
    // everyone, otherwise the player's own pilot's level. It stays 0 if the session does not know
    // the pilot.
    std::int32_t level = 0;
    if (isFixedLevel) {
        level = FriendlyMatchHighestPilotLevel();
    } else if (s != nullptr && s->Pilot) {
        if (auto pilot = s->Pilot->Get(pilotId, nftId)) level = pilot->Lv;
    }
    SetText(PilotLevelText, fmt::format("{}", level));
    // Hidden first and shown again only if the room allows ascension levels and the session knows
    // the NFT. Otherwise the value of a pilot picked earlier would remain visible.
    Show(AscensionLevelObject, false);
    if (!isFixedAscensionLevel && nftId && !nftId->empty() && s != nullptr && s->Pilot)
        if (const C2G::PNftPilotInfo* nft = s->Pilot->TryGetNftInfo(*nftId)) {
            Show(AscensionLevelObject, true);
            SetText(AscensionLevelText, fmt::format("{}", nft->ascensionLevel));
        }
}

void FriendlyMatchScreen::UpdateReadyButton(bool isReady) {
    // The label names what a click will do, not the present state: a player who is ready sees the
    // cancel text. Button and cover get the same label, so it does not change when the cover
    // appears.
    const std::string label = Strings::Get(isReady ? "Team_Btn_Cancel" : "Team_Btn_Match");
    SetText(ReadyButtonText, label);
    SetText(ReadyDisabledText, label);
}

void FriendlyMatchScreen::UpdateProgressGroup(bool isMatchInProgress) {
    // Exactly one of the two groups is on at a time.
    Show(InBattlePhase, isMatchInProgress);
    Show(PreparationPhase, !isMatchInProgress);
}

void FriendlyMatchScreen::SetReadyButtonEnabled(bool enabled) {
    engine::Button* ready = ReadyButton.Get();
    if (ready != nullptr) ready->SetEnabled(enabled);
    // The cover appears only over a button that is itself shown, so a leader or a waiting player
    // does not get one.
    Show(ReadyDisabled, !enabled && ready != nullptr && ready->GetGameObject().ActiveSelf());
}

void FriendlyMatchScreen::SetStartButtonEnabled(bool enabled) {
    engine::Button* start = StartButton.Get();
    if (start != nullptr) start->SetEnabled(enabled);
    if (engine::Button* disabled = StartDisabled.Get()) {
        // The cover takes clicks exactly when the real button does not. Like the ready cover it is
        // shown only while its button is active.
        disabled->SetEnabled(!enabled);
        disabled->GetGameObject().SetActive(!enabled && start != nullptr && start->GetGameObject().ActiveSelf());
    }
}

// ---- layouts ---------------------------------------------------------------------------------------------------

void FriendlyMatchScreen::ApplyLayout(FriendlyMatchScreenUserSlot& view, const Layout& layout, const TextProperties& text, bool isDuo) {
    if (engine::Text* name = view.NameText.Get()) name->SetFontSize(text.FontSize);
    for (const auto& ref : view.TargetRects) {
        engine::RectTransform* rt = ref.Get();
        if (rt == nullptr) continue;
        // The rects were saved under the templates' names, but copies carry "(Clone)". In a duo
        // room both "NormalSlotSource" and "NormalSlotSource(Clone)" read the entry
        // "NormalSlotSource_Duo"; in a solo room the copy reads "NormalSlotSource". Other names
        // are looked up unchanged.
        std::string key = rt->GetGameObject().Name();
        if (isDuo && (key == "NormalSlotSource" || key == "NormalSlotSource(Clone)"))
            key = "NormalSlotSource_Duo";
        else if (!isDuo && key == "NormalSlotSource(Clone)")
            key = "NormalSlotSource";
        auto it = layout.find(key);
        // A part with no saved rect under its name keeps its present one.
        if (it == layout.end()) continue;
        const RectTransformProperties& p = it->second;
        rt->SetAnchorMin(p.originalAnchorMin);
        rt->SetAnchorMax(p.originalAnchorMax);
        rt->SetAnchoredPosition(p.originalAnchoredPosition);
        rt->SetSizeDelta(p.originalSizeDelta);
        rt->SetPivot(p.originalPivot);
        rt->SetLocalScale({p.originalScale.x, p.originalScale.y, 0});
    }
}

void FriendlyMatchScreen::SetChildInGridLayout(bool isDuo) {
    if (isDuo) {
        for (std::size_t i = 0; i < normalSlotInstances.size(); ++i) {
            FriendlyMatchScreenUserSlot* view = normalSlotInstances[i].Get();
            if (view == nullptr) continue;
            // Two neighbouring indexes form a team: index 4 goes to team 2, place 0, and index 5
            // to team 2, place 1.
            const std::size_t team = i / 2, place = i % 2;
            // A view without a holder stays under its present parent but still takes the duo
            // layout.
            if (team < teamSlots.size() && teamSlots[team] && place < teamSlots[team]->Slots.size())
                if (engine::GameObject* holder = teamSlots[team]->Slots[place].Get()) view->GetGameObject().SetParent(holder, false);
            ApplyLayout(*view, originalDuoRect, originalDuoTextProperties, true);
        }
        return;
    }
    engine::GridLayoutGroup* grid = SlotGridLayoutGroupSolo.Get();
    // The grid is off while the views change size and parent and is switched on again once all of
    // them are in.
    if (grid != nullptr) grid->SetEnabled(false);
    for (const auto& ref : normalSlotInstances) {
        FriendlyMatchScreenUserSlot* view = ref.Get();
        if (view == nullptr) continue;
        ApplyLayout(*view, originalSoloRect, originalSoloTextProperties, false);
        if (grid != nullptr) view->GetGameObject().SetParent(&grid->GetGameObject(), false);
    }
    if (grid != nullptr) grid->SetEnabled(true);
}

// ---- player actions ---------------------------------------------------------------------------------------------

void FriendlyMatchScreen::OnClickSlotButton(RoomSlotType type, int index) {
    // One move at a time: the flag is set when a request goes out and cleared by its reply.
    if (isSlotChanging) return;
    RoomSlot* own = OwnSlot();
    if (own == nullptr) {
        rk::Log::Warning("[OnClickSlotButton] playerSlot is null");
        return;
    }
    // A player who is ready has to cancel first; only the toast is shown and nothing is sent.
    if (own->Info.isReady) {
        ToastKey("System_FriendlyMatch_Fail_Move2");
        return;
    }
    FriendlyMatchScreenUserSlot* view = ViewFor(type, index);
    if (view == nullptr) return;
    const std::int64_t target = view->PlayerUID();
    const bool leader = own->Info.isLeader;
    // A uid below 1 means that the slot is empty, so the click is a wish to move there. The leader
    // may not move to a waiting slot.
    if (target < 1) {
        if (leader && type == RoomSlotType::Waiting) return;
        NetworkManager* net = Net();
        if (net == nullptr) return;
        isSlotChanging = true;
        C2G::MoveRoomSlotReq req;
        req.targetSlotIndex = index;
        req.targetRoomSlotType = type;
        const engine::Ref<FriendlyMatchScreen> self(this);
        // The reply only releases the flag, whatever its result. The move itself is drawn when
        // OnMoveRoomSlotSig arrives.
        net->SendAndReceiveForget<C2G::MoveRoomSlotRes>(req, [self](const C2G::MoveRoomSlotRes&) {
            if (FriendlyMatchScreen* s = self.Get()) s->isSlotChanging = false;
        });
        return;
    }
    if (target == own->Info.playerUID) return;
    if (leader) {
        // The kick button does not know which slot the menu was opened on, so the member is
        // remembered here for OnClickSlotContextMenuKickButton.
        slotContextMenuTarget = target;
        if (ContextButtonMenu* menu = SlotContextMenu.Get()) {
            engine::Graphic* first = view->GetGameObject().GetComponentInChildren<engine::Graphic>();
            if (first != nullptr) menu->ActivateTo(*first);
        }
        return;
    }
    // Reached by a player who is not the leader and clicks a slot that someone else holds.
    ToastKey("System_FriendlyMatch_Fail_Move1");
}

void FriendlyMatchScreen::OnClickSlotContextMenuKickButton() {
    NetworkManager* net = Net();
    if (net == nullptr) return;
    C2G::BanishRoomPlayerReq req;
    req.targetPlayerUID = slotContextMenuTarget;
    NetworkManagerExtensions::SendWithBlocking<C2G::BanishRoomPlayerRes>(*net, req, [](const C2G::BanishRoomPlayerRes& res) {
        // Nothing is drawn on success, because the member is removed when the BanishRoomPlayerSig
        // push comes.
        if (res.errorCode == MsgErrorCode::Success) return;
        const std::string text = fmt::format("{}: err={}", "BanishRoomPlayerRes", rk::EnumToString(res.errorCode));
        Toast(text);
        rk::Log::Error("{}", text);
    });
}

void FriendlyMatchScreen::OnClickRoomCodeCopyButton() {
    const std::string code = RoomCodeText ? RoomCodeText->GetText() : std::string();
    GetEngine().GetDevice().SetClipboard(code);
    ToastKey("FriendlyMatch_Toast_Copy");
}

void FriendlyMatchScreen::OnClickSettingButton() {
    PopupBase* popup = LobbyPages::OpenPopup(FriendlyMatchPaths::SettingPopup);
    // The popup is known only through the settings interface. If it does not implement that, an
    // error is logged and it stays open without values; if it did not open at all, the click
    // simply ends.
    auto* setting = dynamic_cast<IFriendlyMatchSettingPopup*>(popup);
    if (setting == nullptr) {
        if (popup != nullptr) rk::Log::Error("[FriendlyMatchScreen.OnClickSettingButton] the popup takes no room settings");
        return;
    }
    // The popup gets copies of the values. The page's own change only with new room data or the
    // OnSetUpRoomAISettingSig push.
    FriendlyMatchSettingValues v;
    v.RuleSetID = ruleSetId;
    v.MapId = mapId;
    v.IsFixedLevel = isFixedLevel;
    v.IsFixedAscensionLevel = isFixedAscensionLevel;
    v.EnablePowerStone = enablePowerStone;
    v.IsObserverMode = isObserverMode;
    v.PlayWithAI = playWithAi;
    v.AIDifficulty = aiDifficulty;
    setting->Initialize(v);
}

void FriendlyMatchScreen::OnClickChangeButton() {
    SessionData* s = Session();
    if (s == nullptr || !s->Pilot || !s->Robot) return;
    // The selection is noted before the popup opens, so the callback can tell what really changed.
    const std::int32_t pilot = s->Pilot->SelectedID, robot = s->Robot->SelectedID;
    const std::optional<std::string> nft = s->Pilot->SelectedNftId;
    if (!FriendlyMatchHooks::OpenUnitSelect) {
        rk::Log::Warning("[FriendlyMatchScreen.OnClickChangeButton] no unit selection is installed; opening {} as it is",
                         FriendlyMatchPaths::UnitSelectPopup);
        unitSelectPopup = engine::Ref<PopupBase>(LobbyPages::OpenPopup(FriendlyMatchPaths::UnitSelectPopup));
        return;
    }
    const engine::Ref<FriendlyMatchScreen> self(this);
    FriendlyMatchHooks::OpenUnitSelect(pilot, nft, robot, [self, pilot, nft, robot](const FriendlyMatchUnitChoice& choice) {
        // The page may be gone by the time the choice is made. Only this line needs it; the choice
        // itself goes to the session and the server and is still carried out.
        if (FriendlyMatchScreen* screen = self.Get()) screen->unitSelectPopup.Reset();
        SessionData* session = Session();
        NetworkManager* net = Net();
        if (!choice.confirmed || session == nullptr || !session->Pilot || !session->Robot || net == nullptr) return;
        // A pilot counts as changed if either the id or the NFT differs, so two NFTs of one pilot
        // are told apart. If only the robot changes, only SelectRobotReq is sent.
        if (choice.pilotId != pilot || choice.nftId != nft) {
            session->Pilot->Select(choice.pilotId, choice.nftId);
            C2G::SelectPilotReq req;
            // The message has a plain string, so a pilot without an NFT is sent with an empty key.
            req.nftKeyId = choice.nftId.value_or("");
            req.pilotMasterID = choice.pilotId;
            net->SendForget(req);
        }
        if (choice.robotId != robot) {
            session->Robot->Select(choice.robotId);
            C2G::SelectRobotReq req;
            req.robotMasterID = choice.robotId;
            net->SendForget(req);
        }
    });
}

void FriendlyMatchScreen::OnClickReadyButton() {
    RoomSlot* own = OwnSlot();
    if (own == nullptr) {
        rk::Log::Warning("[OnClickReadyButton] playerSlot is null");
        return;
    }
    NetworkManager* net = Net();
    if (net == nullptr) return;
    // Stays off until the reply, so a double click cannot send two opposite requests.
    SetReadyButtonEnabled(false);
    C2G::ReadyRoomReq req;
    // Asks for the opposite of the recorded state; the record itself is changed by OnReadyRoomSig.
    req.isReady = !own->Info.isReady;
    const engine::Ref<FriendlyMatchScreen> self(this);
    net->SendAndReceiveForget<C2G::ReadyRoomRes>(req, [self](const C2G::ReadyRoomRes&) {
        FriendlyMatchScreen* s = self.Get();
        if (s == nullptr) return;
        s->SetReadyButtonEnabled(true);
        const RoomSlot* mine = s->OwnSlot();
        const bool ready = mine != nullptr && mine->Info.isReady;
        if (engine::Button* b = s->ReadyButton.Get())
            if (engine::Graphic* g = b->targetGraphic.Get()) g->SetColor(ready ? ColorCancel : engine::Color::White());
        s->UpdateReadyButton(ready);
    });
}

void FriendlyMatchScreen::OnClickStartButton() {
    // Start can only go out while UpdateLeaderState finds at least two players and everyone but
    // the leader ready.
    if (!isGameReady) return;
    NetworkManager* net = Net();
    if (net == nullptr) return;
    SetStartButtonEnabled(false);
    const engine::Ref<FriendlyMatchScreen> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::StartRoomRes>(*net, C2G::StartRoomReq{}, [self](const C2G::StartRoomRes& res) {
        if (FriendlyMatchScreen* s = self.Get()) s->OnStartRoomRes(res);
    });
}

void FriendlyMatchScreen::OnStartRoomRes(const C2G::StartRoomRes& res) {
    switch (res.errorCode) {
        case MsgErrorCode::Success: {
            const pelk::LogValues values{{"category", std::string("pub_contents_log")}, {"modeId", 3},
                                         {"contentStatus", std::string("success")}};
            // An installed AnalyticsLog takes the record in place of the manager; with neither,
            // nothing is logged.
            if (AnalyticsLog)
                AnalyticsLog(values);
            else if (PelkManager::Exists())
                PelkManager::Instance()->SendAnalyticsLog(values);
            // Both flags may still hold the result of an earlier wait, and WaitForMatch would end
            // on it at once. So they are cleared first, then the messages are subscribed, then the
            // routine starts.
            matchCompleted_ = false;
            matchWaitCancelled_ = false;
            SubscribeMatchWait(true);
            waitingMatchHandler = TransparentLoading::Process(WaitForMatch());
            return;
        }
        case MsgErrorCode::ContentErrorAlreadyGameStarted:
            // The start button stays off in this case. A later OnEndGameRoomSig or a change of
            // members can turn it on again.
            ToastKey("FriendlyMatch_Status_InGame");
            rk::Log::Error("[FriendlyMatchScreen.OnStartRoomRes] {}", rk::EnumToString(res.errorCode));
            return;
        case MsgErrorCode::ContentErrorInsufficientTeamMember:
            ToastKey("System_FriendlyMatch_Fail_Empty");
            // The button comes back at once here and for unknown errors, so the leader can try
            // again.
            SetStartButtonEnabled(true);
            return;
        case MsgErrorCode::ContentErrorAtLeastTwoPlayers:
            ToastKey("System_FriendlyMatch_Fail_Start");
            rk::Log::Error("[FriendlyMatchScreen.OnStartRoomRes] {}", rk::EnumToString(res.errorCode));
            return;
        default: {
            const std::string text = fmt::format("{}: err={}", "StartRoomRes", rk::EnumToString(res.errorCode));
            Toast(text);
            rk::Log::Error("{}", text);
            SetStartButtonEnabled(true);
            return;
        }
    }
}

void FriendlyMatchScreen::OnClickStartDisabled() {
    // Only a leader with no other player in a normal slot gets the message. If someone is there
    // the click ends silently, since the cause is then a member who is not ready.
    for (const auto& [uid, slot] : roomSlots)
        if (slot.Type == RoomSlotType::Normal && slot.Info.playerUID > 0 && slot.Info.playerUID != OwnUid()) return;
    ToastKey("System_FriendlyMatch_Fail_NoPlayer");
}

void FriendlyMatchScreen::OnTryExit() {
    // Opens the question only. The page is left when OnLeaveRoomSelfSig confirms it, and the
    // reference lets OnExit close the popup.
    exitPopup = engine::Ref<PopupBase>(LobbyPages::OpenPopup(FriendlyMatchPaths::ExitPopup));
}

// ---- the wait for the started match ------------------------------------------------------------------------------

void FriendlyMatchScreen::SubscribeMatchWait(bool on) {
    NetworkManager* net = Net();
    // Works like Subscribe but with a flag of its own, as these messages matter only between a
    // successful start reply and the end of the wait.
    if (net == nullptr || on == waitSubscribed_) return;
    waitSubscribed_ = on;
    if (on) {
        net->Subscribe<C2G::CompleteMatchmakingSig>(this, &FriendlyMatchScreen::OnCompleteMatchmakingSig);
        net->Subscribe<C2G::FailStartingGameSig>(this, &FriendlyMatchScreen::OnFailStartingGameSig);
        net->Subscribe<C2G::FailMatchMaking>(this, &FriendlyMatchScreen::OnFailMatchMaking);
    } else {
        net->Unsubscribe<C2G::CompleteMatchmakingSig>(this, &FriendlyMatchScreen::OnCompleteMatchmakingSig);
        net->Unsubscribe<C2G::FailStartingGameSig>(this, &FriendlyMatchScreen::OnFailStartingGameSig);
        net->Unsubscribe<C2G::FailMatchMaking>(this, &FriendlyMatchScreen::OnFailMatchMaking);
    }
}

// The three handlers only set flags; WaitForMatch reads them on its next pass and does the rest.
void FriendlyMatchScreen::OnCompleteMatchmakingSig(const C2G::CompleteMatchmakingSig&) { matchCompleted_ = true; }
void FriendlyMatchScreen::OnFailStartingGameSig(const C2G::FailStartingGameSig&) { matchWaitCancelled_ = true; }
void FriendlyMatchScreen::OnFailMatchMaking(const C2G::FailMatchMaking&) { matchWaitCancelled_ = true; }

// Checks once per frame how the started match fares and ends on the match, a refusal, a lost
// connection, the time limit or the end of the page.
engine::Routine FriendlyMatchScreen::WaitForMatch() {
    const engine::Ref<FriendlyMatchScreen> self(this);
    // Measured in unscaled time, so a changed game speed does not move the limit.
    const double until = engine::Time::UnscaledTime() + StartWaitLimitSeconds;
    while (true) {
        // Fetched anew after each pause, because the page can be destroyed between two frames.
        FriendlyMatchScreen* s = self.Get();
        if (s == nullptr) co_return;
        // Comes before the failure checks: if the match and a refusal arrive within the same
        // frame, the match wins.
        if (s->matchCompleted_) {
            s->SubscribeMatchWait(false);
            co_return;
        }
        NetworkManager* net = Net();
        const bool dropped = net == nullptr || !net->Connected();
        if (s->matchWaitCancelled_ || dropped || engine::Time::UnscaledTime() >= until) {
            rk::Log::Warning("[FriendlyMatchScreen.WaitForMatch] the started match did not come ({})",
                             s->matchWaitCancelled_ ? "refused" : dropped ? "disconnected" : "timed out");
            s->CancelWaitingMatch();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void FriendlyMatchScreen::CancelWaitingMatch() {
    SubscribeMatchWait(false);
    // Makes a routine that is still running end at its next check.
    matchWaitCancelled_ = true;
    BackToLobby();
}

// ---- pushes and replies ---------------------------------------------------------------------------------------------

void FriendlyMatchScreen::BackToLobby() {
    // With no page history there is no root to return to.
    if (UIController::histories.empty()) return;
    try {
        // Entry 0 is the root page. Its play flag is cleared before the return; data of another
        // type only gives a warning, and the return goes on.
        if (auto lobby = UIController::GetViewDataInHistory<LobbyScreenData>(0)) lobby->isPlaySigniture = false;
    } catch (const std::bad_cast&) {
        rk::Log::Warning("[FriendlyMatchScreen.BackToLobby] the root page holds no lobby data");
    }
    if (UIController* ui = UIController::Instance()) ui->GotoRoot();
}

void FriendlyMatchScreen::OnJoinRoomSig(const C2G::JoinRoomSig& sig) {
    // A push without a member, or with a uid below 1, is dropped, so no record is made for nobody.
    if (!sig.slotInfo || sig.slotInfo->playerUID < 1) {
        rk::Log::Warning("[OnJoinRoomSig] the push carries no member");
        return;
    }
    AddRoomSlot(sig.roomSlotType, *sig.slotInfo);
    // The newcomer may already be in a game, so the phase is worked out again over all members.
    UpdateProgressGroup(AnyInGame());
}

void FriendlyMatchScreen::OnLeaveRoomSig(const C2G::LeaveRoomSig& sig) {
    RemoveRoomSlot(sig.playerUID);
    // The push names the leader after the departure. If the leader left, this is the successor; if
    // not, the flag is merely set again. A uid that is not in the room changes nothing.
    if (RoomSlot* leader = GetRoomSlot(sig.leaderPlayerUID)) {
        leader->Info.isLeader = true;
        UpdateRoomSlot(sig.leaderPlayerUID);
    }
}

void FriendlyMatchScreen::OnLeaveRoomSelfSig(const C2G::LeaveRoomSelfSig& sig) {
    // Only the player's own departure closes the page; other members go through OnLeaveRoomSig.
    if (sig.playerUID == OwnUid()) BackToLobby();
}

void FriendlyMatchScreen::OnReadyRoomSig(const C2G::ReadyRoomSig& sig) {
    RoomSlot* slot = GetRoomSlot(sig.playerUID);
    if (slot == nullptr) {
        rk::Log::Warning("[OnReadyRoomSig] slot is null");
        return;
    }
    slot->Info.isReady = sig.isReady;
    UpdateRoomSlot(sig.playerUID);
}

void FriendlyMatchScreen::OnMoveRoomSlotSig(const C2G::MoveRoomSlotSig& sig) {
    RoomSlot* slot = GetRoomSlot(sig.playerUID);
    if (slot == nullptr) {
        rk::Log::Warning("[OnMoveRoomSlotSig] slot is null");
        return;
    }
    // Type and index are both changed before the update, since the pair decides which view belongs
    // to the member.
    slot->Type = sig.roomSlotType;
    slot->Info.slotIndex = sig.slotIndex;
    UpdateRoomSlot(sig.playerUID);
}

void FriendlyMatchScreen::OnChangeRoomUnitSig(const C2G::ChangeRoomUnitSig& sig) {
    RoomSlot* slot = GetRoomSlot(sig.playerUID);
    if (slot == nullptr) {
        rk::Log::Warning("[OnChangeRoomUnitSig] slot is null");
        return;
    }
    // The record is changed in place, then the update redraws the slot and, for the player's own
    // uid, the change button.
    RoomSlotInfo& info = slot->Info;
    info.pilotMasterID = sig.pilotMasterID;
    info.pilotLevel = sig.pilotLevel;
    info.robotMasterID = sig.robotMasterID;
    info.pilotSkinMasterID = sig.pilotSkinMasterID;
    info.robotSkinMasterID = sig.robotSkinMasterID;
    info.ascensionLevel = sig.ascensionLevel;
    info.isNft = sig.isNft;
    UpdateRoomSlot(sig.playerUID);
}

void FriendlyMatchScreen::OnSetUpRoomAISettingSig(const C2G::SetUpRoomAISettingSig& sig) {
    // The push says whether ascension levels are enabled, while the page stores whether they are
    // fixed, so the value is turned round: enabled true becomes fixed false.
    const bool fixedAscension = !sig.isEnableAscensionLevel;
    // Compared before the new values are stored below; afterwards no difference would be left to
    // see.
    const bool levelsChanged = sig.isFixedLevel != isFixedLevel || fixedAscension != isFixedAscensionLevel;
    const bool changed = levelsChanged || sig.mapTid != mapId || sig.isObserverMode != isObserverMode ||
                         sig.enablePowerStone != enablePowerStone || sig.playWithAI != playWithAi ||
                         sig.aiDifficulty != aiDifficulty || sig.ruleSetTid != ruleSetId;
    // A push that repeats the present settings ends here, without a toast.
    if (!changed) return;
    ToastKey("FriendlyMatch_SettingChange");
    mapId = sig.mapTid;
    isFixedLevel = sig.isFixedLevel;
    isFixedAscensionLevel = fixedAscension;
    isObserverMode = sig.isObserverMode;
    enablePowerStone = sig.enablePowerStone;
    playWithAi = sig.playWithAI;
    aiDifficulty = sig.aiDifficulty;
    SetRuleSetID(sig.ruleSetTid);
    UpdateSettingText();
    // Of all settings only these two are passed to the slot views, so the members are redrawn only
    // when one of them changed.
    if (levelsChanged) {
        ++settingRefreshes_;
        // The uids are copied first, so the loop does not run over the map while UpdateRoomSlot
        // works on its entries.
        std::vector<std::int64_t> uids;
        for (const auto& [uid, slot] : roomSlots) uids.push_back(uid);
        for (std::int64_t uid : uids) UpdateRoomSlot(uid);
    }
}

void FriendlyMatchScreen::OnOfflineRoomPlayerSig(const C2G::OfflineRoomPlayerSig& sig) {
    RoomSlot* slot = GetRoomSlot(sig.playerUID);
    if (slot == nullptr) {
        rk::Log::Warning("[OnOfflineRoomPlayerSig] slot is null");
        return;
    }
    slot->Info.isOffline = true;
    // A member who drops out also loses the ready state, so for the leader the update takes the
    // start button away until that member is ready again.
    slot->Info.isReady = false;
    UpdateRoomSlot(sig.playerUID);
}

void FriendlyMatchScreen::OnBanishRoomPlayerSig(const C2G::BanishRoomPlayerSig& sig) {
    // Done for everyone in the room. If it is the player, the own record is gone at this point, so
    // ready and start are hidden before the page goes back to the lobby.
    RemoveRoomSlot(sig.targetPlayerUID);
    if (sig.targetPlayerUID == OwnUid()) {
        BackToLobby();
        ToastKey("System_FriendlyMatch_Kicked");
    }
}

void FriendlyMatchScreen::OnBanishWaitingSlotPlayersSig(const C2G::BanishWaitingSlotPlayersSig& sig) {
    if (!sig.targetPlayerUIDList) return;
    for (std::int64_t uid : *sig.targetPlayerUIDList)
        if (uid == OwnUid()) {
            BackToLobby();
            ToastKey("System_FriendlyMatch_Kicked");
            // Ends at the first hit, so the return and the toast happen once even if the uid is
            // listed twice.
            return;
        }
}

void FriendlyMatchScreen::OnEndGameRoomSig(const C2G::EndGameRoomSig& sig) {
    const std::string id = sig.matchID ? std::string(*sig.matchID) : std::string();
    MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    // Only the end of the match this client knows as its current one counts. An absent id is read
    // as empty and compared the same way.
    if (match != nullptr && match->MatchID && *match->MatchID == id) {
        rk::Log::Info("[OnEndGameRoomSig] Previous match has been completed.");
        // Undoes the lock set when the game was started. OnClickStartButton still checks
        // isGameReady, and for a player who is not the leader the button remains hidden.
        SetStartButtonEnabled(true);
    } else {
        rk::Log::Info("[OnEndGameRoomSig] {} does not match with current match", id);
    }
}

void FriendlyMatchScreen::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode != MsgErrorCode::Success) return;
    // A match wait that is still running is marked as refused, so its routine ends on the next
    // pass. The return to the lobby follows with or without a wait.
    if (IsWaitingForMatch()) matchWaitCancelled_ = true;
    BackToLobby();
}

void FriendlyMatchScreen::OnLeaveRoomRes(const C2G::LeaveRoomRes& res) {
    // Success needs no action, as leaving is handled by OnLeaveRoomSelfSig; after a failure the
    // player stays on the page and is told.
    if (res.errorCode == MsgErrorCode::Success) return;
    ToastKey("System_FriendlyMatch_Fail_Exit");
    rk::Log::Warning("[LeaveRoomRes] Unable to Leave: ErrorCode == {}", rk::EnumToString(res.errorCode));
}
