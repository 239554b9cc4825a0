#pragma once
// Behaviours that effect templates carry beside their Effect.
//   EffectNPCParticleMatrialSetter  an NPC's version of a shared effect: the third material
//   Effect_GothSkill01Stack         shows a second stack object while a stacking DOT counts > 1
//   Effect_HookSkill02Stack         one idle/warning pair per tick-tock stack count
//   EffectTeamVisibleSetter, EffectAdditionalOffsetSetter  template data only
#include <cstdint>
#include <memory>
#include <vector>

#include "client/Game/Effect/Effect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

class EffectNPCParticleMatrialSetter : public EffectCallbackBehavior {
public:
    engine::Ref<engine::GameObject> particleObject;
    // Index 2 is the NPCs' material; a list with fewer entries changes nothing.
    std::vector<std::shared_ptr<engine::Material>> Materials;

    void OnInit(Effect& effect) override;
    void SetMatrial();

protected:
    void OnCloned(const engine::CloneMap& map) override { particleObject = map.Remap(particleObject); }
};

class Effect_GothSkill01Stack : public EffectCallbackBehavior {
public:
    engine::Ref<engine::GameObject> Stack2;
    int CurrentStack() const { return currentStack_; }
    void OnInit(Effect& effect) override { effect_ = &effect; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Stack2 = map.Remap(Stack2); }

private:
    engine::Ref<Effect> effect_;
    int currentStack_ = 1;
};

class Effect_HookSkill02Stack : public EffectCallbackBehavior {
public:
    struct StackObject {
        engine::Ref<engine::GameObject> IdleObject;
        engine::Ref<engine::GameObject> WarningObject;
    };
    std::vector<StackObject> StackObjects;
    int CurrentStack() const { return currentStack_; }
    void OnInit(Effect& effect) override { effect_ = &effect; }

protected:
    void OnEnable() override { HideAll(); }
    void OnDisable() override { HideAll(); }
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void HideAll();
    engine::Ref<Effect> effect_;
    int currentStack_ = -1;
};

class EffectTeamVisibleSetter : public engine::Component {
public:
    enum class VisibleType : std::int32_t { Own = 0, OwnWithAlly = 1, OwnWithEnemy = 2 };
    VisibleType EffectVisibleType = VisibleType::Own;
};

class EffectAdditionalOffsetSetter : public engine::Component {
public:
    engine::Vector3 Offset;
};
