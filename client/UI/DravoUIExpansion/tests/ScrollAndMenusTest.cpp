/*
 * Tests centring in scroll views, the scroll helper functions, and menus with checkable and
 * folding rows. ScrollTest and MenuTest build small widget trees on the fixture's canvas with
 * sizes chosen so that the expected numbers can be worked out by hand. Frames lets tweens,
 * routines and component updates run, so checks placed before and after it look at different
 * stages of the same action.
 */
#include <gtest/gtest.h>

#include "client/Libraries/UIExtensions/ScrollExtensions.h"
#include "client/UI/DravoUIExpansion/OptionMenus.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "client/UI/DravoUIExpansion/tests/WidgetFixture.h"
#include "platform/engine/Engine.h"

namespace {

// Position 1 is the top and 0 the bottom of a travel of 2000 - 400 = 1600. Item i has its middle
// 100 + 200i below the content's top, and the view's middle is 200 below its own top, so centring
// needs 1 - (200i - 100) / 1600. Item 5 gives 0.4375 and item 7 gives 0.1875.
class ScrollTest : public widgettest::WidgetFixture {
protected:
    // A 400 x 400 view over a 400 x 2000 column of ten 200-high items, at the top.
    void Build(engine::ScrollRect::MovementType type, float contentHeight = 2000) {
        view = &Ui("View", {400, 400});
        scroll = &view->GetGameObject().AddComponent<engine::ScrollRect>();
        content = &Ui("Content", {400, contentHeight}, {}, &view->GetGameObject());
        // Anchors and pivot at the top edge let the items be placed by their distance from the
        // top, whatever the content's height.
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        for (int i = 0; i < 10; ++i) {
            engine::RectTransform& item = Ui("Item", {400, 200}, {0, -100.0f - 200.0f * static_cast<float>(i)}, &content->GetGameObject());
            item.SetAnchorMin({0.5f, 1});
            item.SetAnchorMax({0.5f, 1});
            items.push_back(&item);
        }
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = type;
        ensure = &view->GetGameObject().AddComponent<ScrollRectEnsureVisible>();
        // With the view as its own mask, items are centred on the view's middle.
        ensure->MaskTransform = view;
        // Set after the content is assigned, because a normalized position has a meaning only
        // relative to the content's size.
        scroll->SetVerticalNormalizedPosition(1);
    }
    float Y() const { return scroll->VerticalNormalizedPosition(); }
    engine::RectTransform *view = nullptr, *content = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollRectEnsureVisible* ensure = nullptr;
    std::vector<engine::RectTransform*> items;
};

TEST_F(ScrollTest, CenterOnItemClampsUnlessUnrestricted) {
    struct Case {
        engine::ScrollRect::MovementType type;
        int item;
        float y;
    };
    // Item 0 would need 1 + 100 / 1600 = 1.0625, which the unrestricted type keeps and the other
    // two cut to 1. Item 9 would need 1 - 1700 / 1600 = -0.0625 and stops at 0.
    for (const Case& c : {Case{engine::ScrollRect::MovementType::Clamped, 0, 1.0f},
                          Case{engine::ScrollRect::MovementType::Elastic, 0, 1.0f},
                          Case{engine::ScrollRect::MovementType::Unrestricted, 0, 1.0625f},
                          Case{engine::ScrollRect::MovementType::Clamped, 5, 0.4375f},
                          Case{engine::ScrollRect::MovementType::Clamped, 9, 0.0f}}) {
        // Build appends to the list, so without clearing it the indexes would still name items of
        // the previous view.
        items.clear();
        Build(c.type);
        ensure->Snap = true;
        ensure->CenterOnItem(items[static_cast<std::size_t>(c.item)]);
        EXPECT_NEAR(Y(), c.y, 1e-4f) << c.item;
        ensure->CenterOnItem(nullptr);  // nothing
        EXPECT_NEAR(Y(), c.y, 1e-4f) << c.item;
    }
}

// A view copied from a template (a page's prefab) centres in its own mask and scroll view; the
// source view, moved elsewhere, keeps its position.
TEST_F(ScrollTest, ACopiedViewCentresInItself) {
    Build(engine::ScrollRect::MovementType::Clamped);
    engine::GameObject& copy = eng.Instantiate(view->GetGameObject(), canvasObject);
    // Moves the source's mask away from the copy. A copy still using that mask would aim 200
    // higher and end at 1 - 1100 / 1600 = 0.3125 instead of 0.4375.
    view->SetAnchoredPosition({300, 200});
    auto* copied = copy.GetComponent<ScrollRectEnsureVisible>();
    auto* copiedScroll = copy.GetComponent<engine::ScrollRect>();
    ASSERT_TRUE(copied && copiedScroll);
    copiedScroll->SetVerticalNormalizedPosition(1);
    copied->Snap = true;
    // The content is the view's one child, and the items are the content's children in the order
    // they were built.
    engine::GameObject* copiedContent = copy.GetChild(0);
    ASSERT_NE(copiedContent, nullptr);
    copied->CenterOnItem(copiedContent->GetChild(5)->GetComponent<engine::RectTransform>());
    EXPECT_NEAR(copiedScroll->VerticalNormalizedPosition(), 0.4375f, 1e-4f);
    EXPECT_NEAR(Y(), 1.0f, 1e-4f);
}

TEST_F(ScrollTest, SecondCallStopsTheFirstWhereItIs) {
    Build(engine::ScrollRect::MovementType::Clamped);
    ensure->CenterOnItem(items[5]);
    // 0.06 seconds of the default 0.15, so the first move is still under way.
    Frames(3, 0.02);
    const float midway = Y();
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, 0.4375f);
    ensure->CenterOnItem(items[7]);
    // A tiny frame shows where the second move starts. Had the first been completed instead of
    // stopped, the position would be near 0.4375 here.
    Frames(1, 0.0001);
    EXPECT_NEAR(Y(), midway, 0.01f);  // from where the first one stopped, not from its end
    // 0.4 seconds, well beyond the animation time, so the second move has ended.
    Frames(20, 0.02);
    EXPECT_NEAR(Y(), 0.1875f, 1e-4f);
}

TEST_F(ScrollTest, NormalizePositionMoveReachesTheValueWithinItsTime) {
    Build(engine::ScrollRect::MovementType::Clamped);
    ensure->AnimTime = 0.1f;
    ensure->StartRoutine(ensure->NormalizePositionMove({0, 0.5f}));
    // 0.16 seconds for a move of 0.1, so the routine has run out and must have landed on the
    // target.
    Frames(8, 0.02);
    EXPECT_NEAR(Y(), 0.5f, 1e-4f);
}

TEST_F(ScrollTest, ScrollToCentreIsVerticalAndSafeOnAnEmptyExtent) {
    Build(engine::ScrollRect::MovementType::Clamped);
    const float x = scroll->HorizontalNormalizedPosition();
    DravoUIExtensions::ScrollToCeneter(*scroll, *items[5]);
    EXPECT_NEAR(Y(), 0.4375f, 1e-4f);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), x);
    // Axis 1 is vertical: a distance of 160 out of the travel of 1600 is 0.1. Axis 3 does not
    // exist and throws.
    EXPECT_NEAR(DravoUIExtensions::NormalizeScrollDistance(*scroll, 1, 160), 0.1f, 1e-5f);
    EXPECT_THROW(DravoUIExtensions::NormalizeScrollDistance(*scroll, 3, 1), std::out_of_range);

    // Content exactly as large as the view: a distance of 0, no move, no NaN.
    items.clear();
    Build(engine::ScrollRect::MovementType::Clamped, 400);
    const float before = Y();
    EXPECT_EQ(DravoUIExtensions::NormalizeScrollDistance(*scroll, 1, 50), 0.0f);
    DravoUIExtensions::ScrollToCeneter(*scroll, *items[1]);
    ensure->Snap = true;
    ensure->CenterOnItem(items[1]);
    // Exact equality is right here: with no travel, CenterOnItem hands back the current position
    // without calculating.
    EXPECT_EQ(Y(), before);

    const engine::Bounds none = DravoUIExtensions::TransformBoundsTo(nullptr, *view);
    EXPECT_EQ(none.size, engine::Vector3{});
}

// The row template is a child of the menu object, which is also the menu's Content, so child
// counts include it next to the rows.
class MenuTest : public widgettest::WidgetFixture {
protected:
    // A menu whose rows are copies of an inactive 400 x 60 template.
    CheckOptionMenu& Menu(engine::GameObject& parent) {
        engine::RectTransform& rt = Ui("Menu", {400, 10}, {}, &parent);
        auto& menu = rt.GetGameObject().AddComponent<CheckOptionMenu>();
        engine::RectTransform& row = Ui("Row", {400, 60}, {}, &rt.GetGameObject());
        auto& item = row.GetGameObject().AddComponent<OptionItem>();
        item.button = &row.GetGameObject().AddComponent<engine::Button>();
        item.text = &Ui("Text", {300, 40}, {}, &row.GetGameObject()).GetGameObject().AddComponent<engine::Text>();
        row.GetGameObject().SetActive(false);
        menu.Content = &rt.GetGameObject();
        menu.MenuItemSource = &row.GetGameObject();
        return menu;
    }
};

TEST_F(MenuTest, SingleAndMultipleChecking) {
    CheckOptionMenu& single = Menu(*canvasObject);
    single.CanCheckMultiple = false;
    for (const char* t : {"A", "B", "C"}) single.AddMenuItem(t);
    single.SelectOption(1);
    // The check set by the call before must survive, so row 1 is still the one checked.
    single.SelectOption(3);  // beyond the rows: nothing
    ASSERT_EQ(single.CheckedOptions().size(), 1u);
    EXPECT_EQ(single.CheckedOptions()[0], single.Items()[1].Get());
    EXPECT_EQ(single.Items()[2]->text->GetText(), "C");

    CheckOptionMenu& multi = Menu(*canvasObject);
    for (const char* t : {"A", "B"}) multi.AddMenuItem(t);
    std::vector<int> clicks;
    multi.OnClickItem.Subscribe([&](int i) { clicks.push_back(i); });
    // Invoking the button's event stands in for a click. The first click checks the row and the
    // second unchecks it, yet both report index 1.
    multi.Items()[1]->button->onClick.Invoke();
    EXPECT_TRUE(multi.Items()[1]->IsSelected);
    multi.Items()[1]->button->onClick.Invoke();
    EXPECT_FALSE(multi.Items()[1]->IsSelected);
    EXPECT_EQ(clicks, (std::vector<int>{1, 1}));

    // Clearing destroys the rows, not the inactive template.
    multi.ClearMenuItems();
    Frames(1);
    EXPECT_TRUE(multi.Items().empty());
    // The one child left is the template.
    EXPECT_EQ(multi.GetGameObject().ChildCount(), 1u);
}

TEST_F(MenuTest, CategoryFoldsOutItsRows) {
    engine::RectTransform& header = Ui("Category", {400, 80});
    auto& category = header.GetGameObject().AddComponent<Category>();
    CheckOptionMenu& menu = Menu(header.GetGameObject());
    category.SubCategories = &menu;
    // The category hides its menu within this frame; the rows are added while it is hidden.
    Frames(1);
    EXPECT_FALSE(menu.GetGameObject().ActiveSelf());
    category.InitSubCategories({"a", "b", "c", "d"});
    EXPECT_TRUE(menu.Items()[0]->IsSelected);  // the first one added is selected at once
    EXPECT_FALSE(menu.Items()[1]->IsSelected);

    std::vector<std::pair<float, float>> opened;
    auto onOpen = [&](float h, float d) { opened.emplace_back(h, d); };
    category.OpenSubCategories(onOpen, 0.3f);
    // The menu is 220 high and slides from half of that above, 110, to half of it below, -110.
    // Both ends are known as soon as opening begins.
    EXPECT_FLOAT_EQ(category.OpenStartPosition().y, 110);
    EXPECT_FLOAT_EQ(category.OpenEndPosition().y, -110);
    EXPECT_FLOAT_EQ(menu.GetGameObject().GetRectTransform()->AnchoredPosition().y, 110);
    Frames(2);
    category.OpenSubCategories(onOpen, 0.3f);  // while animating: nothing
    // Still a single entry after two calls: the callback gets the height and duration when an
    // opening starts, and the second call started none.
    EXPECT_EQ(opened, (std::vector<std::pair<float, float>>{{220.0f, 0.3f}}));
    // Has to outlast the 0.3 seconds. The header then holds its own 80 plus the menu's 220, which
    // makes 300.
    Frames(30);
    EXPECT_TRUE(category.IsOpened());
    EXPECT_FLOAT_EQ(header.GetRect().height, 300);
    EXPECT_FLOAT_EQ(menu.GetGameObject().GetRectTransform()->AnchoredPosition().y, -110);

    // A row click reaches the category.
    int picked = -1;
    // Assigned after the rows were made, so this also checks that the callback is looked up at the
    // time of the click.
    category.OnClickSubCategoryButton = [&](int i) { picked = i; };
    menu.Items()[2]->button->onClick.Invoke();
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(category.SelectedSubCategory, 2);

    category.CloseSubCategories(0.3f);
    Frames(30);
    EXPECT_FALSE(category.IsOpened());
    EXPECT_FALSE(category.IsAnimating());
    // Closing gives back the header's own height and hides the menu again.
    EXPECT_FLOAT_EQ(header.GetRect().height, 80);
    EXPECT_FALSE(menu.GetGameObject().ActiveSelf());
}

}  // namespace
