#pragma once
// The shaders the match's materials name, declared with how the 2D window shows them: the
// petrification shader grey, the freeze shader pale blue, the wraith shader dark and
// translucent, the dither blit not at all. Call once at start-up (idempotent).
namespace MatchShaders {
inline constexpr const char* Petrification = "Shader Graphs/IngameUnlitPetrification";
inline constexpr const char* Freeze = "Shader Graphs/IngameUnlitFreeze";
inline constexpr const char* ReaperSkill2 = "Custom/Effect-ReaperSkill2";
inline constexpr const char* DitherBlit = "Custom/DitherableRenderFeatureBlitDither";
void Register();
}  // namespace MatchShaders
