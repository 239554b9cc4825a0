#pragma once
// `rakmoor client --input-script FILE`: keys and mouse played by frame number. One event a line,
// "#" starts a comment:
//   [@SCENE] FRAME keydown|keyup KEY          KEY: a letter, a digit, space, up, down, left, right, escape
//   [@SCENE] FRAME mousedown|mouseup BUTTON X Y   BUTTON: left or right
//   [@SCENE] FRAME mousemove X Y
//   [@SCENE] FRAME tap X Y                    the left button down at FRAME and up at FRAME + 1
//   [@SCENE] FRAME text WORDS                 WORDS typed into the focused field ("\n": enter)
//   [@SCENE] FRAME resize W H                 the window resized to W x H pixels (64 to 4096)
// X and Y are screen pixels with y counted from the bottom edge (the engine's screen space; the
// window turns its top-down mouse rows into it the same way). Without "@SCENE" frames count
// from 1, the first frame the client runs; with it from the first activation of that scene:
// frame 1 is the first frame that starts with SCENE active (the narrator's "[N] scene SCENE"
// line is frame N, so "@SCENE F" plays in frame N + F). Events go to the engine's input, so the
// match reads them as it reads the keyboard and mouse.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Input.h"

namespace rk::app {

struct ScriptedInput {
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Text, Resize };
    std::string scene;  // empty: counted from the start of the run
    std::uint64_t frame = 0;
    Kind kind = Kind::KeyDown;
    engine::KeyCode key = engine::KeyCode::None;
    int button = 0;
    engine::Vector2 position{0, 0};  // Resize: the new width and height
    std::string text;  // Text: what is typed
    int line = 0;  // the script line (for the narrator)
};

// The script's events in file order (a tap is its down and its up); std::invalid_argument
// naming the line for a bad one.
std::vector<ScriptedInput> ParseInputScript(const std::string& text);

// Plays a parsed script frame by frame against the run's frame count and active scene.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptedInput> script) : script_(std::move(script)) {}
    bool Empty() const { return script_.empty(); }
    // Notes the scene active before `runFrame` steps (its first activation starts its count).
    void Observe(std::uint64_t runFrame, const std::string& activeScene);
    // The events due in `runFrame` (after Observe for that frame), in file order.
    std::vector<const ScriptedInput*> Due(std::uint64_t runFrame) const;
    // Hands the due events of `runFrame` to the input (applied at the start of the next step);
    // a resize is the window's, left to the caller.
    std::vector<const ScriptedInput*> Play(std::uint64_t runFrame, engine::Input& input) const;
    // The run frame that is frame 1 of `scene`, 0 while it has not been active.
    std::uint64_t SceneStart(const std::string& scene) const;

private:
    std::vector<ScriptedInput> script_;
    std::map<std::string, std::uint64_t> sceneStart_;
};

// Describes one event as a script line would ("tap" halves read as mousedown/mouseup).
std::string Describe(const ScriptedInput& e);

}  // namespace rk::app
