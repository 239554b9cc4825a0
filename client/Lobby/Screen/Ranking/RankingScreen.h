#pragma once
// The leaderboards page: a column of board buttons on the left (the ranked-mode board of the
// current season, the total trophy board, one trophy board per released pilot), and on the right
// the chosen board's players in a recycled grid, the region group of the board and the player's
// own entry. Boards are asked for once per entry of the page (fire and forget) and cached when
// the reply succeeds; a board not yet cached shows the loading spinner, which waits frame by frame
// until the board that is current then is cached. Tapping another player's cell opens a small
// menu whose button opens that player's profile. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/PopupMenu.h"
#include "client/Lobby/Poster.h"
#include "client/OutgameCore/UIController.h"
#include "client/UI/QelvoScroll/QelvoScroll.h"
#include "client/UI/System/LoadingIndicator.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScrollView.h"
#include "protocol/C2G/Ranking.h"

// One board as the server sent it: its players in the order received, the own rank and score.
struct RankingData {
    RankingCategory Category = RankingCategory::Trophy;
    std::int32_t ID = 0;
    std::vector<PRankingPlayerInfo> List;
    std::int32_t SelfRank = 0;
    std::int32_t SelfScore = 0;
};

// A button of the board column: the trophy picture for the ranked and the total board, the
// pilot's picture for a pilot's board, and the selected look.
class RankingItemElement final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Ranking/RankingItemElement";

    RankingCategory Category = RankingCategory::Trophy;
    std::int32_t ID = 0;
    engine::Ref<engine::Image> RakmoorImage;
    engine::Ref<engine::GameObject> TrophyImage;
    engine::Ref<engine::GameObject> Highlight;
    engine::Ref<engine::Button> Button;  // on the same object

    void Setup();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// One player of a board: the rank (a mark for 1 to 3, else the number), the profile picture, the
// tier and score pictures of the board's kind, the score and the name.
class RankingListElement : public engine::Component {
public:
    static constexpr std::int32_t StickerWidth = 78;
    static constexpr std::int32_t StickerHeight = 78;

    engine::Ref<::ProfileIcon> Profile;  // the icon, or the linked account's sticker and pattern
    engine::Ref<engine::Button> ShowProfileButton;
    engine::Ref<engine::GameObject> RankIcon;  // shown for ranks 1 to 3
    std::vector<engine::Ref<engine::GameObject>> rankIcons;  // the marks of ranks 1, 2 and 3
    engine::Ref<engine::GameObject> RankTextGroup;
    engine::Ref<engine::Text> RankText;
    engine::Ref<engine::Image> TrophyTierIcon, RankTierIcon, TrophyScoreIcon, RankScoreIcon;
    engine::Ref<engine::Text> ScoreText, PlayerName;
    engine::Ref<engine::GameObject> Highlight;  // optional: the own entry's look
    engine::Color myNameColor{0.16f, 1, 0.81f, 1};
    engine::Color otherNameColor{1, 1, 1, 1};
    engine::Ref<QelvoScrollGridCellExt> qelvoScrollGridCellExt;  // the grid cell this element fills

    void Setup(const RankingData& data, const PRankingPlayerInfo& info);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
    // The tier and score pictures of the board's kind at a score.
    void SetBoardIcons(RankingCategory category, std::int32_t boardId, std::int32_t score);
    // The rank as a mark (1 to 3) or as text.
    void ShowRankMark(std::int32_t rank);
    void ShowRankText(const std::string& text);
};

// The player's own entry under the grid; it opens nothing.
class MyRankingInfo final : public RankingListElement {
public:
    // Nothing when `isEmpty` or without a board.
    void Setup(bool isEmpty, const RankingData* data);
};

// The player menu of a cell: one button that opens the player's profile.
class PopupMenu_Ranking final : public PopupMenu {
public:
    engine::Ref<engine::Button> ShowProfileButton;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class RankingScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Ranking;
    using Data = RankingScreenData;
    using RankingCategory = ::RankingCategory;
    using RankingData = ::RankingData;
    using BoardKey = std::pair<RankingCategory, std::int32_t>;

    // A grid item: the board and one of its players.
    struct ListItemData : QelvoScrollItemData {
        std::shared_ptr<const RankingData> Data;
        PRankingPlayerInfo RankingPlayerInfo;
    };

    engine::Ref<engine::GameObject> MainPanel;
    engine::Ref<engine::Text> RegionText, RankTabText, GuideText, ListTitle;
    engine::Ref<engine::GameObject> RankTab;
    engine::Ref<engine::ScrollRect> RakmoorScrollRect;
    engine::Ref<QelvoScrollGridViewExt> RankingScrollGridView;
    engine::Ref<engine::Button> RankRewardGuideButton;
    engine::Ref<engine::GameObject> RakmoorList;  // parent of the board buttons
    engine::Ref<::LoadingIndicator> LoadingIndicator;
    engine::Ref<::MyRankingInfo> MyRankingInfo;
    engine::Ref<RankingItemElement> totalRankElement;  // the ranked board's button, placed in the page
    engine::Ref<PopupMenu_Ranking> MenuButtonPopup;

    void OnEnter() override;
    void OnExit() override;
    void Setup(const std::shared_ptr<Data>& data);
    void Setup(RankingCategory category, std::int32_t id);
    void SetView(const std::shared_ptr<const RankingData>& data);
    void OnCellClicked(int index);
    void OnClickRankRewardGuideButton();
    void GotoProfile(std::int64_t playerId);
    void ForceAllScrollUp();
    void ForceRankingScrollUp();

    void OnGetRankingInfoRes(const C2G::GetRankingInfoRes& res);
    void OnGetPeriodRankingInfoRes(const C2G::GetPeriodRankingInfoRes& res);

    const std::vector<engine::Ref<RankingItemElement>>& ItemElements() const { return rankingItemElements; }
    const std::vector<std::shared_ptr<ListItemData>>& ListItems() const { return rankingListItems; }
    // The cached board, or null.
    std::shared_ptr<const RankingData> CachedBoard(RankingCategory category, std::int32_t id) const;
    bool IsRequested(RankingCategory category, std::int32_t id) const { return requestedDatas.count({category, id}) != 0; }
    RankingCategory CurrentCategory() const { return currentCategory; }
    std::int32_t CurrentId() const { return currentId; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    static engine::Routine WaitForCurrentBoard(engine::Ref<RankingScreen> self);
    void Cache(RankingCategory category, std::int32_t id, const rk::proto::List<PRankingPlayerInfo>& list, std::int32_t selfRank,
               std::int32_t selfScore);
    void Unsubscribe();

    std::vector<engine::Ref<RankingItemElement>> rankingItemElements;
    std::map<BoardKey, std::shared_ptr<const RankingData>> cachedRankingDatas;
    std::set<BoardKey> requestedDatas;
    std::vector<std::shared_ptr<ListItemData>> rankingListItems;
    RankingCategory currentCategory = RankingCategory::Trophy;
    std::int32_t currentId = 0;
    bool isCanvasForceUpdated = false;
    bool subscribed_ = false;
};

// The score as the board's integer: truncated towards zero, 0 for a value that is not a number,
// held at the int32 range otherwise.
std::int32_t RankingScoreAsInt(double score);

// Registers the page's and the board button's prefabs and the page at its path.
void RegisterRankingScreen();
