#pragma once
// Follows one match of the local player from the matchmaking request to the match's room: the
// selected game mode, the matchmaking state and its change event, the found match (id, map,
// rule set, seed, players, runtime configuration), the requests, replies and pushes that
// complete, fail or cancel matchmaking, the room join of a found match and the stall watchdog.
// Main thread only: replies and pushes arrive through the network manager's persistent
// handlers, room outcomes through the room wrapper.
//
//   MatchManager* match = MatchManager::Instance();
//   match->ChangeGameMode(4);          // ranked solo
//   match->StartMatchmaking();         // None -> Finding; the reply and the pushes do the rest
//   match->OnStateChanged.Subscribe([](MatchManager::StateType s) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/RakmoorsCore/SuperObject.h"
#include "client/System/Popup/MatchManagerEvents.h"
#include "platform/base/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/room/IRoomClient.h"
#include "platform/pelk/Kit.h"
#include "platform/tasks/Task.h"
#include "protocol/C2G/FriendlyRoom.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/C2G/PartyPushes.h"
#include "protocol/records/MatchRecords.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/MatchTables.h"

namespace C2G {
struct ReconnectRes;  // protocol/C2G/Login.h
}

class MatchManager final : public SuperObject::Behaviour<MatchManager> {
public:
    // The lock-step runner of a match as the start and the end use it (MatchManagerGame.cpp).
    class IGameRunner {
    public:
        virtual ~IGameRunner() = default;
        // The start did not reach a verified frame within its time-out.
        virtual bool StartTimedOut() const = 0;
        // The game has produced a verified frame.
        virtual bool HasVerifiedFrame() const = 0;
        virtual void Shutdown() = 0;
        // The verified frame in the kit's raw block form and its number; none without one.
        virtual std::optional<std::pair<std::vector<std::uint8_t>, std::int32_t>> SerializeVerifiedFrame() const = 0;
    };
    // What the runner is started with.
    struct RunnerStartParams {
        Sim::RuntimeConfig runtimeConfig;
        bool local = false;                      // game mode local (else multiplayer)
        std::vector<std::uint8_t> frameData;     // local mode: the frame to start from (empty: none)
        std::int32_t initialFrame = 0;
        std::int32_t playerCount = 0;
        std::int32_t localPlayerCount = 1;
        double startTimeoutSeconds = 12.0;
        room::IRoomClient* networkClient = nullptr;  // multiplayer only
        std::string clientId;
    };
    // Starts a runner (throws when the runner refuses to start). The runner seam installs it.
    using RunnerFactory = std::function<std::shared_ptr<IGameRunner>(const RunnerStartParams&)>;
    static void SetRunnerFactory(RunnerFactory factory);
    // Raised for every local player of a started game with the data the game is sent
    // (Sim.RuntimePlayer{UID}); the runner seam forwards it to the game.
    static inline std::function<void(std::int32_t localPlayerIndex, std::int64_t uid)> SendRuntimePlayer;
    static constexpr double StartTimeoutSeconds = 12.0;
    // Sets the in-match music controller playing once the runner started (the match view's).
    static inline std::function<void()> PlayIngameMusic;
    // The preload's steps that read the match view's helpers (skins of effects, kill markers,
    // item and crate prefabs, NPC prefabs, the voice player's picks); the view layer installs
    // them. Each appends to the list in its step's order.
    struct PreloadHooks {
        // Step 0.3 and the two effects of 0.4 (kill marker, Common_Find, Common_Discover).
        static inline std::function<void(const Sim::RuntimeConfig::Player&, std::vector<std::string>&)> PlayerMarks;
        // Steps 0.5-0.7 (the four skills' effects and projectiles, the pilot and robot extras).
        static inline std::function<void(const Sim::RuntimeConfig::Player&, std::vector<std::string>&)> PlayerSkills;
        static inline std::function<void(const RuleSetTableRow&, std::vector<std::string>&)> DropObjects;
        static inline std::function<void(const RuleSetTableRow&, std::vector<std::string>&)> NpcObjects;
        static inline std::function<void(const Sim::RuntimeConfig&, std::vector<std::string>&)> Voices;
    };
    static constexpr std::size_t PreloadBatch = 37;

    enum class StateType : std::int32_t { None = 0, Finding = 1, Found = 2, Joining = 3, Ingame = 4 };
    using TeamPlayers = std::vector<std::optional<PlayerGameInfo>>;
    using PlayersByTeam = decltype(CompletedMatchInfo::teamPlayerBattleInfoMap);

    // What the manager shows. The default goes to the popup manager; tests install a recorder.
    class IPopups {
    public:
        virtual ~IPopups() = default;
        // A toast of the Language text of `key`.
        virtual void ShowToast(std::string_view key, float seconds) = 0;
        // A toast of a text shown as it stands.
        virtual void ShowToastText(const std::string& text, float seconds) = 0;
        // The common one-button popup with the Language texts of the keys, no close button.
        // closeOthers: the open popups are closed first.
        virtual void ShowCommonPopup(std::string_view titleKey, std::string_view captionKey, std::function<void()> confirm,
                                     bool closeOthers) = 0;
    };
    static void SetPopups(std::shared_ptr<IPopups> popups);  // null: the popup manager
    static IPopups& Popups();

    // The publisher kit's analytics log (the kit wrapper installs its SendAnalyticsLog here);
    // without one the values are logged at Debug and dropped.
    using AnalyticsLog = std::function<void(const pelk::LogValues&)>;
    static void SetAnalyticsLog(AnalyticsLog log);
    // Restarts the client (the restart scene); the default loads the "Restart" scene.
    static void SetRestartApplication(std::function<void()> restart);

    // Raised after every change of State with the new state.
    rk::Event<StateType> OnStateChanged;
    // Raised when a found match was applied and its room joined (shared with the popups,
    // which close themselves on it).
    static inline rk::Event<const CompletedMatchInfo&>& OnMatchmakingSuccess = MatchManagerEvents::OnMatchmakingSuccess;
    rk::Event<std::int32_t> OnGameModeKeyChanged;

    // --- state --------------------------------------------------------------------------
    StateType State() const { return state_; }
    // Unscaled seconds in the current state; at or past the stall limit (210 s, ranked
    // "RankModeMatchLimit" + 30) the match is cleaned up, a popup quits the client and -1 is
    // returned. Runs only when read.
    double StateTime();

    // --- game mode ----------------------------------------------------------------------
    void ChangeGameMode(std::int32_t conditionValue);
    // ChangeGameMode on the first call for this manager only.
    void InitSettingGameMode(std::int32_t conditionValue);
    std::int32_t ModeMatchCondition() const { return modeMatchCondition_; }
    // Stores the value as the last game-mode preference, then in the field.
    void SetModeMatchCondition(std::int32_t value);
    std::int32_t BattleType() const { return battleType_; }
    void SetBattleType(std::int32_t value) { battleType_ = value; }
    std::int32_t GameModeKey() const { return gameModeKey_; }
    void SetGameModeKey(std::int32_t key);
    bool IsSoloMode() const { return battleType_ == 1; }
    bool IsRankGame() const { return modeMatchCondition_ == 4; }
    // Needs a runtime configuration (std::logic_error without one).
    bool IsGrimoireMatch() const;

    // --- matchmaking --------------------------------------------------------------------
    void StartMatchmaking();
    void CancelMatchmaking();
    void OnMatchCanceledByTeamLeader(const C2G::TeamCancelMatchmakingSig& push);
    void SetMatchInformation(const C2G::CompleteMatchmakingSig& push);
    void SetMatchInfoFromReconnectionInfo(const ReconnectionInfo& info);

    // --- the match ----------------------------------------------------------------------
    bool Cancelable = true;
    std::optional<std::string> MatchID;
    std::int32_t MapID() const { return mapId_; }
    std::int32_t RuleSetID = 0;
    std::int32_t RandomSeed = 0;
    bool IsOfflineMatch = true;
    bool IsFriendlyMatch = false;
    bool IsBeginnerMode = false;
    PlayersByTeam AllPlayers;
    std::optional<TeamPlayers> TeamInfo;
    std::optional<PlayerGameInfo> PlayerInfo;
    std::optional<C2G::EndGamePlayerSig> LatestPlayerResult;
    std::optional<C2G::EndGameRoomSig> LatestRoomResult;
    // The match's runtime configuration; none when the found match carried none that decodes
    // (the match start treats that as a failed start).
    const std::optional<Sim::RuntimeConfig>& RuntimeConfig() const { return runtimeConfig_; }
    std::vector<std::uint8_t> SingleMatchSnapshot;
    std::int32_t SingleMatchSnapshotNumber = 0;

    // --- start and end (MatchManagerGame.cpp) -------------------------------------------
    // Changes to the map scene behind the match background, preloads, tells the room's master
    // that this client is ready, waits for "IsStarted", runs onAfterLoading and StartGame. A
    // failure after the join (no Map row, a scene that does not load, the room lost while
    // waiting, a runner that refuses to start) is logged and shows "Error_GameJoinFail", whose
    // confirm runs CleanupGame and changes to "Lobby".
    void LoadingAndStartGame(std::function<void()> onAfterLoading);
    // The preload of the match's scene objects and sounds (after-loading step): an
    // IngamePreload of this match's lists, PreloadBatch entries a frame.
    engine::Routine ProcessIngameLoading();
    // The preload's lists (steps 0-9), in order, duplicates kept.
    struct PreloadLists {
        std::vector<std::string> objects;
        std::vector<std::string> audios;
    };
    // This match's lists: those of its runtime configuration and RuleSetID.
    PreloadLists BuildPreloadLists() const;
    // The lists of a match of `config` (none: no per-player steps) and rule set `ruleSetId`.
    static PreloadLists BuildPreloadLists(const Sim::RuntimeConfig* config, std::int32_t ruleSetId);
    // The preload of the lists (steps 11 and 12), run in steps: every scene object fetched from
    // its in-match pool (InstancePool::Category::Ingame) under an inactive holder and held until
    // the last one is fetched, then all given back (so each pool ends with as many idle
    // instances as the list names it); then every sound loaded into the resource cache. A
    // missing prefab or sound is logged and skipped. The online loading runs it PreloadBatch
    // entries a frame; the offline start all at once before the match's first tick.
    class IngamePreload {
    public:
        explicit IngamePreload(PreloadLists lists);
        IngamePreload(const IngamePreload&) = delete;
        IngamePreload& operator=(const IngamePreload&) = delete;
        // Runs the next entry (the objects are given back on the call after the last object);
        // true when the entry ended a batch of PreloadBatch objects or sounds.
        bool Next();
        bool Done() const;
        // Entries in all (objects and sounds).
        std::size_t Total() const { return lists_.objects.size() + lists_.audios.size(); }
        // The rest at once.
        void RunAll();

    private:
        void GiveBack();
        PreloadLists lists_;
        std::size_t object_ = 0;
        std::size_t audio_ = 0;
        bool givenBack_ = false;
        std::vector<engine::Ref<engine::GameObject>> fetched_;
        engine::Ref<engine::GameObject> holder_;
    };
    // The offline start's preload: the same lists and preload as the online loading, for the
    // offline match of `config` (its rule set), all at once. Call before the match's first tick.
    static void PreloadOfflineMatch(const Sim::RuntimeConfig& config);
    // Starts the runner; true at the first verified frame (state Ingame), false after the
    // start time-out (state None). A refused start raises its failure to the caller.
    tasks::Task<bool> StartGame();
    IGameRunner* OskamirRunner() const { return oskamirRunner_.get(); }
    // Ends the match on the client: MatchID, state None, the runner, the room client, the
    // runtime configuration and the snapshot. Results and player lists are kept.
    void CleanupGame();
    // Ends the runner only (before a room rejoin): the started one, and one still starting (a
    // drop in the opening), whose StartGame then ends with false.
    void CleanupOskamirOnly();
    // After a room rejoin (the session's restored step): an online match whose runner the
    // rejoin ended starts it again, unless the rejoin scene does that itself (it reloads the map
    // scene first) or the match has ended meanwhile.
    void ResumeAfterRejoin();
    void OnEndGamePlayerSig(const C2G::EndGamePlayerSig& push);
    void OnEndGameRoomSig(const C2G::EndGameRoomSig& push);
    void OnTarvelManagerDisconnected(room::DisconnectCause cause);
    void OnOskamirGameStart(std::int32_t localPlayerCount);
    // The last failure of LoadingAndStartGame after the join (none while it runs or after a start).
    const std::optional<std::string>& StartFailure() const { return startFailure_; }

protected:
    void OnCreate() override;

private:
    void SetState(StateType state);
    void OnStartMatchmakingRes(const C2G::StartMatchmakingRes& res);
    void OnStopMatchmakingRes(const C2G::StopMatchmakingRes& res);
    void OnCompleteMatchmakingSig(const C2G::CompleteMatchmakingSig& push);
    void OnFailStartingGameSig(const C2G::FailStartingGameSig& push);
    void OnFailMatchMaking(const C2G::FailMatchMaking& push);
    void OnTeamStartMatchmakingSig(const C2G::TeamStartMatchmakingSig& push);
    void ForceCancelMatchmaking(const C2G::ReconnectRes& res);
    void CleanupMatchmaking();
    engine::Routine LoadingRoutine(std::function<void()> onAfterLoading);
    void FailStart(const std::string& why);
    tasks::Task<void> JoinMatchRoom(C2G::CompleteMatchmakingSig push);
    void ShowUnnamedError(std::string_view method, MsgErrorCode code);
    void SendContentsLog(std::int32_t modeId, std::string_view status);
    static void SendAnalytics(const pelk::LogValues& values);

    StateType state_ = StateType::None;
    std::int32_t modeMatchCondition_ = 1;
    std::int32_t battleType_ = 1;
    std::int32_t gameModeKey_ = 100001;
    std::int32_t mapId_ = 0;
    double stateStartTime_ = 0;
    std::optional<Sim::RuntimeConfig> runtimeConfig_;
    bool completeModeSwap_ = false;
    std::shared_ptr<IGameRunner> oskamirRunner_;
    std::shared_ptr<IGameRunner> startingRunner_;  // StartGame's, until its first verified frame
    tasks::Task<bool> resumed_;                    // the StartGame of ResumeAfterRejoin
    std::optional<std::string> startFailure_;
    rk::EventToken tarvelDisconnected_ = 0;
};

const char* ToString(MatchManager::StateType state);
