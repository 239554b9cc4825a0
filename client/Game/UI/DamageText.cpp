/*
 * Floats one text over a world point and runs it through a short life. Initialize attaches it and
 * chooses how the point is refreshed, SetText picks one of the two text objects and starts the
 * motion, and OnUpdate steps that motion until normalised time reaches 1, then gives the object
 * back to the pool. On a reused object Initialize has to come before SetText, or the text would
 * fly from the point it was given before.
 */
#include "client/Game/UI/DamageText.h"

#include <algorithm>

#include "client/Game/UI/GUIConfigs.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

std::mt19937& DamageText::Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

bool DamageText::IsDigitOnly(const std::string& value) {
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void DamageText::Initialize(engine::Transform* parent, engine::Transform& target) {
    target_ = &target;
    targetPosition_ = target.Position();
    positionSetter_ = [this] {
        if (engine::Transform* t = target_.Get()) targetPosition_ = t->Position();  // the last value once it is gone
    };
    if (parent) GetGameObject().SetParent(&parent->GetGameObject(), false);
    ToLocalPosition(0, 0);
}

void DamageText::Initialize(engine::Transform* parent, engine::Vector3 worldPosition) {
    target_.Reset();
    targetPosition_ = worldPosition;
    positionSetter_ = [this, worldPosition] { targetPosition_ = worldPosition; };
    if (parent) GetGameObject().SetParent(&parent->GetGameObject(), false);
    ToLocalPosition(0, 0);
}

void DamageText::ToLocalPosition(float offsetX, float offsetY) {
    if (positionSetter_) positionSetter_();
    const GUIConfigs* configs = GUIConfigs::Instance();
    const engine::Vector3 offset = configs ? configs->DamageTextOffset : engine::Vector3{0, 0, 4.5f};
    if (engine::Camera* cam = engine::Camera::Main()) {
        const engine::Vector3 screen = cam->WorldToScreenPoint(targetPosition_ + offset);
        // The anchor is written afresh on each call, so the offset added below counts from it and
        // does not pile up from frame to frame.
        GetTransform().SetPosition({screen.x, screen.y, 0});
    }
    GetTransform().SetLocalPosition(GetTransform().LocalPosition() + engine::Vector3{offsetX, offsetY, 0});
}

void DamageText::SetText(const std::string& value, DamageTextType type) {
    isNumberic_ = IsDigitOnly(value);
    if (engine::Text* n = NumberText.Get()) n->GetGameObject().SetActive(isNumberic_);
    if (engine::Text* c = CommonText.Get()) c->GetGameObject().SetActive(!isNumberic_);
    engine::Text* text = CurrentText();
    if (text) {
        text->SetText(value);
        switch (type) {
            case DamageTextType::HitDamage: text->SetColor({1, 1, 1, 1}); break;
            case DamageTextType::HurtDamage: text->SetColor({1, 0, 0, 1}); break;
            case DamageTextType::Heal: text->SetColor({0, 1, 0, 1}); break;
            case DamageTextType::ShieldHeal: text->SetColor(ShieldHealColor); break;
            case DamageTextType::NewbieResurrection: text->SetColor(NewbieResurrectionColor); break;
        }
    }
    const GUIConfigs* configs = GUIConfigs::Instance();
    motion_ = {};
    motion_.lifetime = configs ? configs->DamageTextTime : 0.6f;
    motion_.vx = std::uniform_real_distribution<float>(-4, 4)(Random());
    motion_.vy = std::uniform_real_distribution<float>(300, 350)(Random());
    // Both speeds are drawn before this type drops vx, so a seeded generator advances alike for
    // each type.
    if (type == DamageTextType::NewbieResurrection) {
        motion_.vx = 0;
        motion_.lifetime = configs ? configs->NewbieResurrectionTextTime : 2.0f;
    }
    moving_ = true;
}

void DamageText::Step(float dt) {
    Motion& m = motion_;
    // The share of the lifetime this frame covers: 0.06 s of 0.6 s gives 0.1. A lifetime of zero
    // or less ends the motion in one step.
    const float d = m.lifetime > 0 ? dt / m.lifetime : 1.0f;
    m.x = m.x + m.vx + d;  // vx is added every frame, whatever the frame time
    // An exact step under constant deceleration, so the height does not depend on the frame rate:
    // vy 320 peaks at t = 0.4 with 26 + 128 - 64 = 90.
    m.y = m.y + d * m.vy + 0.5f * (-800 * d) * d;
    m.vy -= 800 * d;
    ToLocalPosition(m.x, m.y);
    if (engine::Text* text = CurrentText()) {
        // The scale falls from 2.5 at t = 0 through 1.1875 at t = 0.2 to 1 from t = 0.4 on.
        const float s = std::clamp((0.4f - m.t) / 0.4f, 0.0f, 1.0f);
        const float k = 1 + 1.5f * s * s * s;
        text->GetTransform().SetLocalScale({k, k, 1});
        text->SetAlpha(std::clamp((1 - m.t) / 0.2f, 0.0f, 1.0f));
    }
    m.t += d;
}

void DamageText::OnUpdate() {
    if (!moving_) return;
    if (motion_.t < 1) Step(static_cast<float>(engine::Time::DeltaTime()));
    if (motion_.t >= 1) {
        moving_ = false;
        InstancePool::Release(&GetGameObject());
    }
}

void DamageText::OnCloned(const engine::CloneMap& map) {
    NumberText = map.Remap(NumberText);
    CommonText = map.Remap(CommonText);
    target_.Reset();
    // A setter taken over from the source would still capture the source's `this`.
    positionSetter_ = nullptr;
    moving_ = false;
}
