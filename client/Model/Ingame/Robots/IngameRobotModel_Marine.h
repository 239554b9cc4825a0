#pragma once
// Marine (205): its water form (bool "IsInWater", triggers "EnterWater"/"ExitWater", a water
// effect shown in water) and its skin's water sounds; moving sound at volume 0.7.
#include <vector>

#include "client/Model/Ingame/Robots/UnitModelKit.h"
#include "platform/engine/Rendering.h"

class IngameRobotModel_Marine : public IngameRobotModel {
public:
    std::string_view MovingSfxPath() const override { return "Audios/Game/sfx_marine_move_1.ogg"; }
    float MovingSfxVolume() const override { return 0.7f; }
    void Initialize(lockstepview::EntityView* view) override;
    void SetWaterEffect(bool isInWater) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::GameObject> waterEffect;
    std::vector<engine::Ref<engine::ParticleSystem>> waterParticles;
};
