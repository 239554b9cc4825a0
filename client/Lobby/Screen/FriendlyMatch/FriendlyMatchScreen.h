/*
 * Declares the custom-room screen, whose state comes from two sources: page data given to
 * OnDataUpdated, and server messages taken by the private Sig and Res handlers. Members are held
 * in roomSlots, keyed by uid, which ties a member's info to the slot view that shows it. The click
 * methods are the player's side, and the pushes bring back what changed in the member list. A
 * started match adds a second phase with its own routine, loading handler and subscription, kept
 * apart from the room's, so both subscriptions have to be ended when the page goes.
 */
#pragma once
// The page of one custom room: 18 normal and 3 waiting slots, the room's rules, the own units
// and the ready / start controls. Entering subscribes the room's pushes and reports the place;
// the member list is the server's, kept here as a copy that only pushes change (the button
// states aside). Leaving (the leave push, a kick, a reconnection) goes back to the lobby.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/FriendlyMatchPopups.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Routine.h"
#include "platform/pelk/Kit.h"
#include "protocol/C2G/FriendlyRoom.h"

namespace C2G {
// Forward declarations are enough here because the handlers take these messages by const
// reference; code that reads their fields needs the full definitions.
struct ReconnectRes;
struct CompleteMatchmakingSig;
struct FailStartingGameSig;
struct FailMatchMaking;
}  // namespace C2G

class ContextButtonMenu;
class PopupBase;
class FriendlyMatchScreenUserSlot;
class FriendlyMatchScreenTeamSlot;

class FriendlyMatchScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = FriendlyMatchPaths::Screen;
    using Data = FriendlyMatchScreenData;
    static constexpr int NormalSlotCount = 18;
    static constexpr int WaitingSlotCount = 3;
    // Components run from 0 to 1: 0.2784314 is 71/255, so this is an opaque red of 255, 71, 71.
    static constexpr engine::Color ColorCancel{1, 0.2784314f, 0.2784314f, 1};
    // How long the wait for the started match may last before it gives up (unscaled seconds).
    static inline double StartWaitLimitSeconds = 30.0;
    // The publisher kit's analytics (null: the kit manager's).
    static inline std::function<void(const pelk::LogValues&)> AnalyticsLog;

    // Joins a member's data to its view. Type and the index together pick the view, so a move to
    // another slot has to renew SlotInstance along with the position, or the old view goes on
    // standing for this member.
    struct RoomSlot {
        RoomSlotType Type = RoomSlotType::Normal;
        RoomSlotInfo Info;
        engine::Ref<FriendlyMatchScreenUserSlot> SlotInstance;
    };
    // A snapshot of one rect's placement. Size and position are relative to the anchors and pivot,
    // so the values belong together: putting back only some of them gives a different rectangle.
    struct RectTransformProperties {
        engine::Vector2 originalAnchorMin, originalAnchorMax, originalAnchoredPosition, originalSizeDelta, originalPivot,
            originalScale;
    };
    struct TextProperties {
        float FontSize = 0;
    };

    // ---- set in the prefab -------------------------------------------------------------------------
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::Text> RoomDescriptionText, RoomCodeText;
    engine::Ref<engine::Button> RoomCodeCopyButton;
    // All three are slot views, DuoSlotOriginalRectTransform included, despite its name.
    engine::Ref<FriendlyMatchScreenUserSlot> NormalSlotSource, WaitingSlotSource, DuoSlotOriginalRectTransform;
    engine::Ref<engine::GameObject> BoardRoot;
    engine::Ref<engine::GridLayoutGroup> SlotGridLayoutGroupSolo, SlotGridLayoutGroupDuo;
    engine::Ref<ContextButtonMenu> SlotContextMenu;
    engine::Ref<engine::Button> SlotContextMenuKickButton, SettingButton;
    engine::Ref<engine::GameObject> SettingIcon;
    engine::Ref<engine::Text> MapText, IsFixedLevelText, EnablePowerStoneText, IsObserverModeText, PlayWithAIText, AIDifficultyText,
        IsFixedAscensionLevelText;
    engine::Ref<engine::Button> ChangeButton;
    engine::Ref<engine::Image> ChangePilotImage, ChangeRobotImage;
    engine::Ref<engine::Text> PilotLevelText;
    engine::Ref<engine::GameObject> LevelLockIndicator, AscensionLevelObject;
    engine::Ref<engine::Text> AscensionLevelText;
    engine::Ref<engine::Button> ReadyButton;
    engine::Ref<engine::GameObject> ReadyDisabled;
    // StartDisabled is a button, unlike ReadyDisabled, because a press on it has its own handler,
    // OnClickStartDisabled.
    engine::Ref<engine::Button> StartButton, StartDisabled;
    engine::Ref<engine::GameObject> InBattlePhase, PreparationPhase;
    // The labels of the ready button and of its disabled stand-in.
    engine::Ref<engine::Text> ReadyButtonText, ReadyDisabledText;

    // ---- page lifecycle ----------------------------------------------------------------------------
    void OnDataUpdated(std::shared_ptr<ScreenBase::Data> data) override;
    void OnEnter() override;
    void OnExit() override;

    // ---- members and state -------------------------------------------------------------------------
    RoomSlot* GetRoomSlot(std::int64_t uid);
    void AddRoomSlot(RoomSlotType type, const RoomSlotInfo& info);
    void RemoveRoomSlot(std::int64_t uid);
    void UpdateRoomSlot(std::int64_t uid);
    void UpdateLeaderState();
    void SetRuleSetID(std::int32_t id);
    void UpdateSettingText();
    // nftId is optional, so having no id is a different case from having an empty string.
    void SetChangeButtonUnitIcon(std::int32_t pilotId, const std::optional<std::string>& nftId, std::int32_t robotId);
    // Concerns whether the member is ready; whether the button can be pressed at all is set
    // separately by SetReadyButtonEnabled.
    void UpdateReadyButton(bool isReady);
    void UpdateProgressGroup(bool isMatchInProgress);
    void SetReadyButtonEnabled(bool enabled);
    void SetStartButtonEnabled(bool enabled);
    void SetChildInGridLayout(bool isDuo);

    // ---- player actions ----------------------------------------------------------------------------
    void OnClickSlotButton(RoomSlotType type, int index);
    void OnClickSlotContextMenuKickButton();
    void OnClickRoomCodeCopyButton();
    void OnClickSettingButton();
    void OnClickChangeButton();
    void OnClickReadyButton();
    void OnClickStartButton();
    void OnClickStartDisabled();
    void OnTryExit();

    // ---- what tests read ---------------------------------------------------------------------------
    const std::map<std::int64_t, RoomSlot>& RoomSlots() const { return roomSlots; }
    // These accessors return references to the live containers, not snapshots, so a test that
    // compares before and after has to copy first.
    const std::vector<engine::Ref<FriendlyMatchScreenUserSlot>>& NormalSlots() const { return normalSlotInstances; }
    const std::vector<engine::Ref<FriendlyMatchScreenUserSlot>>& WaitingSlots() const { return waitingSlotInstances; }
    const std::vector<engine::Ref<FriendlyMatchScreenTeamSlot>>& TeamSlots() const { return teamSlots; }
    const std::map<std::string, RectTransformProperties>& SoloLayout() const { return originalSoloRect; }
    const std::map<std::string, RectTransformProperties>& DuoLayout() const { return originalDuoRect; }
    TextProperties SoloText() const { return originalSoloTextProperties; }
    TextProperties DuoText() const { return originalDuoTextProperties; }
    bool IsGameReady() const { return isGameReady; }
    bool IsSlotChanging() const { return isSlotChanging; }
    // Both checks are needed: the handler is null before the first wait, and one that is still
    // held may already be done. Null gives false, held and unfinished gives true, held and done
    // gives false.
    bool IsWaitingForMatch() const { return waitingMatchHandler != nullptr && !waitingMatchHandler->IsDone(); }
    std::int32_t RuleSetId() const { return ruleSetId; }
    std::int32_t MapId() const { return mapId; }
    bool IsFixedLevel() const { return isFixedLevel; }
    bool IsFixedAscensionLevel() const { return isFixedAscensionLevel; }
    bool PlayWithAi() const { return playWithAi; }
    std::int32_t AiDifficulty() const { return aiDifficulty; }
    std::int64_t SlotContextMenuTarget() const { return slotContextMenuTarget; }
    // How often every member view was drawn again by a settings push (tests).
    int SettingRefreshes() const { return settingRefreshes_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    // Push and reply handlers.
    void OnJoinRoomSig(const C2G::JoinRoomSig& sig);
    void OnLeaveRoomSig(const C2G::LeaveRoomSig& sig);
    void OnLeaveRoomSelfSig(const C2G::LeaveRoomSelfSig& sig);
    void OnReadyRoomSig(const C2G::ReadyRoomSig& sig);
    void OnMoveRoomSlotSig(const C2G::MoveRoomSlotSig& sig);
    void OnChangeRoomUnitSig(const C2G::ChangeRoomUnitSig& sig);
    void OnSetUpRoomAISettingSig(const C2G::SetUpRoomAISettingSig& sig);
    void OnOfflineRoomPlayerSig(const C2G::OfflineRoomPlayerSig& sig);
    void OnBanishRoomPlayerSig(const C2G::BanishRoomPlayerSig& sig);
    void OnBanishWaitingSlotPlayersSig(const C2G::BanishWaitingSlotPlayersSig& sig);
    void OnEndGameRoomSig(const C2G::EndGameRoomSig& sig);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnLeaveRoomRes(const C2G::LeaveRoomRes& res);
    // The wait after a started match.
    void OnCompleteMatchmakingSig(const C2G::CompleteMatchmakingSig& sig);
    void OnFailStartingGameSig(const C2G::FailStartingGameSig& sig);
    void OnFailMatchMaking(const C2G::FailMatchMaking& sig);
    void OnStartRoomRes(const C2G::StartRoomRes& res);
    // Runs as a routine, so pushes can arrive while it waits. The wait can end by completion, by
    // either failure message, by CancelWaitingMatch or by StartWaitLimitSeconds running out.
    engine::Routine WaitForMatch();
    void SubscribeMatchWait(bool on);
    void CancelWaitingMatch();

    // The view at the member's type and index; null (logged) outside the views.
    FriendlyMatchScreenUserSlot* ViewFor(RoomSlotType type, std::int32_t index) const;
    // Check the result before use: roomSlots starts empty, and then there is no own entry to point
    // to.
    RoomSlot* OwnSlot();
    bool AnyInGame() const;
    void ApplyLayout(FriendlyMatchScreenUserSlot& view, const std::map<std::string, RectTransformProperties>& layout,
                     const TextProperties& text, bool isDuo);
    void BackToLobby();
    void Subscribe(bool on);
    void Build();
    // Data here is the alias for FriendlyMatchScreenData, which hides ScreenBase::Data inside this
    // class; OnDataUpdated therefore spells out the base type to match the override.
    void ShowRoom(const Data& room);

    // One entry per uid. A std::map keeps its elements in place, so a RoomSlot pointer survives
    // other members joining or leaving, but dangles once its own uid is erased.
    std::map<std::int64_t, RoomSlot> roomSlots;
    // Indexes count per type, not across both lists: 18 normal views occupy positions 0 to 17 and
    // 3 waiting views 0 to 2, so an index means nothing without its RoomSlotType.
    std::vector<engine::Ref<FriendlyMatchScreenUserSlot>> normalSlotInstances, waitingSlotInstances;
    std::vector<engine::Ref<FriendlyMatchScreenTeamSlot>> teamSlots;
    bool isGameReady = false;
    bool isSlotChanging = false;
    std::int32_t ruleSetId = 0;
    // The values from here to aiDifficulty are only starting ones until the room's settings
    // replace them.
    std::int32_t mapId = FriendlyMatchConstants::MapFirst;
    bool isFixedLevel = false, isFixedAscensionLevel = false;
    bool enablePowerStone = true;
    bool isObserverMode = false;
    bool playWithAi = true;
    std::int32_t aiDifficulty = 1;
    // Holds a uid, not a slot index: a member may move while the menu is open, and an index could
    // then point at somebody else. 0 is the initial value.
    std::int64_t slotContextMenuTarget = 0;
    engine::Ref<PopupBase> unitSelectPopup, exitPopup;
    // Solo and duo placements are stored separately by name, so switching layouts can start from
    // recorded values instead of from whatever the last switch left. A name has to match between
    // recording and ApplyLayout.
    std::map<std::string, RectTransformProperties> originalSoloRect, originalDuoRect;
    TextProperties originalSoloTextProperties, originalDuoTextProperties;
    TransparentLoading::HandlerPtr waitingMatchHandler;
    // This flag and the next outlive a single wait, so each new wait must begin with both false; a
    // leftover true would pass for the new wait's result.
    bool matchCompleted_ = false;
    bool matchWaitCancelled_ = false;
    // Records whether the room's handlers are attached, so that Subscribe can be balanced;
    // waitSubscribed_ does the same for SubscribeMatchWait.
    bool subscribed_ = false;
    bool built_ = false;
    bool waitSubscribed_ = false;
    int settingRefreshes_ = 0;
};

// Registers the screen's prefab and the screen at its path.
void RegisterFriendlyMatchScreen();
