#include "apps/rakmoor/ClientSetup.h"

#include <fstream>
#include <sstream>

#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/Lifecycle/StartupRoad.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/LocalDebugRunner.h"
#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/Views/WorldObjectPrefabs.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/GameUIMatchWorld.h"
#include "client/Game/UI/GameUIMatchMessages.h"
#ifdef RK_UNIT_MODELS
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"
#endif
#include "client/Game/UI/ExperiencePanel.h"
#include "client/Model/Outgame/OutgameModelTemplates.h"
#include "client/Game/UI/MatchPhasePanels.h"
#include "client/Game/UI/IngameCanvas/IngameHud.h"
#include "client/Scene/Lifecycle/LocalGameStarter.h"
#include "client/System/Managers/MatchManager.h"
#include "client/Lobby/LobbyAccountPopups.h"
#include "client/Lobby/LobbyScene.h"
#include "client/Lobby/LobbyMatchParts.h"
#include "client/Lobby/Screen/Event/EventScreen.h"
#include "client/Lobby/Popup/TierChange/TierChangePopup.h"
#include "client/Lobby/Popup/BeginnerGuide/BeginnerGuidePopup.h"
#include "client/Lobby/Popup/GameModeGuide/GameModeGuidePopup.h"
#include "client/Lobby/Popup/MatchFound/MatchFoundPopup.h"
#include "client/Lobby/Popup/MatchModeInfo/MatchModeInfoPopup.h"
#include "client/Lobby/Screen/Exploration/ExplorationScreen.h"
#include "client/Lobby/Screen/Mail/MailBoxScreen.h"
#include "client/Lobby/Screen/Shop/ShopScreen.h"
#include "client/Lobby/Popup/ShopRefreshPopup/ShopRefreshPopup.h"
#include "client/Lobby/Popup/FilterSelectPopup/FilterSelectPopup.h"
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopup.h"
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopupSkinPanel.h"
#include "client/Lobby/Screen/Experience/ExperienceScreen.h"
#include "client/Lobby/Popup/PackageBuyPopup/PackageBuyPopup.h"
#include "client/Lobby/Popup/ConditionalShopPopup/ConditionalShopPopup.h"
#include "client/Lobby/Popup/EncouragePackagePopup/EncouragePackagePopup.h"
#include "client/Lobby/Popup/RewardInfoPopup/RewardInfoPopup.h"
#include "client/Lobby/Screen/Match/MatchModeSelectScreen.h"
#include "client/Lobby/Popup/BoxOpenPopup/BoxOpenPopup.h"
#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies.h"
#include "client/Lobby/Popup/PurchaseItemPopup/PurchaseItemPopup.h"
#include "client/Lobby/Popup/PurchasePreview/PurchasePreview.h"
#include "client/Lobby/Popup/RewardPreview/RewardPreview.h"
#include "client/Data/BattlePassRules.h"
#include "client/Lobby/Screen/BattlePass/BattlePassScreen.h"
#include "client/Lobby/Screen/Combination/CombinationScreen.h"
#include "client/Lobby/Screen/UnitSelect/UnitSelectPrefabs.h"
#include "client/Lobby/Screen/Collection/CollectionScreen.h"
#include "client/Lobby/Popup/AllRakmoor/AllRakmoorPopup.h"
#include "client/Lobby/Popup/DunmothDisconnect/DunmothDisconnectPopup.h"
#include "client/Lobby/Popup/DunmothProfileSelect/DunmothProfileSelectPopup.h"
#include "client/Lobby/Popup/ProfileIconSelect/ProfileIconSelectPopup.h"
#include "client/Lobby/Popup/GrimoireSend/GrimoireSendPopup.h"
#include "client/Lobby/Popup/LevelUp/LevelUpPopup.h"
#include "client/Lobby/Popup/BattlePassLevelSkip/BattlePassLevelSkipPopup.h"
#include "client/Lobby/Popup/NewSeason/NewSeasonPopup.h"
#include "client/Lobby/Popup/PassPointPurchase/PassPointPurchasePopup.h"
#include "client/Lobby/Popup/PremiumPassActive/PremiumPassActivePopup.h"
#include "client/Lobby/Popup/RankGameRewardGuide/RankGameRewardGuidePopup.h"
#include "client/Lobby/Popup/RankReward/RankRewardPopup.h"
#include "client/Lobby/Screen/RankGame/RankGameScreen.h"
#include "client/Lobby/Screen/Ranking/RankingScreen.h"
#include "client/Lobby/Screen/Trophy/TrophyScreen.h"
#include "client/Lobby/Popup/PowerStonePopup/PowerStonePopup.h"
#include "client/Lobby/Popup/LevelUpConfirmPopup/LevelUpConfirmPopup.h"
#include "client/Lobby/Popup/ExchangePopup/ExchangePopup.h"
#include "client/Lobby/Popup/SelectablePowershotPopup/SelectablePowershotPopup.h"
#include "client/Lobby/Popup/AscensionPopup/AscensionPopup.h"
#include "client/Lobby/Popup/AwakeningPopup/AwakeningPopup.h"
#include "client/Lobby/PopupMenu.h"
#include "client/Lobby/Popup/FriendDelete/FriendDeletePopup.h"
#include "client/Lobby/Popup/TextLanguage/TextLanguageSettingPopup.h"
#include "client/Lobby/Popup/UsernameChange/UsernameChangePopup.h"
#include "client/Lobby/Popup/VoiceLanguage/VoiceLanguageSettingPopup.h"
#include "client/Lobby/Screen/BattleLog/BattleLogScreenRegister.h"
#include "client/Lobby/Screen/Friend/FriendScreen.h"
#include "client/Lobby/Screen/Profile/ProfileScreenRegister.h"
#include "client/Lobby/Screen/Setting/SettingScreen.h"
#include "client/UI/Lobby/Chatting/ChattingPanel.h"
#ifdef RK_DEVELOPER_TOOLS
#include "client/Lobby/Popup/Cheat/CheatPopup.h"
#include "client/Lobby/Popup/CheatCommand/CheatCommandPopup.h"
#include "client/Lobby/Popup/DebugHelper/DebugHelperPopup.h"
#include "client/Lobby/Popup/ServerSelect/ServerSelectPopup.h"
#endif
#include "client/Lobby/Screen/SuperRakmoor/SuperRakmoorScreen.h"
#include "client/Lobby/Screen/FriendlyMatch/FriendlyMatchScreen.h"
#include "client/Lobby/Popup/FriendlyMatch/FriendlyMatchPopup.h"
#include "client/Lobby/Popup/FriendlyMatchSetting/FriendlyMatchSettingPopup.h"
#include "client/Lobby/Popup/Exit/ExitPopup.h"
#include "client/Lobby/Popup/AccountDelete/AccountDeletePopup.h"
#include "client/Lobby/Popup/TeamUp/TeamUpPopup.h"
#include "client/Lobby/Popup/TeamCodeJoin/UITeamCodeJoinPopup.h"
#include "client/Lobby/Popup/TeamReceivedRequests/UITeamReceivedRequestsListPopup.h"
#include "client/UI/Lobby/Team/UITeamLobby.h"
#include "client/Scene/ResultScene/ResultSceneController.h"
#include "client/Tutorial/TutorialScene.h"
#include "client/Scene/TitleSceneController.h"
#include "sim/flow/CheatCommands.h"
#include "sim/flow/LocalMatch.h"
#include "sim/model/Frame.h"

#include <cstdio>

namespace rk::app {

namespace {

// The content folder, with the name the start-up gives the built-in text table.
class ClientContentSource final : public content::IContentSource {
public:
    explicit ClientContentSource(const std::string& dir) : folder_(dir) {}
    content::BytesResult LoadBytes(std::string_view address) override {
        if (address == "Language") return folder_.LoadBytes("Table/Language.bytes");
        return folder_.LoadBytes(address);
    }

private:
    content::DirectorySource folder_;
};

}  // namespace

void InstallClientContent(engine::Engine& eng, const std::string& contentDir) {
    eng.GetResources().SetProvider(std::make_shared<engine::ContentResourceProvider>(std::make_shared<ClientContentSource>(contentDir)));
}

void RegisterClientScenes() {
    RegisterClientPrefabsAndScenes();
    RegisterResultScene();  // the result scene in place of the start-up's placeholder
    RegisterLobbyScene();   // the lobby in place of the start-up's placeholder
    // The lobby's matchmaking road, mailbox and guides.
    RegisterLobbyMatchParts();
    RegisterMailBoxScreen();
    RegisterMatchModeSelectScreen();
    RegisterMatchFoundPopup();
    RegisterMatchModeInfoPopup();
    RegisterGameModeGuidePopup();
    RegisterBeginnerGuidePopup();
    SetAccountPopups(std::make_shared<LobbyAccountPopups>());  // the account model shows through the popup manager
    RegisterPurchaseItemPopup();
    RegisterItemClaimingPopup();
    RegisterBoxOpenPopup();
    InstallSeasonPassSource();  // the season tooltip reads the current season's pass
    RegisterBattlePassScreen();  // the season pass page
    RegisterEventScreen();       // the event screen and its pages
    RegisterTierChangePopup();   // a pilot's new trophy league
    RegisterExplorationScreen();  // the exploration page with its crew set-up and result popups
    RegisterUnitSelectScreens();  // the unit list and the unit info page
    RegisterCombinationScreen();  // the pilot and robot pairing page
    RegisterCollectionScreen();  // the collection page: badges, emoticons, kill markers, frames, patterns
    RegisterAllRakmoorPopup();
    RegisterDunmothProfileSelectPopup();
    RegisterProfileIconSelectPopup();  // the own profile's icon choice
    RegisterDunmothDisconnectPopup();
    RegisterGrimoireSendPopup();
    RegisterLevelUpPopup();
    RegisterPurchasePreview();   // the skin and unit purchase popups
    RegisterRewardPreview();     // the package, skin and unit reward previews
    // The season pass popups, the ranked game page and its reward popups.
    RegisterNewSeasonPopup();
    RegisterPassPointPurchasePopup();
    RegisterPremiumPassActivePopup();
    RegisterBattlePassLevelSkipPopup();
    RegisterRankGameScreen();
    RegisterRankGameRewardGuidePopup();
    RegisterRankRewardPopup();
    RegisterRankingScreen();  // the leaderboards page, opened from the lobby menu
    RegisterTrophyScreen();  // the trophy road page
    // The unit pages' popups, opened by path.
    RegisterPowerStonePopup();
    RegisterLevelUpConfirmPopup();
    RegisterExchangePopup();
    RegisterSelectablePowershotPopup();
    RegisterAscensionPopup();
    RegisterAwakeningPopup();
    // The social and account pages, their popups and the lobby's chat panel.
    RegisterProfileIconButton();
    RegisterFriendScreen();
    RegisterFriendDeletePopup();
    RegisterSettingScreen();
    RegisterTextLanguagePopup();
    RegisterVoiceLanguagePopup();
    RegisterProfileScreen();
    RegisterUsernameChangePopup();
    RegisterBattleLogScreen();
    RegisterChattingPanel();
#ifdef RK_DEVELOPER_TOOLS
    RegisterCheatPopup();  // the lobby's cheat button opens it by path
    RegisterCheatCommandPopup();
    RegisterDebugHelperPopup();  // F12 opens it through DebugHelper
    RegisterServerSelectPopup();  // the title scene's server choice (rakmoor client --choose-server)
#endif
    RegisterShopScreen();  // the shop page and its boxes
    RegisterShopRefreshPopup();
    RegisterFilterSelectPopup();
    RegisterPackageBuyPopup();
    RegisterConditionalShopPopup();
    RegisterEncouragePackagePopup();
    RegisterRewardInfoPopup();
    RegisterSuperRakmoorScreen();  // no page opens it
    // Custom rooms: the room page, its entry and rules popups, the leave question; the account
    // deletion guard (opened by the settings page).
    RegisterFriendlyMatchScreen();
    RegisterFriendlyMatchPopup();
    RegisterFriendlyMatchSettingPopup();
    RegisterExitPopup();
    RegisterAccountDeletePopup();
    // Parties: the block on the lobby page and the badge (installed before the page is built),
    // the party popup, the code entry and the received requests.
    RegisterTeamLobby();
    RegisterTeamUpPopup();
    RegisterTeamCodeJoinPopup();
    RegisterTeamReceivedRequestsPopup();
    RegisterUnitSelectPopup();     // the friendly-match room and the trial page open it by path
    RegisterUnitSelectPopupSkinPanel();
    RegisterExperienceScreen();  // the trial page, which the unit info page's "Try it" opens by path
}

VersionInfo::Json LocalVersionDocument(const std::string& contentDir, const std::string& appVersion) {
    std::ifstream in(std::string(contentDir) + "/VersionInfo/versioninfo.json", std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        try {
            return VersionInfo::Parse(text.str());
        } catch (const std::exception& e) {
            rk::Log::Warning("[rakmoor client] the content folder's version document is refused ({}); using the built-in one", e.what());
        }
    }
    VersionInfo::VersionItem item;
    item.Version = appVersion;
    item.PelkServerId = "local";
    item.Minor = "1";
    VersionInfo::Info android;
    android.OS = std::string(VersionInfo::OSName);
    android.Versions = std::vector<VersionInfo::VersionItem>{item};
    VersionInfo::Json doc;
    doc.Infos = std::vector<VersionInfo::Info>{android};
    return doc;
}

namespace {

// One bot a frame (the session takes one command per local player and tick), each of its own team.
engine::Routine AddBots(engine::Ref<lockstepview::DefaultRunner> runner, std::int32_t count) {
    static constexpr std::int32_t kPilots[] = {101, 102, 103, 104, 105};
    std::int32_t added = 0;
    while (added < count) {
        co_await engine::NextFrame{};
        lockstep::SessionRunner* session = runner ? runner->Session() : nullptr;
        lockstep::Frame* frame = session != nullptr ? session->Predicted() : nullptr;
        if (frame == nullptr) continue;
        lockstep::EntityRef self;
        static_cast<Sim::Frame&>(*frame).Filter<Sim::Player>().Each([&](lockstep::EntityRef e, Sim::Player*) {
            if (!self.IsValid()) self = e;
        });
        if (!self.IsValid()) continue;
        Sim::Flow::CommandCreateAI bot;
        bot.EntityRef = self;
        bot.PilotType = kPilots[added % 5];
        bot.RobotType = 201;
        bot.Team = 2 + added;
        bot.PilotSkill1Enabled = bot.PilotSkill2Enabled = bot.RobotSkill1Enabled = bot.RobotSkill2Enabled = true;
        bot.RotationEnabled = true;
        bot.MoveType = 1;
        if (session->SendCommand(0, bot)) ++added;
    }
    std::printf("offline trial match: %d bots added\n", count);
}

}  // namespace

void PrepareMatchScenes(const std::string& contentDir) {
    // The tables first (the match scenes are one per Map row), then the asset database.
    TitleSceneController::Local = TitleSceneController::LocalContent{{}, std::make_shared<content::DirectorySource>(contentDir)};
    TitleSceneController::LoadTables();
    TitleSceneController::Local.reset();
    InstallMatchRunners();
    RegisterMatchViews();
#ifdef RK_UNIT_MODELS
    UnitModelTemplates::RegisterUnitModelViews();  // the robots and pilots of the player views
#endif
    RegisterWorldObjectPrefabs();  // projectiles, sub-objects, announcer, items, crates, air drops, grimoire, trains, map objects
    RegisterGameUIMatch();  // the HUD canvas and the controls of every match scene
    RegisterWorldDisplays();  // overhead displays, gauges, markers, damage texts, buff row, safe-zone ring
    RegisterMatchMessages();  // the kill log, banners, ping and emoticon panels, bubbles and the minimap
    RegisterMatchPhasePanels();  // the opening, defeat, finish and spectating panels of the HUD
    RegisterExperiencePanels();  // the trial mode's damage meter and cheat panel
    RegisterTutorialScene();  // the tutorial HUD of "Scenes/Tutorial"
    RegisterIngameHud();    // the HUD controller, the road out, voices and progress panels
    RegisterGameScenes(contentDir);
    OutgameModelTemplates::Register();  // the lobby models of the Skin rows (result and lobby screens)
}

std::string StartOfflineMatch(std::int32_t ruleSet, const std::string& map, std::int32_t bots) {
    if (ruleSet == LocalGameStarter::ExperienceRuleSet) {
        // The trial match with bots of other teams, added once the game runs.
        LocalGameStarter::ExtraBots = bots;
        LocalGameStarter::OnStarted = [](LocalGameStarter& starter) {
            auto* runner = starter.GetGameObject().GetComponent<lockstepview::DefaultRunner>();
            if (runner != nullptr) starter.StartRoutine(AddBots(engine::Ref<lockstepview::DefaultRunner>(runner), LocalGameStarter::ExtraBots));
        };
        return "Scenes/Experience";
    }
    // Any other rule set: the map scene's own local debug runner plays it with the account and
    // the bots, after the preload of an online match's loading (its pools filled before the
    // first tick, so the first train, crate or drop makes nothing new).
    const std::string scene = map;
    AddGameSceneHook([ruleSet, bots, scene](GameSceneContext& context) {
        if (context.Map.SceneName != scene) return;
        auto* debug = context.Root.GetComponent<lockstepview::LocalDebugRunner>();
        const lockstep::AssetDatabase* assets = GameContent::Assets();
        if (debug == nullptr || assets == nullptr) return;
        Sim::BotMatchSpec spec;
        spec.RuleSetID = ruleSet;
        spec.Players = bots + 1;
        spec.Bots = bots;
        spec.Seed = 1;
        spec.Map = scene;
        std::vector<std::string> errors;
        if (auto config = Sim::MakeBotMatchConfig(spec, *assets, errors)) {
            MatchManager::PreloadOfflineMatch(*config);
            debug->RuntimeConfig = std::move(*config);
        } else {
            for (const auto& e : errors) rk::Log::Error("[rakmoor client] --rules {}: {}", ruleSet, e);
        }
    });
    return "Scenes/" + map;
}

}  // namespace rk::app
