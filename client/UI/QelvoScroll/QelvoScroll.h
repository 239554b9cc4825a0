#pragma once
// Extended recycled-cell scroll views: a common item base, contexts shared by a view and its
// cells (selection, click callback), cells that raise content events and take a pose from their
// position, a list view whose animation follows the scroller, and a grid with selection,
// alignment names and layout properties. Both sit on a RecycledScrollView of the same object.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ScrollView.h"

class QelvoScrollItemData {
public:
    virtual ~QelvoScrollItemData() = default;
};
using QelvoScrollItems = std::vector<std::shared_ptr<QelvoScrollItemData>>;

struct QelvoScrollContext {
    int SelectedIndex = -1;
    std::function<void(int)> OnCellClicked;
};
struct QelvoScrollContextRect : QelvoScrollContext {};
struct QelvoScrollContextGrid : QelvoScrollContext {};

// Poses an animator with its "scroll" state at a normalized time and holds it there (speed 0);
// a disabled or inactive animator is only held.
void QelvoScrollPose(engine::Animator* animator, float normalizedTime);

class QelvoScrollCellBase : public engine::Component {
public:
    static constexpr std::string_view ScrollHash = "scroll";
    engine::Ref<engine::Animator> animator;
    rk::UncopiedEvent<QelvoScrollItemData*> UpdateContentAction;
    int Index() const { return index_; }

    // Called when the cell gets an item.
    void UpdateContent(int index, QelvoScrollItemData* item);
    // Called with the cell's normalized position after the view placed it.
    void UpdatePosition(float position) { QelvoScrollPose(animator.Get(), position); }

protected:
    void OnCloned(const engine::CloneMap& map) override { animator = map.Remap(animator); }

private:
    int index_ = -1;
};
class QelvoScrollRectCellExt : public QelvoScrollCellBase {
public:
    QelvoScrollContextRect* Context = nullptr;
};
class QelvoScrollGridCellExt : public QelvoScrollCellBase {
public:
    QelvoScrollContextGrid* Context = nullptr;
};

class QelvoScrollRectExt : public engine::Component {
public:
    static constexpr std::string_view ScrollHash = "scroll";
    engine::Ref<engine::GameObject> CellTemplate;  // carries a QelvoScrollRectCellExt
    engine::Ref<engine::Animator> animator;         // of the whole view, optional
    QelvoScrollContextRect Context;

    void SetScrollItems(QelvoScrollItems items);
    void OnCellClicked(std::function<void(int)> callback) { Context.OnCellClicked = std::move(callback); }
    // The template's width for a horizontal view, its height otherwise.
    float GetCellSize() const;
    // The scroller's value p (lines from the start) after the view handled it.
    void OnScrollerValueChanged(float p);
    engine::RecycledScrollView* View() const;

protected:
    void OnCreate() override;

private:
    QelvoScrollItems items_;
};

class QelvoScrollGridViewExt : public engine::Component {
public:
    enum class Alignment { Upper = 0, Middle = 1, Lower = 2 };
    engine::Ref<engine::GameObject> CellTemplate;  // carries a QelvoScrollGridCellExt
    QelvoScrollContextGrid Context;

    void SetScrollItems(QelvoScrollItems items);
    void OnCellClicked(std::function<void(int)> callback) { Context.OnCellClicked = std::move(callback); }
    void OnSelectionChanged(std::function<void(int)> callback) { onSelectionChanged_ = std::move(callback); }
    void UpdateSelection(int index);
    void ScrollTo(int index, float duration, std::function<float(float)> easing, Alignment alignment);
    void JumpTo(int index, Alignment alignment);
    static float GetAlignment(Alignment alignment);

    float PaddingTop() const;
    void SetPaddingTop(float v);
    float PaddingBottom() const;
    void SetPaddingBottom(float v);
    float SpacingY() const;
    void SetSpacingY(float v);
    float SpacingX() const;
    void SetSpacingX(float v);
    engine::RecycledScrollView* View() const;

protected:
    void OnCreate() override;

private:
    QelvoScrollItems items_;
    std::function<void(int)> onSelectionChanged_;
};
