/*
 * Animates ground markers with tweens and drives the air-drop box view from two sources. OnStart
 * takes up the state the box already has in the entity view's frame, and state events drive the
 * later transitions, while OnUpdate refreshes the progress arc as long as the marker is active.
 * The box model is borrowed from InstancePool, so it goes back through CleanupObjects when the
 * entity goes or a new drop replaces it.
 */
#include "client/Game/Views/AirDropViews.h"

#include "client/Common/MaterialController.h"
#include "client/Game/Character.h"
#include "client/Game/HudInterfaces.h"
#include "client/Game/MatchViewHub.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/lockstepview/Events.h"
#include "platform/tween/EngineTweens.h"
#include "sim/combat/PhaseProgress.h"
#include "sim/model/Frame.h"

namespace {

// Once = false keeps the subscription through several state changes, until OnDestroy disposes it.
const lockstepview::EventOptions kWhileActive{.Once = false, .OnlyIfActiveAndEnabled = true, .Filter = {}};

// Reads and writes only color.a, so the sprite's red, green and blue stay as they are.
tween::Tween FadeSprite(engine::SpriteRenderer& sprite, float to, float duration) {
    return tween::Property<float>(
        sprite, [](engine::SpriteRenderer& s) { return s.color.a; }, [](engine::SpriteRenderer& s, float a) { s.color.a = a; }, to, duration);
}

}  // namespace

namespace MarkerAnimations {

// The first call stores the scale it finds and later calls ignore the transform. With a root
// authored at 2, every Show ends at 2 and every Hide at 2.6, even when one interrupts the other
// halfway.
static engine::Vector3 Base(GroundMarker& marker, const engine::Transform& t) {
    if (!marker.BaseScale) marker.BaseScale = t.LocalScale();
    return *marker.BaseScale;
}

void Show(GroundMarker& marker, float duration) {
    engine::GameObject* root = marker.Root.Get();
    if (root == nullptr) return;
    root->SetActive(true);
    engine::Transform& t = root->GetTransform();
    // Stops a Hide still running on this root, whose completion would otherwise deactivate the
    // marker in the middle of this show.
    tween::DOKill(t);
    // Has to come before the scale is zeroed: on the first show, Base would otherwise store zero
    // and the marker would never grow.
    const engine::Vector3 scale = Base(marker, t);
    t.SetLocalScale({0, 0, 0});
    tween::Sequence s = tween::Manager::Global().NewSequence();
    s.Append(tween::DOScale(t, scale, duration).SetEase(tween::Ease::OutQuad));
    // Join runs the fades alongside the scale, so the whole sequence lasts one duration.
    if (engine::SpriteRenderer* icon = marker.Icon.Get()) s.Join(FadeSprite(*icon, 1, duration));
    if (engine::SpriteRenderer* outline = marker.Outline.Get()) s.Join(FadeSprite(*outline, 1, duration));
    // Makes the transform the sequence's target, by which a later DOKill on it finds the sequence.
    s.SetTarget(&t, {});
}

void Hide(GroundMarker& marker, float duration) {
    engine::GameObject* root = marker.Root.Get();
    if (root == nullptr) return;
    engine::Transform& t = root->GetTransform();
    tween::DOKill(t);
    const engine::Vector3 scale = Base(marker, t);
    tween::Sequence s = tween::Manager::Global().NewSequence();
    s.Append(tween::DOScale(t, scale * 1.3f, duration));
    if (engine::SpriteRenderer* icon = marker.Icon.Get()) s.Join(FadeSprite(*icon, 0, duration));
    if (engine::SpriteRenderer* outline = marker.Outline.Get()) s.Join(FadeSprite(*outline, 0, duration));
    // The callback keeps a Ref and asks it again at the end, because the root may be destroyed
    // before the tween is done.
    const engine::Ref<engine::GameObject> ref(root);
    s.OnComplete([ref] {
        if (engine::GameObject* o = ref.Get()) o->SetActive(false);
    });
    s.SetTarget(&t, {});
}

void PopulateAtlasInfo(engine::SpriteRenderer& gauge) {
    if (!gauge.sprite) return;
    const engine::Rect r = gauge.SpriteRect();
    const engine::Vector2 size = gauge.SheetSize();
    // A sheet without a size would make the divisions below yield infinity or NaN.
    if (size.x <= 0 || size.y <= 0) return;
    // A 64 x 64 sprite at (128, 0) in a 256 x 256 sheet gives (0.5, 0, 0.25, 0.25).
    if (auto m = gauge.GetMaterial()) m->SetVector("_SpriteData", {r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y});
}

}  // namespace MarkerAnimations

// ---- AirDropBox ---------------------------------------------------------------------------------

void AirDropBox::OnCloned(const engine::CloneMap& map) {
    // The copy constructor takes over the source's references, so they are remapped here;
    // otherwise a clone would animate the source's marker. BaseScale is a plain value and needs no
    // remapping.
    AirDropBoxMarker.Root = map.Remap(AirDropBoxMarker.Root);
    AirDropBoxMarker.Outline = map.Remap(AirDropBoxMarker.Outline);
    AirDropBoxMarker.Icon = map.Remap(AirDropBoxMarker.Icon);
    AirDropWaitingEffect = map.Remap(AirDropWaitingEffect);
    GaugeRenderer = map.Remap(GaugeRenderer);
}

void AirDropBox::OnCreate() {
    subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventAirDropBoxChangedState>(
        *this,
        std::function<void(const Sim::EventAirDropBoxChangedState&)>([this](const Sim::EventAirDropBoxChangedState& e) { OnAirDropBoxChangedState(e); }),
        kWhileActive));
    entityView_ = GetGameObject().GetComponent<lockstepview::EntityView>();
    // The box goes back to the pool when the entity goes, before the view object is destroyed.
    if (lockstepview::EntityView* view = entityView_.Get())
        destroyed_ = view->OnEntityDestroyed.Subscribe([this](lockstepview::EntityView&) { CleanupObjects(); });
    character_ = GetGameObject().GetComponent<Character>();
    // The character view stays off until EnterWithDropAnimation enables it for the box model.
    if (Character* c = character_.Get()) c->SetEnabled(false);
    // The material whose arc OnUpdate writes; it stays null without an outline, which OnUpdate
    // checks.
    if (engine::SpriteRenderer* outline = AirDropBoxMarker.Outline.Get()) material_ = outline->GetMaterial();
    if (engine::SpriteRenderer* gauge = GaugeRenderer.Get()) MarkerAnimations::PopulateAtlasInfo(*gauge);
}

void AirDropBox::OnDestroy() {
    if (lockstepview::EntityView* view = entityView_.Get()) view->OnEntityDestroyed.Unsubscribe(destroyed_);
    for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
    if (engine::GameObject* root = AirDropBoxMarker.Root.Get()) tween::DOKill(root->GetTransform());
    // The box goes back to the pool unless it goes down with the view object (the scene ends).
    if (engine::GameObject* box = boxObject_.Get(); box != nullptr && !box->IsPendingDestroy() && !GetGameObject().IsPendingDestroy())
        CleanupObjects();
}

const Sim::Frame* AirDropBox::ViewFrame() const {
    // A frame that isn't null implies a live entityView_, which is why OnStart and OnUpdate use
    // the view unchecked once they have a frame.
    return entityView_ ? static_cast<const Sim::Frame*>(entityView_->GetFrame()) : nullptr;
}

void AirDropBox::OnStart() {
    const Sim::Frame* frame = ViewFrame();
    const Sim::AirDropBox* box = frame ? frame->TryGet<Sim::AirDropBox>(entityView_->EntityRef()) : nullptr;
    if (box == nullptr) return;
    engine::GameObject* root = AirDropBoxMarker.Root.Get();
    switch (box->DropBoxState) {
        // The marker appears at its full size here; only the Ready event plays the grow-in.
        case Sim::AirDropBoxState::Ready:
            if (root) root->SetActive(true);
            if (engine::GameObject* fx = AirDropWaitingEffect.Get()) fx->SetActive(true);
            break;
        case Sim::AirDropBoxState::Dropped:
            // Switched off first, so the hide animation that EnterWithDropAnimation starts isn't
            // seen on a view that begins after the drop.
            if (root) root->SetActive(false);
            EnterWithDropAnimation();
            break;
        case Sim::AirDropBoxState::Destroy:
            if (boxObject_)
                if (engine::Animator* a = animator_.Get()) a->SetTrigger("Open");
            if (root) root->SetActive(false);
            if (Character* c = character_.Get()) c->CleanupObjects();
            break;
        default:
            if (root) root->SetActive(false);
            break;
    }
}

void AirDropBox::OnUpdate() {
    engine::GameObject* root = AirDropBoxMarker.Root.Get();
    // Hide keeps the root active until its tween ends, so the arc goes on updating during the
    // fade.
    if (!MatchViewHub::Current().IsIngamePlaying() || root == nullptr || !root->ActiveSelf()) return;
    const Sim::Frame* frame = ViewFrame();
    if (frame == nullptr) return;
    // The arc runs from 360 at progress 0 through 270 at 0.25 down to 0 at 1.
    if (material_) material_->SetFloat("_Arc1", MarkerAnimations::Arc(Sim::Utilities::GetAirDropBoxProgressValue(*frame)));
    const Sim::AirDropBox* box = frame->TryGet<Sim::AirDropBox>(entityView_->EntityRef());
    if (engine::GameObject* fx = AirDropWaitingEffect.Get(); box != nullptr && fx != nullptr)
        fx->SetActive(box->DropBoxState == Sim::AirDropBoxState::Ready);
}

void AirDropBox::OnAirDropBoxChangedState(const Sim::EventAirDropBoxChangedState& e) {
    // The subscription isn't tied to one entity, so a view has to skip the events of other boxes.
    if (!entityView_ || e.Target != entityView_->EntityRef()) return;
    switch (e.DropBoxState) {
        case Sim::AirDropBoxState::Ready:
            GetGameObject().SetActive(true);
            ShowMarkerAnimationSequence(0.5f);
            break;
        case Sim::AirDropBoxState::Dropped: EnterWithDropAnimation(); break;
        case Sim::AirDropBoxState::Destroy: DropBoxDestroy(); break;
        default: break;
    }
}

// Gives the model back and drops both references, so a second call can't release the same box
// twice. The animator belongs to the box and must not be used once the pool has it.
void AirDropBox::CleanupObjects() {
    engine::GameObject* box = boxObject_.Get();
    InstancePool::ReleaseSafety(box);
    boxObject_.Reset();
    animator_.Reset();
}

void AirDropBox::PlayAttached(const char* path) {
    if (!MatchViewHub::Current().IsIngamePlaying() || !entityView_) return;
    if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(path))
        SoundObject::PlaySoundInTransform(clip, &entityView_->GetGameObject(), false, true, MixerType::Sfx3D);
}

void AirDropBox::EnterWithDropAnimation() {
    // Releases an earlier box first, so a Dropped event that follows a drop already shown by
    // OnStart replaces the model instead of adding a second.
    CleanupObjects();
    Character* character = character_.Get();
    if (character) character->SetEnabled(true);
    HideMarkerAnimationSequence(0.8f);
    // Without a character, or one with no PrefabRoot, the box hangs directly under this view's
    // object.
    engine::GameObject* parent = character && character->PrefabRoot ? character->PrefabRoot.Get() : &GetGameObject();
    engine::GameObject* box = InstancePool::Fetch(kBoxPath, InstancePool::Category::Ingame, parent);
    // Without an instance the marker still hides and the character stays enabled; only the model,
    // its sound and the references are skipped.
    if (box == nullptr) return;
    boxObject_ = box;
    box->GetOrAddComponent<MaterialController>();
    PlayAttached("Audios/Game/sfx_airdrop_show_1.ogg");
    animator_ = box->GetComponentInChildren<engine::Animator>(true);
    if (character) {
        character->UpdateReferences();
        if (IOverHeadUI* overhead = character->GetOverHeadUI()) overhead->SetSmoothFollowing(false);
    }
    // The box takes the view's layer, but an object with a particle system keeps its own.
    GameObjectExtensions::SetLayerRecursivelyConditional(*box, GetGameObject().Layer(),
                                                         [](engine::GameObject& o) { return o.GetComponent<engine::ParticleSystem>() == nullptr; });
}

// Only starts the opening. The box stays in place until the entity's destruction runs the
// CleanupObjects callback set in OnCreate.
void AirDropBox::DropBoxDestroy() {
    if (Character* c = character_.Get()) c->ClearMaterialShader();
    if (engine::Animator* a = animator_.Get()) a->SetTrigger("Open");
    PlayAttached("Audios/Game/sfx_airdrop_open_1.ogg");
}

void AirDropBoxMarker::SetFillOutline(float amount) {
    if (engine::Image* outline = OutLine.Get()) outline->SetFillAmount(amount);
}
