/*
 * Implements the view scripts that show simulation sub-objects as models, effects, decals and
 * sounds. OnInit reads the sub-object, usually looks up the source pilot's skin, and fetches what
 * is to be shown under the view; OnUpdate, where present, follows a change of owner or visibility.
 * OnEntityDestroyed ends what should stop with the entity. Because view objects are reused,
 * ResetState has to give back or destroy whatever the script still holds and clear its references,
 * or the next entity would start with the last one's effects. Overrides call their base version so
 * that its own clean-up runs too.
 */
#include "client/Game/SubObject/SubObjects.h"

#include "client/Common/LifetimeComponents.h"
#include "client/Game/Character.h"
#include "client/Game/Effect/AreaOfEffectIndicator.h"
#include "client/Game/Effect/LineRendererLinker.h"
#include "client/Game/EffectController.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/Projectile/Projectile.h"
#include "client/Game/Projectile/ViewSounds.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "platform/base/Log.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/abilities/Pilots.h"
#include "sim/combat/CharacterOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using lockstepview::ToDisplayFloat;

namespace {


// Null both when the entity has no view and when its view carries no Character, so callers need
// one check for the two cases.
Character* CharacterView(lockstep::EntityRef entity) {
    lockstepview::EntityView* view = SubObjectViews::ViewOf(entity);
    return view ? view->GetGameObject().GetComponent<Character>() : nullptr;
}

}  // namespace

// ---- range circles ------------------------------------------------------------------------------

void SubObjectRangeCircle::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    (void)f;
    // The life and the radius come from the subclass through the two virtual methods. Without a
    // circle object they are not asked for.
    if (engine::GameObject* range = ShowCircularFillingRange(GetTransform())) InitCircularFillingRange(*range, RangeLifeTime(s), RangeRadius(s), s.Source);
}

// This type takes both values from the sub-object itself, so the simulation decides the size and
// duration of each circle.
float SubObject_CircularFillingRange::RangeLifeTime(const Sim::SubObject& s) const { return ToDisplayFloat(s.LifeTime); }
float SubObject_CircularFillingRange::RangeRadius(const Sim::SubObject& s) const { return ToDisplayFloat(s.SubValue); }

float SubObject_HumanoidSkill1Missile::RangeLifeTime(const Sim::SubObject&) const { return ToDisplayFloat(Sim::Pilots::Humanoid::Q_DelayBeforeImpact); }
// The constant is doubled on its way to the circle: an area value of 3 is passed on as 6. The two
// mines below do the same.
float SubObject_HumanoidSkill1Missile::RangeRadius(const Sim::SubObject&) const { return 2 * ToDisplayFloat(Sim::Pilots::Humanoid::Q_Missile_AOE); }

float SubObject_ZazivUrovCluster::RangeLifeTime(const Sim::SubObject&) const {
    // The circle spans both phases, setup and active time. With a setup of 1 and an active time of
    // 5 it would last 6.
    return ToDisplayFloat(Sim::Pilots::Zazivurov::ClusterBombSetupTime + Sim::Pilots::Zazivurov::ClusterBombActiveTime);
}
float SubObject_ZazivUrovCluster::RangeRadius(const Sim::SubObject&) const { return 2 * ToDisplayFloat(Sim::Pilots::Zazivurov::ClusterBombRange); }
float SubObject_ZazivUrovTrap::RangeLifeTime(const Sim::SubObject&) const {
    return ToDisplayFloat(Sim::Pilots::Zazivurov::TrapSetupTime + Sim::Pilots::Zazivurov::TrapActiveTime);
}
float SubObject_ZazivUrovTrap::RangeRadius(const Sim::SubObject&) const { return 2 * ToDisplayFloat(Sim::Pilots::Zazivurov::TrapBombRange); }

// Without a skin nothing is set up, neither the model nor the circle, and source_ keeps its
// cleared value.
void SubObjectZazivurovMine::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    const auto skin = SubObjectViews::PilotSkin(f, s.Source);
    if (!skin) return;
    source_ = s.Source;
    const std::string name = ViewSounds::ReplacedProjectile(*skin, ModelName());
    // Lets go of the model already held before the new one is set, so a reused view does not carry
    // two.
    ReleasePrefab();
    SetPrefab(InstancePool::Fetch(ViewSounds::ProjectilePath(name), InstancePool::Category::Ingame, &GetGameObject()));
    if (engine::GameObject* model = Prefab(); model && TurnsByAngle()) {
        // Only the turn about y is replaced; x and z keep the tilt the model came with.
        engine::Vector3 e = model->GetTransform().LocalEulerAngles();
        e.y = ToDisplayFloat(s.Angle);
        model->GetTransform().SetLocalEulerAngles(e);
    }
    SubObjectRangeCircle::OnInit(f, s);
}

// This callback receives no sub-object data, so the sound relies on source_ as stored by OnInit.
// It is played at a position rather than attached to the view. Without a predicted frame there is
// no sound.
void SubObjectZazivurovMine::OnEntityDestroyed(lockstepview::EntityView& view) {
    SubObjectBase::OnEntityDestroyed(view);
    if (const Sim::Frame* f = MatchViewHub::Current().PredictedFrame()) ViewSounds::PlaySkinSoundAt(*f, source_, BlowSound(), GetTransform().Position());
}

void SubObjectZazivurovMine::ResetState() {
    SubObjectRangeCircle::ResetState();
    source_ = {};
}

// ---- fields that only sound ---------------------------------------------------------------------

void SubObjectSoundField::OnInit(const Sim::Frame&, const Sim::SubObject&) {
    if (const char* once = ActivateSound()) once_ = ViewSounds::PlayAttached(once, GetGameObject(), false);
    // A loop that is already held is kept, so running init again does not lay a second one over
    // it. The activation sound has no such check and starts at each init.
    if (!loop_) loop_ = ViewSounds::PlayAttached(LoopSound(), GetGameObject(), true);
}

// The loop ends with the entity, while the activation sound is not stopped here and may play out
// until ResetState.
void SubObjectSoundField::OnEntityDestroyed(lockstepview::EntityView& view) {
    loop_.Stop();
    loop_ = {};
    SubObjectBase::OnEntityDestroyed(view);
}

void SubObjectSoundField::ResetState() {
    SubObjectBase::ResetState();
    // Both follow the view object, which stays for the next field (a new view's went with it).
    once_.Stop();
    once_ = {};
    loop_.Stop();
    loop_ = {};
}

// ---- zones that follow their owner --------------------------------------------------------------

void SubObjectOwnerZone::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    owner_ = s.Source;
    if (const char* loop = LoopSound(); loop && !loop_) loop_ = ViewSounds::PlayAttached(loop, GetGameObject(), true);
    LoadZone(f);
}

// Swaps the zone effect for the one of the current owner's skin. The skin is checked first, so if
// it can't be found the effect shown so far stays in place.
void SubObjectOwnerZone::LoadZone(const Sim::Frame& f) {
    const auto skin = SubObjectViews::PilotSkin(f, owner_);
    if (!skin) return;
    engine::GameObject* previous = zone_.Get();
    InstancePool::ReleaseSafety(previous);
    engine::GameObject* zone = SubObjectViews::FetchEffect(SubObjectViews::EffectRow(EffectName(), *skin), GetGameObject());
    zone_ = zone;
    if (zone) zone->GetTransform().SetLocalScale(engine::Vector3::One());
}

void SubObjectOwnerZone::OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) {
    // The source can change while the zone lives. The effect is rebuilt just on such a change,
    // because fetching it again at each update would restart it.
    if (s.Source == owner_) return;
    owner_ = s.Source;
    LoadZone(f);
}

void SubObjectOwnerZone::OnEntityDestroyed(lockstepview::EntityView& view) {
    loop_.Stop();
    loop_ = {};
    SubObjectBase::OnEntityDestroyed(view);
}

// The zone effect is released here rather than in OnEntityDestroyed, which stops the sound alone.
// Clearing owner_ keeps the next entity from being compared with the old owner.
void SubObjectOwnerZone::ResetState() {
    SubObjectBase::ResetState();
    engine::GameObject* zone = zone_.Get();
    InstancePool::ReleaseSafety(zone);
    zone_.Reset();
    owner_ = {};
    loop_.Stop();
    loop_ = {};
}

// ---- decals -------------------------------------------------------------------------------------

void SubObjectDecal::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    const auto skin = SubObjectViews::PilotSkin(f, s.Source);
    if (!skin) return;
    // A decal still held is simply switched on again, without a new fetch. That is right only
    // while the skin is the same, hence the clean-up in ResetState.
    if (engine::GameObject* decal = decal_.Get()) {
        decal->SetActive(true);
        return;
    }
    decal_ = SubObjectViews::FetchEffectUnmanaged(SubObjectViews::EffectRow(EffectName(), *skin), GetGameObject());
}

void SubObjectDecal::ResetState() {
    SubObjectBase::ResetState();
    DestroyCopy(decal_);  // the next entity's decal may be another skin's
}

// ---- blood zone ---------------------------------------------------------------------------------

void SubObject_VampireBloodZone::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    const auto skin = SubObjectViews::PilotSkin(f, s.Source);
    if (!skin) return;
    engine::GameObject* effect = SubObjectViews::FetchEffect(SubObjectViews::EffectRow("Vampire_Skill_02_Active", *skin), GetGameObject());
    effect_ = effect;
    if (effect == nullptr) return;
    effect->GetTransform().SetLocalPosition({0, 0, 0});
    if (auto* indicator = effect->GetComponentInChildren<AreaOfEffectIndicator>(true)) indicator->ForceSetSourceEntity(s.Source);
}

// An effect that is visible is handed over to the world before the base clean-up, so that it can
// outlast the view. One that is inactive is not detached.
void SubObject_VampireBloodZone::OnEntityDestroyed(lockstepview::EntityView& view) {
    if (engine::GameObject* effect = effect_.Get(); effect && effect->ActiveInHierarchy()) {
        // The position is read before the parent is removed: false means the world position is not
        // kept, so the effect would otherwise jump to its local position, here the origin.
        const engine::Vector3 at = GetTransform().Position();
        effect->SetParent(nullptr, false);
        effect->GetTransform().SetPosition(at);
        // The zone fades on its own; a template without its own end is given one.
        if (effect->GetComponent<AutoDestroyWithLifetime>() == nullptr && effect->GetComponent<AutoDestroyWithEmission>() == nullptr)
            effect->AddComponent<AutoDestroyWithLifetime>().Lifetime = 1;
    }
    // Dropping the reference ends this script's claim, so a later ResetState cannot release the
    // effect while it is fading.
    effect_.Reset();
    SubObjectBase::OnEntityDestroyed(view);
}

void SubObject_VampireBloodZone::ResetState() {
    SubObjectBase::ResetState();
    engine::GameObject* effect = effect_.Get();
    // Releases the effect only while it still hangs under this view, as when a reset comes without
    // OnEntityDestroyed. A detached one ends through its own lifetime component.
    if (effect != nullptr && effect->IsChildOf(GetGameObject())) InstancePool::ReleaseSafety(effect);
    effect_.Reset();
}

// ---- laser beam ---------------------------------------------------------------------------------

void SubObject_HumanoidSkill2LaserBeam::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    source_ = s.Source;
    const auto skin = SubObjectViews::PilotSkin(f, s.Source);
    if (!skin) return;
    if (engine::GameObject* beam = laserBeam_.Get()) {
        beam->SetActive(true);
    } else {
        beam = SubObjectViews::FetchEffectUnmanaged(SubObjectViews::EffectRow("Humanoid_Skill_02_Begin", *skin), GetGameObject());
        laserBeam_ = beam;
        // Looked up once, when the beam is made; a beam that is reused keeps the linker found
        // then.
        if (beam) linker_ = beam->GetComponentInChildren<LineRendererLinker>(true);
    }
    auto* linker = static_cast<LineRendererLinker*>(linker_.Get());
    if (linker == nullptr) return;
    // If the source has no character view or no prefab root, From is left as it was, while To is
    // still set.
    if (Character* c = CharacterView(source_); c && c->PrefabRoot) linker->From = &c->PrefabRoot->GetTransform();
    linker->To = &GetTransform();
}

// The linker is part of the beam, so its reference has to go together with the beam's.
void SubObject_HumanoidSkill2LaserBeam::ResetState() {
    SubObjectBase::ResetState();
    DestroyCopy(laserBeam_);
    linker_.Reset();
    source_ = {};
}

// ---- effects through the effect controller ------------------------------------------------------

void SubObjectControllerEffect::CreateEffect(const char* name, std::optional<std::int32_t> skin, lockstep::EntityRef source) {
    EffectController* controller = EffectController::Instance();
    if (controller == nullptr) return;
    const auto& names = EffectController::CachedEffectNameToEnum();
    const auto it = names.find(name);
    if (it == names.end()) return;
    Effect* effect = controller->CreateUnmanagedEffect(&GetTransform(), it->second, 1, skin, true, 0);
    if (effect == nullptr) return;
    effect->SourceEntity = source;
    effect_ = effect;
}

// The reference is cleared after the effect is ended, so ResetState finds nothing and does not end
// it a second time. ResetState repeats the step for a view that is reset without this call.
void SubObjectControllerEffect::OnEntityDestroyed(lockstepview::EntityView& view) {
    if (Effect* effect = effect_.Get()) effect->EffectDestroy();
    effect_.Reset();
    SubObjectBase::OnEntityDestroyed(view);
}

void SubObjectControllerEffect::ResetState() {
    SubObjectBase::ResetState();
    if (Effect* effect = effect_.Get()) effect->EffectDestroy();
    effect_.Reset();
}

void SubObject_Orb::ResetState() {
    SubObjectControllerEffect::ResetState();
    sourceCharacter_.Reset();
}

// Needs a view of the source character; without one there is no effect, and OnUpdate leaves the
// visibility alone. Any type other than Kumiho_Orb gets the RockStar effect.
void SubObject_Orb::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    Character* source = CharacterView(s.Source);
    if (source == nullptr) return;
    sourceCharacter_ = source;
    CreateEffect(s.Type == Sim::SubObjectType::Kumiho_Orb ? "Kumiho_Skill_03_Idle" : "RockStar_Skill_02_Active", SubObjectViews::PilotSkin(f, s.Source),
                 s.Source);
}

// The orb is visible exactly when its source character is. Once the source is gone from the frame,
// the last visibility stays. The cast holds because OnInit stores nothing but a Character in that
// reference.
void SubObject_Orb::OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) {
    if (!f.Exists(s.Source)) {
        rk::Log::Warning("[OnUpdate] sourceCharacter is invalid");
        return;
    }
    if (auto* c = static_cast<Character*>(sourceCharacter_.Get())) Utilities::SetVisible(&GetGameObject(), c->IsVisible());
}

void SubObject_RockStarPassive::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    // The view is needed only as proof that the source is being shown; the effect itself is
    // attached to this object.
    if (SubObjectViews::ViewOf(s.Source) == nullptr) return;
    CreateEffect("RockStar_Skill_00_Active", SubObjectViews::PilotSkin(f, s.Source), s.Source);
}

void SubObject_MadDocSuicideDrone::OnInit(const Sim::Frame&, const Sim::SubObject& s) {
    IngamePilotModel* pilot = GetSourcePilotModel(s.Source);
    if (pilot == nullptr) return;
    // SubValue carries the drone's state as a fixed-point number. Dividing the raw value by RawOne
    // gives its whole part, so 12 stored as 12 * RawOne yields n = 12.
    const std::int32_t n = static_cast<std::int32_t>(s.SubValue.RawValue / lockstep::FP::RawOne);
    // From 11 on the drone sits on a target, which must have a character view. With n = 12 the
    // target is stored and the overheating attach effect is made; with n = 1 no target is needed.
    if (n >= 11) {
        Character* target = CharacterView(s.SubEntityRef1);
        if (target == nullptr) return;
        target_ = target;
    }
    const char* name = n == 1    ? "Maddoc_Skill01_OnGround_Normal"
                       : n == 2  ? "Maddoc_Skill01_OnGround_Overheating"
                       : n == 11 ? "Maddoc_Skill01_Attach_Normal"
                       : n == 12 ? "Maddoc_Skill01_Attach_Overheating"
                                 : nullptr;
    // Other values, such as 3, have no effect of their own and end here.
    if (name == nullptr) return;
    CreateEffect(name, pilot->SkinId(), s.Source);
}

void SubObject_MadDocSuicideDrone::ResetState() {
    SubObjectControllerEffect::ResetState();
    target_.Reset();
}

// Applies to attached drones, as target_ is empty for one on the ground. An attached drone must
// vanish with its target, or it would give away a hidden character.
void SubObject_MadDocSuicideDrone::OnUpdate(const Sim::Frame&, const Sim::SubObject&) {
    if (auto* target = static_cast<Character*>(target_.Get())) Utilities::SetVisible(&GetGameObject(), target->IsVisible());
}

// ---- viewer-limited -----------------------------------------------------------------------------

void SubObjectViewerLimited::OnUpdate(const Sim::Frame& f, const Sim::SubObject&) {
    const lockstep::EntityRef followed = MatchViewHub::Current().CurrentReference();
    if (followed == lockstep::EntityRef{}) {
        Utilities::SetVisible(&GetGameObject(), false);
        return;
    }
    const Sim::Player* player = f.TryGet<Sim::Player>(followed);
    if (player == nullptr) return;
    Utilities::SetVisible(&GetGameObject(), static_cast<std::int32_t>(player->PilotType) == ViewerPilot());
}

void SubObject_SajaSoul::OnInit(const Sim::Frame&, const Sim::SubObject&) {
    if (!soul_) soul_ = SubObjectViews::FetchEffect(SubObjectViews::EffectRow("Saja_Skill_03_Killmarker", 0), GetGameObject());
    // The marker is fetched at once but kept hidden, so that the begin effect is seen first.
    // ShowSoulLater switches it on after half a second.
    if (engine::GameObject* soul = soul_.Get()) soul->SetActive(false);
    if (engine::GameObject* begin = SubObjectViews::FetchEffect(SubObjectViews::EffectRow("Saja_Skill_03_Begin", 0), GetGameObject())) {
        begin->GetTransform().SetLocalPosition({0, 3, 0});
        begin->GetTransform().SetLocalScale(engine::Vector3::One());
    }
    StartRoutine(ShowSoulLater(), "SajaSoul");
}

void SubObject_SajaSoul::ResetState() {
    SubObjectViewerLimited::ResetState();  // its routine stopped there
    engine::GameObject* soul = soul_.Get();
    InstancePool::ReleaseSafety(soul);
    soul_.Reset();
}

// The marker is looked up after the wait, not before it, because it may have been released in
// between; then nothing happens.
engine::Routine SubObject_SajaSoul::ShowSoulLater() {
    co_await engine::WaitForSeconds(0.5);
    if (engine::GameObject* soul = soul_.Get()) soul->SetActive(true);
}

// ---- Kumiho fox ---------------------------------------------------------------------------------

void SubObject_KumihoFox::OnCreate() {
    if (engine::GameObject* guide = guideEffectPrefab.Get()) {
        guideTurn_ = guide->GetTransform().LocalRotation();
        guideActive_ = guide->ActiveSelf();
    }
    SubObjectBase::OnCreate();
}

void SubObject_KumihoFox::ResetState() {
    SubObjectBase::ResetState();
    engine::GameObject* fire = fireEffectPrefab_.Get();
    InstancePool::ReleaseSafety(fire);
    fireEffectPrefab_.Reset();
    if (engine::GameObject* guide = guideEffectPrefab.Get()) {  // as in the template
        guide->GetTransform().SetLocalRotation(guideTurn_);
        guide->SetActive(guideActive_);
    }
}

void SubObject_KumihoFox::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    const auto skin = SubObjectViews::PilotSkin(f, s.Source);
    if (!skin) return;
    fireEffectPrefab_ = SubObjectViews::FetchEffect(SubObjectViews::EffectRow("Kumiho_Skill_01_Begin", *skin), GetGameObject());
    const lockstep::EntityRef followed = MatchViewHub::Current().CurrentReference();
    const Sim::Character* source = f.TryGet<Sim::Character>(s.Source);
    const Sim::Character* viewer = f.TryGet<Sim::Character>(followed);
    engine::GameObject* guide = guideEffectPrefab.Get();
    // If the source or the viewer has no Character in the frame, the guide keeps the pose and the
    // flag it had from the template.
    if (source == nullptr || viewer == nullptr || guide == nullptr) return;
    engine::Vector3 e = guide->GetTransform().LocalEulerAngles();
    // The angle is in radians and runs the opposite way to the view's turn about y: half of pi
    // becomes -90 degrees.
    e.y = -ToDisplayFloat(s.Angle * lockstep::FP::Rad2Deg);
    guide->GetTransform().SetLocalEulerAngles(e);
    const bool enemy = Sim::IsEnemyTeam(*viewer, source->Team);
    // The guide is for the fox's owner and the owner's side. An ally's fox gives enemy = false and
    // shows it, another team's hides it, and the second test shows the viewer's own in any case.
    guide->SetActive(!enemy || s.Source == followed);
}

void SubObject_KumihoFox::OnEntityDestroyed(lockstepview::EntityView& view) {
    engine::GameObject* fire = fireEffectPrefab_.Get();
    InstancePool::ReleaseSafety(fire);
    fireEffectPrefab_.Reset();
    SubObjectBase::OnEntityDestroyed(view);
}

// ---- Mummy bandage ------------------------------------------------------------------------------

void SubObject_MummySkill2Bandage::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    lockstepview::EntityView* target = SubObjectViews::ViewOf(s.SubEntityRef1);
    const auto skin = SubObjectViews::PilotSkin(f, s.Source);
    if (target == nullptr || !skin) return;
    std::string name = "MummySkillBandage";
    const SkinTableRow* row = nullptr;
    // The skin's own bandage is used only if its row is marked as changing effects; with no table
    // or no row the default name stands.
    if (const auto& skins = Tables::Skin(); skins && skins->TryGetById(*skin, row) && row != nullptr && row->IsChangeFX)
        name = ViewSounds::ReplacedProjectile(*skin, name);
    engine::GameObject* bandage = InstancePool::FetchUnmanaged(ViewSounds::ProjectilePath(name), &GetGameObject());
    bandage_ = bandage;
    if (bandage == nullptr) return;
    // The script on the bandage needs the target's view, which is why OnInit leaves early when
    // there is none.
    if (auto* script = bandage->GetComponent<MummySkillBandage>()) script->SetTarget(*target, ToDisplayFloat(s.SubValue));
}

void SubObject_MummySkill2Bandage::ResetState() {
    SubObjectBase::ResetState();
    // The bandage was fetched unmanaged, so it is destroyed here instead of being released to the
    // pool.
    DestroyCopy(bandage_);
}
