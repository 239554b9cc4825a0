// The lobby page's lifecycle: creation, first start, enter, exit, the per-frame tap-outside and
// back-key handling, and the subscriptions made at creation and on enter.
#include "client/Lobby/LobbyScreen.h"

#include <map>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/EncouragePackageButton.h"
#include "client/Lobby/LobbyChattingPanel.h"
#include "client/Lobby/LobbyHeadUpDisplay.h"
#include "client/Lobby/LobbyPages.h"
#include "platform/engine/Device.h"
#include "platform/tween/EngineTweens.h"
#include "client/Lobby/LobbyTrophyGauge.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Managers/AdManager.h"
#include "client/System/Managers/ApplicationExit.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/BackButtonOverrideHandler.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layout.h"
#include "platform/engine/RectTransform.h"
#include "protocol/C2G/Matchmaking.h"

// ---- attached parts ------------------------------------------------------------------------------------

namespace LobbyScreenParts {
namespace {
// The map is a function-local static, so it exists as soon as the first caller needs it, whatever
// the order in which source files are initialised. std::less<> lets Find look up a string_view
// without making a string.
std::map<std::string, Builder, std::less<>>& Builders() {
    static std::map<std::string, Builder, std::less<>> builders;
    return builders;
}
}  // namespace
// The slot name is copied into the map's key, so the caller's text may end after the call.
void Install(std::string_view slot, Builder builder) { Builders()[std::string(slot)] = std::move(builder); }
// Returns null when nothing is installed for the slot. The pointer leads into the map: it survives
// installs for other slots, a new install for the same slot changes the builder behind it, and
// Clear leaves it dangling.
const Builder* Find(std::string_view slot) {
    const auto it = Builders().find(slot);
    return it == Builders().end() ? nullptr : &it->second;
}
void Clear() { Builders().clear(); }
}  // namespace LobbyScreenParts

// ---- creation and first start -------------------------------------------------------------------------

void LobbyScreen::OnCreate() {
    // The base class goes first here and last in OnDestroy, so the page's own subscriptions live
    // inside the base's lifetime.
    ScreenBase::OnCreate();
    // 1. creation-time subscriptions
    if (MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr) {
        // Callbacks on this page hold a Ref rather than a bare this, and check it when they run.
        // An event that arrives after the page is gone then does nothing.
        const engine::Ref<LobbyScreen> self(this);
        gameModeToken_ = match->OnGameModeKeyChanged.Subscribe([self](std::int32_t key) {
            if (LobbyScreen* s = self.Get(); s != nullptr && s->MatchModeButton) s->MatchModeButton->Setup(key);
        });
    }
    // These two last from creation to OnDestroy, so they keep running while another page is shown.
    // The dispatcher responses, by contrast, are attached on enter and detached on exit.
    SubscribeSessionEvents();
    SubscribeDunmothEvents();
    // 2. version text
    if (VersionDataText) VersionDataText->SetText("");
    // 3. the battle pass entry's button
    for (const MenuButton& entry : MenuButtons)
        if (entry.ScreenType == ::ScreenType::BattlePass) {
            // The first BattlePass entry wins; without one the reference keeps what it held.
            BattlePassButton = entry.Button;
            break;
        }
    // 4. looping effects
    if (SoundManager::Exists()) SoundManager::Instance()->StopAllLoopSounds(false);
    // 5. menu entries (added listeners)
    const engine::Ref<LobbyScreen> self(this);
    for (const MenuButton& entry : MenuButtons)
        if (engine::Button* button = entry.Button.Get()) {
            // Copied by value, because the callback outlives this loop and must not hold on to the
            // entry.
            const ::ScreenType type = entry.ScreenType;
            button->onClick.Subscribe([self, type] {
                if (LobbyScreen* s = self.Get()) s->OnClick_MenuButton(type);
            });
        }
    // 6. the other buttons
    if (engine::Button* token = ChargedBattleToken.Get())
        token->onClick.Subscribe([self] {
            LobbyScreen* s = self.Get();
            if (s == nullptr || !s->BattleTokenTooltip) return;
            // A tooltip with a GuideBubble is handed the button to attach to; a plain one is just
            // toggled on and off.
            if (auto* bubble = s->BattleTokenTooltip->GetComponent<GuideBubble>())
                bubble->SetBubble(&s->ChargedBattleToken->GetGameObject());
            else
                s->BattleTokenTooltip->SetActive(!s->BattleTokenTooltip->ActiveSelf());
        });
    if (engine::Button* news = NewsButton.Get())
        news->onClick.Subscribe([self] {
            if (LobbyScreen* s = self.Get()) s->OnClick_NewsMenu();
        });
    if (engine::Button* trophy = TrophyLinkButton.Get())
        trophy->onClick.Subscribe([self] {
            if (LobbyScreen* s = self.Get()) s->GoTo_TrophyScreen(s->SelectedPilotId());
        });
    if (PilotTouchArea)
        DravoUIExtensions::SetListener(PilotTouchArea->onClick, [self] {
            if (LobbyScreen* s = self.Get()) s->GoTo_CombinationScreen(LobbyUnitType::Pilot);
        });
    if (RobotTouchArea)
        DravoUIExtensions::SetListener(RobotTouchArea->onClick, [self] {
            if (LobbyScreen* s = self.Get()) s->GoTo_CombinationScreen(LobbyUnitType::Robot);
        });
    if (engine::Button* menu = MenuOpenButton.Get())
        menu->onClick.Subscribe([self] {
            if (LobbyScreen* s = self.Get()) s->ToggleSlideMenu();
        });
    if (engine::Button* chat = ChattingButton.Get())
        chat->onClick.Subscribe([self] {
            if (LobbyScreen* s = self.Get()) s->OnClick_ChattingButton();
        });
    if (ChattingPanel)
        if (engine::Button* close = ChattingPanel->CloseButton())
            close->onClick.Subscribe([self] {
                // This listener refreshes the chat notice and does not touch the stored panel
                // status.
                if (LobbyScreen* s = self.Get()) s->NotifyChatDataUpdate();
            });
    if (ConditionalShopButton)
        DravoUIExtensions::SetListener(ConditionalShopButton->onClick, [self] {
            if (LobbyScreen* s = self.Get()) s->ShowConditionalShopPopup();
        });
    if (SendGrimoirePopupButton)
        DravoUIExtensions::SetListener(SendGrimoirePopupButton->onClick, [self] {
            if (LobbyScreen* s = self.Get()) s->OnClick_SendGrimoirePopupButton();
        });
}

void LobbyScreen::OnStart() {
    // 1. developer tools stay hidden (a build with the tools shows the cheat button)
#ifdef RK_DEVELOPER_TOOLS
    if (CheatButton) DravoUIExtensions::SetListener(CheatButton->onClick, [] { LobbyPages::OpenPopup(CheatPopupPath); });
#else
    if (CheatButton) CheatButton->GetGameObject().SetActive(false);
#endif
    // 2.-3. the promotion banner once an app run, then the forced offer
    PelkManager* pelk = PelkManager::Exists() ? PelkManager::Instance() : nullptr;
    // Read before the next line clears the flag. The trophy step is asked for only while the flag
    // is still set.
    const bool banner = pelk != nullptr && pelk->CanShowPromotionBanner && TrophyRewardStep() > 0;
    // Cleared even when no banner is shown. A start with a trophy step of 0 therefore uses up the
    // chance as well, and later starts go straight to the offer.
    if (pelk != nullptr) pelk->CanShowPromotionBanner = false;
    if (banner) {
        const engine::Ref<LobbyScreen> self(this);
        // The forced offer waits for the banner's callback, so the two do not open on top of each
        // other. Without a banner it opens at once in the other branch.
        pelk->ShowPromotionBanner([self] {
            if (LobbyScreen* s = self.Get()) s->ForceOpenConditionalShopPopup();
        });
    } else {
        ForceOpenConditionalShopPopup();
    }
    // 4. a rewarded ad ready for later
    if (AdManager::Exists()) AdManager::Instance()->RequestLoadRewardedAd(false);
}

void LobbyScreen::OnDestroy() {
    // The Exists checks here keep the teardown from creating a manager again just to sign off from
    // it.
    if (MatchManager::Exists()) MatchManager::Instance()->OnGameModeKeyChanged.Unsubscribe(gameModeToken_);
    // Counterparts of the two subscribe calls in OnCreate; a subscription added there needs its
    // removal here.
    UnsubscribeSessionEvents();
    UnsubscribeDunmothEvents();
    if (AdManager::Exists()) {
        AdManager::Instance()->RequestDestroyRewardAd();
        AdManager::Instance()->Init();
    }
    ScreenBase::OnDestroy();
}

// ---- enter and exit -----------------------------------------------------------------------------------

void LobbyScreen::OnEnter() {
    ++enterCount_;
    // The log covers the latest enter, so it is emptied before the first step writes to it.
    enterLog_.clear();
    ScreenBase::OnEnter();                                                 // 1
    AttachDispatcherResponses();                                           // 2
    // The layout is rebuilt now rather than later in the frame, so the steps below work with
    // up-to-date rectangles.
    if (auto* rect = GetGameObject().GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);  // 3
    if (Blocker) Blocker->GetGameObject().SetActive(false);               // 4
    SetInitialSlideMenuPosition();                                         // 5
    UpdateExposedSessionData();                                            // 6
    UpdateNewsData();                                                      // 7
    NotifyUpdatedMenus();                                                  // 8
    enterLog_.emplace_back("RefreshGameGradeImage");
    if (MatchModeButton) MatchModeButton->RefreshGameGradeImage();         // 9
    UpdateCurrentPilotStatus();                                            // 10
    enterLog_.emplace_back("PelkNotifications");
    if (PelkManager::Exists()) {                                           // 11
        PelkManager::Instance()->GetAppInvitationData();
        PelkManager::Instance()->RegisterNotifications();
    }
    AnimateIngameRewardParticles();                                        // 12
    // Goes last because the request blocks input until it is answered; by then the page is already
    // filled in.
    SendMoveSceneLocation();                                               // 13
}

// Can also be called outside an enter. UpdateChattingPanel then replays the stored chat state, so
// an open panel stays open, and its step name is added to the log of the last enter.
void LobbyScreen::UpdateExposedSessionData() {
    UpdateLobbyProfile();
    UpdateModelRenderers();
    UpdateChattingPanel();
    UpdateTrophyButtonGauge();
    UpdateConditionalShopIcon();
    UpdateConditionalPackage();
    UpdateGrimoireAmount();
    UpdateExplorationSlot();
    UpdateRankReward();
}

void LobbyScreen::SendMoveSceneLocation() {
    // Logged before the connection check, so the step appears in the log even when nothing is
    // sent.
    enterLog_.emplace_back("MoveSceneLocationReq");
    // Without any connection (the offline experience) the blocking request would hold the input
    // for good: nothing is sent.
    if (!NetworkManager::Exists() || NetworkManager::Instance()->CurrentSocket() == nullptr) {
        rk::Log::Info("[LobbyScreen.OnEnter] no game-server connection; the lobby location is not sent");
        return;
    }
    C2G::MoveSceneLocationReq req;
    req.locationType = LocationType::Lobby;
    const engine::Ref<LobbyScreen> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::MoveSceneLocationRes>(*NetworkManager::Instance(), req,
                                                                         [self](const C2G::MoveSceneLocationRes& res) {
                                                                             if (LobbyScreen* s = self.Get()) s->OnMoveSceneLocationRes(res);
                                                                         });
}

void LobbyScreen::OnMoveSceneLocationRes(const C2G::MoveSceneLocationRes& res) {
    // Just this one error code leads to an action; a success or another error needs nothing from
    // the page.
    if (res.errorCode == MsgErrorCode::DUNMOTH_NEED_AUTHORIZATION) EstablishDunmothConnection();
}

void LobbyScreen::OnExit() {
    // Detached first, so that no push reaches the page while its models and data are being taken
    // down.
    DetachDispatcherResponses();                                                     // 1
    if (BattleTokenTooltip) BattleTokenTooltip->SetActive(false);                   // 2
    ReleaseModels();                                                                 // 3
    // Runs while the reward record still holds its amounts; the clearing comes after.
    if (LobbyTrophyGauge* gauge = Gauge()) gauge->UpdateUI();                        // 4
    if (SessionData::Exists())                                                       // 5
        if (auto& reward = SessionData::Instance()->LobbyReward) {
            // The match rewards are zeroed on leaving, so the same amounts are not left over for
            // the next enter.
            reward->SetCurrency(CurrencyType::Gold, 0);
            reward->PassPoint = 0;
            reward->Trophy = 0;
            // Also the grimoire, else the bar would go on subtracting it.
            reward->SetCurrency(DunmothCurrencyType::Grimoire, 0);
        }
    if (auto data = LobbyData()) {                                                   // 6
        // Sets the default for the next enter. A caller that wants no signature has to call
        // SetPlaySigniture(false) after this exit, otherwise this line overwrites it.
        data->isPlaySigniture = true;
        // Changes the stored status without telling the panel. The next enter passes the stored
        // status on through UpdateChattingPanel, which is when the panel hears of it.
        data->chattingPanelStatus = ChattingPanelStatus::Off;
    }
    ScreenBase::OnExit();
}

// Puts the menu at its closed place without animation: x 240, the height kept, z set to 0. The
// flag and the position are reset together, since ToggleSlideMenu works out its target from both.
void LobbyScreen::SetInitialSlideMenuPosition() {
    enterLog_.emplace_back("SetInitialSlideMenuPosition");
    menuSlideOn = false;
    if (engine::GameObject* menu = Menu.Get()) {
        engine::Transform& t = menu->GetTransform();
        t.SetLocalPosition({240, t.LocalPosition().y, 0});
    }
    currentMenuX = 240;
}

void LobbyScreen::ToggleSlideMenu() {
    engine::GameObject* menu = Menu.Get();
    if (menu == nullptr) return;
    // currentMenuX is the closed position and does not follow the slide. From closed the target is
    // 240 - 660 = -420; from open it is 240 again.
    const float to = menuSlideOn ? currentMenuX : currentMenuX - 660;
    const engine::Ref<LobbyScreen> self(this);
    tween::Property<float>(
        menu->GetTransform(), [](engine::Transform& t) { return t.LocalPosition().x; },
        [](engine::Transform& t, float x) {
            // Reads the current position at each step and replaces x alone, so a height changed by
            // something else during the slide is kept.
            engine::Vector3 p = t.LocalPosition();
            p.x = x;
            t.SetLocalPosition(p);
        },
        to, 0.4f)
        .SetEase(tween::Ease::OutQuart)
        .OnComplete([self] {
        LobbyScreen* s = self.Get();
        if (s == nullptr) return;
        // The flag turns over when the slide has finished, not when it starts, and the notice
        // marks are refreshed after it so that they see the new state.
        s->menuSlideOn = !s->menuSlideOn;
        s->NotifyUpdatedMenus();
    });
}

// ---- chat panel --------------------------------------------------------------------------------------

void LobbyScreen::SetChattingPanel(ChattingPanelStatus status, const std::string& tag, ChatCollectionType type, std::int64_t uid) {
    // The state is written to the view data first and then handed to the panel. It is therefore
    // remembered even when no panel is attached, and UpdateChattingPanel can replay it.
    auto data = LobbyData();
    if (data) {
        data->chattingPanelStatus = status;
        data->chattingPanelTag = tag;
        data->chatCollectionType = type;
        data->chattingPlayerUID = uid;
    }
    if (ILobbyChattingPanel* panel = ChattingPanel.Get()) panel->SetChattingPanel(status, tag, type, uid);
}

bool LobbyScreen::IsChattingPanelOn() const {
    // An attached panel answers for itself; the stored status is the fallback when the slot is
    // empty.
    if (const ILobbyChattingPanel* panel = ChattingPanel.Get()) return panel->IsChattingPanelOn();
    auto data = LobbyData();
    return data != nullptr && data->chattingPanelStatus != ChattingPanelStatus::Off;
}

void LobbyScreen::OnClick_ChattingButton() {
    auto data = LobbyData();
    if (!data) return;
    // Decides by the stored status. Any status other than Off closes the panel, so a tap during an
    // open conversation closes it and does not return to the list.
    SetChattingPanel(data->chattingPanelStatus == ChattingPanelStatus::Off ? ChattingPanelStatus::ChattingList : ChattingPanelStatus::Off, "",
                     ChatCollectionType::Friend, 0);
}

void LobbyScreen::UpdateChattingPanel() {
    enterLog_.emplace_back("UpdateChattingPanel");
    auto data = LobbyData();
    if (!data) return;
    // The panel gets the view data before the status, so it has its data when it is told what to
    // show.
    if (ILobbyChattingPanel* panel = ChattingPanel.Get()) panel->SetLobbyViewData(data);
    // Writes the stored values back over themselves. The tag is passed as a reference to the very
    // field it is assigned to, which is harmless for std::string.
    SetChattingPanel(data->chattingPanelStatus, data->chattingPanelTag, data->chatCollectionType, data->chattingPlayerUID);
}

// ---- each frame -----------------------------------------------------------------------------------------

namespace {

// True when any hit, not just the topmost, is the root or lies below it. A null root and an empty
// hit list both count as outside, and hits whose object is gone are skipped.
bool InsideOf(const std::vector<engine::RaycastResult>& hits, const engine::GameObject* root) {
    if (root == nullptr) return false;
    for (const auto& hit : hits)
        if (const engine::GameObject* go = hit.gameObject.Get(); go != nullptr && (go == root || go->IsChildOf(*root))) return true;
    return false;
}

}  // namespace

void LobbyScreen::OnUpdate() {
    NotifyExplorationUpdate();
    engine::Input& input = GetEngine().GetInput();
    std::optional<engine::Vector2> release;
    // The mouse is read only when there is no touch, so one finger's release is not also taken as
    // a mouse click. Of several fingers, the first one counts.
    if (input.TouchCount() > 0) {
        const engine::Touch t = input.GetTouch(0);
        if (t.phase == engine::Touch::Phase::Ended) release = t.position;
    } else if (input.GetMouseButtonUp(0)) {
        release = input.MousePosition();
    }
    if (release) {
        const engine::Device& device = GetEngine().GetDevice();
        const float w = static_cast<float>(device.ScreenWidth()), h = static_cast<float>(device.ScreenHeight());
        // Points outside the screen end this frame's handling. On a 1280 wide screen x is accepted
        // from 0 to 1279.
        if (release->x < 0 || release->y < 0 || release->x > w - 1 || release->y > h - 1) return;
        const auto hits = input.RaycastAll(*release);
        // A release over the menu leaves it open, so its entries can be tapped; one anywhere else
        // slides it shut.
        if (!InsideOf(hits, Menu.Get()) && menuSlideOn) ToggleSlideMenu();
        // With no panel attached this is null, the tap counts as outside, and IsChattingPanelOn
        // then goes by the stored status.
        const engine::GameObject* panel = ChattingPanel ? &ChattingPanel->GetGameObject() : nullptr;
        // While a transparent loading is running, a tap outside does not close the chat.
        if (!InsideOf(hits, panel) && IsChattingPanelOn() && TransparentLoading::RunningLoadings() == 0) {
            SetChattingPanel(ChattingPanelStatus::Off, "", ChatCollectionType::Friend, 0);
            NotifyChatDataUpdate();
        }
    }
    if (input.BackPressed()) OnBackKey();
}

// One press does one thing, in this order: slide the menu shut, close the chat, leave the press to
// an override handler, offer to quit. With menu and chat both open, the first press closes the
// menu and a press after the slide closes the chat.
void LobbyScreen::OnBackKey() {
    if (menuSlideOn) {
        ToggleSlideMenu();
        return;
    }
    if (auto data = LobbyData(); data && data->chattingPanelStatus != ChattingPanelStatus::Off) {
        SetChattingPanel(ChattingPanelStatus::Off, "", ChatCollectionType::Friend, 0);
        NotifyChatDataUpdate();
        return;
    }
    // A handler on the stack deals with the key itself, so the page must not open the quit
    // question as well.
    if (BackButtonOverrideHandler::StackSize() > 0) return;
    // The application quits from the popup's callback, not from the key press itself.
    if (PopupManager* popups = PopupManager::Instance())
        popups->ShowCommonPopup(Strings::Get("ExitGame_UI_Title"), Strings::Get("ExitGame_UI_Desc"), std::nullopt,
                                                  [] { ApplicationExit::Quit(); }, true, true);
}

// ---- copies of the prefab ----------------------------------------------------------------------------------

void LobbyScreen::OnCloned(const engine::CloneMap& map) {
    // After copying, the members still refer to objects of the source prefab; Remap turns them
    // into the matching objects of the copy. A new Ref member set by the prefab builder must be
    // added here, or the copy would change the prefab instead of itself.
    ScreenBase::OnCloned(map);
    // The entry's screen type is a plain value and needs no remapping.
    for (MenuButton& entry : MenuButtons) entry.Button = map.Remap(entry.Button);
    for (auto* r : {&TrophyPanel}) *r = map.Remap(*r);
    // References are grouped by type, because one braced list of pointers can hold just a single
    // element type. A new member goes into the list of its own type, or gets its own line below.
    for (auto* r : {&ProfileIcon, &ConditionalShopTransform, &SelectedPilotUnavailable, &PilotModelObject, &RobotModelObject, &Menu,
                    &MenuButtonNotice, &FriendButtonNoticeDot, &NewsButtonNotice, &MailButtonNoticeDot, &BattleTokenTooltip,
                    &RakmoorPassIcon, &PilotNoticeNew, &PilotNoticeNewSkin, &RobotNoticeNew, &RobotNoticeNewSkin, &CollectionNoticeNew,
                    &ChattingNoticeNew, &BattlepassNoticeDot, &BattlepassNoticeNew, &EventNoticeDot, &ShopNoticeDot, &ExplorationNoticeDot,
                    &GrimoireAmountGroup, &ExplorationLockIcon, &goldParticleReceiver, &trophyParticleReceiver, &passPointParticleReceiver,
                    &MatchmakingButtonSlot, &MatchModeButtonSlot, &MatchIndicatorSlot, &GuideSlot, &ChattingPanelSlot})
        *r = map.Remap(*r);
    for (auto* r : {&ConditionalShopButton, &BattlePassButton, &TrophyLinkButton, &MenuOpenButton, &NewsButton, &CheatButton,
                    &ChargedBattleToken, &ChattingButton, &SendGrimoirePopupButton, &DunmothConnectOnlyButton})
        *r = map.Remap(*r);
    for (auto* r : {&NameText, &ConditionalShopTimeText, &CurrentPilotStatus, &GrimoireAmountText, &VersionDataText}) *r = map.Remap(*r);
    for (auto* r : {&ConditionalShopIcon, &Blocker}) *r = map.Remap(*r);
    EncouragePackageButton = map.Remap(EncouragePackageButton);
    PilotModelRenderer = map.Remap(PilotModelRenderer);
    RobotModelRenderer = map.Remap(RobotModelRenderer);
    PilotTouchArea = map.Remap(PilotTouchArea);
    RobotTouchArea = map.Remap(RobotTouchArea);
    // The attached pieces may be empty, as their slots are filled only when a builder was
    // installed; they are remapped like the rest.
    ChattingPanel = map.Remap(ChattingPanel);
    MatchModeButton = map.Remap(MatchModeButton);
    lobbyScreenGuide = map.Remap(lobbyScreenGuide);
    TeamLobby = map.Remap(TeamLobby);
    TeamLobbySlot = map.Remap(TeamLobbySlot);
    ReceivedRequestsSlot = map.Remap(ReceivedRequestsSlot);
}
