/*
 * Turns script text into a list of input events and plays them back by frame number.
 * ParseInputScript checks the whole text before anything plays, so a bad line throws and no event
 * list comes back. The player keeps that list unchanged and adds one piece of state, the run frame
 * at which each scene was first seen. Observe fills that state, and Due reads it to turn
 * scene-relative frames into run frames, so a frame is observed before it is played. Describe goes
 * the other way, from an event back to readable words.
 */
#include "apps/rakmoor/InputScript.h"

#include <cctype>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace rk::app {
namespace {

// Matches without regard to case, since the copy of the name is lowered first. An unknown name
// gives None, which the parser reports as an error. Letters and digits are found by offset: "d" is
// A + 3, which needs the engine's codes for A to Z and for 0 to 9 to be consecutive.
engine::KeyCode KeyOf(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (name[0] - '0'));
    static const std::map<std::string, engine::KeyCode> named = {
        {"space", engine::KeyCode::Space},      {"up", engine::KeyCode::UpArrow},       {"down", engine::KeyCode::DownArrow},
        {"left", engine::KeyCode::LeftArrow},   {"right", engine::KeyCode::RightArrow}, {"escape", engine::KeyCode::Escape},
        {"f12", static_cast<engine::KeyCode>(293)},
    };
    const auto it = named.find(name);
    return it == named.end() ? engine::KeyCode::None : it->second;
}

// Reverse of KeyOf. A letter or digit is written into a buffer that each thread reuses, so such a
// result holds only until the next call on that thread; copy it before asking for another name.
const char* KeyName(engine::KeyCode key) {
    static thread_local char one[2] = {0, 0};
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(engine::KeyCode::A) && k <= static_cast<int>(engine::KeyCode::A) + 25) {
        one[0] = static_cast<char>('a' + (k - static_cast<int>(engine::KeyCode::A)));
        return one;
    }
    if (k >= static_cast<int>(engine::KeyCode::Alpha0) && k <= static_cast<int>(engine::KeyCode::Alpha0) + 9) {
        one[0] = static_cast<char>('0' + (k - static_cast<int>(engine::KeyCode::Alpha0)));
        return one;
    }
    if (key == static_cast<engine::KeyCode>(293)) return "f12";  // F12, outside the engine's named keys
    switch (key) {
        case engine::KeyCode::Space: return "space";
        case engine::KeyCode::UpArrow: return "up";
        case engine::KeyCode::DownArrow: return "down";
        case engine::KeyCode::LeftArrow: return "left";
        case engine::KeyCode::RightArrow: return "right";
        case engine::KeyCode::Escape: return "escape";
        default: return "?";
    }
}

}  // namespace

std::vector<ScriptedInput> ParseInputScript(const std::string& text) {
    std::vector<ScriptedInput> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The comment is cut before the line is split into words, so a "#" inside the words of a
        // text event ends them too.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frame, kind;
        if (!(words >> frame)) continue;  // blank or comment only
        // Always throws, and the code after each call counts on that: nothing below a failed check
        // runs with half-read values.
        auto fail = [number](const std::string& why) {
            throw std::invalid_argument("input script line " + std::to_string(number) + ": " + why);
        };
        ScriptedInput e;
        e.line = number;
        // The stream gave a non-empty word, so its first character exists. For "@Menu 5 tap 100
        // 200" the scene becomes "Menu" and the next word, "5", takes its place as the frame.
        if (frame[0] == '@') {
            e.scene = frame.substr(1);
            if (e.scene.empty()) fail("a scene name must follow '@'");
            if (!(words >> frame)) fail("a frame must follow the scene");
        }
        try {
            std::size_t used = 0;
            const long long n = std::stoll(frame, &used);
            // Comparing the used length rejects tails such as "12x", which stoll alone would read
            // as 12.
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
        bool tap = false;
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
        } else if (kind == "tap") {
            position();
            e.kind = ScriptedInput::Kind::MouseDown;
            tap = true;
        } else if (kind == "text") {
            // The rest of the line, as typed into the focused field ("\n" ends it with enter).
            std::string rest;
            std::getline(words, rest);
            // Only the spaces before the first word are dropped; later and trailing spaces are
            // typed as they stand. A rest that is empty or all spaces is an error.
            const std::size_t start = rest.find_first_not_of(' ');
            if (start == std::string::npos) fail("text needs words to type");
            e.text = rest.substr(start);
            for (std::size_t at; (at = e.text.find("\\n")) != std::string::npos;) e.text.replace(at, 2, "\n");
            e.kind = ScriptedInput::Kind::Text;
        } else if (kind == "resize") {
            int w = 0, h = 0;
            if (!(words >> w >> h) || w < 64 || h < 64 || w > 4096 || h > 4096) fail("resize needs a width and a height from 64 to 4096");
            e.position = {static_cast<float>(w), static_cast<float>(h)};
            e.kind = ScriptedInput::Kind::Resize;
        } else {
            fail("unknown event kind '" + kind + "'");
        }
        std::string extra;
        // Leftover words are an error for every kind. The text branch has already read to the end
        // of the line, so nothing remains for this check there.
        if (words >> extra) fail("unexpected '" + extra + "'");
        events.push_back(e);
        // "5 tap 100 200" yields a press at frame 5 and a release at frame 6, at the same
        // position. Both are stored side by side, so the list follows the file and is not sorted
        // by frame.
        if (tap) {
            e.kind = ScriptedInput::Kind::MouseUp;
            ++e.frame;
            events.push_back(e);
        }
    }
    return events;
}

void InputScriptPlayer::Observe(std::uint64_t runFrame, const std::string& activeScene) {
    // emplace leaves an existing entry alone, so coming back to a scene does not restart its
    // count.
    if (!activeScene.empty()) sceneStart_.emplace(activeScene, runFrame);
}

std::uint64_t InputScriptPlayer::SceneStart(const std::string& scene) const {
    const auto it = sceneStart_.find(scene);
    return it == sceneStart_.end() ? 0 : it->second;
}

// Matches by equality and consumes nothing: asking twice for a frame gives the same events twice,
// and a frame that is never asked for is not caught up later. The pointers lead into the player's
// own script, so they must not outlive it.
std::vector<const ScriptedInput*> InputScriptPlayer::Due(std::uint64_t runFrame) const {
    std::vector<const ScriptedInput*> due;
    for (const ScriptedInput& e : script_) {
        std::uint64_t at = e.frame;
        if (!e.scene.empty()) {
            const std::uint64_t start = SceneStart(e.scene);
            if (start == 0) continue;
            // The scene's first frame counts as 1, hence the minus one: with a start at 120, frame
            // 1 is due at 120 and frame 5 at 124. A start of 0 means not seen yet, which works
            // because run frames begin at 1.
            at = start + e.frame - 1;
        }
        if (at == runFrame) due.push_back(&e);
    }
    return due;
}

std::vector<const ScriptedInput*> InputScriptPlayer::Play(std::uint64_t runFrame, engine::Input& input) const {
    const std::vector<const ScriptedInput*> due = Due(runFrame);
    for (const ScriptedInput* p : due) {
        const ScriptedInput& e = *p;
        switch (e.kind) {
            case ScriptedInput::Kind::KeyDown: input.KeyDown(e.key); break;
            case ScriptedInput::Kind::KeyUp: input.KeyUp(e.key); break;
            case ScriptedInput::Kind::MouseMove: input.PointerMove(0, e.position); break;
            case ScriptedInput::Kind::MouseDown:
                // The left button is the primary pointer; the right one is state only, at the cursor.
                if (e.button == 0) input.PointerDown(0, e.position);
                else {
                    // The button call takes no position, so the cursor is moved first to make the
                    // press count at the scripted place.
                    input.PointerMove(0, e.position);
                    input.MouseButtonDown(1);
                }
                break;
            case ScriptedInput::Kind::MouseUp:
                if (e.button == 0) input.PointerUp(0, e.position);
                else input.MouseButtonUp(1);
                break;
            case ScriptedInput::Kind::Text: input.TypeText(e.text); break;
            case ScriptedInput::Kind::Resize: break;
        }
    }
    // Resize events were passed over in the loop but are still in this list, which is how the
    // caller gets to act on them.
    return due;
}

std::string Describe(const ScriptedInput& e) {
    std::string out = e.scene.empty() ? std::string() : "@" + e.scene + " ";
    out += std::to_string(e.frame) + " ";
    char at[64];
    // Prepared before the switch for the mouse cases to share. %g drops needless zeros, so 960
    // prints as "960" and 12.5 as "12.5".
    std::snprintf(at, sizeof at, " %g %g", static_cast<double>(e.position.x), static_cast<double>(e.position.y));
    const char* button = e.button == 0 ? "left" : "right";
    switch (e.kind) {
        case ScriptedInput::Kind::KeyDown: return out + "keydown " + KeyName(e.key);
        case ScriptedInput::Kind::KeyUp: return out + "keyup " + KeyName(e.key);
        case ScriptedInput::Kind::MouseMove: return out + "mousemove" + at;
        case ScriptedInput::Kind::MouseDown: return out + "mousedown " + button + at;
        case ScriptedInput::Kind::MouseUp: return out + "mouseup " + button + at;
        case ScriptedInput::Kind::Text: return out + "text " + e.text;
        case ScriptedInput::Kind::Resize:
            return out + "resize " + std::to_string(static_cast<int>(e.position.x)) + " " + std::to_string(static_cast<int>(e.position.y));
    }
    return out;
}

}  // namespace rk::app
