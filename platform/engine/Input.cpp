/*
 * Turns queued pointer, key, text and wheel events into per-frame state and calls on UI handlers.
 * The injection methods only append to queue_; BeginFrame, run by the engine's frameStarted event,
 * clears the one-frame state and then replays the queue in order. Pointer events are hit-tested by
 * RaycastAll, which walks the active root canvases, and GetEventHandler and Execute carry the hit
 * to a handler on that object or an ancestor. Press, Move and Release share one PointerEventData
 * per pointer id, so each depends on what the earlier ones stored there.
 */
#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/UIEffects.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {
    frameToken_ = engine_.frameStarted.Subscribe([this] { BeginFrame(); });
}

// The subscribed lambda captures this, so it must be gone before the object is.
Input::~Input() { engine_.frameStarted.Unsubscribe(frameToken_); }

void Input::PointerDown(int id, Vector2 p) { queue_.push_back({Event::Kind::Down, id, p}); }
void Input::PointerMove(int id, Vector2 p) { queue_.push_back({Event::Kind::Move, id, p}); }
void Input::PointerUp(int id, Vector2 p) { queue_.push_back({Event::Kind::Up, id, p}); }
// Both events fall into one batch, so for pointer 0 the down and up queries are both true in that
// frame while the held query is already false.
void Input::Tap(Vector2 p, int id) {
    PointerDown(id, p);
    PointerUp(id, p);
}
void Input::KeyDown(KeyCode k) { queue_.push_back({Event::Kind::KeyDown, 0, {}, k}); }
void Input::KeyUp(KeyCode k) { queue_.push_back({Event::Kind::KeyUp, 0, {}, k}); }
void Input::PressKey(KeyCode k) {
    KeyDown(k);
    KeyUp(k);
}
void Input::TypeText(std::string utf8) { queue_.push_back({Event::Kind::Text, 0, {}, KeyCode::None, std::move(utf8)}); }
// The delta travels in the event's position field. The place it applies to is the mouse position
// at replay, after any moves queued before it.
void Input::Scroll(Vector2 delta) { queue_.push_back({Event::Kind::Scroll, 0, delta}); }
void Input::MouseButtonDown(int button) {
    // Dropping other numbers here keeps the index e.id - 1 in BeginFrame within the two entries of
    // buttons_.
    if (button >= 1 && button <= 2) queue_.push_back({Event::Kind::ButtonDown, button});
}
void Input::MouseButtonUp(int button) {
    if (button >= 1 && button <= 2) queue_.push_back({Event::Kind::ButtonUp, button});
}
void Input::SetComposition(std::string utf8) {
    queue_.push_back({Event::Kind::Composition, 0, {}, KeyCode::None, std::move(utf8)});
}

bool Input::GetMouseButtonDown(int button) const {
    if (button == 0) return primaryDown_;
    return button >= 1 && button <= 2 && buttons_[button - 1].down;
}
bool Input::GetMouseButtonUp(int button) const {
    if (button == 0) return primaryUp_;
    return button >= 1 && button <= 2 && buttons_[button - 1].up;
}
bool Input::GetMouseButton(int button) const {
    // Button 0 reports the state left at the end of the batch. Buttons 1 and 2 also count a press
    // made this frame, so a down and up in one batch still reads as held once.
    if (button == 0) return primaryHeld_;
    return button >= 1 && button <= 2 && (buttons_[button - 1].held || buttons_[button - 1].down);
}
bool Input::GetKeyDown(KeyCode k) const { return std::find(downThisFrame_.begin(), downThisFrame_.end(), k) != downThisFrame_.end(); }
bool Input::GetKeyUp(KeyCode k) const { return std::find(upThisFrame_.begin(), upThisFrame_.end(), k) != upThisFrame_.end(); }
bool Input::GetKey(KeyCode k) const {
    auto it = held_.find(k);
    // A key pressed and released in one batch is already false in held_, but counts as held for
    // the frame in which it went down.
    return (it != held_.end() && it->second) || GetKeyDown(k);
}

const PointerEventData* Input::GetPointer(int id) const {
    auto it = pointers_.find(id);
    // Null until the id has had an event. Entries are not erased and map nodes do not move, so the
    // pointer stays good for the life of this object, with contents that change as events are
    // replayed.
    return it == pointers_.end() ? nullptr : &it->second;
}

void Input::BeginFrame() {
    // Only one-frame state is reset here. Held keys and buttons, the mouse position, the selection
    // and the composition carry over from frame to frame.
    primaryDown_ = primaryUp_ = false;
    downThisFrame_.clear();
    upThisFrame_.clear();
    inputString_.clear();
    scrollDelta_ = {};
    for (auto& b : buttons_) b.down = b.up = false;
    // Touches that ended last frame go; the rest are stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase == Touch::Phase::Ended; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = {};
    }
    // Handlers run during the replay and may inject more input. Moving the queue out first sends
    // such events to the next frame and keeps the loop from walking a vector that grows.
    auto events = std::move(queue_);
    queue_.clear();
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::Kind::Down:
            case Event::Kind::Move:
            case Event::Kind::Up: ProcessPointer(e); break;
            case Event::Kind::KeyDown:
            case Event::Kind::KeyUp: ProcessKey(e); break;
            case Event::Kind::Text:
                // Committed text replaces what was being composed. A Composition event later in
                // the same batch starts a new one.
                composition_.clear();
                ProcessText(e.text);
                break;
            case Event::Kind::Composition: composition_ = e.text; break;
            case Event::Kind::ButtonDown:
                buttons_[e.id - 1].down = buttons_[e.id - 1].held = true;
                break;
            case Event::Kind::ButtonUp:
                buttons_[e.id - 1].up = true;
                buttons_[e.id - 1].held = false;
                break;
            case Event::Kind::Scroll: {
                // Several wheel events in a frame add up in scrollDelta_, yet each is dispatched
                // with its own delta. The sum is kept even while UI routing is off.
                scrollDelta_ = scrollDelta_ + e.position;
                if (!enabled) break;
                GameObject* over = Raycast(mousePosition_);
                if (GameObject* target = GetEventHandler<IScrollHandler>(over))
                    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e.position, mousePosition_); });
                break;
            }
        }
    }
}

// ---- raycasts -----------------------------------------------------------------------------------

namespace {
// An affine transform: rotation and scale in m, then translation t.
struct Affine {
    Quaternion r;
    Vector3 s{1, 1, 1};
    Vector3 t;
    // Scale comes first, then rotation, then translation. With s = (2, 2, 2), no rotation and t =
    // (10, 0, 0), the point (3, 0, 0) lands on (16, 0, 0).
    Vector3 Apply(Vector3 p) const { return t + r * Vector3::Scale(s, p); }
    Affine Then(Vector3 localPos, Quaternion localRot, Vector3 localScale) const {
        // World of a child: this * (T * R * S). Scale composes component-wise (no skew), as
        // lossy scale does.
        return {(r * localRot).Normalized(), Vector3::Scale(s, localScale), Apply(localPos)};
    }
};

// A rectangle's four corners on screen, in order around its edge. A rotated or projected rectangle
// is no longer axis-aligned, so a plain bounds test would not do.
struct Quad {
    Vector2 p[4];
    bool Contains(Vector2 q) const {
        // Inside a convex quad: the same side of every edge (either winding).
        int pos = 0, neg = 0;
        for (int i = 0; i < 4; ++i) {
            const Vector2 a = p[i], b = p[(i + 1) % 4];
            // The sign tells on which side of the edge q lies. For corners (0,0), (0,10), (10,10),
            // (10,0) the point (5,5) gives -50 at all four edges and is inside; (15,5) gives +50
            // at the third edge and negative values elsewhere, so it is outside. Values within
            // 1e-4 count for neither side, which makes points on an edge hits.
            const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            if (cross > 1e-4f) ++pos;
            if (cross < -1e-4f) ++neg;
        }
        return pos == 0 || neg == 0;
    }
};

// State of one canvas's depth-first walk. The depth counter runs through the whole walk, so a
// graphic visited later gets a larger number and sorts nearer the top.
struct HitWalk {
    Vector2 screen;
    const Camera* camera;  // null: world coordinates are screen pixels
    int order;
    int depth = 0;
    std::vector<RaycastResult>* out;

    Quad ScreenQuad(const Affine& world, const Rect& r) const {
        // The corners must go round the perimeter, because Contains treats neighbouring entries as
        // edges.
        const Vector3 corners[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
        Quad q;
        for (int i = 0; i < 4; ++i) q.p[i] = RectTransformUtility::WorldToScreenPoint(camera, world.Apply(corners[i]));
        return q;
    }

    // rect is the object's own rectangle in its local space, and world places that space. blocks
    // is passed by value, so a change reaches only this object and its descendants. masks is one
    // stack shared by the recursion; each call pops what it pushed.
    void Walk(GameObject& go, const Affine& world, const Rect& rect, bool blocks, std::vector<Quad>& masks) {
        for (CanvasGroup* cg : go.GetComponents<CanvasGroup>()) {
            if (!cg->Enabled()) continue;
            // With blocks false from above, a group that ignores its parents and blocks raycasts
            // turns it back on for its subtree, while an ordinary group leaves it false.
            blocks = cg->IgnoreParentGroups() ? cg->BlocksRaycasts() : blocks && cg->BlocksRaycasts();
        }
        const bool masked = go.GetComponent<RectMask>() != nullptr;
        if (masked) masks.push_back(ScreenQuad(world, rect));
        bool inside = false, computed = false;
        for (Graphic* g : go.GetComponents<Graphic>()) {
            // Counted before the skip test, so the numbers follow draw order whether or not a
            // graphic can be hit.
            ++depth;
            if (!g->IsActiveAndEnabled() || !g->RaycastTarget() || !blocks) continue;
            // The geometry is the same for all graphics of the object, so it is worked out at most
            // once, and not at all when none of them can be hit.
            if (!computed) {
                computed = true;
                inside = ScreenQuad(world, rect).Contains(screen);
                // The object's own mask is the last entry and equals the rectangle just tested, so
                // it is left out: with three masks and masked set, only entries 0 and 1 are
                // checked.
                for (std::size_t i = 0; inside && i + (masked ? 1 : 0) < masks.size(); ++i) inside = masks[i].Contains(screen);
                if (inside) inside = RaycastFiltersAccept(go, screen, camera);
            }
            if (inside) out->push_back({Ref<GameObject>(&go), g, order, depth});
        }
        for (GameObject* child : go.Children()) {
            // An inactive child takes its whole subtree out of the walk and uses up no depth
            // numbers.
            if (!child->ActiveInHierarchy()) continue;
            const Transform& t = child->GetTransform();
            // A RectTransform's position and size depend on the parent's rectangle, hence rect is
            // handed down. A plain Transform has no rectangle, so its children are laid against an
            // empty one.
            if (const RectTransform* rt = child->GetRectTransform()) {
                Walk(*child, world.Then(rt->LocalPositionIn(rect), t.LocalRotation(), t.LocalScale()), rt->GetRectIn(rect), blocks,
                     masks);
            } else {
                Walk(*child, world.Then(t.LocalPosition(), t.LocalRotation(), t.LocalScale()), Rect{}, blocks, masks);
            }
        }
        if (masked) masks.pop_back();
    }
};
}  // namespace

std::vector<RaycastResult> Input::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> hits;
    Engine& eng = engine_;
    std::vector<Canvas*> roots;
    for (Canvas* c : eng.ActiveCanvases())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) {
            auto* raycaster = c->GetGameObject().GetComponent<GraphicRaycaster>();
            // A canvas with no GraphicRaycaster still takes hits; only one that is present but
            // inactive opts the canvas out.
            if (raycaster && !raycaster->IsActiveAndEnabled()) continue;
            roots.push_back(c);
        }
    for (Canvas* canvas : roots) {
        GameObject& go = canvas->GetGameObject();
        const Transform& t = go.GetTransform();
        RectTransform* rt = go.GetRectTransform();
        // The canvas's own world placement; its descendants are composed top-down from it.
        const Affine world{t.Rotation(), t.LossyScale(), t.Position()};
        if (!rt) continue;
        HitWalk walk{screen, RectTransformUtility::EventCamera(*rt), canvas->SortingOrderForHits(), 0, &hits};
        std::vector<Quad> masks;
        walk.Walk(go, world, rt->GetRect(), CanvasGroup::EffectiveBlocksRaycasts(go), masks);
    }
    // Higher sorting order comes first, then greater depth: (order 1, depth 2), (0, 9), (1, 5)
    // become (1, 5), (1, 2), (0, 9). Depth restarts for each canvas, and full ties keep the order
    // in which the canvases were walked.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

GameObject* Input::Raycast(Vector2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

bool Input::IsPointerOverGameObject(int pointerId) const {
    // Uses the hit stored by the last Press or Move and casts nothing itself, so an object that
    // slides under a still pointer is not noticed.
    for (auto& [id, p] : pointers_)
        if ((pointerId < 0 || id == pointerId) && p.pointerCurrentRaycast) return true;
    return false;
}

void Input::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.Get();
    if (old == go) return;
    // Stored before any handler runs, so OnDeselect already sees the new selection. If OnDeselect
    // selects something else, the check below skips the outdated OnSelect.
    selected_ = Ref<GameObject>(go);
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go && selected_.Get() == go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// ---- pointers -----------------------------------------------------------------------------------

void Input::UpdateHover(PointerEventData& p, GameObject* over) {
    // Hover is compared by handler, not by raw hit: moving between two children of one handling
    // parent calls nothing, though the new child is still recorded. A previous object that has
    // been destroyed reads as null and gets no exit call.
    Ref<GameObject>& hovered = hovered_[p.pointerId];
    GameObject* previous = hovered.Get();
    GameObject* enter = GetEventHandler<IPointerEnterHandler>(over);
    GameObject* prevEnter = GetEventHandler<IPointerEnterHandler>(previous);
    hovered = Ref<GameObject>(over);
    if (enter == prevEnter) return;
    if (GameObject* exit = GetEventHandler<IPointerExitHandler>(previous))
        Execute<IPointerExitHandler>(exit, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    if (enter) Execute<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void Input::ProcessPointer(const Event& e) {
    PointerEventData& p = pointers_[e.id];
    p.pointerId = e.id;
    // Set before dispatch, so handlers that ask for the mouse position see this event's.
    if (e.id == 0) mousePosition_ = e.position;
    auto touch = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    switch (e.kind) {
        case Event::Kind::Down:
            if (p.pressed) Release(p);  // a second down without an up ends the first press
            p.delta = {};
            p.position = e.position;
            if (e.id == 0) {
                primaryDown_ = true;
                primaryHeld_ = true;
            }
            // The push can invalidate the touch iterator, so it is not used after this point.
            if (touch == touches_.end()) touches_.push_back({e.id, e.position, {}, Touch::Phase::Began});
            // With routing off the press is only noted. If routing returns before the up, Release
            // finds no press or drag target and calls no handler for them.
            if (enabled) Press(p);
            else p.pressed = true;
            break;
        case Event::Kind::Move:
            if (touch != touches_.end()) {
                touch->deltaPosition = e.position - touch->position;
                touch->position = e.position;
                // A touch that begins and moves in one frame stays Began, so code that polls
                // phases does not miss its start.
                if (touch->phase != Touch::Phase::Began) touch->phase = Touch::Phase::Moved;
            }
            if (enabled) Move(p, e.position);
            else p.position = e.position;
            break;
        case Event::Kind::Up:
            // An up at a new place is first treated as a move, so that hover, drag and the current
            // hit belong to the release point before Release decides on a click.
            if (p.position.x != e.position.x || p.position.y != e.position.y) {
                if (enabled) Move(p, e.position);
                else p.position = e.position;
            }
            if (e.id == 0) {
                primaryUp_ = true;
                primaryHeld_ = false;
            }
            if (touch != touches_.end()) {
                touch->position = e.position;
                touch->phase = Touch::Phase::Ended;
            }
            if (enabled && p.pressed) Release(p);
            p.pressed = false;
            break;
        default: break;
    }
}

void Input::Press(PointerEventData& p) {
    GameObject* hit = Raycast(p.position);
    p.pointerCurrentRaycast = Ref<GameObject>(hit);
    UpdateHover(p, hit);
    p.pressed = true;
    p.pressPosition = p.position;
    p.eligibleForClick = true;
    p.dragging = false;
    p.useDragThreshold = true;
    p.used = false;

    // Pressing something that cannot be selected clears the selection.
    if (GetEventHandler<ISelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);

    GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
    if (press) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    } else {
        // An object that handles only clicks has no down handler to claim the press, so its click
        // handler's object is recorded as pressed instead.
        press = GetEventHandler<IPointerClickHandler>(hit);
    }
    const double now = engine_.GetClock().unscaledTime;
    if (press && press == p.pointerPress.Get() && now - p.clickTime < 0.3)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = Ref<GameObject>(press);
    p.rawPointerPress = Ref<GameObject>(hit);
    // The drag target is fixed at press time, so the drag stays with this object wherever the
    // pointer goes. OnInitializePotentialDrag runs last, when it can clear the useDragThreshold
    // set above.
    GameObject* drag = GetEventHandler<IDragHandler>(hit);
    p.pointerDrag = Ref<GameObject>(drag);
    if (drag)
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void Input::Move(PointerEventData& p, Vector2 to) {
    p.delta = to - p.position;
    p.position = to;
    GameObject* over = Raycast(to);
    p.pointerCurrentRaycast = Ref<GameObject>(over);
    UpdateHover(p, over);
    if (!p.pressed) return;
    GameObject* drag = p.pointerDrag.Get();
    if (drag && !p.dragging) {
        // Distance is measured from the press point, not from the last move. With a threshold of
        // 10, three moves of 4 pixels in one direction give 4, 8 and 12, and the third begins the
        // drag.
        const float dist = (to - p.pressPosition).Magnitude();
        if (!p.useDragThreshold || dist >= dragThreshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            p.dragging = true;
        }
    }
    // Read again because OnBeginDrag may have destroyed or replaced the target. The move that
    // begins a drag also delivers the first OnDrag.
    drag = p.pointerDrag.Get();
    if (p.dragging && drag) {
        // The drag takes over: a press on another object ends without a click.
        if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.eligibleForClick = false;
            // With the press cleared, later moves do not send OnPointerUp again and Release sends
            // neither up nor click.
            p.pointerPress.Reset();
            p.rawPointerPress.Reset();
        }
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
    }
}

void Input::Release(PointerEventData& p) {
    GameObject* over = p.pointerCurrentRaycast.Get();
    if (GameObject* press = p.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        GameObject* click = GetEventHandler<IPointerClickHandler>(over);
        // The press is read again because OnPointerUp may have destroyed or reset it.
        if (p.pointerPress.Get() == press && click == press && p.eligibleForClick)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (p.dragging)
        if (GameObject* drag = p.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Cleared only after the handlers have run, so that they still see the press and drag being
    // ended.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
    p.pointerDrag.Reset();
    if (p.pointerId != 0) {
        // A finger that lifts leaves what it hovered.
        UpdateHover(p, nullptr);
    }
}

// ---- keys and text ------------------------------------------------------------------------------

void Input::ProcessKey(const Event& e) {
    if (e.kind == Event::Kind::KeyDown) {
        // A repeated KeyDown without a KeyUp counts as down only once, but OnKey below is sent
        // each time, so key repeat reaches the selected object.
        if (!held_[e.key]) downThisFrame_.push_back(e.key);
        held_[e.key] = true;
        if (enabled)
            if (GameObject* sel = selected_.Get())
                Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnKey(e.key); });
    } else {
        held_[e.key] = false;
        upThisFrame_.push_back(e.key);
    }
}

void Input::ProcessText(const std::string& text) {
    // Collected even when routing is off or nothing is selected, so InputString still reports what
    // was typed.
    inputString_ += text;
    if (!enabled) return;
    if (GameObject* sel = selected_.Get())
        Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextInput(text); });
}

}  // namespace engine
