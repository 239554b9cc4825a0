/*
 * Checks, with exact pixel numbers, how layout groups, size fitters and scroll views place their
 * children. One fixture puts a canvas on an 800 by 600 screen; a second derives from it and adds a
 * 200 by 300 scroll view, which the recycled list tests fill with cells of their own. A test sets
 * properties, then forces a rebuild, calls the view or steps the engine, and reads the rectangles
 * back. Pointer events are followed by a step before their effect is read.
 */
#include <gtest/gtest.h>

#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Layout.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

class LayoutTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    LayoutTest() {
        // Far longer than the frames of any test here add up to, so the fixed step stays out of
        // the way.
        eng.SetFixedDeltaTime(100);
        eng.GetDevice().SetScreen(800, 600, 160);
        GameObject& c = GameObject::Create("Canvas");
        c.MakeRect();
        canvas = &c.AddComponent<Canvas>();
    }
    RectTransform& Box(GameObject& parent, std::string name, Vector2 size) {
        RectTransform& rt = parent.CreateChild(std::move(name)).MakeRect();
        // The size delta is the box's size only while its anchors coincide; on a stretched axis it
        // is added to the parent's size.
        rt.SetSizeDelta(size);
        return rt;
    }
    // Top-left corner relative to the parent's top-left corner.
    static Vector2 TopLeft(const RectTransform& rt) {
        // Used unchecked below, so rt must have a parent rect.
        const RectTransform* p = rt.ParentRect();
        // Corner 1 is the top-left one. World y grows upwards, so the subtraction is turned round
        // for y to give a distance down from the parent's top.
        const auto c = rt.GetWorldCorners()[1];
        const auto pc = p->GetWorldCorners()[1];
        return {c.x - pc.x, pc.y - c.y};
    }
    Canvas* canvas;
};

// The list starts 100 high and must shrink to 74. Either 500-high child would show up in that sum
// at once if the group counted it.
TEST_F(LayoutTest, VerticalGroupWithPaddingSpacingAndFitter) {
    RectTransform& list = Box(canvas->GetGameObject(), "List", {300, 100});
    auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 10, 5, 5};
    group.spacing = 4;
    group.childControlWidth = true;
    group.childForceExpandHeight = false;
    auto& fitter = list.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform& a = Box(list.GetGameObject(), "A", {50, 40});
    RectTransform& b = Box(list.GetGameObject(), "B", {50, 20});
    RectTransform& hidden = Box(list.GetGameObject(), "Hidden", {50, 500});
    hidden.GetGameObject().SetActive(false);
    RectTransform& ignored = Box(list.GetGameObject(), "Ignored", {50, 500});
    ignored.GetGameObject().AddComponent<LayoutElement>().ignoreLayout = true;

    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(list.Size().y, 5 + 40 + 4 + 20 + 5);
    EXPECT_TRUE(Near(TopLeft(a), {10, 5}));
    // Below the top padding, A and one gap: 5 + 40 + 4 = 49.
    EXPECT_TRUE(Near(TopLeft(b), {10, 49}));
    // 300 less 10 of padding on each side. The heights are not controlled here, so B keeps its own
    // 20.
    EXPECT_FLOAT_EQ(a.Size().x, 280);  // controlled width: the inner width (expands)
    EXPECT_FLOAT_EQ(b.Size().y, 20);

    // The frame rebuilds by itself.
    b.SetSizeDelta({50, 30});
    // No forced rebuild this time: the step alone has to notice B's new height and bring the list
    // to 84.
    eng.Step(0.1);
    EXPECT_FLOAT_EQ(list.Size().y, 5 + 40 + 4 + 30 + 5);
}

TEST_F(LayoutTest, HorizontalGroupAlignmentAndTextPreferredSize) {
    RectTransform& row = Box(canvas->GetGameObject(), "Row", {400, 50});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    group.childControlWidth = true;
    group.childAlignment = TextAnchor::MiddleRight;
    group.spacing = 10;
    // Both boxes start with no width, so the widths checked below can only come from the preferred
    // sizes.
    RectTransform& label = Box(row.GetGameObject(), "Label", {0, 20});
    auto& text = label.GetGameObject().AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("abcd");  // 40 wide
    RectTransform& icon = Box(row.GetGameObject(), "Icon", {0, 20});
    auto& le = icon.GetGameObject().AddComponent<LayoutElement>();
    le.preferredWidth = 30;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_FLOAT_EQ(label.Size().x, 40);
    EXPECT_FLOAT_EQ(icon.Size().x, 30);
    // Right-aligned: 400 - (40 + 10 + 30) = 320 to the left of the label.
    EXPECT_TRUE(Near(TopLeft(label), {320, 15}));
    // One label and one gap further right: 320 + 40 + 10. Both sit at y 15 because a 20-high box
    // is centred in 50.
    EXPECT_TRUE(Near(TopLeft(icon), {370, 15}));
}

TEST_F(LayoutTest, GridFillsRowsAndCorners) {
    RectTransform& grid = Box(canvas->GetGameObject(), "Grid", {230, 300});
    auto& g = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    g.cellSize = {50, 40};
    g.spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&Box(grid.GetGameObject(), "C" + std::to_string(i), {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // 230 wide fits 3 columns of 50 + 10 (the last without spacing would fit a fourth? 4*50+3*10 = 230).
    EXPECT_EQ(g.CellCounts(7).first, 4);
    EXPECT_TRUE(Near(TopLeft(*cells[0]), {0, 0}));
    // The last column starts at 3 * (50 + 10) = 180; the next cell wraps to the second row, at 40
    // + 5 = 45.
    EXPECT_TRUE(Near(TopLeft(*cells[3]), {180, 0}));
    EXPECT_TRUE(Near(TopLeft(*cells[4]), {0, 45}));
    // The cells were made 1 by 1, so this shows that the grid sets their size.
    EXPECT_EQ(cells[6]->Size(), (Vector2{50, 40}));
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 2;
    g.startCorner = GridLayoutGroup::Corner::UpperRight;
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Two columns take 50 + 10 + 50 = 110 and stay at the left of the grid. The start corner only
    // reverses the filling, so cell 0 gets the right column at 60 and cell 1 the left one.
    EXPECT_TRUE(Near(TopLeft(*cells[0]), {60, 0}));
    EXPECT_TRUE(Near(TopLeft(*cells[1]), {0, 0}));
    // Axis 1 is the height: seven cells in two columns need four rows.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(grid, 1), 4 * 40 + 3 * 5);
}

// The base constructor runs first, so the canvas is there to hold the view.
class ScrollTest : public LayoutTest {
protected:
    ScrollTest() {
        RectTransform& view = Box(canvas->GetGameObject(), "Scroll", {200, 300});
        view.GetGameObject().AddComponent<Image>();
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        RectTransform& content = Box(view.GetGameObject(), "Content", {0, 1000});
        // Stretched across the view's width and pinned to its top edge. With the pivot at the top
        // too, an anchored y of 0 shows the top of the content and 1000 - 300 = 700 shows its end.
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({1, 1});
        content.SetPivot({0.5f, 1});
        scroll->content = &content;
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
    }
    ScrollRect* scroll;
};

TEST_F(ScrollTest, NormalisedPositionsDragsAndCentring) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);  // at the top
    // The normalised position runs against the anchored one: 1 is the top at y 0, and 0 is the
    // bottom at y 700.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->content->AnchoredPosition().y, 700);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->content->AnchoredPosition().y, 350);

    // Drag up: the content follows from where the drag began (past the 10-pixel threshold).
    auto& in = eng.GetInput();
    in.PointerDown(0, {400, 300});
    // This move only crosses the threshold and becomes the drag's origin, so the next one counts
    // for 400 - 320 = 80, not 100.
    in.PointerMove(0, {400, 320});
    in.PointerMove(0, {400, 400});
    eng.Step(1.0 / 60);
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, 350 + 80, 0.01f);
    in.PointerUp(0, {400, 400});
    eng.Step(1.0 / 60);
    // Clamped: a drag past the end stops at the end.
    in.PointerDown(0, {400, 300});
    // Press, moves and release all come before a single step. The 580 pixels dragged would carry
    // the content from about 430 far past 700.
    in.PointerMove(0, {400, 320});
    in.PointerMove(0, {400, 900});
    in.PointerUp(0, {400, 900});
    eng.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(scroll->content->AnchoredPosition().y, 700);
    // Drops any speed left by the drag, so the offsets below come from CenterOn alone.
    scroll->StopMovement();

    RectTransform& item = Box(scroll->content->GetGameObject(), "Item", {200, 50});
    item.SetAnchorMin({0.5f, 1});
    item.SetAnchorMax({0.5f, 1});
    item.SetPivot({0.5f, 1});
    item.SetAnchoredPosition({0, -500});  // spans 500..550 from the top
    scroll->CenterOn(item);
    // The item's centre at 525 goes to the view's centre, 150 below its top. For the item at 10
    // the same sum gives 35 - 150 = -115, which is clamped to 0.
    EXPECT_FLOAT_EQ(scroll->content->AnchoredPosition().y, 525 - 150);
    item.SetAnchoredPosition({0, -10});
    scroll->CenterOn(item);  // cannot scroll above the top
    EXPECT_FLOAT_EQ(scroll->content->AnchoredPosition().y, 0);
}

TEST_F(ScrollTest, InertiaCarriesTheContentAfterAFling) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    auto& in = eng.GetInput();
    in.PointerDown(0, {400, 300});
    eng.Step(1.0 / 60);
    // One move per frame, so the content has a speed at the moment of release.
    for (int i = 1; i <= 5; ++i) {
        in.PointerMove(0, {400, 300.0f + 20.0f * static_cast<float>(i)});
        eng.Step(1.0 / 60);
    }
    in.PointerUp(0, {400, 400});
    eng.Step(1.0 / 60);
    const float released = scroll->content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 0);
    for (int i = 0; i < 300; ++i) eng.Step(1.0 / 60);
    EXPECT_GT(scroll->content->AnchoredPosition().y, released);
    // An exact comparison: within these five seconds the speed must become zero, not merely small.
    EXPECT_EQ(scroll->Velocity().y, 0);  // slowed to a stop
}

TEST_F(ScrollTest, RecycledListBindsTheRightRowsWhileScrolling) {
    auto& view = scroll->GetGameObject().AddComponent<RecycledScrollView>();
    view.cellSize = {200, 50};
    view.spacing = {0, 10};
    view.marginLines = 1;
    std::map<GameObject*, int> boundTo;
    view.cellBuilder = [&](RecycledScrollView& v) -> GameObject& {
        return v.GetGameObject().Find("Content")->CreateChild("Cell");
    };
    view.cellBinder = [&](GameObject& cell, int index) { boundTo[&cell] = index; };
    view.SetItemCount(1000);
    // A row every 60 pixels, less the gap that does not follow the last row.
    EXPECT_FLOAT_EQ(scroll->content->Size().y, 1000 * 60 - 10);
    // Returns the visible indices in order, and checks on the way that each cell was last bound to
    // the index it is listed under.
    auto indices = [&] {
        std::vector<int> out;
        for (auto& [i, cell] : view.VisibleCells()) {
            EXPECT_EQ(boundTo[cell], i);
            out.push_back(i);
        }
        return out;
    };
    // 300 pixels show rows 0..4 (the fifth partly), plus a margin row.
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    view.JumpTo(500);
    // Five rows in view and a margin row on each side. At the top there was no row before the
    // first, hence six cells there and seven here.
    EXPECT_EQ(indices(), (std::vector<int>{499, 500, 501, 502, 503, 504, 505}));
    EXPECT_FLOAT_EQ(scroll->content->AnchoredPosition().y, 500 * 60);
    // Cells are reused, never one per row.
    EXPECT_LE(view.CreatedCount(), 8u);
    // Scrolling by a row moves the window by a row.
    scroll->SetContentAnchoredPosition({0, 501 * 60});
    // The position was set on the scroll rect and not through the view, so a frame runs before the
    // cells are read.
    eng.Step(1.0 / 60);
    EXPECT_EQ(indices().front(), 500);
    // Jumping past the end stops at the last full page.
    view.JumpTo(999);
    EXPECT_EQ(indices().back(), 999);
    EXPECT_LE(view.CreatedCount(), 8u);
    // Fewer items: cells beyond the data go back to the pool.
    view.SetItemCount(3);
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2}));

    // A binder that destroys the pooled cells at once: new ones are built instead.
    view.cellBinder = [&](GameObject& cell, int index) {
        boundTo[&cell] = index;
        // Destroying a child at once changes the parent's list, so the loop walks a copy of it.
        for (GameObject* child : std::vector<GameObject*>(cell.Parent()->Children()))
            if (!child->ActiveSelf()) eng.DestroyImmediate(child);
    };
    // Growing from three cells to six would draw on the pooled ones, which the first call of the
    // binder has just destroyed.
    view.SetItemCount(1000);
    EXPECT_EQ(indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ScrollTest, RecycledListJumpsAndScrollsToAnItemWithAnAlignment) {
    auto& view = scroll->GetGameObject().AddComponent<RecycledScrollView>();
    view.cellSize = {200, 50};
    view.spacing = {0, 10};  // a line every 60 pixels; the view is 300 high
    view.cellBuilder = [&](RecycledScrollView& v) -> GameObject& { return v.GetGameObject().Find("Content")->CreateChild("Cell"); };
    std::map<int, float> positions;
    view.cellPositioned = [&](GameObject&, int index, float position) { positions[index] = position; };
    view.SetItemCount(100);
    auto offset = [&] { return scroll->content->AnchoredPosition().y; };
    struct Case {
        int index;
        float alignment, offset;
    };
    // Start edge, middle (item 20 at 600, centred: 600 - 0.5 * 250), end edge, and clamped ends.
    for (const Case c : {Case{20, 0, 1200}, Case{20, 0.5f, 1075}, Case{20, 1, 950}, Case{0, 1, 0}, Case{99, 0, 5690}}) {
        view.JumpTo(c.index, c.alignment);
        EXPECT_FLOAT_EQ(offset(), c.offset) << c.index << " at " << c.alignment;
    }
    view.JumpTo(20, 0.5f);
    EXPECT_FLOAT_EQ(positions[20], 0.5f);  // the cell's place in the view
    // Positions use the same scale as alignments, 0 at the start edge and 1 at the end edge: 65 /
    // 250 = 0.26 for the row before.
    EXPECT_FLOAT_EQ(positions[19], (1140.0f - 1075.0f) / 250.0f);
    // Counted in lines, not pixels.
    EXPECT_FLOAT_EQ(view.ScrollPosition(), 1075.0f / 60.0f);

    // Animated: the ease shapes the way; the end is exact; real time, so a paused game scrolls.
    eng.SetTimeScale(0);
    view.JumpTo(0);
    view.ScrollTo(10, 0.5f, [](float t) { return t * t; });
    EXPECT_TRUE(view.IsScrollingTo());
    eng.Step(0.25);
    // Half of the 0.5 seconds has passed and the ease squares it, so a quarter of the 600 pixels
    // is done.
    EXPECT_FLOAT_EQ(offset(), 600 * 0.25f);
    eng.Step(0.25);
    EXPECT_FLOAT_EQ(offset(), 600);
    EXPECT_FALSE(view.IsScrollingTo());
    EXPECT_EQ(view.VisibleCells().front().first, 9);  // rebound around the new place, margin included

    // A drag takes over from an animation.
    view.ScrollTo(50, 2.0f);
    // A quarter of the two seconds, so the animation is still under way when the pointer goes
    // down.
    eng.Step(0.5);
    auto& in = eng.GetInput();
    in.PointerDown(0, {400, 300});
    in.PointerMove(0, {400, 320});
    in.PointerMove(0, {400, 330});
    eng.Step(1.0 / 60);
    EXPECT_FALSE(view.IsScrollingTo());
    in.PointerUp(0, {400, 330});
    eng.Step(1.0 / 60);
    // A zero duration jumps at once.
    view.ScrollTo(30, 0);
    // Read without a step, so the jump must have happened inside the call.
    EXPECT_FLOAT_EQ(offset(), 1800);
}

TEST_F(ScrollTest, RecycledGridByColumns) {
    auto& view = scroll->GetGameObject().AddComponent<RecycledScrollView>();
    view.cellSize = {100, 100};
    view.cellsPerLine = 2;
    view.marginLines = 0;
    view.cellBuilder = [&](RecycledScrollView& v) -> GameObject& { return v.GetGameObject().Find("Content")->CreateChild("Cell"); };
    std::vector<int> bound;
    view.cellBinder = [&](GameObject&, int index) { bound.push_back(index); };
    view.SetItemCount(9);
    // Nine items at two per line make five lines of 100, the last one half full.
    EXPECT_FLOAT_EQ(scroll->content->Size().y, 500);
    // Also shows that each visible item is bound exactly once, in order.
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4, 5}));  // rows 0..2 fill the 300-pixel view
    auto cells = view.VisibleCells();
    // Item 3 is the second cell of the second line; y is negative because anchored positions grow
    // upwards.
    EXPECT_TRUE(Near(cells[3].second->GetRectTransform()->AnchoredPosition(), {100, -100}));
}

}  // namespace
