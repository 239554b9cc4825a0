#pragma once
// The model views of the out-of-match popups: a model renderer built into a prefab, a unit's or a
// kill marker's lobby model placed in it, and the player's pilot picture put on a kill marker.
//
//   ModelRenderer& view = BuildModelView(root, "UnitModelrenderer", {200, 0}, {360, 420});
//   engine::GameObject* model = LobbyModelView::FetchModel(view, *Paths::UnitOutgame(unitId, 0), true);
#include <optional>
#include <string>
#include <string_view>

#include "client/Common/ModelRenderer.h"
#include "platform/engine/GameObject.h"

struct KillMarkerTableRow;

// A model renderer (normal and additive images, camera on the lobby's model layer) at `at`.
ModelRenderer& BuildModelView(engine::GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                              float orthographicSize = 2.4f);

namespace LobbyModelView {

inline constexpr int ModelLayer = 9;
inline constexpr std::string_view UnlitShader = "Shader Graphs/Unlit";
inline constexpr std::string_view DefaultKillMarkerSound = "Game/sfx_dropItem_drop";

// The model at `path` under the renderer's model holder: pooled (Outgame) or a plain copy, at the
// holder's origin with scale 1 and no turn, on the renderer's layer, with a MaterialController.
// Null (logged) when the renderer holds no root or the resource is missing.
engine::GameObject* FetchModel(ModelRenderer& renderer, std::string_view path, bool pooled);
// Gives the model back: a pooled one with every pooled object inside it, a plain copy destroyed.
void ReleaseModel(engine::GameObject* model);
// Plays the signature (sound and voice) of the lobby model inside `model`, when it has one.
void PlaySignature(engine::GameObject& model);

// Which materials of a kill marker the unlit shader goes to.
enum class Unlit {
    EveryMesh,       // the first material of every skinned mesh inside it
    PictureMaterial  // only the material that takes the pilot picture
};
// The player's selected pilot picture ("Sprites/" + its Icon) on the kill marker's first skinned
// mesh: the last of its materials whose name holds "Thumbnail" (material 1 when none does) takes
// it as main texture. Without a selected pilot "Icon load failed due to Selected is null." is
// logged and no texture is set (the shader is set either way).
void ApplyPilotPicture(engine::GameObject& killMarker, Unlit unlit);
// "Audios/" + the row's Sound + ".ogg", or the default drop sound when Sound is empty.
std::string KillMarkerSoundPath(const KillMarkerTableRow& row);

}  // namespace LobbyModelView
