// The layout does its work only when something it depends on changed: rectangles are cached
// between reads, texts are measured once per change, and the frame's layout pass skips trees with
// nothing changed. Each kind of change must still give the layout a full rebuild would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Layout.h"
#include "platform/engine/UIEffects.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

// Characters of the font "Wide" take a whole font size; every other font half of one.
class TwoFonts : public TextMeasurer {
public:
    float Advance(std::string_view font, float size, bool, bool, char32_t) override { return font == "Wide" ? size : size * 0.5f; }
};

LayoutWork operator-(const LayoutWork& a, const LayoutWork& b) {
    return {a.rebuilds - b.rebuilds, a.rectUpdates - b.rectUpdates, a.textMeasures - b.textMeasures};
}

// A screen canvas holding a vertical list (fitted to its children's preferred heights) of labels
// and boxes, a grid, and a stretched panel with a nested child, each three levels deep or more.
class LayoutWorkTest : public ::testing::Test, public enginetest::EngineFixture {
public:
    LayoutWorkTest() {
        eng.SetFixedDeltaTime(100);
        eng.SetTextMeasurer(&fonts);
        Build();
    }
    // The scene again from nothing.
    void Rebuild() {
        eng.DestroyImmediate(root);
        Build();
    }
    void Build() {
        eng.GetDevice().SetScreen(800, 600, 160);
        root = &GameObject::Create("Canvas");
        root->MakeRect();
        canvas = &root->AddComponent<Canvas>();

        list = &Box(*root, "List", {300, 100});
        list->SetAnchoredPosition({-150, 100});
        group = &list->GetGameObject().AddComponent<VerticalLayoutGroup>();
        group->padding = {10, 10, 5, 5};
        group->spacing = 4;
        group->childControlWidth = true;
        group->childControlHeight = true;
        group->childForceExpandHeight = false;
        auto& fitter = list->GetGameObject().AddComponent<ContentSizeFitter>();
        fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;  // as wide as the label
        fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        label = &Box(list->GetGameObject(), "Label", {50, 20}).GetGameObject().AddComponent<Text>();
        label->SetText("short");
        label->SetFontSize(20);
        first = &Box(list->GetGameObject(), "First", {50, 40});
        first->GetGameObject().AddComponent<LayoutElement>().preferredHeight = 40;
        second = &Box(list->GetGameObject(), "Second", {50, 30});
        second->GetGameObject().AddComponent<LayoutElement>().preferredHeight = 30;
        inner = &Box(second->GetGameObject(), "Inner", {10, 10});
        inner->SetAnchorMin({0, 0});
        inner->SetAnchorMax({1, 1});

        grid = &Box(*root, "Grid", {220, 220});
        grid->SetAnchoredPosition({200, 0});
        auto& g = grid->GetGameObject().AddComponent<GridLayoutGroup>();
        g.cellSize = {50, 50};
        g.spacing = {5, 5};
        for (int i = 0; i < 5; ++i) Box(grid->GetGameObject(), "Cell" + std::to_string(i), {10, 10});

        panel = &Box(*root, "Panel", {0, 0});
        panel->SetAnchorMin({0, 0});
        panel->SetAnchorMax({0.5f, 0.25f});
        panel->SetPivot({0, 0});
        nested = &Box(panel->GetGameObject(), "Nested", {-20, -20});
        nested->StretchToParent();
        nested->SetSizeDelta({-20, -20});
        leaf = &Box(nested->GetGameObject(), "Leaf", {30, 30});
        leaf->SetAnchorMin({1, 1});
        leaf->SetAnchorMax({1, 1});
    }
    RectTransform& Box(GameObject& parent, std::string name, Vector2 size) {
        RectTransform& rt = parent.CreateChild(std::move(name)).MakeRect();
        rt.SetSizeDelta(size);
        return rt;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step(1.0 / 60);
    }
    // The world corners of every active rect transform under the canvas, in tree order.
    std::vector<Vector3> Corners() const {
        std::vector<Vector3> out;
        std::function<void(const GameObject&)> walk = [&](const GameObject& go) {
            if (!go.ActiveInHierarchy()) return;
            if (const RectTransform* rt = go.GetRectTransform())
                for (const Vector3& c : rt->GetWorldCorners()) out.push_back(c);
            for (const GameObject* child : go.Children()) walk(*child);
        };
        walk(*root);
        return out;
    }
    // What a full rebuild from nothing cached gives (the layout run until it stops changing).
    std::vector<Vector3> FullRebuild() {
        RectTransform::InvalidateAllRects();
        for (int i = 0; i < 4; ++i) LayoutRebuilder::ForceRebuildLayoutImmediate(*root->GetRectTransform());
        return Corners();
    }
    static bool Same(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] - b[i]).Magnitude() > 1e-3f) return false;
        return true;
    }

    TwoFonts fonts;
    GameObject* root;
    Canvas* canvas;
    RectTransform *list, *first, *second, *inner, *grid, *panel, *nested, *leaf;
    VerticalLayoutGroup* group;
    Text* label;
};

TEST_F(LayoutWorkTest, AFrameWithNothingChangedDoesNoLayoutWork) {
    Frames(3);
    (void)Corners();  // what the last rebuild set is computed once, when first read
    const LayoutWork before = LayoutWorkDone();
    Frames(1);
    for (int i = 0; i < 3; ++i) (void)Corners();  // reads come from the caches
    (void)label->PreferredWidth();
    const LayoutWork done = LayoutWorkDone() - before;
    EXPECT_EQ(done.rebuilds, 0u);
    EXPECT_EQ(done.rectUpdates, 0u);
    EXPECT_EQ(done.textMeasures, 0u);

    // Moving an object outside any layout group rebuilds nothing and recomputes no rectangle:
    // its children's rectangles are local to its own.
    panel->SetAnchoredPosition({5, 5});
    Frames(1);
    (void)Corners();
    const LayoutWork moved = LayoutWorkDone() - before;
    EXPECT_EQ(moved.rebuilds, 0u);
    EXPECT_EQ(moved.rectUpdates, 0u);

    // A value set to what it was is no change either.
    first->SetSizeDelta(first->SizeDelta());
    label->SetText("short");
    group->spacing = 4;
    Frames(1);
    EXPECT_EQ((LayoutWorkDone() - before).rebuilds, 0u);

    // A change is laid out, and the frames after it are quiet again.
    first->SetSizeDelta({50, 90});
    Frames(1);
    EXPECT_GT((LayoutWorkDone() - before).rebuilds, 0u);
    Frames(2);
    const LayoutWork settled = LayoutWorkDone();
    Frames(1);
    EXPECT_EQ((LayoutWorkDone() - settled).rebuilds, 0u);
}

TEST_F(LayoutWorkTest, EachKindOfChangeIsLaidOutAsAFullRebuildWould) {
    struct Case {
        const char* name;
        std::function<void(LayoutWorkTest&)> change;
        bool moves = true;  // false: the layout puts back what the change set
    };
    const std::vector<Case> cases = {
        {"position of a group's child", [](LayoutWorkTest& t) { t.first->SetAnchoredPosition({70, 70}); }, false},
        {"position of a stretched panel", [](LayoutWorkTest& t) { t.panel->SetAnchoredPosition({40, 30}); }},
        {"size", [](LayoutWorkTest& t) { t.panel->SetSizeDelta({60, 20}); }},
        {"size through offsets", [](LayoutWorkTest& t) { t.nested->SetOffsetMin({4, 8}); }},
        {"anchors", [](LayoutWorkTest& t) { t.panel->SetAnchorMax({0.9f, 0.5f}); }},
        {"pivot", [](LayoutWorkTest& t) { t.nested->SetPivot({1, 1}); }},
        {"pivot of a group's child", [](LayoutWorkTest& t) { t.second->SetPivot({0, 0}); }, false},
        {"parent change", [](LayoutWorkTest& t) { t.second->GetGameObject().SetParent(&t.grid->GetGameObject(), false); }},
        {"parent change into a group",
         [](LayoutWorkTest& t) {
             t.leaf->GetGameObject().SetParent(&t.list->GetGameObject(), false);
             t.leaf->GetGameObject().AddComponent<LayoutElement>().preferredHeight = 25;
         }},
        {"sibling order", [](LayoutWorkTest& t) { t.second->GetGameObject().SetSiblingIndex(0); }},
        {"activation", [](LayoutWorkTest& t) { t.first->GetGameObject().SetActive(false); }},
        {"activation of the group", [](LayoutWorkTest& t) { t.group->SetEnabled(false); }},
        {"text", [](LayoutWorkTest& t) { t.label->SetText("a longer line\nand a second one"); }},
        {"font", [](LayoutWorkTest& t) { t.label->SetFontName("Wide"); }},
        {"font size", [](LayoutWorkTest& t) { t.label->SetFontSize(33); }},
        {"layout group child added",
         [](LayoutWorkTest& t) { t.Box(t.list->GetGameObject(), "Added", {50, 10}).GetGameObject().AddComponent<LayoutElement>().preferredHeight = 15; }},
        {"layout group child removed", [](LayoutWorkTest& t) { t.eng.DestroyImmediate(&t.first->GetGameObject()); }},
        {"grid child removed later", [](LayoutWorkTest& t) { t.eng.Destroy(t.grid->GetGameObject().Children()[0]); }},
        {"layout settings assigned", [](LayoutWorkTest& t) { t.group->spacing = 12; }},
        {"layout element assigned", [](LayoutWorkTest& t) { t.second->GetGameObject().GetComponent<LayoutElement>()->preferredHeight = 70; }},
        {"screen size", [](LayoutWorkTest& t) { t.eng.GetDevice().SetScreen(1024, 768, 160); }},
        {"canvas scale", [](LayoutWorkTest& t) { t.canvas->SetScaleFactor(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutWorkTest& t = *this;
        // Each case starts from the same scene: the fixture's, settled.
        Rebuild();
        Frames(2);
        const std::vector<Vector3> before = Corners();
        c.change(t);
        Frames(3);
        const std::vector<Vector3> after = Corners();
        EXPECT_EQ(!Same(before, after), c.moves);
        EXPECT_TRUE(Same(after, FullRebuild()));
    }
}

}  // namespace
