/*
 * Puts a chosen pilot and robot on show and plays their result animations on request. SetUnit
 * starts the chain: the enum choices are matched to table rows by prefab name, rows and skins
 * become model paths, and the paths become instances held in robot_ and pilot_. A lookup that
 * fails along the way logs a warning and stops before anything is instantiated. The play methods
 * look for a model under the renderer first and fall back to those instances, so they work with
 * either source.
 */
#include "client/Test/_Test_GameResult.h"

#include "client/Common/ModelRenderer.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/Paths.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// Scans in table order and returns the first match, or null for an absent table or an unknown
// name. The result points into the table and is not a copy, so it must not outlive the table.
template <typename Table>
const typename Table::Row* ByPrefabName(const std::shared_ptr<const Table>& table, std::string_view name) {
    if (!table) return nullptr;
    for (const auto& row : table->Rows())
        if (row.PrefabName == name) return &row;
    return nullptr;
}

// Returns an empty list when the skin table is absent or the unit has no skins.
std::vector<std::pair<std::string, std::int32_t>> SkinsOf(std::int32_t unitId) {
    std::vector<std::pair<std::string, std::int32_t>> values;
    if (const auto& skins = Tables::Skin())
        for (const auto& row : skins->Rows())
            if (row.UnitId == unitId) values.emplace_back(Strings::Get(row.Name), row.Id);
    return values;
}

// Also finds a model on an inactive child; a null object simply gives null.
OutgameUnitModel* ModelOn(engine::GameObject* go) { return go != nullptr ? go->GetComponentInChildren<OutgameUnitModel>(true) : nullptr; }

}  // namespace

// Does nothing until OnRobot is set. The renderers let go of their models first, so that an
// earlier choice is not shown beside the new one.
void _Test_GameResult::SetUnit() {
    if (!OnRobot) return;
    if (PilotRenderer) PilotRenderer->Release();
    if (RobotRenderer) RobotRenderer->Release();
    SetOnRobot();
}

void _Test_GameResult::SetOnRobot() {
    const RobotTableRow* robot = ByPrefabName(Tables::Robot(), rk::EnumName(RobotType));
    const PilotTableRow* pilot = ByPrefabName(Tables::Pilot(), rk::EnumName(PilotType));
    // Both rows are needed: a robot without its pilot, or the reverse, is not shown.
    if (robot == nullptr || pilot == nullptr) {
        rk::Log::Warning("[_Test_GameResult.SetOnRobot] no robot row for {} or no pilot row for {}", rk::EnumToString(RobotType),
                         rk::EnumToString(PilotType));
        return;
    }
    const auto robotPath = Paths::RobotOutgame(robot->UnitId, RobotSkin);
    const auto pilotPath = Paths::PilotOutgame(pilot->UnitId, PilotSkin);
    if (!robotPath || !pilotPath) {
        rk::Log::Warning("[_Test_GameResult.SetOnRobot] no model path for robot {} skin {} or pilot {} skin {}", robot->UnitId, RobotSkin,
                         pilot->UnitId, PilotSkin);
        return;
    }
    SetOnRobot(*robotPath, *pilotPath);
}

void _Test_GameResult::SetOnRobot(const std::string& robotPath, const std::string& pilotPath) {
    engine::Resources& resources = engine::Engine::Current().GetResources();
    engine::GameObject* robotPrefab = resources.LoadPrefab(robotPath);
    engine::GameObject* pilotPrefab = resources.LoadPrefab(pilotPath);
    // Here the two are independent: if one prefab fails to load, the other still appears.
    if (robotPrefab != nullptr) {
        robot_ = engine::Ref<engine::GameObject>(&engine::Instantiate(*robotPrefab));
        robot_->GetTransform().SetLocalEulerAngles({0, 210, 0});
    }
    if (pilotPrefab != nullptr) pilot_ = engine::Ref<engine::GameObject>(&engine::Instantiate(*pilotPrefab));
    // The second image shows the same texture as the first, so one rendered pilot serves both.
    if (PilotImage1 && PilotImage2) PilotImage2->SetTexture(PilotImage1->Texture());
}

// Without a model in either place the call has no effect.
void _Test_GameResult::PlayPilot(const char* state) {
    OutgameUnitModel* model = ModelOn(PilotRenderer ? &PilotRenderer->GetGameObject() : nullptr);
    if (model == nullptr) model = ModelOn(pilot_.Get());
    if (model != nullptr) model->PlayAnimation(state);
}

void _Test_GameResult::PlaySignature() {
    OutgameUnitModel* robot = ModelOn(RobotRenderer ? &RobotRenderer->GetGameObject() : nullptr);
    if (robot == nullptr) robot = ModelOn(robot_.Get());
    if (robot != nullptr) robot->PlaySignature(true, true);
    OutgameUnitModel* pilot = ModelOn(PilotRenderer ? &PilotRenderer->GetGameObject() : nullptr);
    if (pilot == nullptr) pilot = ModelOn(pilot_.Get());
    if (pilot != nullptr) pilot->PlaySignature(true, true);
}

std::vector<std::pair<std::string, std::int32_t>> _Test_GameResult::GetPilotSkinValues() const { return SkinsOf(static_cast<std::int32_t>(PilotType)); }
std::vector<std::pair<std::string, std::int32_t>> _Test_GameResult::GetRobotSkinValues() const { return SkinsOf(static_cast<std::int32_t>(RobotType)); }

// The component starts with its defaults, so OnRobot is false and nothing is spawned until a
// caller sets it and calls SetUnit.
void RegisterTestGameResultScene() {
    engine::RegisterScene("Scenes/Test/_Test_GameResult", [](engine::Scene) {
        engine::GameObject& root = engine::GameObject::Create("_Test_GameResult");
        root.AddComponent<_Test_GameResult>();
    });
}
