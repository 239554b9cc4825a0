#pragma once
// A developer tool (built only with RK_DEVELOPER_TOOLS): the scene "Scenes/Test/_Test_GameResult"
// previews the result-screen presentation of a pilot on its robot without a match. The play
// operations are public so that a developer panel or a test can call them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "sim/enums/SimEnums.h"

class ModelRenderer;

class _Test_GameResult final : public engine::Component {
public:
    Sim::PilotType PilotType = Sim::PilotType::Medusa;
    Sim::RobotType RobotType = Sim::RobotType::RapidFire;
    engine::Ref<ModelRenderer> PilotRenderer, RobotRenderer;
    engine::Ref<engine::RawImage> PilotImage1, PilotImage2, RobotImage;
    bool OnRobot = false;
    std::int32_t PilotSkin = 0;
    std::int32_t RobotSkin = 0;

    void SetUnit();
    void SetPilot() {}
    void SetRobot() {}
    void SetOnRobot();
    void SetOnRobot(const std::string& robotPath, const std::string& pilotPath);
    void PlayVictory() { PlayPilot("Victory"); }
    void PlayLose1() { PlayPilot("Lose1"); }
    void PlayLose2() { PlayPilot("Lose2"); }
    void PlayLose3() { PlayPilot("Lose3"); }
    void PlaySignature();

    // The skin choices: (localised name, skin id) of the skin rows of the unit, in table order.
    std::vector<std::pair<std::string, std::int32_t>> GetPilotSkinValues() const;
    std::vector<std::pair<std::string, std::int32_t>> GetRobotSkinValues() const;

    engine::GameObject* RobotModel() const { return robot_.Get(); }
    engine::GameObject* PilotModel() const { return pilot_.Get(); }

protected:
    void OnStart() override { SetUnit(); }

private:
    void PlayPilot(const char* state);
    engine::Ref<engine::GameObject> robot_, pilot_;
};

// Registers "Scenes/Test/_Test_GameResult".
void RegisterTestGameResultScene();
