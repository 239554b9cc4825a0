#include "client/UI/DravoUIExpansion/LayoutWidgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "client/UI/DravoUIExpansion/tests/WidgetFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace {

class LayoutWidgetsTest : public widgettest::WidgetFixture {};

// Direction of each visible character's top edge (top-left to top-right), in degrees.
std::vector<float> TopEdgeAngles(const engine::Text& text) {
    std::vector<float> out;
    const auto& v = text.DisplayedVertices();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4)
        out.push_back(std::atan2(v[i + 2].y - v[i + 1].y, v[i + 2].x - v[i + 1].x) * 57.29578f);
    return out;
}

TEST_F(LayoutWidgetsTest, ArchedTextBendsByCharacterIndex) {
    engine::RectTransform& rt = Ui("Label", {400, 60});
    auto& text = rt.GetGameObject().AddComponent<engine::Text>();
    auto& arch = rt.GetGameObject().AddComponent<ArchedText>();

    // A straight curve: every character keeps its angle and place, whatever the alignment.
    arch.vertexCurve = engine::AnimationCurve::Flat({{0.0f, 0.3f}, {1.0f, 0.3f}});
    for (auto h : {ArchedText::TextHAlignment::Left, ArchedText::TextHAlignment::Right}) {
        arch.hAlignment = h;
        text.SetText("ARCH");
        arch.UpdateCurveMesh();
        const auto& laid = text.GetTextInfo().vertices;
        const auto& shown = text.DisplayedVertices();
        ASSERT_EQ(shown.size(), laid.size());
        for (std::size_t i = 0; i < laid.size(); ++i) EXPECT_TRUE(engine::Near(shown[i], laid[i], 1e-3f)) << i;
    }

    // The default arch: the first character rises, the last falls.
    arch.vertexCurve = engine::AnimationCurve::Flat({{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.0f}});
    arch.hAlignment = ArchedText::TextHAlignment::Left;
    text.SetText("ROOF");
    Frames(1);  // the text reports changed properties: the component bends it in its update
    const auto bent = TopEdgeAngles(text);
    ASSERT_EQ(bent.size(), 4u);
    EXPECT_GT(bent.front(), 0.1f);
    EXPECT_LT(bent.back(), -0.1f);

    // Leading spaces still count in the curve's parameter: the letters bend differently.
    text.SetText("  ROOF");
    arch.UpdateCurveMesh();
    const auto spaced = TopEdgeAngles(text);
    ASSERT_EQ(spaced.size(), 4u);
    EXPECT_GT(std::fabs(spaced.front() - bent.front()), 0.1f);
}

TEST_F(LayoutWidgetsTest, CustomSizeFitterFollowsTheTargetWidth) {
    struct Case {
        float minimum;
        float width;
    };
    for (const Case& c : {Case{150, 150}, Case{0, 120}, Case{-5, 120}, Case{110, 120}}) {
        engine::RectTransform& target = Ui("Target", {100, 30});
        engine::RectTransform& own = Ui("Own", {10, 44});
        auto& fitter = own.GetGameObject().AddComponent<CustomSizeFitter>();
        fitter.Target = &target;
        fitter.WidthFadding = 20;
        fitter.MinimumWidth = c.minimum;
        Frames(1);
        EXPECT_FLOAT_EQ(own.GetRect().width, c.width) << c.minimum;
        EXPECT_FLOAT_EQ(own.GetRect().height, 44) << c.minimum;
    }
}

TEST_F(LayoutWidgetsTest, VerticalFitterStacksAndSeesActivityAfterACountChange) {
    engine::RectTransform& own = Ui("Stack", {200, 10});
    std::vector<engine::RectTransform*> kids;
    for (float h : {40.0f, 60.0f, 20.0f}) kids.push_back(&Ui("Child", {200, h}, {0, 0}, &own.GetGameObject()));
    own.GetGameObject().AddComponent<VerticalLayoutContentFitter>();
    Frames(1);
    EXPECT_FLOAT_EQ(kids[1]->AnchoredPosition().y, kids[0]->AnchoredPosition().y - 45);
    EXPECT_FLOAT_EQ(kids[2]->AnchoredPosition().y, kids[1]->AnchoredPosition().y - 65);
    EXPECT_FLOAT_EQ(own.GetRect().height, 135);

    // Hiding a child alone is not noticed until the child count has changed once.
    kids[1]->GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(own.GetRect().height, 135);
    Ui("Late", {200, 10}, {0, 0}, &own.GetGameObject());
    Frames(1);
    EXPECT_FLOAT_EQ(own.GetRect().height, 40 + 5 + 20 + 5 + 10 + 5);
    EXPECT_FLOAT_EQ(kids[2]->AnchoredPosition().y, kids[0]->AnchoredPosition().y - 45);
}

// An octagon of radius 0.5 sprite units around the pivot, as a triangle fan.
std::shared_ptr<engine::Sprite> Octagon() {
    auto s = std::make_shared<engine::Sprite>();
    s->width = s->height = 100;
    s->rect = {0, 0, 100, 100};
    s->pixelsPerUnit = 100;
    s->vertices.push_back({0, 0});
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        s->vertices.push_back({static_cast<float>(0.5 * std::cos(a)), static_cast<float>(0.5 * std::sin(a))});
    }
    for (std::uint16_t i = 0; i < 8; ++i) {
        s->triangles.push_back(0);
        s->triangles.push_back(static_cast<std::uint16_t>(1 + i));
        s->triangles.push_back(static_cast<std::uint16_t>(1 + (i + 1) % 8));
    }
    return s;
}

TEST_F(LayoutWidgetsTest, MeshFilterAcceptsTheShapeOnly) {
    canvas->SetScaleFactor(1.5f);
    engine::RectTransform& rt = Ui("Badge", {200, 200});
    auto& image = rt.GetGameObject().AddComponent<engine::Image>();
    image.SetSprite(Octagon());
    auto& filter = rt.GetGameObject().AddComponent<SpriteMeshRaycastFilter>();
    filter.Image = &image;
    Frames(1);

    // On screen the badge is 300 pixels wide around (960, 540); the octagon's inner radius is 139.
    const engine::Vector2 c{960, 540};
    struct Case {
        engine::Vector2 offset;
        bool accepted;
    };
    for (const Case& k : {Case{{0, 0}, true}, Case{{100, 0}, true}, Case{{-60, 95}, true}, Case{{0, -138}, true},
                          Case{{33.3f, 71.7f}, true}, Case{{-97.1f, -12.9f}, true}, Case{{140, 140}, false},
                          Case{{-145, 120}, false}, Case{{0, 160}, false}})
        EXPECT_EQ(filter.IsRaycastLocationValid(c + k.offset, nullptr), k.accepted) << k.offset.x << "," << k.offset.y;
    // The event system asks the filter: the transparent corner lets the touch through.
    EXPECT_EQ(eng.GetInput().Raycast(c + engine::Vector2{140, 140}), nullptr);
    EXPECT_EQ(eng.GetInput().Raycast(c), &rt.GetGameObject());
}

TEST(TriangleContains, PointsInsideRandomTrianglesAtUiScale) {
    // Points made from barycentric weights inside (0, 1): every one must count as inside; exact
    // equality of area sums in mixed precision refuses many of them.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(0, 1000), weight(0.02f, 0.96f);
    for (int i = 0; i < 2000; ++i) {
        const engine::Vector2 a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)}, c{coord(rng), coord(rng)};
        float u = weight(rng), v = weight(rng);
        if (u + v > 0.98f) {
            u *= 0.5f;
            v *= 0.5f;
        }
        const float w = 1 - u - v;
        const engine::Vector2 p{a.x * u + b.x * v + c.x * w, a.y * u + b.y * v + c.y * w};
        const double area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        if (area < 100) continue;  // slivers: the point may round onto the far side
        ASSERT_TRUE(SpriteMeshRaycastFilter::TriangleContains(a, b, c, p)) << i;
    }
    EXPECT_TRUE(SpriteMeshRaycastFilter::TriangleContains({0, 0}, {10, 0}, {0, 10}, {5, 0}));  // on an edge
    EXPECT_FALSE(SpriteMeshRaycastFilter::TriangleContains({0, 0}, {10, 0}, {0, 10}, {6, 6}));
}

}  // namespace
