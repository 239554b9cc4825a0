/*
 * Draws the leaderboard page: a column of board buttons, the player list of the chosen board and
 * the player's own entry. Picking a board runs Setup, which shows it from cachedRankingDatas or
 * else requests it and lets a routine wait for it. Replies only fill the cache; the routine looks
 * each frame for the board chosen at that moment, so a late reply for another board does not
 * replace the view. SetView turns the players into scroll items, which the grid's cells draw
 * through RankingListElement::Setup. OnEnter empties the cache, so each visit loads the boards
 * anew.
 */
#include "client/Lobby/Screen/Ranking/RankingScreen.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/Lobby/SocialPages.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/AccountStructure.h"
#include "client/User/BasicStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/RectTransform.h"
#include "sim/enums/SimEnums.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"
#include "tables/TrophyTables.h"
#include "tables/UnitTables.h"

namespace {

using session_access::Session;

std::int64_t OwnUid() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}

std::string Str(const rk::proto::String& s) { return s ? std::string(*s) : std::string(); }

void Show(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
template <typename C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.Get()) p->GetGameObject().SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& go, bool on) { Show(go.Get(), on); }

// Placed on its holder's anchor point at scale one, as a copied element is placed under its holder
// (the grid cell, the own entry's slot, the column).
void ResetPlacement(engine::Component& c) {
    engine::Transform& t = c.GetGameObject().GetTransform();
    if (auto* rect = c.GetGameObject().GetRectTransform())
        rect->SetAnchoredPosition({0, 0});
    else
        t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({1, 1, 1});
}

// "UnitName_" + the pilot type's member name (the number for a value that names none).
std::string PilotBoardTitleKey(std::int32_t id) { return "UnitName_" + rk::EnumToString(static_cast<Sim::PilotType>(id)); }

}  // namespace

// Cuts a score to an int for the tier lookups: 1234.9 gives 1234, 3e9 gives 2147483647 and NaN
// gives 0. NaN and the limits are tested before the cast because casting a double outside the int
// range is undefined behaviour in C++.
std::int32_t RankingScoreAsInt(double score) {
    if (std::isnan(score)) return 0;
    if (score >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (score <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(score);
}

// ---- RankingItemElement ---------------------------------------------------------------------------

void RankingItemElement::OnCloned(const engine::CloneMap& map) {
    // A copy's fields start out pointing at the parts of the element it was copied from; Remap
    // swaps each for the matching part of the copy. A new reference field needs a line here, or
    // the copy would change the source's part.
    RakmoorImage = map.Remap(RakmoorImage);
    TrophyImage = map.Remap(TrophyImage);
    Highlight = map.Remap(Highlight);
    Button = map.Remap(Button);
}

// Category and ID must be set before this call. The unit icon is shown for a trophy board with an
// ID other than 0; the overall trophy board and the ranked board show TrophyImage instead.
void RankingItemElement::Setup() {
    const bool pilotBoard = Category == RankingCategory::Trophy && ID != 0;
    Show(TrophyImage, !pilotBoard);
    ShowOf(RakmoorImage, pilotBoard);
    if (pilotBoard)
        if (engine::Image* image = RakmoorImage.Get())
            if (auto sprite = Utilities::Unit::GetUnitIconThumnail(ID)) image->SetSprite(sprite);
    ResetPlacement(*this);
}

// ---- RankingListElement ---------------------------------------------------------------------------

void RankingListElement::OnCloned(const engine::CloneMap& map) {
    Profile = map.Remap(Profile);
    ShowProfileButton = map.Remap(ShowProfileButton);
    RankIcon = map.Remap(RankIcon);
    for (auto& mark : rankIcons) mark = map.Remap(mark);
    RankTextGroup = map.Remap(RankTextGroup);
    RankText = map.Remap(RankText);
    TrophyTierIcon = map.Remap(TrophyTierIcon);
    RankTierIcon = map.Remap(RankTierIcon);
    TrophyScoreIcon = map.Remap(TrophyScoreIcon);
    RankScoreIcon = map.Remap(RankScoreIcon);
    ScoreText = map.Remap(ScoreText);
    PlayerName = map.Remap(PlayerName);
    Highlight = map.Remap(Highlight);
    qelvoScrollGridCellExt = map.Remap(qelvoScrollGridCellExt);
}

void RankingListElement::OnCreate() {
    QelvoScrollGridCellExt* cell = qelvoScrollGridCellExt.Get();
    if (cell == nullptr) return;
    // The grid hands a cell its item through UpdateContentAction, and the same element can be
    // filled many times with different players. The Ref is checked on each call, as the element
    // may be gone by then.
    const engine::Ref<RankingListElement> self(this);
    cell->UpdateContentAction.Subscribe([self](QelvoScrollItemData* item) {
        RankingListElement* element = self.Get();
        const auto* entry = dynamic_cast<RankingScreen::ListItemData*>(item);
        if (element == nullptr || entry == nullptr || !entry->Data) return;
        element->Setup(*entry->Data, entry->RankingPlayerInfo);
    });
}

// Used by the list rows and by the own entry. Both icon sets are switched on each call, since the
// element may have shown another kind of board before. A trophy board with ID 0 shows the score
// icon but no tier picture.
void RankingListElement::SetBoardIcons(RankingCategory category, std::int32_t boardId, std::int32_t score) {
    if (category == RankingCategory::Rank) {
        ShowOf(TrophyTierIcon, false);
        ShowOf(TrophyScoreIcon, false);
        ShowOf(RankTierIcon, true);
        ShowOf(RankScoreIcon, true);
        if (engine::Image* icon = RankTierIcon.Get()) {
            // The lookup throws std::out_of_range for points that match no tier. Catching it here
            // keeps one bad score from stopping the rest of the row's Setup.
            try {
                if (auto sprite = Utilities::GetRankGameTierSprite(score)) icon->SetSprite(sprite);
            } catch (const std::out_of_range&) {
                rk::Log::Warning("[RankingListElement.Setup] no ranked tier at {} points; the tier picture stays", score);
            }
        }
        return;
    }
    ShowOf(TrophyTierIcon, boardId > 0);
    ShowOf(TrophyScoreIcon, true);
    ShowOf(RankTierIcon, false);
    ShowOf(RankScoreIcon, false);
    if (boardId <= 0) return;
    engine::Image* icon = TrophyTierIcon.Get();
    const auto& leagues = Tables::TrophyLeague();
    const TrophyLeagueTableRow* league = leagues ? TrophyLeagueTableExtension::FindCompletedLeague(*leagues, score, boardId) : nullptr;
    if (league == nullptr) {
        rk::Log::Warning("[RankingListElement.Setup] pilot {} has no trophy league rows; the tier picture stays", boardId);
        return;
    }
    if (icon == nullptr) return;
    try {
        if (auto sprite = Utilities::Unit::GetLeagueIcon(league->League, boardId, false)) icon->SetSprite(sprite);
    } catch (const std::out_of_range&) {
        rk::Log::Warning("[RankingListElement.Setup] no league {} icon for pilot {}", league->League, boardId);
    }
}

// Index 0 belongs to rank 1: for rank 2 the picture at index 1 goes on and the others go off. The
// text group is hidden, as mark and text exclude each other.
void RankingListElement::ShowRankMark(std::int32_t rank) {
    for (std::size_t k = 0; k < rankIcons.size(); ++k) Show(rankIcons[k], rank == static_cast<std::int32_t>(k) + 1);
    Show(RankIcon, true);
    Show(RankTextGroup, false);
}

void RankingListElement::ShowRankText(const std::string& text) {
    if (engine::Text* t = RankText.Get()) t->SetText(text);
    Show(RankIcon, false);
    Show(RankTextGroup, true);
}

// Draws one list row from its board and player. As the cell is reused, both states of the
// highlight, the rank display and the name colour are set here, or a row would keep the look of
// the player before.
void RankingListElement::Setup(const RankingData& data, const PRankingPlayerInfo& info) {
    // The clamped int serves the tier lookup alone; the score text further down is made from the
    // full double.
    SetBoardIcons(data.Category, data.ID, RankingScoreAsInt(info.Score));
    const bool isMe = info.PlayerUID == OwnUid();
    Show(Highlight, isMe);
    if (info.Rank < 1) {
        // Ranks count from 1: an entry below that has no place to show.
        rk::Log::Warning("[RankingListElement.Setup] player {} has rank {}; shown as \"--\"", info.PlayerUID, info.Rank);
        ShowRankText("--");
    } else if (info.Rank < 4) {
        ShowRankMark(info.Rank);
    } else {
        ShowRankText(info.Rank > 1000 ? "--" : std::to_string(info.Rank));
    }
    if (engine::Button* button = ShowProfileButton.Get()) {
        // Removes the handler of the player shown here before; without this a click would also run
        // the old one, and the own row could stay clickable.
        button->onClick.Clear();
        if (!isMe) {
            // The index is read from the cell at click time and not captured now, so the click
            // means the item the cell holds then.
            const engine::Ref<QelvoScrollGridCellExt> cell = qelvoScrollGridCellExt;
            button->onClick.Subscribe([cell] {
                QelvoScrollGridCellExt* c = cell.Get();
                if (c != nullptr && c->Context != nullptr && c->Context->OnCellClicked) c->Context->OnCellClicked(c->Index());
            });
        }
    }
    if (::ProfileIcon* icon = Profile.Get()) icon->SetDunmothProfileImage(info.ProfileIcon, Str(info.StickerUrl), Str(info.PatternUrl));
    if (engine::Text* t = ScoreText.Get()) t->SetText(rk::net::DoubleToString(info.Score));
    if (engine::Text* t = PlayerName.Get()) {
        t->SetText(Str(info.PlayerName));
        t->SetColor(isMe ? myNameColor : otherNameColor);
    }
    ResetPlacement(*this);
}

// ---- MyRankingInfo --------------------------------------------------------------------------------

void MyRankingInfo::Setup(bool isEmpty, const RankingData* data) {
    // Fills the player's own entry from the board's SelfRank and SelfScore. With isEmpty set or no
    // board the entry keeps its old content, and hiding it is up to the caller.
    if (isEmpty || data == nullptr) return;
    SetBoardIcons(data->Category, data->ID, data->SelfScore);
    if (data->SelfRank < 1)
        ShowRankText("--");
    else if (data->SelfRank < 4)
        ShowRankMark(data->SelfRank);
    else
        ShowRankText(data->SelfRank > 999 ? "--" : std::to_string(data->SelfRank));
    if (engine::Button* button = ShowProfileButton.Get()) button->onClick.Clear();
    SessionData* session = Session();
    if (::ProfileIcon* icon = Profile.Get(); icon != nullptr && session != nullptr && session->Item) {
        const auto& item = *session->Item;
        // The image with sticker and pattern is set only while the entry is active in the
        // hierarchy; a hidden one gets just the picture. SetView therefore switches the entry on
        // or off before it calls this method.
        if (GetGameObject().ActiveInHierarchy())
            icon->SetDunmothProfileImage(item.SelectedProfileIconID, item.SelectedStickerUrl, item.SelectedPatternUrl);
        else if (engine::Image* picture = icon->Profile.Get())
            Extensions::SetProfile(*picture, item.SelectedProfileIconID);
    }
    if (engine::Text* t = ScoreText.Get()) t->SetText(std::to_string(data->SelfScore));
    if (engine::Text* t = PlayerName.Get()) t->SetText(session != nullptr && session->Basic ? session->Basic->Name : std::string());
    ResetPlacement(*this);
}

// ---- PopupMenu_Ranking ----------------------------------------------------------------------------

void PopupMenu_Ranking::OnCloned(const engine::CloneMap& map) {
    PopupMenu::OnCloned(map);
    ShowProfileButton = map.Remap(ShowProfileButton);
}

// ---- RankingScreen --------------------------------------------------------------------------------

void RankingScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    MainPanel = map.Remap(MainPanel);
    RegionText = map.Remap(RegionText);
    RankTabText = map.Remap(RankTabText);
    GuideText = map.Remap(GuideText);
    ListTitle = map.Remap(ListTitle);
    RankTab = map.Remap(RankTab);
    RakmoorScrollRect = map.Remap(RakmoorScrollRect);
    RankingScrollGridView = map.Remap(RankingScrollGridView);
    RankRewardGuideButton = map.Remap(RankRewardGuideButton);
    RakmoorList = map.Remap(RakmoorList);
    LoadingIndicator = map.Remap(LoadingIndicator);
    MyRankingInfo = map.Remap(MyRankingInfo);
    totalRankElement = map.Remap(totalRankElement);
    MenuButtonPopup = map.Remap(MenuButtonPopup);
}

void RankingScreen::OnCreate() {
    const engine::Ref<RankingScreen> self(this);
    rankingItemElements.clear();
    if (RankingItemElement* total = totalRankElement.Get()) {
        total->Category = RankingCategory::Rank;
        total->ID = 0;
        total->Setup();
        rankingItemElements.emplace_back(total);
    }
    // 0 is the overall trophy board. It is in the list before the pilot table is read, so it gets
    // its button even when that table is missing.
    std::vector<std::int32_t> ids{0};
    if (const auto& pilots = Tables::Pilot())
        for (const PilotTableRow& row : pilots->Rows())
            if (row.ReleaseState == 2) ids.push_back(row.UnitId);  // released
    for (std::int32_t id : ids) {
        auto* element = InstancePool::FetchUnmanaged<RankingItemElement>(RankingItemElement::ResourcePath, RakmoorList.Get());
        if (element == nullptr) {
            rk::Log::Error("[RankingScreen.OnCreate] no board button prefab at {}", RankingItemElement::ResourcePath);
            break;
        }
        element->Category = RankingCategory::Trophy;
        element->ID = id;
        element->Setup();
        rankingItemElements.emplace_back(element);
    }
    for (const auto& ref : rankingItemElements) {
        RankingItemElement* element = ref.Get();
        if (element == nullptr || element->Button.Get() == nullptr) continue;
        // The handler takes copies of the board's key and does not hold the element; the screen is
        // looked up again at click time, as it may be gone.
        const RankingCategory category = element->Category;
        const std::int32_t id = element->ID;
        DravoUIExtensions::SetListener(element->Button->onClick, [self, category, id] {
            if (RankingScreen* s = self.Get()) s->Setup(category, id);
        });
    }
    if (QelvoScrollGridViewExt* grid = RankingScrollGridView.Get())
        grid->OnCellClicked([self](int index) {
            if (RankingScreen* s = self.Get()) s->OnCellClicked(index);
        });
    if (engine::Button* guide = RankRewardGuideButton.Get())
        DravoUIExtensions::SetListener(guide->onClick, [self] {
            if (RankingScreen* s = self.Get()) s->OnClickRankRewardGuideButton();
        });
    Show(RankTab, false);
}

void RankingScreen::OnEnter() {
    ScreenBase::OnEnter();
    // subscribed_ keeps a second OnEnter without an OnExit in between from adding the handlers
    // twice.
    if (NetworkManager* net = NetworkManager::Instance(); net != nullptr && !subscribed_) {
        net->Subscribe<C2G::GetRankingInfoRes>(this, &RankingScreen::OnGetRankingInfoRes);
        net->Subscribe<C2G::GetPeriodRankingInfoRes>(this, &RankingScreen::OnGetPeriodRankingInfoRes);
        subscribed_ = true;
    }
    // Both are cleared together: a key left in requestedDatas without its board in the cache would
    // keep Setup from asking for that board again.
    cachedRankingDatas.clear();
    requestedDatas.clear();
    Show(MainPanel, false);
    ForceAllScrollUp();
    // View data that is missing or of another type is replaced by a default Data, since Setup
    // reads the object without a null check.
    auto data = std::dynamic_pointer_cast<Data>(ViewData());
    Setup(data ? data : std::make_shared<Data>());
}

void RankingScreen::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    // Exists() is asked first because this also runs from OnDestroy, when the manager may already
    // be gone.
    if (NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr) {
        net->Unsubscribe<C2G::GetRankingInfoRes>(this, &RankingScreen::OnGetRankingInfoRes);
        net->Unsubscribe<C2G::GetPeriodRankingInfoRes>(this, &RankingScreen::OnGetPeriodRankingInfoRes);
    }
}

void RankingScreen::OnExit() {
    ScreenBase::OnExit();
    Unsubscribe();
}

void RankingScreen::OnDestroy() { Unsubscribe(); }

void RankingScreen::OnDisable() {
    if (PopupMenu_Ranking* menu = MenuButtonPopup.Get()) menu->Close();
}

void RankingScreen::Setup(const std::shared_ptr<Data>& data) {
    SetViewData(data);
    Setup(data->RankCategory, data->ID);
}

// Switches the page to a board. The key is stored in currentCategory and currentId because
// WaitForCurrentBoard reads it from there; the board itself comes from the cache at once or from a
// reply later.
void RankingScreen::Setup(RankingCategory category, std::int32_t id) {
    currentCategory = category;
    currentId = id;
    // Writing the choice back lets a later OnEnter with the same view data open the board seen
    // last.
    if (auto data = std::dynamic_pointer_cast<Data>(ViewData())) {
        data->RankCategory = category;
        data->ID = id;
    }
    // Both parts of the key are compared, because the ranked board and the overall trophy board
    // share ID 0.
    for (const auto& ref : rankingItemElements)
        if (RankingItemElement* element = ref.Get()) Show(element->Highlight, element->Category == category && element->ID == id);

    SessionData* session = Session();
    if (engine::Text* t = RankTabText.Get()) {
        const std::int32_t season = session != nullptr && session->RankGame ? session->RankGame->GetCurrentSeasonIndex() : -1;
        t->SetText(Strings::Get("Rank_RankGame") + " (" + Strings::Format("RakmoarPass_UI_Season_Number", season) + ")");
    }
    const bool rank = category == RankingCategory::Rank;
    if (engine::Text* t = ListTitle.Get())
        t->SetText(Strings::Get(rank ? std::string("Rank_RankPoint") : id != 0 ? PilotBoardTitleKey(id) : std::string("Rank_Notoriety")));
    ShowOf(RankRewardGuideButton, rank);
    if (engine::Text* t = RegionText.Get()) {
        const auto& regions = Tables::Region();
        const RegionTableRow* region = regions && session != nullptr && session->Account ? (*regions)[session->Account->RegionID] : nullptr;
        t->SetText(region == nullptr ? std::string("?")
                                     : Strings::Get(rank ? region->RankLeaderGroupName.view() : region->RankingGroupName.view()));
    }

    if (auto cached = CachedBoard(category, id)) {
        SetView(cached);
        return;
    }
    if (::LoadingIndicator* indicator = LoadingIndicator.Get()) {
        Show(indicator->indicator, true);
        // One routine is enough, as it follows the current key. If board B is picked while A is
        // still loading, the running routine goes on to wait for B, and A's reply only lands in
        // the cache.
        if (!indicator->IsProcessing) indicator->Process(WaitForCurrentBoard(engine::Ref<RankingScreen>(this)));
    }
    // insert reports false for a key that is already there, so going back to a board that is still
    // loading sends no second request.
    if (!requestedDatas.insert({category, id}).second) return;
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    if (rank) {
        net->SendForget(C2G::GetPeriodRankingInfoReq{});
    } else {
        C2G::GetRankingInfoReq req;
        req.pilotMasterID = id;
        net->SendForget(req);
    }
}

// The Ref is passed by value so that the coroutine owns a copy; a reference could dangle after the
// first suspension. The screen is looked up anew each frame, and the routine ends once it is gone.
engine::Routine RankingScreen::WaitForCurrentBoard(engine::Ref<RankingScreen> self) {
    while (true) {
        RankingScreen* screen = self.Get();
        if (screen == nullptr) co_return;
        if (auto cached = screen->CachedBoard(screen->currentCategory, screen->currentId)) {
            screen->SetView(cached);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

std::shared_ptr<const RankingData> RankingScreen::CachedBoard(RankingCategory category, std::int32_t id) const {
    const auto it = cachedRankingDatas.find({category, id});
    return it != cachedRankingDatas.end() ? it->second : nullptr;
}

void RankingScreen::Cache(RankingCategory category, std::int32_t id, const rk::proto::List<PRankingPlayerInfo>& list, std::int32_t selfRank,
                          std::int32_t selfScore) {
    auto board = std::make_shared<RankingData>();
    board->Category = category;
    board->ID = id;
    board->SelfRank = selfRank;
    board->SelfScore = selfScore;
    // An absent list still gives a board, only an empty one, so the wait ends and SetView shows
    // the "Rank_Desc_NoList" text.
    if (list) {
        for (const auto& entry : *list) {
            if (entry)
                board->List.push_back(*entry);
            else
                rk::Log::Warning("[RankingScreen.Cache] board ({}, {}) holds an empty entry; left out", static_cast<int>(category), id);
        }
    }
    cachedRankingDatas[{category, id}] = std::move(board);
}

void RankingScreen::OnGetRankingInfoRes(const C2G::GetRankingInfoRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Warning("[RankingScreen.OnGetRankingInfoRes] board {}: errorCode {}", res.reqPilotMasterID, static_cast<std::int32_t>(res.errorCode));
        return;
    }
    // The key comes from the reply and not from currentId, because another board may have been
    // picked since the request.
    Cache(RankingCategory::Trophy, res.reqPilotMasterID, res.rankingPlayerInfos, res.selfRank, res.selfScore);
}

void RankingScreen::OnGetPeriodRankingInfoRes(const C2G::GetPeriodRankingInfoRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Warning("[RankingScreen.OnGetPeriodRankingInfoRes] errorCode {}", static_cast<std::int32_t>(res.errorCode));
        return;
    }
    // The ranked board is stored under ID 0, the same key that OnCreate gives its button.
    Cache(RankingCategory::Rank, 0, res.rankingPlayerInfos, res.selfRank, res.selfScore);
}

void RankingScreen::SetView(const std::shared_ptr<const RankingData>& data) {
    if (!data) return;
    if (::LoadingIndicator* indicator = LoadingIndicator.Get()) Show(indicator->indicator, false);
    Show(MainPanel, true);
    // rankingListItems mirrors the order of the items given to the grid. OnCellClicked finds the
    // player by index in it, so both must be filled together.
    rankingListItems.clear();
    QelvoScrollItems items;
    for (const PRankingPlayerInfo& player : data->List) {
        auto item = std::make_shared<ListItemData>();
        item->Data = data;
        item->RankingPlayerInfo = player;
        rankingListItems.push_back(item);
        items.push_back(item);
    }
    if (QelvoScrollGridViewExt* grid = RankingScrollGridView.Get()) grid->SetScrollItems(std::move(items));
    ForceRankingScrollUp();
    ShowOf(GuideText, false);
    ShowOf(MyRankingInfo, true);
    if (!isCanvasForceUpdated && RakmoorList && RakmoorList->ActiveInHierarchy()) {
        isCanvasForceUpdated = true;
        if (engine::RectTransform* rect = GetGameObject().GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    if (!data->List.empty()) {
        // A SelfRank of 0 or less means there is no own place to show, so the entry is hidden,
        // though still filled. The leading :: on the next line names the type, which the member of
        // the same name hides inside this class.
        ShowOf(MyRankingInfo, data->SelfRank > 0);
        if (::MyRankingInfo* mine = MyRankingInfo.Get()) mine->Setup(false, data.get());
    } else {
        if (engine::Text* t = GuideText.Get()) {
            t->SetText(Strings::Get("Rank_Desc_NoList"));
            t->GetGameObject().SetActive(true);
        }
        ShowOf(MyRankingInfo, false);
    }
}

void RankingScreen::ForceAllScrollUp() {
    if (engine::ScrollRect* column = RakmoorScrollRect.Get()) column->SetVerticalNormalizedPosition(1);
    ForceRankingScrollUp();
}

void RankingScreen::ForceRankingScrollUp() {
    if (QelvoScrollGridViewExt* grid = RankingScrollGridView.Get()) grid->JumpTo(0, QelvoScrollGridViewExt::Alignment::Middle);
}

void RankingScreen::OnCellClicked(int index) {
    if (index < 0 || index >= static_cast<int>(rankingListItems.size())) {
        rk::Log::Warning("[RankingScreen.OnCellClicked] no item {} of {}", index, rankingListItems.size());
        return;
    }
    // The id is copied now because the list may be refilled while the menu is open; the menu's
    // button then still leads to the player who was clicked.
    const std::int64_t uid = rankingListItems[static_cast<std::size_t>(index)]->RankingPlayerInfo.PlayerUID;
    PopupMenu_Ranking* menu = MenuButtonPopup.Get();
    if (menu == nullptr) return;
    menu->Open();
    if (engine::Button* button = menu->ShowProfileButton.Get()) {
        const engine::Ref<RankingScreen> self(this);
        DravoUIExtensions::SetListener(button->onClick, [self, uid] {
            if (RankingScreen* s = self.Get()) s->GotoProfile(uid);
        });
    }
}

void RankingScreen::OnClickRankRewardGuideButton() { LobbyPages::OpenPopup(ProgressionPopupPaths::RankGameRewardGuide); }

// Only the id is filled in; the other fields of the entry keep their defaults.
void RankingScreen::GotoProfile(std::int64_t playerId) {
    FriendPlayerInfo entry;
    entry.PlayerUID = playerId;
    SocialPages::GotoProfile(entry);
}
