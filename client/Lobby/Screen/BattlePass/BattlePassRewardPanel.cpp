/*
 * Draws the horizontal reward track of a season pass and turns clicks on it into claim requests,
 * toasts, scrolling or previews. The panel's Refresh builds one column per step and hands the
 * season and step down to the column, which passes them on to its three reward slots, while a
 * separate slot stands for the repeating reward after the last step. Progress is not cached: the
 * drawing and click code looks it up again in the session data through SelectedProgression. Claim
 * replies come back through the network subscriptions held between OnEnable and OnDisable. Refresh
 * has to run before pins, gauge and centring, because those work on the columns it creates.
 */
#include "client/Lobby/Screen/BattlePass/BattlePassRewardPanel.h"

#include <algorithm>

#include "client/Data/BattlePassRules.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace {
using State = ItemReward::ClaimableState;

// Converts by number, not by name, so both enums must keep the same values for the same states.
State ToState(PassClaimState s) { return static_cast<State>(static_cast<std::int32_t>(s)); }

void Toast(std::string_view key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}

// A missing step counts as 0, and since columns start at step 1 nothing is then claimable.
std::int32_t CurrentStep(const PersonalSeasonInfo& info) { return SeasonProgressionExtension::GetCurrentStep(info).value_or(0); }

// "PassPoint_Price" truncated to a whole number (0 without the row).
std::int32_t PassPointPrice() {
    const auto& config = Tables::Config();
    return config ? ConfigTableExtension::GetIntValue(*config, "PassPoint_Price", 0) : 0;
}

// The season here is the table key, SeasonMasterId, not the SeasonIndex that SelectedProgression
// takes. The result is null when the table is absent as well as when it has no such row, so
// callers must test it.
const PassRewardTableRow* RowOf(std::int32_t season, std::int32_t step) {
    const auto& table = Tables::PassReward();
    return table ? PassRewardExtension::GetBySeasonAndStep(*table, season, step) : nullptr;
}

// Without a network manager nothing is sent and onReply is not called, so a caller cannot count on
// the callback. A premiumIndex of 0 claims the free lane, 1 and 2 the two paid ones.
void SendClaim(std::int32_t seasonIndex, std::int32_t step, std::int32_t premiumIndex,
               std::function<void(const C2G::PersonalSeasonPassRewardRes&)> onReply = {}) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::PersonalSeasonPassRewardReq req;
    req.seasonIndex = seasonIndex;
    req.step = step;
    req.premiumIndex = premiumIndex;
    NetworkManagerExtensions::SendWithBlocking<C2G::PersonalSeasonPassRewardRes>(*net, req, std::move(onReply));
}
}  // namespace

// Gives the current season's record when its index matches and falls back to the previous season's
// record for any other index, so a non-null result need not carry the index asked for. The pointer
// leads into the session data: fetch it again after a wait or in a reply instead of keeping it.
const PersonalSeasonInfo* SelectedProgression(std::int32_t seasonIndex) {
    SessionData* session = SessionData::Instance();
    if (session == nullptr || !session->BattlePass) return nullptr;
    const auto& pass = *session->BattlePass;
    if (pass.CurrentSeasonProgression && pass.CurrentSeasonProgression->SeasonIndex == seasonIndex)
        return &*pass.CurrentSeasonProgression;
    return pass.PreviousSeasonProgression ? &*pass.PreviousSeasonProgression : nullptr;
}

// ---- BattlePassRewardSlot ----------------------------------------------------------------------

void BattlePassRewardSlot::OnCreate() {
    if (engine::Button* b = RewardButton.Get()) {
        // The click handler holds a Ref instead of the raw pointer and does nothing when the Ref
        // no longer yields a slot.
        const engine::Ref<BattlePassRewardSlot> self(this);
        b->onClick.Subscribe([self] {
            if (BattlePassRewardSlot* s = self.Get()) s->OnClick();
        });
    }
}

// Picks the column of the row by lane: 1 and 2 are the paid lanes, any other value the free one. A
// negative id means that this step has no reward in the lane, and a missing row is reported the
// same way, as -1.
std::int32_t BattlePassRewardSlot::RewardId() const {
    if (passRewardData == nullptr) return -1;
    return premiumIndex == 1 ? passRewardData->CashRewardId
                             : premiumIndex == 2 ? passRewardData->CashRewardId2 : passRewardData->FreeRewardId;
}
std::int32_t BattlePassRewardSlot::RewardAmount() const {
    if (passRewardData == nullptr) return 0;
    return premiumIndex == 1 ? passRewardData->CashRewardAmount
                             : premiumIndex == 2 ? passRewardData->CashRewardAmount2 : passRewardData->FreeRewardAmount;
}

void BattlePassRewardSlot::SetData(std::int32_t season, std::int32_t number, std::int32_t step, std::int32_t premium) {
    seasonIndex = season;
    seasonNum = number;
    stepIndex = step;
    premiumIndex = premium;
    const PersonalSeasonInfo* info = SelectedProgression(seasonIndex);
    // The row is cached for RewardId and RewardAmount, so both of them depend on SetData having
    // run for the present season and step.
    passRewardData = info != nullptr ? RowOf(info->SeasonMasterId, stepIndex) : nullptr;
    engine::Button* button = RewardButton.Get();
    // A lane without a reward at this step hides its button. RefreshUI reads that hidden state as
    // its sign to skip the slot.
    if (RewardId() < 0) {
        if (button != nullptr) button->GetGameObject().SetActive(false);
        return;
    }
    // Slots are reused when the season changes, so one hidden by an earlier season has to be
    // switched on again.
    if (button != nullptr) button->GetGameObject().SetActive(true);
    if (ItemReward* reward = Reward.Get()) reward->SetData(RewardId(), RewardAmount());
}

// Works out whether the slot can be claimed and stores it in canReceive, which OnClick relies on
// later. SetData must come first, as it sets the lane, the step and the button's visibility.
void BattlePassRewardSlot::RefreshUI() {
    engine::Button* button = RewardButton.Get();
    if (button == nullptr || !button->GetGameObject().ActiveSelf()) return;
    const PersonalSeasonInfo* info = SelectedProgression(seasonIndex);
    if (info == nullptr) return;
    bool info_popup = false;
    // A reward whose display data throws is logged and counts as having no info popup; the claim
    // state below is still worked out and drawn.
    try {
        const auto record = Utilities::Item::ItemUIDisplayData::Get(RewardId(), RewardAmount());
        info_popup = record != nullptr && record->InfoPopupCompatibility;
    } catch (const std::exception& e) {
        rk::Log::Error("[BattlePassRewardSlot.RefreshUI] item {} cannot be shown: {}", RewardId(), e.what());
    }
    const std::int32_t current = CurrentStep(*info);
    // A step is receivable once it is reached and lies beyond the last one claimed in its lane.
    // With current step 5 and StepFree 3, steps 4 and 5 qualify, step 3 is already claimed and
    // step 6 is not reached.
    if (premiumIndex == 0)
        canReceive = current >= stepIndex && info->StepFree < stepIndex;
    else {
        // The paid lanes use the same range test against their own claimed step, but also need the
        // lane to be open.
        const bool open = premiumIndex == 1 ? info->IsOpenPremium1 : info->IsOpenPremium2;
        const std::int32_t claimed = premiumIndex == 1 ? info->StepPremium1 : info->StepPremium2;
        canReceive = open && current >= stepIndex && claimed < stepIndex;
    }
    // The button stays clickable for a reward that cannot be claimed yet if it has an info popup,
    // as OnClick then shows the preview.
    button->SetInteractable(canReceive || info_popup);
    // Two false lane flags select the free lane.
    if (ItemReward* reward = Reward.Get())
        reward->SetState(ToState(SeasonProgressionExtension::GetItemRewardClaimableStateForStep(*info, stepIndex, premiumIndex == 1,
                                                                                              premiumIndex == 2)));
}

// Handles three cases: the next step in the lane is claimed, a later claimable step points the
// player to the next one, and anything else opens the reward's preview.
void BattlePassRewardSlot::OnClick() {
    const PersonalSeasonInfo* info = SelectedProgression(seasonIndex);
    if (info == nullptr) return;
    const std::int32_t next = SeasonProgressionExtension::GetNextRewardStepIndex(*info, premiumIndex == 1, premiumIndex == 2);
    // Claims go out in step order. If the lane's next step is 4 and step 5 is receivable too, a
    // click on 4 sends the request while a click on 5 shows the toast and scrolls the track.
    if (next == stepIndex && canReceive) {
        SendClaim(info->SeasonIndex, stepIndex, premiumIndex);
    } else if (canReceive) {
        Toast("TextTrophyRewardDesc");
        if (BattlePassRewardPanel* panel = BattlePassRewardPanel::Instance()) panel->SetCenterOnItem(next + 1);
    } else if (RewardId() >= 0) {
        // The reward's preview by its kind (a unit, a skin or a package; other kinds open nothing).
        try {
            if (const auto record = Utilities::Item::ItemUIDisplayData::Get(RewardId(), RewardAmount())) record->ShowRewardItemPopup();
        } catch (const std::exception& e) {
            rk::Log::Error("[BattlePassRewardSlot.OnClick] item {} has no preview: {}", RewardId(), e.what());
        }
    }
}

// Replaces the references through the clone map so that the copy works with its own button and
// reward display. A reference field added to the class needs its own line here.
void BattlePassRewardSlot::OnCloned(const engine::CloneMap& map) {
    RewardButton = map.Remap(RewardButton);
    Reward = map.Remap(Reward);
}

// ---- BattlePassRewardSlotGroup -----------------------------------------------------------------

void BattlePassRewardSlotGroup::SetData(std::int32_t season, std::int32_t number, std::int32_t i) {
    seasonIndex = season;
    seasonNum = number;
    // Columns count from 0 and steps from 1, so column 0 shows step 1.
    stepIndex = i + 1;
    // The last argument is the lane and must match the numbering in RewardId and RefreshUI: 1 and
    // 2 for the paid lanes, 0 for the free one.
    if (auto* s = PremiumRewardSlot.Get()) s->SetData(seasonIndex, seasonNum, stepIndex, 1);
    if (auto* s = PremiumRewardSlot2.Get()) s->SetData(seasonIndex, seasonNum, stepIndex, 2);
    if (auto* s = NormalRewardSlot.Get()) s->SetData(seasonIndex, seasonNum, stepIndex, 0);
    if (engine::Toggle* toggle = StepPassPointToggle.Get()) {
        const PersonalSeasonInfo* info = SelectedProgression(seasonIndex);
        const PassRewardTableRow* row = info != nullptr ? RowOf(info->SeasonMasterId, stepIndex) : nullptr;
        const std::string points = row != nullptr ? std::to_string(row->StepPoint) : std::string();
        // All texts found under the toggle get the same number, so it reads alike whichever of
        // them is showing. Without a row they are emptied, which clears the value of an earlier
        // season.
        for (engine::Text* t : toggle->GetGameObject().GetComponentsInChildren<engine::Text>(true)) t->SetText(points);
    }
    // Comes last because the slots need their row and lane before their claim state can be
    // computed.
    RefreshUI();
}

void BattlePassRewardSlotGroup::RefreshUI() {
    for (const auto& slot : {PremiumRewardSlot, PremiumRewardSlot2, NormalRewardSlot})
        if (auto* s = slot.Get()) s->RefreshUI();
    const PersonalSeasonInfo* info = SelectedProgression(seasonIndex);
    if (info == nullptr) return;
    // Reached steps are switched on: at current step 4 the toggles of steps 1 to 4 are on. The
    // variant without notification keeps this redraw from looking like user input to the toggle's
    // listeners.
    if (engine::Toggle* toggle = StepPassPointToggle.Get()) toggle->SetIsOnWithoutNotify(CurrentStep(*info) >= stepIndex);
    // The locks depend on the lane as a whole and not on the step, so they change in all columns
    // together when a lane is opened.
    if (engine::GameObject* lock = LockImage.Get()) lock->SetActive(!info->IsOpenPremium1);
    if (engine::GameObject* lock = LockImage2.Get()) lock->SetActive(!info->IsOpenPremium2);
}

void BattlePassRewardSlotGroup::OnCloned(const engine::CloneMap& map) {
    PremiumRewardSlot = map.Remap(PremiumRewardSlot);
    PremiumRewardSlot2 = map.Remap(PremiumRewardSlot2);
    NormalRewardSlot = map.Remap(NormalRewardSlot);
    StepPassPointToggle = map.Remap(StepPassPointToggle);
    LockImage = map.Remap(LockImage);
    LockImage2 = map.Remap(LockImage2);
}

// ---- BattlePassRepeatRewardSlot ----------------------------------------------------------------

void BattlePassRepeatRewardSlot::OnCreate() {
    if (engine::Button* b = RewardButton.Get()) {
        const engine::Ref<BattlePassRepeatRewardSlot> self(this);
        b->onClick.Subscribe([self] {
            if (BattlePassRepeatRewardSlot* s = self.Get()) s->OnClick();
        });
    }
}

// Reads seasonIndex, which the panel must assign before this call. The slot hides itself when
// there is no progress record, no table or no repeat row for the season.
void BattlePassRepeatRewardSlot::SetData() {
    const PersonalSeasonInfo* info = SelectedProgression(seasonIndex);
    const auto& table = Tables::PassReward();
    const PassRewardTableRow* repeat =
        info != nullptr && table ? PassRewardExtension::GetRepeatStepBySeason(*table, info->SeasonMasterId) : nullptr;
    GetGameObject().SetActive(repeat != nullptr);
    if (repeat == nullptr) return;
    // The repeating reward comes from the free lane of its row, which matches the premiumIndex of
    // 0 in the claim sent by OnClick.
    if (ItemReward* reward = Reward.Get()) reward->SetData(repeat->FreeRewardId, repeat->FreeRewardAmount);
    UpdateUI();
}

// The state lives in the reward display: UpdateUI writes it and OnClick branches on it. Without a
// display the result is Uninitialized, which can neither claim nor scroll.
ItemReward::ClaimableState BattlePassRepeatRewardSlot::State() const {
    const ItemReward* reward = Reward.Get();
    return reward != nullptr ? reward->State() : ItemReward::ClaimableState::Uninitialized;
}

void BattlePassRepeatRewardSlot::UpdateUI() {
    const PersonalSeasonInfo* info = SelectedProgression(seasonIndex);
    if (info == nullptr) return;
    const std::int32_t c = SeasonProgressionExtension::GetClaimableRepeatRewardCount(*info);
    if (engine::Text* label = RepeatRewardCount.Get()) {
        // The label's own text is saved before the first SetText overwrites it, so that later
        // counts are formatted from the template and not from an already filled-in text.
        if (!repeatRewardCountTextTemplete_) repeatRewardCountTextTemplete_ = label->GetText();
        // The count is shown from 2 upwards; a single claimable reward needs no number.
        label->GetGameObject().SetActive(c > 1);
        if (c > 1) label->SetText(Strings::FormatText("RepeatRewardCount", *repeatRewardCountTextTemplete_, {rk::net::ToFormatArg(c)}));
    }
    engine::Toggle* toggle = StepIndexToggle.Get();
    ItemReward* reward = Reward.Get();
    // Nothing to claim means toggle off and Locked, whatever the state of the ordinary steps.
    if (c < 1) {
        if (toggle != nullptr) toggle->SetIsOnWithoutNotify(false);
        if (reward != nullptr) reward->SetState(State::Locked);
        return;
    }
    if (toggle != nullptr) toggle->SetIsOnWithoutNotify(true);
    const PassRewardTableRow* last = SeasonExtension::GetLastProgressiveStep(
        *SeasonProgressionExtension::GetSeasonData(*info));
    // The ordinary free steps have to be claimed first. With a last step of 30, StepFree 28 gives
    // Unlocked, and only from StepFree 30 on does the slot become Claimable.
    const bool earlier = last != nullptr && info->StepFree < last->Step;
    if (reward != nullptr) reward->SetState(earlier ? State::Unlocked : State::Claimable);
}

void BattlePassRepeatRewardSlot::OnClick() {
    const PersonalSeasonInfo* info = SelectedProgression(seasonIndex);
    if (info == nullptr) return;
    const std::int32_t next = SeasonProgressionExtension::GetNextRewardStepIndex(*info, false, false);
    const auto& table = Tables::PassReward();
    const PassRewardTableRow* repeat = table ? PassRewardExtension::GetRepeatStepBySeason(*table, info->SeasonMasterId) : nullptr;
    if (repeat == nullptr) return;
    const ItemReward::ClaimableState state = this->State();
    if (state == State::Claimable) {
        // The index is copied out because the reply arrives later, when the progress record behind
        // info may have been replaced.
        const std::int32_t index = info->SeasonIndex;
        // A repeat claim is sent as the free step following the last claimed one, not under the
        // step number of the repeat row.
        SendClaim(index, info->StepFree + 1, 0, [index](const C2G::PersonalSeasonPassRewardRes& res) {
            if (res.errorCode != MsgErrorCode::Success) return;
            SessionData* session = SessionData::Instance();
            if (session == nullptr || !session->BattlePass) return;
            // The record is searched by index in both places, since the season may have moved from
            // current to previous before the reply came. The step from the reply then becomes the
            // new StepFree, from which the next claim is derived.
            for (auto* record : {&session->BattlePass->CurrentSeasonProgression, &session->BattlePass->PreviousSeasonProgression})
                if (*record && (*record)->SeasonIndex == index) {
                    (*record)->StepFree = res.step;
                    return;
                }
        });
    } else if (state == State::Unlocked && repeat->Step >= next) {
        // Ordinary free steps are still open, so the click leads the player back to the next of
        // them instead of claiming.
        Toast("TextTrophyRewardDesc");
        if (BattlePassRewardPanel* panel = BattlePassRewardPanel::Instance()) panel->SetCenterOnItem(next);
    } else if (repeat->FreeRewardId >= 0) {
        rk::Log::Info("[BattlePassRepeatRewardSlot.OnClick] item {} information", repeat->FreeRewardId);
    }
}

void BattlePassRepeatRewardSlot::OnCloned(const engine::CloneMap& map) {
    Reward = map.Remap(Reward);
    RewardButton = map.Remap(RewardButton);
    StepIndexToggle = map.Remap(StepIndexToggle);
    RepeatRewardCount = map.Remap(RepeatRewardCount);
}

// ---- BattlePassRewardPanel ---------------------------------------------------------------------

void BattlePassRewardPanel::OnCreate() {
    SceneBehaviour::OnCreate();
    // The price buttons open the premium purchase; the skip button the pass point purchase.
    for (CurrencyButton* price : {RPassActiveButton.Get(), RPassActiveButton2.Get()})
        if (price != nullptr) price->SetButtonEvent([] { LobbyPages::OpenPopup(ProgressionPopupPaths::PremiumPassActive); });
    if (engine::Button* skip = SkipButton.Get())
        DravoUIExtensions::SetListener(skip->onClick, [] {
            // The cast yields null both for a popup that did not open and for one of another type,
            // and the price is then not passed on. The price is read at the click, so it follows
            // the table as it is at that moment.
            if (auto* popup = dynamic_cast<IPassPointPurchasePopup*>(LobbyPages::OpenPopup(ProgressionPopupPaths::PassPointPurchase)))
                popup->OnDialog(PassPointPrice(), CurrencyType::FreeDiamond);
        });
}

// Negative arguments keep the stored season, which makes Refresh(-1, -1, 0) a plain redraw of the
// season on show.
void BattlePassRewardPanel::Refresh(std::int32_t seasonIndex, std::int32_t seasonNumber, std::int32_t) {
    if (seasonIndex >= 0) SeasonIndex = seasonIndex;
    if (seasonNumber >= 0) SeasonNumber = seasonNumber;
    engine::GameObject* content = StepRewardContent.Get();
    const PersonalSeasonInfo* info = SelectedProgression(SeasonIndex);
    if (content == nullptr || info == nullptr || info->SeasonMasterId < 1) return;  // no season: nothing to draw
    const SeasonTableRow* season = SeasonProgressionExtension::GetSeasonData(*info);
    const PassRewardTableRow* last = season != nullptr ? SeasonExtension::GetLastProgressiveStep(*season) : nullptr;
    // The number of the last ordinary step is also the number of columns needed; without a season
    // row it is 0 and all existing columns get hidden.
    const std::int32_t n = last != nullptr ? std::max(last->Step, 0) : 0;
    engine::GameObject* prefab = GetEngine().GetResources().LoadPrefab(BattlePassRewardSlotGroup::ResourcePath);
    // Columns are kept and reused, so the list grows but does not shrink here. Going from 30 steps
    // to 25 leaves 30 columns, of which those at index 25 to 29 are hidden below.
    while (static_cast<std::int32_t>(rewardSlotGroups_.size()) < n && prefab != nullptr) {
        auto* group = GetEngine().Instantiate(*prefab, content).GetComponent<BattlePassRewardSlotGroup>();
        // A prefab without the component would leave the list size unchanged and the loop would
        // not end, hence the break.
        if (group == nullptr) break;
        rewardSlotGroups_.emplace_back(group);
    }
    for (std::size_t i = 0; i < rewardSlotGroups_.size(); ++i) {
        BattlePassRewardSlotGroup* group = rewardSlotGroups_[i].Get();
        if (group == nullptr) continue;
        // Keeps the order under the content equal to the order in the list, which the child index
        // in SetCenterOnItem and the visible range in UpdatePins build on.
        group->GetGameObject().SetSiblingIndex(static_cast<std::int32_t>(i));
        if (static_cast<std::int32_t>(i) >= n) {
            group->GetGameObject().SetActive(false);
            continue;
        }
        group->GetGameObject().SetActive(true);
        group->SetData(SeasonIndex, SeasonNumber, static_cast<std::int32_t>(i));
        if (i == 0)
            if (engine::Toggle* toggle = group->StepPassPointToggle.Get()) toggle->GetGameObject().SetActive(false);
    }
    if (BattlePassRepeatRewardSlot* repeat = RepeatRewardSlot.Get()) {
        // Must be set before SetData, which uses it to find the progress. The sibling index puts
        // the slot behind the columns, hidden ones included.
        repeat->seasonIndex = SeasonIndex;
        repeat->GetGameObject().SetSiblingIndex(static_cast<std::int32_t>(rewardSlotGroups_.size()));
        repeat->SetData();
    }
    if (engine::Button* skip = SkipButton.Get()) {
        engine::GameObject& go = skip->GetGameObject();
        // The skip button goes behind the columns and the repeat slot so that it does not shift
        // their child indexes.
        go.SetAsLastSibling();
        if (RowOf(info->SeasonMasterId, CurrentStep(*info)) != nullptr)
            if (engine::Text* label = go.GetComponentInChildren<engine::Text>(true)) label->SetText(std::to_string(PassPointPrice()));
        // Points are on offer while the season runs and ordinary steps remain; in the repeat stage
        // the button disappears.
        go.SetActive(!SeasonProgressionExtension::IsSeasonEnded(*info) && !SeasonProgressionExtension::CheckIfInRepeatStep(*info));
    }
    RefreshPriceButtons(*info);
    // Runs after the columns are in place, because it measures the first of them to position the
    // skip button.
    UpdateProgressionGauge(0);
}

void BattlePassRewardPanel::RefreshPriceButtons(const PersonalSeasonInfo& info) {
    const auto label = [](engine::Button* button, const std::string& text) {
        if (button == nullptr) return;
        if (engine::Text* t = button->GetGameObject().GetComponentInChildren<engine::Text>(true)) t->SetText(text);
    };
    const bool ended = SeasonProgressionExtension::IsSeasonEnded(info);
    SessionData* session = SessionData::Instance();
    // The prices come from the session's current season, while the open flags belong to the season
    // on show. Without a current season the price button is still shown but keeps its former
    // price.
    const SeasonTableRow* current = session != nullptr && session->BattlePass ? session->BattlePass->CurrentSeason() : nullptr;
    for (int k = 1; k <= 2; ++k) {
        CurrencyButton* price = (k == 1 ? RPassActiveButton : RPassActiveButton2).Get();
        engine::Button* complete = (k == 1 ? RPassCompleteButton : RPassCompleteButton2).Get();
        engine::GameObject* tag = (k == 1 ? Tag1 : Tag2).Get();
        const bool open = k == 1 ? info.IsOpenPremium1 : info.IsOpenPremium2;
        // After the season's end neither lane can be bought, so the complete button takes the
        // place of the price and its text tells whether the lane had been opened.
        if (ended) {
            if (price != nullptr) price->GetGameObject().SetActive(false);
            if (complete != nullptr) complete->GetGameObject().SetActive(true);
            label(complete, Strings::Get(open ? "ButtonPurchase_Already" : "Shop_Desc_Limit"));
            if (tag != nullptr) tag->SetActive(false);
            continue;
        }
        // While the season runs, price and complete button exclude each other: an open lane shows
        // the latter, a closed one the price and its tag.
        if (price != nullptr) price->GetGameObject().SetActive(!open);
        if (complete != nullptr) complete->GetGameObject().SetActive(open);
        if (tag != nullptr) tag->SetActive(!open);
        if (open) {
            label(complete, Strings::Get("ButtonPurchase_Already"));
        } else if (price != nullptr && current != nullptr) {
            price->Setup(static_cast<std::int32_t>(k == 1 ? current->Pass_Buy_CurrencyType : current->Pass2_Buy_CurrencyType),
                         k == 1 ? current->Pass_Buy_Cost : current->Pass2_Buy_Cost);
            price->GetGameObject().SetActive(false);  // hidden and shown again: its layout refreshes
            price->GetGameObject().SetActive(true);
        }
    }
}

// Both effects start by being activated. OnEnable switches them off, so they do not reappear when
// the panel is opened again.
void BattlePassRewardPanel::BattlePassBuyEffect() {
    if (engine::GameObject* fx = WaveEffect.Get()) fx->SetActive(true);
    if (engine::GameObject* fx = PassBuyEffect.Get()) fx->SetActive(true);
}

// Sets the two edge pins that point to interesting steps outside the visible columns. Three
// candidates compete: q, the first reached step not yet claimed in all open lanes; r, the furthest
// reached step; and b, the next bookmarked or repeat step beyond the right edge.
void BattlePassRewardPanel::UpdatePins() {
    PinButton* left = LeftPinButton.Get();
    PinButton* right = RightPinButton.Get();
    const PersonalSeasonInfo* info = SelectedProgression(SeasonIndex);
    engine::RectTransform* viewport = listViewport.Get();
    if (info == nullptr || viewport == nullptr) return;
    const std::int32_t points = info->PassPoint;
    // The slowest open lane decides what counts as claimed. With StepFree 6, the first paid lane
    // open at 4 and the second closed, m is 4 and q can be step 5 at the earliest.
    std::int32_t m = info->StepFree;
    if (info->IsOpenPremium1) m = std::min(m, info->StepPremium1);
    if (info->IsOpenPremium2) m = std::min(m, info->StepPremium2);
    const bool rep = SeasonProgressionExtension::CheckIfInRepeatStep(*info);
    std::vector<const PassRewardTableRow*> rows = SeasonProgressionExtension::GetPassRewards(*info);
    // Ordinary rows come before repeat rows, each group by rising step. The loop below needs this
    // order, as it takes the first match for q and b and the last one for r.
    std::stable_sort(rows.begin(), rows.end(), [](const PassRewardTableRow* a, const PassRewardTableRow* b) {
        return std::pair{a->LastStep, a->Step} < std::pair{b->LastStep, b->Step};
    });
    const PassRewardTableRow *q = nullptr, *r = nullptr, *b = nullptr;
    const SeasonTableRow* season = SeasonProgressionExtension::GetSeasonData(*info);
    const PassRewardTableRow* repeat = season != nullptr ? SeasonExtension::GetRepeatStep(*season) : nullptr;
    // Visible columns: the active ones whose rectangle overlaps the viewport, in list order.
    std::int32_t leftEdge = -1, rightEdge = -1;
    for (const auto& column : rewardSlotGroups_) {
        BattlePassRewardSlotGroup* group = column.Get();
        if (group == nullptr || !group->GetGameObject().ActiveSelf()) continue;
        const auto* rect = group->GetGameObject().GetComponent<engine::RectTransform>();
        if (rect == nullptr || !Extensions::IsOverlapWith(*rect, *viewport)) continue;
        if (leftEdge < 0) leftEdge = group->StepIndex();
        rightEdge = group->StepIndex();
    }
    // With no visible column there are no edges to compare with, so the pins stay as they were.
    if (rewardSlotGroups_.empty() || leftEdge < 0) return;
    for (const PassRewardTableRow* row : rows) {
        // Comparing LastStep with rep limits q and r to ordinary rows before the repeat stage and
        // to repeat rows within it.
        if (row->Step >= 1 && points >= row->StepPoint && row->LastStep == rep) {
            if (q == nullptr && row->Step > m) q = row;
            r = row;
        }
        if (b == nullptr && (!std::string_view(row->Bookmark).empty() || row == repeat) && row->Step > rightEdge) b = row;
    }
    const auto centreOn = [](PinButton* pin, std::int32_t step) {
        if (pin == nullptr || pin->Button.Get() == nullptr) return;
        // The handler keeps just the step number and finds the panel again at the click, so it
        // holds no pointer to a row or to this panel.
        DravoUIExtensions::SetListener(pin->Button->onClick, [step] {
            if (BattlePassRewardPanel* panel = BattlePassRewardPanel::Instance()) panel->SetCenterOnItem(step);
        });
    };
    // Left: the highest step left of the visible columns (of equal ones the later of q, r, b).
    const PassRewardTableRow* l = nullptr;
    // With the left edge at 8, q at 3 and r at 5, the pin goes to 5; if r is 12 it lies outside
    // this range and q wins with 3.
    for (const PassRewardTableRow* c : {q, r, b})
        if (c != nullptr && c->Step < leftEdge && (l == nullptr || c->Step >= l->Step)) l = c;
    // The value -1 stands for no target on this side.
    leftPinStep_ = l != nullptr ? l->Step : -1;
    if (left != nullptr) {
        if (l == nullptr) {
            left->GetGameObject().SetActive(false);
        } else {
            // When q and r are the same row, testing q first makes the claim notice win over the
            // progress mark.
            if (l == q)
                left->SetClaimableNotice();
            else if (l == r)
                left->SetBattlePassProgression();
            else
                left->GetGameObject().SetActive(true);
            centreOn(left, l->Step);
        }
    }
    // Right: the lowest step right of them (of equal ones the earlier of q, r, b).
    const PassRewardTableRow* g = nullptr;
    // With the right edge at 12, q at 14, r at 18 and b at 20, the pin goes to 14, the nearest
    // target.
    for (const PassRewardTableRow* c : {q, r, b})
        if (c != nullptr && c->Step > rightEdge && (g == nullptr || c->Step < g->Step)) g = c;
    rightPinStep_ = -1;
    if (right == nullptr) return;
    if (g == nullptr) {
        right->GetGameObject().SetActive(false);
        return;
    }
    // Tested before q and r, because in the repeat stage the repeat row can be one of them too.
    // Its slot is not among the columns, so the visible range above says nothing about it and its
    // rectangle needs a check of its own.
    if (g == repeat) {
        const BattlePassRepeatRewardSlot* slot = RepeatRewardSlot.Get();
        const auto* rect = slot != nullptr ? slot->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (rect != nullptr && slot->GetGameObject().ActiveInHierarchy() && Extensions::IsOverlapWith(*rect, *viewport)) {
            right->GetGameObject().SetActive(false);
            return;
        }
        // Points are counted from the start of the current repeat round. If a round costs 100, 60
        // points show progress and 100 show the claim notice; a missing value counts as 0.
        if (SeasonProgressionExtension::RebasePassPointInRepeatStep(*info, points).value_or(0) < repeat->StepPoint)
            right->SetBattlePassProgression();
        else
            right->SetClaimableNotice();
    } else if (g == q) {
        right->SetClaimableNotice();
    } else if (g == r) {
        right->SetBattlePassProgression();
    } else {
        // This row is b and not the repeat row, so it was chosen for its non-empty Bookmark, which
        // names the sprite.
        right->SetRewardImage("Sprites/" + std::string(g->Bookmark));
    }
    rightPinStep_ = g->Step;
    centreOn(right, g->Step);
}

void BattlePassRewardPanel::SetCenterOnItem(std::int32_t step) {
    engine::GameObject* content = StepRewardContent.Get();
    if (content == nullptr) return;
    const std::int32_t count = static_cast<std::int32_t>(content->ChildCount());
    // The clamp below needs a lower bound no greater than the upper one, and with no children the
    // upper bound would be -1.
    if (count == 0) return;
    // The argument is used directly as a zero-based child index and limited to the existing
    // children, so callers may pass a step past the end: with 7 children, 12 becomes 6.
    lastCentred_ = std::clamp(step, 0, count - 1);
    engine::GameObject* child = content->GetChild(static_cast<std::size_t>(lastCentred_));
    if (ScrollRectEnsureVisible* ensure = EnsureVisible.Get(); ensure != nullptr && child != nullptr)
        ensure->CenterOnItem(child->GetComponent<engine::RectTransform>());
}

// Fills the bar by the finished steps plus the share of the step under way, and moves the skip
// button to the matching place on the track.
void BattlePassRewardPanel::UpdateProgressionGauge(std::int32_t) {
    engine::GameObject* content = StepRewardContent.Get();
    const PersonalSeasonInfo* info = SelectedProgression(SeasonIndex);
    if (content == nullptr || content->ChildCount() == 0 || info == nullptr) return;
    const SeasonTableRow* season = SeasonProgressionExtension::GetSeasonData(*info);
    const PassRewardTableRow* last = season != nullptr ? SeasonExtension::GetLastProgressiveStep(*season) : nullptr;
    if (last == nullptr || last->Step <= 0) return;
    const std::int32_t s = CurrentStep(*info);
    double p = 0, span = 0;
    if (SeasonProgressionExtension::CheckIfInRepeatStep(*info)) {
        const PassRewardTableRow* repeat = SeasonExtension::GetRepeatStep(*season);
        // In the repeat stage the pass points are rebased to the current round, so the share is
        // measured against the price of one round.
        p = SeasonProgressionExtension::RebasePassPointInRepeatStep(*info, info->PassPoint).value_or(0);
        span = repeat != nullptr ? repeat->StepPoint : 0;
    } else {
        const PassRewardTableRow* here = RowOf(info->SeasonMasterId, s);
        const PassRewardTableRow* next = RowOf(info->SeasonMasterId, s + 1);
        const double base = here != nullptr ? here->StepPoint : 0;
        // StepPoint is a running total, so the current step's value is taken off both the points
        // and the next threshold. Without a following row the span becomes 0.
        p = info->PassPoint - base;
        span = (next != nullptr ? next->StepPoint : base) - base;
    }
    const double l = last->Step;
    const double part = span != 0 ? p / span : 0;  // a zero span adds nothing (no NaN in the bar)
    // At step 4 of 10, with 350 points between thresholds 300 and 400, the share is 0.5 and the
    // bar stands at 0.3 + 0.05 = 0.35. At step 0 the first term is negative, which the clamp turns
    // into an empty bar.
    const double fill = std::clamp((1.0 / l) * (s - 1) + (1.0 / l) * part, 0.0, 1.0);
    if (engine::Image* bar = RewardProgression.Get()) bar->SetFillAmount(static_cast<float>(fill));
    if (engine::Button* skip = SkipButton.Get()) {
        // w: the distance from one column to the next (the layout's gap plus a column's width).
        const auto* layout = content->GetComponent<engine::HorizontalLayoutGroup>();
        const BattlePassRewardSlotGroup* first = rewardSlotGroups_.empty() ? nullptr : rewardSlotGroups_.front().Get();
        const auto* column = first != nullptr ? first->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        const float w = (layout != nullptr ? layout->spacing : 0) + (column != nullptr ? column->SizeDelta().x : 0);
        if (auto* rect = skip->GetGameObject().GetComponent<engine::RectTransform>()) {
            const engine::Vector2 at = rect->AnchoredPosition();
            // Centres the button on the current step's stretch: with w at 100 and step 4, x is 300
            // + 50 = 350. The height stays as laid out.
            rect->SetAnchoredPosition({w * static_cast<float>(s - 1) + w * 0.5f, at.y});
        }
    }
}

// Finds the lowest reached step that still has a reward to collect in the free lane or an open
// paid one, and returns 0 if there is none. It counts up to the number of columns, so it finds
// nothing before Refresh has created them.
std::int32_t BattlePassRewardPanel::GetReceivableItemStep() const {
    const PersonalSeasonInfo* info = SelectedProgression(SeasonIndex);
    if (info == nullptr) return 0;
    const std::int32_t current = CurrentStep(*info);
    for (std::int32_t step = 1; step <= static_cast<std::int32_t>(rewardSlotGroups_.size()); ++step) {
        const PassRewardTableRow* r = RowOf(info->SeasonMasterId, step);
        if (r == nullptr || current < step) continue;
        // The id test passes over lanes that have no reward at this step; otherwise an empty cell
        // would count as uncollected.
        if ((r->CashRewardId >= 0 && info->IsOpenPremium1 && info->StepPremium1 < step) ||
            (r->CashRewardId2 >= 0 && info->IsOpenPremium2 && info->StepPremium2 < step) ||
            (r->FreeRewardId >= 0 && info->StepFree < step))
            return step;
    }
    return 0;
}

void BattlePassRewardPanel::OnEnable() {
    if (engine::GameObject* fx = WaveEffect.Get()) fx->SetActive(false);
    if (engine::GameObject* fx = PassBuyEffect.Get()) fx->SetActive(false);
    Refresh(-1, -1, 0);
    // Lays the view out at once, so that the new columns have their sizes before the scrolling
    // that follows.
    if (engine::RectTransform* view = ViewRectTransform.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*view);
    // The flag prevents a second subscription of the same handlers. It stays false without a
    // network manager, and the next OnEnable tries again.
    if (NetworkManager* net = NetworkManager::Instance(); net != nullptr && !subscribed_) {
        net->Subscribe<C2G::PersonalSeasonPassRewardRes>(this, &BattlePassRewardPanel::OnPersonalSeasonPassRewardRes);
        net->Subscribe<C2G::ChangePersonalSeasonInfoSig>(this, &BattlePassRewardPanel::OnChangePersonalSeasonInfoSig);
        net->Subscribe<C2G::StartPersonalSeasonPassRes>(this, &BattlePassRewardPanel::OnStartPersonalSeasonPassRes);
        net->Subscribe<C2G::BuyPersonalPassPointRes>(this, &BattlePassRewardPanel::OnBuyPersonalPassPointRes);
        subscribed_ = true;
    }
    StartRoutine(DelayedCentre(), "DelayedCentre");
}

void BattlePassRewardPanel::OnDisable() {
    if (!subscribed_) return;
    // The four types must mirror those in OnEnable. The flag is cleared even if the manager is
    // gone, so that the next OnEnable subscribes afresh.
    if (NetworkManager* net = NetworkManager::Instance()) {
        net->Unsubscribe<C2G::PersonalSeasonPassRewardRes>(this, &BattlePassRewardPanel::OnPersonalSeasonPassRewardRes);
        net->Unsubscribe<C2G::ChangePersonalSeasonInfoSig>(this, &BattlePassRewardPanel::OnChangePersonalSeasonInfoSig);
        net->Unsubscribe<C2G::StartPersonalSeasonPassRes>(this, &BattlePassRewardPanel::OnStartPersonalSeasonPassRes);
        net->Unsubscribe<C2G::BuyPersonalPassPointRes>(this, &BattlePassRewardPanel::OnBuyPersonalPassPointRes);
    }
    subscribed_ = false;
}

// The page redraws after a successful claim; the track only centres on the step after it.
void BattlePassRewardPanel::OnPersonalSeasonPassRewardRes(const C2G::PersonalSeasonPassRewardRes& res) { SetCenterOnItem(res.step + 1); }

void BattlePassRewardPanel::OnBuyPersonalPassPointRes(const C2G::BuyPersonalPassPointRes&) {
    const PersonalSeasonInfo* info = SelectedProgression(SeasonIndex);
    if (info != nullptr) SetCenterOnItem(CurrentStep(*info) + 1);
}

void BattlePassRewardPanel::OnStartPersonalSeasonPassRes(const C2G::StartPersonalSeasonPassRes&) {
    const PersonalSeasonInfo* info = SelectedProgression(SeasonIndex);
    if (info == nullptr) return;
    // With both paid lanes open the first decides where the track goes, to the step after its last
    // claimed one.
    if (info->IsOpenPremium1)
        SetCenterOnItem(info->StepPremium1 + 1);
    else if (info->IsOpenPremium2)
        SetCenterOnItem(info->StepPremium2 + 1);
}
void BattlePassRewardPanel::OnChangePersonalSeasonInfoSig(const C2G::ChangePersonalSeasonInfoSig&) { Refresh(-1, -1, 0); }

// Scrolls to the start one frame after enabling and centres on the relevant step one frame later,
// so the two scroll changes fall in different frames.
engine::Routine BattlePassRewardPanel::DelayedCentre() {
    co_await engine::NextFrame{};
    if (ScrollRectEnsureVisible* ensure = EnsureVisible.Get())
        if (engine::ScrollRect* scroll = ensure->GetScrollRect()) scroll->SetHorizontalNormalizedPosition(0);
    co_await engine::NextFrame{};
    // Looked up after the waits, since the session data may have changed in between.
    const PersonalSeasonInfo* info = SelectedProgression(SeasonIndex);
    if (info == nullptr) co_return;
    if (SeasonProgressionExtension::GetSeasonRewardCount(*info) < 1) {
        SetCenterOnItem(CurrentStep(*info));
    } else {
        const std::int32_t step = GetReceivableItemStep();
        // The first collectable step has priority. If there is none, the track goes to the step
        // after the last free claim: StepFree 7 gives 8.
        SetCenterOnItem(step >= 1 ? step : info->StepFree + 1);
    }
}

// Covers the panel's references to scene objects; as with the slots, a newly added reference needs
// a line here to follow the clone.
void BattlePassRewardPanel::OnCloned(const engine::CloneMap& map) {
    StepRewardContent = map.Remap(StepRewardContent);
    RepeatRewardSlot = map.Remap(RepeatRewardSlot);
    RewardProgression = map.Remap(RewardProgression);
    SkipButton = map.Remap(SkipButton);
    EnsureVisible = map.Remap(EnsureVisible);
    RPassActiveButton = map.Remap(RPassActiveButton);
    RPassActiveButton2 = map.Remap(RPassActiveButton2);
    RPassCompleteButton = map.Remap(RPassCompleteButton);
    RPassCompleteButton2 = map.Remap(RPassCompleteButton2);
    Tag1 = map.Remap(Tag1);
    Tag2 = map.Remap(Tag2);
    WaveEffect = map.Remap(WaveEffect);
    PassBuyEffect = map.Remap(PassBuyEffect);
    ViewRectTransform = map.Remap(ViewRectTransform);
    listViewport = map.Remap(listViewport);
    LeftPinButton = map.Remap(LeftPinButton);
    RightPinButton = map.Remap(RightPinButton);
}
