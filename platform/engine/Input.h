#pragma once
// Pointer, touch and key input with the UI event system. Tests and the backend inject events;
// they are applied at the start of the next frame, in order, and routed to the UI there:
//
//   input.PointerDown(0, {100, 200});  input.PointerMove(0, {140, 200});  input.PointerUp(0, {140, 200});
//   engine.Step(dt);   // press, begin drag, drag, up, end drag, click ... reach their handlers
//
// Routing: a press goes to the topmost graphic under the pointer whose raycast target is on (hit
// test in draw order: canvases by sorting order, overlay above camera canvases, then later
// siblings above earlier ones), and from there up the hierarchy to the first object that handles
// the event. Each pointer id keeps its own press, drag and click state. A drag begins once the
// pointer moved the drag threshold from where it was pressed, or at the first move when the drag
// handler switched the threshold off for that pointer; when the drag goes to another object than
// the press, the press ends without a click. A click needs the release over the object pressed.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;

enum class KeyCode : std::int32_t {
    None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127, UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308,
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    Ref<GameObject> pointerCurrentRaycast;  // topmost object under the pointer
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the object hit by the press
    Ref<GameObject> pointerDrag;            // the object that takes the drag
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = -1;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
// The mouse wheel over an object (delta in lines; +y away from the user).
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(Vector2 delta, Vector2 position) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
// Typed text and editing keys for the selected object (input fields).
struct ITextInputHandler {
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(KeyCode key) = 0;
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;
};

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ---- injection (applied at the start of the next frame) -------------------------------------
    void PointerDown(int pointerId, Vector2 screen);
    void PointerMove(int pointerId, Vector2 screen);
    void PointerUp(int pointerId, Vector2 screen);
    // Down and up at one point in the same frame.
    void Tap(Vector2 screen, int pointerId = 0);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down and up in the same frame.
    void PressKey(KeyCode key);
    // Typed characters for the selected input field; "\n" submits a single-line field.
    void TypeText(std::string utf8);
    // The mouse wheel at the mouse position (delta in lines), routed to the first IScrollHandler
    // up from the object under the mouse.
    void Scroll(Vector2 delta);
    // The other mouse buttons (1 right, 2 middle): state only; button 0 is pointer 0.
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    // The text being composed by an input method (empty when none), shown until it is committed
    // with TypeText.
    void SetComposition(std::string utf8);

    // ---- state of this frame ----------------------------------------------------------------
    // The primary pointer (id 0; button 0) or another mouse button went down / up this frame, or
    // is down.
    bool GetMouseButtonDown(int button = 0) const;
    bool GetMouseButtonUp(int button = 0) const;
    bool GetMouseButton(int button = 0) const;
    Vector2 MousePosition() const { return mousePosition_; }
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool GetKey(KeyCode key) const;
    // Escape is the device's back key.
    bool BackPressed() const { return GetKeyDown(KeyCode::Escape); }
    std::size_t TouchCount() const { return touches_.size(); }
    Touch GetTouch(std::size_t index) const { return index < touches_.size() ? touches_[index] : Touch{}; }
    const std::string& InputString() const { return inputString_; }
    // The wheel's movement this frame.
    Vector2 MouseScrollDelta() const { return scrollDelta_; }
    const std::string& CompositionString() const { return composition_; }
    // Shift, Control or Alt (either side) is held.
    bool ShiftHeld() const { return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift); }
    bool ControlHeld() const { return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl); }
    bool AltHeld() const { return GetKey(KeyCode::LeftAlt) || GetKey(KeyCode::RightAlt); }

    // ---- UI event system ----------------------------------------------------------------------
    bool enabled = true;
    float dragThreshold = 10;  // pixels
    // Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    GameObject* Raycast(Vector2 screen) const;
    GameObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);
    // A pointer (of that id, or any) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    const PointerEventData* GetPointer(int pointerId) const;

    // The first object from `go` upwards with an active component of handler type H.
    template <typename H>
    static GameObject* GetEventHandler(GameObject* go);
    // Calls the handler on every active component of `go` that implements H. Returns whether any.
    template <typename H, typename F>
    static bool Execute(GameObject* go, F&& call);

private:
    struct Event {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp, Text, Scroll, ButtonDown, ButtonUp, Composition } kind;
        int id = 0;
        Vector2 position;
        KeyCode key = KeyCode::None;
        std::string text;
    };
    void BeginFrame();
    void ProcessPointer(const Event& e);
    void Press(PointerEventData& p);
    void Move(PointerEventData& p, Vector2 to);
    void Release(PointerEventData& p);
    void UpdateHover(PointerEventData& p, GameObject* over);
    void ProcessKey(const Event& e);
    void ProcessText(const std::string& text);

    Engine& engine_;
    std::uint64_t frameToken_ = 0;
    std::vector<Event> queue_;
    std::map<int, PointerEventData> pointers_;
    std::map<int, Ref<GameObject>> hovered_;
    std::map<KeyCode, bool> held_;
    std::vector<KeyCode> downThisFrame_, upThisFrame_;
    bool primaryDown_ = false, primaryUp_ = false, primaryHeld_ = false;
    Vector2 mousePosition_;
    std::vector<Touch> touches_;
    std::string inputString_;
    Vector2 scrollDelta_;
    std::string composition_;
    struct Buttons {
        bool down = false, up = false, held = false;
    } buttons_[2];
    Ref<GameObject> selected_;
};

template <typename H>
GameObject* Input::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->Parent())
        for (auto& c : g->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
    return nullptr;
}

template <typename H, typename F>
bool Input::Execute(GameObject* go, F&& call) {
    if (!go) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        try {
            call(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            rk::Log::Error("{}handler of {} failed: {}", rk::Log::Prefix("Input", "Execute"), c->TypeName(), e.what());
        }
    }
    return !targets.empty();
}

}  // namespace engine
