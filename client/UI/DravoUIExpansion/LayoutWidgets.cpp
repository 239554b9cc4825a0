#include "client/UI/DravoUIExpansion/LayoutWidgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"

namespace {

engine::Vector3 RotateZ(engine::Vector3 v, float degrees) {
    const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

engine::Vector3 Unit(engine::Vector3 v) {
    const float m = v.Magnitude();
    return m > 0.00001f ? v / m : engine::Vector3{};
}

}  // namespace

// ---- ArchedText --------------------------------------------------------------------------------

void ArchedText::OnUpdate() {
    if (auto* text = GetGameObject().GetComponent<engine::Text>(); text && text->HavePropertiesChanged()) UpdateCurveMesh();
}

void ArchedText::UpdateCurveMesh() {
    auto* text = GetGameObject().GetComponent<engine::Text>();
    if (!text) return;
    const engine::TextInfo& info = text->ForceMeshUpdate();
    const int n = info.characterCount;
    if (n == 0) return;
    std::vector<engine::Vector3> vertices = info.vertices;

    bool first = true;
    engine::Vector3 p, previousMid, previousTangent, lastMid;
    float lowest = 0, highest = 0, firstBaseline = 0;
    std::vector<int> visible;
    for (int k = 0; k < n && k < static_cast<int>(info.characterInfo.size()); ++k) {
        const engine::TextCharacterInfo& ch = info.characterInfo[static_cast<std::size_t>(k)];
        if (!ch.isVisible || ch.vertexIndex < 0 || ch.vertexIndex + 3 >= static_cast<int>(vertices.size())) continue;
        engine::Vector3* v = &vertices[static_cast<std::size_t>(ch.vertexIndex)];
        const engine::Vector3 mid{(v[0].x + v[2].x) / 2, ch.baseLine, 0};
        for (int i = 0; i < 4; ++i) v[i] -= mid;

        const float t = static_cast<float>(k + 1) / static_cast<float>(n + 1);
        const float dy = vertexCurve.Evaluate(t + 0.0001f) - vertexCurve.Evaluate(t);
        const engine::Vector3 tangent = Unit({0.0001f, dy, 0});
        const float angle = std::acos(std::clamp(tangent.x, -1.0f, 1.0f)) * 57.29578f;
        const float turn = dy > 0 ? angle : 360.0f - angle;
        for (int i = 0; i < 4; ++i) v[i] = RotateZ(v[i], turn);

        if (first) {
            p = {mid.x, mid.y, 0};
            firstBaseline = ch.baseLine;
            lowest = highest = p.y;
        } else {
            const float step = std::hypot(mid.x - previousMid.x, mid.y - previousMid.y);
            p += Unit(previousTangent + tangent) * step;
        }
        for (int i = 0; i < 4; ++i) v[i] += p;
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        previousMid = mid;
        previousTangent = tangent;
        lastMid = mid;
        visible.push_back(ch.vertexIndex);
        first = false;
    }
    if (visible.empty()) return;

    const float dx = lastMid.x - p.x;
    float sx = 0, sy = 0;
    switch (hAlignment) {
        case TextHAlignment::Right: sx = dx; break;
        case TextHAlignment::Center: sx = dx / 2; break;
        case TextHAlignment::Left: break;
    }
    switch (vAlignment) {
        case TextVAlignment::Top: sy = firstBaseline - highest; break;
        case TextVAlignment::Bottom: sy = firstBaseline - lowest; break;
        case TextVAlignment::Base: break;
    }
    if (!(hAlignment == TextHAlignment::Left && vAlignment == TextVAlignment::Base)) {
        for (int index : visible)
            for (int i = 0; i < 4; ++i) vertices[static_cast<std::size_t>(index + i)] += engine::Vector3{sx, sy, 0};
    }
    text->UpdateVertexData(std::move(vertices));
}

// ---- CustomSizeFitter --------------------------------------------------------------------------

void CustomSizeFitter::OnStart() { rect_ = GetGameObject().GetRectTransform(); }

void CustomSizeFitter::OnUpdate() {
    engine::RectTransform* target = Target.Get();
    if (!rect_ || !target) return;
    float width = target->GetRect().width + WidthFadding;
    if (MinimumWidth > 0 && width < MinimumWidth) width = MinimumWidth;
    rect_->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
}

// ---- VerticalLayoutContentFitter ---------------------------------------------------------------

void VerticalLayoutContentFitter::OnStart() {
    childrenCount_ = GetGameObject().ChildCount();
    Rebuild();
}

void VerticalLayoutContentFitter::Rebuild() {
    children_.clear();
    for (engine::GameObject* child : GetGameObject().Children())
        if (child->ActiveSelf())
            if (engine::RectTransform* rt = child->GetRectTransform()) children_.emplace_back(rt);
}

void VerticalLayoutContentFitter::OnLateUpdate() {
    // The count seen at start is never updated: once it differs the list is rebuilt every frame.
    if (GetGameObject().ChildCount() != childrenCount_) Rebuild();
    float height = 0;
    engine::RectTransform* previous = nullptr;
    for (auto& ref : children_) {
        engine::RectTransform* rt = ref.Get();
        if (!rt) continue;
        if (previous) {
            const engine::Vector2 above = previous->AnchoredPosition();
            rt->SetAnchoredPosition({above.x, above.y - (spacing + previous->GetRect().height)});
        }
        height += rt->GetRect().height + spacing;
        previous = rt;
    }
    if (engine::RectTransform* own = GetGameObject().GetRectTransform())
        own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

// ---- SpriteMeshRaycastFilter -------------------------------------------------------------------

void SpriteMeshRaycastFilter::OnStart() {
    if (engine::Image* image = Image.Get()) rect_ = image->GetGameObject().GetRectTransform();
}

bool SpriteMeshRaycastFilter::TriangleContains(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 p) {
    auto cross = [](engine::Vector2 o, engine::Vector2 u, engine::Vector2 v) {
        return static_cast<double>(u.x - o.x) * static_cast<double>(v.y - o.y) -
               static_cast<double>(u.y - o.y) * static_cast<double>(v.x - o.x);
    };
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool SpriteMeshRaycastFilter::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera*) const {
    engine::Image* image = Image.Get();
    engine::RectTransform* rect = rect_ ? rect_ : (image ? image->GetGameObject().GetRectTransform() : nullptr);
    if (!image || !rect) return false;
    const auto& sprite = image->GetSprite();
    if (!sprite || sprite->triangles.size() < 3) return false;
    engine::Canvas* canvas = image->GetCanvas();
    const float s = 1.0f / (canvas ? canvas->ScaleFactor() : 1.0f);
    const engine::Vector3 world = rect->Position();
    const engine::Rect local = rect->GetRect();
    const engine::Vector2 centre{world.x * s + local.x + local.width / 2, world.y * s + local.y + local.height / 2};
    const float spriteWidth = sprite->rect.width > 0 ? sprite->rect.width : static_cast<float>(sprite->width);
    const float spriteHeight = sprite->rect.height > 0 ? sprite->rect.height : static_cast<float>(sprite->height);
    if (spriteWidth <= 0 || spriteHeight <= 0) return false;
    const engine::Vector2 size = rect->SizeDelta();
    const float scaleX = sprite->pixelsPerUnit * size.x / spriteWidth;
    const float scaleY = sprite->pixelsPerUnit * size.y / spriteHeight;
    auto map = [&](std::uint16_t index) -> engine::Vector2 {
        const engine::Vector2 v = index < sprite->vertices.size() ? sprite->vertices[index] : engine::Vector2{};
        return {centre.x + scaleX * v.x, centre.y + scaleY * v.y};
    };
    const engine::Vector2 p = screenPoint * s;
    for (std::size_t i = 0; i + 2 < sprite->triangles.size(); i += 3)
        if (TriangleContains(map(sprite->triangles[i]), map(sprite->triangles[i + 1]), map(sprite->triangles[i + 2]), p))
            return true;
    return false;
}
