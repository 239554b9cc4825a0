/*
 * Turns a kill-marker entity into a model in the scene once its view is bound.
 * OnEntityInstantiated reads the marker and its killer from the frame, works out the cosmetic id
 * and the portrait path, then calls Initialize at once for a settled marker or through the
 * DelayedInitialize routine for a fresh one. Initialize builds the model under PrefabRoot and
 * passes the chosen table row on to PlaySound and PlayEffect. Missing frame data, rows or prefabs
 * end the work early and leave the marker partly or wholly unshown.
 */
#include "client/Game/Views/Killmarker.h"

#include <algorithm>

#include "client/Common/LifetimeComponents.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Rendering.h"
#include "sim/model/Frame.h"
#include "tables/BuffTables.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

void Killmarker::OnCreate() {
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    if (lockstepview::EntityView* view = entityView_.Get())
        instantiated_ = view->OnEntityInstantiated.Subscribe([this](lockstepview::EntityView& v) { OnEntityInstantiated(v); });
}

void Killmarker::OnDestroy() {
    if (lockstepview::EntityView* view = entityView_.Get()) view->OnEntityInstantiated.Unsubscribe(instantiated_);
}

// The returned pointer points into the table's own rows, so the caller must not free it or keep it
// beyond the table's life.
const KillMarkerTableRow* Killmarker::GetRowFromIndexWithFallback(std::int32_t id) {
    const auto& table = Tables::KillMarker();
    if (!table || table->Rows().empty()) return nullptr;
    const KillMarkerTableRow* row = nullptr;
    if (table->TryGetById(id, row) && row != nullptr) return row;
    return &table->Rows().front();
}

std::string Killmarker::MarkerPath(const KillMarkerTableRow& row) {
    std::string name = row.PrefabName;
    std::replace(name.begin(), name.end(), '\\', '/');
    return "KillMarkers/" + name + ".prefab";
}

// The killer's Player component must still be in the frame, because the portrait comes from its
// PilotType; without it no marker is built at all.
void Killmarker::OnEntityInstantiated(lockstepview::EntityView& view) {
    const Sim::Frame* frame = static_cast<const Sim::Frame*>(view.GetFrame());
    if (frame == nullptr) return;
    const Sim::Killmarker* marker = frame->TryGet<Sim::Killmarker>(view.EntityRef());
    if (marker == nullptr) return;
    const Sim::Player* killer = frame->TryGet<Sim::Player>(marker->Source);
    if (killer == nullptr) return;
    std::int32_t markerId = marker->Id;
    // An id of -1 is swapped for the id of the row the fallback finds, normally the first one: if
    // that row has Id 7, markerId becomes 7. With an empty table it stays -1 and Initialize later
    // returns without a model.
    if (markerId == -1)
        if (const KillMarkerTableRow* first = GetRowFromIndexWithFallback(-1)) markerId = first->Id;
    std::string thumbnail;
    if (const auto& pilots = Tables::Pilot())
        if (const PilotTableRow* pilot = pilots->GetByUnitId(static_cast<std::int32_t>(killer->PilotType))) thumbnail = pilot->Icon;
    // The root is lowered rather than the model, which does not exist yet; the model is parented
    // under the root later and sinks with it. A root at local y 0 ends at -0.9.
    if (marker->IsInWater)
        if (engine::GameObject* root = PrefabRoot.Get()) {
            engine::Vector3 p = root->GetTransform().LocalPosition();
            p.y -= kWaterSink;
            root->GetTransform().SetLocalPosition(p);
        }
    if (marker->IsInitialized)
        Initialize(markerId, thumbnail, true);
    else
        StartRoutine(DelayedInitialize(markerId, std::move(thumbnail)), "Killmarker.Initialize");
}

// The path is taken by value because the coroutine outlives the caller's local string; a reference
// would dangle after the wait.
engine::Routine Killmarker::DelayedInitialize(std::int32_t markerId, std::string thumbnailPath) {
    co_await engine::WaitForSeconds(kLandingDelay);
    Initialize(markerId, thumbnailPath, false);
}

void Killmarker::Initialize(std::int32_t killMarkerId, const std::string& thumbnailPath, bool forceInit) {
    const KillMarkerTableRow* row = GetRowFromIndexWithFallback(killMarkerId);
    if (row == nullptr) return;
    engine::GameObject* marker = InstancePool::FetchUnmanaged(MarkerPath(*row), PrefabRoot.Get());
    if (marker == nullptr) return;
    markerObject_ = marker;

    std::shared_ptr<engine::Sprite> portrait = InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + thumbnailPath);
    if (!portrait) portrait = InstancePool::GetCachedResource<engine::Sprite>("Sprites/UnitIcon/UnitIcon");
    if (auto* mesh = marker->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
        const auto& materials = mesh->Materials();
        // Slot 1 is the default when no material name contains "Thumbnail"; with several matches
        // the last one wins. A mesh with a single unmatched material fails the size check below
        // and gets no portrait.
        std::size_t index = 1;
        for (std::size_t i = 0; i < materials.size(); ++i)
            if (materials[i] && materials[i]->name.find("Thumbnail") != std::string::npos) index = i;
        if (index < materials.size() && materials[index]) materials[index]->SetTexture("_MainTex", portrait);
    }
    marker->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    // The freshly fetched model takes this object's layer, children included, so that it is drawn
    // by the same cameras as the view.
    GameObjectExtensions::SetLayerRecursively(*marker, GetGameObject().Layer());
    if (forceInit) {
        if (auto* animator = marker->GetComponentInChildren<engine::Animator>(true)) animator->SetTrigger("ForceInit");
    } else {
        PlaySound(*row);
        PlayEffect(*marker, *row, true);
    }
    PlayEffect(*marker, *row, false);
}

void Killmarker::PlaySound(const KillMarkerTableRow& row) {
    const std::string path = row.Sound.empty() ? std::string("Audios/Game/sfx_dropItem_drop.ogg") : "Audios/" + row.Sound + ".ogg";
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(path))
        SoundObject::PlaySoundAtPosition(clip, GetTransform().Position(), true, MixerType::Sfx3D);
}

void Killmarker::PlayEffect(engine::GameObject& markerObject, const KillMarkerTableRow& row, bool isBegin) {
    const std::string& name = isBegin ? row.Effect_Begin : row.Effect_Idle;
    if (name.empty()) return;
    const auto& effects = Tables::Effect();
    const EffectTableRow* effect = effects ? effects->GetByName(name) : nullptr;
    if (effect == nullptr) return;
    engine::GameObject* parent = &markerObject;
    // The idle effect hangs on the mesh's root bone so that it moves with the animated model; the
    // landing effect, or a mesh without a root bone, uses the marker object itself.
    if (!isBegin)
        if (auto* mesh = markerObject.GetComponentInChildren<engine::SkinnedMeshRenderer>(true); mesh != nullptr && mesh->rootBone)
            parent = mesh->rootBone.Get();
    engine::GameObject* fx = InstancePool::FetchUnmanaged("Prefabs/Effects/" + effect->PrefabName, parent);
    if (fx == nullptr) return;
    fx->GetTransform().SetLocalScale({1, 1, 1});
    // The idle effect stays as long as its parent, so the lifetime set-up below is for the landing
    // effect alone.
    if (!isBegin) return;
    auto& lifetime = fx->GetOrAddComponent<AutoDestroyWithLifetime>();
    // The lifetime is the duration of the first particle system found, inactive ones included;
    // without one the component keeps the Lifetime it already has.
    if (auto* ps = fx->GetComponentInChildren<engine::ParticleSystem>(true)) lifetime.Lifetime = ps->duration;
    if (AddGravityCompensator) AddGravityCompensator(*fx);
}
