#pragma once
// "Prefabs/UI/CircularFillingRange": a disc that grows from its centre to the full radius over
// its lifetime, inside a range ring of half that radius, in the caster side's colour.
#include <memory>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "client/Game/UI/AimingGuides/AimingCircleMesh.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

class CircularFillingRange final : public engine::Component, public ICircularFillingRange {
public:
    static constexpr const char* ResourcePath = "Prefabs/UI/CircularFillingRange";

    engine::Color color{1, 1, 1, 1};                // set on the template
    engine::Ref<engine::GameObject> AimModel;        // the growing disc
    engine::Ref<AimingCircleMesh> maximumRangeCircle;

    void SetColor(engine::Color c) override;
    void Restart(float lifeTime, float radius) override;

    float Time() const { return time_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override {
        AimModel = map.Remap(AimModel);
        maximumRangeCircle = map.Remap(maximumRangeCircle);
    }

private:
    std::vector<std::shared_ptr<engine::Material>> materials_;
    float time_ = 0, lifeTime_ = 0, radius_ = 0;
};

// The folder's prefabs: the range ring, the area-of-effect marker and the filling range, and
// their pooled providers in the HUD registry.
void RegisterAimingGuides();
