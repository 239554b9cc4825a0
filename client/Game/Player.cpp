/*
 * Shows one player entity: a pooled robot with a pilot in its seat, foot and knockdown effects,
 * and the bubbles and gauge above it. Binding the entity view leads to Initialize, which fetches
 * these pieces, and initialized_ then lets the frame updates and several event handlers touch
 * them. Updates copy simulation state into the animators and effects, simulation events pass on to
 * the robot and pilot models, and room events bring emoticons and pings. What is fetched belongs
 * to a pool, so OnEntityDestroyed must hand it back while the view object still exists.
 */
#include "client/Game/Player.h"

#include "client/Common/MaterialController.h"
#include "client/Game/Character.h"
#include "client/Game/Effect/WorldEffect.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/EffectController.h"
#include "client/Game/EntityViewExtensions.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/UI/PingEvent.h"
#include "client/Game/UnitViewSetters.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/Events.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Once is false, so a subscription lasts until it is disposed. Events are held back while this
// component is inactive or disabled, which is why death hides the robot object and not the view
// itself: the view must still hear of the next round.
const lockstepview::EventOptions kWhileActive{.Once = false, .OnlyIfActiveAndEnabled = true, .Filter = {}};

// 180 divided by pi; the simulation gives the upper body angle in radians and Quaternion::Euler
// takes degrees.
constexpr float kRadToDeg = 57.29578f;


// The first object named `name` at or below root (depth first), or null.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    // A child is tested before its own subtree, and that subtree before the next sibling, so of
    // two equal names the one in the earlier branch wins. The name of root itself is not compared.
    for (engine::GameObject* child : root.Children()) {
        if (child->Name() == name) return child;
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// Returns a copy, with the default values when no configs object exists, so Initialize can read
// the scales without a check.
UnitConfigs Scales() {
    const UnitConfigs* configs = UnitConfigs::Instance();
    return configs ? *configs : UnitConfigs{};
}

// Accepts null, so callers can switch a display that was never fetched.
void SetActive(IHudObject* display, bool active) {
    if (display != nullptr) display->Object().SetActive(active);
}

template <typename I>
void ReleaseDisplay(HudDisplay<I>& display) {
    HudRegistry::Release(display);
}

}  // namespace

std::function<void(std::int32_t)>& Player::SendEmoticon() {
    // Kept in a replaceable function so that the sending can be swapped out. The default does
    // nothing when no match controller exists.
    static std::function<void(std::int32_t)> send = [](std::int32_t emoticonId) {
        if (IngameController* controller = IngameController::Instance()) controller->SendEmoticon(emoticonId);
    };
    return send;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Player::OnCreate() {
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    character_ = GetGameObject().GetComponent<Character>();
    if (lockstepview::EntityView* view = entityView_.Get()) {
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) { OnEntityInstantiated(v); });
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView& v) { OnEntityDestroyed(v); });
    }
    using lockstepview::Events;
    // Death and the new round on verified frames only.
    viewSubscriptions_.push_back(Events::Subscribe<Sim::EventCharacterDestroyEvent>(
        *this, std::function<void(const Sim::EventCharacterDestroyEvent&)>([this](const Sim::EventCharacterDestroyEvent& e) {
            // A predicted frame can be rolled back, and an explosion already started could not be
            // taken back. Waiting for the verified event plays the death once and only when it is
            // final.
            if (e.FromVerifiedFrame) OnCharacterDestroy(e);
        }),
        kWhileActive));
    viewSubscriptions_.push_back(Events::Subscribe<Sim::EventNewRoundBegin>(
        *this, std::function<void(const Sim::EventNewRoundBegin&)>([this](const Sim::EventNewRoundBegin& e) {
            if (e.FromVerifiedFrame) OnNewRoundBegin(e);
        }),
        kWhileActive));
}

void Player::OnEnable() { ListenToRoom(); }

void Player::ListenToRoom() {
    // Does nothing when already subscribed, so both OnEnable and OnUpdate may call it freely.
    // Without a manager it leaves the flag false and a later call tries again.
    if (rawSubscribed_ || !TarvelManager::Exists()) return;
    rawEvents_ = TarvelManager::Instance()->OnRawEventReceived.Subscribe(
        [this](std::uint8_t code, std::int32_t sender, const room::Value& data) { OnRawEventReceived(code, sender, data); });
    rawSubscribed_ = true;
}

void Player::OnDisable() {
    if (!rawSubscribed_) return;
    if (TarvelManager::Exists()) TarvelManager::Instance()->OnRawEventReceived.Unsubscribe(rawEvents_);
    // Cleared even when the manager has gone, so that enabling the view again subscribes to the
    // manager of that time.
    rawSubscribed_ = false;
}

void Player::OnDestroy() {
    // Leaves the room events in case the component was not disabled first; a second call ends at
    // the flag check.
    OnDisable();
    if (lockstepview::EntityView* view = entityView_.Get()) {
        view->OnEntityInstantiated.Unsubscribe(instantiated_);
        view->OnEntityDestroyed.Unsubscribe(destroyed_);
    }
    // Two lists with different lifetimes end together here: viewSubscriptions_ lasts as long as
    // this component, entitySubscriptions_ only as long as one binding.
    for (auto* list : {&viewSubscriptions_, &entitySubscriptions_}) {
        for (lockstepview::Subscription& s : *list) s.Dispose();
        list->clear();
    }
}

void Player::OnCloned(const engine::CloneMap& map) {
    // A copy of the template starts with references to the template's own components. They are
    // mapped to the copy's, or the copy would read another view's entity.
    entityView_ = map.Remap(entityView_);
    character_ = map.Remap(character_);
}

const Sim::Frame* Player::ViewFrame() const {
    const lockstepview::EntityView* view = entityView_.Get();
    return view ? EntityViewExtensions::GetFrame(*view) : nullptr;
}

lockstep::EntityRef Player::Entity() const {
    const lockstepview::EntityView* view = entityView_.Get();
    // An unbound or missing view gives the default reference. Handlers that compare it with
    // another reference need to rule that value out first, since two unset references are equal.
    return view ? view->EntityRef() : lockstep::EntityRef{};
}

Effect* Player::FootStepEffect() const { return footStepEffect_.Get(); }
Effect* Player::KnockdownIdleEffect() const { return knockdownIdleEffect_.Get(); }

// ---- instantiation and the models ---------------------------------------------------------------

void Player::OnEntityInstantiated(lockstepview::EntityView& view) {
    using lockstepview::Events;
    // The view can be bound more than once. Dropping the old subscriptions first keeps one event
    // from being handled twice.
    for (lockstepview::Subscription& s : entitySubscriptions_) s.Dispose();
    entitySubscriptions_.clear();
    entitySubscriptions_.push_back(Events::Subscribe<Sim::EventGameStateChangedEvent>(
        *this, std::function<void(const Sim::EventGameStateChangedEvent&)>([this](const Sim::EventGameStateChangedEvent& e) { OnGameStateChanged(e); }),
        kWhileActive));
    entitySubscriptions_.push_back(Events::Subscribe<Sim::EventPlayerActionEvent>(
        *this, std::function<void(const Sim::EventPlayerActionEvent&)>([this](const Sim::EventPlayerActionEvent& e) { OnPlayerActionEvent(e); }),
        kWhileActive));
    entitySubscriptions_.push_back(Events::Subscribe<Sim::EventPlayerEvent>(
        *this, std::function<void(const Sim::EventPlayerEvent&)>([this](const Sim::EventPlayerEvent& e) { OnPlayerEvent(e); }), kWhileActive));
    entitySubscriptions_.push_back(Events::Subscribe<Sim::EventSkillCancelEvent>(
        *this, std::function<void(const Sim::EventSkillCancelEvent&)>([this](const Sim::EventSkillCancelEvent& e) { OnSkillCancel(e); }),
        kWhileActive));
    const Sim::Frame* frame = EntityViewExtensions::GetFrame(view);
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(view.EntityRef()) : nullptr;
    // An entity without a player keeps its subscriptions but gets no models.
    if (player == nullptr) return;
    const std::optional<Sim::PlayerRecord> config = Sim::GetPlayerConfig(*frame, *player);
    // Without a config record both skins are passed as 0.
    Initialize(player->RobotType, config ? config->RobotSkin : 0, player->PilotType, config ? config->PilotSkin : 0);
}

void Player::Initialize(Sim::RobotType robotType, std::int32_t robotSkin, Sim::PilotType pilotType, std::int32_t pilotSkin) {
    // Binding again must first give back the pieces of the previous entity; the references are
    // about to be overwritten, and the pool would not get those pieces back.
    ReleaseAll();
    // The displays are fetched before the models, so a player whose robot model is missing can
    // still show pings and emoticons. They start hidden until an event or a knockdown shows them.
    pingBubble_ = HudRegistry::Fetch<IPingBubble>();
    emoticonObject_ = HudRegistry::Fetch<IEmoticonBubble>();
    resurrectionGauge_ = HudRegistry::Fetch<IResurrectionGauge>();
    SetActive(pingBubble_, false);
    SetActive(emoticonObject_, false);
    SetActive(resurrectionGauge_, false);

    Character* character = character_.Get();
    engine::GameObject* root = character ? character->PrefabRoot.Get() : nullptr;
    if (root == nullptr) {
        rk::Log::Error("[Player.Initialize] the view has no PrefabRoot");
        return;
    }
    const int layer = GetGameObject().Layer();
    const UnitConfigs scales = Scales();
    const auto robotId = static_cast<std::int32_t>(robotType);
    const auto& skins = Tables::Skin();
    // The extension decides the skin that goes into the path, so it may differ from the one asked
    // for. Without the skin table the requested skin is used unchecked.
    const std::int32_t skin = skins ? SkinTableExtension::AssertResourceValidationOrDefault(*skins, robotId, robotSkin) : robotSkin;
    const std::optional<std::string> robotPath = Paths::RobotIngame(robotId, skin);
    engine::GameObject* robot = robotPath ? InstancePool::Fetch(*robotPath, InstancePool::Category::Ingame, root) : nullptr;
    // The pilot sits in the robot, so without a robot there is nothing to seat it in and the setup
    // ends here. In that case PlayerTokenStandIn finds no RobotObject and shows the flat token
    // instead.
    if (robot == nullptr) {
        rk::Log::Warning("[Player.Initialize] no robot model for robot {} skin {}", robotId, skin);
        return;
    }
    robotObject_ = robot;
    // A pooled robot may carry the look of its last user, so materials, layer, rotation and scale
    // are all set afresh.
    robot->GetOrAddComponent<MaterialController>().Restore();
    GameObjectExtensions::SetLayerRecursively(*robot, layer);
    robot->GetTransform().SetLocalRotation(engine::Quaternion{});
    const float rs = scales.IngameRobotScale;
    // The scale must stay equal on the three axes, because PlayerTokenStandIn reads only x as the
    // base for the height effect.
    robot->GetTransform().SetLocalScale({rs, rs, rs});
    robot->GetTransform().SetParent(&root->GetTransform(), false);

    robotAnimator_ = robot->GetComponentInChildren<engine::Animator>(true);
    // Found by joint name; a model without this joint gets no upper body turning, as OnLateUpdate
    // then returns early.
    engine::GameObject* upper = FindDescendant(*robot, "UpperBody_Jnt");
    upperTransform_ = upper ? &upper->GetTransform() : nullptr;
    engine::GameObject* seat = FindDescendant(*robot, "pilotSlot_jnt");

    const auto pilotId = static_cast<std::int32_t>(pilotType);
    const std::optional<std::string> pilotPath = Paths::PilotIngame(pilotId, pilotSkin);
    // Needs both a path and a seat joint. A missing pilot is only logged: the robot goes on alone,
    // and later uses of the pilot model check for null.
    engine::GameObject* pilot = pilotPath && seat ? InstancePool::Fetch(*pilotPath, InstancePool::Category::Ingame, seat) : nullptr;
    if (pilot != nullptr) {
        pilotObject_ = pilot;
        pilot->GetOrAddComponent<MaterialController>().Restore();
        GameObjectExtensions::SetLayerRecursively(*pilot, layer);
        if (PilotAnimatorSetter2* setter = pilot->GetComponentInChildren<PilotAnimatorSetter2>(true)) setter->SetPilotAnimator(robotType);
        const float ps = scales.IngamePilotScale;
        pilot->GetTransform().SetLocalScale({ps, ps, ps});
        pilot->GetTransform().SetParent(&seat->GetTransform(), false);
        pilot->GetTransform().SetLocalPosition({});
    } else {
        rk::Log::Warning("[Player.Initialize] no pilot model for pilot {} skin {}", pilotId, pilotSkin);
    }

    robotModel_ = robot->GetComponent<IngameRobotModel>();
    pilotModel_ = pilot ? pilot->GetComponent<IngamePilotModel>() : nullptr;
    lockstepview::EntityView* view = entityView_.Get();
    // Both models get the entity view here, before initialized_ lets any update or event reach
    // them.
    if (IngameRobotModel* m = robotModel_.Get()) m->Initialize(view);
    if (IngamePilotModel* m = pilotModel_.Get()) m->Initialize(view);
    // Called when both models are in place, so that the character view looks at the new parts and
    // not the released ones.
    if (character != nullptr) character->UpdateReferences();
    // Set last, so the frame updates never see a half-built robot on the first binding.
    initialized_ = true;
}

void Player::ReleaseAll() {
    ReleaseDisplay(resurrectionGauge_);
    ReleaseDisplay(pingBubble_);
    ReleaseDisplay(emoticonObject_);
    // The pilot goes first because it hangs under the robot's seat: releasing the robot with its
    // children first would reach the pilot as well, and it would then be given back twice.
    if (engine::GameObject* pilot = pilotObject_.Get()) InstancePool::ReleaseWithChildren(pilot);
    if (engine::GameObject* robot = robotObject_.Get()) InstancePool::ReleaseWithChildren(robot);
    pilotObject_.Reset();
    robotObject_.Reset();
    // These point into the robot and pilot just released. Left set, they would let this view
    // animate models that now belong to someone else.
    pilotModel_.Reset();
    robotModel_.Reset();
    robotAnimator_.Reset();
    upperTransform_.Reset();
}

void Player::OnEntityDestroyed(lockstepview::EntityView&) {
    ReleaseDisplay(resurrectionGauge_);
    // The turn of the upper body and the height are put back before ReleaseAll, while the
    // references still lead to the robot. The next user would otherwise start with a twisted or
    // raised model, as Initialize resets neither of them.
    if (engine::Transform* upper = upperTransform_.Get()) upper->SetLocalRotation(engine::Quaternion{});
    if (engine::GameObject* robot = robotObject_.Get()) {
        engine::Vector3 p = robot->GetTransform().LocalPosition();
        p.y = 0;
        robot->GetTransform().SetLocalPosition(p);
    }
    ReleaseAll();
    // The character view returns what it holds itself (its effects, the sneak range indicator,
    // the marker) before the sweep below, so that no piece has two owners.
    if (Character* character = character_.Get()) character->ReturnPooledPieces();
    // The two effects this view made go back to the pool with the entity, like every pooled piece
    // the view fetched: the view object is destroyed next, and the pool cannot take back a piece
    // of an object being destroyed.
    for (engine::Ref<Effect>* held : {&footStepEffect_, &knockdownIdleEffect_}) {
        if (Effect* effect = Held(*held)) effect->EffectDestroy();
        // The reference is emptied in either case, so the next binding makes its own effects
        // instead of watching pooled ones.
        held->Reset();
    }
    // So do the pooled pieces the models left under PrefabRoot (their effects and markers) and the
    // client-only effects they made on the view object itself.
    if (Character* character = character_.Get())
        if (engine::GameObject* root = character->PrefabRoot.Get()) InstancePool::ReleaseWithChildren(root);
    // The effects are collected first and destroyed after, so the child list is not being walked
    // while EffectDestroy may take objects out of it. Only those with the id -1 are taken; an
    // effect with another id or none is left alone.
    std::vector<Effect*> own;
    for (engine::GameObject* child : GetGameObject().Children())
        if (Effect* e = child->GetComponent<Effect>(); e && e->EffectId && *e->EffectId == -1) own.push_back(e);
    for (Effect* e : own) e->EffectDestroy();
    for (lockstepview::Subscription& s : entitySubscriptions_) s.Dispose();
    entitySubscriptions_.clear();
}

// ---- every frame --------------------------------------------------------------------------------

Effect* Player::Held(engine::Ref<Effect>& effect) const {
    // Tells whether a kept effect is still this view's. The pool may have taken it back and given
    // it to another owner, in which case the reference still resolves but the parent is no longer
    // PrefabRoot. Such an effect, or one being destroyed, is forgotten, and null tells the caller
    // to make a new one.
    Effect* e = effect.Get();
    const Character* character = character_.Get();
    const engine::GameObject* root = character ? character->PrefabRoot.Get() : nullptr;
    if (e != nullptr && (root == nullptr || e->GetTransform().Parent() != &root->GetTransform() || e->IsDestroying)) {
        effect.Reset();
        return nullptr;
    }
    return e;
}

// Copies the simulation state into both animators. The pilot and robot share the walking and
// knockdown parameters, but each has its own pair of aiming ones, tied to its own two skills.
void Player::UpdateParameters(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    engine::Animator* pilot = pilotModel_ ? pilotModel_->Animator() : nullptr;
    engine::Animator* robot = robotAnimator_.Get();
    const bool walking = character.Velocity.Magnitude() > lockstep::FP::Zero;
    const auto state = static_cast<std::int32_t>(player.BattleData.State);
    // Looks the parameter indices up only when the controller has changed, so a normal frame
    // writes by index without comparing names.
    if (pilot != nullptr) pilotParams_.Refresh(*pilot, "IsAiming1", "IsAiming2");
    if (robot != nullptr) robotParams_.Refresh(*robot, "IsAttackAiming", "IsSkill2Aiming");
    // A parameter the controller lacks is still written by name (recorded as unknown).
    auto setBool = [](engine::Animator& a, int index, std::string_view name, bool value) {
        if (index >= 0)
            a.SetBoolAt(index, value);
        else
            a.SetBool(name, value);
    };
    auto setInteger = [](engine::Animator& a, int index, std::string_view name, int value) {
        if (index >= 0)
            a.SetIntegerAt(index, value);
        else
            a.SetInteger(name, value);
    };
    if (pilot != nullptr) setBool(*pilot, pilotParams_.walking, "IsWalking", walking);
    if (robot != nullptr) setBool(*robot, robotParams_.walking, "IsWalking", walking);
    // The aiming parameters, unlike the two shared ones, are skipped when the controller lacks
    // them, which also saves the AllowAimingMotion query.
    if (pilot != nullptr && pilotParams_.firstAim >= 0)
        pilot->SetBoolAt(pilotParams_.firstAim, Sim::AllowAimingMotion(frame, player, Sim::FireState::PilotSkill1));
    if (pilot != nullptr && pilotParams_.secondAim >= 0)
        pilot->SetBoolAt(pilotParams_.secondAim, Sim::AllowAimingMotion(frame, player, Sim::FireState::PilotSkill2));
    if (pilot != nullptr) setInteger(*pilot, pilotParams_.knockDown, "KnockDownState", state);
    if (robot != nullptr) setInteger(*robot, robotParams_.knockDown, "KnockDownState", state);
    // The robot's pair follows RobotSkill1 and RobotSkill2 in the same way as the pilot's follows
    // the pilot skills.
    if (robot != nullptr && robotParams_.firstAim >= 0)
        robot->SetBoolAt(robotParams_.firstAim, Sim::AllowAimingMotion(frame, player, Sim::FireState::RobotSkill1));
    if (robot != nullptr && robotParams_.secondAim >= 0)
        robot->SetBoolAt(robotParams_.secondAim, Sim::AllowAimingMotion(frame, player, Sim::FireState::RobotSkill2));
}

void Player::ModelParams::Refresh(const engine::Animator& animator, std::string_view firstName, std::string_view secondName) {
    // An animator without a controller has no parameters: nothing is held, so it is asked again.
    const std::shared_ptr<const engine::AnimatorController>& now = animator.Controller();
    // The controller is held by shared pointer, so its address cannot be reused by a new one and
    // pass for the old. The two names are not part of the comparison: one ModelParams must be
    // given the same names each time, as pilotParams_ and robotParams_ are.
    if (now != nullptr && now == controller) return;
    controller = now;
    walking = animator.ParamIndex("IsWalking");
    knockDown = animator.ParamIndex("KnockDownState");
    firstAim = animator.ParamIndex(firstName);
    secondAim = animator.ParamIndex(secondName);
}

// Keeps the footstep and knockdown effects and the resurrection gauge in line with the frame. The
// effects are made on first need and then switched on and off, so walking in and out of water
// costs no new fetch.
void Player::UpdateEffects(const Sim::Character& character, const Sim::Player& player, const Sim::Character& followed) {
    Character* view = character_.Get();
    engine::GameObject* root = view ? view->PrefabRoot.Get() : nullptr;
    EffectController* effects = EffectController::Instance();
    // An effect that cannot be made (no row, no template) is not asked for again every frame.
    auto create = [&](Enums::Effect type, bool& refused) -> Effect* {
        // A missing root or controller returns before the flag is touched, so that case is tried
        // again next frame. Only a real failure to create the effect sets refused.
        if (refused || !root || !effects) return nullptr;
        Effect* e = effects->CreateUnmanagedEffect(&root->GetTransform(), type, 1, std::nullopt, true, 0);
        refused = e == nullptr;
        return e;
    };
    // The footstep effect is held for good: shown exactly while out of water, never faded (a
    // faded effect returns to the pool while this view would still show it).
    Effect* footstep = Held(footStepEffect_);
    if (footstep == nullptr) footStepEffect_ = footstep = create(Enums::Effect::Common_Footstep, footstepRefused_);
    if (footstep != nullptr) footstep->GetGameObject().SetActive(!character.InWater);

    Effect* knockdown = Held(knockdownIdleEffect_);
    // The gauge and the idle effect belong to the Knockdown state alone; leaving it hides both but
    // keeps the effect for the next time.
    if (player.BattleData.State == Sim::PlayerBattleState::Knockdown) {
        if (knockdown == nullptr) knockdownIdleEffect_ = knockdown = create(Enums::Effect::Common_Knockdown_Idle, knockdownRefused_);
        if (knockdown != nullptr) knockdown->GetGameObject().SetActive(true);
        const bool visible = view != nullptr && view->IsVisible();
        // The gauge follows the visibility of the character view, so it does not give away a
        // hidden player.
        SetActive(resurrectionGauge_, visible);
        if (resurrectionGauge_ != nullptr) {
            const engine::Vector3 position = GetTransform().Position() + engine::Vector3{0, kGaugeRaise, 0};
            // The value runs to 100 and the gauge takes a fraction, so 45 shows as 0.45. The last
            // argument is true when the player is not an enemy of the followed character.
            const float fill = lockstepview::ToDisplayFloat(player.BattleData.ResurrectionValue) / 100.0f;
            resurrectionGauge_->UpdateGauge(position, fill, !Sim::IsEnemyTeam(followed, character.Team));
        }
    } else if (knockdown != nullptr) {
        SetActive(resurrectionGauge_, false);
        knockdown->GetGameObject().SetActive(false);
    }
}

void Player::OnUpdate() {
    // The room wrapper may come after the view was enabled (an offline match makes it when it
    // delivers its first emoticon).
    if (!rawSubscribed_) ListenToRoom();
    const Sim::Frame* frame = ViewFrame();
    // Before the first full setup there are no models to drive, and without a frame no state to
    // read.
    if (!initialized_ || frame == nullptr) return;
    const lockstep::EntityRef entity = Entity();
    const Sim::Player* player = frame->TryGet<Sim::Player>(entity);
    const lockstep::EntityRef followedEntity = MatchViewHub::Current().CurrentReference();
    // The followed character may be another player or missing. Without it the gauge could not tell
    // friend from enemy, so this frame's model updates are skipped.
    const Sim::Character* followed = frame->TryGet<Sim::Character>(followedEntity);
    const Sim::Character* character = frame->TryGet<Sim::Character>(entity);
    if (player != nullptr && followed != nullptr && character != nullptr) {
        // Parameters and effects are written before the models' own OnUpdate, so what a model sets
        // on the same animator in this frame has the last word.
        UpdateParameters(*frame, *player, *character);
        UpdateEffects(*character, *player, *followed);
        if (IngamePilotModel* m = pilotModel_.Get()) m->OnUpdate(*frame, *player, *character);
        if (IngameRobotModel* m = robotModel_.Get()) m->OnUpdate(*frame, *player, *character);
    }
    // Runs down only on frames that got past the first check, which also means that the wait
    // stands still while there is no frame.
    if (emoticonSfxCooltime_ > 0) emoticonSfxCooltime_ -= static_cast<float>(engine::Time::DeltaTime());
}

void Player::OnLateUpdate() {
    const Sim::Frame* frame = ViewFrame();
    if (!initialized_ || frame == nullptr) return;
    const Sim::Player* player = frame->TryGet<Sim::Player>(Entity());
    engine::Transform* upper = upperTransform_.Get();
    if (player == nullptr || upper == nullptr) return;
    // Replaces the joint's whole local rotation, so any other turn given to it earlier in the
    // frame is lost. An angle of 1.5708 becomes 90 degrees around the joint's z axis.
    upper->SetLocalRotation(engine::Quaternion::Euler(0, 0, lockstepview::ToDisplayFloat(player->UpperAngle) * kRadToDeg));
}

// ---- room events --------------------------------------------------------------------------------

bool Player::IsSender(const Sim::Frame& frame, const Sim::Player& player, std::int32_t sender) {
    // When the frame knows the player's room actor, that number alone decides, and the slot rules
    // below are not tried.
    if (const std::optional<std::int32_t> actor = frame.PlayerToActorId(player.PlayerRef)) return *actor == sender;
    // Without room actors (an offline match) the local player's emoticon is delivered once per
    // local slot of the session, the slot's index as the sender: the slot of this player is the
    // sender only when it is the signed-in account's player.
    if (TarvelManager::Exists() && TarvelManager::Instance()->JoinedInRoom()) return false;
    const lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    const lockstep::SessionRunner* session = runner ? runner->Session() : nullptr;
    // The sender is used as a slot index from here on, so a value outside 0 to LocalPlayerCount()
    // - 1 is refused before LocalPlayer is asked.
    if (session == nullptr || sender < 0 || sender >= session->LocalPlayerCount()) return false;
    // With three local slots the same emoticon arrives with senders 0, 1 and 2. A player view
    // passes this line only for its own slot, so it reacts once at most.
    if (session->LocalPlayer(sender).Value != player.PlayerRef.Value) return false;
    const std::optional<Sim::PlayerRecord> config = Sim::GetPlayerConfig(frame, player);
    // Other local slots fail here, as their records carry another UID; a player without a record
    // fails too.
    return config && config->UID == IngameController::LocalAccountUID();
}

void Player::OnRawEventReceived(std::uint8_t code, std::int32_t sender, const room::Value& data) {
    // The room carries other codes as well, so they are dropped before any frame lookup.
    if (code != kEmoticonEventCode && code != kPingEventCode) return;
    const Sim::Frame* frame = ViewFrame();
    const lockstep::EntityRef entity = Entity();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(entity) : nullptr;
    if (player == nullptr || !frame->Has<Sim::Character>(entity)) return;
    // The event reaches all player views that listen to the room; this check leaves only the
    // sender's own.
    if (!IsSender(*frame, *player, sender)) return;
    const Character* view = character_.Get();
    const bool visible = view != nullptr && view->IsVisible();
    if (code == kEmoticonEventCode) {
        // The payload comes from another client, so a value that is not an integer is logged and
        // dropped rather than shown as some default emoticon.
        const std::optional<std::int32_t> emoticonId = data.As<std::int32_t>();
        if (!emoticonId) {
            rk::Log::Warning("[Player.OnRawEventReceived] an emoticon from actor {} without an id was dropped", sender);
            return;
        }
        // Only the bubble depends on visibility. The sound below plays at the player's place even
        // when the character is not seen.
        if (visible && emoticonObject_ != nullptr) {
            SetActive(emoticonObject_, true);
            emoticonObject_->Initialize(GetTransform(), kEmoticonOffset, *emoticonId);
        }
        // The wait limits the sound alone: a second emoticon within it still changes the bubble,
        // but silently. It starts even when the clip could not be loaded.
        if (emoticonSfxCooltime_ <= 0) {
            if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(kEmoticonSfxPath))
                SoundObject::PlaySoundInTransform(clip, &GetGameObject(), false, true, MixerType::Sfx3D);
            emoticonSfxCooltime_ = kEmoticonSfxCooltime;
        }
        return;
    }
    // A ping shows over the sender's own character for the followed character's team.
    if (!visible || data.Kind() != room::ValueKind::Map) return;
    // Team is judged from the followed character, so the viewer sees the pings of the team being
    // watched. A payload that cannot be read as a ping is dropped.
    const Sim::Character* followed = frame->TryGet<Sim::Character>(MatchViewHub::Current().CurrentReference());
    if (followed == nullptr) return;
    const std::optional<PingEvent> ping = PingEvent::TryRead(data);
    if (!ping || !Sim::Utilities::IsTeam(followed->Team, ping->Team)) return;
    if (pingBubble_ == nullptr) return;
    SetActive(pingBubble_, true);
    pingBubble_->Show(GetTransform(), kPingOffset, static_cast<std::int32_t>(ping->PingType));
}

// ---- simulation events --------------------------------------------------------------------------

void Player::OnGameStateChanged(const Sim::EventGameStateChangedEvent& e) {
    // Comes before the entity check, so any player view switches the local move marker back on,
    // whichever one hears the event.
    HudRegistry::With<ILocalInput>([](ILocalInput& input) { input.SetVisibleMoveMarker(true); });
    const lockstep::EntityRef entity = Entity();
    // Only the view of the followed player goes on, so the start emoticon is sent once and not by
    // each view. The first test keeps an unbound view from matching a hub that follows nobody.
    if (entity == lockstep::EntityRef{} || entity != MatchViewHub::Current().CurrentReference()) return;
    if (e.gameState == Sim::GameState::Result) {
        // Loops have no end of their own and would go on sounding through the result screen.
        if (IngameRobotModel* m = robotModel_.Get()) m->StopAllLoopSounds();
    } else if (e.gameState == Sim::GameState::Playing) {
        // Stays 0 when there is no session or no emoticon data, and is sent all the same.
        std::int32_t emoticon = 0;
        if (SessionData::Exists())
            if (const SessionData* session = SessionData::Instance(); session && session->Emoticon)
                emoticon = session->Emoticon->GetEmoticonIdBySlot(static_cast<std::int32_t>(SessionData::EmoticonStructure::EmoticonSlotType::Start));
        SendEmoticon()(emoticon);
    }
}

void Player::OnPlayerEvent(const Sim::EventPlayerEvent& e) {
    if (!initialized_ || e.Source != Entity()) return;
    // The simulation is flat: its Y becomes the world's z and the height is 0, so (3, 5) turns
    // into (3, 0, 5). The rotation changes sign on the way, so 0.5 is passed on as -0.5.
    const engine::Vector3 position{lockstepview::ToDisplayFloat(e.Position.X), 0, lockstepview::ToDisplayFloat(e.Position.Y)};
    const float angle = -lockstepview::ToDisplayFloat(e.Rotation);
    if (IngamePilotModel* m = pilotModel_.Get()) m->OnPlayerEvent(e.EventType, position, angle);
    if (IngameRobotModel* m = robotModel_.Get()) m->OnPlayerEvent(e.EventType, position, angle);
}

void Player::OnSkillCancel(const Sim::EventSkillCancelEvent& e) {
    // The event is sent for any player's skill, so the entity is compared before either model
    // hears of it.
    if (!initialized_ || e.EntityRef != Entity()) return;
    if (IngamePilotModel* m = pilotModel_.Get()) m->OnSkillCancel(e.EntityRef, e.SkillType, e.Cause);
    if (IngameRobotModel* m = robotModel_.Get()) m->OnSkillCancel(e.EntityRef, e.SkillType, e.Cause);
}

void Player::OnPlayerActionEvent(const Sim::EventPlayerActionEvent& e) {
    if (e.Source != Entity()) return;
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(e.Source) : nullptr;
    const Sim::Character* character = frame ? frame->TryGet<Sim::Character>(e.Source) : nullptr;
    IngamePilotModel* pilot = pilotModel_.Get();
    // Only the pilot model takes part in this event. Both components must still be in the frame,
    // because they are passed on by reference.
    if (player != nullptr && character != nullptr && pilot != nullptr) pilot->OnPlayerActionEvent(*frame, *player, *character, e.EventType);
}

void Player::OnCharacterDestroy(const Sim::EventCharacterDestroyEvent& e) {
    const lockstep::EntityRef entity = Entity();
    // An unbound view has the default reference, which must not match an event without a target.
    if (entity == lockstep::EntityRef{} || e.Target != entity) return;
    // Started for its row's time, so it fades and goes back to the pool by itself.
    if (const auto& table = Tables::Effect())
        if (const EffectTableRow* row = table->GetByName("Common_ExplosionDead_Begin"))
            WorldEffect::Play("Prefabs/Effects/" + row->PrefabName, row, GetTransform().Position());
    // The pilot sits under the robot and vanishes with it. This comes before the frame is read, so
    // the robot is hidden even if the entity has already left the frame.
    if (engine::GameObject* robot = robotObject_.Get()) robot->SetActive(false);
    const Sim::Frame* frame = ViewFrame();
    const Sim::Player* player = frame ? frame->TryGet<Sim::Player>(entity) : nullptr;
    const Sim::Character* character = frame ? frame->TryGet<Sim::Character>(entity) : nullptr;
    if (player == nullptr || character == nullptr) return;
    // The models hear of the death after the robot object was switched off, so what they do here
    // must not count on an active robot.
    if (IngamePilotModel* m = pilotModel_.Get()) m->OnDead(*frame, *player, *character);
    if (IngameRobotModel* m = robotModel_.Get()) m->OnDead(*frame, *player, *character);
}

void Player::OnNewRoundBegin(const Sim::EventNewRoundBegin&) {
    // Undoes the hiding at death. The event names no entity, so all player views take it, and for
    // a robot that is still shown nothing changes.
    if (engine::GameObject* robot = robotObject_.Get()) robot->SetActive(true);
}
