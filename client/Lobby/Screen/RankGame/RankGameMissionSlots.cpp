/*
 * Draws the weekly and season mission slots of the ranked page and claims their rewards. SetData
 * chooses between two sets of widgets, open or claimed, and fills the chosen one. A press on the
 * claim button checks the progress again, sends the request and, on success, updates the account's
 * ranked record before calling SetData to redraw. A weekly slot judges progress by its own copy of
 * the mission, while a season slot reads kills and the claimed step from the account at each call.
 * SetData must therefore run before a claim means anything.
 */
#include "client/Lobby/Screen/RankGame/RankGameMissionSlots.h"

#include <exception>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/AchievementCondition.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/User/RankGameStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "protocol/C2G/RankGame.h"
#include "tables/Tables.h"

namespace {

// Null without a session or without its ranked record. Callers fetch it anew at each use, also
// inside replies, because the record they saw when sending may be gone by then.
SessionData::RankGameStructure* Rank() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->RankGame.get() : nullptr;
}

void Toast(std::string_view key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}

// A reward that cannot be looked up costs the slot its picture and nothing more: the exception is
// logged here and null is returned, so the rest of SetData still runs.
std::shared_ptr<engine::Sprite> RewardPicture(std::int32_t itemId) {
    try {
        const auto d = Utilities::Item::ItemUIDisplayData::Get(itemId, 1);
        AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
        if (d != nullptr && atlas != nullptr) return atlas->GetSpriteFromRewardType(d->RewardType, d->IconPath, true);
    } catch (const std::exception& e) {
        rk::Log::Error("[RankGameMissionSlot.SetData] reward item {} cannot be shown: {}", itemId, e.what());
    }
    return nullptr;
}

// Accepts null, so a prefab that lacks one of the parts can still be drawn; SetText and SetPicture
// follow the same rule.
void Show(engine::Component* c, bool on) {
    if (c != nullptr) c->GetGameObject().SetActive(on);
}

void SetText(engine::Text* t, const std::string& text) {
    if (t != nullptr) t->SetText(text);
}

void SetPicture(engine::Image* image, std::int32_t itemId) {
    if (image != nullptr) image->SetSprite(RewardPicture(itemId));
}

}  // namespace

// ---- RankGameWeeklyMissionSlot ----------------------------------------------------------------

void RankGameWeeklyMissionSlot::OnCreate() {
    // The listener keeps a Ref and tests it at the press, so a press that comes after the slot has
    // gone does nothing. Listeners go to the buttons set at this moment; one assigned later gets
    // none.
    const engine::Ref<RankGameWeeklyMissionSlot> self(this);
    if (engine::Button* b = ReceiveRewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClick_ReceiveRewardButton();
        });
    // The claimed look keeps a working button that answers with a toast and sends nothing, so it
    // needs no reference to the slot.
    if (engine::Button* b = ReceiveRewardButtonDisabled.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { Toast("Toast_MissionCompleted"); });
}

// Empty when the condition string has no parsed condition. SetData has turned such rows away
// before it asks for the text.
std::string RankGameWeeklyMissionSlot::GetDescription(const RankWeeklyMissionTableRow& row) {
    const AchievementCondition* c = AchievementCondition::Find(std::string(row.ConditionEnumString));
    return c != nullptr ? c->Describe() : std::string();
}

// True while the reward can be claimed, not merely when the target is reached: 5 of 5 gives true,
// and false again once the reward is received. Without a row it is false, so a mission that
// SetData refused cannot be claimed.
bool RankGameWeeklyMissionSlot::isCompleted() const {
    return row_ != nullptr && !mission.isReceivedReward && mission.count >= row_->ConditionCount;
}

bool RankGameWeeklyMissionSlot::SetData(const C2G::PRankGameWeekMission& m) {
    mission = m;
    const auto& table = Tables::RankWeeklyMission();
    // Points into the loaded table and is not a copy, so the table must outlive the slot's use of
    // it.
    row_ = table ? table->GetById(m.masterID) : nullptr;
    if (row_ == nullptr || AchievementCondition::Find(std::string(row_->ConditionEnumString)) == nullptr) {
        rk::Log::Warning("[RankGameWeeklyMissionSlot.SetData] weekly mission {} has no row or no readable condition; hidden", m.masterID);
        // Cleared also when the row exists but its condition does not, which keeps isCompleted
        // false. The widgets are left as they were, so hiding the slot is up to the caller that
        // gets false.
        row_ = nullptr;
        return false;
    }
    // One flag drives both groups in opposite directions, so the two looks, which share the same
    // places, do not overlap.
    const bool received = mission.isReceivedReward;
    for (engine::Component* c : std::initializer_list<engine::Component*>{DescriptionText.Get(), GaugeBar.Get(), RewardItemImage.Get(),
                                                                          RewardText.Get(), ReceiveRewardButton.Get()})
        Show(c, !received);
    for (engine::Component* c :
         std::initializer_list<engine::Component*>{DescriptionTextDisabled.Get(), GaugeBarDisabled.Get(), RewardItemImageDisabled.Get(),
                                                   RewardTextDisabled.Get(), ReceiveRewardButtonDisabled.Get()})
        Show(c, received);
    const std::string text = GetDescription(*row_);
    GaugeData gauge;
    gauge.CurrentValue = mission.count;
    gauge.MaxValue = row_->ConditionCount;
    gauge.SubValue = 0;
    if (received) {
        SetText(DescriptionTextDisabled.Get(), text);
        if (CommonGaugeBar* bar = GaugeBarDisabled.Get()) bar->SetData(gauge);
        SetPicture(RewardItemImageDisabled.Get(), row_->ItemId);
        SetText(RewardTextDisabled.Get(), std::to_string(row_->ItemAmount));
        if (engine::GameObject* bg = CompleteBG.Get()) bg->SetActive(false);
    } else {
        SetText(DescriptionText.Get(), text);
        if (CommonGaugeBar* bar = GaugeBar.Get()) bar->SetData(gauge);
        SetPicture(RewardItemImage.Get(), row_->ItemId);
        SetText(RewardText.Get(), std::to_string(row_->ItemAmount));
        // The highlight marks a reward that is waiting: off at 3 of 5, on at 5 of 5.
        if (engine::GameObject* bg = CompleteBG.Get()) bg->SetActive(isCompleted());
    }
    return true;
}

void RankGameWeeklyMissionSlot::OnClick_ReceiveRewardButton() {
    // The open button is visible below the target as well, so a press that comes too early ends
    // here.
    if (!isCompleted()) return;
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::CompleteRankWeekMissionReq req;
    req.weekMissionMasterId = mission.masterID;
    const engine::Ref<RankGameWeeklyMissionSlot> self(this);
    // Kept by value because the slot may show another mission when the reply arrives. The account
    // record is found by this id, and the slot is redrawn only if it still shows the same one.
    const std::int32_t id = mission.masterID;
    NetworkManagerExtensions::SendWithBlocking<C2G::CompleteRankWeekMissionRes>(*net, req, [self, id](const C2G::CompleteRankWeekMissionRes& res) {
        if (res.errorCode != MsgErrorCode::Success) return;
        // The account is updated first and without regard to the slot, so the claim is kept even
        // if the slot has been destroyed meanwhile.
        if (SessionData::RankGameStructure* rank = Rank())
            for (C2G::PRankGameWeekMission& m : rank->RankGameWeekMissionList)
                if (m.masterID == id) m.isReceivedReward = true;
        if (RankGameWeeklyMissionSlot* s = self.Get(); s != nullptr && s->mission.masterID == id) {
            C2G::PRankGameWeekMission shown = s->mission;
            shown.isReceivedReward = true;
            s->SetData(shown);
        }
    });
}

// A clone starts with the references of its source; each is mapped to the matching part of the
// clone. A new Ref field needs a line here, otherwise the clone would go on driving the source's
// widget.
void RankGameWeeklyMissionSlot::OnCloned(const engine::CloneMap& map) {
    DescriptionText = map.Remap(DescriptionText);
    RewardText = map.Remap(RewardText);
    GaugeBar = map.Remap(GaugeBar);
    RewardItemImage = map.Remap(RewardItemImage);
    ReceiveRewardButton = map.Remap(ReceiveRewardButton);
    DescriptionTextDisabled = map.Remap(DescriptionTextDisabled);
    RewardTextDisabled = map.Remap(RewardTextDisabled);
    GaugeBarDisabled = map.Remap(GaugeBarDisabled);
    RewardItemImageDisabled = map.Remap(RewardItemImageDisabled);
    ReceiveRewardButtonDisabled = map.Remap(ReceiveRewardButtonDisabled);
    CompleteBG = map.Remap(CompleteBG);
}

// ---- RankGameSeasonMissionSlot ----------------------------------------------------------------

void RankGameSeasonMissionSlot::OnCreate() {
    const engine::Ref<RankGameSeasonMissionSlot> self(this);
    if (engine::Button* b = ReceiveRewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->OnClick_ReceiveRewardButton();
        });
    if (engine::Button* b = ReceiveRewardButtonDisabled.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { Toast("Toast_MissionCompleted"); });
}

// The account stores one number, the last step claimed, and every step above it is open. With 2
// stored, steps 1 and 2 look claimed and step 3 is open. Without a ranked record nothing is open,
// so the slot takes its claimed look.
bool RankGameSeasonMissionSlot::IsOpen() const {
    const SessionData::RankGameStructure* rank = Rank();
    return rank != nullptr && rank->RankGameSeasonInfo.stepKillReward < row.Step;
}

bool RankGameSeasonMissionSlot::isCompleted() const {
    const SessionData::RankGameStructure* rank = Rank();
    return rank != nullptr && row.Step >= rank->RankGameSeasonInfo.stepKillReward && rank->RankGameSeasonInfo.killCount >= row.StepPoint;
}

void RankGameSeasonMissionSlot::SetData(const RankSeasonRewardTableRow& r) {
    // Must come before IsOpen, which compares the stored row and not the argument.
    row = r;
    const bool open = IsOpen();
    for (engine::Component* c : std::initializer_list<engine::Component*>{Icon.Get(), CountText.Get(), RewardItemImage.Get(), RewardText.Get(),
                                                                          ReceiveRewardButton.Get()})
        Show(c, open);
    for (engine::Component* c : std::initializer_list<engine::Component*>{IconDisabled.Get(), CountTextDisabled.Get(),
                                                                          RewardItemImageDisabled.Get(), RewardTextDisabled.Get(),
                                                                          ReceiveRewardButtonDisabled.Get()})
        Show(c, !open);
    // The value of open read above also picks the targets here, so the numbers go to the set of
    // widgets that was just made visible.
    SetText(open ? CountText.Get() : CountTextDisabled.Get(), std::to_string(row.StepPoint));
    SetPicture(open ? RewardItemImage.Get() : RewardItemImageDisabled.Get(), row.RewardId);
    SetText(open ? RewardText.Get() : RewardTextDisabled.Get(), std::to_string(row.RewardAmount));
    if (engine::GameObject* bg = CompleteBG.Get()) bg->SetActive(open && isCompleted());
}

void RankGameSeasonMissionSlot::OnClick_ReceiveRewardButton() {
    if (!isCompleted()) return;
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::CompleteRankSeasonMissionReq req;
    req.step = row.Step;
    const engine::Ref<RankGameSeasonMissionSlot> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::CompleteRankSeasonMissionRes>(*net, req, [self](const C2G::CompleteRankSeasonMissionRes& res) {
        // This refusal has a toast of its own; other errors end silently. Neither changes the
        // account or the slot.
        if (res.errorCode == MsgErrorCode::RANKGAME_SEASON_INVALID_STEP) {
            Toast("TextTrophyRewardDesc");
            return;
        }
        if (res.errorCode != MsgErrorCode::Success) return;
        // The step is taken from the reply and not from the row, so the server decides how far the
        // claims have come. The value is shared by all season slots, but the redraw below reaches
        // this one alone; the others follow at their next SetData.
        if (SessionData::RankGameStructure* rank = Rank()) rank->RankGameSeasonInfo.stepKillReward = res.step;
        if (RankGameSeasonMissionSlot* s = self.Get()) s->SetData(s->row);
    });
}

// The row is plain data and needs no mapping; the object references do, as in the weekly slot.
void RankGameSeasonMissionSlot::OnCloned(const engine::CloneMap& map) {
    Icon = map.Remap(Icon);
    RewardItemImage = map.Remap(RewardItemImage);
    CountText = map.Remap(CountText);
    RewardText = map.Remap(RewardText);
    ReceiveRewardButton = map.Remap(ReceiveRewardButton);
    IconDisabled = map.Remap(IconDisabled);
    RewardItemImageDisabled = map.Remap(RewardItemImageDisabled);
    CountTextDisabled = map.Remap(CountTextDisabled);
    RewardTextDisabled = map.Remap(RewardTextDisabled);
    ReceiveRewardButtonDisabled = map.Remap(ReceiveRewardButtonDisabled);
    CompleteBG = map.Remap(CompleteBG);
}
