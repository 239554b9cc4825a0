#pragma once
// The developer scenes of the reward reveal's choreographies (built only with RK_DEVELOPER_TOOLS).

// Registers "Scenes/Test/_Test_BoxOpen" (the box drop and opening), "Scenes/Test/_Test_ItemGain"
// (the normal item gain after a white flash, sliding aside for a model) and
// "Scenes/Test/_Test_ItemGainSpecial" (the special item gain). Each scene's preview plays when the
// scene is built.
void RegisterRevealPreviewScenes();
