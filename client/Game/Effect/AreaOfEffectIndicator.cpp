/*
 * Creation fetches a marker and keeps it hidden; each enabling starts a routine that waits and
 * then runs Setup if the object is still active. Setup resolves the caster, compares its team with
 * the followed character's, picks the colour, and then shows the marker and hands it the settings.
 * The gravity compensator at the end works on its own.
 */
#include "client/Game/Effect/AreaOfEffectIndicator.h"

#include "client/Game/Effect/Effect.h"
#include "client/Game/Effect/EffectScene.h"
#include "client/Game/HudInterfaces.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "sim/combat/CharacterOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

// The forced source is left out as well as the marker, so it has to be set again on the copy.
AreaOfEffectIndicator::AreaOfEffectIndicator(const AreaOfEffectIndicator& other)
    : engine::Component(other),
      Type(other.Type),
      Size(other.Size),
      XScale(other.XScale),
      YScale(other.YScale),
      StartDelay(other.StartDelay),
      Lifetime(other.Lifetime),
      FadeoutDuration(other.FadeoutDuration),
      Color(other.Color),
      FriendlyColor(other.FriendlyColor),
      EnemyColor(other.EnemyColor) {}

void AreaOfEffectIndicator::OnCreate() {
    engine::GameObject* marker = InstancePool::FetchUnmanaged(kMarkerPath, &GetGameObject());
    if (marker == nullptr) {
        // With no marker there is nothing to show, so the whole indicator object is switched off.
        GetGameObject().SetActive(false);
        return;
    }
    marker->SetActive(false);
    prefab_ = marker;
}

void AreaOfEffectIndicator::OnEnable() { StartRoutine(DelayedSetup(), "AreaOfEffectIndicator"); }

engine::Routine AreaOfEffectIndicator::DelayedSetup() {
    // A delay of 0 still goes through WaitForSeconds; a value below 0, such as -1, takes the
    // end-of-frame wait.
    if (StartDelay < 0)
        co_await engine::WaitEndOfFrame();
    else
        co_await engine::WaitForSeconds(StartDelay);
    if (GetGameObject().ActiveInHierarchy()) Setup();
}

lockstep::EntityRef AreaOfEffectIndicator::FindCaster(const Sim::Frame& frame) const {
    if (source_ != lockstep::EntityRef{}) return source_;
    if (const Effect* effect = GetGameObject().GetComponent<Effect>(); effect && effect->SourceEntity != lockstep::EntityRef{})
        return effect->SourceEntity;
    const engine::GameObject* parent = GetGameObject().Parent();
    if (parent == nullptr) return {};
    // The kinds form the outer loop so that a sub-object view wins even if a projectile view comes
    // earlier in the component list. A view that names the null entity does not end the search.
    for (const IViewSourceEntity::Kind kind : {IViewSourceEntity::Kind::SubObject, IViewSourceEntity::Kind::Projectile})
        for (const auto& c : parent->Components())
            if (const auto* view = dynamic_cast<const IViewSourceEntity*>(c.get()); view && view->SourceKind() == kind) {
                const lockstep::EntityRef s = view->SourceEntityIn(frame);
                if (s != lockstep::EntityRef{}) return s;
            }
    return {};
}

void AreaOfEffectIndicator::Setup() {
    const EffectScene* scene = EffectScene::Current();
    const Sim::Frame* frame = scene ? scene->PredictedFrame() : nullptr;
    if (frame == nullptr) return;
    const lockstep::EntityRef caster = FindCaster(*frame);
    if (caster == lockstep::EntityRef{}) {
        rk::Log::Warning("[AreaOfEffectIndicator] Unable to find appropriate source entity");
        return;
    }
    const Sim::Character* viewer = frame->TryGet<Sim::Character>(scene->CurrentReference());
    const Sim::Character* casterCharacter = frame->TryGet<Sim::Character>(caster);
    // Both entities must carry a Character in this frame; otherwise Setup returns before it
    // touches the colour or the marker.
    if (viewer == nullptr || casterCharacter == nullptr) return;
    // The viewer's own cast is settled as friendly first, without asking the team test.
    const bool friendly = casterCharacter->EntityRef == viewer->EntityRef ||
                          !Sim::IsEnemyTeam(const_cast<Sim::Frame&>(*frame), *viewer, casterCharacter->EntityRef);
    Color = friendly ? FriendlyColor : EnemyColor;
    engine::GameObject* marker = prefab_.Get();
    if (marker == nullptr) return;
    marker->SetActive(true);
    engine::Transform& t = marker->GetTransform();
    // Drops the tilt and keeps the heading, so the marker lies flat under a tilted parent: angles
    // (30, 45, 10) become (0, 45, 0).
    t.SetRotation(engine::Quaternion::Euler(0, t.EulerAngles().y, 0));
    if (IAreaOfEffect* aoe = HudRegistry::FindOn<IAreaOfEffect>(*marker)) {
        AreaOfEffectSetup setup;
        setup.type = static_cast<std::int32_t>(Type);
        setup.color = Color;
        setup.size = Size;
        setup.xScale = XScale;
        setup.yScale = YScale;
        setup.lifetime = Lifetime;
        setup.fadeoutDuration = FadeoutDuration;
        aoe->Setup(setup);
    }
}

void EffectGravityCompensator::OnStart() {
    for (engine::ParticleSystem* ps : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Divides in place, so a modifier of 9.81 becomes 1, and a second pass over the same
        // system would shrink it again to about 0.1. Inactive children are included.
        ps->gravityModifier.min /= kGravity;
        ps->gravityModifier.max /= kGravity;
    }
}
