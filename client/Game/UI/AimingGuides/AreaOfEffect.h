#pragma once
// The ground marker of a skill's area ("Prefabs/UI/AreaOfEffect"): a circle, box or marker
// template laid flat just above the ground, coloured, sized from the indicator, and faded to its
// floor strength at the end of its life. Strength is the "_Main_Texture" scale x, 0.3 + 0.7 alpha.
#include <memory>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Routine.h"

class AreaOfEffect final : public engine::Component, public IAreaOfEffect {
public:
    static constexpr const char* ResourcePath = "Prefabs/UI/AreaOfEffect";
    enum class AreaOfEffectType : std::int32_t { Circle = 1, Box = 2, Marker = 3 };
    struct MarkerPrefab {
        AreaOfEffectType Type = AreaOfEffectType::Circle;
        engine::Ref<engine::GameObject> Prefab;
    };
    std::vector<MarkerPrefab> MarkerPrefabs;  // set on the template

    void Setup(const AreaOfEffectSetup& indicator) override;
    void SetColor(engine::Color color);
    void SetAlpha(float alpha);

    engine::GameObject* Marker() const { return prefab_.Get(); }
    const std::vector<std::shared_ptr<engine::Material>>& Materials() const { return materials_; }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        for (auto& m : MarkerPrefabs) m.Prefab = map.Remap(m.Prefab);
    }

private:
    engine::Routine FadeOut(double wait, double fade);
    std::vector<std::shared_ptr<engine::Material>> materials_;
    engine::Ref<engine::GameObject> prefab_;
    engine::RoutineHandle fade_;
};
