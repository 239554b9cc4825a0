/*
 * Shows the account's recent matches as boards that open and close, with a bubble for sending a
 * friend request to a player. On entry the screen subscribes to the battle log and refreshes it;
 * an update runs Reload, which fetches a pooled board per entry, gives it the match's date as its
 * key and lets it build itself. A board finds its match in the session by that key, picks the
 * players to show, sorts their cards by rank and places them in rows or team bundles. Tapping
 * another player's card goes through the screen to the one shared bubble. Pooled objects have to
 * be handed back through ClearBoard and Clear.
 */
#include "client/Lobby/Screen/BattleLog/BattleLogScreen.h"

#include <algorithm>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/TimeSpan.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/BasicStructure.h"
#include "client/User/BattleLogStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "protocol/C2G/Friend.h"
#include "protocol/records/RecordAccess.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"
#include "tables/UnitTables.h"

namespace {

// Game modes as the match record carries them; cards receive the same value as their battle type.
constexpr std::int16_t kSolo = 1, kDuo = 2, kSquad = 3;

using session_access::Session;
// Gives 0 when there is no session or no basic data.
std::int64_t OwnUid() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}
std::string OwnTag() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->Tag : std::string();
}
std::string Str(const rk::proto::String& s) { return s ? std::string(*s) : std::string(); }
void Toast(const char* key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}
// An empty reference is ignored, so optional parts of a prefab may be left out.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* go = g.Get()) go->SetActive(on);
}
// "12" + the placing's suffix.
std::string Placing(std::int32_t rank) { return std::to_string(rank) + Strings::Get("UI_Placing_" + std::to_string(rank)); }

// An empty name gives null without asking the atlas.
std::shared_ptr<engine::Sprite> UnitSkinSprite(const std::string& name) {
    AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    return atlas != nullptr && !name.empty() ? atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, name) : nullptr;
}

// Sets `go` under `parent` as a UI child at local z 0 and the given scale.
void Place(engine::GameObject& go, engine::GameObject* parent, float scale) {
    go.SetParent(parent, false);
    // Needed because pooled objects may come back inactive: a board switches off the cards that
    // don't fit its rows.
    go.SetActive(true);
    engine::Transform& t = go.GetTransform();
    const engine::Vector3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, p.y, 0});
    t.SetLocalScale({scale, scale, 1});
}

}  // namespace

std::string MatchAgeText(std::int64_t ageTicks) {
    // A negative age, as when the local time is behind the match date, counts as 0 and reads as
    // zero seconds ago.
    const TimeSpan age = TimeSpan::FromTicks(std::max<std::int64_t>(0, ageTicks));
    const std::string d = Strings::Format("UI_Time_Day", age.Days());
    const std::string h = Strings::Format("UI_Time_Hour", age.Hours());
    const std::string m = Strings::Format("UI_Time_Min", age.Minutes());
    const std::string s = Strings::Format("UI_Time_Sec", age.Seconds());
    const std::string a = Strings::Get("UI_Time_Ago");
    // Two units at most are shown. 27 hours gives 1 day 3 hours, 90 minutes gives 1 hour 30
    // minutes, 320 seconds gives 5 minutes 20 seconds, and 45 seconds stands alone. Exactly one
    // hour fails both tests below and reaches the last return as 1 hour 0 minutes.
    if (age.TotalDays() >= 1) return d + " " + h + " " + a;
    if (age.TotalHours() < 1 && age.TotalMinutes() >= 1) return m + " " + s + " " + a;
    if (age.TotalMinutes() < 1) return s + " " + a;
    return h + " " + m + " " + a;
}

// ---- MatchLogIndividualElement -----------------------------------------------------------------

void MatchLogIndividualElement::OnCloned(const engine::CloneMap& map) {
    // The references are grouped by type so that one loop can remap several; a new reference has
    // to join the list of its type, or a copy would keep using the source's object.
    for (auto* r : {&AllyBG, &OpponentBG, &SelectHighlight, &RankFrame, &FirstRank, &SecondRank, &ThirdRank}) *r = map.Remap(*r);
    for (auto* r : {&TierImage, &RakmoorThumbnail, &RobotImage}) *r = map.Remap(*r);
    for (auto* r : {&RankText, &LevelText, &UserNameText}) *r = map.Remap(*r);
    Button = map.Remap(Button);
}

bool MatchLogIndividualElement::IsMine() const { return UID == OwnUid(); }

// Fills a card that may have shown another player before, so each part is set or switched off
// again. It has to run before SetBackgroundByTeamID and OnClicked, which read the BattleType,
// TeamID and UID stored here.
void MatchLogIndividualElement::SetPlayerInfo(std::int16_t battleType, std::int32_t teamId, const UIPlayerBattleHistory& player) {
    // Kept whole because the bubble later reads isAi from it.
    PlayerData = player;
    BattleType = battleType;
    Rank = player.rank;
    TeamID = teamId;
    UID = player.playerUID;
    // Places 1 to 3 have objects of their own, and from 4 on the text is used: rank 2 lights
    // SecondRank alone, rank 12 shows the text alone. A rank of 0 shows neither.
    if (engine::Text* t = RankText.Get()) {
        t->GetGameObject().SetActive(Rank >= 4);
        if (Rank >= 4) t->SetText(Placing(Rank));
    }
    Show(FirstRank, Rank == 1);
    Show(SecondRank, Rank == 2);
    Show(ThirdRank, Rank == 3);
    const auto& pilots = Tables::Pilot();
    const auto& robots = Tables::Robot();
    const PilotTableRow* pilot = pilots ? pilots->GetByUnitId(player.pilotMasterID) : nullptr;
    const RobotTableRow* robot = robots ? (*robots)[player.robotMasterID] : nullptr;
    // An unknown pilot or robot clears the picture, so that a reused card doesn't keep the one of
    // its previous player.
    if (engine::Image* i = RakmoorThumbnail.Get()) i->SetSprite(pilot != nullptr ? UnitSkinSprite(std::string(pilot->Thumbnail)) : nullptr);
    if (engine::Image* i = RobotImage.Get()) i->SetSprite(robot != nullptr ? UnitSkinSprite(std::string(robot->Icon)) : nullptr);
    if (engine::Image* i = TierImage.Get()) {
        std::shared_ptr<engine::Sprite> tier;
        const auto& leagues = Tables::TrophyLeague();
        if (leagues)
            if (const TrophyLeagueTableRow* league = TrophyLeagueTableExtension::FindCompletedLeague(*leagues, player.trophy, player.pilotMasterID)) {
                // The icon lookup can throw for a league it has no icon for. Catching it here
                // leaves the tier picture empty and lets the level and name below still be filled.
                try {
                    tier = Utilities::Unit::GetLeagueIcon(league->League, player.pilotMasterID, false);
                } catch (const std::out_of_range& e) {
                    rk::Log::Warning("[MatchLogIndividualElement.SetPlayerInfo] {}", e.what());
                }
            }
        i->SetSprite(tier);
    }
    if (engine::Text* t = LevelText.Get()) t->SetText(std::to_string(player.pilotLevel));
    if (engine::Text* t = UserNameText.Get()) {
        t->SetText(Str(player.name));
        // Both colours are assigned, since a reused card may still have the other one.
        t->SetColor(IsMine() ? myTextColor : otherTextColor);
    }
}

void MatchLogIndividualElement::SetBackgroundByTeamID(std::int32_t localPlayerTeamID) {
    Show(AllyBG, false);
    Show(OpponentBG, false);
    // In team modes the whole own team gets the ally background. In other modes just the account's
    // own card does, and the team id is not looked at.
    const bool ally = BattleType == kDuo || BattleType == kSquad ? TeamID == localPlayerTeamID : IsMine();
    Show(ally ? AllyBG : OpponentBG, true);
}

// Works through the active screen, because the bubble belongs to it and not to the card. A tap
// that arrives when the screen is gone or hidden does nothing.
void MatchLogIndividualElement::OnClicked() {
    UIController* ui = UIController::Instance();
    BattleLogScreen* screen = ui != nullptr ? ui->GetScreen<BattleLogScreen>() : nullptr;
    if (screen == nullptr || !screen->GetGameObject().ActiveInHierarchy()) return;
    if (IsMine()) {
        Toast("System_BattleLog_Me");
        return;
    }
    screen->ShowToastPopup(*this);
}

// ---- SquadBundle -------------------------------------------------------------------------------

void SquadBundle::OnCloned(const engine::CloneMap& map) {
    for (auto* r : {&FirstRank, &SecondRank, &ThirdRank, &SquadList}) *r = map.Remap(*r);
    BundleRect = map.Remap(BundleRect);
    RankText = map.Remap(RankText);
}

// Sets up the frame around one team's cards. The rank is that of the team's first card, which
// stands for the whole team.
void SquadBundle::SetSquadBundle(std::int32_t rank, std::int16_t gameMode) {
    if (engine::RectTransform* rect = BundleRect.Get()) {
        const engine::Vector2 size = rect->SizeDelta();
        // Three cards need 900 and two need 600, which is 300 per card; the height stays as the
        // prefab has it.
        rect->SetSizeDelta({gameMode == kSquad ? 900.0f : 600.0f, size.y});
    }
    if (engine::Text* t = RankText.Get()) {
        t->GetGameObject().SetActive(rank >= 4);
        if (rank >= 4) t->SetText(Placing(rank));
    }
    Show(FirstRank, rank == 1);
    Show(SecondRank, rank == 2);
    Show(ThirdRank, rank == 3);
}

// ---- MatchLogBoard -----------------------------------------------------------------------------

void MatchLogBoard::OnCloned(const engine::CloneMap& map) {
    GameModeIcon = map.Remap(GameModeIcon);
    for (auto* r : {&GameModeText, &RankText, &MatchDateText}) *r = map.Remap(*r);
    ExpandButton = map.Remap(ExpandButton);
    ExpandButtonImage = map.Remap(ExpandButtonImage);
    CollapseButtonImage = map.Remap(CollapseButtonImage);
    Layout = map.Remap(Layout);
    PlayerInfoList = map.Remap(PlayerInfoList);
}

void MatchLogBoard::OnCreate() {
    // The listener holds a reference that it checks on each click instead of a bare pointer, so a
    // click after the board is gone does nothing. The other listeners and callbacks here do the
    // same.
    const engine::Ref<MatchLogBoard> self(this);
    if (engine::Button* b = ExpandButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (MatchLogBoard* board = self.Get()) board->OnExpandClicked();
        });
}

void MatchLogBoard::OnExpandClicked() {
    isExpanded = !isExpanded;
    if (engine::Image* i = ExpandButtonImage.Get()) i->GetGameObject().SetActive(!isExpanded);
    if (engine::Image* i = CollapseButtonImage.Get()) i->GetGameObject().SetActive(isExpanded);
    // The board is rebuilt from the session's record, not just resized, because the set of players
    // shown, the number of rows and the scales differ between the two states.
    UpdateMatchLogBoard(isExpanded);
    // Closing makes the board much shorter and could leave the list scrolled elsewhere, so the
    // screen centres on it. This comes after the rebuild, which has already set the new height.
    if (!isExpanded) {
        UIController* ui = UIController::Instance();
        BattleLogScreen* screen = ui != nullptr ? ui->GetScreen<BattleLogScreen>() : nullptr;
        if (screen != nullptr) screen->ResetFocus(GetGameObject().GetRectTransform());
    }
}

// Hands objects back from the inside out: the ellipsis and cards, then the bundles around them,
// then the rows. Emptying the lists afterwards makes a second call harmless, as nothing is
// released twice.
void MatchLogBoard::ClearBoard() {
    if (engine::GameObject* e = MatchLogEllipsis.Get()) InstancePool::Release(e);
    MatchLogEllipsis.Reset();
    for (auto& c : MatchLogIndividualElements)
        if (MatchLogIndividualElement* card = c.Get()) InstancePool::Release(&card->GetGameObject());
    for (auto& b : SquadBundles)
        if (SquadBundle* bundle = b.Get()) InstancePool::Release(&bundle->GetGameObject());
    for (auto& r : RowItems)
        if (MatchLogBoardRowItem* row = r.Get()) InstancePool::Release(&row->GetGameObject());
    MatchLogIndividualElements.clear();
    SquadBundles.clear();
    RowItems.clear();
    targetTransform.Reset();
}

// Expects assignedMatchRoomName to be set first: despite its name it holds the ticks of the
// match's date. The work runs in a fixed order: find the match, collect its players and the own
// placing, choose and fetch cards, make rows, sort, place, resize.
void MatchLogBoard::UpdateMatchLogBoard(bool expand) {
    ClearBoard();
    isExpanded = expand;
    SessionData* session = Session();
    const UITeamBattleHistory* match = nullptr;
    if (session != nullptr && session->BattleLog)
        for (const UITeamBattleHistory& entry : session->BattleLog->Entries)
            if (entry.regDate.ticks == assignedMatchRoomName) {
                match = &entry;
                break;
            }
    // The old content is already released at this point, so a board whose match has left the log
    // stays empty.
    if (match == nullptr) {
        rk::Log::Warning("[MatchLogBoard.UpdateMatchLogBoard] no match of date {}", assignedMatchRoomName);
        return;
    }
    const std::int16_t mode = match->gameMode;
    std::vector<UIPlayerBattleHistory> players;
    ownPlacing_ = 0;
    const std::string tag = OwnTag();
    for (const auto& [team, list] : rk::proto::OrDefault(match->playerBattleHistoryMap))
        for (const auto& player : rk::proto::OrDefault(list)) {
            // Empty player entries are skipped. The others are all collected before any card is
            // made, because the choice below depends on the own placing, which may turn up last.
            if (!player) continue;
            players.push_back(*player);
            // The own entry is recognised by its tag here, while the cards compare the player's
            // UID. An own placing of 0 means that no entry matched.
            if (Str(player->playerTag) == tag) {
                ownPlacing_ = player->rank;
                myTeamID = team;
            }
        }
    // Squad matches are laid out as duo matches with groups of three.
    const bool grouped = mode == kDuo || mode == kSquad;
    const int groupSize = mode == kSquad ? 3 : 2;
    // Open boards have 3 rows of 6, room for 18 cards. Closed boards have one row, with 5 places
    // in solo and 6 in the team modes.
    if (mode == kSolo) {
        rowCount = expand ? 3 : 1;
        maximumItemsPerRow = expand ? 6 : 5;
    } else if (grouped) {
        rowCount = expand ? 3 : 1;
        maximumItemsPerRow = 6;
    }
    const std::int64_t me = OwnUid();
    for (const UIPlayerBattleHistory& p : players) {
        bool shown = true;
        // A closed solo board shows five cards: with an own placing of 3 these are ranks 1 to 5,
        // and with 9 they are ranks 1 to 4 plus the own card. A closed team board lets through
        // ranks 1 to 3 when the own team is among them; with an own placing of 7 it takes the
        // winners and the own team. The row's size can cut this further during placing.
        if (!expand) {
            if (mode == kSolo)
                shown = p.rank <= maximumItemsPerRow - (ownPlacing_ > maximumItemsPerRow ? 1 : 0) || p.playerUID == me;
            else if (grouped)
                shown = p.rank <= (ownPlacing_ <= 3 ? 3 : 1) || p.team == myTeamID;
        }
        if (!shown) continue;
        // Fetched without a parent, since the row or bundle it belongs to is known only after
        // sorting.
        auto* card = InstancePool::Fetch<MatchLogIndividualElement>(MatchLogIndividualElement::ResourcePath, InstancePool::Category::Outgame);
        // The cards fetched so far are already in the list, so the next ClearBoard releases them.
        if (card == nullptr) {
            rk::Log::Error("[MatchLogBoard.UpdateMatchLogBoard] no card at {}", MatchLogIndividualElement::ResourcePath);
            return;
        }
        card->SetPlayerInfo(mode, p.team, p);
        MatchLogIndividualElements.emplace_back(card);
    }
    // Ranked is told apart for solo alone, by a gameKind of 2. Duo and squad share one icon and
    // differ in the text.
    if (mode == kSolo || grouped) {
        const bool rank = mode == kSolo && match->gameKind == 2;
        if (engine::Image* i = GameModeIcon.Get())
            i->SetSprite(mode == kSolo ? (rank ? GameModeSoloRankIcon : GameModeSoloIcon) : GameModelDuoIcon);
        if (engine::Text* t = GameModeText.Get())
            t->SetText(Strings::Get(mode == kSolo ? (rank ? "ModeName_5" : "ButtonMode_Solo") : mode == kDuo ? "ButtonMode_Duo" : "ButtonMode_Squad"));
    }
    // A match the account is not found in (bad data) shows no placing.
    if (engine::Text* t = RankText.Get()) t->SetText(ownPlacing_ > 0 ? Placing(ownPlacing_) : std::string());
    if (engine::Text* t = MatchDateText.Get()) {
        // The session can't be null here, because the match was found in it. Without a time source
        // the match's own date is used, which gives an age of 0.
        const std::int64_t now = session->Time ? session->Time->UtcNow().Ticks() : match->regDate.ticks;
        t->SetText(MatchAgeText(now - match->regDate.ticks));
    }
    const bool expandedSolo = expand && mode == kSolo;
    // The negative spacing lets the three rows of an open solo board overlap by 20; their cards
    // are also drawn at 0.9 scale.
    if (engine::VerticalLayoutGroup* layout = Layout.Get()) layout->spacing = expandedSolo ? -20.0f : 40.0f;
    for (int r = 0; r < rowCount; ++r) {
        auto* row = InstancePool::Fetch<MatchLogBoardRowItem>(MatchLogBoardRowItem::ResourcePath, InstancePool::Category::Outgame,
                                                             PlayerInfoList.Get());
        // With fewer rows than planned the board still works: placing stops at the rows that exist
        // and the cards left over are switched off.
        if (row == nullptr) break;
        Place(row->GetGameObject(), PlayerInfoList.Get(), 1);
        if (engine::RectTransform* rect = row->GetGameObject().GetRectTransform()) rect->SetSizeDelta({1120, 150});
        // A pooled row may already carry a layout element from an earlier use, so one is added
        // only when it is missing.
        auto& element = GameObjectExtensions::GetOrAddComponent<engine::LayoutElement>(row->GetGameObject());
        element.preferredHeight = 150;
        element.preferredWidth = 1120;
        if (engine::HorizontalLayoutGroup* h = row->Layout.Get()) {
            h->childAlignment = mode == kSolo ? engine::TextAnchor::MiddleCenter : engine::TextAnchor::UpperCenter;
            h->spacing = expandedSolo ? 20.0f : 40.0f;
            // With expanding and size control off, the layout group just positions the cards and
            // bundles and leaves them at their own size.
            h->childForceExpandWidth = false;
            h->childForceExpandHeight = false;
            h->childControlWidth = false;
            h->childControlHeight = false;
        }
        RowItems.emplace_back(row);
    }
    // The sort has to be stable. Players were collected team by team, so team mates with the same
    // rank stay next to each other, and the grouping below relies on that when it cuts the list
    // into twos or threes.
    std::stable_sort(MatchLogIndividualElements.begin(), MatchLogIndividualElements.end(),
                     [](const engine::Ref<MatchLogIndividualElement>& a, const engine::Ref<MatchLogIndividualElement>& b) {
                         return a->Rank < b->Rank;
                     });
    const engine::Ref<MatchLogBoard> self(this);
    std::size_t placed = 0;
    for (std::size_t i = 0; i < MatchLogIndividualElements.size(); ++i) {
        MatchLogIndividualElement* card = MatchLogIndividualElements[i].Get();
        // With 6 per row, card 7 goes to row 1 as its second card. The lower bound of 1 prevents a
        // division by zero.
        const std::size_t rowIndex = i / static_cast<std::size_t>(std::max(1, maximumItemsPerRow));
        if (rowIndex >= RowItems.size()) break;
        engine::GameObject* row = &RowItems[rowIndex]->GetGameObject();
        if (mode == kSolo) {
            targetTransform = engine::Ref<engine::GameObject>(row);
        } else if (grouped) {
            // A new bundle starts at cards 0, 2, 4 in duo and 0, 3, 6 in squad; the cards after it
            // go to the same target until the next start. As 6 divides by both sizes, no team is
            // split between two rows.
            if (i % static_cast<std::size_t>(groupSize) == 0) {
                auto* bundle = InstancePool::Fetch<SquadBundle>(SquadBundle::ResourcePath, InstancePool::Category::Outgame);
                if (bundle != nullptr) {
                    bundle->SetSquadBundle(card->Rank, mode);
                    Place(bundle->GetGameObject(), row, expand ? 0.9f : 0.95f);
                    SquadBundles.emplace_back(bundle);
                    targetTransform = bundle->SquadList;
                }
            }
        } else {
            targetTransform = engine::Ref<engine::GameObject>(row);
        }
        Place(card->GetGameObject(), targetTransform.Get(), expandedSolo ? 0.9f : 1.0f);
        card->GetGameObject().SetSiblingIndex(static_cast<int>(i));
        // Has to follow SetPlayerInfo, and uses the team id found while the players were
        // collected.
        card->SetBackgroundByTeamID(myTeamID);
        if (engine::Button* b = card->Button.Get()) {
            const engine::Ref<MatchLogIndividualElement> ref(card);
            DravoUIExtensions::SetListener(b->onClick, [ref] {
                if (MatchLogIndividualElement* c = ref.Get()) c->OnClicked();
            });
        }
        ++placed;
        // Marks the gap in the ranks on a closed board. In solo with an own placing of 9, the
        // fifth card is the own one, and the dots take index 4 and push it one further, right
        // after rank 4. In duo they take index 1 of the row, behind the winners' bundle and ahead
        // of the own one that follows. Squad boards get none.
        const bool ellipsis = !expand && ((mode == kSolo && ownPlacing_ >= 6 && i == 4) || (mode == kDuo && ownPlacing_ >= 4 && i == 1));
        if (ellipsis && !MatchLogEllipsis) {
            engine::GameObject* dots = InstancePool::Fetch(EllipsisPath, InstancePool::Category::Outgame, row);
            if (dots != nullptr) {
                Place(*dots, row, 1);
                dots->SetSiblingIndex(mode == kSolo ? 4 : 1);
                MatchLogEllipsis = engine::Ref<engine::GameObject>(dots);
            }
        }
    }
    // Cards beyond the rows stay pooled out of sight.
    for (std::size_t i = placed; i < MatchLogIndividualElements.size(); ++i)
        if (MatchLogIndividualElement* card = MatchLogIndividualElements[i].Get()) card->GetGameObject().SetActive(false);
    // Puts the own card at the front of its bundle. It comes after the loop above, which assigns
    // sibling indexes and would undo it.
    if (mode == kSquad)
        for (auto& c : MatchLogIndividualElements)
            if (MatchLogIndividualElement* card = c.Get(); card && card->IsMine()) card->GetGameObject().SetAsFirstSibling();
    // Sized at once, so that a caller that scrolls to the board finds its new height, and once
    // more at the end of the frame, when this frame's layout changes have been made.
    ResizeBoard();
    StartRoutine(ResizeAtEndOfFrame(), "ResizeBoard");
}

void MatchLogBoard::ResizeBoard() {
    engine::RectTransform* rect = GetGameObject().GetRectTransform();
    engine::VerticalLayoutGroup* layout = Layout.Get();
    if (rect == nullptr || layout == nullptr) return;
    if (engine::RectTransform* content = layout->GetGameObject().GetRectTransform()) {
        // The rebuild has to come first, or the preferred size would still be that of the previous
        // content.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
        const float height = engine::LayoutUtility::GetPreferredSize(*content, 1);
        // The height goes to the board's own rectangle and to its layout element, so that a layout
        // around the board reserves the same space. Axis 1 is the vertical one.
        rect->SetSizeDelta({rect->SizeDelta().x, height});
        auto& element = GameObjectExtensions::GetOrAddComponent<engine::LayoutElement>(GetGameObject());
        element.preferredHeight = height;
    }
}

engine::Routine MatchLogBoard::ResizeAtEndOfFrame() {
    co_await engine::WaitEndOfFrame{};
    ResizeBoard();
}

// ---- BattleLogToastPopup -----------------------------------------------------------------------

void BattleLogToastPopup::OnCloned(const engine::CloneMap& map) {
    // The base class remaps its own references first; leaving the call out would keep the copy
    // tied to the source's bubble parts.
    GuideBubble::OnCloned(map);
    SendFriendRequestButton = map.Remap(SendFriendRequestButton);
    SpeechBubbleImage = map.Remap(SpeechBubbleImage);
    SendFriendRequestButtonText = map.Remap(SendFriendRequestButtonText);
}

void BattleLogToastPopup::OnCreate() {
    IsInsideInteractable = true;
    const engine::Ref<BattleLogToastPopup> self(this);
    if (engine::Button* b = SendFriendRequestButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            BattleLogToastPopup* p = self.Get();
            if (p == nullptr) return;
            // One button has two uses: it sends the request while that is possible and just closes
            // the bubble for someone who is already a friend.
            if (p->isInteractable)
                p->SendFriendRequest();
            else
                p->Close();
        });
}

// Prepares the bubble for a card. The UID is kept apart from the card reference, so the request
// still knows its player if the card is gone by then.
void BattleLogToastPopup::SetToastPopup(MatchLogIndividualElement& element) {
    TargetMatchLogIndividualElement = engine::Ref<MatchLogIndividualElement>(&element);
    targetUID = element.UID;
    SessionData* session = Session();
    // Without a session or friend data the player counts as no friend, and the request is offered.
    const bool isFriend = session != nullptr && session->Friend && session->Friend->TryGetFriend(targetUID) != nullptr;
    if (engine::Text* t = SendFriendRequestButtonText.Get())
        t->SetText(Strings::Get(isFriend ? "Btn_FriendRequest_Friend" : "Btn_FriendRequest_Send"));
    isInteractable = !isFriend;
}

void BattleLogToastPopup::Close() { GetGameObject().SetActive(false); }

void BattleLogToastPopup::SendFriendRequest() {
    const engine::Ref<BattleLogToastPopup> self(this);
    MatchLogIndividualElement* target = TargetMatchLogIndividualElement.Get();
    if (target != nullptr && target->PlayerData.isAi) {
        // AI players get no request; the bubble waits 0.1 seconds behind the transparent loading
        // layer and closes. The reference is passed as a parameter and not captured, because a
        // coroutine copies its parameters into its frame, while the captures would end with the
        // temporary lambda.
        TransparentLoading::Process([](engine::Ref<BattleLogToastPopup> bubble) -> engine::Routine {
            co_await engine::WaitForSeconds(0.1);
            if (BattleLogToastPopup* b = bubble.Get()) b->Close();
        }(self));
        return;
    }
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::RequestFriendReq req;
    req.playerUID = OwnUid();
    req.friendPlayerUID = targetUID;
    // Two refusals have a message of their own here. The bubble closes on any reply, provided it
    // still exists.
    NetworkManagerExtensions::SendWithBlocking<C2G::RequestFriendRes>(*net, req, [self](const C2G::RequestFriendRes& res) {
        if (res.errorCode == MsgErrorCode::PLAYER_FRIEND_ALREADY_FRIEND) Toast("FriendRequestFail_UI_Desc7");
        if (res.errorCode == MsgErrorCode::PLAYER_FRIEND_FULL_FRIEND_REQUESTED) Toast("System_BattleLog_RequestFull");
        if (BattleLogToastPopup* b = self.Get()) b->Close();
    });
}

// True in the frame in which the primary button goes down while the bubble is visible. The
// pointer's position is not considered, so a press on the bubble counts too.
bool BattleLogToastPopup::IsUnfocused() const {
    return GetEngine().GetInput().GetMouseButtonDown(0) && GetGameObject().ActiveInHierarchy();
}

// Runs each frame so that the bubble follows its card while the list scrolls. Without a card it
// stays where it is.
void BattleLogToastPopup::OnLateUpdate() {
    MatchLogIndividualElement* target = TargetMatchLogIndividualElement.Get();
    if (target == nullptr) return;
    const int sibling = target->GetGameObject().GetSiblingIndex();
    // The first card in its parent has the bubble on its right, and the others have it on their
    // left.
    const bool first = sibling == 0;
    if (engine::Image* image = SpeechBubbleImage.Get()) {
        const engine::Vector3 s = image->GetTransform().LocalScale();
        // Going through the absolute value keeps the mirroring stable; just negating the scale
        // would flip the picture back and forth every frame.
        image->GetTransform().SetLocalScale({first ? -std::abs(s.x) : std::abs(s.x), s.y, s.z});
    }
    // The pivot moves to the edge that faces the card, so the bubble extends away from it whatever
    // its width.
    if (engine::RectTransform* rect = GetGameObject().GetRectTransform()) rect->SetPivot({first ? 0.0f : 1.0f, 0.5f});
    float canvasScale = 1;
    if (engine::RectTransform* own = GetGameObject().GetRectTransform())
        if (engine::Canvas* canvas = own->DrivingCanvas()) canvasScale = canvas->GetTransform().LossyScale().x;
    // The first part grows with the card's scale and the second with the canvas alone. A card at
    // 0.9 on a canvas at 1 gives 119.7 + 35 = 154.7.
    const float offset = target->GetTransform().LossyScale().x * 133 + canvasScale * 35;
    const engine::Vector3 at = target->GetTransform().Position();
    GetTransform().SetPosition({at.x + (first ? offset : -offset), at.y, at.z});
}

// ---- BattleLogScreen ---------------------------------------------------------------------------

void BattleLogScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    LoadingIndicator = map.Remap(LoadingIndicator);
    ScrollRect = map.Remap(ScrollRect);
    ScrollRectEnsureVisible = map.Remap(ScrollRectEnsureVisible);
    MatchLogListTransform = map.Remap(MatchLogListTransform);
    BattleLogUnavailableText = map.Remap(BattleLogUnavailableText);
    BattleLogToastPopup = map.Remap(BattleLogToastPopup);
}

void BattleLogScreen::OnEnter() {
    ScreenBase::OnEnter();
    SessionData* session = Session();
    if (session == nullptr || !session->BattleLog) return;
    const engine::Ref<BattleLogScreen> self(this);
    // Dropping the old link first keeps a repeated entry from leaving two subscriptions, which
    // would reload twice per update. The new one is made before the refresh starts, so its reply
    // can't be missed.
    updateLink_.Unsubscribe();
    updateLink_ = session->BattleLog->OnUpdate.SubscribeLinked([self] {
        if (BattleLogScreen* s = self.Get()) s->Reload();
    });
    // The leading colons name the type, which the member of the same name hides here. Without an
    // indicator a plain routine awaits the refresh, again with the task passed as a parameter so
    // that it lives in the coroutine's frame.
    if (::LoadingIndicator* indicator = LoadingIndicator.Get())
        indicator->Process(session->BattleLog->Refresh());
    else
        StartRoutine([](tasks::Task<C2G::QueryBattleHistoryRes> task) -> engine::Routine { co_await task; }(session->BattleLog->Refresh()));
}

void BattleLogScreen::OnExit() {
    ScreenBase::OnExit();
    updateLink_.Unsubscribe();
    // The scroll position is read before Clear takes the boards away, since it is relative to the
    // content's height. Reload restores it on the next visit.
    if (auto data = std::dynamic_pointer_cast<Data>(ViewData()))
        if (engine::ScrollRect* scroll = ScrollRect.Get()) data->CurrentScrollY = scroll->VerticalNormalizedPosition();
    Clear();
}

// Covers a screen that is destroyed without having been left.
void BattleLogScreen::OnDestroy() { updateLink_.Unsubscribe(); }

void BattleLogScreen::Clear() {
    for (auto& b : matchLogBoards)
        if (MatchLogBoard* board = b.Get()) {
            // The board gives back its cards, bundles and rows before it is released itself;
            // otherwise they would go to the pool inside it.
            board->ClearBoard();
            InstancePool::Release(&board->GetGameObject());
        }
    matchLogBoards.clear();
}

void BattleLogScreen::Reload() {
    auto data = std::dynamic_pointer_cast<Data>(ViewData());
    // The scroll value takes effect at the end of the frame, after the boards below are built, so
    // it can be requested up front. 1 is the top of the list and serves when nothing was stored.
    ForceSetScroll(data != nullptr ? data->CurrentScrollY : 1);
    // Every list replaces the boards shown: a reply of an earlier visit arriving late draws the
    // same list again instead of a second board per match.
    Clear();
    if (engine::Text* t = BattleLogUnavailableText.Get()) t->GetGameObject().SetActive(false);
    SessionData* session = Session();
    // A missing session, missing log data and an empty list all end in the same notice.
    if (session == nullptr || !session->BattleLog || session->BattleLog->Entries.empty()) {
        if (engine::Text* t = BattleLogUnavailableText.Get()) t->GetGameObject().SetActive(true);
        return;
    }
    for (const UITeamBattleHistory& entry : session->BattleLog->Entries) {
        auto* board = InstancePool::Fetch<MatchLogBoard>(MatchLogBoard::ResourcePath, InstancePool::Category::Outgame,
                                                         MatchLogListTransform.Get());
        // The boards made so far stay visible and in the list, so the next Clear still releases
        // them.
        if (board == nullptr) {
            rk::Log::Error("[BattleLogScreen.Reload] no board at {}", MatchLogBoard::ResourcePath);
            return;
        }
        Place(board->GetGameObject(), MatchLogListTransform.Get(), 1);
        // The key has to be set before the update, which searches the session for it. A reload
        // shows its boards closed, even those that were open before.
        board->assignedMatchRoomName = entry.regDate.ticks;
        board->UpdateMatchLogBoard(false);
        matchLogBoards.emplace_back(board);
    }
}

void BattleLogScreen::ForceSetScroll(float y) {
    // Waits for the end of the frame because a normalized position means little until the content
    // has its new height. The scroll reference and value are parameters so that they outlive the
    // lambda.
    StartRoutine([](engine::Ref<engine::ScrollRect> scroll, float value) -> engine::Routine {
        co_await engine::WaitEndOfFrame{};
        if (engine::ScrollRect* s = scroll.Get()) s->SetVerticalNormalizedPosition(value);
    }(ScrollRect, y));
}

void BattleLogScreen::ShowToastPopup(MatchLogIndividualElement& element) {
    ::BattleLogToastPopup* bubble = BattleLogToastPopup.Get();
    if (bubble == nullptr) return;
    // The bubble gets its player and its card before it is activated, so it doesn't appear with
    // the text of the previous one. OnLateUpdate then puts it beside the card.
    bubble->SetToastPopup(element);
    bubble->SetBubble(&element.GetGameObject());
    bubble->GetGameObject().SetActive(true);
}

void BattleLogScreen::ResetFocus(const engine::RectTransform* target) {
    // Without the helper component the list just keeps its scroll position.
    if (::ScrollRectEnsureVisible* ensure = ScrollRectEnsureVisible.Get()) ensure->CenterOnItem(target);
}
