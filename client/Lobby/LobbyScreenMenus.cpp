// The lobby's navigation: what each menu entry opens and with which view data, the ranking and
// exploration gates, the news button, and the notice marks with the order they are evaluated in.
#include "client/Lobby/LobbyScreen.h"

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyTrophyGauge.h"
#include "client/OutgameCore/ScreenTransition.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/User/AccountStructure.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/ChattingStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/EventStructure.h"
#include "client/User/ExplorationStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/MissionStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "client/User/TrophyStructure.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;

void Toast(const std::string& key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}

// Returns the condition, not whether a mark was changed: with a null mark and a true condition the
// result is still true. Callers pass this value on as their own result.
bool Show(engine::GameObject* mark, bool on) {
    if (mark != nullptr) mark->SetActive(on);
    return on;
}

// Without a config table the limit is 1, so a single obtained pilot is enough to open the
// exploration page.
std::int32_t ExplorationPilotLimit() {
    const auto& config = Tables::Config();
    return config ? ConfigTableExtension::GetIntValue(*config, "ExplorationSlotLimitPilotCount1", 1) : 1;
}

}  // namespace

// Gives 0 when there is no session, no pilot data or no selection. GoTo_CombinationScreen relies
// on this, treating values below 1 as no pilot.
std::int32_t LobbyScreen::SelectedPilotId() const {
    SessionData* session = Session();
    if (session == nullptr || !session->Pilot) return 0;
    const auto pilot = session->Pilot->Selected();
    return pilot ? pilot->Id : 0;
}

// The GoTo_ methods all end here, so the open mode and the transition are chosen in this one
// place. The data pointer is moved on and must not be used here afterwards.
void LobbyScreen::OpenPage(std::string_view path, std::shared_ptr<ScreenBase::Data> data) {
    LobbyPages::OpenScreen(path, std::move(data), LobbyPages::OpenMode::NewPage, ScreenTransition::Fetch(ScreenTransitionType::TypeA));
}

// Turns a menu entry into the matching GoTo_ call. For the pilot and robot lists, -1 asks for the
// currently selected unit. For the trophy page, -1 is handed on unchanged as selectedId.
void LobbyScreen::OnClick_MenuButton(::ScreenType type) {
    switch (type) {
        case ::ScreenType::Trophy: GoTo_TrophyScreen(-1); break;
        case ::ScreenType::Rank: GoTo_RankingScreen(); break;
        case ::ScreenType::Shop: GoTo_ShopScreen(); break;
        case ::ScreenType::Pilot: GoTo_UnitListScreen_Pilot(-1); break;
        case ::ScreenType::Robot: GoTo_UnitListScreen_Robot(-1); break;
        case ::ScreenType::BattlePass: GoTo_BattlePassScreen(); break;
        case ::ScreenType::Profile: GoTo_ProfileScreen(); break;
        case ::ScreenType::Collection: GoTo_CollectionScreen(); break;
        case ::ScreenType::BattleLog: GoTo_BattleLogScreen(); break;
        case ::ScreenType::Friend: GoTo_FriendScreen(); break;
        case ::ScreenType::Setting: GoTo_SettingScreen(); break;
        case ::ScreenType::Combination: GoTo_CombinationScreen(LobbyUnitType::Pilot); break;
        case ::ScreenType::Event: GoTo_EventScreen(); break;
        case ::ScreenType::MailBox: GoTo_MailBoxScreen(); break;
        case ::ScreenType::Exploration: GoTo_ExplorationScreen(); break;
        default: break;  // Lobby, Social, Spell, Clan, MatchSelect, RankGame, SuperRakmoor
    }
}

void LobbyScreen::GoTo_TrophyScreen(std::int32_t unitId) {
    auto data = std::make_shared<TrophyScreenData>();
    data->selectedId = unitId;
    OpenPage(LobbyScreenPaths::Trophy, data);
}

void LobbyScreen::GoTo_RankingScreen() {
    SessionData* session = Session();
    // The gate is closed by default: a missing session or account shows the toast just as a
    // refused permission does.
    if (session == nullptr || !session->Account || !session->Account->IsAllowedToShowRanking()) {
        Toast("System_Common_ComingSoon");
        return;
    }
    OpenPage(LobbyScreenPaths::Ranking);
}

void LobbyScreen::GoTo_ShopScreen() {
    auto data = std::make_shared<ShopScreenData>();
    data->EnterCategoryType = 0;
    OpenPage(LobbyScreenPaths::Shop, data);
}

void LobbyScreen::GoTo_UnitListScreen_Pilot(std::int32_t selectedPilotId) {
    auto data = std::make_shared<UnitListScreenData>();
    data->unitType = LobbyUnitType::Pilot;
    // Only negative ids mean the current selection. An id of 0 or more is taken as given, so 0
    // goes to the other branch and is not replaced by the selected pilot.
    if (selectedPilotId < 0) {
        SessionData* session = Session();
        data->selectedId = SelectedPilotId();
        data->selectedNftId = session != nullptr && session->Pilot ? session->Pilot->SelectedNftId.value_or("") : "";
    } else {
        // An explicitly requested pilot is opened without the session's NFT key, since that key
        // belongs to the current selection and may not match this pilot.
        data->selectedId = selectedPilotId;
        data->selectedNftId = "";
    }
    OpenPage(LobbyScreenPaths::UnitList, data);
}

void LobbyScreen::GoTo_UnitListScreen_Robot(std::int32_t selectedRobotId) {
    auto data = std::make_shared<UnitListScreenData>();
    data->unitType = LobbyUnitType::Robot;
    SessionData* session = Session();
    // A request of -1 becomes the session's selected robot, or 0 without robot data. A request of
    // 7 stays 7 whatever is selected.
    data->selectedId = selectedRobotId < 0 ? (session != nullptr && session->Robot ? session->Robot->SelectedID : 0) : selectedRobotId;
    OpenPage(LobbyScreenPaths::UnitList, data);
}

void LobbyScreen::GoTo_BattlePassScreen() { OpenPage(LobbyScreenPaths::BattlePass); }
void LobbyScreen::GoTo_ProfileScreen() { OpenPage(LobbyScreenPaths::Profile); }
void LobbyScreen::GoTo_CollectionScreen() { OpenPage(LobbyScreenPaths::Collection); }

void LobbyScreen::GoTo_BattleLogScreen() {
    auto data = std::make_shared<BattleLogScreenData>();
    data->CurrentScrollY = 1;
    OpenPage(LobbyScreenPaths::BattleLog, data);
}

void LobbyScreen::GoTo_FriendScreen() {
    SessionData* session = Session();
    auto data = std::make_shared<FriendScreenData>();
    // The && chain is evaluated before the ?:, so tab 0 needs a session, friend data and at least
    // one friend other than the player. If one of these is missing, tab 2 opens.
    data->tabId = session != nullptr && session->Friend && !session->Friend->FriendsExceptMe().empty() ? 0 : 2;
    OpenPage(LobbyScreenPaths::Friend, data);
}

void LobbyScreen::GoTo_MailBoxScreen() { OpenPage(LobbyScreenPaths::MailBox); }
void LobbyScreen::GoTo_SettingScreen() { OpenPage(LobbyScreenPaths::Setting); }
void LobbyScreen::GoTo_EventScreen() { OpenPage(LobbyScreenPaths::Event); }

void LobbyScreen::GoTo_CombinationScreen(LobbyUnitType defaultTabUnitType) {
    SessionData* session = Session();
    auto data = std::make_shared<CombinationScreenData>();
    data->UnitType = defaultTabUnitType;
    const std::int32_t pilot = SelectedPilotId();
    // The combination page gets a real pilot id even with nothing selected: a result of 0 becomes
    // 101, while 205 stays 205. The robot id below has no such replacement and can be 0.
    data->SelectedPilotId = pilot >= 1 ? pilot : 101;
    data->SelectedNftPilotKeyId = session != nullptr && session->Pilot ? session->Pilot->SelectedNftId.value_or("") : "";
    data->SelectedRobotId = session != nullptr && session->Robot ? session->Robot->SelectedID : 0;
    OpenPage(LobbyScreenPaths::Combination, data);
}

void LobbyScreen::GoTo_ExplorationScreen() {
    SessionData* session = Session();
    // Without a session the count is 0, which is below the fallback limit of 1, so the page stays
    // closed.
    const std::int32_t owned = session != nullptr && session->Pilot ? session->Pilot->ObtainedPilotCount() : 0;
    // The limit itself is enough to enter: with a limit of 3, two pilots give the toast and three
    // open the page.
    if (owned < ExplorationPilotLimit()) {
        Toast("Exploration_ToastMsg_RequireMoreRakmoor");
        return;
    }
    OpenPage(LobbyScreenPaths::Exploration);
}

// The marks are refreshed from the callback, not right after the call, so that they reflect the
// news state at the time the manager reports back. The screen may be gone by then, hence the
// reference test.
void LobbyScreen::OnClick_NewsMenu() {
    if (!PelkManager::Exists()) return;
    const engine::Ref<LobbyScreen> self(this);
    PelkManager::Instance()->ShowPromotionNews([self] {
        if (LobbyScreen* s = self.Get()) s->NotifyUpdatedMenus();
    });
}

// Asks the manager for fresh badge data. The news mark is not touched here: it changes when the
// callback reruns NotifyUpdatedMenus, which reads HasNewsNotice through NotifySlideMenuUpdate.
void LobbyScreen::UpdateNewsData() {
    enterLog_.emplace_back("UpdateNewsData");
    if (!PelkManager::Exists()) return;
    const engine::Ref<LobbyScreen> self(this);
    PelkManager::Instance()->GetPromotionBadgeInfo([self] {
        if (LobbyScreen* s = self.Get()) s->NotifyUpdatedMenus();
    });
}

// ---- notice marks ---------------------------------------------------------------------------------------

void LobbyScreen::NotifyUpdatedMenus() {
    // Reruns the marks one after the other and ignores their results. Each method tests its own
    // session part and its own mark, so one that has nothing to work with does not stop those
    // after it.
    enterLog_.emplace_back("NotifyUpdatedMenus");
    NotifyEventUpdate();
    NotifyTrophyButton();
    NotifyChatDataUpdate();
    NotifyPilotDataUpdate();
    NotifyRobotDataUpdate();
    NotifyBattlepassDataUpdate();
    NotifyCollectionDataUpdate();
    NotifyShopDataUpdate();
    NotifyExplorationUpdate();
    NotifySlideMenuUpdate();
}

// Returns false without touching the dot when the dot or the event data is missing, so the dot
// keeps its last state. The result therefore means a lit notice only when the data was there.
bool LobbyScreen::NotifyEventUpdate() {
    SessionData* session = Session();
    if (!EventNoticeDot || session == nullptr || !session->Event) return false;
    // One true condition is enough. The tests stop at the first hit, so the later ones may not
    // run.
    const bool on = session->Event->IsAnyRewardsAvailable() || SessionData::EventStructure::IsAnyNewEvent() ||
                    session->Event->IsEventMissionRewardsAvailableAll() || session->Event->AvailableProgressEventRewards_All();
    return Show(EventNoticeDot.Get(), on);
}

bool LobbyScreen::NotifyTrophyButton() {
    SessionData* session = Session();
    // The dot belongs to the trophy panel, so both the panel and its dot can be missing. Either
    // case ends in the early return below.
    engine::GameObject* dot = TrophyPanel ? TrophyPanel->NoticeDot.Get() : nullptr;
    if (dot == nullptr || session == nullptr || !session->Trophy) return false;
    return Show(dot, session->Trophy->CheckIfAnyRemainingRewardExists());
}

bool LobbyScreen::NotifyChatDataUpdate() {
    SessionData* session = Session();
    if (session == nullptr || !session->Chatting) return false;
    bool on = false;
    // Goes through every room without stopping at the first hit. A single room with new chat
    // lights the one shared mark.
    for (auto& [tag, room] : session->Chatting->ChatRooms)
        if (room.HasNewChat(*session)) on = true;
    return Show(ChattingNoticeNew.Get(), on);
}

// Sets two marks but reports only the second: a new skin alone lights its own mark and still
// returns false.
bool LobbyScreen::NotifyPilotDataUpdate() {
    Show(PilotNoticeNewSkin.Get(), SessionData::ItemStructure::HasNewPilotSkin());
    return Show(PilotNoticeNew.Get(), SessionData::PilotStructure::HasNewOne());
}

bool LobbyScreen::NotifyRobotDataUpdate() {
    Show(RobotNoticeNewSkin.Get(), SessionData::ItemStructure::HasNewRobotSkin());
    // While the robot guide is on, the new mark is left as it stands and its present state is
    // returned, so a refresh cannot switch it off under the guide. The new-skin mark above is
    // updated either way.
    if (IsRobotGuideOn()) return RobotNoticeNew && RobotNoticeNew->ActiveSelf();
    return Show(RobotNoticeNew.Get(), SessionData::RobotStructure::HasNewOne());
}

// Shows at most one of two marks. Waiting rewards light the dot and win over new missions, which
// light the new mark only when there is no reward.
bool LobbyScreen::NotifyBattlepassDataUpdate() {
    // Both marks are cleared before the session is looked at, so a change from new mission to
    // reward cannot leave both lit, and missing mission data turns them off rather than leaving
    // old ones.
    Show(BattlepassNoticeDot.Get(), false);
    Show(BattlepassNoticeNew.Get(), false);
    SessionData* session = Session();
    const SessionData::MissionStructure::MissionGroup* group =
        session != nullptr && session->Mission ? session->Mission->GetGroup(MissionType::RakmoorPass) : nullptr;
    // SeasonPassHasRewards is a callable that may be unset, so it is tested before it is called.
    // Rewards can also come from the mission group alone.
    const bool rewards = (SeasonPassHasRewards && SeasonPassHasRewards()) || (group != nullptr && group->HasAnyMissionReward());
    if (rewards) return Show(BattlepassNoticeDot.Get(), true);
    if (group != nullptr && group->HasAnyNewMission()) return Show(BattlepassNoticeNew.Get(), true);
    return false;
}

bool LobbyScreen::NotifyCollectionDataUpdate() {
    if (!CollectionNoticeNew) return false;
    const bool on = SessionData::ItemStructure::HasNewKillmarker() || SessionData::ItemStructure::HasNewFrame() ||
                    SessionData::EmoticonStructure::HasNewEmoticon();
    return Show(CollectionNoticeNew.Get(), on);
}

bool LobbyScreen::NotifyShopDataUpdate() {
    SessionData* session = Session();
    if (!ShopNoticeDot || session == nullptr || !session->Shop) return false;
    // A free product in either the daily shop or the home tab is enough for the single shop dot.
    return Show(ShopNoticeDot.Get(), session->Shop->HasFreeDailyShopProduct() || session->Shop->HasHomeTabFreeProduct());
}

bool LobbyScreen::NotifyExplorationUpdate() {
    SessionData* session = Session();
    if (!ExplorationNoticeDot || session == nullptr || !session->Exploration) return false;
    return Show(ExplorationNoticeDot.Get(), session->Exploration->IsAnyExplorationCompleted());
}

// Sums up the friend, news and mail marks on the menu button while the slide menu is closed. With
// the menu open it returns early, so those three marks are not refreshed from here either.
bool LobbyScreen::NotifySlideMenuUpdate() {
    if (!MenuButtonNotice || menuSlideOn) return false;
    // Each result is stored first because each call also updates its own mark. Written directly
    // into the || below, a pending friend request would skip the news and mail calls and leave
    // their marks out of date.
    const bool friendOn = NotifyFriendUpdate();
    const bool newsOn = NotifyNewsUpdate();
    const bool mailOn = NotifyMailBoxUpdate();
    return Show(MenuButtonNotice.Get(), friendOn || newsOn || mailOn);
}

// The dot must exist for a request to count: without it the result is false even with requests
// waiting, and the menu button then does not light for them.
bool LobbyScreen::NotifyFriendUpdate() {
    SessionData* session = Session();
    if (!FriendButtonNoticeDot || session == nullptr || !session->Friend) return false;
    return Show(FriendButtonNoticeDot.Get(), !session->Friend->ReceivedRequests.empty());
}

bool LobbyScreen::NotifyNewsUpdate() {
    // News comes from PelkManager rather than the session, so this is the one mark of the slide
    // menu that can work without a session.
    if (!NewsButtonNotice || !PelkManager::Exists()) return false;
    return Show(NewsButtonNotice.Get(), PelkManager::Instance()->HasNewsNotice());
}

bool LobbyScreen::NotifyMailBoxUpdate() {
    SessionData* session = Session();
    if (!MailButtonNoticeDot || session == nullptr || !session->Mail) return false;
    // Any entry in the mailbox lights the dot. The entries are not examined further.
    return Show(MailButtonNoticeDot.Get(), !session->Mail->Entries.empty());
}
