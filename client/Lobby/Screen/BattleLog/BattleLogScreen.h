/*
 * Declares the components that turn the stored match results into a scrolling page, with their
 * drawing code kept elsewhere. The page owns a list of boards, and a board owns its rows, its
 * cards, its team groups and one ellipsis object. A board remembers its match only by the date
 * given to AssignBattleLog, and UpdateMatchLogBoard then draws it in the expanded or collapsed
 * form. A card carries a copy of its player's record, so the bubble can be aimed by passing it the
 * card. The public Ref fields are the wiring points that the prefab builders fill.
 */
#pragma once
// The battle log: one board per recent match as the server keeps it (mode, own placing, age and
// the players as cards, grouped by team in duo and squad matches), collapsed to the top of the
// field and the own entry until expanded. A tap on another player's card opens a bubble that
// sends a friend request. Every new list redraws the whole page. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/MatchIndicator.h"
#include "client/Lobby/Screen/BattleLog/BattleLogScreenRegister.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "client/UI/System/LoadingIndicator.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Layout.h"
#include "platform/engine/ScrollView.h"
#include "protocol/records/ResultRecords.h"

class BattleLogScreen;

class MatchLogIndividualElement final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/MatchLogIndividualElement";
    engine::Ref<engine::GameObject> AllyBG, OpponentBG, SelectHighlight, RankFrame, FirstRank, SecondRank, ThirdRank;
    engine::Ref<engine::Image> TierImage, RakmoorThumbnail, RobotImage;
    engine::Ref<engine::Text> RankText, LevelText, UserNameText;
    engine::Ref<engine::Button> Button;
    std::int32_t Rank = 0, TeamID = 0;
    std::int16_t BattleType = 0;
    std::int64_t UID = 0;
    UIPlayerBattleHistory PlayerData;
    engine::Color myTextColor = engine::Color::FromBytes(32, 247, 189);
    engine::Color otherTextColor = engine::Color::White();

    void SetPlayerInfo(std::int16_t battleType, std::int32_t teamId, const UIPlayerBattleHistory& player);
    // Takes the viewer's team, which the card does not store itself, to be weighed against the
    // card's own TeamID. Both backgrounds start hidden in the prefab, so neither shows until code
    // switches one on.
    void SetBackgroundByTeamID(std::int32_t localPlayerTeamID);
    void OnClicked();
    bool IsMine() const;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class SquadBundle final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/SquadBundle";
    // The three medals share one spot and start hidden in the prefab, so at most one of them
    // should be on at a time.
    engine::Ref<engine::GameObject> FirstRank, SecondRank, ThirdRank;
    engine::Ref<engine::RectTransform> BundleRect;
    engine::Ref<engine::Text> RankText;
    engine::Ref<engine::GameObject> SquadList;

    void SetSquadBundle(std::int32_t rank, std::int16_t gameMode);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class MatchLogBoard final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/match_log_board";
    static constexpr std::string_view EllipsisPath = "Prefabs/UI/MatchLogEllipsis";

    engine::Ref<engine::Image> GameModeIcon;
    // Held as shared sprites, not as Refs into the prefab. The board's builder leaves them unset,
    // unlike the Refs around them.
    std::shared_ptr<engine::Sprite> GameModeSoloIcon, GameModelDuoIcon, GameModeSoloRankIcon;
    engine::Ref<engine::Text> GameModeText, RankText, MatchDateText;
    engine::Ref<engine::Button> ExpandButton;
    engine::Ref<engine::Image> ExpandButtonImage, CollapseButtonImage;
    engine::Ref<engine::VerticalLayoutGroup> Layout;
    engine::Ref<engine::GameObject> PlayerInfoList;

    std::int64_t assignedMatchRoomName = 0;  // the match's regDate (ticks)
    std::int32_t myTeamID = 0;
    // Five cards of 170 units take 850 before gaps, which fits the 1120-wide player list.
    std::int32_t maximumItemsPerRow = 5;
    bool isExpanded = false;
    std::int32_t rowCount = 1;

    void UpdateMatchLogBoard(bool expand);
    void ClearBoard();
    void ResizeBoard();
    // Stores the date and draws nothing. The board keeps no match record, so a redraw has to fetch
    // the details from elsewhere.
    void AssignBattleLog(std::int64_t regDateTicks) { assignedMatchRoomName = regDateTicks; }

    // These accessors return the live vectors, so iterators and element references must not be
    // kept across a rebuild of the board.
    const std::vector<engine::Ref<MatchLogIndividualElement>>& Cards() const { return MatchLogIndividualElements; }
    const std::vector<engine::Ref<SquadBundle>>& Bundles() const { return SquadBundles; }
    const std::vector<engine::Ref<MatchLogBoardRowItem>>& Rows() const { return RowItems; }
    engine::GameObject* Ellipsis() const { return MatchLogEllipsis.Get(); }
    // Stays 0 until a placing has been stored.
    std::int32_t OwnPlacing() const { return ownPlacing_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnExpandClicked();
    // A routine, not a plain call, so that measuring can wait until the frame's layout has given
    // new rows their size.
    engine::Routine ResizeAtEndOfFrame();
    engine::Ref<engine::GameObject> MatchLogEllipsis;
    std::vector<engine::Ref<SquadBundle>> SquadBundles;
    std::vector<engine::Ref<MatchLogIndividualElement>> MatchLogIndividualElements;
    std::vector<engine::Ref<MatchLogBoardRowItem>> RowItems;
    engine::Ref<engine::GameObject> targetTransform;
    std::int32_t ownPlacing_ = 0;
};

// The friend-request bubble over a card.
class BattleLogToastPopup final : public GuideBubble {
public:
    engine::Ref<engine::Button> SendFriendRequestButton;
    engine::Ref<engine::Image> SpeechBubbleImage;
    engine::Ref<engine::Text> SendFriendRequestButtonText;
    engine::Ref<MatchLogIndividualElement> TargetMatchLogIndividualElement;

    void SetToastPopup(MatchLogIndividualElement& element);
    void SendFriendRequest();
    void Close();
    bool IsUnfocused() const override;
    bool IsInteractableButton() const { return isInteractable; }
    std::int64_t TargetUID() const { return targetUID; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    // Kept by value beside the Ref to the card, so the id stays readable even if a redraw has
    // removed that card.
    std::int64_t targetUID = 0;
    bool isInteractable = false;
};

class BattleLogScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::BattleLog;
    using Data = BattleLogScreenData;

    // The leading :: is needed because the member has the same name as its type. Inside this class
    // the plain name means the member, so the type must be named from the global scope.
    engine::Ref<::LoadingIndicator> LoadingIndicator;
    engine::Ref<engine::ScrollRect> ScrollRect;
    engine::Ref<::ScrollRectEnsureVisible> ScrollRectEnsureVisible;
    engine::Ref<engine::GameObject> MatchLogListTransform;
    engine::Ref<engine::Text> BattleLogUnavailableText;
    engine::Ref<::BattleLogToastPopup> BattleLogToastPopup;

    void OnEnter() override;
    void OnExit() override;
    void Reload();
    void ForceSetScroll(float y);
    void Clear();
    void ShowToastPopup(MatchLogIndividualElement& element);
    void ResetFocus(const engine::RectTransform* target);
    const std::vector<engine::Ref<MatchLogBoard>>& Boards() const { return matchLogBoards; }

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<MatchLogBoard>> matchLogBoards;
    // The page's connection to an event. It must not outlive the page, or the event would call
    // into a destroyed object.
    rk::Event<>::Link updateLink_;
};

// "D H A", "M S A", "S A" or "H M A" of a match's age (the server's clock minus its date).
std::string MatchAgeText(std::int64_t ageTicks);
