#pragma once
// The view of every entity that carries a Sim::Character (players' characters, NPCs, air-drop
// boxes), beside the kit's entity view on the entity's view object. Each engine frame it reads
// the verified frame for visibility (fading at 8 per second), tint, shader, overhead display,
// common buff effects and the hellfire warning, then the predicted frame for the vertical
// motion (jumps, the water sink), the wave effect, the ground marker, the bush sight circle and
// the detection effects. It never writes simulation state.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "client/Common/MaterialController.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/HudInterfaces.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/lockstepview/EntityView.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/enums/CharacterBuffType.h"
#include "sim/model/Events.h"

namespace Sim {
class Frame;
struct Character;
}  // namespace Sim

class Character : public engine::Component {
public:
    static constexpr float kFadePerSecond = 8;
    static constexpr float kFlashFallPerSecond = 10;
    static constexpr float kCircleFadePerSecond = 10;
    static constexpr float kWaterSmoothTime = 0.025f;
    static constexpr float kMarinePassiveSink = -0.8f;
    static constexpr float kWaterSink = -1.8f;
    static constexpr float kHellfireRadiusShare = 0.88f;
    // The floor of the slow-downs that count toward the speed effect (raw -58977, about -0.9).
    static constexpr std::int64_t kSlowFloorRaw = -58977;
    static constexpr float kDefaultOverHeadOffset = 150;

    Character() = default;
    // A copy (the template instantiated) keeps the template's settings only.
    Character(const Character& other);

    // ---- set in the template ----
    engine::Ref<engine::GameObject> PrefabRoot;
    IAimingCircleMesh* BushSightCircleRange = nullptr;

    // ---- state ----
    bool IsVisible() const { return currentAlpha_.has_value() && *currentAlpha_ > 0; }
    std::optional<float> CurrentAlpha() const { return currentAlpha_; }
    IOverHeadUI* GetOverHeadUI() const { return overHeadUi_; }
    lockstepview::EntityView* GetEntityView() const { return entityView_.Get(); }
    float ModelScale() const { return modelScale_; }
    float WaterOffset() const { return waterOffset_; }
    float Flashing() const { return flashing_; }
    engine::Color FlashColor() const { return flashColor_; }
    const std::map<Sim::CharacterBuffType, engine::Ref<Effect>>& CommonStateEffects() const { return commonStateEffects_; }
    engine::GameObject* SneakDetectEffect() const { return sneakDetectEffect_.Get(); }
    engine::GameObject* SneakGetDetectedEffect() const { return sneakGetDetectedEffect_.Get(); }
    engine::GameObject* PassiveRangeIndicator() const { return passiveRangeIndicator_.Get(); }
    engine::AudioSource* NearbyHellfireAudio() const { return nearbyHellfireAudio_.Get(); }
    IMarker* GetMarker() const { return marker_; }

    // Collects the animators and material controllers under the view once its model is in
    // place, re-applies the alpha and, for a player, fetches its ground marker.
    void UpdateReferences();
    void ForceUpdateCurrentAlpha();
    void ClearMaterialShader();
    // Returns what this view owns (see ReturnPooledPieces), then every pooled piece still under
    // the view object.
    void CleanupObjects();
    // Returns the pieces this view fetched and holds (effects, the sneak range indicator, the
    // overhead display and the ground marker) and forgets them; restores materials and
    // animators. Runs on the entity view's destroyed notification.
    void ReturnPooledPieces();
    void SetAlpha(float value);
    void SetRGB(RGBColor color);
    void SetFlash(engine::Color color);
    void SetShader(const engine::Shader* shader);
    void AttachOverheadUI();
    void DetachOverheadUI();
    void SetSneakDetectEffect(bool active, std::int32_t frameNumber);
    void SetSneakGetDetectedEffect(bool active, std::int32_t frameNumber);

    // The two per-frame updates (called in this order each engine frame).
    void VerifiedUpdate();
    void PredictedUpdate();

    // Event handlers (subscribed when the view is created).
    void OnCharacterEvent(const Sim::EventCharacterEvent& e);
    void OnCharacterDamaged(const Sim::EventCharacterDamaged& e);
    void OnBuffAdded(const Sim::EventBuffAdded& e);
    void OnCharacterDestroy(const Sim::EventCharacterDestroyEvent& e);
    void OnEntityInstantiated(lockstepview::EntityView& view);
    void OnLocalGameStateChanged(std::int32_t state);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override { SetAlpha(0); }
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override {
        PrefabRoot = map.Remap(PrefabRoot);
        BushSightCircleRange = map.Remap(BushSightCircleRange);  // the copy's own circle
    }

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
    void CommonBuffEffects(const Sim::Frame& frame, const Sim::Character& character);
    void CreateBuffEffect(Sim::CharacterBuffType type);
    void CleanupEffects();
    void SetupSneakRangeIndicator();
    void StopHellfire();
    void ForgetAppliedLook();
    engine::GameObject* DetectionEffect(engine::Ref<engine::GameObject>& slot, std::int32_t effectType);
    // The view's "OverHeadUIPlaceHolder", searched once (again after UpdateReferences).
    engine::Transform* OverHeadPlaceholder();

    engine::Ref<lockstepview::EntityView> entityView_;
    float velocityY_ = 0, waterOffset_ = 0, bushSightCircleCurrentAlpha_ = 0, flashing_ = 0;
    RGBColor flashingColor_;
    engine::Color flashColor_{0, 0, 0, 1};
    float modelScale_ = 1;
    std::vector<engine::Ref<engine::Animator>> animators_;
    std::vector<engine::Ref<MaterialController>> materialControllers_;
    // What the controllers were last given ("_Color" red, green and blue, "_Flash", the shader),
    // unknown once they are collected again or restored: the per-frame update writes only what
    // differs from it (the controllers would compare each value by property name).
    std::optional<RGBColor> appliedTint_, appliedFlash_;
    std::optional<const engine::Shader*> appliedShader_;
    SoundSourceRef nearbyHellfireAudio_;
    HudDisplay<IOverHeadUI> overHeadUi_;
    engine::Ref<engine::Transform> overHeadPlaceholder_;
    bool overHeadPlaceholderSearched_ = false;
    HudDisplay<IMarker> marker_;
    engine::Ref<engine::ParticleSystem> waveEffect_;
    std::map<Sim::CharacterBuffType, engine::Ref<Effect>> commonStateEffects_;
    std::vector<Sim::CharacterBuffType> destroyPending_;
    std::int32_t detectEventFrameNumber_ = -1, getDetectedEventFrameNumber_ = -1;
    engine::Ref<engine::GameObject> sneakDetectEffect_, sneakGetDetectedEffect_;
    engine::Ref<engine::GameObject> passiveRangeIndicator_;
    IAimingCircleMesh* passiveRangeIndicatorMesh_ = nullptr;
    std::optional<float> currentAlpha_;
    std::vector<rk::EventToken> subscriptions_;
    rk::EventToken entityDestroyed_ = 0;
    std::vector<lockstepview::Subscription> eventSubscriptions_;
    rk::EventToken stateChanged_ = 0;
};
