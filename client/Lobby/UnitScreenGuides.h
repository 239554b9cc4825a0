#pragma once
// What the unit list and the unit info page ask of their new-player hints. The hint overlays
// derive from these and sit under the page (the page finds them among its children); a page
// without one goes on without a hint.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"

// The unit list's hint: points at the starter pilot's button while its pieces are complete.
class IUnitListScreenGuide : public engine::Component {
public:
    // With the starter pilot owned: runs onEnd and hides the hint; otherwise shows the hint at
    // `target` (onEnd does not run).
    virtual void Refresh(engine::RectTransform* target, std::function<void()> onStart, std::function<void()> onEnd) = 0;
    virtual void Hide() = 0;

protected:
    IUnitListScreenGuide() = default;
    IUnitListScreenGuide(const IUnitListScreenGuide& o) : engine::Component(o) {}
};

// The unit info page's hint: at the unlock button or at the select button.
class IUnitInfoScreenGuide : public engine::Component {
public:
    virtual void ShowUnlockGuide() = 0;
    virtual void ShowSelectGuide() = 0;
    virtual void Hide() = 0;

protected:
    IUnitInfoScreenGuide() = default;
    IUnitInfoScreenGuide(const IUnitInfoScreenGuide& o) : engine::Component(o) {}
};
