// The match scene's hub (IngameController.h) and its side duties.
#include "client/Game/IngameController.h"

#include "client/OutgameCore/UIController.h"
#include "client/Scene/SceneBridge.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/PlayerGrowth.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/EnumTraits.h"
#include "sim/flow/ItemSystems.h"
#include "tables/BuffTables.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"

using lockstep::EntityRef;
using lockstep::FP;
using lockstepview::DefaultRunner;
using lockstepview::EventOptions;
using lockstepview::Events;

// Both are statics that OnDestroy leaves alone, so the last result and the event's handlers
// outlast the controller, and whoever subscribes has to unsubscribe on its own.
IngameResultData IngameController::ResultData;
rk::Event<IngameResultData> IngameController::OnResultDataChanged;

namespace {

constexpr const char* kHellfirePath = "Prefabs/Effects/fx_common_hellfire_idle00";

bool IsDeadCharacter(const Sim::Character& c) { return static_cast<bool>(c.IsDead); }

// The delivery options of every subscription of the controller.
EventOptions WhileActive() {
    EventOptions o;
    o.OnlyIfActiveAndEnabled = true;
    return o;
}

}  // namespace

// A UID of 0 counts as not signed in, so a session that exists but holds no account still falls
// through to DebugAccountUID.
std::int64_t IngameController::LocalAccountUID() {
    if (SessionData::Exists()) {
        const SessionData* session = SessionData::Instance();
        if (session && session->Basic && session->Basic->UID != 0) return session->Basic->UID;
    }
    return DebugAccountUID;
}

// ---- looting states --------------------------------------------------------------------------

std::map<EntityRef, IngameController::LootingState, EntityRefLess>& IngameController::LootingTable() {
    // Built on first use and shared by the whole process, so entries do not end with a controller
    // by themselves; OnDestroy empties the table through ClearLootingStates.
    static std::map<EntityRef, LootingState, EntityRefLess> table;
    return table;
}

void IngameController::LootingState::Destroy() {
    const EntityRef item = ItemEntity;  // this entry may go with the erase below
    if (GaugeObject) HudRegistry::Release(GaugeObject);
    // This has to stay the last statement: when this object is the table's own entry, the erase
    // destroys it, and no member may be read afterwards. The caller's references to the entry are
    // dead as well.
    LootingTable().erase(item);
}

void IngameController::ClearLootingStates() {
    // Destroy erases the entry it is called on, so the loop takes the first entry anew each time
    // instead of iterating. It ends only because each entry is stored under its own ItemEntity; an
    // entry under another key would never be erased.
    auto& table = LootingTable();
    while (!table.empty()) table.begin()->second.Destroy();
}

// ---- state -----------------------------------------------------------------------------------

IngameController::~IngameController() = default;

// The new value is stored before the event is raised, so a handler that reads CurrentReference()
// already gets it.
void IngameController::SetCurrentReference(EntityRef value) {
    if (currentReference_ == value) return;
    currentReference_ = value;
    OnCurrentReferenceChanged.Invoke(value);
}

// Time and state are both written before the reaction and the event, so handlers see the new state
// at time 0. Setting the current state again leaves its timer running: a second FinishWin after 3
// s still gives way to Reward at 3.75 s.
void IngameController::SetLocalGameState(GameState value) {
    if (localGameState_ == value) return;
    localGameStateTime_ = 0;
    localGameState_ = value;
    OnLocalStateReaction(value);
    OnLocalGameStateChanged.Invoke(value);
}

// Reached only through SetLocalGameState. Reconcile and OnGameResynced write localGameState_
// directly in places, and those moves play no voice and send no emoticon.
void IngameController::OnLocalStateReaction(GameState state) {
    if (state == GameState::FinishLose) {
        HudRegistry::With<IVoiceController>([](IVoiceController& v) { v.PlayVoice("Gameover"); });
    } else if (state == GameState::FinishWin) {
        SendEmoticon(EmoticonBySlot(static_cast<std::int32_t>(SessionData::EmoticonStructure::EmoticonSlotType::Victory)));
        HudRegistry::With<IVoiceController>([](IVoiceController& v) { v.PlayVoice("Victory"); });
    }
}

std::int32_t IngameController::EmoticonBySlot(std::int32_t slot) const {
    if (!SessionData::Exists()) return 0;
    const SessionData* session = SessionData::Instance();
    return session && session->Emoticon ? session->Emoticon->GetEmoticonIdBySlot(slot) : 0;
}

bool IngameController::IsPlaying() const {
    const auto v = static_cast<std::int32_t>(localGameState_);
    // The range covers Playing, DefeatDelay, Defeat, Spectating and RoundFinish, so a destroyed
    // local player still counts as playing. It rests on the numeric order of GameState; a value
    // added in between changes what is covered.
    return v >= 2 && v <= 6;
}

bool IngameController::IsIngamePlaying() {
    const IngameController* c = Instance();
    return c && DefaultRunner::Default() && c->IsPlaying();
}

Sim::GameState IngameController::GetMatchOskamirState(GameState state) {
    // Indexed by the local state's number. DefeatDelay, Defeat and Spectating (3 to 5) all map to
    // Playing, so Reconcile sees no mismatch while the simulation plays on without the local
    // player. Reward (9) is past the table and gives Result.
    static constexpr Sim::GameState kTable[9] = {
        Sim::GameState::Ready_1, Sim::GameState::Ready_2, Sim::GameState::Playing, Sim::GameState::Playing, Sim::GameState::Playing,
        Sim::GameState::Playing, Sim::GameState::RoundFinish, Sim::GameState::Finish, Sim::GameState::Finish,
    };
    const auto v = static_cast<std::int32_t>(state);
    if (v > 8) return Sim::GameState::Result;
    return kTable[v < 0 ? 0 : v];
}

// Null without a runner, so each caller has to test the frame before use; the same holds for
// Predicted.
Sim::Frame* IngameController::Verified() const {
    DefaultRunner* r = DefaultRunner::Default();
    return r ? static_cast<Sim::Frame*>(r->VerifiedFrame()) : nullptr;
}

Sim::Frame* IngameController::Predicted() const {
    DefaultRunner* r = DefaultRunner::Default();
    return r ? static_cast<Sim::Frame*>(r->PredictedFrame()) : nullptr;
}

std::int32_t IngameController::Pick(std::int32_t count) {
    // The 0 returned for an empty range is not a usable index, so callers check that their list
    // has entries first.
    if (count <= 0) return 0;
    // An injected pick is forced into range: 5 for a count of 3 becomes 2.
    if (RandomIndex) return std::clamp(RandomIndex(count), 0, count - 1);
    // Seeded once per process and independent of the simulation. It only decides whom this client
    // watches, so two clients may pick differently.
    static std::mt19937 engine(std::random_device{}());
    return std::uniform_int_distribution<std::int32_t>(0, count - 1)(engine);
}

// The local player is recognised by account: the UID in the player's config record is compared
// with LocalAccountUID(). An entity without a Player component or without a record is not local.
bool IngameController::IsLocalPlayer(const Sim::Frame& frame, EntityRef playerEntity) const {
    const Sim::Player* p = frame.TryGet<Sim::Player>(playerEntity);
    if (!p) return false;
    const std::optional<Sim::PlayerRecord> record = Sim::GetPlayerConfig(frame, *p);
    return record && record->UID == LocalAccountUID();
}

// Gives an invalid reference when nobody matches. With aliveOnly a local player whose battle state
// is Dead is passed over, which keeps SearchLocalPlayer from following it again.
EntityRef IngameController::FindLocalPlayer(const Sim::Frame& frame, bool aliveOnly) const {
    EntityRef found;
    auto& f = const_cast<Sim::Frame&>(frame);
    f.Filter<Sim::Player>().Each([&](EntityRef e, Sim::Player* p) {
        // Each visits the remaining players even after a hit, so this test keeps the first match.
        if (found.IsValid()) return;
        if (aliveOnly && p->BattleData.State == Sim::PlayerBattleState::Dead) return;
        if (IsLocalPlayer(frame, e)) found = e;
    });
    return found;
}

// Death is read from Character.IsDead here, whereas FindLocalPlayer reads the player's battle
// state. Entities need both a Player and a Character to be listed.
std::vector<EntityRef> IngameController::LivingPlayers(const Sim::Frame& frame) const {
    std::vector<EntityRef> out;
    auto& f = const_cast<Sim::Frame&>(frame);
    f.Filter<Sim::Player, Sim::Character>().Each([&](EntityRef e, Sim::Player*, Sim::Character* c) {
        if (!IsDeadCharacter(*c)) out.push_back(e);
    });
    return out;
}

// When no living local player is found, the current reference stays as it is instead of being
// cleared.
void IngameController::SearchLocalPlayer(const Sim::Frame& predicted) {
    const EntityRef local = FindLocalPlayer(predicted, true);
    if (local.IsValid()) SetCurrentReference(local);
}

// Only reserves a target; OnUpdate makes the switch, in Spectating or FinishLose. With nobody
// alive an earlier reservation is left in place.
void IngameController::ReserveRandomLiving(const Sim::Frame& frame) {
    const std::vector<EntityRef> living = LivingPlayers(frame);
    if (!living.empty()) reservedReference_ = living[static_cast<std::size_t>(Pick(static_cast<std::int32_t>(living.size())))];
}

// The comparison is with the followed entity, not with the account's own player, so while
// spectating the answer is about the watched player's team. It is false when either side has no
// Character.
bool IngameController::IsLocalPlayerTeam(const Sim::Frame& frame, EntityRef entity) const {
    auto& f = const_cast<Sim::Frame&>(frame);
    const Sim::Character* mine = f.TryGet<Sim::Character>(currentReference_);
    if (!mine || !f.Has<Sim::Character>(entity)) return false;
    return !Sim::IsEnemyTeam(f, *mine, entity);
}

bool IngameController::TryGetRuntimePlayer(EntityRef entity, const Sim::RuntimeConfig::Player*& player) const {
    // Cleared first, so a failed call never leaves the caller with an old pointer. On success it
    // points into the runtime config's player list and is valid only as long as that list is.
    player = nullptr;
    const Sim::Frame* f = Verified();
    if (!f) return false;
    const Sim::Player* p = f->TryGet<Sim::Player>(entity);
    const Sim::RuntimeConfig* config = f ? f->RuntimeConfig() : nullptr;
    if (!p || !config || p->ConfigIndex < 0 || p->ConfigIndex >= static_cast<std::int32_t>(config->Players.size())) return false;
    player = &config->Players[static_cast<std::size_t>(p->ConfigIndex)];
    return true;
}

// A missing runner or session also gives true, so true does not prove that a match is running
// offline.
bool IngameController::IsNull_NetworkClient() const {
    DefaultRunner* r = DefaultRunner::Default();
    return !r || !r->Session() || !r->Session()->HasNetworkClient();
}

// ---- lifecycle -------------------------------------------------------------------------------

void IngameController::OnCreate() {
    SceneBehaviour::OnCreate();
    // Danger-zone set-up: the hellfire idle effect (not pooled) under the controller.
    engine::GameObject* fire = InstancePool::FetchUnmanaged(kHellfirePath, &GetGameObject());
    if (!fire) {
        // Without the effect's template the duty still runs on a plain particle object.
        fire = &engine::GameObject::Create("fx_common_hellfire_idle00");
        fire->GetTransform().SetParent(&GetTransform(), false);
        fire->AddComponent<engine::ParticleSystem>().playOnAwake = false;
    }
    hellFire_ = fire;
    hellFireParticleSystem_ = fire->GetComponentInChildren<engine::ParticleSystem>(true);
    subscriptions_.push_back(Events::Subscribe<Sim::EventDangerZoneChangedPhase>(
        *this, std::function<void(const Sim::EventDangerZoneChangedPhase&)>([this](const auto& e) { OnDangerZoneChangedPhase(e); }),
        WhileActive()));
    subscriptions_.push_back(Events::Subscribe<Sim::EventNewRoundBegin>(
        *this, std::function<void(const Sim::EventNewRoundBegin&)>([this](const auto&) { OnNewRoundBegin(); }), WhileActive()));

    // This is a global material value that reaches beyond this scene, which is why OnDestroy sets
    // it back to 0.
    engine::Material::SetGlobalFloat("_OutlineMultiplierOffset", -0.5f);
    Subscribe();
    EntityViewUpdater = GetGameObject().GetComponent<lockstepview::EntityViewUpdater>();
    if (TarvelManager::Exists())
        tarvelDisconnected_ = engine::Subscribe(TarvelManager::Instance()->OnDisconnected, *this,
                                                [this](room::DisconnectCause) { OnTarvelDisconnected(); });
    // The session's room restoration: owner-bound, so they end with the controller.
    if (SessionManager::Exists()) {
        SessionManager* session = SessionManager::Instance();
        engine::Subscribe(session->OnTarvelConnectionRestored, *this, [this] { ResumeClientUpdate(); });
        engine::Subscribe(session->OnTarvelConnectionRestorationFailed, *this, [this] { OnTarvelConnectionRestorationFailed(); });
    }
}

void IngameController::Subscribe() {
    // The tag argument carries the event type, since it cannot be deduced from a lambda handler.
    // Each subscription lands in subscriptions_, and OnDestroy disposes of them together.
    auto add = [this](auto tag, auto handler) {
        using E = typename decltype(tag)::type;
        subscriptions_.push_back(Events::Subscribe<E>(*this, std::function<void(const E&)>(handler), WhileActive()));
    };
    add(std::type_identity<Sim::EventNewbieResurrection>{}, [this](const Sim::EventNewbieResurrection& e) { OnNewbieResurrection(e); });
    add(std::type_identity<Sim::EventCharacterDamaged>{}, [this](const Sim::EventCharacterDamaged& e) { OnCharacterDamaged(e); });
    add(std::type_identity<Sim::EventCharacterHealed>{}, [this](const Sim::EventCharacterHealed& e) { OnCharacterHealed(e); });
    add(std::type_identity<Sim::EventPlayerShieldHealed>{}, [this](const Sim::EventPlayerShieldHealed& e) { OnPlayerShieldHealed(e); });
    add(std::type_identity<Sim::EventPowerUp>{}, [this](const Sim::EventPowerUp& e) { OnPowerUp(e); });
    add(std::type_identity<Sim::EventCharacterImmuned>{}, [this](const Sim::EventCharacterImmuned& e) { OnCharacterImmuned(e); });
    add(std::type_identity<Sim::EventCharacterInvincibled>{},
        [this](const Sim::EventCharacterInvincibled& e) { OnCharacterInvincibled(e); });
    add(std::type_identity<Sim::EventCharacterDestroyEvent>{},
        [this](const Sim::EventCharacterDestroyEvent& e) { OnCharacterDestroy(e); });
    add(std::type_identity<Sim::EventPlayerEvent>{}, [this](const Sim::EventPlayerEvent& e) { OnPlayerEvent(e); });
    add(std::type_identity<Sim::EventPlayerDestroyEvent>{}, [this](const Sim::EventPlayerDestroyEvent& e) { OnPlayerDestroy(e); });
    add(std::type_identity<Sim::EventPlayerDownEvent>{}, [this](const Sim::EventPlayerDownEvent& e) {
        // The table holds gauges for items the followed character is picking up, so its going down
        // ends them all at once; other players going down change nothing.
        if (e.entity == currentReference_) ClearLootingStates();
    });
    add(std::type_identity<Sim::EventTeamResult>{}, [this](const Sim::EventTeamResult& e) { OnTeamResult(e); });
    add(std::type_identity<Sim::EventOnItemGained>{},
        [this](const Sim::EventOnItemGained& e) { OnItemGain.Invoke(e.entity, e.itemType, e.itemLevel); });
    gameStarted_ = DefaultRunner::GameStarted.Subscribe(*this, [](DefaultRunner&, lockstep::Frame&) {});
    gameResynced_ = DefaultRunner::GameResynced.Subscribe(*this, [this](DefaultRunner&, lockstep::Frame&) { OnGameResynced(); });
}

void IngameController::OnStart() {
    engine::Engine& eng = GetEngine();
    // These device settings are meant for the match: OnDestroy sets the frame rate to 60 and turns
    // multi-touch off again.
    eng.SetTargetFrameRate(30);
    eng.SetVSyncCount(0);
    eng.GetDevice().SetMultiTouch(true);
    InitializeIdleVoice();
    if (ThreeDUIRoot* root = ThreeDUIRoot::Instance()) ThreeDUIRootTransform = &root->GetTransform();
}

void IngameController::OnDestroy() {
    SceneBehaviour::OnDestroy();
    engine::Engine& eng = GetEngine();
    eng.SetTargetFrameRate(60);
    eng.GetDevice().SetMultiTouch(false);
    OnCurrentReferenceChanged.Clear();
    OnLocalGameStateChanged.Clear();
    OnLowHpEvent.Clear();
    // A token of 0 means the subscription was never made. The manager is tested again because it
    // may be gone by the time the scene is torn down.
    if (tarvelDisconnected_ != 0 && TarvelManager::Exists()) TarvelManager::Instance()->OnDisconnected.Unsubscribe(tarvelDisconnected_);
    tarvelDisconnected_ = 0;
    engine::Material::SetGlobalFloat("_DangerZoneEnabled", 0);
    engine::Material::SetGlobalFloat("_OutlineMultiplierOffset", 0);
    gameStarted_.Dispose();
    gameResynced_.Dispose();
    for (auto& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
    // The gauges go with the pool category below: entries must not outlive them.
    ClearLootingStates();
    InstancePool::CleanupCategory(InstancePool::Category::Ingame);
}

// ---- the frame -------------------------------------------------------------------------------

void IngameController::OnUpdate() {
    // The return comes before the clock is advanced, so the timed states stand still while the
    // flag is set and continue from the same time afterwards.
    if (IsSkipUpdateProcess) return;
    Sim::Frame* verified = Verified();
    Sim::Frame* predicted = Predicted();
    // Unscaled time keeps the result and defeat delays at their real length whatever the time
    // scale is.
    localGameStateTime_ += GetEngine().GetClock().unscaledDeltaTime;

    // Tested with the new time; a microsecond of slack absorbs the rounding of summed frame times
    // (sixty frames of 1/30 s add up to a hair under 2.0).
    auto reached = [this](double limit) { return localGameStateTime_ + 1e-6 >= limit; };
    // The chain makes at most one timed move per update. At 1/30 s a frame FinishLose lasts 98
    // updates (3.267 s), because the 97th is at 3.233 s and still short of 3.25.
    if (localGameState_ == GameState::FinishLose && reached(FinishLoseSeconds))
        SetLocalGameState(GameState::Reward);
    else if (localGameState_ == GameState::FinishWin && reached(FinishWinSeconds))
        SetLocalGameState(GameState::Reward);
    else if (localGameState_ == GameState::DefeatDelay && reached(DefeatDelaySeconds))
        SetLocalGameState(GameState::Defeat);

    // Works on the state after the timed move above, so a FinishLose that has just become Reward
    // takes the default branch and no longer applies a reservation.
    switch (localGameState_) {
        case GameState::Ready_1:
            if (predicted) SearchLocalPlayer(*predicted);
            break;
        case GameState::Spectating:
        case GameState::FinishLose:
            // Reservations are applied in these two states only. One made during DefeatDelay, for
            // example, stays pending and the followed entity does not change.
            if (reservedReference_) {
                if (predicted) {
                    const Sim::Player* p = predicted->TryGet<Sim::Player>(*reservedReference_);
                    // The reserved player may have died since it was chosen, so a new one is
                    // drawn. If nobody is alive, the old choice stands and is followed all the
                    // same.
                    if (p && p->BattleData.State == Sim::PlayerBattleState::Dead) ReserveRandomLiving(*predicted);
                }
                const EntityRef next = *reservedReference_;
                // The value is copied and the reservation dropped before the switch, so handlers
                // of OnCurrentReferenceChanged find none pending, and one they cause to be made is
                // not wiped out.
                reservedReference_.reset();
                SetCurrentReference(next);
            }
            break;
        default:
            // Covers the reference that OnCharacterDestroy empties: the search runs each update
            // until a living local player is found.
            if (predicted && !currentReference_.IsValid()) SearchLocalPlayer(*predicted);
            break;
    }

    if (predicted) {
        UpdateDangerZone(*predicted);
        UpdateLooting(*predicted);
        UpdateLowHp(*predicted);
    }
    // Runs last, so a state set here is first acted on by the state step of the next update.
    if (verified) Reconcile(*verified);
}

// Follows the simulation in three cases only and leaves the other mismatches alone. Local Ready_1
// against a simulation in Playing moves to Playing, while local FinishWin against Playing stays,
// so a result on show is not interrupted. DefeatDelay and Defeat are not moved to RoundFinish
// either.
void IngameController::Reconcile(const Sim::Frame& verified) {
    const Sim::GameState m = GetMatchOskamirState(localGameState_);
    const Sim::GameState s = verified.Global()->GameState;
    if (m == s) return;
    if (s == Sim::GameState::Ready_1 && localGameState_ == GameState::RoundFinish) {
        localGameState_ = GameState::Ready_1;  // silent: no timer reset, no event
    } else if (s == Sim::GameState::RoundFinish && (localGameState_ == GameState::Spectating || localGameState_ == GameState::Playing)) {
        SetLocalGameState(GameState::RoundFinish);
    } else if (s == Sim::GameState::Playing && (localGameState_ == GameState::Ready_1 || localGameState_ == GameState::Ready_2)) {
        SetLocalGameState(GameState::Playing);
    }
}

// ---- match events ----------------------------------------------------------------------------

void IngameController::OnTeamResult(const Sim::EventTeamResult& e) {
    // Only the winning team's result matters here: the local account is either among its UIDs or
    // has lost. A destroyed player whose team wins therefore gets FinishWin too.
    if (e.Rank != 1) return;
    // Once the road out has begun (Reward) it is taken once: a match decided meanwhile does
    // not send the hub back through the finish states into a second Reward.
    if (localGameState_ == GameState::Reward) return;
    const std::int64_t uid = LocalAccountUID();
    const bool won = std::find(e.UIDs.begin(), e.UIDs.end(), uid) != e.UIDs.end();
    SetLocalGameState(won ? GameState::FinishWin : GameState::FinishLose);
}

void IngameController::OnPlayerDestroy(const Sim::EventPlayerDestroyEvent& e) {
    Sim::Frame* f = Verified();
    if (!f) return;
    const bool localTarget = IsLocalPlayer(*f, e.Target);
    if (localTarget) {
        using K = IngameResultData::KillerTypes;
        // The tests run in order and the last branch takes everything else, so a source that is no
        // player, train or NPC, or no entity at all, is recorded as DangerZone. KillerNPCType is
        // written for NPCs only and keeps its old value otherwise, so it means something only when
        // KillerType is NPC.
        if (f->Has<Sim::Player>(e.Source)) {
            ResultData.KillerType = K::Player;
        } else if (f->Has<Sim::Train>(e.Source)) {
            ResultData.KillerType = K::Train;
        } else if (const Sim::NPC* npc = f->TryGet<Sim::NPC>(e.Source)) {
            ResultData.KillerType = K::NPC;
            ResultData.KillerNPCType = npc->Type;
        } else {
            ResultData.KillerType = K::DangerZone;
        }
        ResultData.KillerEntityRef = e.Source;
        if (const Sim::Player* p = f->TryGet<Sim::Player>(e.Target)) ResultData.KillCount = p->KillCount;
    }
    // The local player's team rank, whoever was destroyed.
    const EntityRef local = FindLocalPlayer(*f, false);
    // Looked up without regard to life, since the local player may be the one just destroyed. If
    // its team is not found in the dictionary the rank becomes 0; without a Character the previous
    // rank stays.
    if (const Sim::Character* c = f->TryGet<Sim::Character>(local)) {
        std::int32_t rank = 0;
        lockstep::HeapDictionary<std::int32_t, Sim::Team> teams;
        Sim::Team team;
        if (f->TryResolveDictionary(f->Global()->Teams(), teams) && teams.TryGetValue(c->Team, team)) rank = team.Rank;
        ResultData.Rank = rank;
    }
    // Raised for every destroyed player the verified frame is there for, not just the local one,
    // as each can change the team's rank.
    OnResultDataChanged.Invoke(ResultData);

    // With a RoundData singleton the player goes straight to Spectating; without one it passes
    // through DefeatDelay, which turns into Defeat after 2 s. Both happen only from Playing, so a
    // finish state already reached is kept.
    if (localGameState_ == GameState::Playing && localTarget)
        SetLocalGameState(f->TryGetSingleton<Sim::RoundData>() ? GameState::Spectating : GameState::DefeatDelay);

    // A pending reservation counts before the followed entity: if the next target is destroyed
    // before the switch, it is the one that needs replacing.
    const EntityRef watched = reservedReference_ ? *reservedReference_ : currentReference_;
    if (e.Target == watched) {
        std::vector<EntityRef> mates;
        const Sim::Character* target = f->TryGet<Sim::Character>(e.Target);
        if (target && Sim::TryGetAliveTeammates(*f, *target, mates)) {
            // Takes the destroyed player out of its own team list. With the list {A, target} only
            // A remains and Pick(1) returns 0, so A is reserved.
            std::erase(mates, e.Target);
        } else {
            mates.clear();
        }
        // The successor is sought in this order: a random living teammate of the destroyed player,
        // then the player who destroyed it, then any living player. The source is skipped when it
        // is the target itself.
        if (!mates.empty()) {
            reservedReference_ = mates[static_cast<std::size_t>(Pick(static_cast<std::int32_t>(mates.size())))];
        } else if (e.Source != e.Target && f->Has<Sim::Player>(e.Source)) {
            reservedReference_ = e.Source;
        } else {
            ReserveRandomLiving(*f);
        }
    }
}

void IngameController::OnCharacterDestroy(const Sim::EventCharacterDestroyEvent& e) {
    Sim::Frame* f = Predicted();
    if (f && f->Has<Sim::Player>(e.Target) && e.Source == currentReference_ && localGameState_ == GameState::Playing) {
        std::int32_t players = 0, teams = 0;
        Sim::Utilities::GetRemainCount(*f, players, teams);
        // Needs at least two teams left. The kill that leaves a single team sends no Kill
        // emoticon; a win sends the Victory one through OnLocalStateReaction.
        if (teams >= 2) SendEmoticon(EmoticonBySlot(static_cast<std::int32_t>(SessionData::EmoticonStructure::EmoticonSlotType::Kill)));
    }
    // Outside Playing to RoundFinish nothing below runs, so the followed reference is kept when
    // its entity is destroyed during a finish state.
    if (!IsIngamePlaying()) return;
    if (f) {
        if (e.Source == currentReference_ && f->Has<Sim::Player>(e.Source) && f->Has<Sim::Player>(e.Target))
            PlayPilotVoice(*f, e.Source, "Kill");
        else if (e.Target == currentReference_ && f->Has<Sim::Player>(e.Target))
            PlayPilotVoice(*f, e.Target, "Destroy");
    }
    // Has to come after the voice tests, which compare with the same field. Listeners are not
    // told: in Playing the next update searches for the local player, while Spectating waits for a
    // reservation.
    if (e.Target == currentReference_) currentReference_ = EntityRef::None;  // no event
}

void IngameController::OnGameResynced() {
    Sim::Frame* f = Verified();
    if (!f) return;
    // Emptied first so that setting the same entity again below counts as a change, and listeners
    // are notified even when the local player has not moved to another entity.
    SetCurrentReference(EntityRef::None);
    const Sim::GameState s = f->Global()->GameState;
    if (s == Sim::GameState::Finish || s == Sim::GameState::Result) {
        // Written directly: a match found already over goes to Reward without the win or lose
        // reaction, the timer reset or the state event.
        localGameState_ = GameState::Reward;
        return;
    }
    const EntityRef local = FindLocalPlayer(*f, false);
    SetCurrentReference(local);
    const Sim::Player* p = f->TryGet<Sim::Player>(local);
    if (p && p->BattleData.State == Sim::PlayerBattleState::Dead) {
        ResultData.Rank = Sim::GetLatestRank(*f, *p);
        // The target must be drawn here because no destroy event will do it after a resync; the
        // next update in Spectating then switches to it.
        ReserveRandomLiving(*f);
        SetLocalGameState(GameState::Spectating);
    } else {
        // Also taken when no local player exists. If the simulation is already in RoundFinish,
        // Reconcile moves the state on from Playing.
        localGameState_ = GameState::Playing;
    }
}

// ---- spectating ------------------------------------------------------------------------------

void IngameController::SpectatingTargetChange(DirectionType direction) {
    // Steps the followed entity through the living players of the verified frame. Nothing happens
    // unless the current one has a Character, since its team decides who the candidates are.
    Sim::Frame* f = Verified();
    if (!f) return;
    const Sim::Character* current = f->TryGet<Sim::Character>(currentReference_);
    if (!current) return;
    std::vector<EntityRef> candidates;
    const EntityRef local = FindLocalPlayer(*f, false);
    const Sim::Character* localCharacter = f->TryGet<Sim::Character>(local);
    const std::int32_t localTeam = localCharacter ? localCharacter->Team : -1;
    // While the followed player is on the local team, only living members of that team are
    // offered; once an opponent is followed, all living players are. The -1 above stands for a
    // missing local character.
    if (localTeam == current->Team) {
        f->Filter<Sim::Player, Sim::Character>().Each([&](EntityRef e, Sim::Player*, Sim::Character* c) {
            if (!IsDeadCharacter(*c) && c->Team == localTeam) candidates.push_back(e);
        });
    }
    // Also reached when the whole local team is dead, which opens the choice to everyone still
    // alive.
    if (candidates.empty()) candidates = LivingPlayers(*f);
    if (candidates.empty()) return;
    const auto n = static_cast<std::int32_t>(candidates.size());
    std::int32_t at = -1;
    for (std::int32_t i = 0; i < n; ++i)
        if (candidates[static_cast<std::size_t>(i)].Index == currentReference_.Index) at = i;
    std::int32_t next;
    if (direction == DirectionType::Left) {
        // Not among the candidates: the previous of "before the first", the last one.
        next = at <= 0 ? n - 1 : at - 1;
    } else if (direction == DirectionType::Right) {
        // Wraps at the end: with three candidates position 2 leads to 0, and a followed entity not
        // on the list (-1) also starts at 0. To the left, position 0 leads to 2.
        next = at < 0 || at == n - 1 ? 0 : at + 1;
    } else {
        return;
    }
    SetCurrentReference(candidates[static_cast<std::size_t>(next)]);
}

// ---- emoticons -------------------------------------------------------------------------------

void IngameController::SendEmoticon(std::int32_t emoticonId) {
    const auto& table = Tables::Emoticon();
    const EmoticonTableRow* row = nullptr;
    // An id without a table row is dropped here, so callers need not check the result of
    // EmoticonBySlot.
    if (!table || !table->TryGetByEmoticonID(emoticonId, row)) return;
    // Without a match manager the scene counts as offline, so emoticons still show when it runs on
    // its own.
    const bool offline = !MatchManager::Exists() || MatchManager::Instance()->IsOfflineMatch;
    const room::Value data(static_cast<std::int32_t>(row->EmoticonID));
    if (!offline) {
        if (TarvelManager::Exists()) TarvelManager::Instance()->SendRawEvent(0, data, room::ReceiverGroup::All);
        return;
    }
    DefaultRunner* runner = DefaultRunner::Default();
    TarvelManager* tarvel = TarvelManager::Instance();
    if (!runner || !runner->Session() || !tarvel) return;
    // Nothing is sent offline. The received event is raised directly, once per local player with
    // its index, so listeners handle it the same way as one from the room.
    for (std::int32_t i = 0; i < runner->Session()->LocalPlayerCount(); ++i) tarvel->InvokeRawEventReceived(0, i, data);
}

// ---- room connection -------------------------------------------------------------------------

void IngameController::OnTarvelDisconnected() {
    DefaultRunner* runner = DefaultRunner::Default();
    // Pauses the session instead of ending it, so that ResumeClientUpdate can continue the same
    // match once the connection is restored.
    if (runner && runner->Session() && TarvelManager::Exists() && TarvelManager::Instance()->RoomClient())
        runner->Session()->SetPaused(true);
}

void IngameController::ResumeClientUpdate() {
    DefaultRunner* runner = DefaultRunner::Default();
    // Both the room and the network connection must be up before the pause is lifted; if either is
    // down the session stays paused until the next restored notification.
    if (!runner || !runner->Session() || !TarvelManager::Exists() || !TarvelManager::Instance()->Connected()) return;
    if (!NetworkManager::Exists() || !NetworkManager::Instance()->Connected()) return;
    runner->Session()->SetPaused(false);
}

void IngameController::OnTarvelConnectionRestorationFailed() {
    rk::Log::Info("[IngameController] ConnectionRestoration has been failed");
    // The match ends here (its runners, room and match id); the popup's confirm leads back to the
    // lobby through the scene bridge.
    if (MatchManager* match = MatchManager::Instance()) match->CleanupGame();
    DefaultRunner::ShutdownAll();  // runners the match manager did not start (a local debug runner)
    // The confirm handler captures nothing of the controller, so it can run after the controller
    // is gone, and it looks up the scene bridge only at that moment.
    MatchManager::Popups().ShowCommonPopup("TextConnectError", "TextConnectErrorDesc", [] {
        PageNavigator<ScreenBase>::Clear();
        if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby");
    }, false);
}
