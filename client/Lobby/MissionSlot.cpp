/*
 * Fills one mission row from a MissionInfo and answers its clicks. SetData keeps the record, finds
 * its table row and condition, sets the widgets and ends in UpdateByMatchState, which picks the
 * normal or the disabled content. OnEnable subscribes that last step to the match state, so a
 * change there swaps the contents without refilling the row. A click runs through OnClickReceive
 * to Claim or Go, depending on the mission's state. A successful claim feeds a completed copy back
 * through SetData.
 */
#include "client/Lobby/MissionSlot.h"

#include "client/Lobby/AchievementCondition.h"
#include "client/OutgameCore/UIController.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Mission.h"
#include "protocol/C2G/Profile.h"
#include "tables/MissionTables.h"
#include "tables/Tables.h"

namespace {
void ShowSlotPart(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
template <typename C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.Get()) p->GetGameObject().SetActive(on);
}
template <typename C>
bool Shown(const engine::Ref<C>& c) {
    C* p = c.Get();
    return p != nullptr && p->GetGameObject().ActiveSelf();
}
void Toast(std::string_view key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}
MatchManager::StateType MatchState() {
    // Without a manager the state counts as None, the state in which unfinished missions show
    // their normal content.
    MatchManager* match = MatchManager::Instance();
    return match != nullptr ? match->State() : MatchManager::StateType::None;
}
const MissionTableRow* RowOf(std::int32_t id) {
    const auto& missions = Tables::Mission();
    return missions ? (*missions)[id] : nullptr;
}
}  // namespace

std::function<void()>& MissionSlot::OnMissionClaimed() {
    // One hook serves all slots: assigning through the reference replaces the former one. It is
    // empty until then, so Claim tests it before the call.
    static std::function<void()> hook;
    return hook;
}

std::string MissionSlot::GetDescriptionFromMissionRow(const MissionTableRow& row) {
    const AchievementCondition* condition = AchievementCondition::Find(row.ConditionEnumString);
    return condition != nullptr ? condition->Describe() : std::string();
}

void MissionSlot::OnCreate() {
    // Rewards are on by default, but a choice made before creation wins; otherwise this call would
    // undo an earlier SetEnableRewardEvent(false).
    if (!rewardEventSet_) SetEnableRewardEvent(true);
}

void MissionSlot::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice. With no manager yet it stays false,
    // and the next enable tries again.
    if (MatchManager* match = MatchManager::Instance(); match != nullptr && !subscribed_) {
        const engine::Ref<MissionSlot> self(this);
        matchToken_ = match->OnStateChanged.Subscribe([self](MatchManager::StateType state) {
            if (MissionSlot* slot = self.Get()) slot->UpdateByMatchState(state);
        });
        subscribed_ = true;
    }
}

void MissionSlot::OnDisable() {
    if (!subscribed_) return;
    if (MatchManager* match = MatchManager::Instance()) match->OnStateChanged.Unsubscribe(matchToken_);
    subscribed_ = false;
}

void MissionSlot::SetEnableRewardEvent(bool enable) {
    rewardEvent_ = enable;
    rewardEventSet_ = true;
    engine::Button* button = ReceiveRewardButton.Get();
    if (button == nullptr) return;
    // Old handlers go first: calling this twice with true must still leave one handler, or one
    // click would send two claims.
    button->onClick.Clear();
    if (enable) {
        const engine::Ref<MissionSlot> self(this);
        button->onClick.Subscribe([self] {
            if (MissionSlot* slot = self.Get()) slot->OnClickReceive();
        });
    }
}

void MissionSlot::SetData(const MissionInfo& mission) {
    // UpdateByMatchState and the click methods read mission_, not the argument, so it must be
    // stored before anything below runs.
    mission_ = mission;
    const MissionTableRow* row = RowOf(mission.missionMasterID);
    const AchievementCondition* condition = row != nullptr ? AchievementCondition::Find(row->ConditionEnumString) : nullptr;
    hasCondition_ = condition != nullptr;
    // With -1 there is no unit to select, and Go returns without a request.
    unitId_ = condition != nullptr ? condition->UnitId : -1;
    if (condition == nullptr) {
        // With hasCondition_ false the argument makes no difference: the disabled content is shown
        // in each match state.
        UpdateByMatchState(MatchManager::StateType::Finding);
        rk::Log::Warning("Given MissionKey '{0}' is invalid. May not valid Mission Type or UnitID", mission.missionMasterID);
        for (const auto& text : {DescriptionText, DescriptionTextDisabled, AddValueText})
            if (engine::Text* t = text.Get()) t->SetText("");
        for (const auto& go : {PremiumLock, NoticeCheck, NoticeNew, RewardCompleteImage}) ShowSlotPart(go, false);
        ShowOf(ReceiveRewardButton, false);
        ShowOf(DisabledButton, false);
        return;
    }
    // Clear.
    if (engine::Text* t = AddValueText.Get()) t->SetText("");
    // The switch below turns marks on but not off, so a refilled slot would otherwise keep those
    // of its last mission.
    for (const auto& go : {PremiumLock, NoticeCheck, NoticeNew, RewardCompleteImage}) ShowSlotPart(go, false);
    if (engine::Button* b = DisabledButton.Get()) {
        // Without this, each refill in the Complete state would add another toast to the same
        // click.
        b->onClick.Clear();
        b->GetGameObject().SetActive(false);
    }
    ShowOf(LockIcon, false);
    for (const auto& image : {Background, PilotIcon, RobotIcon})
        if (engine::Image* i = image.Get()) i->SetColor(engine::Color{1, 1, 1, 1});
    // By state.
    switch (mission.state) {
    case MissionState::RewardWait:
        ShowOf(ReceiveRewardButton, true);
        ShowSlotPart(RewardCompleteImage, true);
        break;
    case MissionState::Complete:
        ShowOf(ReceiveRewardButton, false);
        if (engine::Button* b = DisabledButton.Get()) {
            b->GetGameObject().SetActive(true);
            b->onClick.Subscribe([] { Toast("Toast_MissionCompleted"); });
        }
        ShowSlotPart(NoticeCheck, true);
        break;
    case MissionState::Progress:
    case MissionState::Failed:
        if (!mission.isShow) ShowSlotPart(NoticeNew, true);
        break;
    default: break;
    }
    // Gauges.
    GaugeData data;
    // A binary condition has a count of 1 when met, while its target may be a larger number. With
    // TargetCount 5, a count of 1 fills the gauge as 5 of 5 and 0 leaves it at 0 of 5; other
    // conditions pass the count through.
    data.CurrentValue = condition->IsBinaryType ? (mission.currentCount == 1 ? condition->TargetCount : 0) : mission.currentCount;
    data.MaxValue = condition->TargetCount;
    data.SubValue = row->ItemAmount;
    for (const auto& gauge : {GaugeBar, GaugeBarDisabled})
        if (CommonGaugeBar* g = gauge.Get()) g->SetData(data);
    const std::string text = condition->Describe();
    for (const auto& t : {DescriptionText, DescriptionTextDisabled})
        if (engine::Text* p = t.Get()) p->SetText(text);
    // Icons.
    if (row->MissionIcon.view() != "Common") {
        const bool pilot = Utilities::Unit::IsPilot(row->Unit), robot = !pilot && Utilities::Unit::IsRobot(row->Unit);
        if (pilot || robot) {
            engine::Image* shown = (pilot ? PilotIcon : RobotIcon).Get();
            ShowOf(PilotIcon, pilot);
            ShowOf(RobotIcon, robot);
            if (shown != nullptr && AtlasManager::Exists()) {
                shown->SetSprite(AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin,
                                                                                 std::string(row->MissionIcon.view())));
                shown->SetNativeSize();
            }
            const auto copy = [](const engine::Ref<engine::Image>& from, const engine::Ref<engine::Image>& to) {
                engine::Image* f = from.Get();
                engine::Image* t = to.Get();
                if (f == nullptr || t == nullptr) return;
                t->SetSprite(f->GetSprite());
                t->GetGameObject().SetActive(f->GetGameObject().ActiveSelf());
            };
            // Copied after the sprite and visibility above are settled, so both looks show the
            // same unit. ActiveSelf reads the icon's own flag, so this works while Content_Normal
            // is hidden.
            copy(PilotIcon, PilotIconDisabled);
            copy(RobotIcon, RobotIconDisabled);
        }
    }
    UpdateByMatchState(MatchState());
}

void MissionSlot::UpdateByMatchState(MatchManager::StateType state) {
    const bool complete = mission_.state == MissionState::Complete;
    const bool waiting = mission_.state == MissionState::RewardWait;
    const bool none = state == MatchManager::StateType::None;
    if (!hasCondition_) {
        ShowSlotPart(Content_Normal, false);
        ShowSlotPart(Content_Disabled, true);
        return;
    }
    // The two conditions are exact opposites, so one content shows at a time. A mission in
    // Progress is normal in state None and disabled in Finding; RewardWait stays normal in both,
    // so a reward can be claimed during a search; Complete is disabled in both.
    ShowSlotPart(Content_Normal, !complete && (waiting || none));
    ShowSlotPart(Content_Disabled, complete || (!none && !waiting));
}

void MissionSlot::OnClickReceive() {
    if (!hasCondition_ || mission_.state == MissionState::Complete) return;
    ShowSlotPart(NoticeNew, false);
    if (mission_.state == MissionState::RewardWait)
        Claim();
    else if (mission_.state == MissionState::Progress || mission_.state == MissionState::Failed)
        Go();
}

void MissionSlot::Claim() {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::CompleteMissionReq req;
    req.missionID = mission_.missionID;
    // The reply may come after the slot is gone, so the handler holds a Ref and tests it instead
    // of using this.
    const engine::Ref<MissionSlot> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::CompleteMissionRes>(*net, req, [self](const C2G::CompleteMissionRes& res) {
        if (res.errorCode != MsgErrorCode::Success) {
            rk::Log::Error("Network Error: {0}", rk::EnumToString(res.errorCode));
            return;
        }
        MissionSlot* slot = self.Get();
        if (slot == nullptr) return;
        // Completing a copy and passing it through SetData changes marks and contents together,
        // without fetching the missions again. The hook runs after that, when the slot already
        // shows the new state.
        MissionInfo done = slot->mission_;
        done.state = MissionState::Complete;
        slot->SetData(done);
        if (const auto& hook = OnMissionClaimed()) hook();
    });
}

void MissionSlot::Go() {
    if (unitId_ == -1) return;
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    // The handlers capture the id by value and nothing of the slot, so the selection finishes even
    // if the slot is destroyed before the reply.
    const std::int32_t id = unitId_;
    const auto finish = [id](bool pilot) {
        SessionData* session = SessionData::Instance();
        if (pilot) {
            Toast("Toast_RakmoorChanged");
            if (session != nullptr && session->Pilot) session->Pilot->Select(id, std::string());
        } else {
            Toast("Toast_RobotChanged");
            if (session != nullptr && session->Robot) session->Robot->Select(id);
        }
        if (UIController* ui = UIController::Instance()) ui->GotoRoot();
    };
    // A type other than Pilot is sent as a robot. In both cases the local selection changes after
    // the server reports success; a failure leaves the unit and the screen as they are.
    if (Utilities::Unit::GetUnitType(id) == Utilities::Unit::UnitType::Pilot) {
        C2G::SelectPilotReq req;
        req.pilotMasterID = id;
        NetworkManagerExtensions::SendWithBlocking<C2G::SelectPilotRes>(*net, req, [finish](const C2G::SelectPilotRes& res) {
            if (res.errorCode == MsgErrorCode::Success) finish(true);
        });
    } else {
        C2G::SelectRobotReq req;
        req.robotMasterID = id;
        NetworkManagerExtensions::SendWithBlocking<C2G::SelectRobotRes>(*net, req, [finish](const C2G::SelectRobotRes& res) {
            if (res.errorCode == MsgErrorCode::Success) finish(false);
        });
    }
}

void MissionSlot::OnCloned(const engine::CloneMap& map) {
    // A copied slot must point at its own widgets, not at the template's. A widget reference added
    // to the header needs its place here too.
    for (auto* r : {&Content_Normal, &Content_Disabled, &RewardCompleteImage, &PremiumLock, &NoticeCheck, &NoticeNew})
        *r = map.Remap(*r);
    ReceiveRewardButton = map.Remap(ReceiveRewardButton);
    DisabledButton = map.Remap(DisabledButton);
    for (auto* r : {&PilotIcon, &RobotIcon, &PilotIconDisabled, &RobotIconDisabled, &Background, &LockIcon}) *r = map.Remap(*r);
    for (auto* r : {&DescriptionText, &AddValueText, &DescriptionTextDisabled}) *r = map.Remap(*r);
    GaugeBar = map.Remap(GaugeBar);
    GaugeBarDisabled = map.Remap(GaugeBarDisabled);
}
