#pragma once
// The view of a player entity, beside its entity view and Character view: a robot with its
// pilot seated in it. When the entity view is instantiated it fetches the robot model under the
// character's PrefabRoot and the pilot model under the robot's joint "pilotSlot_jnt" (both from
// the in-match pool) and initialises them (robot first). Each engine frame it writes the
// animator parameters every robot and pilot share, shows the footstep and knock-down effects and
// the resurrection gauge, and hands the frame to the pilot model, then the robot model; after
// the frame it turns "UpperBody_Jnt" to the player's upper-body angle. It routes the player's
// simulation events to the models (pilot first), shows the emoticon and ping bubbles other
// players send through the room, sends the followed player's start emoticon when play begins,
// and returns everything to the pool when the entity goes. It never writes simulation state.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "platform/base/Event.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/EntityView.h"
#include "platform/lockstepview/Subscription.h"
#include "platform/room/Value.h"
#include "sim/model/Events.h"

class Character;
class Effect;

class Player : public engine::Component {
public:
    static constexpr float kEmoticonSfxCooltime = 4;
    static constexpr const char* kEmoticonSfxPath = "Audios/Game/sfx_emoticon_1.ogg";
    static constexpr engine::Vector3 kEmoticonOffset{0, 0, 7.5f};
    static constexpr engine::Vector3 kPingOffset{2.5f, 0, 4.5f};
    static constexpr float kGaugeRaise = 0.05f;
    static constexpr std::uint8_t kEmoticonEventCode = 0;
    static constexpr std::uint8_t kPingEventCode = 1;

    Player() = default;
    // A copy (the template instantiated) starts unsubscribed and uninitialised.
    Player(const Player& other) : engine::Component(other) {}

    bool IsInitialized() const { return initialized_; }
    float EmoticonSfxCooltime() const { return emoticonSfxCooltime_; }
    IngameRobotModel* RobotModel() const { return robotModel_.Get(); }
    IngamePilotModel* PilotModel() const { return pilotModel_.Get(); }
    engine::GameObject* RobotObject() const { return robotObject_.Get(); }
    engine::GameObject* PilotObject() const { return pilotObject_.Get(); }
    engine::Animator* RobotAnimator() const { return robotAnimator_.Get(); }
    engine::Transform* UpperTransform() const { return upperTransform_.Get(); }
    Effect* FootStepEffect() const;
    Effect* KnockdownIdleEffect() const;
    IEmoticonBubble* EmoticonBubble() const { return emoticonObject_; }
    IPingBubble* PingBubble() const { return pingBubble_; }
    IResurrectionGauge* ResurrectionGauge() const { return resurrectionGauge_; }

    // Builds the two models and the pooled displays (the entity view's instantiation calls it
    // with the player's types and the config's skins).
    void Initialize(Sim::RobotType robotType, std::int32_t robotSkin, Sim::PilotType pilotType, std::int32_t pilotSkin);

    // The room actor `sender` is this player (the kit's actor of its slot; in an offline match,
    // the local slot of that index when it is the signed-in account's player).
    static bool IsSender(const Sim::Frame& frame, const Sim::Player& player, std::int32_t sender);

    // The handlers (public for the room and tests).
    void OnRawEventReceived(std::uint8_t code, std::int32_t sender, const room::Value& data);
    void OnGameStateChanged(const Sim::EventGameStateChangedEvent& e);
    void OnPlayerEvent(const Sim::EventPlayerEvent& e);
    void OnSkillCancel(const Sim::EventSkillCancelEvent& e);
    void OnPlayerActionEvent(const Sim::EventPlayerActionEvent& e);
    void OnCharacterDestroy(const Sim::EventCharacterDestroyEvent& e);
    void OnNewRoundBegin(const Sim::EventNewRoundBegin& e);
    void OnEntityInstantiated(lockstepview::EntityView& view);
    void OnEntityDestroyed(lockstepview::EntityView& view);

    // How the followed player's start emoticon is sent (the in-match controller's SendEmoticon
    // by default; tests record it).
    static std::function<void(std::int32_t emoticonId)>& SendEmoticon();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    const Sim::Frame* ViewFrame() const;
    lockstep::EntityRef Entity() const;
    void ListenToRoom();
    void UpdateParameters(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character);
    void UpdateEffects(const Sim::Character& character, const Sim::Player& player, const Sim::Character& followed);
    // A held effect that was taken back (released to the pool, destroyed, moved to another
    // parent) is forgotten, never shown again.
    Effect* Held(engine::Ref<Effect>& effect) const;
    void ReleaseAll();

    // The indices of the parameters this view writes every frame in an animator's controller,
    // found once per controller instead of by name on every write (a swapped controller is
    // looked at again; the held controller cannot be freed and its address reused meanwhile).
    // -1: the controller has no such parameter (the optional aiming ones are then not written).
    struct ModelParams {
        std::shared_ptr<const engine::AnimatorController> controller;
        int walking = -1, knockDown = -1, firstAim = -1, secondAim = -1;
        void Refresh(const engine::Animator& animator, std::string_view firstName, std::string_view secondName);
    };

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<Character> character_;
    engine::Ref<engine::GameObject> robotObject_, pilotObject_;
    engine::Ref<IngameRobotModel> robotModel_;
    engine::Ref<IngamePilotModel> pilotModel_;
    engine::Ref<engine::Animator> robotAnimator_;
    engine::Ref<engine::Transform> upperTransform_;
    engine::Ref<Effect> footStepEffect_, knockdownIdleEffect_;
    HudDisplay<IEmoticonBubble> emoticonObject_;
    HudDisplay<IPingBubble> pingBubble_;
    HudDisplay<IResurrectionGauge> resurrectionGauge_;
    bool initialized_ = false;
    bool footstepRefused_ = false, knockdownRefused_ = false;
    float emoticonSfxCooltime_ = 0;
    ModelParams pilotParams_, robotParams_;

    rk::EventToken instantiated_ = 0, destroyed_ = 0, rawEvents_ = 0;
    bool rawSubscribed_ = false;
    std::vector<lockstepview::Subscription> viewSubscriptions_;     // made with the view
    std::vector<lockstepview::Subscription> entitySubscriptions_;  // made at each instantiation
};
