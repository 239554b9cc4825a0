#pragma once
// Layout and text widgets: text bent along a curve, a width that follows another rectangle, a
// vertical stack that grows with its children, and a touch test against a sprite's mesh.
#include <vector>

#include "platform/engine/Graphic.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"

// Bends the line of the Text on its object along `vertexCurve`: the curve sets each character's
// slope; characters keep their natural spacing along a path starting at the first one.
class ArchedText : public engine::Component {
public:
    enum class TextVAlignment { Base = 0, Top = 1, Bottom = 2 };
    enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };
    TextVAlignment vAlignment = TextVAlignment::Base;
    TextHAlignment hAlignment = TextHAlignment::Left;
    engine::AnimationCurve vertexCurve = engine::AnimationCurve::Flat({{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.0f}});

    // Rebuilds the text's mesh and hands the bent vertices back to it.
    void UpdateCurveMesh();

protected:
    void OnUpdate() override;
};

// Makes its own rectangle as wide as Target plus WidthFadding (at least MinimumWidth when that is
// positive), every frame once started.
class CustomSizeFitter : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Target;
    float WidthFadding = 0;
    float MinimumWidth = 0;
    // Kept for scene data; they have no effect.
    bool WidthFitter = true, HeightFitter = false;
    float HeightFadding = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::RectTransform* rect_ = nullptr;
};

// Stacks its active children downward (each below the previous by its height plus spacing) and
// takes the sum of their heights plus spacings as its own height, after every update.
class VerticalLayoutContentFitter : public engine::Component {
public:
    float spacing = 5;
    const std::vector<engine::Ref<engine::RectTransform>>& Children() const { return children_; }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Rebuild();
    std::size_t childrenCount_ = 0;
    std::vector<engine::Ref<engine::RectTransform>> children_;
};

// Lets touches reach Image only where its sprite's mesh is.
class SpriteMeshRaycastFilter : public engine::Component, public engine::ICanvasRaycastFilter {
public:
    engine::Ref<engine::Image> Image;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;
    // Inside the triangle or on its edge (by the signs of the three edge cross products).
    static bool TriangleContains(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 p);

protected:
    void OnStart() override;

private:
    engine::RectTransform* rect_ = nullptr;
};
