#pragma once
// A report of where the match's visible players are drawn, for checking a screenshot: one line per
// visible player view inside the main camera's picture,
//   "player <index>:<version> <x> <y> <token picture>"
// with x, y the pixel of its position from the picture's top-left corner; a scene without a main
// camera reports "camera none".
#include <string>
#include <vector>

namespace MatchViewReport {
std::vector<std::string> VisiblePlayers();
// Writes the lines to path; false when it cannot be written.
bool Write(const std::string& path);
}  // namespace MatchViewReport
