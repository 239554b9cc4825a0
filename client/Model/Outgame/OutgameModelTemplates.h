#pragma once
// The lobby models of robots and pilots as 2D stand-ins, built in code from the Skin table at
// "Character/Robot/" or "Character/Pilot/" + PrefabName_Outgame + ".prefab":
//   robot: its animator ("Idle", "Signature"), OutgameRobotModel, the upright token picture
//          "Character/Robot/<name>.png", the joints "pilotSlot_jnt", "Fx_Dummy01" and "Fx_Dummy02";
//   pilot: its animator ("Idle", "Idle_OnRobot" by the trigger "OnRobot", "Signature" and the
//          result poses "Victory", "Lose1" to "Lose3"), OutgamePilotModel (the Dryad's with its
//          turret), the token picture "Character/Pilot/<name>.png".
// The signature clip of every state machine carries animation events: a pilot sound (robots ignore
// it), shakes (one with the default parameters), and for the Dryad the turret shown and hidden.
// Each model has the signature clip of its folder, a signature effect, and, where the Voice table
// has it, the voice "<Pilot>Idle".
#include <memory>
#include <string_view>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

namespace OutgameModelTemplates {

// The effect every stand-in spawns with its signature (a short burst of sparks).
inline constexpr std::string_view SignatureEffectPath = "Prefabs/Effects/Outgame/Signature";
// The Dryad's lobby turret.
inline constexpr std::string_view DryadTurretPath = "Character/Pilot/Dryad/Dryad_Turret_Outgame.prefab";
// The key of the pilots' sound event ("Audios/Pilots/<key>.ogg") and the signature clips.
inline constexpr std::string_view PilotSoundKey = "sfx_unit_skill";
inline constexpr std::string_view PilotSignatureClipPath = "Audios/Pilots/sfx_unit_skill.ogg";
inline constexpr std::string_view RobotSignatureClipPath = "Audios/Robots/sfx_unit_skill.ogg";
// Seconds of the signature clip; the robot's and the pilot's end together.
inline constexpr float SignatureLength = 2.0f;

// Registers the stand-ins of every robot and pilot row of the Skin table, the signature effect
// and the Dryad's turret. Call after the tables load (again after they change: new paths are
// added, registered ones stay).
void Register();

std::shared_ptr<const engine::AnimatorController> PilotController(bool dryad = false);
std::shared_ptr<const engine::AnimatorController> RobotController();

}  // namespace OutgameModelTemplates

// Draws a lobby stand-in's animator state: the token hops while a signature plays.
class OutgameStandInDrawing : public engine::Component {
public:
    engine::Ref<engine::Animator> Source;
    engine::Ref<engine::Transform> Token;
    float BaseHeight = 0;

protected:
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override {
        Source = map.Remap(Source);
        Token = map.Remap(Token);
    }
};
