#pragma once
// The view templates of the match, as 2D stand-ins of the models (pictures from the art tool;
// animator parameters, material values and shader names as the views set them):
//   "Prefabs/Views/<name>"            an EntityView and one view script, named by a prototype's
//                                     "view": "Player" and "NPC" (predicted, following the
//                                     entity's transform)
//   "Prefabs/NPCs/NPC{type}.prefab"   NPC models 901 to 903 (a weapon mesh on 901 and 902)
//   "Prefabs/Effects/<PrefabName>"    one generic effect (a disc sprite, particles and Effect)
//                                     for every Effect row, and the fire-damage effects
// The height a view gives its model root (jumps, the water sink) shows as a small change of the
// picture's scale, since the camera looks straight down.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/lockstepview/EntityView.h"

namespace MatchViewTemplates {
inline constexpr const char* kViewPrefix = "Prefabs/Views/";
// Registers the templates (the effect stand-ins from the loaded Effect table; call again after
// the tables change). Idempotent.
void Register();
// The robot token picture of a player's robot skin ("Character/Robot/<PrefabName_Ingame>.png").
std::string RobotTokenPath(std::int32_t robotType, std::int32_t robotSkin);
}  // namespace MatchViewTemplates

// Shows a model root's height as the picture's scale (1 + 0.12 per unit up).
class HeightAsScale : public engine::Component {
public:
    engine::Ref<engine::Transform> ModelRoot;
    engine::Ref<engine::Transform> Picture;
    float BaseScale = 1;

protected:
    void OnLateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override {
        ModelRoot = map.Remap(ModelRoot);
        Picture = map.Remap(Picture);
    }
};

// The player template's picture where the player view has no robot model (its template is
// missing): the token of the player's robot skin, set when the entity view is bound. With a
// robot model the picture hides and the robot takes the height-as-scale.
class PlayerTokenStandIn : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> Token;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override { Token = map.Remap(Token); }

private:
    void Apply(lockstepview::EntityView& view);
    void Restore();
    rk::EventToken instantiated_ = 0, destroyed_ = 0;
    float pictureScale_ = 1.4f;
};
