#pragma once
// The five sub-object views that follow their entity's state every frame: the Ninja's chain and
// caltrop, the Dokkaebi wisp, the Dryad turret and the Seth avatar.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/Game/Effect/LineRendererLinker.h"
#include "client/Game/HudInterfaces.h"
#include "client/Game/SubObject/SubObjectBase.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/engine/Animator.h"

class SubObject_NinjaSkill1Kusarigama : public SubObjectBase {
public:
    static constexpr const char* Hot = "_Hot";
    static constexpr float minimumCriticalRange = 10;
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;
    engine::GameObject* Kusarigama() const { return kusarigama_.Get(); }
    LineRendererLinker* Linker() const { return lineRendererLinker_.Get(); }
    // (d − 10) / (17 − 10) from 10 on (not clamped above), else 0.
    static float HotValue(float distance);

protected:
    using SubObjectBase::OnUpdate;
    void ResetState() override;

private:
    lockstep::EntityRef source_;
    engine::Ref<engine::GameObject> kusarigama_;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems_;
    engine::Ref<LineRendererLinker> lineRendererLinker_;
};

class SubObject_NinjaSkill2Caltrop : public SubObjectBase {
public:
    // The yaw of a new caltrop in degrees, 0 to 360 (the engine's random; tests replace it).
    static std::function<float()>& RandomYaw();
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;
    const TeamShadow& Shadow() const { return shadow_; }

protected:
    using SubObjectBase::OnUpdate;
    void ResetState() override;

private:
    TeamShadow shadow_;
};

class SubObject_DokkaebiWisp : public SubObjectBase {
public:
    static constexpr float startY = 2.5f;
    static constexpr float endY = 0.1f;
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;
    // The flying effect's height after `time` of its flight (endY once a flight of no length ends).
    float CalculateHeight(float time) const;
    engine::GameObject* CreateEffect() const { return createEffect_.Get(); }
    engine::GameObject* WaitEffect() const { return waitEffect_.Get(); }
    float TotalTime() const { return totalTime_; }
    float MaxHeight() const { return maxHeight_; }
    const TeamShadow& Shadow() const { return shadow_; }

protected:
    using SubObjectBase::OnUpdate;
    void ResetState() override;

private:
    engine::Ref<engine::GameObject> createEffect_, waitEffect_;
    TeamShadow shadow_;
    float totalTime_ = 0, maxHeight_ = 0;
};

class SubObject_DryadTurret : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    engine::GameObject* Turret() const { return turret_.Get(); }
    engine::Animator* GetAnimator() const { return animator_.Get(); }
    ILootingGauge* Gauge() const { return gauge_; }
    std::int32_t CurrentState() const { return currentState_; }
    const std::string& SummonSfxPath() const { return summonSfxPath_; }
    const std::string& UnsummonSfxPath() const { return unsummonSfxPath_; }
    const TeamShadow& Shadow() const { return shadow_; }
    // The turret model's path for a skin: the pilot's in-match path with "InGame" → "SkillObj_02".
    static std::string TurretPath(std::int32_t skin);

protected:
    using SubObjectBase::OnUpdate;
    void OnDestroy() override;
    void ResetState() override;

private:
    engine::Ref<engine::GameObject> turret_;
    engine::Ref<engine::Animator> animator_;
    HudDisplay<ILootingGauge> gauge_;
    std::int32_t currentState_ = -1;
    std::string summonSfxPath_, unsummonSfxPath_;
    TeamShadow shadow_;
};

class SubObject_SethAvatar : public SubObjectBase {
public:
    void OnInit(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnUpdate(const Sim::Frame& f, const Sim::SubObject& s) override;
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    engine::Animator* GetAnimator() const { return animator_.Get(); }
    std::int32_t CurrentState() const { return currentState_; }
    const SoundObjectRef& ShootSound() const { return shootSound_; }
    // 3D at the view's position, only when the clip is already in the resource cache.
    SoundObjectRef PlayAuidoSource(const std::string& resourcePath);

protected:
    using SubObjectBase::OnUpdate;
    void OnCreate() override;
    void ResetState() override;

private:
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::SpriteRenderer> shadow_;
    engine::Color shadowColor_;  // the template's shadow colour and flag
    bool shadowActive_ = false;
    SoundObjectRef shootSound_;
    std::int32_t currentState_ = -1;
    std::string createSfxPath_, readySfxPath_, shootSfxPath_, disappearSfxPath_;
};
