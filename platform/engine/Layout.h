#pragma once
// UI layout: layout elements, vertical, horizontal and grid layout groups, content size fitters
// and the rebuild that runs them. Every frame, after the late updates, the layout of each root
// canvas whose tree changed (LayoutMarks) is rebuilt (widths first, then heights; sizes measured
// bottom-up, set top-down); LayoutRebuilder::ForceRebuildLayoutImmediate does it at once for one
// subtree. A rebuild that changes what it sets marks its tree again, so the next frame rebuilds it
// once more, until a rebuild changes nothing.
#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A component whose public settings the layout reads. The frame's layout pass compares each
// enabled one's settings with those of the last pass, and marks its tree when they differ.
class LayoutSettings : public Component {
public:
    using Values = std::array<float, 16>;
    // Whether the settings changed since the last call (the first call: true).
    bool SettingsChanged();

protected:
    virtual void Settings(Values& out) const = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    Values seen_{};
    bool seenOnce_ = false;
};

// Overrides what layout groups measure for this object (-1: not set).
class LayoutElement : public LayoutSettings {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

protected:
    void Settings(Values& out) const override;
};

class LayoutGroup : public LayoutSettings {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Measured sizes of this group along an axis (0 horizontal, 1 vertical), padding included.
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;
    // Places and sizes the children along an axis.
    virtual void SetLayout(int axis) = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    RectTransform& Rect() const { return *GetGameObject().GetRectTransform(); }
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    float MinSize(int axis) const override { return Measure(axis).min; }
    float PreferredSize(int axis) const override { return Measure(axis).preferred; }
    float FlexibleSize(int axis) const override { return Measure(axis).flexible; }
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Settings(Values& out) const override;

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(RectTransform& child, int axis) const;
    Sizes Measure(int axis) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    float FlexibleSize(int) const override { return 0; }
    void SetLayout(int axis) override;
    // Columns and rows the current width (or constraint) gives for n children.
    std::pair<int, int> CellCounts(int n) const;

protected:
    void Settings(Values& out) const override;
};

class ContentSizeFitter : public LayoutSettings {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Apply(int axis);

protected:
    void Settings(Values& out) const override;
};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, int axis);
float GetPreferredSize(const RectTransform& rt, int axis);
float GetFlexibleSize(const RectTransform& rt, int axis);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(RectTransform& root);
// Subscribes the per-frame rebuild of every root canvas to the engine (done once per engine).
void InstallFrameRebuild(Engine& engine);
}  // namespace LayoutRebuilder

}  // namespace engine
