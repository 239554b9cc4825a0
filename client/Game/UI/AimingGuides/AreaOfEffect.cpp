/*
 * Turns an indicator into a coloured, sized marker on the ground that dims near the end of its
 * life. Setup copies the template matching the type, keeps the copy's materials, scales its own
 * object to the area and starts the fade routine. Colour and strength both go through those kept
 * materials, so they have an effect only after a successful Setup.
 */
#include "client/Game/UI/AimingGuides/AreaOfEffect.h"

#include <algorithm>

#include "platform/engine/Engine.h"

void AreaOfEffect::Setup(const AreaOfEffectSetup& indicator) {
    const auto type = static_cast<AreaOfEffectType>(indicator.type);
    const auto entry = std::find_if(MarkerPrefabs.begin(), MarkerPrefabs.end(), [type](const MarkerPrefab& m) { return m.Type == type; });
    // An unknown type or an empty template leaves before the old marker is destroyed, so the
    // previous one stays as it was.
    if (entry == MarkerPrefabs.end() || !entry->Prefab) return;
    if (engine::GameObject* old = prefab_.Get()) engine::Engine::Current().Destroy(old);
    engine::GameObject& marker = engine::Instantiate(*entry->Prefab, &GetGameObject());
    marker.SetActive(true);
    if (const int layer = engine::Layers::NameToLayer("Effect"); layer >= 0 && layer < 32) marker.SetLayer(layer);
    // The circle template has radius 1, so half scale gives it a diameter of 1. With a size of 2
    // the parent's scale is 3.88 and the radius 1.94.
    const float s = type == AreaOfEffectType::Circle ? 0.5f : 1.0f;
    marker.GetTransform().SetLocalScale({s, s, s});
    marker.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    marker.GetTransform().SetLocalPosition({0, 0.025f, 0});
    prefab_ = &marker;
    materials_.clear();
    if (auto* renderer = marker.GetComponentInChildren<engine::Renderer>(true)) materials_ = renderer->Materials();
    SetColor(indicator.color);
    SetAlpha(1);
    engine::Transform& t = GetTransform();
    switch (type) {
        case AreaOfEffectType::Marker: t.SetLocalScale({2 * indicator.size, 1, 2 * indicator.size}); break;
        case AreaOfEffectType::Box: t.SetLocalScale({indicator.xScale, 1, indicator.yScale}); break;
        case AreaOfEffectType::Circle: t.SetLocalScale({2 * indicator.size * 0.97f, 1, 2 * indicator.size * 0.97f}); break;
        default: return;
    }
    const double fade = std::max(0.0f, indicator.fadeoutDuration);
    // A fade left from an earlier Setup would otherwise go on dimming the new marker.
    if (fade_.IsRunning()) fade_.Stop();
    // A lifetime of 5 with a fade of 1 waits 4 first. A fade longer than the lifetime is not
    // started at all.
    if (fade <= indicator.lifetime && indicator.lifetime > 0) fade_ = StartRoutine(FadeOut(indicator.lifetime - fade, fade), "FadeOut");
}

engine::Routine AreaOfEffect::FadeOut(double wait, double fade) {
    co_await engine::WaitForSeconds{wait};
    if (fade <= 0) {
        SetAlpha(0);
        co_return;
    }
    for (double alpha = 1; alpha > 0;) {
        alpha -= engine::Time::DeltaTime() / fade;
        SetAlpha(static_cast<float>(alpha));
        co_await engine::NextFrame{};
    }
}

void AreaOfEffect::SetAlpha(float alpha) {
    // Alpha 0.5 gives 0.65 and alpha 0 gives 0.3. The clamp absorbs the last fade step, which can
    // fall below 0.
    const float v = 0.3f + 0.7f * std::clamp(alpha, 0.0f, 1.0f);
    for (const auto& m : materials_) m->SetTextureScale("_Main_Texture", {v, 1});
}

void AreaOfEffect::SetColor(engine::Color color) {
    for (const auto& m : materials_) m->SetColor("_Color", color);
}
