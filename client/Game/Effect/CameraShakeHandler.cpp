/*
 * Plays a list of shakes against a clock that restarts on each enabling. The update advances the
 * clock and takes the next due entry; Fire then checks who caused the effect and passes the entry
 * to the scene. The index relies on the list being sorted at creation, so entries added later must
 * keep that order.
 */
#include "client/Game/Effect/CameraShakeHandler.h"

#include <algorithm>

#include "client/Game/Effect/EffectScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/EntityView.h"

void CameraShakeHandler::OnCreate() {
    // The stable sort keeps entries with equal start times in their listed order.
    std::stable_sort(ShakeInstanceList.begin(), ShakeInstanceList.end(),
                     [](const ShakeInstance& a, const ShakeInstance& b) { return a.StartTime < b.StartTime; });
}

void CameraShakeHandler::OnEnable() {
    headerIndex_ = 0;
    headerTime_ = 0;
}

void CameraShakeHandler::OnUpdate() {
    if (ShakeInstanceList.empty() || headerIndex_ >= static_cast<int>(ShakeInstanceList.size())) return;
    headerTime_ += static_cast<float>(engine::Time::DeltaTime());
    const ShakeInstance& entry = ShakeInstanceList[static_cast<std::size_t>(headerIndex_)];
    if (headerTime_ < entry.StartTime) return;
    // Moves on before firing, so an entry that Fire turns down is used up and not tried again.
    ++headerIndex_;
    Fire(entry);
}

void CameraShakeHandler::Fire(const ShakeInstance& entry) {
    // Searched once, even if nothing is found: the object itself first, then its direct children,
    // no deeper.
    if (!effectLookedUp_) {
        effectLookedUp_ = true;
        Effect* found = GetGameObject().GetComponent<Effect>();
        if (found == nullptr)
            for (engine::GameObject* child : GetGameObject().Children())
                if ((found = child->GetComponent<Effect>()) != nullptr) break;
        effect_ = found;
    }
    EffectScene* scene = EffectScene::Current();
    if (scene != nullptr && scene->HasIngameController()) {
        lockstep::EntityRef caster;
        if (Effect* e = effect_.Get())
            caster = e->SourceEntity;
        else if (auto* view = GetGameObject().GetComponentInParent<lockstepview::EntityView>(true))
            caster = view->EntityRef();
        // An unknown caster is refused explicitly, since it would otherwise match an empty
        // followed reference.
        if (caster == lockstep::EntityRef{} || caster != scene->CurrentReference()) return;
    }
    if (scene == nullptr) return;  // no camera to shake
    // The type is a bit mask: 5 is 1 + 4, horizontal plus back and forth.
    scene->Shake((entry.ShakeType & ShakeInstance::Horizontal) != 0, (entry.ShakeType & ShakeInstance::Vertical) != 0,
                 (entry.ShakeType & ShakeInstance::BackAndForth) != 0, entry.ShakeDuration, entry.ShakePower, entry.Vibrato,
                 entry.Randomness, entry.FadeOut);
}
