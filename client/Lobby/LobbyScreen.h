#pragma once
// The root page of the "Lobby" scene: the player's name, the currency bar above it, the trophy
// panel, the slide-out menu of further screens with its notice dots, the chat button and the
// offer buttons; the matchmaking controls, the mode button, the search indicators and the guide
// overlay attach to named slots (see AttachmentPoints). Enter, exit, the per-frame tap-outside
// and back-key handling and the subscriptions follow the page framework's lifecycle: creation
// once per scene, OnEnter / OnExit on every page move. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Lobby/LobbyAttachments.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/ScreenButtons.h"
#include "client/OutgameCore/UIController.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"

namespace C2G {
struct ChangePilotInfoSig;
struct ChangeRobotSig;
struct ChangeSkinSig;
struct ChangeFrameSig;
struct ChangeKillMarkerSig;
struct ChangeEmoticonSig;
struct ChatFriendSig;
struct ChatTeamSig;
struct GetFriendRequestListRes;
struct RefreshDailyShopSig;
}  // namespace C2G

class LobbyTrophyGauge;
class LobbyTrophyPanel;
class ILobbyChattingPanel;
class ModelRenderer;
class EncouragePackageButton;
namespace C2G {
struct MoveSceneLocationRes;
}

class LobbyScreen final : public ScreenBase, public ILobbySignitureScreen {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/LobbyScreen";
    static constexpr std::string_view ConditionalShopPopupPath = "Prefabs/UI/Popup/ConditionalShopPopup";
    static constexpr std::string_view GrimoireSendPopupPath = "Prefabs/UI/Popup/GrimoireSendPopup";
    static constexpr std::string_view RankRewardPopupPath = "Prefabs/UI/Popup/RankRewardPopup";
    static constexpr std::string_view CheatPopupPath = "Prefabs/UI/Popup/CheatPopup";

    using Data = LobbyScreenData;

    struct MenuButton {
        engine::Ref<engine::Button> Button;
        ::ScreenType ScreenType = ::ScreenType::Lobby;
    };

    // Names of the empty child objects under which pieces of other libraries are built
    // (LobbyScreenParts holds their builders).
    struct AttachmentPoints {
        static constexpr std::string_view MatchmakingButton = "MatchmakingButtonSlot";
        static constexpr std::string_view MatchModeButton = "MatchModeButtonSlot";
        static constexpr std::string_view MatchIndicator = "MatchIndicatorSlot";
        static constexpr std::string_view Guide = "LobbyScreenGuideSlot";
        static constexpr std::string_view ChattingPanel = "ChattingPanelSlot";
        static constexpr std::string_view TeamLobby = "TeamLobbySlot";
        static constexpr std::string_view ReceivedRequests = "ReceivedRequestsSlot";
    };

    // ---- references set by the prefab builder -------------------------------------------------------
    std::vector<MenuButton> MenuButtons;
    engine::Ref<LobbyTrophyPanel> TrophyPanel;
    engine::Ref<engine::GameObject> ProfileIcon;
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::Button> ConditionalShopButton;
    engine::Ref<engine::GameObject> ConditionalShopTransform;
    engine::Ref<engine::Image> ConditionalShopIcon;
    engine::Ref<engine::Text> ConditionalShopTimeText;
    engine::Ref<::EncouragePackageButton> EncouragePackageButton;
    engine::Ref<engine::Button> BattlePassButton;
    engine::Ref<ModelRenderer> PilotModelRenderer, RobotModelRenderer;
    engine::Ref<engine::Button> PilotTouchArea, RobotTouchArea;  // taps on the model views
    engine::Ref<engine::GameObject> SelectedPilotUnavailable;
    engine::Ref<engine::GameObject> PilotModelObject, RobotModelObject;
    engine::Ref<engine::Text> CurrentPilotStatus;
    engine::Ref<engine::Button> TrophyLinkButton, MenuOpenButton;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> MenuButtonNotice, FriendButtonNoticeDot, NewsButtonNotice, MailButtonNoticeDot;
    engine::Ref<engine::Button> NewsButton, CheatButton;
    engine::Ref<engine::Button> ChargedBattleToken;
    engine::Ref<engine::GameObject> BattleTokenTooltip;
    engine::Ref<engine::GameObject> RakmoorPassIcon;
    engine::Ref<engine::Button> ChattingButton;
    engine::Ref<ILobbyChattingPanel> ChattingPanel;
    engine::Ref<engine::GameObject> PilotNoticeNew, PilotNoticeNewSkin, RobotNoticeNew, RobotNoticeNewSkin, CollectionNoticeNew,
        ChattingNoticeNew, BattlepassNoticeDot, BattlepassNoticeNew, EventNoticeDot, ShopNoticeDot, ExplorationNoticeDot;
    engine::Ref<engine::Button> SendGrimoirePopupButton;
    engine::Ref<engine::GameObject> GrimoireAmountGroup;
    engine::Ref<engine::Text> GrimoireAmountText;
    engine::Ref<engine::GameObject> ExplorationLockIcon;
    engine::Ref<engine::Image> Blocker;
    engine::Ref<engine::Text> VersionDataText;
    engine::Ref<engine::Button> DunmothConnectOnlyButton;
    engine::Ref<engine::GameObject> goldParticleReceiver, trophyParticleReceiver, passPointParticleReceiver;
    engine::Ref<engine::GameObject> MatchmakingButtonSlot, MatchModeButtonSlot, MatchIndicatorSlot, GuideSlot, ChattingPanelSlot;
    engine::Ref<engine::GameObject> TeamLobbySlot, ReceivedRequestsSlot;

    // ---- the attached pieces (set by their builders; each may stay empty) ---------------------------------
    engine::Ref<ILobbyMatchModeButton> MatchModeButton;
    engine::Ref<ILobbyScreenGuide> lobbyScreenGuide;
    engine::Ref<ILobbyTeamLobby> TeamLobby;

    // Opens the conditional-shop popup on an offer with the action to run after a purchase
    // (installed by the shop's popup; without one the popup is opened by path).
    static inline std::function<void(std::int32_t, std::function<void()>)> ShowConditionalShopPopupHook;
    // Whether a season-pass progression has rewards to take (installed by the season pass).
    static inline std::function<bool()> SeasonPassHasRewards;

    // ---- runtime -------------------------------------------------------------------------------------------
    bool menuSlideOn = false;
    float currentMenuX = 240;
    std::int32_t conditionalShopId = 0;
    engine::RoutineHandle ConditionalShopCoroutine;
    // The cycle's shuffle: a uniform draw in [0, m) (tests fix it).
    static inline std::function<std::int32_t(std::int32_t)> Random;

    std::shared_ptr<ScreenBase::Data> CreateRootViewData() override { return std::make_shared<Data>(); }
    void OnEnter() override;
    void OnExit() override;

    // The back and home buttons: the next enter builds the models without the signature.
    void SetPlaySigniture(bool value) override {
        if (auto data = LobbyData()) data->isPlaySigniture = value;
    }

    // The page's view data as LobbyScreen::Data, or null.
    std::shared_ptr<Data> LobbyData() const { return std::dynamic_pointer_cast<Data>(ViewData()); }

    // ---- lifecycle steps (13.101) -----------------------------------------------------------------------
    void AttachDispatcherResponses();
    void DetachDispatcherResponses();
    void SetInitialSlideMenuPosition();
    void ToggleSlideMenu();
    void OnClick_ChattingButton();
    void UpdateChattingPanel();
    void UpdateExposedSessionData();
    void SetChattingPanel(ChattingPanelStatus status, const std::string& tag, ChatCollectionType type, std::int64_t uid);
    bool IsChattingPanelOn() const;
    void OnBackKey();

    // ---- menus and notice marks ------------------------------------------------------------------------------
    void OnClick_MenuButton(::ScreenType type);
    void GoTo_TrophyScreen(std::int32_t unitId);
    void GoTo_ShopScreen();
    void GoTo_UnitListScreen_Pilot(std::int32_t selectedPilotId);
    void GoTo_UnitListScreen_Robot(std::int32_t selectedRobotId);
    void GoTo_BattlePassScreen();
    void GoTo_ProfileScreen();
    void GoTo_CollectionScreen();
    void GoTo_BattleLogScreen();
    void GoTo_FriendScreen();
    void GoTo_MailBoxScreen();
    void GoTo_RankingScreen();
    void GoTo_SettingScreen();
    void GoTo_CombinationScreen(LobbyUnitType defaultTabUnitType);
    void GoTo_EventScreen();
    void GoTo_ExplorationScreen();
    void GoTo_SuperRakmoorScreen() {}
    void OnClick_NewsMenu();
    void UpdateNewsData();
    void NotifyUpdatedMenus();
    bool NotifyEventUpdate();
    bool NotifyTrophyButton();
    bool NotifyChatDataUpdate();
    bool NotifyPilotDataUpdate();
    bool NotifyRobotDataUpdate();
    bool NotifyBattlepassDataUpdate();
    bool NotifyCollectionDataUpdate();
    bool NotifyShopDataUpdate();
    bool NotifyExplorationUpdate();
    bool NotifySlideMenuUpdate();
    bool NotifyFriendUpdate();
    bool NotifyNewsUpdate();
    bool NotifyMailBoxUpdate();

    // ---- models and reward flights -----------------------------------------------------------------------------
    void UpdateModelRenderers();
    void PlayerRendererSetting(bool isPilotRenderer, bool isPlaySigniture);
    void AnimateIngameRewardParticles();
    void EmitRewardParticle(float interval);
    void UpdateTrophyButtonGauge();
    void UpdateCurrentPilotStatus();

    // ---- offers and side widgets -------------------------------------------------------------------------------
    void ForceOpenConditionalShopPopup();
    void UpdateConditionalShopIcon();
    void ShowConditionalShopPopup();
    void UpdateConditionalPackage();
    void UpdateGrimoireAmount();
    void OnClick_SendGrimoirePopupButton();
    void UpdateExplorationSlot();
    void UpdateRankReward();
    void UpdateLobbyProfile();
    void UpdateDunmothConnectOnlyButton();

    // How many times OnEnter ran, and the enter steps of the last enter by name (tests).
    std::int32_t EnterCount() const { return enterCount_; }
    const std::vector<std::string>& EnterLog() const { return enterLog_; }
    // The selected pilot's id, 0 without one.
    std::int32_t SelectedPilotId() const;
    LobbyTrophyGauge* Gauge() const;

    bool IsRobotGuideOn() const { return lobbyScreenGuide && lobbyScreenGuide->IsRobotGuideOn(); }
    bool IsBlockerEnabled() const { return lobbyScreenGuide && lobbyScreenGuide->IsBlockerEnabled(); }

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SendMoveSceneLocation();
    void OnMoveSceneLocationRes(const C2G::MoveSceneLocationRes& res);
    void EstablishDunmothConnection();
    void SubscribeSessionEvents();
    void UnsubscribeSessionEvents();
    void SubscribeDunmothEvents();
    void UnsubscribeDunmothEvents();
    void ReleaseModels();
    std::int32_t TrophyRewardStep() const;
    void OpenPage(std::string_view path, std::shared_ptr<ScreenBase::Data> data = {});
    engine::Routine ConditionalShopCycle(std::vector<std::int32_t> ids);
    engine::Routine WaitLoopThenEmit();

    // Push handlers of the enter-time subscriptions.
    void OnChangePilotInfoSig(const C2G::ChangePilotInfoSig&);
    void OnChangeRobotSig(const C2G::ChangeRobotSig&);
    void OnChangeSkinSig(const C2G::ChangeSkinSig&);
    void OnChangeFrameSig(const C2G::ChangeFrameSig&);
    void OnChangeKillMarkerSig(const C2G::ChangeKillMarkerSig&);
    void OnChangeEmoticonSig(const C2G::ChangeEmoticonSig&);
    void OnChatFriendSig(const C2G::ChatFriendSig&);
    void OnChatTeamSig(const C2G::ChatTeamSig&);
    void OnGetFriendRequestListRes(const C2G::GetFriendRequestListRes&);
    void OnRefreshDailyShopSig(const C2G::RefreshDailyShopSig&);

    std::int32_t enterCount_ = 0;
    std::vector<std::string> enterLog_;
    rk::EventToken gameModeToken_ = 0;
    rk::EventToken friendRequestToken_ = 0, mailToken_ = 0, dunmothCurrencyToken_ = 0, explorationToken_ = 0;
    rk::EventToken dunmothConnectedToken_ = 0, dunmothDisconnectedToken_ = 0;
    rk::EventToken nftToken_ = 0, rankToken_ = 0;
    bool attached_ = false;
};

// The ids of a stored new-offer list (",12,,7"): parts split at commas, empty and non-numeric
// parts dropped, sorted ascending.
std::vector<std::int32_t> ParseNoticeIds(const std::string& list);

// Builders of the lobby page's attached parts, run by the page's prefab builder on the named
// slot (LobbyScreen::AttachmentPoints) after the page's own children. A piece that attaches to
// the lobby installs its builder from its Register function, before the lobby prefab is first
// built; a second builder for a slot replaces the first.
namespace LobbyScreenParts {
using Builder = std::function<void(engine::GameObject& slot, LobbyScreen& screen)>;
void Install(std::string_view slot, Builder builder);
const Builder* Find(std::string_view slot);
void Clear();
}  // namespace LobbyScreenParts

// Registers the lobby page's prefab at LobbyScreen::ResourcePath and the page with the
// framework (LobbyPages::RegisterScreen).
void RegisterLobbyScreen();
