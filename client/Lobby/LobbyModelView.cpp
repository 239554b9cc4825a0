/*
 * Puts 3D lobby models into UI popups and dresses kill markers with the player's pilot picture.
 * BuildModelView makes two stacked images and a camera that draws a single layer; FetchModel then
 * hangs a model under that renderer, resets its pose and moves it to the renderer's layer. A
 * fetched model goes back through ReleaseModel, which finds out by itself whether the pool owns
 * it. The remaining functions work on a model or table row the caller already has.
 */
#include "client/Lobby/LobbyModelView.h"

#include "client/Common/MaterialController.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UIBuild.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

ModelRenderer& BuildModelView(engine::GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                              float orthographicSize) {
    using namespace engine::uibuild;
    engine::GameObject& go = Box(parent, name, at, size);
    auto& renderer = go.AddComponent<ModelRenderer>();
    renderer.isRotatable = false;
    renderer.normalImage = &Box(go, "Normal", {0, 0}, size).AddComponent<engine::RawImage>();
    renderer.additiveImage = &Box(go, "Additive", {0, 0}, size).AddComponent<engine::RawImage>();
    // Both images cover the whole box, so with raycasts on they would take the clicks meant for
    // controls behind them.
    for (engine::RawImage* image : {renderer.normalImage.Get(), renderer.additiveImage.Get()}) image->SetRaycastTarget(false);
    engine::GameObject& camGo = go.CreateChild("Camera");
    camGo.GetTransform().SetLocalPosition({0, 1, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = orthographicSize;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam.backgroundColor = engine::Color::Clear();
    // The mask holds one bit per layer, not a layer index: layer 9 gives 1 << 9 = 512. A model
    // left on another layer is not drawn by this camera.
    cam.cullingMask = 1u << LobbyModelView::ModelLayer;
    renderer.renderCamera = &cam;
    return renderer;
}

namespace LobbyModelView {

// The holder is checked before anything is fetched, so a renderer without a model root never takes
// an instance that nobody would give back.
engine::GameObject* FetchModel(ModelRenderer& renderer, std::string_view path, bool pooled) {
    engine::Transform* holder = renderer.ModelTransform();
    if (holder == nullptr) {
        rk::Log::Warning("[LobbyModelView.FetchModel] the renderer '{}' holds no model root; '{}' not shown", renderer.GetGameObject().Name(),
                         path);
        return nullptr;
    }
    engine::GameObject* model = pooled ? InstancePool::Fetch(path, InstancePool::Category::Outgame, &holder->GetGameObject())
                                       : InstancePool::FetchUnmanaged(path, &holder->GetGameObject());
    if (model == nullptr) {
        rk::Log::Warning("[LobbyModelView.FetchModel] no model at '{}'", path);
        return nullptr;
    }
    // Position, turn and scale are set on each fetch, so the pose does not depend on the prefab or
    // on an earlier use of a pooled instance.
    model->GetTransform().SetLocalPosition({0, 0, 0});
    model->GetTransform().SetLocalEulerAngles({0, 0, 0});
    model->GetTransform().SetLocalScale({1, 1, 1});
    model->SetLayerRecursively(renderer.Layer());
    // A reused instance can still carry the controller from an earlier fetch; the test keeps a
    // second one from piling up.
    if (model->GetComponent<MaterialController>() == nullptr) model->AddComponent<MaterialController>();
    return model;
}

// The pool is asked how the model came about, so callers need not remember the `pooled` flag they
// gave FetchModel. Null and models no longer alive are ignored.
void ReleaseModel(engine::GameObject* model) {
    if (model == nullptr || !model->IsAlive()) return;
    if (InstancePool::IsPoolInstance(model))
        InstancePool::ReleaseWithChildren(model);
    else
        model->GetEngine().Destroy(model);
}

void PlaySignature(engine::GameObject& model) {
    if (auto* unit = model.GetComponentInChildren<OutgameUnitModel>(true)) unit->PlaySignature(true, true);
}

void ApplyPilotPicture(engine::GameObject& killMarker, Unlit unlit) {
    std::vector<engine::SkinnedMeshRenderer*> meshes = killMarker.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    // Done before the picture lookup and the early returns below, so the shaders change even when
    // no picture can be shown.
    if (unlit == Unlit::EveryMesh)
        for (engine::SkinnedMeshRenderer* mesh : meshes)
            if (auto material = mesh->GetMaterial()) material->SetShader(std::string(UnlitShader));
    std::shared_ptr<engine::Sprite> picture;
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    const auto& pilots = Tables::Pilot();
    // The row is null without a session, a selected pilot or a loaded pilot table, or when the
    // table lacks the selected ID; all four end in the same warning.
    const PilotTableRow* row = session && session->Pilot && pilots ? (*pilots)[session->Pilot->SelectedID] : nullptr;
    if (row == nullptr)
        rk::Log::Warning("Icon load failed due to Selected is null.");
    else
        picture = InstancePool::GetCachedResource<engine::Sprite>("Sprites/" + std::string(row->Icon.view()));
    if (meshes.empty()) return;
    const auto& materials = meshes.front()->Materials();
    // The loop has no break, so the last match wins: names "Body", "Thumbnail_A", "Thumbnail_B"
    // give 2. Without a match index 1 stays, and a mesh with a single material then stops at the
    // range check below.
    std::size_t chosen = 1;
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i] && materials[i]->name.find("Thumbnail") != std::string::npos) chosen = i;
    if (chosen >= materials.size() || !materials[chosen]) return;
    if (unlit == Unlit::PictureMaterial) materials[chosen]->SetShader(std::string(UnlitShader));
    if (picture) materials[chosen]->SetMainTexture(picture);
}

// The row's Sound holds neither folder nor extension, as both are added here. An empty Sound gives
// "Audios/Game/sfx_dropItem_drop.ogg".
std::string KillMarkerSoundPath(const KillMarkerTableRow& row) {
    const std::string_view sound = row.Sound.view();
    return "Audios/" + std::string(sound.empty() ? DefaultKillMarkerSound : sound) + ".ogg";
}

}  // namespace LobbyModelView
