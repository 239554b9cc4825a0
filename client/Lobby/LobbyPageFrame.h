#pragma once
// The frame a full-screen lobby page starts from, shared by the pages' prefab builders.

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"

class ItemReward;
class QelvoScrollGridViewExt;

// Makes `root` fill its parent over a plain background of `background`, and adds the page's
// title ("Title", its text `title`) and the button back to the previous page under the standard
// cover ("ScreenBackButton", with the back key's override handler). The page's own component and
// content follow, in the builder that called it.
void BuildLobbyPageFrame(engine::GameObject& root, engine::Color background, const std::string& title);

// A reward widget of `size` at `at` under `parent`: background, one thumbnail group per reward
// kind the widget tells apart (currency, pilot, robot, the default), the count under it, the
// claimed check and the claimable layer, all wired to the returned ItemReward.
ItemReward& BuildItemReward(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float size = 96);

// The recycled grid of a page's list, `name` at `at` of `size` under `parent`: a vertical scroll
// rectangle clipped to its box, over a darker back of `back`, with cells of `cellSize` and
// `cellsPerLine` a line, `spacing` apart, copied from a hidden template that `buildCell` fills.
QelvoScrollGridViewExt& BuildScrollGridView(engine::GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                            engine::Color back, engine::Vector2 cellSize, engine::Vector2 spacing, int cellsPerLine,
                                            const std::function<void(engine::GameObject& cell)>& buildCell);
