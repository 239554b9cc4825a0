#pragma once
// `rakmoor client --input-script FILE`: keys and mouse played by frame number. One event a line,
// "#" starts a comment:
//   FRAME keydown|keyup KEY          KEY: a letter, a digit, space, up, down, left, right, escape
//   FRAME mousedown|mouseup BUTTON X Y   BUTTON: left or right; X Y in screen pixels
//   FRAME mousemove X Y
// Frames count from 1 (the first frame the client runs). Events go to the engine's input, so the
// match reads them as it reads the keyboard and mouse.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Input.h"

namespace rk::app {

struct ScriptedInput {
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove };
    std::uint64_t frame = 0;
    Kind kind = Kind::KeyDown;
    engine::KeyCode key = engine::KeyCode::None;
    int button = 0;
    engine::Vector2 position{0, 0};
};

// The script's events in file order; std::invalid_argument naming the line for a bad one.
std::vector<ScriptedInput> ParseInputScript(const std::string& text);
// Hands the events of `frame` to the input (applied at the start of the next step).
void PlayInputScript(const std::vector<ScriptedInput>& script, std::uint64_t frame, engine::Input& input);

}  // namespace rk::app
