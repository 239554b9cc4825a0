#pragma once
// The base of every sub-object view, beside the kit's entity view on the view object. It binds
// the script to the entity and calls three hooks: OnInit once with the bound frame when the
// entity is instantiated while the match is playing (a sub-object made in another local state
// never gets it), OnUpdate each engine frame with the predicted frame while the match is
// playing, and OnEntityDestroyed (the base clean-up: the shown model, the range circle, then every
// pooled piece still under the view). Views read frames and never write them.
//
// The templates reuse their view objects (EntityView::ReuseObject): a view object shows one
// sub-object after another. So every script takes all the state of its entity when the entity
// is bound and lets go of it when the entity goes: ResetState puts each field back to a new
// view's value at both ends (before OnInit, after OnEntityDestroyed), a plain copy the script
// made under the view is destroyed with its entity, and a sound a view started on itself stops.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/Game/Effect/AreaOfEffectIndicator.h"
#include "client/Game/HudInterfaces.h"
#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/EntityView.h"

namespace Sim {
class Frame;
struct SubObject;
}  // namespace Sim
class IngamePilotModel;
struct EffectTableRow;

class SubObjectBase : public engine::Component, public IViewSourceEntity {
public:
    static constexpr const char* kRangePath = "Prefabs/UI/CircularFillingRange";

    // ---- the three virtual slots, in order ----
    virtual void OnInit(const Sim::Frame& f, const Sim::SubObject& subObject) { (void)f, (void)subObject; }
    virtual void OnUpdate(const Sim::Frame& f, const Sim::SubObject& subObject) { (void)f, (void)subObject; }
    virtual void OnEntityDestroyed(lockstepview::EntityView& view);

    lockstepview::EntityView* EntityView() const { return entityView_.Get(); }
    engine::GameObject* Prefab() const { return prefab_.Get(); }
    engine::GameObject* CircularRange() const { return circularRange_.Get(); }

    // The range circle under the transform (fetched once, re-activated after), at the position
    // (the transform's own when none), local scale one; null without its template.
    engine::GameObject* ShowCircularFillingRange(engine::Transform& transform, std::optional<engine::Vector3> position = std::nullopt);
    // The pilot model under the entity's view, or null.
    static IngamePilotModel* GetSourcePilotModel(lockstep::EntityRef entity);

    Kind SourceKind() const override { return Kind::SubObject; }
    lockstep::EntityRef SourceEntityIn(const Sim::Frame& frame) const override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void SetPrefab(engine::GameObject* prefab) { prefab_ = prefab; }
    void ReleasePrefab();
    // Every state of an entity back to a new view's: before an entity is bound and after it
    // went. Overrides reset their own fields and call this. The base gives back the model and
    // the range circle, stops the view's routines and draws its renderers again (the templates'
    // renderers are all drawn; the viewer-limited views hide theirs).
    virtual void ResetState();
    // Destroys a plain copy the view made under itself and forgets it.
    static void DestroyCopy(engine::Ref<engine::GameObject>& copy);

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<engine::GameObject> prefab_;
    engine::Ref<engine::GameObject> circularRange_;

private:
    void OnEntityInstantiated(lockstepview::EntityView& view);
    rk::EventToken instantiated_ = 0, destroyed_ = 0;
};

// The range circle's set-up: restarted with the life and radius, its ring scaled to radius × 0.5
// and everything coloured for the caster's side (friendly for the followed character's own
// objects and its team's, enemy otherwise; opaque red without both characters).
void InitCircularFillingRange(engine::GameObject& range, float lifeTime, float radius, lockstep::EntityRef source);
engine::Color CircularFillingRangeColor(lockstep::EntityRef source);

// The shadow of the caltrop, wisp and turret: the template child "Shadow", coloured ally or
// enemy against the followed character's team.
struct TeamShadow {
    engine::Ref<engine::SpriteRenderer> sprite;
    std::int32_t sourceTeam = -1;
    // Finds and activates the shadow; remembers the source's team (-1 without a character).
    void Init(engine::GameObject& view, const Sim::Frame& f, lockstep::EntityRef source);
    // Colours it against the followed character; false when nothing is followed.
    bool Refresh(const Sim::Frame& f);
    // Back to the template's shadow (hidden, its colour and drawn flag), the source forgotten.
    void Reset();

private:
    engine::Color templateColor_;
    bool captured_ = false;
};

namespace SubObjectViews {
// The source player's pilot skin, when the source is a player.
std::optional<std::int32_t> PilotSkin(const Sim::Frame& f, lockstep::EntityRef source);
// The effect row with the skin ("{name}_Skin{id}" first), or null.
const EffectTableRow* EffectRow(std::string_view name, std::int32_t skin);
// The row's effect from the in-match pool under parent (null without row or template).
engine::GameObject* FetchEffect(const EffectTableRow* row, engine::GameObject& parent);
// A plain copy of the row's effect under parent.
engine::GameObject* FetchEffectUnmanaged(const EffectTableRow* row, engine::GameObject& parent);
// The view of an entity, or null.
lockstepview::EntityView* ViewOf(lockstep::EntityRef entity);
}  // namespace SubObjectViews
