/*
 * Fills the ranked game page from the account model and sends the player's reward claims. Entry
 * and server pushes take the same path: SetData copies the season info and finds its table row,
 * SetUICommon draws the parts common to both states and hands over to SetSeasonOn or SetSeasonOff,
 * then SetMissionList fills the two slot lists. The player's own rank comes separately, through
 * UpdateRankRelatedInfo, which the model's rank event or a usable cached rank triggers. seasonInfo
 * and seasonTableRow are shared by the drawing methods, so SetData has to run before them.
 */
#include "client/Lobby/Screen/RankGame/RankGameScreen.h"

#include <algorithm>
#include <exception>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/ClientUtilities.h"
#include "client/System/Utilities/UtilitiesLeague.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/RectTransform.h"
#include "protocol/C2G/Matchmaking.h"
#include "tables/Tables.h"

namespace {

// Gives null when there is no session or it holds no ranked data. Callers ask again each time
// instead of keeping the pointer, and leave the page untouched on null.
SessionData::RankGameStructure* ScreenRank() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->RankGame.get() : nullptr;
}

// Seconds from the server's now to `target`; a target in the past (or the zero date of a
// missing row) gives 0.
double SecondsUntil(const rk::tables::DateTime& target) {
    // Without a session or its clock there is no server time to compare with, so the result is 0,
    // the same as for a target already past.
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr || !session->Time) return 0;
    const std::int64_t ticks = target.UtcTicks() - session->Time->UtcNow().UtcTicks();
    // The division is done in double, so fractions of a second survive: a target one and a half
    // times TicksPerSecond ahead gives 1.5.
    return ticks > 0 ? static_cast<double>(ticks) / static_cast<double>(rk::tables::DateTime::TicksPerSecond) : 0;
}

// Both overloads accept null, so a page whose prefab leaves a reference unset skips that part.
void ShowPart(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
void ShowPart(engine::Component* c, bool on) {
    if (c != nullptr) c->GetGameObject().SetActive(on);
}

// RankGameScreen has its own Rebuild() that hides this name inside the class, so its methods must
// call this one as ::Rebuild.
void Rebuild(engine::GameObject* go) {
    if (go != nullptr)
        if (auto* rect = go->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// The tier picture and name of a point value; false (logged, nothing set) below every tier.
bool SetTier(std::int32_t points, engine::Text* name, engine::Image* picture) {
    // The tier lookup reports points it cannot place by throwing. Catching it here keeps one bad
    // value from cutting short the rest of the page's set-up. Either target may be null, which
    // lets a caller set the picture alone.
    try {
        const std::string key = Utilities::GetRankGameTierName(points);
        if (name != nullptr) name->SetText(Strings::Get(key));
        if (picture != nullptr) picture->SetSprite(Utilities::GetRankGameTierSprite(points));
        return true;
    } catch (const std::exception& e) {
        rk::Log::Warning("[RankGameScreen.SetTier] no tier for {} points: {}", points, e.what());
        return false;
    }
}

}  // namespace

void RankGameScreen::OnEnter() {
    ScreenBase::OnEnter();
    SetData();
    SetMissionList();
    // Tells the server that the player is now on the ranked page; no reply is handled here.
    if (NetworkManager* net = NetworkManager::Instance()) {
        C2G::MoveSceneLocationReq req;
        req.locationType = LocationType::RankGame;
        net->SendForget(req);
    }
    // Dropping the old link first keeps one subscription at a time, even if the page is entered
    // again without an exit between. The callback holds a Ref and tests it, so an event arriving
    // after the page is gone does nothing.
    rankLink_.Unsubscribe();
    if (SessionData::RankGameStructure* rank = ScreenRank()) {
        const engine::Ref<RankGameScreen> self(this);
        rankLink_ = rank->OnMyRankUpdated.SubscribeLinked([self] {
            if (self) self->UpdateRankRelatedInfo();
        });
    }
}

void RankGameScreen::OnExit() {
    ScreenBase::OnExit();
    rankLink_.Unsubscribe();
}

void RankGameScreen::OnDestroy() { rankLink_.Unsubscribe(); }

// The push subscriptions follow enable and disable, while the rank link follows enter and exit.
// subscribed_ prevents a double registration; with no network manager it stays false, so a later
// enable tries again.
void RankGameScreen::OnEnable() {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr || subscribed_) return;
    net->Subscribe<C2G::ChangeRankGameWeekMissionSig>(this, &RankGameScreen::OnChangeRankGameWeekMissionSig);
    net->Subscribe<C2G::ChangeRankGameSeasonSig>(this, &RankGameScreen::OnChangeRankGameSeasonSig);
    subscribed_ = true;
}

// The flag is cleared even when the network manager no longer exists, so the next enable registers
// afresh with whichever manager is there then.
void RankGameScreen::OnDisable() {
    if (!subscribed_) return;
    if (NetworkManager::Exists())
        if (NetworkManager* net = NetworkManager::Instance()) {
            net->Unsubscribe<C2G::ChangeRankGameWeekMissionSig>(this, &RankGameScreen::OnChangeRankGameWeekMissionSig);
            net->Unsubscribe<C2G::ChangeRankGameSeasonSig>(this, &RankGameScreen::OnChangeRankGameSeasonSig);
        }
    subscribed_ = false;
}

// A push rebuilds the page from the account model, which has taken the push already.
void RankGameScreen::OnChangeRankGameWeekMissionSig(const C2G::ChangeRankGameWeekMissionSig&) { Rebuild(); }
void RankGameScreen::OnChangeRankGameSeasonSig(const C2G::ChangeRankGameSeasonSig&) { Rebuild(); }

// SetData selects the weekly tab, so a push that arrives while the season tab is open takes the
// player back to the weekly missions.
void RankGameScreen::Rebuild() {
    SetData();
    SetMissionList();
}

void RankGameScreen::SetData() {
    SessionData::RankGameStructure* rank = ScreenRank();
    if (rank == nullptr) return;
    // This is a copy, so the page draws from one consistent snapshot until the next SetData.
    // Claims read the season id from the live model instead.
    seasonInfo = rank->RankGameSeasonInfo;
    const auto& seasons = Tables::RankSeason();
    // An unloaded table and an unknown season id both end as null here, and the methods that need
    // the row test for that.
    seasonTableRow = seasons ? (*seasons)[seasonInfo.seasonMasterID] : nullptr;
    if (seasonTableRow == nullptr) {
        rk::Log::Warning("[RankGameScreen.SetData] no ranked season row {}; the season part stays as it was", seasonInfo.seasonMasterID);
        return;
    }
    isWeeklyMissionTab = true;
    SetUICommon(rank->IsSeasonOn());
}

// Draws what both season states share, then the state's own part. The order matters for the rank
// reward button: it is hidden here first, and UpdateRankRelatedInfo, possibly called from
// SetSeasonOff, may show it again.
void RankGameScreen::SetUICommon(bool isSeasonOn) {
    SessionData::RankGameStructure* rank = ScreenRank();
    if (rank == nullptr || seasonTableRow == nullptr) return;
    if (engine::Text* t = SeasonText.Get()) t->SetText(Strings::Format("RakmoarPass_UI_Season_Number", seasonTableRow->RankSeasonNumber));
    const engine::Ref<RankGameScreen> self(this);
    if (engine::Button* b = WeeklyMissionButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClick_WeeklyMissionButton();
        });
    if (engine::Button* b = SeasonMissionButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClick_SeasonMissionButton();
        });
    SetMissions();
    if (engine::Text* t = WeeklyMissionTimerText.Get())
        t->SetText(Strings::Get("RankGame_NextMissionStart") + " " +
                   TimeFormatter::GetRemainingTimeString(SecondsUntil(rank->GetWednesdayTime()), false));
    if (engine::Text* t = SeasonMissionKillCountText.Get()) t->SetText(std::to_string(seasonInfo.killCount));
    ShowPart(TopTierTitleGroup.Get(), isSeasonOn);
    ShowPart(RewardAlertButton.Get(), isSeasonOn);
    // The gauge's parent is switched rather than the gauge, so whatever surrounds the bar
    // disappears with it between seasons.
    if (CommonGaugeBar* bar = TierGaugeBar.Get())
        if (engine::GameObject* parent = bar->GetGameObject().Parent()) parent->SetActive(isSeasonOn);
    ShowPart(RankGameBestTierText.Get(), !isSeasonOn);
    ShowPart(GetRankRewardButton.Get(), false);
    if (isSeasonOn)
        SetSeasonOn();
    else
        SetSeasonOff();
    ::Rebuild(TopTierTitleGroup.Get());
    ::Rebuild(WeeklyMissionTimerGroup.Get());
}

void RankGameScreen::SetSeasonOn() {
    SessionData::RankGameStructure* rank = ScreenRank();
    if (rank == nullptr || seasonTableRow == nullptr) return;
    if (engine::Text* t = SeasonTimerText.Get())
        t->SetText(Strings::Get("RakmoarPass_UI_EndTime") + " " +
                   TimeFormatter::GetRemainingTimeString(SecondsUntil(seasonTableRow->End_Time), false));
    // During a season the main tier follows the current points and the top tier picture follows
    // the season's best. The name is passed as null for the latter because only its picture is
    // set.
    SetTier(seasonInfo.curPoint, TierText.Get(), TierImage.Get());
    SetTier(seasonInfo.maxPoint, nullptr, TopTierImage.Get());
    SetGaugeBar();
    if (engine::Button* b = RewardAlertButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { LobbyPages::OpenPopup(ProgressionPopupPaths::RankGameRewardGuide); });
    ShowPart(GetTierRewardButton.Get(), false);
    ShowPart(RewardGuide.Get(), true);
    rank->RefreshMyRank();
}

// Sends the claim for one reward type, with the season id read at the moment of the click. The
// button is carried as a Ref, since it may be destroyed before the reply arrives.
void RankGameScreen::ClaimSeasonReward(RewardSeasonRankGameType type, engine::Ref<engine::Button> pressed) {
    NetworkManager* net = NetworkManager::Instance();
    SessionData::RankGameStructure* rank = ScreenRank();
    if (net == nullptr || rank == nullptr) return;
    C2G::RewardSeasonRankGameReq req;
    req.seasonMasterID = rank->RankGameSeasonInfo.seasonMasterID;
    req.rankRewardType = type;
    // Whatever the reply says, the pressed button goes; the next set-up brings it back if due.
    NetworkManagerExtensions::SendWithBlocking<C2G::RewardSeasonRankGameRes>(*net, req, [pressed](const C2G::RewardSeasonRankGameRes&) {
        if (engine::Button* b = pressed.Get()) b->GetGameObject().SetActive(false);
    });
}

void RankGameScreen::SetSeasonOff() {
    SessionData::RankGameStructure* rank = ScreenRank();
    if (rank == nullptr) return;
    if (engine::Text* t = SeasonTimerText.Get())
        t->SetText(Strings::Get("RankGame_NextRankStart") + " " +
                   TimeFormatter::GetRemainingTimeString(SecondsUntil(rank->GetNextSeasonStartTime()), false));
    // Between seasons the main tier display shows the best points reached, not the current ones as
    // in SetSeasonOn.
    SetTier(seasonInfo.maxPoint, TierText.Get(), TierImage.Get());
    const engine::Ref<RankGameScreen> self(this);
    if (engine::Button* b = GetTierRewardButton.Get()) {
        // The tier reward button appears only while the model says a tier reward is waiting, so
        // each set-up decides anew whether it is due.
        b->GetGameObject().SetActive(rank->HasRewardTier());
        const engine::Ref<engine::Button> pressed(b);
        DravoUIExtensions::SetListener(b->onClick, [self, pressed] {
            if (self) self->ClaimSeasonReward(RewardSeasonRankGameType::MaxTierReward, pressed);
        });
    }
    ShowPart(RewardGuide.Get(), false);
    // The cached rank is used directly only if it belongs to the current season index and is
    // marked final. A rank from another period or a provisional one leads to a refresh instead,
    // and the page's rank event then redraws it.
    if (rank->CachedRankInfo && rank->CachedRankInfo->period == rank->GetCurrentSeasonIndex() && rank->IsCachedRankInfoFinal)
        UpdateRankRelatedInfo();
    else
        rank->RefreshMyRank();
    if (engine::Button* b = GetRankRewardButton.Get()) {
        const engine::Ref<engine::Button> pressed(b);
        DravoUIExtensions::SetListener(b->onClick, [self, pressed] {
            if (self) self->ClaimSeasonReward(RewardSeasonRankGameType::FinalRankTopReward, pressed);
        });
    }
}

// Runs both from the rank event and directly from SetSeasonOff. A rank of 0 stands for no rank,
// which is also the value used when nothing is cached.
void RankGameScreen::UpdateRankRelatedInfo() {
    SessionData::RankGameStructure* rank = ScreenRank();
    if (rank == nullptr) return;
    const std::int32_t selfRank = rank->CachedRankInfo ? rank->CachedRankInfo->selfRank : 0;
    rk::Log::Info("[UpdateRankRelatedInfo] selfRank: {}", selfRank);
    ShowPart(GetRankRewardButton.Get(), rank->HasRewardRank());
    // Ranks from 1 to RewardRankLimit are written as ordinals. Rank 0 and the first rank past the
    // limit both clear the text, so an older rank does not linger.
    if (engine::Text* t = RankText.Get())
        t->SetText(selfRank != 0 && selfRank <= SessionData::RankGameStructure::RewardRankLimit ? Utilities::GetOrdinalRankText(selfRank)
                                                                                              : std::string());
}

// Draws the current points between the threshold of the tier reached and that of the next. With
// thresholds 100 and 200 and 150 points, the bar gets 100, 200 and 150, which is halfway.
void RankGameScreen::SetGaugeBar() {
    CommonGaugeBar* bar = TierGaugeBar.Get();
    const auto& table = Tables::RankLeague();
    if (bar == nullptr || !table || table->Rows().empty()) return;
    const RankLeagueTableRow* top = nullptr;
    // The top tier is found by its points, so the order of the table rows does not matter; on
    // equal points the first row wins.
    for (const RankLeagueTableRow& row : table->Rows())
        if (top == nullptr || row.RankPoint > top->RankPoint) top = &row;
    const std::int32_t cur = seasonInfo.curPoint;
    const RankLeagueTableRow* q = RankLeagueTableExtension::FindCompletedLeague(*table, cur);
    if (q == nullptr) {
        rk::Log::Warning("[RankGameScreen.SetGaugeBar] {} points are below every tier; the gauge stays as it was", cur);
        return;
    }
    // At the top there is no next tier, so the top row stands in for it, which keeps next non-null
    // for the code below.
    const RankLeagueTableRow* next = q->Id == top->Id ? top : RankLeagueTableExtension::FindNextLeague(*table, cur);
    if (next == nullptr) next = top;
    // From the top threshold upwards the range would have no width, so the fixed values 1, 1, 1
    // are passed instead. The text written afterwards still shows the real points.
    if (cur < top->RankPoint)
        bar->SetData(nullptr, q->RankPoint, next->RankPoint, cur, 0);
    else
        bar->SetData(nullptr, 1, 1, 1, 0);
    if (engine::Text* t = bar->GaugeText.Get()) t->SetText(std::to_string(cur));
}

// Applies isWeeklyMissionTab to both tabs; a Disable object is shown on the tab that is not
// selected. Only the season tab goes on to centre its list.
void RankGameScreen::SetMissions() {
    const bool weekly = isWeeklyMissionTab;
    ShowPart(WeeklyMissionDisable.Get(), !weekly);
    ShowPart(SeasonMissionDisable.Get(), weekly);
    ShowPart(WeeklyMissionTimerGroup.Get(), weekly);
    ShowPart(WeeklyMissionScrollView.Get(), weekly);
    ShowPart(SeasonMissionKillCountGroup.Get(), !weekly);
    ShowPart(SeasonMissionScrollView.Get(), !weekly);
    if (weekly) return;
    // stepKillReward is used as a position in the season slots. With 5 slots, 3 centres the fourth
    // one, while 5 or a negative value starts no routine.
    const auto index = seasonInfo.stepKillReward;
    if (index >= 0 && static_cast<std::size_t>(index) < seasonMissionSlots_.size()) StartRoutine(CentreSeasonList(index), "CentreSeasonList");
}

// Waits two frames after the season view was switched on before scrolling to the slot. The slot
// list can change meanwhile, so the index and the slot are checked again after the wait.
engine::Routine RankGameScreen::CentreSeasonList(std::int32_t index) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (static_cast<std::size_t>(index) >= seasonMissionSlots_.size()) co_return;
    RankGameSeasonMissionSlot* slot = seasonMissionSlots_[static_cast<std::size_t>(index)].Get();
    ScrollRectEnsureVisible* ensure = SeasonMissionEnsureVisible.Get();
    if (slot == nullptr) co_return;
    // Recorded once the slot is found, even when there is no scroll helper to move the list.
    lastCentred_ = index;
    if (ensure != nullptr) ensure->CenterOnItem(slot->GetGameObject().GetComponent<engine::RectTransform>());
}

void RankGameScreen::OnClick_WeeklyMissionButton() {
    if (isWeeklyMissionTab) return;
    isWeeklyMissionTab = true;
    SetMissions();
}

// A click on the open tab is ignored, so the list is not centred again. SetMissions must come
// before the layout rebuild, because it switches on the kill count group whose layout is rebuilt.
void RankGameScreen::OnClick_SeasonMissionButton() {
    if (!isWeeklyMissionTab) return;
    isWeeklyMissionTab = false;
    SetMissions();
    ::Rebuild(SeasonMissionKillCountGroup.Get());
}

// Grows each slot list to the number of entries, then fills the slots in order and hides the
// surplus. With 3 weekly slots and 5 missions, 2 slots are added; if 4 missions remain later, the
// fifth slot is switched off and kept for reuse.
void RankGameScreen::SetMissionList() {
    SessionData::RankGameStructure* rank = ScreenRank();
    if (rank == nullptr) return;
    const auto& missions = rank->RankGameWeekMissionList;
    while (weeklyMissionSlots_.size() < missions.size()) {
        auto* slot = InstancePool::FetchUnmanaged<RankGameWeeklyMissionSlot>(RankGameWeeklyMissionSlot::ResourcePath, WeeklyMissionSlotContent.Get());
        if (slot == nullptr) {
            rk::Log::Error("[RankGameScreen.SetMissionList] no slot prefab at {}", RankGameWeeklyMissionSlot::ResourcePath);
            // Without this break the loop would not end, because a failed fetch leaves the list at
            // the same size. The slots already made are still filled below.
            break;
        }
        // A new slot stays hidden until the fill loop below gives it an entry.
        slot->GetGameObject().SetActive(false);
        weeklyMissionSlots_.emplace_back(slot);
    }
    for (std::size_t i = 0; i < weeklyMissionSlots_.size(); ++i) {
        RankGameWeeklyMissionSlot* slot = weeklyMissionSlots_[i].Get();
        if (slot == nullptr) continue;
        if (i >= missions.size()) {
            slot->GetGameObject().SetActive(false);
            continue;
        }
        // A slot shows its mission before it is switched on, so its claim wiring sees the mission.
        slot->GetGameObject().SetActive(true);
        // SetData returns whether the slot should stay visible, so a mission can have a slot and
        // still not be shown.
        slot->GetGameObject().SetActive(slot->SetData(missions[i]));
    }
    // Holds pointers to the rows of the current season in table order, used only within this call.
    // That order becomes the slot order, which the index in SetMissions relies on.
    std::vector<const RankSeasonRewardTableRow*> rows;
    const std::int32_t season = rank->GetCurrentSeasonIndex();
    if (const auto& table = Tables::RankSeasonReward())
        for (const RankSeasonRewardTableRow& row : *table)
            if (row.RankSeason == season) rows.push_back(&row);
    while (seasonMissionSlots_.size() < rows.size()) {
        auto* slot = InstancePool::FetchUnmanaged<RankGameSeasonMissionSlot>(RankGameSeasonMissionSlot::ResourcePath, SeasonMissionSlotContent.Get());
        if (slot == nullptr) {
            rk::Log::Error("[RankGameScreen.SetMissionList] no slot prefab at {}", RankGameSeasonMissionSlot::ResourcePath);
            break;
        }
        slot->GetGameObject().SetActive(false);
        seasonMissionSlots_.emplace_back(slot);
    }
    for (std::size_t i = 0; i < seasonMissionSlots_.size(); ++i) {
        RankGameSeasonMissionSlot* slot = seasonMissionSlots_[i].Get();
        if (slot == nullptr) continue;
        if (i >= rows.size()) {
            slot->GetGameObject().SetActive(false);
            continue;
        }
        slot->GetGameObject().SetActive(true);
        // Unlike the weekly slots, a season slot stays visible whatever its content, as long as
        // there is a row for it.
        slot->SetData(*rows[i]);
    }
}

// Points the clone's references at its own copies of the objects, so that it does not draw on the
// source page. References are grouped by type because each loop needs pointers of one type.
void RankGameScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    for (auto* r : {&SeasonText, &SeasonTimerText, &TierText, &RankText, &WeeklyMissionTimerText, &SeasonMissionKillCountText}) *r = map.Remap(*r);
    for (auto* r : {&TierImage, &TopTierImage}) *r = map.Remap(*r);
    for (auto* r : {&WeeklyMissionButton, &SeasonMissionButton, &RewardAlertButton, &GetTierRewardButton, &GetRankRewardButton})
        *r = map.Remap(*r);
    for (auto* r : {&WeeklyMissionDisable, &SeasonMissionDisable, &WeeklyMissionTimerGroup, &SeasonMissionKillCountGroup,
                    &WeeklyMissionScrollView, &SeasonMissionScrollView, &WeeklyMissionSlotContent, &SeasonMissionSlotContent,
                    &TopTierTitleGroup, &RankGameBestTierText, &RewardGuide, &SeasonOffTitleGroup})
        *r = map.Remap(*r);
    SeasonMissionEnsureVisible = map.Remap(SeasonMissionEnsureVisible);
    TierGaugeBar = map.Remap(TierGaugeBar);
    // The slots were fetched at run time for the source page, so the clone starts with empty lists
    // and SetMissionList fetches its own.
    weeklyMissionSlots_.clear();
    seasonMissionSlots_.clear();
    // The clone itself has not registered for pushes; a copied true would make its OnEnable return
    // early and leave it without them.
    subscribed_ = false;
}
