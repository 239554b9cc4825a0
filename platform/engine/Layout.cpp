/*
 * Sizes and places UI rectangles according to the layout components on them. InstallFrameRebuild
 * hooks a pass in before rendering that compares the settings of enabled components with those
 * last seen, marks the roots that changed and rebuilds the marked canvases. A rebuild walks the
 * tree once for widths and once for heights, parents before children, letting fitters size an
 * object before its groups arrange the children. Groups ask LayoutUtility for each child's
 * minimum, preferred and flexible size, and that in turn asks the child's own group, so measuring
 * recurses down nested groups while placing works from the top.
 */
#include "platform/engine/Layout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"

namespace engine {

namespace {
float OnAxis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// The layout looks at every component under every canvas each frame, so whether a component's
// class is a T is worked out once per class (keyed by its type information) instead of by a cast
// of each component each time; nothing is allocated on the way.
template <typename T>
T* As(Component& c) {
    // Each T has its own map, as the static belongs to the template instance. A class's first
    // component decides the answer for all later ones, which holds because the answer depends only
    // on the dynamic type.
    static std::unordered_map<const std::type_info*, bool> isT;
    const std::type_info* type = &typeid(c);
    auto it = isT.find(type);
    if (it == isT.end()) it = isT.emplace(type, dynamic_cast<T*>(&c) != nullptr).first;
    return it->second ? static_cast<T*>(&c) : nullptr;
}
// Calls f for each active and enabled T of the object, in component order.
template <typename T, typename F>
void EachActive(const GameObject& go, F&& f) {
    const auto& components = go.Components();
    // Going by index holds no iterator across the call to f.
    for (std::size_t i = 0; i < components.size(); ++i)
        if (T* t = As<T>(*components[i]); t != nullptr && t->IsActiveAndEnabled()) f(*t);
}
template <typename T>
T* FirstActive(const GameObject& go) {
    for (const auto& c : go.Components())
        if (T* t = As<T>(*c); t != nullptr && t->IsActiveAndEnabled()) return t;
    return nullptr;
}
const LayoutElement* ActiveElement(const GameObject& go) { return FirstActive<LayoutElement>(go); }
const LayoutGroup* ActiveGroup(const GameObject& go) { return FirstActive<LayoutGroup>(go); }

// The enabled layout components of every engine (each pass looks at its own engine's).
std::vector<Ref<LayoutSettings>>& EnabledSettings() {
    // Created on first use, whichever engine gets there first. The entries are Refs, so one whose
    // component was destroyed reads as null instead of dangling.
    static std::vector<Ref<LayoutSettings>> all;
    return all;
}
float Flag(bool b) { return b ? 1.0f : 0.0f; }
}  // namespace

// ---- marks --------------------------------------------------------------------------------------

void LayoutMarks::Mark(GameObject& go) { go.Root().layoutDirty_ = true; }

void LayoutMarks::MarkIfMeasured(GameObject& go) {
    const GameObject* parent = go.Parent();
    // An object's measured size is read by a fitter on the object itself or by a group on its
    // parent. With neither, a change of content moves nothing and no rebuild is asked for.
    if (FirstActive<ContentSizeFitter>(go) != nullptr || (parent != nullptr && ActiveGroup(*parent) != nullptr)) Mark(go);
}

void LayoutMarks::MarkIfPlaced(GameObject& go) {
    const GameObject* parent = go.Parent();
    // Only a group on the parent controls where this object sits, so a fitter on the object itself
    // does not matter here, unlike in MarkIfMeasured.
    if (parent != nullptr && ActiveGroup(*parent) != nullptr) Mark(go);
}

bool LayoutMarks::IsMarked(const GameObject& root) { return root.layoutDirty_; }
void LayoutMarks::Clear(GameObject& root) { root.layoutDirty_ = false; }

// ---- settings -----------------------------------------------------------------------------------

bool LayoutSettings::SettingsChanged() {
    // The first call reports a change because nothing has been seen yet, so a new component gets
    // laid out. Each call that returns true also stores the values, so a change is reported once.
    Values now{};
    Settings(now);
    if (seenOnce_ && now == seen_) return false;
    seen_ = now;
    seenOnce_ = true;
    return true;
}

void LayoutSettings::OnEnable() {
    auto& all = EnabledSettings();
    // A component already listed is not added again; a second entry would outlive the single
    // removal in OnDisable.
    for (const auto& r : all)
        if (r.Get() == this) return;
    all.emplace_back(this);
}

void LayoutSettings::OnDisable() {
    auto& all = EnabledSettings();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].Get() == this) {
            // The order of the list has no meaning, so the last entry fills the gap and nothing
            // has to shift.
            all[i] = std::move(all.back());
            all.pop_back();
            return;
        }
}

void LayoutElement::Settings(Values& out) const {
    // Flags and enums are turned into floats so that one comparison serves every settings class. A
    // field that affects layout must appear in its class's list, or assigning it will not start a
    // rebuild.
    out = {Flag(ignoreLayout), minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight};
}

void HorizontalOrVerticalLayoutGroup::Settings(Values& out) const {
    out = {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment), spacing,
           Flag(childControlWidth), Flag(childControlHeight), Flag(childForceExpandWidth), Flag(childForceExpandHeight),
           Flag(reverseArrangement)};
}

void GridLayoutGroup::Settings(Values& out) const {
    out = {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment), cellSize.x, cellSize.y,
           spacing.x, spacing.y, static_cast<float>(startCorner), static_cast<float>(startAxis), static_cast<float>(constraint),
           static_cast<float>(constraintCount)};
}

void ContentSizeFitter::Settings(Values& out) const { out = {static_cast<float>(horizontalFit), static_cast<float>(verticalFit)}; }

// ---- measuring ----------------------------------------------------------------------------------

namespace LayoutUtility {
namespace {
enum class Kind { Min, Preferred, Flexible };
// An active LayoutElement is asked first, and a negative value there means not set. Then comes the
// object's group, and only without a group its own text and images. Minimum and flexible size are
// 0 when neither an element nor a group supplies them.
float Measure(const RectTransform& rt, int axis, Kind kind) {
    const GameObject& go = rt.GetGameObject();
    if (const LayoutElement* e = ActiveElement(go)) {
        const float v = kind == Kind::Min ? (axis == 0 ? e->minWidth : e->minHeight)
                        : kind == Kind::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                                  : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
        // A preferred size never falls below the minimum: preferredWidth 50 with minWidth 80
        // measures as 80.
        if (v >= 0) return kind == Kind::Preferred ? std::max(v, Measure(rt, axis, Kind::Min)) : v;
    }
    float v = 0;
    if (const LayoutGroup* g = ActiveGroup(go)) {
        v = kind == Kind::Min ? g->MinSize(axis) : kind == Kind::Preferred ? g->PreferredSize(axis) : g->FlexibleSize(axis);
    } else if (kind == Kind::Preferred) {
        // Text and images on one object overlap rather than stack, so the largest preferred size
        // counts, not the sum.
        EachActive<Text>(go, [&](Text& t) { v = std::max(v, axis == 0 ? t.PreferredWidth() : t.PreferredHeight()); });
        EachActive<Image>(go, [&](Image& i) { v = std::max(v, OnAxis(i.PreferredSize(), axis)); });
    }
    if (kind == Kind::Preferred) v = std::max(v, Measure(rt, axis, Kind::Min));
    return v;
}
}  // namespace
float GetMinSize(const RectTransform& rt, int axis) { return Measure(rt, axis, Kind::Min); }
float GetPreferredSize(const RectTransform& rt, int axis) { return Measure(rt, axis, Kind::Preferred); }
float GetFlexibleSize(const RectTransform& rt, int axis) { return Measure(rt, axis, Kind::Flexible); }
}  // namespace LayoutUtility

// ---- layout group base --------------------------------------------------------------------------

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    // Measuring and placing both start from this list, so they agree on which children count. It
    // keeps sibling order and leaves out inactive children, those without a RectTransform and
    // those whose active LayoutElement sets ignoreLayout.
    std::vector<RectTransform*> out;
    for (GameObject* c : GetGameObject().Children()) {
        if (!c->ActiveInHierarchy()) continue;
        RectTransform* rt = c->GetRectTransform();
        if (!rt) continue;
        if (const LayoutElement* e = ActiveElement(*c); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The enum counts row by row, three to a row. Value 5 gives 5 % 3 = 2, so 1.0 on x (far edge),
    // and 5 / 3 = 1, so 0.5 on y (middle).
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = OnAxis(Rect().Size(), axis);
    // With width 100, padding 10 on both sides, 50 required and alignment 0.5, the surplus is 30
    // and the start is 10 + 15 = 25. If the content is too large the surplus is negative, and any
    // alignment but 0 moves the start back so that the overflow is shared out.
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // With both anchors on the parent's top-left corner, sizeDelta is the size itself and no
    // longer depends on the parent's. The size is written first because the overload called below
    // reads it back to place the pivot.
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    Vector2 sd = child.SizeDelta();
    SetAxis(sd, axis, size);
    child.SetSizeDelta(sd);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    Vector2 ap = child.AnchoredPosition();
    const float size = OnAxis(child.SizeDelta(), axis);
    // pos is the distance from the left or top edge to the child's near edge, while
    // anchoredPosition locates its pivot. For pos 20, size 100 and a centred pivot, x is 70 and y
    // is -70, as y grows upwards from the top anchor.
    if (axis == 0)
        ap.x = pos + size * child.Pivot().x;
    else
        ap.y = -pos - size * (1 - child.Pivot().y);
    child.SetAnchoredPosition(ap);
}

// ---- horizontal and vertical --------------------------------------------------------------------

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s;
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size the group does not control needs exactly what it has now, so minimum
        // and preferred are both its current size.
        s.min = s.preferred = OnAxis(child.SizeDelta(), axis);
    }
    // Forced expansion gives each child a weight of at least 1, so children without one share the
    // surplus equally. A child with flexible size 3 keeps its 3.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Measure(int axis) const {
    const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // True when the axis is the one the children line up on: axis 1 for a vertical group, axis 0
    // for a horizontal one. Along it sizes add up; across it the largest child decides.
    const bool alongLayout = (axis == 1) == vertical_;
    Sizes total;
    auto children = LayoutChildren();
    for (RectTransform* c : children) {
        const Sizes s = ChildSizes(*c, axis);
        if (alongLayout) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    if (alongLayout && children.size() > 1) {
        // Gaps lie only between children: three children with spacing 5 need 10. They go into
        // minimum and preferred alike, as spacing does not shrink.
        const float gaps = spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += pad;
    total.preferred = std::max(total.preferred + pad, total.min);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const float size = OnAxis(Rect().Size(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool alongLayout = (axis == 1) == vertical_;
    if (!alongLayout) {
        const float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* c : children) {
            const Sizes s = ChildSizes(*c, axis);
            // Across the line each child gets its own slot. With size 200, an inner size of 180,
            // minimum 50 and preferred 100, a child without flexible size gets 100 and one with it
            // gets 180.
            const float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = StartOffset(axis, required);
            // A child that keeps its own size is aligned inside the slot instead of filling it: a
            // 100 wide child in a slot of 180 at alignment 0.5 moves 40 further in.
            if (control)
                SetChildAlongAxis(*c, axis, start, required);
            else
                SetChildAlongAxis(*c, axis, start + (required - OnAxis(c->SizeDelta(), axis)) * alignment);
        }
        return;
    }
    const Sizes total = Measure(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    const float surplus = size - total.preferred;
    // Without flexible children the spare space moves the line as a whole; StartOffset adds the
    // padding itself, so it is taken off here. Otherwise it is shared by weight: with size 300,
    // preferred 200 and weights 1 and 3, the multiplier is 25 and the children grow by 25 and 75.
    if (surplus > 0) {
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else
            flexMultiplier = surplus / total.flexible;
    }
    float lerp = 0;
    // Between minimum and preferred all children shrink by the same fraction. With totals 100 and
    // 200 and size 150 the factor is 0.5, so a child of minimum 20 and preferred 60 gets 40. Below
    // the total minimum children keep their minimum and overflow. Equal totals would divide by
    // zero; there lerp stays 0, which is right because each child's minimum then equals its
    // preferred size.
    if (total.min != total.preferred) lerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (RectTransform* c : children) {
        const Sizes s = ChildSizes(*c, axis);
        float childSize = s.min + (s.preferred - s.min) * lerp;
        childSize += s.flexible * flexMultiplier;
        if (control)
            SetChildAlongAxis(*c, axis, pos, childSize);
        else
            SetChildAlongAxis(*c, axis, pos + (childSize - OnAxis(c->SizeDelta(), axis)) * alignment);
        // Advances by the slot, not by the child's own size, so children that keep their size
        // still stand evenly in the shared space.
        pos += childSize + spacing;
    }
}

// ---- grid ---------------------------------------------------------------------------------------

std::pair<int, int> GridLayoutGroup::CellCounts(int n) const {
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
        // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. An empty grid
        // still counts as one row.
        rows = std::max(1, (n + columns - 1) / columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        columns = std::max(1, (n + rows - 1) / rows);
    } else {
        const Vector2 size = Rect().Size();
        // k cells need only k - 1 gaps, so one spacing is added before dividing. An inner width of
        // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps
        // rounding from losing a column that fits exactly.
        const float w = size.x - padding.Horizontal() + spacing.x + 0.001f;
        columns = std::max(1, static_cast<int>(std::floor(w / (cellSize.x + spacing.x))));
        // When filling runs down the columns, the height fixes the rows and the number of children
        // then decides the columns, replacing the count taken from the width.
        if (startAxis == Axis::Vertical) {
            const float h = size.y - padding.Vertical() + spacing.y + 0.001f;
            rows = std::max(1, static_cast<int>(std::floor(h / (cellSize.y + spacing.y))));
            columns = std::max(1, (n + rows - 1) / rows);
        } else {
            rows = std::max(1, (n + columns - 1) / columns);
        }
    }
    return {columns, rows};
}

float GridLayoutGroup::MinSize(int axis) const {
    const int n = static_cast<int>(LayoutChildren().size());
    if (axis == 0) {
        const int columns = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount)
                            : constraint == Constraint::FixedRowCount ? std::max(1, (n + constraintCount - 1) / std::max(1, constraintCount))
                                                                      : 1;
        return padding.Horizontal() + cellSize.x * static_cast<float>(columns) + spacing.x * static_cast<float>(columns - 1);
    }
    // For a flexible grid that fills along rows, the row count comes from the present width, so
    // this height is only right once the horizontal pass has set that width.
    const int rows = CellCounts(n).second;
    return padding.Vertical() + cellSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(rows - 1);
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = static_cast<int>(LayoutChildren().size());
    if (axis == 0 && constraint == Constraint::Flexible) {
        // With no fixed count the grid prefers to be about square: 10 children give 4 columns,
        // hence four cell widths and three gaps.
        const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        return padding.Horizontal() + cellSize.x * static_cast<float>(columns) + spacing.x * static_cast<float>(columns - 1);
    }
    return MinSize(axis);
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const auto [columns, rows] = CellCounts(n);
    // Split into two bits: the remainder mirrors x and the quotient mirrors y, so value 3 mirrors
    // both.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    // When the first line is not full, only the cells in use are aligned: 2 children in a 5-column
    // grid are centred as a block of 2, not of 5.
    const int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, n) : columns;
    const int usedRows = startAxis == Axis::Vertical ? std::min(rows, n) : rows;
    const Vector2 required{cellSize.x * static_cast<float>(usedColumns) + spacing.x * static_cast<float>(usedColumns - 1),
                           cellSize.y * static_cast<float>(usedRows) + spacing.y * static_cast<float>(usedRows - 1)};
    const float start = StartOffset(axis, OnAxis(required, axis));
    for (int i = 0; i < n; ++i) {
        int x, y;
        // Child 5 goes to x 2, y 1 when rows are filled with 3 columns, and to x 1, y 2 when
        // columns are filled with 3 rows.
        if (startAxis == Axis::Horizontal) {
            x = i % columns;
            y = i / columns;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Mirroring runs over the used cells, so with 3 used columns x 0 becomes 2 and the block
        // stays where StartOffset put it.
        if (cornerX == 1) x = usedColumns - 1 - x;
        if (cornerY == 1) y = usedRows - 1 - y;
        const int cell = axis == 0 ? x : y;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis,
                          start + (OnAxis(cellSize, axis) + OnAxis(spacing, axis)) * static_cast<float>(cell), OnAxis(cellSize, axis));
    }
}

// ---- fitter and rebuild -------------------------------------------------------------------------

void ContentSizeFitter::Apply(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = GetGameObject().GetRectTransform();
    if (mode == FitMode::Unconstrained || !rt) return;
    // Measures the object the fitter sits on, including a group there, so a group and a fitter on
    // one object make it wrap its children.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

namespace LayoutRebuilder {
namespace {
void SetAxisRecursive(GameObject& go, int axis) {
    if (!go.ActiveInHierarchy()) return;
    // The fitter must go first, since the groups divide up the size it sets. Children come last
    // because their own groups work from the size given to them here. An inactive object ends the
    // walk for its whole subtree.
    EachActive<ContentSizeFitter>(go, [axis](ContentSizeFitter& f) { f.Apply(axis); });
    if (go.GetRectTransform()) EachActive<LayoutGroup>(go, [axis](LayoutGroup& g) { g.SetLayout(axis); });
    // Fitting and placing never add or remove objects; the children are read by index all the same.
    const std::vector<GameObject*>& children = go.Children();
    for (std::size_t i = 0; i < children.size(); ++i) SetAxisRecursive(*children[i], axis);
}
}  // namespace

void ForceRebuildLayoutImmediate(RectTransform& root) {
    ++LayoutWorkDone().rebuilds;
    // Widths are settled for the whole tree before any height, because a height can depend on a
    // width, as the row count of a flexible grid does.
    SetAxisRecursive(root.GetGameObject(), 0);
    SetAxisRecursive(root.GetGameObject(), 1);
}

void InstallFrameRebuild(Engine& engine) {
    // The subscription is not kept, so the pass runs for as long as the engine raises the event.
    // Installing twice on one engine would run it twice a frame.
    engine.beforeRender.Subscribe([&engine] {
        // Settings changed by assignment are found by comparing them with the last pass's.
        auto& settings = EnabledSettings();
        // The index moves on only when an entry is kept, since a removal puts an unchecked entry
        // in the same place.
        for (std::size_t i = 0; i < settings.size();) {
            LayoutSettings* s = settings[i].Get();
            if (s == nullptr) {  // gone without being disabled (its engine went first)
                settings[i] = std::move(settings.back());
                settings.pop_back();
                continue;
            }
            // The engine is tested first because SettingsChanged stores the new values. Asking it
            // for another engine's component would use up the change before that engine's own pass
            // could see it.
            if (&s->GetEngine() == &engine && s->SettingsChanged()) LayoutMarks::Mark(s->GetGameObject());
            ++i;
        }
        // The canvases to rebuild are chosen before any is (a layout step may enable one), and
        // their marks cleared before, so that what the rebuild changes marks them again.
        thread_local std::vector<Canvas*> due;
        // The vector is reused from frame to frame; clearing it usually keeps its storage, so a
        // pass need not allocate.
        due.clear();
        for (Canvas* c : engine.ActiveCanvases())
            if (c->IsActiveAndEnabled() && c->IsRootCanvas())
                if (const RectTransform* rt = c->GetGameObject().GetRectTransform()) {
                    (void)rt->GetRect();  // notices a change of the screen or of the canvas's scale
                    // Read after GetRect, so that a change noticed there still counts in this
                    // frame.
                    if (LayoutMarks::IsMarked(c->GetGameObject().Root())) due.push_back(c);
                }
        // A separate loop, since several root canvases may share one root: clearing the flag while
        // choosing would hide the mark from the later ones.
        for (Canvas* c : due) LayoutMarks::Clear(c->GetGameObject().Root());
        // Rebuilding one canvas may disable another that is already on the list, so each is
        // checked again just before its turn.
        for (Canvas* c : due)
            if (c->IsActiveAndEnabled())
                if (RectTransform* rt = c->GetGameObject().GetRectTransform()) ForceRebuildLayoutImmediate(*rt);
    });
}
}  // namespace LayoutRebuilder

}  // namespace engine
