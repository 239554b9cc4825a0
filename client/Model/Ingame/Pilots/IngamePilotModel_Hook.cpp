/*
 * Gives the model a parrot that is a separate object. Initialize makes it from the template,
 * DestroyParrot removes it, and everything between reaches it through a reference that may be
 * empty. Its visibility comes from two places: parrot events set isParrotIdle and switch the
 * object at once, and OnUpdate then combines that flag with the character view's visibility on
 * each update.
 */
#include "client/Model/Ingame/Pilots/IngamePilotModel_Hook.h"

#include "client/Common/LifetimeComponents.h"
#include "client/Common/MaterialController.h"
#include "client/Game/Character.h"
#include "platform/engine/Engine.h"
#include "platform/lockstepview/Events.h"

namespace {
// A layer belongs to one object and does not pass to its children, so the whole tree is walked.
void SetLayerRecursively(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (engine::GameObject* child : go.Children()) SetLayerRecursively(*child, layer);
}
}  // namespace

void IngamePilotModel_Hook::OnCreate() {
    parrotEvents = lockstepview::Events::Subscribe<Sim::EventParrotEvent>(
        *this, [this](const Sim::EventParrotEvent& e) { OnParrotStateChanged(e); }, {.OnlyIfActiveAndEnabled = true});
}

// During engine shutdown the object is left to the engine. Both references are cleared in either
// case, so a second call finds nothing to destroy.
void IngamePilotModel_Hook::DestroyParrot() {
    if (engine::GameObject* p = parrot.Get(); p && !GetEngine().IsShuttingDown()) GetEngine().Destroy(p);
    parrot = nullptr;
    parrotMaterialController = nullptr;
}

void IngamePilotModel_Hook::OnDestroy() { DestroyParrot(); }

void IngamePilotModel_Hook::Initialize(lockstepview::EntityView* view) {
    IngamePilotModel::Initialize(view);
    // Initialize can run again on the same model; the earlier parrot goes first, or two would
    // follow it.
    DestroyParrot();
    const engine::GameObject* original = ParrotObject.Get();
    if (!original) return;
    engine::GameObject& p = GetEngine().Instantiate(*original);
    parrot = &p;
    p.SetActive(true);
    p.GetOrAddComponent<ChaseTarget>().Initialize(&GetTransform());
    // NameToLayer gives a negative number for an unknown layer name; the parrot then keeps the
    // template's layers.
    if (const int layer = engine::Layers::NameToLayer("Character"); layer >= 0) SetLayerRecursively(p, layer);
    parrotMaterialController = &p.GetOrAddComponent<MaterialController>();
}

void IngamePilotModel_Hook::OnUpdate(const Sim::Frame& frame, const Sim::Player& player, const Sim::Character& character) {
    IngamePilotModel::OnUpdate(frame, player, character);
    engine::GameObject* p = parrot.Get();
    lockstepview::EntityView* view = entityView.Get();
    const Sim::Frame* viewFrame = ViewFrame();
    // Before Ready_2 the visibility is not touched here, so the parrot stays as Initialize or the
    // last event left it.
    if (!p || !view || !viewFrame || viewFrame->Global()->GameState < Sim::GameState::Ready_2) return;
    const Character* characterView = view->GetGameObject().GetComponent<Character>();
    if (!characterView) return;
    p->SetActive(characterView->IsVisible() && isParrotIdle);
}

void IngamePilotModel_Hook::OnParrotStateChanged(const Sim::EventParrotEvent& e) {
    // The second test keeps a model with an empty entity from accepting an event whose entity is
    // also empty.
    if (e.EntityRef != Entity() || e.EntityRef == lockstep::EntityRef{}) return;
    engine::GameObject* p = parrot.Get();
    if (e.State == Sim::ParrotState::Idle) {
        isParrotIdle = true;
        if (p) {
            p->SetActive(true);
            // The chase is started anew on the model's transform, since the parrot was inactive
            // while away.
            if (auto* chase = p->GetComponent<ChaseTarget>()) chase->Initialize(&GetTransform());
        }
    } else {
        isParrotIdle = false;
        if (p) p->SetActive(false);
    }
}
