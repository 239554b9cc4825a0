/*
 * Ties a view object's script to the life of its simulation entity and holds the helpers that
 * concrete sub-object views share. Entity view events drive binding and clean-up, while the
 * engine's frame call looks the sub-object up again in the predicted frame and hands it to the
 * derived hook. The model and range circle are held by reference, and clearing each reference on
 * release lets the clean-up paths overlap. Range circles and shadows take their colour by
 * comparing the source character with the followed one.
 */
#include "client/Game/SubObject/SubObjectBase.h"

#include "client/Game/MatchViewHub.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/RakmoorsCore/Utilities/SmallBehaviours.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"

// ---- binding ------------------------------------------------------------------------------------

void SubObjectBase::OnCreate() {
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    if (lockstepview::EntityView* view = entityView_.Get()) {
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) { OnEntityInstantiated(v); });
        // The hook runs before the reset, so an override of OnEntityDestroyed can still read the
        // fields of the entity that is going.
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView& v) {
            OnEntityDestroyed(v);
            ResetState();
        });
    }
}

void SubObjectBase::OnDestroy() {
    // The entity view may already be gone at this point; then there is nothing left to unsubscribe
    // from.
    if (lockstepview::EntityView* view = entityView_.Get()) {
        view->OnEntityInstantiated.Unsubscribe(instantiated_);
        view->OnEntityDestroyed.Unsubscribe(destroyed_);
    }
}

void SubObjectBase::OnEntityInstantiated(lockstepview::EntityView& view) {
    // Runs ahead of the early returns, so a reused view drops its last entity's state even when
    // OnInit is not reached.
    ResetState();
    if (!MatchViewHub::Current().IsIngamePlaying()) return;
    const Sim::Frame* f = static_cast<const Sim::Frame*>(view.GetFrame());
    if (f == nullptr) return;
    if (const Sim::SubObject* s = f->TryGet<Sim::SubObject>(view.EntityRef())) OnInit(*f, *s);
}

void SubObjectBase::OnUpdate() {
    const MatchViewHub& hub = MatchViewHub::Current();
    const lockstepview::EntityView* view = entityView_.Get();
    if (!hub.IsIngamePlaying() || view == nullptr) return;
    const Sim::Frame* f = hub.PredictedFrame();
    if (f == nullptr) return;
    // Looked up anew each frame and not kept: the predicted frame may lack the entity, and then
    // the hook is skipped for that frame.
    if (const Sim::SubObject* s = f->TryGet<Sim::SubObject>(view->EntityRef())) OnUpdate(*f, *s);
}

void SubObjectBase::ReleasePrefab() {
    engine::GameObject* p = prefab_.Get();
    InstancePool::ReleaseSafety(p);
    prefab_.Reset();
}

// Can run twice in a row, at the end of one entity and the start of the next. The second pass
// finds empty references and hands null to the pool.
void SubObjectBase::ResetState() {
    ReleasePrefab();
    engine::GameObject* range = circularRange_.Get();
    InstancePool::ReleaseSafety(range);
    circularRange_.Reset();
    StopAllRoutines();
    GetGameObject().ForEachComponentInChildren<engine::Renderer>(
        [](engine::Renderer& r) {
            // The marker is looked for on the renderer's own object only, so one on a parent does
            // not exempt its children.
            if (r.GetGameObject().GetComponent<IgnoreSetVisible>() == nullptr) r.enabled = true;  // as Utilities::SetVisible reaches them
        },
        true);
}

// Clears the caller's reference as well, so calling it again with the same reference does nothing.
void SubObjectBase::DestroyCopy(engine::Ref<engine::GameObject>& copy) {
    if (engine::GameObject* o = copy.Get()) {
        o->SetActive(false);
        o->SetParent(nullptr, false);  // out of the kept view object now; gone at the frame's end
        engine::Destroy(o);
    }
    copy.Reset();
}

void SubObjectBase::OnEntityDestroyed(lockstepview::EntityView& view) {
    (void)view;
    // The two held pieces go back through their own references first; the sweep at the end then
    // deals with what remains under the view.
    ReleasePrefab();
    engine::GameObject* range = circularRange_.Get();
    InstancePool::ReleaseSafety(range);
    circularRange_.Reset();
    InstancePool::ReleaseWithChildren(&GetGameObject());
}

// Gives an empty reference both when no entity view is bound and when the frame has no such
// sub-object.
lockstep::EntityRef SubObjectBase::SourceEntityIn(const Sim::Frame& frame) const {
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr) return {};
    const Sim::SubObject* s = frame.TryGet<Sim::SubObject>(view->EntityRef());
    return s ? s->Source : lockstep::EntityRef{};
}

engine::GameObject* SubObjectBase::ShowCircularFillingRange(engine::Transform& transform, std::optional<engine::Vector3> position) {
    engine::GameObject* range = circularRange_.Get();
    // The parent is set only by this fetch. A later call with another transform moves the circle
    // but leaves it under the first one. A failed fetch leaves the reference empty, so the next
    // call tries again.
    if (range == nullptr) {
        range = InstancePool::Fetch(kRangePath, InstancePool::Category::Ingame, &transform.GetGameObject());
        circularRange_ = range;
    } else {
        range->SetActive(true);
    }
    if (range == nullptr) return nullptr;
    range->GetTransform().SetPosition(position ? *position : transform.Position());
    range->GetTransform().SetLocalScale(engine::Vector3::One());
    return range;
}

IngamePilotModel* SubObjectBase::GetSourcePilotModel(lockstep::EntityRef entity) {
    lockstepview::EntityView* view = SubObjectViews::ViewOf(entity);
    return view ? view->GetGameObject().GetComponentInChildren<IngamePilotModel>(true) : nullptr;
}

// ---- range circle -------------------------------------------------------------------------------

engine::Color CircularFillingRangeColor(lockstep::EntityRef source) {
    const MatchViewHub& hub = MatchViewHub::Current();
    const Sim::Frame* f = hub.PredictedFrame();
    const Sim::Character* viewer = f ? f->TryGet<Sim::Character>(hub.CurrentReference()) : nullptr;
    const Sim::Character* caster = f ? f->TryGet<Sim::Character>(source) : nullptr;
    if (viewer == nullptr || caster == nullptr) return {1, 0, 0, 1};
    // The identity test comes first, so a followed character's own circle is friendly whatever the
    // team test says.
    const bool friendly = viewer->EntityRef == caster->EntityRef || !Sim::IsEnemyTeam(*viewer, caster->Team);
    return friendly ? ICircularFillingRange::FriendlyColor : ICircularFillingRange::EnemyColor;
}

void InitCircularFillingRange(engine::GameObject& range, float lifeTime, float radius, lockstep::EntityRef source) {
    ICircularFillingRange* script = HudRegistry::FindOn<ICircularFillingRange>(range);
    // Without the script nothing is changed, the ring included.
    if (script == nullptr) return;
    script->Restart(lifeTime, radius);
    const engine::Color color = CircularFillingRangeColor(source);
    if (IAimingCircleMesh* ring = HudRegistry::FindInChildren<IAimingCircleMesh>(range)) {
        // A radius of 6 gives a ring scale of 3, while the script itself receives the full 6.
        ring->SetScale(radius * 0.5f);
        ring->SetColor(color);
    }
    script->SetColor(color);
}

// ---- shadow -------------------------------------------------------------------------------------

void TeamShadow::Init(engine::GameObject& view, const Sim::Frame& f, lockstep::EntityRef source) {
    const Sim::Character* c = f.TryGet<Sim::Character>(source);
    sourceTeam = c ? c->Team : -1;
    if (engine::GameObject* shadow = GameObjectExtensions::FindByNameRecursively(view, "Shadow")) {
        shadow->SetActive(true);
        sprite = shadow->GetComponent<engine::SpriteRenderer>();
        // Reset leaves captured_ set, so the colour is taken once per view object. Capturing again
        // after Refresh could store a team colour as the template's.
        if (engine::SpriteRenderer* s = sprite.Get(); s && !captured_) {
            templateColor_ = s->color;  // before any refresh of this view object
            captured_ = true;
        }
    }
}

// The sprite must be restored before its reference is dropped; without a sprite only the team is
// forgotten.
void TeamShadow::Reset() {
    if (engine::SpriteRenderer* s = sprite.Get()) {
        if (captured_) s->color = templateColor_;
        s->enabled = true;
        s->GetGameObject().SetActive(false);
    }
    sprite.Reset();
    sourceTeam = -1;
}

bool TeamShadow::Refresh(const Sim::Frame& f) {
    const Sim::Character* viewer = f.TryGet<Sim::Character>(MatchViewHub::Current().CurrentReference());
    if (viewer == nullptr) return false;
    // With source team 1, a viewer on team 1 sees the ally colour and one on team 2 the enemy
    // colour. A source without a character has team -1 and so gets the enemy colour against any
    // viewer team from 0 up. A missing sprite still returns true.
    if (engine::SpriteRenderer* s = sprite.Get()) s->color = sourceTeam == viewer->Team ? Constants::AllyShadowColor : Constants::EnemyShadowColor;
    return true;
}

// ---- helpers ------------------------------------------------------------------------------------

namespace SubObjectViews {

std::optional<std::int32_t> PilotSkin(const Sim::Frame& f, lockstep::EntityRef source) {
    const Sim::Player* player = f.TryGet<Sim::Player>(source);
    if (player == nullptr) return std::nullopt;
    const auto config = Sim::GetPlayerConfig(f, *player);
    // A player without a config counts as skin 0; an empty result means the source is not a player
    // at all.
    return config ? config->PilotSkin : 0;
}

const EffectTableRow* EffectRow(std::string_view name, std::int32_t skin) {
    const auto& table = Tables::Effect();
    return table ? EffectTableExtension::GetEffectWithSkin(*table, skin, name) : nullptr;
}

// The row's effect path in one buffer for every sub-object view (a reused view fetches its
// effects again for each entity: no new string each time).
static std::string_view EffectPath(const EffectTableRow& row) {
    // The returned view points into this shared buffer and holds only until the next call, so use
    // it at once or copy it. A PrefabName of "A" gives "Prefabs/Effects/A".
    static std::string path;
    path.assign("Prefabs/Effects/").append(row.PrefabName.view());
    return path;
}

engine::GameObject* FetchEffect(const EffectTableRow* row, engine::GameObject& parent) {
    if (row == nullptr) return nullptr;
    return InstancePool::Fetch(EffectPath(*row), InstancePool::Category::Ingame, &parent);
}

// Unlike FetchEffect's result, this copy is not the pool's to take back; the view that asked for
// it ends it with DestroyCopy.
engine::GameObject* FetchEffectUnmanaged(const EffectTableRow* row, engine::GameObject& parent) {
    if (row == nullptr) return nullptr;
    return InstancePool::FetchUnmanaged(EffectPath(*row), &parent);
}

lockstepview::EntityView* ViewOf(lockstep::EntityRef entity) {
    lockstepview::EntityViewUpdater* updater = MatchViewHub::Current().Updater();
    return updater ? updater->TryGetView(entity) : nullptr;
}

}  // namespace SubObjectViews
