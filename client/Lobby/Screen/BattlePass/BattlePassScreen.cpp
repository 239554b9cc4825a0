/*
 * Draws the season pass page from the progression records held in SessionData, for whichever of
 * the two seasons the view data selects. Refresh is the shared path: a season toggle, an accepted
 * claim, a pushed progression change and newly fetched records go through it, and it feeds the
 * gauge, the reward track and, when visible, the missions tab. OnEnable links the page to the
 * network, the mission group and the premium hook; OnDisable drops the network handlers and the
 * mission link. A per-frame timer counts down to the current season's expiry and then asks for new
 * records, with isSeasonEnded_ holding back repeats.
 */
#include "client/Lobby/Screen/BattlePass/BattlePassScreen.h"

#include "client/Data/BattlePassRules.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/MissionStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/records/RecordAccess.h"

namespace {

// Null when there is no session or it holds no pass data, so callers check the result. The pointer
// is borrowed from the session, so each method asks again instead of keeping it.
SessionData::BattlePassStructure* Pass() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->BattlePass.get() : nullptr;
}

// Looks the group up with find, so asking for a missing group does not insert an empty entry into
// the session's map. The result is null without a session, mission data or a group of this type.
SessionData::MissionStructure::MissionGroup* PassMissions() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr || !session->Mission) return nullptr;
    const auto it = session->Mission->Missions.find(MissionType::RakmoorPass);
    return it != session->Mission->Missions.end() ? it->second.get() : nullptr;
}

void Show(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

}  // namespace

// View data that is missing or of another type counts as the current season.
bool BattlePassScreen::IsPreviousSeasonSelected() const {
    const auto data = std::dynamic_pointer_cast<Data>(ViewData());
    return data != nullptr && data->IsPreviousSeasonSelected;
}

// Reads the panel's own active flag, so it tells which tab is chosen and not whether the page
// itself is visible.
bool BattlePassScreen::IsMissionsShown() const {
    const BattlePassMissionPanel* p = MissionPanel.Get();
    return p != nullptr && p->GetGameObject().ActiveSelf();
}

// Needs both the season's table row and a progression record; a record whose SeasonMasterId is 0
// counts as no season.
bool BattlePassScreen::CanActivePreviousSeason() {
    const SessionData::BattlePassStructure* pass = Pass();
    return pass != nullptr && pass->PreviousSeason() != nullptr && pass->PreviousSeasonProgression &&
           pass->PreviousSeasonProgression->SeasonMasterId > 0;
}

// The one place that switches tabs after creation: it sets both panels to opposite states, so they
// are not shown together.
void BattlePassScreen::ShowMissions(bool missions) {
    if (BattlePassRewardPanel* p = RewardPanel.Get()) p->GetGameObject().SetActive(!missions);
    if (BattlePassMissionPanel* p = MissionPanel.Get()) p->GetGameObject().SetActive(missions);
    UpdateCountingMark();
}

// The callbacks hold a Ref to the page and check it on each event, so one that arrives after the
// page is gone does nothing. The missions panel is switched off at the end, so the page starts on
// the reward track.
void BattlePassScreen::OnCreate() {
    const engine::Ref<BattlePassScreen> self(this);
    if (engine::Button* tab = RewardTabButton.Get())
        tab->onClick.Subscribe([self] {
            if (BattlePassScreen* s = self.Get()) s->ShowMissions(false);
        });
    if (engine::Button* tab = MissionTabButton.Get())
        tab->onClick.Subscribe([self] {
            // Missions are offered for the current season only, so a tap is ignored while the
            // previous one is selected.
            if (BattlePassScreen* s = self.Get(); s != nullptr && !s->IsPreviousSeasonSelected()) s->ShowMissions(true);
        });
    if (engine::Button* back = BackButton.Get())
        back->onClick.Subscribe([] {
            if (UIController* ui = UIController::Instance()) ui->MovePrevious();
        });
    if (engine::Toggle* toggle = SeasonToggle.Get()) {
        toggle->GetGameObject().SetActive(CanActivePreviousSeason());
        toggle->onValueChanged.Subscribe([self](bool on) {
            if (BattlePassScreen* s = self.Get()) s->ToggleSeason(on);
        });
    }
    if (BattlePassMissionPanel* p = MissionPanel.Get()) p->GetGameObject().SetActive(false);
}

void BattlePassScreen::OnEnable() {
    // The premium popup redraws the track through this hook while the page is up.
    PassTrackHooks::OnPremiumActivated() = [] {
        // The panel is looked up at call time, because the hook is not removed in OnDisable. With
        // the track absent or hidden it changes nothing and returns false.
        BattlePassRewardPanel* panel = BattlePassRewardPanel::Instance();
        if (panel == nullptr || !panel->GetGameObject().ActiveInHierarchy()) return false;
        panel->Refresh(-1, -1, 0);
        panel->BattlePassBuyEffect();
        return true;
    };
    SessionData::BattlePassStructure* pass = Pass();
    // Gives the panel a season before the first drawing. SeasonMasterId stands in for the season
    // number here; Refresh below sets both fields again from the selected record and, if it has
    // one, its table row.
    if (BattlePassRewardPanel* panel = RewardPanel.Get(); panel != nullptr && pass != nullptr && pass->CurrentSeasonProgression) {
        panel->SeasonIndex = pass->CurrentSeasonProgression->SeasonIndex;
        panel->SeasonNumber = pass->CurrentSeasonProgression->SeasonMasterId;
    }
    if (engine::Toggle* toggle = SeasonToggle.Get()) toggle->GetGameObject().SetActive(CanActivePreviousSeason());
    Refresh();
    // The flag prevents a second registration of the same handlers. It stays false when there is
    // no manager, so the next enable tries again.
    if (NetworkManager* net = NetworkManager::Instance(); net != nullptr && !subscribed_) {
        net->Subscribe<C2G::PersonalSeasonPassRewardRes>(this, &BattlePassScreen::OnPersonalSeasonPassRewardRes);
        net->Subscribe<C2G::ChangePersonalSeasonInfoSig>(this, &BattlePassScreen::OnChangePersonalSeasonInfoSig);
        subscribed_ = true;
    }
    // The old link goes first, so repeated enabling leaves at most one link, to the group the
    // session holds now.
    missionLink_.Unsubscribe();
    if (SessionData::MissionStructure::MissionGroup* group = PassMissions()) {
        const engine::Ref<BattlePassScreen> self(this);
        missionLink_ = group->OnUpdateMissionGroup.SubscribeLinked([self] {
            if (BattlePassScreen* s = self.Get(); s != nullptr && s->MissionPanel) s->MissionPanel->Refresh();
        });
    }
}

void BattlePassScreen::OnDisable() {
    // Exists is asked before Instance because the manager may already be gone when the page is
    // disabled. The flag is cleared either way, or the next enable would skip subscribing.
    if (subscribed_ && NetworkManager::Exists())
        if (NetworkManager* net = NetworkManager::Instance()) {
            net->Unsubscribe<C2G::PersonalSeasonPassRewardRes>(this, &BattlePassScreen::OnPersonalSeasonPassRewardRes);
            net->Unsubscribe<C2G::ChangePersonalSeasonInfoSig>(this, &BattlePassScreen::OnChangePersonalSeasonInfoSig);
        }
    subscribed_ = false;
    missionLink_.Unsubscribe();
    // Lets the timer run again on the next enable, also after a failed fetch.
    isSeasonEnded_ = false;
}

void BattlePassScreen::OnEnter() {
    ScreenBase::OnEnter();
    SessionData::BattlePassStructure* pass = Pass();
    engine::StoredSettings* store = engine::Engine::CurrentOrNull() != nullptr ? &engine::Engine::Current().Settings() : nullptr;
    if (store != nullptr && pass != nullptr && pass->CurrentSeasonProgression) {
        const std::string key = Prefs::LatestSeasonIndex();
        // Greets the season when no index is stored or the stored one differs, for example 40
        // stored against a record with 41. The key is not written here, so entering again opens
        // the popup again until the stored index matches.
        if (!store->HasKey(key) || store->GetInt(key, 0) != pass->CurrentSeasonProgression->SeasonIndex)
            LobbyPages::OpenPopup(ProgressionPopupPaths::NewSeason);
    }
    // Switching the toggle off notifies ToggleSeason, which clears the selection in the view data
    // and redraws the page.
    if (engine::Toggle* toggle = SeasonToggle.Get(); toggle != nullptr && toggle->IsOn()) toggle->SetIsOn(false);
    // Covers a toggle that was already off: no notification comes then, and the missions tab could
    // still be open from the last visit.
    if (IsMissionsShown()) ShowMissions(false);
    UpdateCountingMark();
    if (NetworkManager* net = NetworkManager::Instance()) {
        C2G::MoveSceneLocationReq req;
        req.locationType = LocationType::BattlePass;
        net->SendForget(req);
    }
}

void BattlePassScreen::ToggleSeason(bool isPrev) {
    // Stored first, because ShowMissions, through the notice dots, and Refresh both read the
    // selection back from the view data.
    GetViewData<Data>()->IsPreviousSeasonSelected = isPrev;
    ShowMissions(false);
    if (engine::Button* tab = MissionTabButton.Get()) tab->GetGameObject().SetActive(!isPrev);
    Refresh();
}

// Without a record for the selected season it returns early and leaves the last drawing in place.
void BattlePassScreen::Refresh() {
    SessionData::BattlePassStructure* pass = Pass();
    if (pass == nullptr) return;
    const bool prev = IsPreviousSeasonSelected();
    const auto& record = prev ? pass->PreviousSeasonProgression : pass->CurrentSeasonProgression;
    if (!record) return;
    const SeasonTableRow* season = prev ? pass->PreviousSeason() : pass->CurrentSeason();
    // Prefers the season number of the table row and falls back to the record's SeasonMasterId
    // when the row is missing.
    const std::int32_t number = season != nullptr ? season->SeasonNumber : record->SeasonMasterId;
    if (BattlePassRewardPanel* panel = RewardPanel.Get()) {
        panel->SeasonIndex = record->SeasonIndex;
        panel->SeasonNumber = number;
    }
    if (BattlePassStepProgressionGaugeBar* gauge = StepProgressionGaugeBar.Get())
        gauge->SetData(record->SeasonIndex, record->SeasonMasterId, SeasonProgressionExtension::GetCurrentStep(*record).value_or(0),
                       record->PassPoint);
    // A season without a table row gets an empty title, while the banner keeps its last sprite.
    if (engine::Text* t = SeasonNameText.Get())
        t->SetText(season != nullptr ? Strings::FormatText(season->Season_Name, Strings::Get(season->Season_Name), {}) : std::string());
    if (engine::Image* banner = BannerImage.Get(); banner != nullptr && season != nullptr)
        banner->SetSprite(ProgressionSprite(std::string(season->Pass_Banner)));
    if (BattlePassRewardPanel* panel = RewardPanel.Get()) panel->Refresh(record->SeasonIndex, number, 0);
    if (BattlePassMissionPanel* missions = MissionPanel.Get(); missions != nullptr && missions->GetGameObject().ActiveInHierarchy())
        missions->Refresh();
    UpdateCountingMark();
}

// The reward dot speaks for the season on screen and the season dot for the one behind the toggle.
// With two unclaimed rewards in the previous season and none in the current, the season dot is lit
// first; after toggling, the reward dot is lit instead.
void BattlePassScreen::UpdateCountingMark() {
    SessionData::BattlePassStructure* pass = Pass();
    if (pass == nullptr) return;
    const bool prev = IsPreviousSeasonSelected();
    const auto& selected = prev ? pass->PreviousSeasonProgression : pass->CurrentSeasonProgression;
    const auto& other = prev ? pass->CurrentSeasonProgression : pass->PreviousSeasonProgression;
    Show(RewardAlarmDot.Get(), selected && SeasonProgressionExtension::GetSeasonRewardCount(*selected) > 0);
    Show(SeasonAlarmDot.Get(), other && SeasonProgressionExtension::GetSeasonRewardCount(*other) > 0);
    const SessionData::MissionStructure::MissionGroup* group = PassMissions();
    const bool reward = group != nullptr && group->HasAnyMissionReward();
    Show(MissionAlarmDot.Get(), reward);
    // A waiting reward takes precedence over the new mark, so the two are not lit together;
    // without a mission group both are off.
    Show(MissionAlarmNew.Get(), !reward && group != nullptr && group->HasAnyNewMission());
}

void BattlePassScreen::OnUpdate() {
    if (!isSeasonEnded_) UpdateSeasonTimer();
}

void BattlePassScreen::UpdateSeasonTimer() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    SessionData::BattlePassStructure* pass = Pass();
    if (session == nullptr || pass == nullptr || !pass->CurrentSeasonProgression || !session->Time) return;
    // Measured against the current season's expiry even while the previous season is shown; only
    // the caption changes then. A remainder of exactly 0 still counts as running.
    const std::int64_t remaining = pass->CurrentSeasonProgression->ExpireDate.ticks - session->Time->UtcNow().UtcTicks();
    if (remaining >= 0) {
        if (engine::Text* t = SeasonRemainTimeText.Get())
            t->SetText(Strings::Get(IsPreviousSeasonSelected() ? "RakmoarPass_UI_RewardTime" : "RakmoarPass_UI_EndTime") + " " +
                       TimeFormatter::ToDaysOrHMS(TimeSpan::FromTicks(remaining)));
        return;
    }
    // Set before the request goes out, because OnUpdate would otherwise send another one each
    // frame until the reply arrives.
    isSeasonEnded_ = true;
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    const engine::Ref<BattlePassScreen> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::GetPersonalSeasonInfoRes>(*net, C2G::GetPersonalSeasonInfoReq{},
                                                                             [self](const C2G::GetPersonalSeasonInfoRes& res) {
                                                                                 if (BattlePassScreen* s = self.Get()) s->OnGetPersonalSeasonInfoRes(res);
                                                                             });
}

void BattlePassScreen::OnGetPersonalSeasonInfoRes(const C2G::GetPersonalSeasonInfoRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Error("[GetPersonalSeasonInfoRes] {}", static_cast<std::int32_t>(res.errorCode));
        return;  // the flag stays: no further request until the page is enabled again
    }
    // Cleared together with the replacement of the records, so the next frame already measures
    // against the new expiry date.
    isSeasonEnded_ = false;
    if (SessionData::BattlePassStructure* pass = Pass()) {
        pass->CurrentSeasonProgression = res.currentPersonalSeasonInfo;
        pass->PreviousSeasonProgression = res.prevPersonalSeasonInfo;
    }
    if (PopupManager* popups = PopupManager::Instance()) {
        // Walks from the back because closing a popup can shrink the list, and checks the index
        // against the current size in case one Close removes several entries.
        const auto& open = popups->ActivePopups();
        for (std::size_t i = open.size(); i-- > 0;)
            if (i < popups->ActivePopups().size())
                if (PopupBase* popup = popups->ActivePopups()[i].Popup.Get(); dynamic_cast<IPremiumPassActivePopup*>(popup) != nullptr)
                    popup->Close();
    }
    LobbyPages::OpenPopup(ProgressionPopupPaths::NewSeason);
    if (engine::Toggle* toggle = SeasonToggle.Get()) toggle->SetIsOnWithoutNotify(false);
    // Must be cleared before Refresh, which picks the record by this flag.
    if (const auto data = std::dynamic_pointer_cast<Data>(ViewData())) data->IsPreviousSeasonSelected = false;
    if (IsMissionsShown()) ShowMissions(false);
    if (engine::Toggle* toggle = SeasonToggle.Get()) toggle->GetGameObject().SetActive(CanActivePreviousSeason());
    Refresh();
}

void BattlePassScreen::OnPersonalSeasonPassRewardRes(const C2G::PersonalSeasonPassRewardRes& res) {
    // A refused claim still hands its (empty) rewards to the reward popups.
    SessionData::ItemStructure::PlayRewardReceivingSequence(rk::proto::OrDefault(res.finalDeltas));
    if (res.errorCode != MsgErrorCode::Success) return;
    Refresh();
    // Runs after Refresh, so the columns are up to date when the track scrolls. Children count
    // from 0: a claim of step 4 centres child 5, the column of step 6. A repeat claim such as step
    // 32 asks for child 33, which the panel clamps to its last child.
    if (BattlePassRewardPanel* panel = RewardPanel.Get()) panel->SetCenterOnItem(res.step + 1);
}

// The signal's own content is not read; Refresh draws from the session's records.
void BattlePassScreen::OnChangePersonalSeasonInfoSig(const C2G::ChangePersonalSeasonInfoSig&) { Refresh(); }

// Points each reference at the clone's own child; left alone they would still refer to the
// source's widgets. A new Ref field that is set in the prefab needs a line here too.
void BattlePassScreen::OnCloned(const engine::CloneMap& map) {
    RewardPanel = map.Remap(RewardPanel);
    MissionPanel = map.Remap(MissionPanel);
    RewardTabButton = map.Remap(RewardTabButton);
    MissionTabButton = map.Remap(MissionTabButton);
    SeasonNameText = map.Remap(SeasonNameText);
    SeasonRemainTimeText = map.Remap(SeasonRemainTimeText);
    StepProgressionGaugeBar = map.Remap(StepProgressionGaugeBar);
    BannerImage = map.Remap(BannerImage);
    SeasonAlarmDot = map.Remap(SeasonAlarmDot);
    RewardAlarmDot = map.Remap(RewardAlarmDot);
    MissionAlarmDot = map.Remap(MissionAlarmDot);
    MissionAlarmNew = map.Remap(MissionAlarmNew);
    SeasonToggle = map.Remap(SeasonToggle);
    BackButton = map.Remap(BackButton);
    // The clone has registered no handlers yet, and a copied true would make its OnEnable skip
    // subscribing.
    subscribed_ = false;
}
