#pragma once
// The frame a full-screen lobby page starts from, shared by the pages' prefab builders.

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

class ItemReward;

// Makes `root` fill its parent over a plain background of `background`, and adds the page's
// title ("Title", its text `title`) and the button back to the previous page under the standard
// cover ("ScreenBackButton", with the back key's override handler). The page's own component and
// content follow, in the builder that called it.
void BuildLobbyPageFrame(engine::GameObject& root, engine::Color background, const std::string& title);

// A reward widget of `size` at `at` under `parent`: background, one thumbnail group per reward
// kind the widget tells apart (currency, pilot, robot, the default), the count under it, the
// claimed check and the claimable layer, all wired to the returned ItemReward.
ItemReward& BuildItemReward(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float size = 96);
