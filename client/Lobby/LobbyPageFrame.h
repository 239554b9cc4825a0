#pragma once
// The frame a full-screen lobby page starts from, shared by the pages' prefab builders.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

// Makes `root` fill its parent over a plain background of `background`, and adds the page's
// title ("Title", its text `title`) and the button back to the previous page under the standard
// cover ("ScreenBackButton", with the back key's override handler). The page's own component and
// content follow, in the builder that called it.
void BuildLobbyPageFrame(engine::GameObject& root, engine::Color background, const std::string& title);
