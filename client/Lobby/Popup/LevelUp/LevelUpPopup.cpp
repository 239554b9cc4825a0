/*
 * Shows a pilot's level-up as four routines that SetLevelUpPopup starts together, each keeping its
 * own time by waits. They share the model, which is fetched before they start, and the flag that
 * lets OnUpdate accept a press; the text routine raises that flag last. BuildPopup makes the
 * template, OnCloned ties a copy to its own objects, and OnClose releases the model view. Scene
 * references are checked before use, so a missing part drops its own effect while the rest plays
 * on.
 */
#include "client/Lobby/Popup/LevelUp/LevelUpPopup.h"

#include <string>

#include "client/Common/MaterialController.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/System/Utilities/UtilitiesView.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "platform/tween/EngineTweens.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

// Activates the object before starting the player, which the template builds with PlayOnAwake off.
// An object without a player is simply shown.
void PlaySequence(engine::GameObject* go) {
    if (go == nullptr) return;
    go->SetActive(true);
    if (auto* sequence = go->GetComponent<SpriteSequencePlay>()) sequence->PlaySequence();
}

void SetAlpha(engine::Text* text, float alpha) {
    if (text == nullptr) return;
    engine::Color c = text->GetColor();
    c.a = alpha;
    text->SetColor(c);
}

}  // namespace

// A fresh copy still refers to the template's objects. Remap swaps each reference for its
// counterpart in the copy; a field left out here would make the popup change the template.
void LevelUpPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    FireBackground = map.Remap(FireBackground);
    UnitNameText = map.Remap(UnitNameText);
    SpecialSign1 = map.Remap(SpecialSign1);
    SpecialSign2 = map.Remap(SpecialSign2);
    SparkleEffect = map.Remap(SparkleEffect);
    FireEffect = map.Remap(FireEffect);
    LevelTextGroup = map.Remap(LevelTextGroup);
    LevelBaseText = map.Remap(LevelBaseText);
    LevelText = map.Remap(LevelText);
    ModelRenderer = map.Remap(ModelRenderer);
    // The sign players draw into the images of their own objects.
    for (engine::GameObject* sign : {SpecialSign1.Get(), SpecialSign2.Get()})
        if (auto* sequence = sign != nullptr ? sign->GetComponent<SpriteSequencePlay>() : nullptr)
            sequence->Sequence = engine::Ref<engine::Image>(sign->GetComponent<engine::Image>());
    // The model and materials belong to one showing, so a copy starts without them.
    unitModelObject = {};
    materials.clear();
}

// Expects the account to hold the new level already: with a record at level 5 the text starts at
// "4" and LevelUpTextProcess later changes it to "5". It first puts colours, positions and
// visibility back to their starting values, then looks up the pilot, makes the model and starts
// the routines.
void LevelUpPopup::SetLevelUpPopup(std::int32_t pilotId, std::function<void()> onClose) {
    // Stored before the lookups, so the callback also runs when the pilot has no record.
    callback = std::move(onClose);
    isSkippable = false;
    // The view is initialized before its ModelTransform is read below as the model's parent. The
    // leading :: is needed because the member of the same name hides the type.
    if (::ModelRenderer* view = ModelRenderer.Get()) view->Initialize(true);
    if (engine::Image* bg = FireBackground.Get()) bg->SetColor(StartBackground);
    for (engine::GameObject* go : {SpecialSign1.Get(), SpecialSign2.Get(), SparkleEffect.Get(), FireEffect.Get()}) Show(go, false);
    if (engine::RectTransform* group = LevelTextGroup.Get()) group->SetAnchoredPosition({-550, 0});
    for (engine::Text* t : {LevelBaseText.Get(), LevelText.Get()})
        if (t != nullptr) {
            // Hidden and fully transparent, so the later fade starts from 0.
            t->GetGameObject().SetActive(false);
            SetAlpha(t, 0);
        }
    if (engine::Text* t = LevelText.Get()) t->GetTransform().SetLocalScale({1.1f, 1.1f, 1});

    const auto display = Utilities::Unit::UnitUIDisplayData::Get(pilotId);
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // The ordinary record (an empty collectible key).
    const PilotData* record = session != nullptr && session->Pilot ? session->Pilot->TryGet(pilotId) : nullptr;
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* row = pilots ? (*pilots)[pilotId] : nullptr;
    if (record == nullptr || row == nullptr) {
        // Without the pilot's record or row the celebration has nothing to show: it only closes.
        rk::Log::Warning("[LevelUpPopup.SetLevelUpPopup] pilot {} has no record or no row", pilotId);
        // No routine runs on this path to raise the flag, so it is raised here; otherwise the
        // popup could not be closed by a press.
        isSkippable = true;
        return;
    }
    engine::Transform* holder = ModelRenderer ? ModelRenderer->ModelTransform() : nullptr;
    // Without a path or a model the routines still run: the signature is skipped and no material
    // glows, but the signs, voice and level text play.
    if (const std::optional<std::string> path = Paths::PilotOutgame(pilotId, record->SelectedSkinId)) {
        if (engine::GameObject* model = InstancePool::FetchUnmanaged(*path, holder != nullptr ? &holder->GetGameObject() : nullptr)) {
            model->GetTransform().SetLocalPosition({0, 0, 0});
            // The view's camera draws by layer, so the model and all its children have to be on
            // the view's layer to appear.
            if (ModelRenderer) model->SetLayerRecursively(ModelRenderer->Layer());
            if (model->GetComponent<MaterialController>() == nullptr) model->AddComponent<MaterialController>();
            unitModelObject = engine::Ref<engine::GameObject>(model);
        }
    }
    if (engine::Text* t = UnitNameText.Get()) t->SetText(Strings::Get(display ? display->Name : std::string()));
    if (engine::Text* t = LevelText.Get()) t->SetText(std::to_string(record->Lv - 1));
    StartRoutine(SignProcess(), "SignProcess");
    // The voice key is the row's prefab name with "LevelUp" added.
    StartRoutine(AnimationProcess(std::string(row->PrefabName.view()) + "LevelUp"), "AnimationProcess");
    StartRoutine(LevelUpTextProcess(record->Lv), "LevelUpTextProcess");
    StartRoutine(MaterialProcess(), "MaterialProcess");
}

// The first sign comes at 0 s, the sparkle at 0.8 s and the second sign at 1.3 s. The background
// turns from 1.5 s to 1.6 s, just as the number changes.
engine::Routine LevelUpPopup::SignProcess() {
    PlaySequence(SpecialSign1.Get());
    co_await engine::WaitForSeconds(0.8);
    Show(SparkleEffect.Get(), true);
    co_await engine::WaitForSeconds(0.5);
    PlaySequence(SpecialSign2.Get());
    co_await engine::WaitForSeconds(0.2);
    if (engine::Image* bg = FireBackground.Get()) tween::DOColor(*bg, EndBackground, 0.1f);
}

// The key is taken by value because the routine goes on after the caller's temporary string is
// gone.
engine::Routine LevelUpPopup::AnimationProcess(std::string levelUpVoiceKey) {
    co_await engine::WaitForSeconds(1.5);
    // The model is looked up after the wait, as it may have been released in the meantime.
    if (engine::GameObject* model = unitModelObject.Get())
        if (auto* unit = model->GetComponent<OutgameUnitModel>()) unit->PlaySignature(true, false);
    VoiceController::PlayVoiceForce(levelUpVoiceKey);
}

// The group slides in at 0.8 s, the texts fade in at 1.1 s, and the old number shrinks from 1.4 s.
// The new number is set at 1.6 s, and at 1.9 s it settles and the fire appears. The waits add up
// to 2.1 s, the header's SkippableAt, so a change to any of them moves the moment when a press is
// accepted.
engine::Routine LevelUpPopup::LevelUpTextProcess(std::int32_t targetLevel) {
    co_await engine::WaitForSeconds(0.8);
    if (engine::RectTransform* group = LevelTextGroup.Get()) tween::DOAnchorPosX(*group, 0, 0.25f);
    co_await engine::WaitForSeconds(0.3);
    for (engine::Text* t : {LevelBaseText.Get(), LevelText.Get()})
        if (t != nullptr) {
            t->GetGameObject().SetActive(true);
            tween::DOFade(*t, 1, 0.2f);
        }
    co_await engine::WaitForSeconds(0.3);
    if (engine::Text* t = LevelText.Get()) tween::DOScale(t->GetTransform(), 0.5f, 0.2f);
    co_await engine::WaitForSeconds(0.2);
    if (engine::Text* t = LevelText.Get()) {
        // The text is swapped when the number is at its smallest, which hides the change inside
        // the shrink and growth.
        t->SetText(std::to_string(targetLevel));
        tween::DOScale(t->GetTransform(), 2.25f, 0.2f);
    }
    co_await engine::WaitForSeconds(0.3);
    if (engine::Text* t = LevelText.Get()) tween::DOScale(t->GetTransform(), 1.5f, 0.1f);
    Show(FireEffect.Get(), true);
    co_await engine::WaitForSeconds(0.2);
    isSkippable = true;
}

engine::Routine LevelUpPopup::MaterialProcess() {
    materials.clear();
    if (engine::GameObject* model = unitModelObject.Get())
        for (engine::Renderer* r : model->GetComponentsInChildren<engine::Renderer>(true))
            if (auto m = r->GetMaterial(); m && m->HasProperty("_Overlay")) materials.push_back(m);
    for (const auto& m : materials) {
        // Starts from a known colour, so the glow does not depend on what the material held
        // before.
        m->SetColor("_Overlay", OverlayOff);
        tween::DOColor(m, OverlayGlow, "_Overlay", 1.5f).SetEase(tween::Ease::OutQuad);
    }
    co_await engine::WaitForSeconds(1.5);
    for (const auto& m : materials) tween::DOColor(m, OverlayOff, "_Overlay", 0.25f).SetEase(tween::Ease::OutQuad);
}

void LevelUpPopup::OnUpdate() {
    if (!isSkippable || !GetEngine().GetInput().GetMouseButtonDown(0)) return;
    // Lowered before anything else runs, so a second press cannot run the callback or close the
    // popup again.
    isSkippable = false;
    if (callback) {
        // The callback is moved out and the member cleared before the call. If the callback sets
        // this popup up again, it does not overwrite the function that is still running.
        auto run = std::move(callback);
        callback = nullptr;
        run();
    }
    Close(ResultType::Discard);
}

void LevelUpPopup::OnClose() {
    PopupBase::OnClose();
    // Releasing the view takes its root and the model beneath it, so the references are dropped
    // afterwards and not destroyed separately.
    if (::ModelRenderer* view = ModelRenderer.Get()) view->Release();
    unitModelObject = {};
    materials.clear();
}

// ---- prefab -------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// Effects start hidden and let presses through, since they are decoration above the rest of the
// popup.
GameObject& Effect(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    go.SetActive(false);
    return go;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().StretchToParent();
    root.SetActive(false);
    auto& popup = root.AddComponent<LevelUpPopup>();
    popup.UseBackgroundDim = false;
    auto& bg = Fill(Box(root, "FireBackground", {0, 0}, {1280, 720}), LevelUpPopup::StartBackground);
    popup.FireBackground = RefOf(bg);
    GameObject& view = Box(root, "ModelRenderer", {-200, 0}, {420, 560});
    auto& renderer = view.AddComponent<ModelRenderer>();
    renderer.isRotatable = false;
    renderer.normalImage = &Box(view, "Normal", {0, 0}, {420, 560}).AddComponent<engine::RawImage>();
    renderer.additiveImage = &Box(view, "Additive", {0, 0}, {420, 560}).AddComponent<engine::RawImage>();
    GameObject& camGo = view.CreateChild("Camera");
    camGo.GetTransform().SetLocalPosition({0, 1, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 2.4f;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam.backgroundColor = Color::Clear();
    // The mask has bit 11 alone, so the camera draws that one layer and the rest of the scene
    // stays out of the model's picture.
    cam.cullingMask = 1u << 11;
    renderer.renderCamera = &cam;
    popup.ModelRenderer = RefOf(renderer);
    for (const char* name : {"SpecialSign1", "SpecialSign2"}) {
        GameObject& sign = Effect(root, name, {260, 150}, {360, 120}, Color{1, 0.9f, 0.4f, 0.8f});
        auto& sequence = sign.AddComponent<SpriteSequencePlay>();
        sequence.PlayOnAwake = false;
        // This points to the template's own image; OnCloned sets it again for each copy.
        sequence.Sequence = RefOf(*sign.GetComponent<engine::Image>());
        (std::string(name) == "SpecialSign1" ? popup.SpecialSign1 : popup.SpecialSign2) = RefOf(sign);
    }
    popup.SparkleEffect = RefOf(Effect(root, "SparkleEffect", {260, 0}, {420, 300}, Color{1, 1, 1, 0.25f}));
    popup.FireEffect = RefOf(Effect(root, "FireEffect", {260, -20}, {300, 200}, Color{1, 0.5f, 0.1f, 0.4f}));
    // The group starts at -550 and its texts sit 260 to the right, so they begin at -290 and come
    // to rest at 260 once the group has slid to 0.
    GameObject& group = Box(root, "LevelTextGroup", {-550, 0}, {400, 220});
    popup.LevelTextGroup = RefOf(*group.GetComponent<engine::RectTransform>());
    GameObject& texts = Box(group, "Texts", {260, 0}, {400, 220});
    popup.LevelBaseText = RefOf(Label(texts, "LevelBaseText", {0, 70}, 34, {380, 50}));
    popup.LevelBaseText->SetText(Strings::Get("LevelUp_Caption"));
    popup.LevelText = RefOf(Label(texts, "LevelText", {0, -20}, 90, {300, 120}));
    popup.UnitNameText = RefOf(Label(root, "UnitNameText", {260, -200}, 40, {600, 60}));
}

}  // namespace

// Has to run before the popup is opened by this path.
void RegisterLevelUpPopup() { engine::RegisterPrefab(LevelUpPopup::ResourcePath, BuildPopup); }
