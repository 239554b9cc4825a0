#pragma once
// The "WidgetGallery" scene: the widgets and effects side by side in one window (a radio group,
// tabs, arched text, a speech bubble, an open category, emoticon frames, a radial fill, a model
// renderer with a unit stand-in and a reward emission).
void RegisterWidgetGallery();
