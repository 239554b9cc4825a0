/*
 * Drives a timed reveal of one fetched model. Both public set-up calls end in PrepareSkin, which
 * drops the previous model, darkens the new one and starts the Reveal routine. Reveal works on
 * renderUnit_ and materials_ over several frames and finally sets animationFinish_, the flag
 * OnUpdate needs before it lets a tap close the popup. OnClose hands the model back to
 * InstancePool and clears that shared state.
 */
#include "client/Lobby/Popup/ItemClaimingPopup/NewSkinPopup.h"

#include "client/Common/MaterialController.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Utilities/Paths.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace {
constexpr std::string_view Overlay = "_Overlay";
}

// Points the references at the clone's own objects. A new reference field needs its own line here,
// or the clone keeps the one it was copied with.
void NewSkinPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    UnitImage = map.Remap(UnitImage);
    RakmoorPosition = map.Remap(RakmoorPosition);
    DummyGroup = map.Remap(DummyGroup);
    DummyAnimator = map.Remap(DummyAnimator);
    ExchangedBox = map.Remap(ExchangedBox);
    ExchangedCurrencyIcon = map.Remap(ExchangedCurrencyIcon);
    ExchangedAmountText = map.Remap(ExchangedAmountText);
    ExchangedReasonText = map.Remap(ExchangedReasonText);
}

void NewSkinPopup::SetUnitImage(std::int32_t unitId, std::int32_t skinId, std::function<void()> callback) {
    callback_ = std::move(callback);
    animationFinish_ = false;
    currentUnitId_ = unitId;
    if (DummyGroup) DummyGroup->SetActive(true);
    PrepareSkin(unitId, skinId);
}

void NewSkinPopup::SetNewSkinReward(std::int32_t unitId, std::int32_t skinId) { PrepareSkin(unitId, skinId); }

void NewSkinPopup::PrepareSkin(std::int32_t unitId, std::int32_t skinId) {
    // The old routine must stop before its model goes: it reads renderUnit_ and materials_ across
    // frames and would set animationFinish_ in the middle of the new reveal.
    StopAllRoutines();
    if (renderUnit_) InstancePool::ReleaseWithChildren(renderUnit_.Get());
    renderUnit_.Reset();
    materials_.clear();
    const std::optional<std::string> path = Paths::UnitOutgame(unitId, skinId);
    engine::GameObject* model = path ? InstancePool::Fetch(*path, InstancePool::Category::Outgame) : nullptr;
    // Without a model the reveal still runs, with no materials to fade and no signature to wait
    // for, so the popup can still be closed by a tap.
    if (model == nullptr) {
        rk::Log::Warning("[NewSkinPopup.SetUnitImage] no model of unit {} skin {}", unitId, skinId);
    } else {
        renderUnit_ = model;
        if (model->GetComponent<MaterialController>() == nullptr) model->AddComponent<MaterialController>();
        // Inactive children are searched too; materials without the overlay property are left
        // alone and take no part in the fade.
        for (engine::Renderer* renderer : model->GetComponentsInChildren<engine::Renderer>(true))
            for (const auto& material : renderer->Materials())
                if (material && material->HasProperty(Overlay)) {
                    material->SetColor(Overlay, DarkOverlay);
                    materials_.push_back(material);
                }
        if (RakmoorPosition) model->GetTransform().SetPosition(RakmoorPosition->GetTransform().Position());
    }
    StartRoutine(Reveal(), "reveal");
}

engine::Routine NewSkinPopup::Reveal() {
    co_await engine::WaitForSeconds(1.0);
    // A placeholder that is missing or hidden does not hold the reveal up.
    while (DummyAnimator && DummyAnimator->GetGameObject().ActiveInHierarchy() && DummyAnimator->GetCurrentAnimatorStateInfo(0).valid &&
           DummyAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime <= 0.99f)
        co_await engine::NextFrame();
    double t = 0;
    while (t < 0.1) {
        // Alpha falls linearly from opaque over 0.1 s: 255 at t = 0, 127 at t = 0.05. Only alpha
        // changes, so the dark tint keeps its colour as it thins.
        const int alpha = static_cast<int>(255 - 255 * t / 0.1);
        for (const auto& material : materials_) {
            engine::Color c = material->GetColor(Overlay);
            c.a = static_cast<float>(alpha) / 255.0f;
            material->SetColor(Overlay, c);
        }
        co_await engine::NextFrame();
        t += engine::Engine::Current().GetClock().deltaTime;
    }
    OutgameUnitModel* model = renderUnit_ ? renderUnit_->GetComponentInChildren<OutgameUnitModel>(true) : nullptr;
    if (model != nullptr) {
        model->PlaySignature(true, true);
        // The model is the skin's own unit, so its animator is the one to wait on.
        while (model->GetAnimator() != nullptr && renderUnit_ && model->GetAnimator()->GetCurrentAnimatorStateInfo(0).valid &&
               model->GetAnimator()->GetCurrentAnimatorStateInfo(0).normalizedTime <= 0.9f)
            co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(1.0);
    animationFinish_ = true;
}

void NewSkinPopup::OnUpdate() {
    if (!animationFinish_ || !engine::Engine::Current().GetInput().GetMouseButtonDown(0)) return;
    if (callback_) {
        // Runs a copy, so a callback that sets a new one through SetUnitImage does not destroy the
        // function while it executes.
        auto callback = callback_;
        callback();
    }
    Close();
}

void NewSkinPopup::OnClose() {
    // Cleared so that a tap cannot close the popup when it is next opened, until a new reveal has
    // finished.
    animationFinish_ = false;
    currentUnitId_ = 0;
    if (DummyGroup) DummyGroup->SetActive(false);
    if (renderUnit_) InstancePool::ReleaseWithChildren(renderUnit_.Get());
    renderUnit_.Reset();
    materials_.clear();
    PopupBase::OnClose();
}
