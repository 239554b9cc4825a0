/*
 * Runs the grid and the list on a real scroll view inside a canvas. The view object is built
 * inactive, gets its cell template and extension, and is activated last, because the extension
 * reads the template when it is created. The grid test follows selection through cell bindings,
 * callbacks and recorded positions. The list test feeds scroller values in by hand and reads the
 * resulting animator states.
 */
#include "client/UI/QelvoScroll/QelvoScroll.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"

namespace {

struct Row : QelvoScrollItemData {
    explicit Row(int v) : value(v) {}
    int value;
};

// Two states let a test tell an animator posed in "scroll" from one left in "idle".
std::shared_ptr<const engine::AnimatorController> ScrollController() {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back({"idle", 1, 1, false, "", {}});
    layer.states.push_back({"scroll", 1, 1, false, "", {}});
    c->layers.push_back(layer);
    return c;
}

class QelvoScrollTest : public clienttest::CoreFixture {
protected:
    // A 400 x 300 vertical view over cells of the template's height (inactive until Start).
    engine::GameObject& View(float cellHeight) {
        engine::GameObject& canvas = eng.CreateObject("Canvas");
        canvas.MakeRect();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& go = canvas.CreateChild("View");
        // Keeps the extension from being created until the test has set its template and animator.
        go.SetActive(false);
        go.MakeRect().SetSizeDelta({400, 300});
        auto& scroll = go.AddComponent<engine::ScrollRect>();
        engine::GameObject& content = go.CreateChild("Content");
        auto& rt = content.MakeRect();
        // Anchored along the top edge with the pivot at the top, the content keeps its upper edge
        // in place and grows downwards as rows are added.
        rt.SetAnchorMin({0, 1});
        rt.SetAnchorMax({1, 1});
        rt.SetPivot({0.5f, 1});
        scroll.content = &rt;
        scroll.horizontal = false;
        auto& view = go.AddComponent<engine::RecycledScrollView>();
        view.cellSize = {400, cellHeight};
        templ = &eng.CreateTemplate("Cell");
        templ->MakeRect().SetSizeDelta({400, cellHeight});
        return go;
    }
    static QelvoScrollItems Rows(int n) {
        QelvoScrollItems items;
        for (int i = 0; i < n; ++i) items.push_back(std::make_shared<Row>(i));
        return items;
    }
    engine::GameObject* templ = nullptr;
};

// Twenty rows of 50 make 1000 units in a view 300 high, so there is room to scroll and just a part
// of the rows has cells.
TEST_F(QelvoScrollTest, GridSelectionAndJumps) {
    engine::GameObject& go = View(50);
    templ->AddComponent<QelvoScrollGridCellExt>();
    auto& grid = go.AddComponent<QelvoScrollGridViewExt>();
    grid.CellTemplate = templ;
    go.SetActive(true);
    int binds = 0;
    std::map<int, float> positions;
    grid.SetScrollItems(Rows(20));
    // Subscribes after the first binding, so the counter sees only the refreshes that a selection
    // causes.
    for (auto& [index, cell] : grid.View()->VisibleCells()) {
        auto* c = cell->GetComponent<QelvoScrollGridCellExt>();
        ASSERT_NE(c, nullptr);
        // Cells point at the grid's one context instead of holding their own, which is how a new
        // selection reaches them.
        EXPECT_EQ(c->Context, &grid.Context);
        c->UpdateContentAction.Subscribe([&](QelvoScrollItemData* item) {
            ++binds;
            EXPECT_NE(item, nullptr);
        });
    }
    std::vector<int> changes;
    grid.OnSelectionChanged([&](int i) { changes.push_back(i); });
    grid.UpdateSelection(2);
    EXPECT_GT(binds, 0);  // every visible cell was refreshed
    binds = 0;
    grid.UpdateSelection(2);  // the same index: neither a refresh nor a callback
    EXPECT_EQ(binds, 0);
    EXPECT_EQ(changes, (std::vector<int>{2}));

    // Wraps the installed callback instead of replacing it, so cells are still posed while their
    // positions are recorded.
    grid.View()->cellPositioned = [&, inner = grid.View()->cellPositioned](engine::GameObject& cell, int index, float p) {
        positions[index] = p;
        if (inner) inner(cell, index, p);
    };
    // Without spacing or padding, row 3 runs from 150 to 200 and has its centre at 175. Bringing
    // that to the view's centre at 150 takes an offset of 25, well inside the scroll range.
    grid.JumpTo(3, QelvoScrollGridViewExt::Alignment::Middle);
    EXPECT_EQ(grid.Context.SelectedIndex, 3);
    EXPECT_EQ(changes, (std::vector<int>{2, 3}));
    ASSERT_TRUE(positions.count(3));
    EXPECT_NEAR(positions[3], 0.5f, 0.01f);  // item 3 sits in the middle of the view
    EXPECT_FLOAT_EQ(QelvoScrollGridViewExt::GetAlignment(QelvoScrollGridViewExt::Alignment::Lower), 1.0f);

    grid.SetSpacingY(12);
    EXPECT_FLOAT_EQ(grid.SpacingY(), 12);
    EXPECT_FLOAT_EQ(grid.View()->spacing.y, 12);
}

TEST_F(QelvoScrollTest, ListPosesFollowTheScroller) {
    engine::GameObject& go = View(75);
    // Set to a value unlike the template's 75, so the checks below prove that creation overwrote
    // it.
    go.GetComponent<engine::RecycledScrollView>()->cellSize.y = 10;  // the template decides
    auto& cell = templ->AddComponent<QelvoScrollRectCellExt>();
    // This points at the template's animator. A clone remaps it to its own, so posing one cell
    // leaves the others alone.
    cell.animator = &templ->AddComponent<engine::Animator>();
    cell.animator->SetController(ScrollController());
    auto& list = go.AddComponent<QelvoScrollRectExt>();
    list.CellTemplate = templ;
    engine::GameObject& viewAnim = go.CreateChild("Anim");
    list.animator = &viewAnim.AddComponent<engine::Animator>();
    list.animator->SetController(ScrollController());
    go.SetActive(true);
    EXPECT_FLOAT_EQ(list.GetCellSize(), 75);
    EXPECT_FLOAT_EQ(list.View()->cellSize.y, 75);

    list.SetScrollItems(Rows(1));
    struct Case {
        float p;
        float time;
    };
    // One item: every value p maps to clamp(p / 0.0001, 0, 1).
    for (const Case& c : {Case{0, 0}, Case{0.00005f, 0.5f}, Case{0.5f, 1}, Case{-1, 0}}) {
        // 0.00005 / 0.0001 gives 0.5, 0.5 / 0.0001 gives 5000 and is clamped to 1, and -1 is
        // clamped to 0.
        list.OnScrollerValueChanged(c.p);
        const auto info = list.animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName("scroll"));
        EXPECT_NEAR(info.normalizedTime, c.time, 1e-3f) << c.p;
        EXPECT_EQ(list.animator->Speed(), 0.0f);
    }
    list.SetScrollItems(Rows(5));
    // Five items put the last line at 4, so position 2 is halfway.
    list.OnScrollerValueChanged(2);
    EXPECT_NEAR(list.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);

    // Cells are posed by their position; a disabled controller keeps speed 0 and no pose.
    auto visible = list.View()->VisibleCells();
    ASSERT_FALSE(visible.empty());
    auto* first = visible.front().second->GetComponent<QelvoScrollRectCellExt>();
    EXPECT_TRUE(first->animator->GetCurrentAnimatorStateInfo(0).IsName("scroll"));
    // Moves the cell to "idle" at speed 1 while its animator can still play. After disabling, the
    // unchanged state shows that no pose was played, and the speed back at 0 shows that the hold
    // was still applied.
    first->animator->Play("idle");
    first->animator->SetSpeed(1);
    first->animator->SetEnabled(false);
    first->UpdatePosition(0.7f);
    EXPECT_TRUE(first->animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    EXPECT_EQ(first->animator->Speed(), 0.0f);
}

}  // namespace
