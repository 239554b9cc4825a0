/*
 * Runs the sub-object views that remember something between frames. OnInit picks models, effects
 * and sounds by the owner's skin, and OnUpdate compares the simulation's state with what the view
 * last showed to drive heights, animations, sounds, shadows and gauges. ResetState gives back what
 * was fetched and restores the template's own parts, so the same view can serve another entity. A
 * missing table row, skin or model makes OnInit leave parts empty, and the later methods test for
 * that before using them.
 */
#include "client/Game/SubObject/StatefulSubObjects.h"

#include <algorithm>
#include <random>

#include "client/Common/LifetimeComponents.h"
#include "client/Game/Character.h"
#include "client/Game/MatchViewHub.h"
#include "client/Game/Projectile/ViewSounds.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Model/Ingame/IngameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/System/Utilities/Paths.h"
#include "platform/engine/Engine.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/abilities/Pilots.h"
#include "sim/combat/CharacterOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "tables/SkillTables.h"
#include "tables/SoundTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using lockstepview::ToDisplayFloat;

namespace {

// Used for any fixed-point value shown on screen, including distances, scales and the turret's
// gauge, not just times.
float Seconds(lockstep::FP v) { return ToDisplayFloat(v); }

// Null when the entity has no view, the view is not a character, or the character has no model at
// the moment.
engine::GameObject* ModelRootOf(lockstep::EntityRef entity) {
    lockstepview::EntityView* view = SubObjectViews::ViewOf(entity);
    Character* c = view ? view->GetGameObject().GetComponent<Character>() : nullptr;
    return c ? c->PrefabRoot.Get() : nullptr;
}

// The projectile model path of a skill's projectile row under the skin: its replacement, else
// the fallback name; empty without the rows.
std::string SkillModelPath(std::int32_t skillId, std::int32_t skin, const char* fallback) {
    const auto& skills = Tables::Skill();
    const auto& projectiles = Tables::Projectile();
    const SkillTableRow* skill = skills ? skills->GetBySkillID(skillId) : nullptr;
    // Goes from the skill row to its ProjectileID and from there to the projectile row.
    const ProjectileTableRow* row = skill && projectiles ? (*projectiles)[skill->ProjectileID] : nullptr;
    if (row == nullptr) return {};
    std::string replaced;
    const auto& skins = Tables::Skin();
    // The replacement is looked up by the row's own prefab name, but without one the path is built
    // from `fallback`, not from that name.
    if (skins && SkinTableExtension::TryGetReplacedProjectile(*skins, skin, row->PrefabName, replaced)) return ViewSounds::ProjectilePath(replaced);
    return ViewSounds::ProjectilePath(fallback);
}

// The unit's skin, or the pilot's default skin when the skin has no row.
std::int32_t SkinOrDefault(std::int32_t skin, std::int32_t pilot) {
    const auto& skins = Tables::Skin();
    const SkinTableRow* row = nullptr;
    // The row is only a test that the skin exists. The turret passes -1 to ask for the pilot's
    // default.
    if (skins && skins->TryGetById(skin, row) && row != nullptr) return skin;
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* p = pilots ? pilots->GetByUnitId(pilot) : nullptr;
    // With no pilot row either, the given skin comes back unchanged, so callers can't assume that
    // the result has a row.
    return p ? p->DefaultSkinId : skin;
}

std::string SoundPathWithSkin(std::int32_t skin, const char* name) {
    const auto& table = Tables::SkinSound();
    const SkinSoundTableRow* row = table ? SkinSoundTableExtension::GetRowWithSkin(*table, skin, name) : nullptr;
    // A row path "A/B" becomes "Audios/A/B.ogg". A missing row or an empty path gives an empty
    // string, which PlayAuidoSource takes as no sound.
    return row && !row->SoundPath.empty() ? "Audios/" + row->SoundPath + ".ogg" : std::string();
}

void Play2D(const std::string& path) {
    auto clip = ViewSounds::Clip(path);
    if (!clip) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(std::move(clip), 1, MixerType::Sfx2D, 0, false);
}

}  // namespace

// ---- Kusarigama ---------------------------------------------------------------------------------

float SubObject_NinjaSkill1Kusarigama::HotValue(float d) {
    const float maximum = Seconds(Sim::Pilots::Ninja::Q_MaximumRange);
    // Rises in a straight line from 0 at the critical range to 1 at the maximum: with a range from
    // 4 to 8, a distance of 6 gives 0.5. It is not clamped at the top, so a longer chain gives
    // more than 1.
    return d >= minimumCriticalRange ? (d - minimumCriticalRange) / (maximum - minimumCriticalRange) : 0;
}

void SubObject_NinjaSkill1Kusarigama::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    source_ = s.Source;
    const auto skin = SubObjectViews::PilotSkin(f, s.Source);
    // Leaving here or at the empty path below also leaves the linker unset, and OnUpdate then does
    // nothing.
    if (!skin) return;
    const std::string path = SkillModelPath(11701, *skin, "NinjaSkill1");
    if (path.empty()) return;
    // This copy is fetched unmanaged, so ResetState hands it to DestroyCopy instead of releasing
    // it to a pool.
    if (engine::GameObject* chain = InstancePool::FetchUnmanaged(path, &GetGameObject())) {
        kusarigama_ = chain;
        chain->SetActive(true);
        // The `true` includes inactive children, so systems that are already off are listed as
        // well.
        for (engine::ParticleSystem* ps : chain->GetComponentsInChildren<engine::ParticleSystem>(true)) {
            particleSystems_.emplace_back(ps);
            ps->GetGameObject().SetActive(false);
        }
        chain->GetTransform().SetLocalScale(engine::Vector3::One());
    }
    // The ends are bound once per use of the view. ResetState clears the linker, which lets the
    // next init bind it to new entities.
    if (lineRendererLinker_) return;
    LineRendererLinker* linker = GetGameObject().GetComponentInChildren<LineRendererLinker>(true);
    if (linker == nullptr) return;
    lineRendererLinker_ = linker;
    // A train has no character model, so the chain starts at its view's own transform; any other
    // target needs a character's model root. If neither is found the end stays unset and OnUpdate
    // leaves the heat alone.
    if (f.TryGet<Sim::Train>(s.SubEntityRef1) != nullptr) {
        if (lockstepview::EntityView* car = SubObjectViews::ViewOf(s.SubEntityRef1)) linker->From = &car->GetTransform();
    } else if (engine::GameObject* root = ModelRootOf(s.SubEntityRef1)) {
        linker->From = &root->GetTransform();
    }
    if (engine::GameObject* root = ModelRootOf(s.Source)) linker->To = &root->GetTransform();
}

void SubObject_NinjaSkill1Kusarigama::ResetState() {
    SubObjectBase::ResetState();
    DestroyCopy(kusarigama_);
    particleSystems_.clear();
    if (LineRendererLinker* linker = lineRendererLinker_.Get()) {  // the template's chain, found again at the next init
        linker->From.Reset();
        linker->To.Reset();
        linker->LastFromPosition = linker->LastToPosition = {};
        if (engine::LineRenderer* line = linker->LineRenderer.Get()) {
            line->SetPositions({});
            // OnUpdate writes the heat into this line's own material. Copying the shared
            // material's value back keeps the next chain from starting with the last one's glow.
            const auto shared = line->SharedMaterial();
            if (const auto own = line->GetMaterial(); own && shared) own->SetFloat(Hot, shared->GetFloat(Hot));
        }
    }
    lineRendererLinker_.Reset();
    source_ = {};
}

void SubObject_NinjaSkill1Kusarigama::OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) {
    LineRendererLinker* linker = lineRendererLinker_.Get();
    if (linker == nullptr || !f.Exists(s.SubEntityRef1) || !f.Exists(s.Source)) return;
    engine::Transform* from = linker->From.Get();
    engine::Transform* to = linker->To.Get();
    if (from == nullptr || to == nullptr) return;
    engine::LineRenderer* line = linker->LineRenderer.Get();
    if (line == nullptr) return;
    // Measured between the transforms on screen, not the simulation's positions, so the heat
    // matches the length of chain the player sees.
    const float d = engine::Vector3::Distance(from->Position(), to->Position());
    if (auto m = line->GetMaterial()) m->SetFloat(Hot, HotValue(d));
}

// ---- caltrop ------------------------------------------------------------------------------------

std::function<float()>& SubObject_NinjaSkill2Caltrop::RandomYaw() {
    // Returned by reference, so a caller can assign another function, such as one with a fixed
    // angle, and every later caltrop uses it. The default seeds its generator once and gives
    // angles from 0 up to 360 degrees.
    static std::function<float()> pick = [] {
        static std::mt19937 engine{std::random_device{}()};
        return std::uniform_real_distribution<float>(0, 360)(engine);
    };
    return pick;
}

void SubObject_NinjaSkill2Caltrop::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    const Sim::Player* player = f.TryGet<Sim::Player>(s.Source);
    const auto skin = SubObjectViews::PilotSkin(f, s.Source);
    // Without a player or skin the shadow is not set up either, and OnUpdate stops at its first
    // check.
    if (player == nullptr || !skin) return;
    const std::string path = SkillModelPath(player->PilotSkill2.ID, *skin, "NinjaSkill2");
    if (path.empty()) return;
    // The model from an earlier init goes back first; otherwise a second init would leave two
    // under the view.
    ReleasePrefab();
    engine::GameObject* model = InstancePool::Fetch(path, InstancePool::Category::Ingame, &GetGameObject());
    SetPrefab(model);
    if (model != nullptr) {
        model->GetTransform().SetLocalEulerAngles({0, RandomYaw()(), 0});
        model->GetTransform().SetPosition(GetTransform().Position());
        if (const auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(entityView_->EntityRef())) {
            // The scale grows in proportion to the collider's radius, so a caltrop with twice the
            // radius is drawn twice as large on all three axes.
            const float scale = Seconds(collider->Shape.Radius / lockstep::FP::FromRaw(58977));
            model->GetTransform().SetLocalScale({scale, scale, scale});
        }
    }
    shadow_.Init(GetGameObject(), f, s.Source);
}

void SubObject_NinjaSkill2Caltrop::ResetState() {
    SubObjectBase::ResetState();
    shadow_.Reset();
}

void SubObject_NinjaSkill2Caltrop::OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) {
    if (!shadow_.sprite || !shadow_.Refresh(f)) return;
    const lockstepview::EntityView* view = entityView_.Get();
    if (view == nullptr || s.SubEntityRef1 == lockstep::EntityRef{}) return;
    const lockstep::Transform2D* anchor = f.TryGet<lockstep::Transform2D>(s.SubEntityRef1);
    const lockstep::Transform2D* self = f.TryGet<lockstep::Transform2D>(view->EntityRef());
    if (anchor == nullptr || self == nullptr) return;
    float height = 0;
    // A zero SubSize would be a division by zero below; the caltrop then stays at height 0.
    if (s.SubSize.RawValue != 0) {
        const lockstep::FP d = lockstep::FPVector2::Distance(anchor->Position, self->Position);
        // Half a sine wave over the distance from the anchor, with SubSize as the full length.
        // With SubSize 6, a distance of 1 gives 0.4, 3 gives the peak of 0.8 and 6 gives 0. Just
        // past the end the sine turns negative, and max() keeps the caltrop from sinking below the
        // ground.
        height = std::max(0.0f, 0.8f * Seconds(lockstep::FPMath::Sin(lockstep::FP::Pi * (d / s.SubSize))));
    }
    engine::Vector3 p = GetTransform().LocalPosition();
    p.y = height;
    GetTransform().SetLocalPosition(p);
}

// ---- Dokkaebi wisp ------------------------------------------------------------------------------

void SubObject_DokkaebiWisp::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    IngamePilotModel* pilot = GetSourcePilotModel(s.Source);
    if (pilot == nullptr) return;
    const std::int32_t skin = SkinOrDefault(pilot->SkinId(), 128);
    // Both effects are fetched at the start, so landing only switches between them. The ground
    // effect stays off until then.
    engine::GameObject* create = SubObjectViews::FetchEffect(SubObjectViews::EffectRow("Dokkaebi_Skill01_Projectile", skin), GetGameObject());
    engine::GameObject* wait = SubObjectViews::FetchEffect(SubObjectViews::EffectRow("Dokkaebi_Skill01_Onground", skin), GetGameObject());
    createEffect_ = create;
    waitEffect_ = wait;
    if (create) create->GetTransform().SetLocalPosition({0, 0, 0});
    if (wait) {
        wait->GetTransform().SetLocalPosition({0, 0, 0});
        wait->SetActive(false);
    }
    shadow_.Init(GetGameObject(), f, s.Source);
    // SubTime counts down, so its value at init is the length of the flight; OnUpdate subtracts
    // what is left to get the time flown.
    totalTime_ = Seconds(s.SubTime);
    // A flight lasting the full Wisp_MoveTime peaks at 8 and shorter ones at a proportional
    // height, so half the time peaks at 4.
    maxHeight_ = totalTime_ / Seconds(Sim::Pilots::Dokkaebi::Wisp_MoveTime) * 8;
}

void SubObject_DokkaebiWisp::ResetState() {
    SubObjectBase::ResetState();
    for (engine::Ref<engine::GameObject>* effect : {&createEffect_, &waitEffect_}) {
        engine::GameObject* e = effect->Get();
        InstancePool::ReleaseSafety(e);
        effect->Reset();
    }
    shadow_.Reset();
    totalTime_ = maxHeight_ = 0;
}

float SubObject_DokkaebiWisp::CalculateHeight(float t) const {
    if (t < 0) return startY;
    if (t > totalTime_ || totalTime_ <= 0) return endY;  // a flight of no length has landed
    const float u = t / totalTime_;
    const float b = startY + std::clamp(u, 0.0f, 1.0f) * (endY - startY);
    // The factor in brackets is 0 at both ends and 1 halfway, so it lifts the straight line b from
    // startY to endY into an arc that touches maxHeight_ in the middle. With both ends at 0 and a
    // maximum of 8, a quarter of the flight gives 6 and half gives 8.
    return b + (1 - 4 * (u - 0.5f) * (u - 0.5f)) * (maxHeight_ - b);
}

void SubObject_DokkaebiWisp::OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) {
    if (!shadow_.Refresh(f)) return;
    // The flight ends when SubTime reaches zero. From then on the flying effect is off, and the
    // ground effect and the shadow are on.
    const bool flying = s.SubTime.RawValue > 0;
    if (engine::GameObject* create = createEffect_.Get()) {
        create->SetActive(flying);
        engine::Vector3 p = create->GetTransform().LocalPosition();
        p.y = CalculateHeight(totalTime_ - Seconds(s.SubTime));
        create->GetTransform().SetLocalPosition(p);
    }
    if (engine::GameObject* wait = waitEffect_.Get()) wait->SetActive(!flying);
    if (engine::SpriteRenderer* shadow = shadow_.sprite.Get()) shadow->enabled = !flying;
}

// ---- Dryad turret -------------------------------------------------------------------------------

std::string SubObject_DryadTurret::TurretPath(std::int32_t skin) {
    const auto path = Paths::PilotIngame(124, skin);
    if (!path) return {};
    std::string p = *path;
    // Swaps the first "InGame" in the pilot's model path, so "A_InGame_1" becomes
    // "A_SkillObj_02_1". A path without it is returned as it is.
    if (const auto at = p.find("InGame"); at != std::string::npos) p.replace(at, 6, "SkillObj_02");
    return p;
}

void SubObject_DryadTurret::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    IngamePilotModel* pilot = GetSourcePilotModel(s.Source);
    if (pilot == nullptr) return;
    std::int32_t skin = SkinOrDefault(pilot->SkinId(), 124);
    const SkinTableRow* row = nullptr;
    const auto& skins = Tables::Skin();
    // Only a skin whose SkinNumber is 81 keeps its own turret; all others fall back to the pilot's
    // default. The sounds below use the same resulting skin.
    if (!(skins && skins->TryGetById(skin, row) && row != nullptr && row->SkinNumber == 81)) skin = SkinOrDefault(-1, 124);
    const std::string path = TurretPath(skin);
    if (engine::GameObject* turret = path.empty() ? nullptr : InstancePool::FetchUnmanaged(path, &GetGameObject())) {
        turret_ = turret;
        animator_ = turret->GetComponentInChildren<engine::Animator>(true);
    }
    currentState_ = -1;
    summonSfxPath_ = SoundPathWithSkin(skin, "Dryad_Skill_02_Summon");
    unsummonSfxPath_ = SoundPathWithSkin(skin, "Dryad_Skill_02_Unsummon");
    // The gauge is fetched only when none is held, and hidden until OnUpdate reads a value above
    // zero.
    if (gauge_ == nullptr) {
        gauge_ = HudRegistry::Fetch<ILootingGauge>(nullptr);
        if (gauge_) gauge_->Object().SetActive(false);
    }
    Play2D(summonSfxPath_);
    shadow_.Init(GetGameObject(), f, s.Source);
}

void SubObject_DryadTurret::OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) {
    (void)s;
    const lockstepview::EntityView* view = entityView_.Get();
    const Sim::DryadTurret* turret = view ? f.TryGet<Sim::DryadTurret>(view->EntityRef()) : nullptr;
    if (turret == nullptr) return;
    if (gauge_ != nullptr) {
        const float fill = Seconds(turret->Gauge);
        gauge_->Object().SetActive(fill > 0);
        gauge_->SetFillAmount(fill);
        gauge_->Object().GetTransform().SetPosition(GetTransform().Position());
    }
    // State 1 rearms the attack and state 4 fires it once. The states 4, 4, 1, 4 therefore trigger
    // "Attack" twice, while going from 4 through another state and back without a 1 does not
    // trigger it again.
    if (turret->State == 1) currentState_ = -1;
    if (turret->State == 4 && currentState_ != 1) {
        if (engine::Animator* a = animator_.Get()) a->SetTrigger("Attack");
        currentState_ = 1;
    }
    shadow_.Refresh(f);
}

void SubObject_DryadTurret::OnEntityDestroyed(lockstepview::EntityView& view) {
    (void)view;
    // The gauge comes from HudRegistry and is not part of the turret's copy, so the entity's end,
    // the reset and the view's destruction each hand it back. Here that comes before the early
    // returns, so it also happens outside play.
    HudRegistry::Release(gauge_);
    const MatchViewHub& hub = MatchViewHub::Current();
    if (!hub.HasController() || hub.LocalGameState() != 2) return;  // only in Playing
    engine::GameObject* turret = turret_.Get();
    if (turret == nullptr) return;
    // Detached with its world pose kept, so the turret can finish its "Disappear" animation after
    // the view has gone. The lifetime component then removes it after a quarter of a second.
    turret->SetParent(nullptr, true);
    if (engine::Animator* a = animator_.Get()) a->SetTrigger("Disappear");
    auto& life = turret->GetOrAddComponent<AutoDestroyWithLifetime>();
    life.Lifetime = 0.25f;
    life.SetTime(0.25f);
    // The turret now belongs to its lifetime component. Dropping the reference keeps ResetState
    // from destroying it in the middle of the animation.
    turret_.Reset();
    Play2D(unsummonSfxPath_);
}

void SubObject_DryadTurret::ResetState() {
    SubObjectBase::ResetState();
    HudRegistry::Release(gauge_);
    DestroyCopy(turret_);  // still here when the match was not playing at the end
    animator_.Reset();
    currentState_ = -1;
    summonSfxPath_.clear();
    unsummonSfxPath_.clear();
    shadow_.Reset();
}

void SubObject_DryadTurret::OnDestroy() {
    HudRegistry::Release(gauge_);
    SubObjectBase::OnDestroy();
}

// ---- Seth avatar --------------------------------------------------------------------------------

SoundObjectRef SubObject_SethAvatar::PlayAuidoSource(const std::string& resourcePath) {
    if (resourcePath.empty()) return {};
    // Only a clip already in the resource cache is played. Nothing is loaded here, so an uncached
    // sound is skipped without a stall.
    auto cached = std::dynamic_pointer_cast<engine::AudioClip>(GetEngine().GetResources().TryGetCached(resourcePath));
    if (!cached) return {};
    return SoundObject::PlaySoundAtPosition(std::move(cached), GetTransform().Position(), true, MixerType::Sfx3D);
}

void SubObject_SethAvatar::OnCreate() {
    if (engine::GameObject* shadow = GameObjectExtensions::FindByNameRecursively(GetGameObject(), "Shadow")) {
        shadow_ = shadow->GetComponent<engine::SpriteRenderer>();
        // The template's flag and colour are remembered because OnInit tints the shadow and
        // switches it on; ResetState puts both back.
        shadowActive_ = shadow->ActiveSelf();
        if (engine::SpriteRenderer* sprite = shadow_.Get()) shadowColor_ = sprite->color;
    }
    SubObjectBase::OnCreate();
}

void SubObject_SethAvatar::ResetState() {
    SubObjectBase::ResetState();
    animator_.Reset();
    shootSound_.Stop();
    shootSound_ = {};
    currentState_ = -1;
    for (std::string* path : {&createSfxPath_, &readySfxPath_, &shootSfxPath_, &disappearSfxPath_}) path->clear();
    if (engine::SpriteRenderer* sprite = shadow_.Get()) {
        sprite->color = shadowColor_;
        sprite->GetGameObject().SetActive(shadowActive_);
    }
}

void SubObject_SethAvatar::OnInit(const Sim::Frame& f, const Sim::SubObject& s) {
    IngamePilotModel* pilot = GetSourcePilotModel(s.Source);
    if (pilot == nullptr) return;
    const std::int32_t skin = SkinOrDefault(pilot->SkinId(), 109);
    ReleasePrefab();
    engine::GameObject* avatar = SubObjectViews::FetchEffect(SubObjectViews::EffectRow("Seth_Avatar", skin), GetGameObject());
    SetPrefab(avatar);
    if (avatar) animator_ = avatar->GetComponentInChildren<engine::Animator>(true);
    // No state has been shown yet, so the first update counts as a change and state 0 plays the
    // appearing sound.
    currentState_ = -1;
    const Sim::Character* source = f.TryGet<Sim::Character>(s.Source);
    const Sim::Character* viewer = f.TryGet<Sim::Character>(MatchViewHub::Current().CurrentReference());
    // The tint depends on who is watching, so without both characters the shadow keeps the
    // template's look.
    if (source && viewer) {
        if (engine::GameObject* shadow = GameObjectExtensions::FindByNameRecursively(GetGameObject(), "Shadow")) {
            // The entity comparison makes the viewer's own avatar count as an ally whatever the
            // team check says.
            const bool enemy = Sim::IsEnemyTeam(*viewer, source->Team) && viewer->EntityRef != source->EntityRef;
            if (auto* sprite = shadow->GetComponent<engine::SpriteRenderer>()) sprite->color = enemy ? Constants::EnemyShadowColor : Constants::AllyShadowColor;
            shadow->SetActive(true);
        }
    }
    createSfxPath_ = SoundPathWithSkin(skin, "Seth_Skill_00_Appear");
    readySfxPath_ = SoundPathWithSkin(skin, "Seth_Skill_00_Ready");
    shootSfxPath_ = SoundPathWithSkin(skin, "Seth_Skill_00_Shoot");
    disappearSfxPath_ = SoundPathWithSkin(skin, "Seth_Skill_00_Disappear");
}

void SubObject_SethAvatar::OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) {
    (void)s;
    const lockstepview::EntityView* view = entityView_.Get();
    const Sim::SethAvatar* avatar = view ? f.TryGet<Sim::SethAvatar>(view->EntityRef()) : nullptr;
    // Acts only when the state changes, so a sound or trigger is not repeated each frame. A state
    // with no case below is still remembered, and returning from it plays again.
    if (avatar == nullptr || avatar->State == currentState_) return;
    currentState_ = avatar->State;
    switch (currentState_) {
        case 0: PlayAuidoSource(createSfxPath_); break;
        case 2: PlayAuidoSource(readySfxPath_); break;
        case 3:
            // The handle is kept for this sound alone, because it has to be cut off if the avatar
            // goes before it ends.
            shootSound_ = PlayAuidoSource(shootSfxPath_);
            if (engine::Animator* a = animator_.Get()) a->SetTrigger("Dash");
            break;
        default: break;
    }
}

void SubObject_SethAvatar::OnEntityDestroyed(lockstepview::EntityView& view) {
    SubObjectBase::OnEntityDestroyed(view);
    if (shootSound_ && shootSound_->IsPlaying()) shootSound_.Stop();
    shootSound_ = {};
    // Played at the avatar's last position. It needs the path that ResetState clears, so it must
    // come before the reset.
    PlayAuidoSource(disappearSfxPath_);
}
