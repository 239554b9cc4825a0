/*
 * Shows the killmarker tab: a list of cells built from the table, and a preview in which a
 * separate camera draws the chosen model into a texture shown by two images. Enabling the panel
 * makes the texture, builds the cells and selects the equipped one. A new selection takes down the
 * old preview, then loads model, effects and sound in that order, because the effects hang on the
 * model. Two named routines share this state: one replays the preview at intervals, the other
 * hides the begin effect once its time is up. Equipping goes through a server request, and the
 * local item data changes only in its callback.
 */
#include "client/Lobby/Screen/Collection/Collection_Killmarker.h"

#include "client/Game/Effect/AreaOfEffectIndicator.h"
#include "client/Lobby/Poster.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Prefs.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "client/User/ItemStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Engine.h"
#include "protocol/C2G/Profile.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"

namespace {

// Null when there is no session or the session has no item data. Exists() is asked first so that
// Instance() is reached only when a session is there; callers treat null as owning nothing.
SessionData::ItemStructure* KillmarkerItems() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Item.get() : nullptr;
}

// Null both for an unloaded table and for an id without a row, so callers need just one check.
const KillMarkerTableRow* KillmarkerRow(std::int32_t id) {
    const auto& table = Tables::KillMarker();
    return table ? (*table)[id] : nullptr;
}

// "Prefabs/Effects/" + the effect row's prefab name; empty for an empty key or a missing row.
std::string EffectPath(std::string_view key) {
    if (key.empty()) return {};
    const auto& table = Tables::Effect();
    const EffectTableRow* row = table ? (*table)[key] : nullptr;
    if (row == nullptr) {
        rk::Log::Warning("[Collection_Killmarker.InitEffect] no effect row {}", key);
        return {};
    }
    return "Prefabs/Effects/" + std::string(row->PrefabName.view());
}

// Switches the object off and detaches it before destroying it, so it has left its parent's
// hierarchy whenever the destruction itself takes place. The caller's reference is cleared too,
// which makes a second call do nothing.
void DestroyObject(engine::Ref<engine::GameObject>& ref) {
    if (engine::GameObject* go = ref.Get()) {
        go->SetActive(false);
        go->SetParent(nullptr);
        engine::Destroy(go);
    }
    ref = {};
}

}  // namespace

// ---- cell ---------------------------------------------------------------------------------------

void KillmarkerButton::SetData(const KillMarkerTableRow& row) {
    SetRowData(row, row.Grade, true, AtlasManager::eAtlasTypes::UI_Profile, row.Thumbnail.view(), row.Name.view(),
               SessionData::ItemStructure::HasNewKillmarker(row.Id));
}

// Without item data the cell shows as locked and not equipped.
void KillmarkerButton::UpdateState() {
    SessionData::ItemStructure* items = KillmarkerItems();
    SetLocked(items == nullptr || !items->HasKillmarker(data.Id));
    SetEquiped(items != nullptr && data.Id == items->SelectedKillmarkerIndex);
}

// ---- panel --------------------------------------------------------------------------------------

void Collection_Killmarker::OnCloned(const engine::CloneMap& map) {
    // The panel's object references are remapped so that the copy works on its own children. The
    // runtime handles from previewRoot on are emptied instead: they would still name the source
    // panel's objects, and the copy makes its own in OnCreate and when it is enabled.
    CollectionTab::OnCloned(map);
    PreviewPrefabPosition = map.Remap(PreviewPrefabPosition);
    PreviewRenderCamera = map.Remap(PreviewRenderCamera);
    PreviewImageBase = map.Remap(PreviewImageBase);
    PreviewImageAdditive = map.Remap(PreviewImageAdditive);
    PreviewShiny = map.Remap(PreviewShiny);
    PreviewButton = map.Remap(PreviewButton);
    KillmarkerEquipButton = map.Remap(KillmarkerEquipButton);
    KillmarkerGroup = map.Remap(KillmarkerGroup);
    NoticeNew = map.Remap(NoticeNew);
    previewRoot = {};
    killmarkerObject = {};
    beginEffectObject = {};
    idleEffectObject = {};
    renderTexture.reset();
}

void Collection_Killmarker::OnCreate() {
    MakeRadioGroup(KillmarkerGroup.Get());
    // The camera of the page's copy moves into a root of its own, with the model's place.
    engine::GameObject& root = GetEngine().CreateObject("KillmarkerPreviewRoot");
    root.GetTransform().SetPosition(PreviewOrigin);
    root.SetLayer(PreviewLayer);
    previewRoot = engine::Ref<engine::GameObject>(&root);
    // A page without a configured place gets one at the root's origin, on the preview layer, so
    // InitKillmarkerPrefab has a parent for the model.
    if (!PreviewPrefabPosition) {
        engine::GameObject& place = root.CreateChild("PreviewPrefabPosition");
        place.SetLayer(PreviewLayer);
        PreviewPrefabPosition = engine::Ref<engine::GameObject>(&place);
    }
    if (engine::Camera* camera = PreviewRenderCamera.Get()) camera->GetGameObject().SetParent(&root, false);
    if (engine::Button* tap = PreviewButton.Get()) {
        // The handler holds a Ref instead of a bare pointer and tests it, so a tap after the panel
        // is gone does nothing.
        const engine::Ref<Collection_Killmarker> self(this);
        tap->onClick.Subscribe([self] {
            if (self) self->OnKillmarkerClicked();
        });
    }
}

// The preview root is an object of its own, not a child of the panel, so it has to be destroyed
// explicitly along with the camera and place under it.
void Collection_Killmarker::OnDestroy() {
    if (engine::GameObject* root = previewRoot.Get()) GetEngine().Destroy(root);
    previewRoot = {};
}

void Collection_Killmarker::OnEnable() {
    // Loaded before any cell can be selected, since SelectKillmarker puts this texture on the
    // model's material.
    thumbnailTexture = LobbyPicture("Sprites/UnitIcon/UnitIcon");
    MakeRenderTexture();
    Bind(
        KillmarkerEquipButton.Get(), [this](KillmarkerButton& cell) { SelectKillmarker(cell.Data().Id); },
        [this](KillmarkerButton& cell) { EquipKillmarker(cell.Data().Id); });
    // Must come before the selection at the end: SelectKillmarker returns early when the id equals
    // the stored one, and then no preview would be loaded.
    selectedKillmarkerId_ = -1;
    SessionData::ItemStructure* items = KillmarkerItems();
    if (const auto& table = Tables::KillMarker())
        for (const KillMarkerTableRow& row : table->Rows()) {
            // Rows with an empty name or a ReleaseState other than 2 get no cell, even if the
            // player owns the item.
            if (row.Name.view().empty() || row.ReleaseState != 2) continue;
            if (KillmarkerButton* cell = AddCell(KillmarkerButton::ResourcePath, KillmarkerGroup.Get(), row))
                if (items != nullptr && items->HasKillmarker(row.Id)) cell->SetLocked(false);
        }
    // Kept after the loop, because SetData asks HasNewKillmarker: a cell filled after this call
    // could no longer show its item as new.
    if (items != nullptr) Prefs::RemoveNewNotice(NewNoticeType::Killmarker, items->KillMarkers);
    if (engine::GameObject* mark = NoticeNew.Get()) mark->SetActive(false);
    if (items != nullptr) {
        const std::int32_t equipped = items->SelectedKillmarkerIndex;
        // If the equipped id has no cell, for example because its row was skipped above, nothing
        // is selected here.
        if (KillmarkerButton* cell = FindCell([equipped](const KillmarkerButton& c) { return c.Data().Id == equipped; }))
            if (RadioButtonGroup* group = RadioButtonGroupRef.Get()) group->Select(cell);
    }
}

// Can be called repeatedly: it returns at once when the texture exists and gives up quietly when
// none could be made, leaving the next late update to try again. The camera and both images must
// share the same texture, or the images would not show what the camera draws.
void Collection_Killmarker::MakeRenderTexture() {
    if (renderTexture) return;
    if (engine::RawImage* base = PreviewImageBase.Get()) renderTexture = Utilities::CreatePixelPerfectRenderTexture(*base);
    if (!renderTexture) return;
    if (engine::Camera* camera = PreviewRenderCamera.Get()) camera->targetTexture = renderTexture;
    for (engine::RawImage* image : {PreviewImageBase.Get(), PreviewImageAdditive.Get()})
        if (image != nullptr) image->SetTexture(renderTexture);
}

// A picture laid out only after the panel was shown gets its texture once it has a size.
void Collection_Killmarker::OnLateUpdate() { MakeRenderTexture(); }

void Collection_Killmarker::OnDisable() {
    // Both routines stop first, as they work on the preview objects removed below. The images and
    // the camera let go of the texture before the panel drops its own hold on it.
    StopRoutine("DisableBeginEffectAutomatically");
    StopRoutine("RefreshPreviewAnimation");
    Reset();
    RemovePreview();
    for (engine::RawImage* image : {PreviewImageBase.Get(), PreviewImageAdditive.Get()})
        if (image != nullptr) image->SetTexture(nullptr);
    if (engine::Camera* camera = PreviewRenderCamera.Get()) camera->targetTexture = nullptr;
    renderTexture.reset();
    // Forgetting the id lets the same killmarker load again when the panel is next enabled.
    selectedKillmarkerId_ = -1;
}

// The model goes back to the pool, while the two effects are destroyed. They were attached under
// the model, so leaving them there would make them turn up again on a reused instance. The
// component references are cleared last, so that a later replay finds null and skips them.
void Collection_Killmarker::RemovePreview() {
    if (engine::GameObject* model = killmarkerObject.Get()) InstancePool::Release(model);
    killmarkerObject = {};
    DestroyObject(beginEffectObject);
    DestroyObject(idleEffectObject);
    beginEffectParticleSystem = {};
    idleEffectParticleSystem = {};
    animator = {};
}

// Rebuilds the whole preview for a new id and does nothing for the current one. A missing row or
// prefab still runs through to the end: the name is emptied, the model stays null and the later
// steps skip it.
void Collection_Killmarker::SelectKillmarker(std::int32_t killmarkerId) {
    if (killmarkerId == selectedKillmarkerId_) return;
    selectedKillmarkerId_ = killmarkerId;
    const KillMarkerTableRow* row = KillmarkerRow(killmarkerId);
    if (engine::Text* text = SelectedNameText.Get()) text->SetText(row != nullptr ? Strings::Get(std::string(row->Name.view())) : "");
    UpdateEquipButtonArea();
    RemovePreview();
    InitKillmarkerPrefab(killmarkerId);
    InitEffect(killmarkerId);
    RefreshSound(killmarkerId);
    if (engine::GameObject* model = killmarkerObject.Get()) {
        if (auto* skinned = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
            const auto& materials = skinned->Materials();
            // Falls back to the second material when no name contains "Thumbnail"; with several
            // matches the last one wins, as the loop does not break. Materials Body, Face,
            // Thumbnail give index 2. A lone Body leaves index 1, which the size check rejects, so
            // nothing is changed.
            std::size_t index = 1;
            for (std::size_t i = 0; i < materials.size(); ++i)
                if (materials[i] && materials[i]->name.find("Thumbnail") != std::string::npos) index = i;
            if (index < materials.size() && materials[index]) materials[index]->SetTexture("_MainTex", thumbnailTexture);
        }
        animator = engine::Ref<engine::Animator>(model->GetComponentInChildren<engine::Animator>(true));
        // Read right after the model is fetched, so replays return to the state it started in.
        // Without an animator the name is empty and the replays skip the animation.
        animationInitialState = animator ? animator->GetCurrentAnimatorStateInfo(0).name : std::string();
    }
    RestartPreviewLoop();
}

// Stopping by name first keeps a single loop running, and the new one begins with a full wait. An
// inactive panel gets no loop.
void Collection_Killmarker::RestartPreviewLoop() {
    StopRoutine("RefreshPreviewAnimation");
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(RefreshPreviewAnimation(), "RefreshPreviewAnimation");
}

void Collection_Killmarker::UpdateEquipButtonArea() {
    SessionData::ItemStructure* items = KillmarkerItems();
    const KillMarkerTableRow* row = KillmarkerRow(selectedKillmarkerId_);
    const bool owned = items != nullptr && items->HasKillmarker(selectedKillmarkerId_);
    UpdateEquipArea(KillmarkerEquipButton ? &KillmarkerEquipButton->GetGameObject() : nullptr, owned,
                    owned && selectedKillmarkerId_ == items->SelectedKillmarkerIndex,
                    row != nullptr ? row->GetMessage.view() : std::string_view());
}

void Collection_Killmarker::ActivateButtonObject(engine::GameObject* button) {
    ShowOnly(KillmarkerEquipButton ? &KillmarkerEquipButton->GetGameObject() : nullptr, button);
}

// On a missing path or a failed fetch it logs and returns with killmarkerObject still empty, which
// InitEffect and the tap handler check for.
void Collection_Killmarker::InitKillmarkerPrefab(std::int32_t killmarkerId) {
    const KillMarkerTableRow* row = KillmarkerRow(killmarkerId);
    const std::optional<std::string> path = row != nullptr ? KillMarkerTableExtension::PrefabPath(*row) : std::nullopt;
    if (!path) {
        rk::Log::Warning("해당 인덱스 {}에 대응하는 프리팹 경로가 존재하지 않습니다.", killmarkerId);
        return;
    }
    engine::GameObject* model = InstancePool::Fetch(*path, InstancePool::Category::Outgame, PreviewPrefabPosition.Get());
    if (model == nullptr) {
        rk::Log::Warning("해당 킬 마커 프리팹을 찾을 수 없습니다.");
        return;
    }
    killmarkerObject = engine::Ref<engine::GameObject>(model);
    // Runs before InitEffect attaches the effects, so it reaches just the model's own hierarchy.
    model->SetLayerRecursivelyExceptParticles(PreviewLayer);
    engine::Transform& t = model->GetTransform();
    // Position, rotation and scale are all set anew, because a pooled instance may carry values
    // from an earlier use.
    if (engine::GameObject* at = PreviewPrefabPosition.Get()) t.SetPosition(at->GetTransform().Position());
    t.SetLocalEulerAngles({0, 180, 0});
    t.SetLocalScale({1, 1, 1});
    SetUnlitShader(*model);
}

// Changes the skinned renderers only, including those on inactive children; other kinds of
// renderer keep their shaders.
void Collection_Killmarker::SetUnlitShader(engine::GameObject& go) {
    for (auto* skinned : go.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        for (const auto& material : skinned->Materials())
            if (material) material->SetShader("Shader Graphs/Unlit");
}

// Attaches the begin effect to the model itself and the idle effect to the skinned mesh's root
// bone, so the latter follows the animation. Either may be missing without affecting the other.
void Collection_Killmarker::InitEffect(std::int32_t killmarkerId) {
    const KillMarkerTableRow* row = KillmarkerRow(killmarkerId);
    engine::GameObject* model = killmarkerObject.Get();
    if (row != nullptr && model != nullptr) {
        const std::string begin = EffectPath(row->Effect_Begin.view());
        auto prefab = begin.empty() ? nullptr : InstancePool::GetCachedResource<engine::Prefab>(begin);
        if (engine::GameObject* source = prefab ? prefab->Template() : nullptr) {
            engine::GameObject& effect = engine::Instantiate(*source, model);
            effect.GetTransform().SetLocalScale({1, 1, 1});
            beginEffectObject = engine::Ref<engine::GameObject>(&effect);
            beginEffectParticleSystem = engine::Ref<engine::ParticleSystem>(effect.GetComponentInChildren<engine::ParticleSystem>(true));
            if (effect.GetComponent<EffectGravityCompensator>() == nullptr) effect.AddComponent<EffectGravityCompensator>();
        }
        const std::string idle = EffectPath(row->Effect_Idle.view());
        if (!idle.empty()) {
            auto* skinned = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
            // Falls back to the model when there is no skinned mesh or it has no root bone.
            engine::GameObject* bone = skinned != nullptr && skinned->rootBone ? skinned->rootBone.Get() : model;
            if (engine::GameObject* effect = InstancePool::FetchUnmanaged(idle, bone)) {
                effect->GetTransform().SetLocalScale({1, 1, 1});
                idleEffectObject = engine::Ref<engine::GameObject>(effect);
                idleEffectParticleSystem = engine::Ref<engine::ParticleSystem>(effect->GetComponentInChildren<engine::ParticleSystem>(true));
            }
        }
    }
    // Called even without a row or model, since it also stops the hide timer left over from the
    // previous selection.
    RefreshEffect();
}

void Collection_Killmarker::RefreshEffect() {
    // The old timer has to go before the effect restarts. With a 2 second effect replayed after
    // 1.5 seconds, it would otherwise hide the new run after only 0.5 seconds.
    StopRoutine("DisableBeginEffectAutomatically");
    if (engine::GameObject* begin = beginEffectObject.Get()) {
        begin->SetActive(true);
        // Stays zero when the begin effect has no particle system, so the effect is hidden again
        // after a wait of zero seconds.
        float seconds = 0;
        if (engine::ParticleSystem* ps = beginEffectParticleSystem.Get()) {
            ps->Play();
            seconds = ps->duration;
        }
        if (GetGameObject().ActiveInHierarchy()) StartRoutine(DisableBeginEffectAutomatically(seconds), "DisableBeginEffectAutomatically");
    }
    if (engine::ParticleSystem* ps = idleEffectParticleSystem.Get()) {
        // Stopping and clearing removes the particles still alive, so the replay starts from
        // nothing instead of adding to the last run.
        ps->Stop(true);
        ps->Clear(true);
        ps->Play();
    }
}

void Collection_Killmarker::RefreshSound(std::int32_t killmarkerId) {
    const KillMarkerTableRow* row = KillmarkerRow(killmarkerId);
    // Two cases differ here: an id without a row plays DefaultSound, while a row without a sound
    // path stays silent.
    const std::optional<std::string> path = row != nullptr ? KillMarkerTableExtension::SoundPath(*row) : std::string(DefaultSound);
    if (!path) return;
    // Recorded before the SoundManager check, so the list holds requested sounds even when nothing
    // could play them.
    playedSounds_.push_back(*path);
    if (!SoundManager::Exists()) return;
    SoundManager::Instance()->PlayEffect(InstancePool::GetCachedResource<engine::AudioClip>(*path), 1, MixerType::Sfx2D, 0, false);
}

// Waits before the first replay because selecting or tapping has already played everything once.
// The loop has no end of its own and runs until it is stopped by name.
engine::Routine Collection_Killmarker::RefreshPreviewAnimation() {
    while (true) {
        co_await engine::WaitForSeconds(RefreshSeconds);
        if (engine::Animator* a = animator.Get(); a != nullptr && !animationInitialState.empty()) a->Play(animationInitialState, -1, 0);
        RefreshEffect();
        RefreshSound(selectedKillmarkerId_);
    }
}

engine::Routine Collection_Killmarker::DisableBeginEffectAutomatically(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The reference is read after the wait, so an effect removed in the meantime is simply null.
    if (engine::GameObject* begin = beginEffectObject.Get()) begin->SetActive(false);
}

// Replays at once and then restarts the loop, so the next automatic replay comes a full
// RefreshSeconds after the tap instead of cutting in on it.
void Collection_Killmarker::OnKillmarkerClicked() {
    if (!killmarkerObject) return;
    if (engine::Animator* a = animator.Get(); a != nullptr && !animationInitialState.empty()) a->Play(animationInitialState, -1, 0);
    RefreshEffect();
    RefreshSound(selectedKillmarkerId_);
    RestartPreviewLoop();
}

// Nothing local changes when the request is sent; the item data, cells and buttons are updated
// together in the callback.
void Collection_Killmarker::EquipKillmarker(std::int32_t killmarkerId) {
    C2G::SelectKillMarkerReq req;
    req.killMarkerMasterID = killmarkerId;
    const engine::Ref<Collection_Killmarker> self(this);
    SendEquip<C2G::SelectKillMarkerRes>(req, "Failed to select killMarker request. ({0})", [self, killmarkerId] {
        SessionData::ItemStructure* items = KillmarkerItems();
        if (items == nullptr) return;
        // Must be read before SelectKillmarker overwrites it. Going from 3 to 7, previous keeps 3
        // so that MarkEquipped can find the old cell as well as the new one; read afterwards, both
        // tests would match 7.
        const std::int32_t previous = items->SelectedKillmarkerIndex;
        items->SelectKillmarker(killmarkerId);
        self->MarkEquipped([previous](const KillmarkerButton& c) { return c.Data().Id == previous; },
                           [killmarkerId](const KillmarkerButton& c) { return c.Data().Id == killmarkerId; });
        PlayShines({self->PreviewShiny.Get()});
        self->ActivateButtonObject(self->EquipedButton.Get());
    });
}
