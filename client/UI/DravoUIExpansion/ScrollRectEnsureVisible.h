#pragma once
// Centres a scroll view on one of its elements, animated or at once.
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScrollView.h"

class ScrollRectEnsureVisible : public engine::Component {
public:
    float AnimTime = 0.15f;
    bool Snap = false;
    engine::Ref<engine::RectTransform> MaskTransform;

    engine::ScrollRect* GetScrollRect();
    // Nothing for a missing target. Animated moves stop (not complete) every running animation of
    // the scroll view first.
    void CenterOnItem(const engine::RectTransform* target);
    // A straight-line move of the normalized position within AnimTime (a per-frame routine).
    engine::Routine NormalizePositionMove(engine::Vector2 newNormalizedPosition);
    static engine::Vector3 GetWidgetWorldPoint(const engine::RectTransform& target);
    static engine::Vector3 GetWorldPointInWidget(const engine::RectTransform& target, engine::Vector3 worldPoint);

protected:
    // A copy centres in its own view, not in the one it was copied from.
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::ScrollRect> scroll_;
    engine::Ref<engine::RectTransform> rect_;
};
