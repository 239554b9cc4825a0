/*
 * Gives the unit models their shared footing: the entity and frame behind the stored view, the
 * cached animator, and the scene that answers their questions. Frame lookups go from the view to
 * IngameModelScene::Current(), which falls back to an empty scene, so callers test for a null
 * frame and not for a missing scene.
 */
#include "client/Model/Ingame/IngameUnitModel.h"

#include "platform/engine/GameObject.h"

namespace {

// No match scene: no frames, nobody followed.
class EmptyScene final : public IngameModelScene {
public:
    const Sim::Frame* FrameOf(const lockstepview::EntityView&) const override { return nullptr; }
    const Sim::Frame* PredictedFrame() const override { return nullptr; }
    bool HasController() const override { return false; }
    lockstep::EntityRef CurrentReference() const override { return {}; }
    bool IsIngamePlaying() const override { return false; }
    bool IsLocalPlayer(const Sim::Frame&, const Sim::Player&) const override { return false; }
    engine::GameObject* PrefabRootOf(engine::GameObject&) const override { return nullptr; }
};

IngameModelScene*& Installed() {
    static IngameModelScene* scene = nullptr;
    return scene;
}

}  // namespace

IngameModelScene& IngameModelScene::Current() {
    static EmptyScene empty;
    IngameModelScene* s = Installed();
    // Callers get a usable reference even with nothing installed; the static empty scene lives
    // until the program ends.
    return s ? *s : empty;
}

// Only the pointer is kept, with no ownership: the scene must outlive its installation, and
// Install(nullptr) has to come before it is destroyed.
void IngameModelScene::Install(IngameModelScene* scene) { Installed() = scene; }

engine::Animator* IngameUnitModel::Animator() {
    // A missing animator is not remembered, so the lookup runs again on the next call.
    if (!animator) animator = GetGameObject().GetComponent<engine::Animator>();
    return animator.Get();
}

lockstep::EntityRef IngameUnitModel::Entity() const {
    const lockstepview::EntityView* view = entityView.Get();
    return view ? view->EntityRef() : lockstep::EntityRef{};
}

const Sim::Frame* IngameUnitModel::ViewFrame() const {
    const lockstepview::EntityView* view = entityView.Get();
    return view ? IngameModelScene::Current().FrameOf(*view) : nullptr;
}

void IngameUnitModel::OnEnable() {
    if (engine::Animator* a = Animator()) {
        a->SetEnabled(true);
        a->writeDefaultValuesOnDisable = true;
    }
}

void IngameUnitModel::OnDisable() {
    if (engine::Animator* a = Animator()) a->SetEnabled(false);
    StopAllRoutines();
}

void IngameUnitModel::OnCloned(const engine::CloneMap& map) {
    entityView = map.Remap(entityView);
    animator = map.Remap(animator);
}
