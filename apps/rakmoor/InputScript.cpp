#include "apps/rakmoor/InputScript.h"

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace rk::app {
namespace {

engine::KeyCode KeyOf(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (name[0] - '0'));
    static const std::map<std::string, engine::KeyCode> named = {
        {"space", engine::KeyCode::Space},      {"up", engine::KeyCode::UpArrow},       {"down", engine::KeyCode::DownArrow},
        {"left", engine::KeyCode::LeftArrow},   {"right", engine::KeyCode::RightArrow}, {"escape", engine::KeyCode::Escape},
    };
    const auto it = named.find(name);
    return it == named.end() ? engine::KeyCode::None : it->second;
}

}  // namespace

std::vector<ScriptedInput> ParseInputScript(const std::string& text) {
    std::vector<ScriptedInput> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frame, kind;
        if (!(words >> frame)) continue;  // blank or comment only
        auto fail = [number](const std::string& why) {
            throw std::invalid_argument("input script line " + std::to_string(number) + ": " + why);
        };
        ScriptedInput e;
        try {
            std::size_t used = 0;
            const long long n = std::stoll(frame, &used);
            if (used != frame.size() || n < 1) fail("the frame must be a whole number from 1");
            e.frame = static_cast<std::uint64_t>(n);
        } catch (const std::logic_error&) {
            fail("the frame must be a whole number from 1");
        }
        if (!(words >> kind)) fail("an event kind is missing");
        auto position = [&] {
            float x = 0, y = 0;
            if (!(words >> x >> y)) fail("a position X Y is missing");
            e.position = {x, y};
        };
        if (kind == "keydown" || kind == "keyup") {
            std::string key;
            if (!(words >> key) || (e.key = KeyOf(key)) == engine::KeyCode::None) fail("an unknown key");
            e.kind = kind == "keydown" ? ScriptedInput::Kind::KeyDown : ScriptedInput::Kind::KeyUp;
        } else if (kind == "mousedown" || kind == "mouseup") {
            std::string button;
            if (!(words >> button) || (button != "left" && button != "right")) fail("the button must be left or right");
            e.button = button == "left" ? 0 : 1;
            position();
            e.kind = kind == "mousedown" ? ScriptedInput::Kind::MouseDown : ScriptedInput::Kind::MouseUp;
        } else if (kind == "mousemove") {
            position();
            e.kind = ScriptedInput::Kind::MouseMove;
        } else {
            fail("unknown event kind '" + kind + "'");
        }
        std::string extra;
        if (words >> extra) fail("unexpected '" + extra + "'");
        events.push_back(e);
    }
    return events;
}

void PlayInputScript(const std::vector<ScriptedInput>& script, std::uint64_t frame, engine::Input& input) {
    for (const ScriptedInput& e : script) {
        if (e.frame != frame) continue;
        switch (e.kind) {
            case ScriptedInput::Kind::KeyDown: input.KeyDown(e.key); break;
            case ScriptedInput::Kind::KeyUp: input.KeyUp(e.key); break;
            case ScriptedInput::Kind::MouseMove: input.PointerMove(0, e.position); break;
            case ScriptedInput::Kind::MouseDown:
                // The left button is the primary pointer; the right one is state only, at the cursor.
                if (e.button == 0) input.PointerDown(0, e.position);
                else {
                    input.PointerMove(0, e.position);
                    input.MouseButtonDown(1);
                }
                break;
            case ScriptedInput::Kind::MouseUp:
                if (e.button == 0) input.PointerUp(0, e.position);
                else input.MouseButtonUp(1);
                break;
        }
    }
}

}  // namespace rk::app
