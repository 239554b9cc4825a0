/*
 * Gives simulated projectiles their visible model, motion, effects and sounds. The entity view's
 * instantiated event clears the old shot with ResetState, then Initialize reads the components,
 * picks a prefab name and passes the pooled model to OnProjectileInstantiated. UpdateProjectile
 * then follows the simulation, and the destroyed event runs OnEntityDestroyed before a second
 * ResetState. The kinds below replace single steps of that path, and the thrown ones share
 * LobbedArc for height and pitch. The view object is reused between shots, so whatever a shot
 * stores has to be cleared in ResetState. The bandage at the end stands apart and follows a target
 * view instead.
 */
#include "client/Game/Projectile/Projectile.h"

#include <cmath>

#include "client/Common/LifetimeComponents.h"
#include "client/Game/Effect/LineRendererLinker.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/Projectile/ViewSounds.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Engine.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "sim/combat/PlayerOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace {


// Gives null when the table itself is absent, so callers check the result and leave the shot
// without a new model instead of reading a row.
const ProjectileTableRow* RowOf(std::int32_t id) {
    const auto& table = Tables::Projectile();
    return table ? (*table)[id] : nullptr;
}

// The lobbed and bouncing kinds move by this frame, while the base class and the boomerang read
// the frame bound to their entity view (BoundFrame).
const Sim::Frame* Predicted() { return MatchViewHub::Current().PredictedFrame(); }

// A model without client data counts as rotating, so the arc pitches it unless its data switches
// that off.
bool UsesRotation(const ProjectileClientData* data) { return data == nullptr || data->UseRotation; }

}  // namespace

// ---- binding ------------------------------------------------------------------------------------

std::string Projectile::ModelPath(std::string_view name) { return ViewSounds::ProjectilePath(name); }

void Projectile::OnCreate() {
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    sourceByCurrentRef_ = false;
    if (lockstepview::EntityView* view = entityView_.Get()) {
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) { OnEntityInstantiated(v); });
        // The handler has to run before ResetState: overrides still read the source, extra type,
        // sub-value or effect references of the shot to choose a sound or copy an effect, and
        // ResetState wipes those.
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView& v) {
            OnEntityDestroyed(v);
            ResetState();
        });
    }
}

// The subscribed lambdas capture this object, so both are removed here; if the entity view is
// already gone there is nothing left to unsubscribe from.
void Projectile::OnDestroy() {
    if (lockstepview::EntityView* view = entityView_.Get()) {
        view->OnEntityInstantiated.Unsubscribe(instantiated_);
        view->OnEntityDestroyed.Unsubscribe(destroyed_);
    }
}

const Sim::Frame* Projectile::BoundFrame() const {
    const lockstepview::EntityView* view = entityView_.Get();
    return view ? static_cast<const Sim::Frame*>(view->GetFrame()) : nullptr;
}

// Looks the source up in the frame passed in, not in the bound one. Without a view, or when that
// frame has no such projectile, the result is a default entity reference.
lockstep::EntityRef Projectile::SourceEntityIn(const Sim::Frame& frame) const {
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr) return {};
    const Sim::Projectile* p = frame.TryGet<Sim::Projectile>(view->EntityRef());
    return p ? p->Source : lockstep::EntityRef{};
}

// ResetState comes first so that nothing of an earlier shot on this view leaks into the new one.
// The spec id is recorded here as well as in the base Initialize, because several overrides of
// Initialize don't record it.
void Projectile::OnEntityInstantiated(lockstepview::EntityView& view) {
    ResetState();
    const Sim::Frame* frame = static_cast<const Sim::Frame*>(view.GetFrame());
    if (frame == nullptr) return;
    if (const Sim::Projectile* p = frame->TryGet<Sim::Projectile>(view.EntityRef()))
        if (const ProjectileTableRow* row = RowOf(p->ID)) previousSpecId_ = row->ID;
    Initialize(*frame);
}

void Projectile::OnEntityDestroyed(lockstepview::EntityView& view) {
    (void)view;
    ReleaseModel();
}

void Projectile::ResetState() {
    ReleaseModel();
    previousSpecId_.reset();
    sourceByCurrentRef_ = false;
}

// Takes the bare prefab name: "VampireSkill" becomes "Prefabs/Projectiles/VampireSkill.prefab".
// The static buffer is overwritten by the next call and has no lock, so calls must stay on one
// thread.
engine::GameObject* Projectile::FetchModel(std::string_view name) {
    // ModelPath's text in one buffer for every projectile view.
    static std::string path;
    path.assign("Prefabs/Projectiles/").append(name).append(".prefab");
    return InstancePool::Fetch(path, InstancePool::Category::Ingame, nullptr);
}

// Runs twice when an entity goes, once from OnEntityDestroyed and once from ResetState. Dropping
// the references after the release keeps the second run from handing the same model back again,
// perhaps after another view has fetched it.
void Projectile::ReleaseModel() {
    engine::GameObject* model = projectileObject_.Get();
    InstancePool::ReleaseSafety(model);
    projectileObject_.Reset();
    clientData_.Reset();
}

// Applies the pilot skin alone, unlike OnSetProjectilePrefabName, which applies the robot skin
// too. Without a config for the source the name stays as given. The result refers to ModelName's
// string and is not a copy.
const std::string& Projectile::PilotSkinReplaced(const Sim::Frame& f, lockstep::EntityRef source, std::string_view name) {
    std::string& replaced = ModelName(name);
    if (const auto config = ViewSounds::PlayerConfig(f, source)) ViewSounds::ReplaceProjectile(config->PilotSkin, replaced);
    return replaced;
}

// ---- the base slots -----------------------------------------------------------------------------

void Projectile::Initialize(const Sim::Frame& f) {
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr) return;
    const Sim::Projectile* p = f.TryGet<Sim::Projectile>(view->EntityRef());
    if (p == nullptr) return;
    // Leaving before ReleaseModel is what keeps the model in place when the extra type turns to
    // going back.
    if (const Sim::BoomerangProjectile* b = f.TryGet<Sim::BoomerangProjectile>(view->EntityRef());
        b != nullptr && b->ExtraType == Sim::ExtraType::Boomerang_GoingBack)
        return;  // the returning boomerang keeps its model
    const ProjectileTableRow* row = RowOf(p->ID);
    if (row == nullptr) return;
    std::string& name = ModelName(row->PrefabName.view());
    previousSpecId_ = row->ID;
    if (const Sim::Player* player = f.TryGet<Sim::Player>(p->Source)) OnSetProjectilePrefabName(f, *player, name);
    ReleaseModel();
    const MatchViewHub& hub = MatchViewHub::Current();
    // Must be settled before OnProjectileInstantiated, whose OnEffectPlayed step picks a layer
    // from it. Without a controller the value from ResetState, false, stands.
    if (hub.HasController()) sourceByCurrentRef_ = p->Source == hub.CurrentReference();
    OnProjectileInstantiated(f, FetchModel(name));
}

// The order matters: the robot skin's replacement works on the name the pilot skin's replacement
// has already produced. Without a player config the table's name is kept.
void Projectile::OnSetProjectilePrefabName(const Sim::Frame& f, const Sim::Player& sourcePlayer, std::string& prefabName) {
    const auto config = Sim::GetPlayerConfig(f, sourcePlayer);
    if (!config) return;
    ViewSounds::ReplaceProjectile(config->PilotSkin, prefabName);
    ViewSounds::ReplaceProjectile(config->RobotSkin, prefabName);
}

// The shared last step of setting up a model. A null object, from a failed fetch, leaves the view
// without a model, which is why the overrides test projectileObject_ again after calling this.
void Projectile::OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) {
    if (go == nullptr) return;
    projectileObject_ = go;
    go->SetParent(&GetGameObject(), false);
    if (const int layer = engine::Layers::NameToLayer("Projectile"); layer >= 0) go->SetLayerRecursively(layer);
    clientData_ = go->GetComponent<ProjectileClientData>();
    if (ProjectileClientData* data = clientData_.Get(); data && entityView_) data->PlayEnableEffect(*entityView_);
    // Has to follow the recursive layer change above, which would otherwise overwrite the layer
    // this step gives to the "geo_grp" part.
    OnEffectPlayed();
    const MatchViewHub& hub = MatchViewHub::Current();
    const lockstepview::EntityView* view = entityView_.Get();
    if (!hub.HasController() || view == nullptr) return;
    const Sim::Projectile* p = f.TryGet<Sim::Projectile>(view->EntityRef());
    if (p == nullptr || p->Type != Sim::ProjectileType::NinjaKusarigama) return;
    LineRendererLinker* linker = GetGameObject().GetComponentInChildren<LineRendererLinker>(true);
    lockstepview::EntityViewUpdater* updater = hub.Updater();
    // The source may have no view at this moment; the line then stays unlinked, since the linker
    // needs both transforms. The search for the linker starts at the view object, so it finds one
    // on the model just parented there.
    lockstepview::EntityView* sourceView = updater ? updater->TryGetView(p->Source) : nullptr;
    if (linker == nullptr || sourceView == nullptr) return;
    linker->From = &GetTransform();
    linker->To = &sourceView->GetTransform();
}

// Applies to hook models alone: the cast gives null for other client data and also when there is
// none. The geometry goes to "Character" if the source is the currently followed entity, otherwise
// to "Default".
void Projectile::OnEffectPlayed() {
    if (dynamic_cast<HookSkill_ProjectileClientData*>(clientData_.Get()) == nullptr) return;
    if (engine::GameObject* geo = GameObjectExtensions::FindByNameRecursively(GetGameObject(), "geo_grp"))
        GameObjectExtensions::SetLayerRecursively(*geo, sourceByCurrentRef_ ? std::string_view("Character") : std::string_view("Default"));
}

// Swaps the model in flight when the projectile's table id changes. If no id was recorded at
// instantiation there is nothing to compare with, and no swap takes place.
void Projectile::UpdateProjectile() {
    const Sim::Frame* f = BoundFrame();
    const lockstepview::EntityView* view = entityView_.Get();
    if (f == nullptr || view == nullptr) return;
    const Sim::Projectile* p = f->TryGet<Sim::Projectile>(view->EntityRef());
    if (p == nullptr) return;
    const ProjectileTableRow* row = RowOf(p->ID);
    if (row == nullptr) return;
    if (previousSpecId_ && *previousSpecId_ != row->ID) Initialize(*f);
}

// ---- lobbed arc ---------------------------------------------------------------------------------

void LobbedArc::Init(float g, lockstep::FP lifeTime, lockstep::FPVector2 velocity) {
    gravity = g;
    startY = 1;
    const float t = lockstepview::ToDisplayFloat(lifeTime);
    // A zero or negative lifetime would divide by zero below; the flag makes Height and Pitch
    // return 0 instead.
    flat = !(t > 0);
    startVelocityY = flat ? 0 : ((g / 2) * t * t - 1) / t;
    velocityX = lockstepview::ToDisplayFloat(velocity.Magnitude());
}

float LobbedArc::Height(float t) const { return flat ? 0 : startY + startVelocityY * t - (gravity / 2) * t * t; }

// The angle of the path in degrees, negative while rising and positive while falling. With g = 10,
// a vertical start speed of 4 and a ground speed of 4, it is -45 at the start, 0 at 0.4 and about
// 56 at time 1.
float LobbedArc::Pitch(float t) const {
    if (flat) return 0;
    return std::atan2(-(startVelocityY - gravity * t), velocityX) * 57.29578f;
}

// Takes elapsed time, not time left. It overwrites the local height and, if asked, the local x
// angle, and leaves the other components as they are, so callers may set yaw or spin separately.
void LobbedArc::Apply(engine::Transform& model, float t, bool pitch) const {
    engine::Vector3 p = model.LocalPosition();
    p.y = Height(t);
    model.SetLocalPosition(p);
    if (!pitch) return;
    engine::Vector3 e = model.LocalEulerAngles();
    e.x = Pitch(t);
    model.SetLocalEulerAngles(e);
}

// ---- ClusterProjectile --------------------------------------------------------------------------

void ClusterProjectile::Initialize(const Sim::Frame& f) {
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr) return;
    const Sim::Projectile* p = f.TryGet<Sim::Projectile>(view->EntityRef());
    const Sim::ClusterProjectile* c = f.TryGet<Sim::ClusterProjectile>(view->EntityRef());
    if (p == nullptr || c == nullptr) return;
    arc_.Init(Gravity, c->LifeTime, p->Velocity);
    // Kept as members because the closing sound is chosen in OnEntityDestroyed from these copies,
    // without reading the projectile component again.
    source_ = p->Source;
    extraType_ = p->ExtraType;
    if (f.TryGet<Sim::Player>(p->Source) == nullptr) return;
    const ProjectileTableRow* row = RowOf(p->ID);
    if (row == nullptr) return;
    ReleaseModel();
    OnProjectileInstantiated(f, FetchModel(PilotSkinReplaced(f, p->Source, row->PrefabName.view())));
}

// Places the model at the start of its arc at once, so it doesn't show at its prefab height before
// the first update. Initialize must therefore have called arc_.Init before it fetches the model.
void ClusterProjectile::OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) {
    Projectile::OnProjectileInstantiated(f, go);
    if (engine::GameObject* model = projectileObject_.Get()) arc_.Apply(model->GetTransform(), 0, UsesRotation(clientData_.Get()));
}

void ClusterProjectile::UpdateProjectile() {
    engine::GameObject* model = projectileObject_.Get();
    const Sim::Frame* f = Predicted();
    const lockstepview::EntityView* view = entityView_.Get();
    if (model == nullptr || f == nullptr || view == nullptr) return;
    const Sim::Projectile* p = f->TryGet<Sim::Projectile>(view->EntityRef());
    const Sim::ClusterProjectile* c = f->TryGet<Sim::ClusterProjectile>(view->EntityRef());
    if (p == nullptr || c == nullptr) return;
    engine::Transform& t = model->GetTransform();
    // Time counts down, so the difference is the time flown: a lifetime of 2 with 0.5 left puts
    // the model at 1.5 on the arc.
    arc_.Apply(t, lockstepview::ToDisplayFloat(c->LifeTime - p->Time), UsesRotation(clientData_.Get()));
    // Read after the arc has been applied, so the pitch just written is carried over and the world
    // yaw alone is replaced by the simulated angle.
    engine::Vector3 e = t.EulerAngles();
    e.y = lockstepview::ToDisplayFloat(c->Angle);
    t.SetEulerAngles(e);
}

void ClusterProjectile::OnEntityDestroyed(lockstepview::EntityView& view) {
    Projectile::OnEntityDestroyed(view);
    if (const Sim::Frame* f = Predicted())
        ViewSounds::PlaySkinSoundAt(*f, source_,
                                    extraType_ == Sim::ExtraType::Zazivurov_Cluster ? "Zazivurov_Skill_01_Ready" : "Zazivurov_Skill_02_Ready",
                                    GetTransform().Position());
}

void ClusterProjectile::ResetState() {
    Projectile::ResetState();
    arc_ = {};
    source_ = {};
    extraType_ = {};
}

// ---- CurveProjectile ----------------------------------------------------------------------------

void CurveProjectile::Initialize(const Sim::Frame& f) {
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr) return;
    const Sim::Projectile* p = f.TryGet<Sim::Projectile>(view->EntityRef());
    const Sim::CurveProjectile* c = f.TryGet<Sim::CurveProjectile>(view->EntityRef());
    if (p == nullptr || c == nullptr) return;
    isKumihoPassive_ = p->ExtraType == Sim::ExtraType::Curve_KumihoPassive;
    if (isKumihoPassive_) {
        const lockstep::Transform2D* source = f.TryGet<lockstep::Transform2D>(p->Source);
        const lockstep::Transform2D* self = f.TryGet<lockstep::Transform2D>(view->EntityRef());
        if (source == nullptr || self == nullptr) return;
        // Time is the time left, so this is the direction from the source to the expected end
        // point. The sine of the signed angle between it and the direction to the present position
        // gives a tilt from -45 to 45: a right angle gives 45 in size, 30 degrees gives 22.5, and
        // a straight shot gives 0.
        const lockstep::FPVector2 towards = self->Position + p->Velocity * p->Time - source->Position;
        const lockstep::FPVector2 from = self->Position - source->Position;
        slantedAngle_ = 45 * lockstepview::ToDisplayFloat(lockstep::FPMath::Sin(lockstep::FPVector2::RadiansSigned(towards, from)));
        // Must be set before arc_.Init below, which solves the launch speed from it. With a
        // lifetime of 0.5 the start speed is (64 * 0.25 - 1) / 0.5 = 30 and the top is about 4.5
        // high. ResetState puts the template's value back for the next shot.
        Gravity = 128.0f;
    }
    const ProjectileTableRow* row = RowOf(p->ID);
    if (row == nullptr) return;
    std::string& name = ModelName(row->PrefabName.view());
    if (const Sim::Player* player = f.TryGet<Sim::Player>(p->Source)) OnSetProjectilePrefabName(f, *player, name);
    arc_.Init(Gravity, c->LifeTime, p->Velocity);
    // Set before the model arrives, because OnProjectileInstantiated and UpdateProjectile both
    // skip the arc when it is true and leave the model where its prefab puts it.
    keepsPlacement_ = p->Type == Sim::ProjectileType::GothCurseProjectile;
    ReleaseModel();
    OnProjectileInstantiated(f, FetchModel(name));
}

// Saves the configured gravity before the base class subscribes to the view, so no shot can change
// it first; ResetState relies on the saved value.
void CurveProjectile::OnCreate() {
    templateGravity_ = Gravity;
    Projectile::OnCreate();
}

void CurveProjectile::ResetState() {
    Projectile::ResetState();
    arc_ = {};
    Gravity = templateGravity_;
    slantedAngle_ = 0;
    isKumihoPassive_ = false;
    keepsPlacement_ = false;
}

void CurveProjectile::OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) {
    Projectile::OnProjectileInstantiated(f, go);
    if (engine::GameObject* model = projectileObject_.Get(); model && !keepsPlacement_)
        arc_.Apply(model->GetTransform(), 0, UsesRotation(clientData_.Get()));
}

void CurveProjectile::UpdateProjectile() {
    engine::GameObject* model = projectileObject_.Get();
    const Sim::Frame* f = Predicted();
    const lockstepview::EntityView* view = entityView_.Get();
    if (model == nullptr || f == nullptr || view == nullptr) return;
    const Sim::Projectile* p = f->TryGet<Sim::Projectile>(view->EntityRef());
    const Sim::CurveProjectile* c = f->TryGet<Sim::CurveProjectile>(view->EntityRef());
    if (p == nullptr || c == nullptr || keepsPlacement_) return;
    arc_.Apply(model->GetTransform(), lockstepview::ToDisplayFloat(c->LifeTime - p->Time), UsesRotation(clientData_.Get()));
    // The roll goes on the view object, not on the model under it, so the model's local height
    // leans sideways and the whole arc tilts.
    if (isKumihoPassive_) {
        engine::Vector3 e = GetTransform().LocalEulerAngles();
        e.z = slantedAngle_;
        GetTransform().SetLocalEulerAngles(e);
    }
}

// ---- BounceBomb ---------------------------------------------------------------------------------

void BounceBomb::Initialize(const Sim::Frame& f) {
    bounceNumber_ = 0;
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr) return;
    const Sim::Projectile* p = f.TryGet<Sim::Projectile>(view->EntityRef());
    const Sim::BounceBomb* b = f.TryGet<Sim::BounceBomb>(view->EntityRef());
    if (p == nullptr || b == nullptr) return;
    arc_.Init(Gravity, b->LifeTime, p->Velocity);
    const ProjectileTableRow* row = RowOf(p->ID);
    if (row == nullptr) return;
    ReleaseModel();
    OnProjectileInstantiated(f, FetchModel(row->PrefabName.view()));
}

void BounceBomb::OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) {
    Projectile::OnProjectileInstantiated(f, go);
    engine::GameObject* model = projectileObject_.Get();
    if (model == nullptr) return;
    // The effects are parts of the pooled model, so ResetState has to forget them; otherwise these
    // checks would keep pointing at a model already given back.
    if (!smokeEffect_) smokeEffect_ = GameObjectExtensions::FindByNameRecursively(*model, "pt_smoke");
    if (!bombEffect_) bombEffect_ = GameObjectExtensions::FindByNameRecursively(*model, "fx_char_bomber_skill_01_active_01");
}

// Stores the count first, so UpdateProjectile calls this once per change. Counts 1 and 2 give
// smoke and a sound, while others are just recorded. The smoke is a copy placed at the view's
// position, so it stays where the bounce happened while the bomb moves on.
void BounceBomb::SetBounceNumber(std::int32_t value) {
    bounceNumber_ = value;
    if (value != 1 && value != 2) return;
    if (engine::GameObject* smoke = smokeEffect_.Get()) {
        engine::GameObject& copy = GetEngine().Instantiate(*smoke);
        copy.GetTransform().SetPosition(GetTransform().Position());
        copy.SetActive(true);
    }
    ViewSounds::PlayAt(kBounceSound, GetTransform().Position());
}

void BounceBomb::UpdateProjectile() {
    // Started from the first update, not from Initialize, and the flag holds it to one play per
    // shot until ResetState clears it. It sits before the checks below, so it doesn't wait for a
    // model.
    if (!shootPlayed_) {
        shootPlayed_ = true;
        shootSound_ = ViewSounds::PlayAttached(kShootSound, GetGameObject(), false);
    }
    engine::GameObject* model = projectileObject_.Get();
    const Sim::Frame* f = Predicted();
    const lockstepview::EntityView* view = entityView_.Get();
    if (model == nullptr || f == nullptr || view == nullptr) return;
    const Sim::Projectile* p = f->TryGet<Sim::Projectile>(view->EntityRef());
    const Sim::BounceBomb* b = f->TryGet<Sim::BounceBomb>(view->EntityRef());
    if (p == nullptr || b == nullptr) return;
    // Compares with the last count seen, so a jump from 0 to 2 between updates gives one bounce
    // effect, not two.
    if (b->BounceCount != bounceNumber_) SetBounceNumber(b->BounceCount);
    engine::Transform& t = model->GetTransform();
    if (b->BounceCount == 0) {
        arc_.Apply(t, lockstepview::ToDisplayFloat(b->LifeTime - p->Time), true);
        return;
    }
    // Each hop is half a sine wave over the last 0.5 of the remaining time. With 0.5 left the sine
    // is 0 and the height 0.5; with 0.25 left the sine is 1, giving 2.5 on the first bounce and
    // 1.5 on later ones; with 0 left it is back at about 0.5.
    const lockstep::FP half = lockstep::FP::FromRaw(32768);
    const lockstep::FP hop = lockstep::FPMath::Sin(lockstep::FP::FromRaw(205783) * ((half - p->Time) / half));  // 3.14
    const float h = lockstepview::ToDisplayFloat(hop);
    engine::Vector3 pos = t.LocalPosition();
    pos.y = b->BounceCount == 1 ? 0.5f + 2 * h : 0.5f + h;
    t.SetLocalPosition(pos);
    t.Rotate({700 * static_cast<float>(GetEngine().DeltaTime()), 0, 0});
}

// The explosion is copied before the base class releases the model it belongs to. It appears at
// the model's position, which includes the arc or hop height, with the view's position as the
// fallback.
void BounceBomb::OnEntityDestroyed(lockstepview::EntityView& view) {
    if (engine::GameObject* bomb = bombEffect_.Get()) {
        const engine::Vector3 at = projectileObject_ ? projectileObject_->GetTransform().Position() : GetTransform().Position();
        engine::GameObject& copy = GetEngine().Instantiate(*bomb);
        copy.GetTransform().SetPosition(at);
        copy.SetActive(true);
    }
    Projectile::OnEntityDestroyed(view);
    ViewSounds::PlayAt(kBlowSound, GetTransform().Position());
}

void BounceBomb::ResetState() {
    Projectile::ResetState();
    arc_ = {};
    smokeEffect_.Reset();
    bombEffect_.Reset();
    shootSound_.Stop();  // it follows the view object, which stays for the next shot
    shootSound_ = {};
    bounceNumber_ = 0;
    shootPlayed_ = false;
}

// ---- TurtleBomb ---------------------------------------------------------------------------------

void TurtleBomb::Initialize(const Sim::Frame& f) {
    bounceNumber_ = 0;
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr) return;
    const Sim::Projectile* p = f.TryGet<Sim::Projectile>(view->EntityRef());
    const Sim::TurtleBomb* b = f.TryGet<Sim::TurtleBomb>(view->EntityRef());
    if (p == nullptr || b == nullptr) return;
    // Drops the fraction of the fixed-point value: 1.5 becomes 1 and 0.5 becomes 0. It is kept to
    // choose the blow sound once the entity is gone.
    subValue_ = static_cast<std::int32_t>(p->SubValue.RawValue / lockstep::FP::RawOne);
    arc_.Init(Gravity, b->LifeTime, p->Velocity);
    source_ = p->Source;
    if (f.TryGet<Sim::Player>(p->Source) == nullptr) return;
    const std::string_view name = p->SubValue.RawValue == lockstep::FP::RawOne ? "ZazivurovSkill1_2" : "ZazivurovSkill1_1";
    ReleaseModel();
    OnProjectileInstantiated(f, FetchModel(PilotSkinReplaced(f, p->Source, name)));
}

void TurtleBomb::OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) {
    Projectile::OnProjectileInstantiated(f, go);
    if (engine::GameObject* model = projectileObject_.Get()) arc_.Apply(model->GetTransform(), 0, false);
}

void TurtleBomb::SetBounceNumber(std::int32_t value) {
    bounceNumber_ = value;
    if (value != 1) return;
    if (const Sim::Frame* f = Predicted()) ViewSounds::PlaySkinSoundAt(*f, source_, "Zazivurov_Skill_01_Bounce", GetTransform().Position());
}

// Follows the arc until the first bounce and then slides at height 0. The arc is applied without
// pitch, so the spin added at the end of each update is the one rotation this method writes;
// scaling it by the frame time keeps its speed independent of the frame rate.
void TurtleBomb::UpdateProjectile() {
    engine::GameObject* model = projectileObject_.Get();
    const Sim::Frame* f = Predicted();
    const lockstepview::EntityView* view = entityView_.Get();
    if (model == nullptr || f == nullptr || view == nullptr) return;
    const Sim::Projectile* p = f->TryGet<Sim::Projectile>(view->EntityRef());
    const Sim::TurtleBomb* b = f->TryGet<Sim::TurtleBomb>(view->EntityRef());
    if (p == nullptr || b == nullptr) return;
    if (b->BounceCount != bounceNumber_) SetBounceNumber(b->BounceCount);
    engine::Transform& t = model->GetTransform();
    if (b->BounceCount == 0) {
        arc_.Apply(t, lockstepview::ToDisplayFloat(b->LifeTime - p->Time), false);
    } else {
        engine::Vector3 pos = t.LocalPosition();
        pos.y = 0;
        t.SetLocalPosition(pos);
    }
    t.Rotate({0, 600 * static_cast<float>(GetEngine().DeltaTime()), 0});
}

void TurtleBomb::OnEntityDestroyed(lockstepview::EntityView& view) {
    Projectile::OnEntityDestroyed(view);
    if (const Sim::Frame* f = Predicted())
        ViewSounds::PlaySkinSoundAt(*f, source_, subValue_ != 0 ? "Zazivurov_Skill_01_Blow_Enhanced" : "Zazivurov_Skill_01_Blow_Normal",
                                    GetTransform().Position());
}

void TurtleBomb::ResetState() {
    Projectile::ResetState();
    arc_ = {};
    source_ = {};
    subValue_ = 0;
    bounceNumber_ = 0;
}

// ---- VampireBoomerang ---------------------------------------------------------------------------

void VampireBoomerang::SetAnimation(AnimationState state) {
    if (engine::Animator* a = animator_.Get()) a->SetInteger("State", static_cast<int>(state));
    currentState_ = state;
}

void VampireBoomerang::Initialize(const Sim::Frame& f) {
    currentState_ = AnimationState::Shoot;
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr) return;
    if (const Sim::Projectile* p = f.TryGet<Sim::Projectile>(view->EntityRef()); p && f.TryGet<Sim::Player>(p->Source)) {
        ReleaseModel();
        OnProjectileInstantiated(f, FetchModel(PilotSkinReplaced(f, p->Source, "VampireSkill")));
    }
    // The search covers the view object's children, so client data and an animator already under
    // the view are found even when the source is no player and no model was fetched above.
    clientData_ = GetGameObject().GetComponentInChildren<ProjectileClientData>(true);
    if (ProjectileClientData* data = clientData_.Get(); data && entityView_) data->PlayEnableEffect(*entityView_);
    if (!animator_) animator_ = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    // Sent without a comparison: UpdateProjectile reports changes alone, and the member already
    // holds Shoot, so the animator would not otherwise be told its first state.
    SetAnimation(currentState_);
}

void VampireBoomerang::ResetState() {
    Projectile::ResetState();
    animator_.Reset();  // the last model's
    currentState_ = AnimationState::Idle;
}

void VampireBoomerang::UpdateProjectile() {
    const Sim::Frame* f = BoundFrame();
    const lockstepview::EntityView* view = entityView_.Get();
    if (f == nullptr || view == nullptr) return;
    const Sim::Projectile* p = f->TryGet<Sim::Projectile>(view->EntityRef());
    if (p == nullptr) return;
    AnimationState next = currentState_;
    switch (p->ExtraType) {
        case Sim::ExtraType::VampireBat_Redirect: next = AnimationState::Return; break;
        case Sim::ExtraType::VampireBat_Wait: next = AnimationState::Idle; break;
        case Sim::ExtraType::VampireBat_Direct: next = AnimationState::Shoot; break;
        // Other extra types leave the running animation untouched.
        default: return;
    }
    if (next != currentState_) SetAnimation(next);
}

// ---- DoomBreathProjectile -----------------------------------------------------------------------

void DoomBreathProjectile::OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) {
    Projectile::OnProjectileInstantiated(f, go);
    engine::GameObject* model = projectileObject_.Get();
    lockstepview::EntityView* view = entityView_.Get();
    if (model == nullptr || view == nullptr) return;
    model->GetTransform().SetLocalPosition({0, 0, 0});
    // Set once a model is really in place; it decides whether the end of the entity fades the
    // flame out or takes the base class's plain release.
    breathing_ = true;
}

// The breathing branch skips the base class on purpose of the fade: releasing the model here would
// cut the flame off at once.
void DoomBreathProjectile::OnEntityDestroyed(lockstepview::EntityView& view) {
    if (breathing_)
        OnBreathEnded();
    else
        Projectile::OnEntityDestroyed(view);
}

void DoomBreathProjectile::ResetState() {
    Projectile::ResetState();
    breathing_ = false;
}

void DoomBreathProjectile::OnBreathEnded() {
    engine::GameObject* model = projectileObject_.Get();
    if (model == nullptr) return;
    AutoDestroyWithEmission* fade = model->GetComponentInChildren<AutoDestroyWithEmission>(true);
    if (fade == nullptr) {
        // Nothing would end a flame left behind: back to the pool at once.
        ReleaseModel();
        return;
    }
    fade->Stop();
    // The position is read from the view and written back after the parent is removed, so the
    // flame stays where the breath ended instead of depending on its old local placement.
    const engine::Vector3 at = GetTransform().Position();
    model->SetParent(nullptr, false);
    model->GetTransform().SetPosition(at);
    // Gives up the model without releasing it. The ResetState that follows then finds nothing to
    // return to the pool, and the detached flame can finish by itself.
    projectileObject_.Reset();
    clientData_.Reset();
}

// ---- MummySkillBandage --------------------------------------------------------------------------

void MummySkillBandage::SetTarget(lockstepview::EntityView& target, float offset) {
    engine::Transform& self = GetTransform();
    engine::GameObject* tip = BandageTipGrow.Get();
    if (tip != nullptr) {
        tip->SetParent(&target.GetGameObject(), false);
        tip->GetTransform().SetLocalPosition(self.LocalPosition() + engine::Vector3{0, 0, offset});
    }
    self.LookAt(target.GetTransform());
    engine::Vector3 e = self.LocalEulerAngles();
    // Clearing the x angle keeps the bandage level when the target's origin is higher or lower.
    // The tip copies the rotation afterwards, so it gets the levelled one.
    e.x = 0;
    self.SetLocalEulerAngles(e);
    if (tip != nullptr) tip->GetTransform().SetRotation(self.LocalRotation());
    // Must come before target_ and destroyed_ are overwritten, as both are needed to remove the
    // old subscription; otherwise the end of a former target would still destroy this bandage.
    if (lockstepview::EntityView* old = target_.Get()) old->OnEntityDestroyed.Unsubscribe(destroyed_);
    target_ = &target;
    destroyed_ = target.OnEntityDestroyed.Subscribe([this](lockstepview::EntityView&) { engine::Destroy(&GetGameObject()); });
}

// The target can outlive the bandage, and its event would then call a lambda holding a dead
// pointer, so the subscription is removed first.
void MummySkillBandage::OnDestroy() {
    if (lockstepview::EntityView* target = target_.Get()) target->OnEntityDestroyed.Unsubscribe(destroyed_);
    // The tip hangs under the target's view: it goes with the bandage.
    if (engine::GameObject* tip = BandageTipGrow.Get(); tip && !tip->IsChildOf(GetGameObject())) engine::Destroy(tip);
}
