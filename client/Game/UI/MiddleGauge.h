#pragma once
// The two charge gauges in the middle of the screen that unit abilities fill, and their panel
// (the HUD-call interface IMiddleGaugePanel): a gauge shows in a frame exactly when it was
// updated in that frame.
#include <cstdint>
#include <memory>
#include <string>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"

class MiddleGauge final : public engine::Component {
public:
    enum class Type : std::int32_t { Increase = 0, Decrease = 1 };

    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Image> FillImage;
    std::shared_ptr<engine::Sprite> IncreaseSprite;
    std::shared_ptr<engine::Sprite> DecreaseSprite;

    void Initialize(Type type, const std::string& description, float maxValue);
    // fill = current / maximum (0 while the maximum is not above 0); the time with one decimal.
    void UpdateValue(float time, float current);
    bool isInitialized() const { return maxValue_ > 0; }
    float MaxValue() const { return maxValue_; }

    void OnCloned(const engine::CloneMap& map) override;

private:
    float maxValue_ = 0;
};

class MiddleGaugePanel final : public engine::Component, public IMiddleGaugePanel {
public:
    static constexpr const char* PartName = "MiddleGaugePanel";

    engine::Ref<MiddleGauge> PilotMiddleGauge;
    engine::Ref<MiddleGauge> RobotMiddleGauge;

    bool IsInitialized(bool robotGauge) const override;
    void Initialize(bool robotGauge, std::int32_t gaugeType, const std::string& title, float maximum) override;
    void UpdateValue(bool robotGauge, float time, float current) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool showPilotMiddleGauge_ = false;
    bool showRobotMiddleGauge_ = false;
};
