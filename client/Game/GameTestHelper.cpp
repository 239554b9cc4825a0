/*
 * Prepares the local debug runner that sits on the same object, working from top to bottom of one
 * OnCreate call. The checks for a real match come first and end the work early; after them the
 * runner's configuration is edited in place, and the runner is enabled last. Session data and
 * managers are optional throughout: each is tested for existence before use, so a missing one only
 * skips its own step.
 */
#include "client/Game/GameTestHelper.h"

#include "client/Game/IngameController.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/User/BasicStructure.h"
#include "client/User/ExperienceModeStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/LocalDebugRunner.h"
#include "sim/model/RuntimeConfig.h"

void GameTestHelper::OnCreate() {
    const bool joined = TarvelManager::Exists() && TarvelManager::Instance()->JoinedInRoom();
    const bool inMatch = MatchManager::Exists() && MatchManager::Instance()->State() == MatchManager::StateType::Ingame;
    // Either sign of a real match is enough, and leaving here keeps the cheat flag and the
    // practice units out of it.
    if (joined || inMatch) {
        SetEnabled(false);
        return;
    }
    auto* debug = GetGameObject().GetComponent<lockstepview::LocalDebugRunner>();
    if (!debug) return;
    auto* config = debug->Config<Sim::RuntimeConfig>();
    if (config) {
        // Set before the practice mode is looked at, so cheats are on with or without it, even
        // when a match id later keeps the runner from being enabled here.
        config->EnableCheat = true;
        const SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
        const auto* mode = session ? session->ExperienceMode.get() : nullptr;
        if (mode && mode->IsEnabled && !config->Players.empty()) {
            auto& first = config->Players.front();
            if (session->Basic) first.Name = session->Basic->Name;
            if (mode->PilotData) {
                // The cast takes the id's number unchanged, so pilot ids must use the same
                // numbering as the simulation's enum.
                first.PilotType = static_cast<Sim::PilotType>(mode->PilotData->Id);
                first.PilotLevel = mode->PilotData->Lv;
                first.PilotSkin = mode->PilotData->SelectedSkinId;
            }
            if (mode->RobotData) {
                first.RobotType = static_cast<Sim::RobotType>(mode->RobotData->Id);
                first.RobotSkin = mode->RobotData->SelectedSkinId;
            }
            first.StartPosition = {lockstep::FP(0), lockstep::FP(-6)};
        }
        // The scene's own match: its human record is the local player even without a sign-in.
        for (const auto& p : config->Players)
            if (!p.IsBot) {
                // The first record that is not a bot wins; with bots only, the account id keeps
                // its earlier value.
                IngameController::DebugAccountUID = p.UID;
                break;
            }
    }
    const bool hasMatchId = MatchManager::Exists() && MatchManager::Instance()->MatchID.has_value();
    // Comes after all configuration edits, because enabling starts the local match and it should
    // start with them.
    if (!hasMatchId) debug->SetEnabled(true);
}
