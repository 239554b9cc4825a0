#pragma once
// The hub of the match scene: one per match scene, on the object of the entity view updater and
// the default runner. It keeps the local game state (a client-side refinement of the
// simulation's game state that the HUD, the camera, the views and the result panels follow),
// the followed entity (CurrentReference), the spectating targets, the local player's result
// data, and runs the side duties of the match (danger-zone visuals, looting gauges, low HP,
// damage texts, voices, emoticons, the power-up effect). It never writes simulation state.
//
// Per engine frame (after the runner delivered the frame's events, before the views update):
//   skip flag -> frames -> state time (unscaled) -> timed moves -> state step -> duties on the
//   predicted frame (danger zone, looting, low HP) -> reconciliation with the verified frame.
// See docs/match-views.md.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/Game/DirectionType.h"
#include "client/Game/HudInterfaces.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/RuntimeConfig.h"

// Entity references in a fixed order (index, then version), for ordered tables.
struct EntityRefLess {
    bool operator()(lockstep::EntityRef a, lockstep::EntityRef b) const {
        return a.Index != b.Index ? a.Index < b.Index : a.Version < b.Version;
    }
};

// The local player's result: what destroyed it, its rank and kill count. Never reset between
// matches: each field keeps its last written value.
struct IngameResultData {
    enum class KillerTypes : std::int32_t { Player = 0, NPC = 1, DangerZone = 2, Train = 3 };
    KillerTypes KillerType = KillerTypes::Player;
    lockstep::EntityRef KillerEntityRef;
    std::int32_t KillerNPCType = 0;
    std::int32_t Rank = 0;
    std::int32_t KillCount = 0;
};

class IngameController : public SceneBehaviour<IngameController> {
public:
    enum class GameState : std::int32_t {
        Ready_1 = 0,
        Ready_2 = 1,
        Playing = 2,
        DefeatDelay = 3,
        Defeat = 4,
        Spectating = 5,
        RoundFinish = 6,
        FinishWin = 7,
        FinishLose = 8,
        Reward = 9,
    };

    // One looting gauge over an item being picked up by the followed character.
    struct LootingState {
        lockstep::EntityRef Host;
        lockstep::EntityRef ItemEntity;
        HudDisplay<ILootingGauge> GaugeObject;
        // Releases the gauge and removes the entry from the looting-state table.
        void Destroy();
    };

    static constexpr float IdleVoiceRepeatTime = 25.0f;
    // Times the result states last before Reward, and the defeat delay.
    static constexpr double FinishLoseSeconds = 3.25;
    static constexpr double FinishWinSeconds = 3.75;
    static constexpr double DefeatDelaySeconds = 2.0;

    IngameController() = default;
    IngameController(const IngameController&) = delete;
    ~IngameController() override;

    // ---- state ----
    lockstep::EntityRef CurrentReference() const { return currentReference_; }
    // Stores a different value and raises OnCurrentReferenceChanged with it; an equal one does nothing.
    void SetCurrentReference(lockstep::EntityRef value);
    GameState LocalGameState() const { return localGameState_; }
    // A different value: state time to 0, store, the win/lose reaction, OnLocalGameStateChanged.
    void SetLocalGameState(GameState value);
    double LocalGameStateTime() const { return localGameStateTime_; }
    // The reserved next spectating target (none when not set).
    const std::optional<lockstep::EntityRef>& ReservedReference() const { return reservedReference_; }
    // Local state in Playing .. RoundFinish.
    bool IsPlaying() const;
    // The scene's controller exists, a runner exists and its state is in Playing .. RoundFinish.
    static bool IsIngamePlaying();
    static Sim::GameState GetMatchOskamirState(GameState state);

    // ---- operations ----
    void SpectatingTargetChange(DirectionType direction);
    void SendEmoticon(std::int32_t emoticonId);
    bool IsLocalPlayerTeam(const Sim::Frame& frame, lockstep::EntityRef entity) const;
    bool TryGetRuntimePlayer(lockstep::EntityRef entity, const Sim::RuntimeConfig::Player*& player) const;
    bool IsNull_NetworkClient() const;
    void ShowDamageText(lockstep::EntityRef target, const std::string& text, DamageTextType textType);
    static bool PlayingHellfireEffect(std::int32_t phase) { return phase > 5; }
    static void ClearLootingStates();
    static const std::map<lockstep::EntityRef, LootingState, EntityRefLess>& LootingStates() { return LootingTable(); }
    void InitializeIdleVoice();

    // The room connection (the room wrapper's and session manager's notifications).
    void OnTarvelDisconnected();
    void ResumeClientUpdate();
    void OnTarvelConnectionRestorationFailed();

    // ---- fields ----
    // When set, the per-frame update does nothing at all.
    bool IsSkipUpdateProcess = false;
    // Taken from the controller's own object at creation.
    lockstepview::EntityViewUpdater* EntityViewUpdater = nullptr;
    // The ThreeDUIRoot's transform, taken on the first frame: parent of damage texts.
    engine::Transform* ThreeDUIRootTransform = nullptr;
    // Scene objects of the danger zone's last phase (set by the scene).
    engine::Ref<engine::GameObject> DangerZoneLastMaskGroup;
    engine::Ref<engine::Transform> DangerZoneLastMask;
    engine::Ref<engine::Transform> DangerZoneLast;
    // Uniform picks: an index in [0, count). Injectable for tests; the default is a seeded
    // engine of the process.
    std::function<std::int32_t(std::int32_t count)> RandomIndex;

    // ---- events ----
    rk::Event<lockstep::EntityRef> OnCurrentReferenceChanged;
    rk::Event<GameState> OnLocalGameStateChanged;
    rk::Event<bool> OnLowHpEvent;
    rk::Event<lockstep::EntityRef, Sim::ItemType, std::int32_t> OnItemGain;
    rk::Event<lockstep::EntityRef, std::int32_t> OnNewbieResurrectionEvent;

    // The signed-in account's UID (SessionData); without a signed-in account, the UID that a local
    // debug match gave its human record (DebugAccountUID), so a scene run on its own has a local
    // player.
    static std::int64_t LocalAccountUID();
    static inline std::int64_t DebugAccountUID = 0;
    // Shows the power-up effect over a view (parent) for lifetime seconds; installed by the
    // effect controller. Unset: no effect is shown.
    static inline std::function<void(engine::Transform& parent, float lifetime)> ShowPowerUpEffect;

    static IngameResultData ResultData;
    static rk::Event<IngameResultData> OnResultDataChanged;

    // The hellfire particles (the idle effect made at creation), for the scene and tests.
    engine::ParticleSystem* HellFireParticleSystem() const { return hellFireParticleSystem_.Get(); }
    bool WasLowHp() const { return wasLowHp_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static std::map<lockstep::EntityRef, LootingState, EntityRefLess>& LootingTable();
    Sim::Frame* Verified() const;
    Sim::Frame* Predicted() const;
    std::int32_t Pick(std::int32_t count);
    bool IsLocalPlayer(const Sim::Frame& frame, lockstep::EntityRef playerEntity) const;
    lockstep::EntityRef FindLocalPlayer(const Sim::Frame& frame, bool aliveOnly) const;
    std::vector<lockstep::EntityRef> LivingPlayers(const Sim::Frame& frame) const;
    void SearchLocalPlayer(const Sim::Frame& predicted);
    void ReserveRandomLiving(const Sim::Frame& frame);
    void Reconcile(const Sim::Frame& verified);
    void OnLocalStateReaction(GameState state);
    std::int32_t EmoticonBySlot(std::int32_t slot) const;

    // Duties on the predicted frame.
    void UpdateDangerZone(const Sim::Frame& frame);
    void PlaceLastMask(const Sim::DangerZone& zone);
    void MoveHellfire(const Sim::DangerZone& zone);
    void UpdateLooting(const Sim::Frame& frame);
    void UpdateLowHp(const Sim::Frame& frame);

    // Event handlers.
    void Subscribe();
    void OnTeamResult(const Sim::EventTeamResult& e);
    void OnPlayerDestroy(const Sim::EventPlayerDestroyEvent& e);
    void OnCharacterDestroy(const Sim::EventCharacterDestroyEvent& e);
    void OnGameResynced();
    void OnDangerZoneChangedPhase(const Sim::EventDangerZoneChangedPhase& e);
    void OnNewRoundBegin();
    void OnCharacterDamaged(const Sim::EventCharacterDamaged& e);
    void OnCharacterHealed(const Sim::EventCharacterHealed& e);
    void OnPlayerShieldHealed(const Sim::EventPlayerShieldHealed& e);
    void OnCharacterImmuned(const Sim::EventCharacterImmuned& e);
    void OnCharacterInvincibled(const Sim::EventCharacterInvincibled& e);
    void OnPlayerEvent(const Sim::EventPlayerEvent& e);
    void OnNewbieResurrection(const Sim::EventNewbieResurrection& e);
    void OnPowerUp(const Sim::EventPowerUp& e);
    void PlayPilotVoice(const Sim::Frame& frame, lockstep::EntityRef playerEntity, std::string_view suffix);
    engine::Routine IdleVoiceRoutine();

    lockstep::EntityRef currentReference_;
    GameState localGameState_ = GameState::Ready_1;
    double localGameStateTime_ = 0;
    std::optional<lockstep::EntityRef> reservedReference_;
    bool wasLowHp_ = false;
    std::set<lockstep::EntityRef, EntityRefLess> removableEntityRefs_;
    engine::Ref<engine::GameObject> hellFire_;
    engine::Ref<engine::ParticleSystem> hellFireParticleSystem_;
    std::vector<lockstepview::Subscription> subscriptions_;
    lockstepview::Subscription gameStarted_, gameResynced_;
    rk::EventToken tarvelDisconnected_ = 0;
    engine::RoutineHandle idleVoice_;
};
