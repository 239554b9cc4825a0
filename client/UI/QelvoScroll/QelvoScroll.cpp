/*
 * Feeds item lists into recycled scroll cells, keeps the grid's selection and poses animators from
 * scroll positions. When created, a list or grid installs three callbacks in the
 * RecycledScrollView of its own object: one builds a cell and hands it the shared context, one
 * binds the item of an index, one passes on the cell's position. SetScrollItems then swaps the
 * items and sets the count. The callbacks keep raw pointers to the owner's items and context, so
 * these members must stay in place for as long as the view uses them.
 */
#include "client/UI/QelvoScroll/QelvoScroll.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"

void QelvoScrollPose(engine::Animator* animator, float normalizedTime) {
    if (!animator) return;
    if (animator->IsActiveAndEnabled()) animator->Play(QelvoScrollCellBase::ScrollHash, -1, normalizedTime);
    // At speed 0 time does not carry the state on, so the pose moves only with the next call.
    animator->SetSpeed(0);
}

void QelvoScrollCellBase::UpdateContent(int index, QelvoScrollItemData* item) {
    // Stored before the event is raised, so a listener that asks for Index() gets the new row.
    // Listeners must also accept a null item, which the binder passes for an index outside the
    // list.
    index_ = index;
    UpdateContentAction.Invoke(item);
}

namespace {
// Wires a view to a cell template of cell type C over `items`.
template <typename C, typename Ctx>
void Wire(engine::RecycledScrollView& view, engine::Ref<engine::GameObject> templ, const QelvoScrollItems* items, Ctx* context) {
    // The template reference is captured here, so CellTemplate has to be set before OnCreate; a
    // later change does not reach the builder. Without a template the cell is a bare child that
    // lacks the cell component, and binding and positioning then skip it.
    view.cellBuilder = [templ, context](engine::RecycledScrollView& v) -> engine::GameObject& {
        engine::GameObject* source = templ.Get();
        const auto* scroll = v.GetGameObject().GetComponent<engine::ScrollRect>();
        engine::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
        // Cells belong under the scroll content so that they move with it; the view's own object
        // is the fallback.
        engine::GameObject* parent = content ? &content->GetGameObject() : &v.GetGameObject();
        engine::GameObject& cell = source ? v.GetEngine().Instantiate(*source, parent) : parent->CreateChild("Cell");
        cell.SetActive(true);
        if (C* c = cell.GetComponent<C>()) c->Context = context;
        return cell;
    };
    // Reads the list through a pointer, so a list swapped in later is used without wiring again.
    // With 5 items, index 5 yields a null item, but the cell still takes the index and raises its
    // event.
    view.cellBinder = [items](engine::GameObject& cell, int index) {
        if (C* c = cell.GetComponent<C>()) {
            QelvoScrollItemData* item =
                index >= 0 && index < static_cast<int>(items->size()) ? (*items)[static_cast<std::size_t>(index)].get() : nullptr;
            c->UpdateContent(index, item);
        }
    };
    view.cellPositioned = [](engine::GameObject& cell, int, float position) {
        if (C* c = cell.GetComponent<C>()) c->UpdatePosition(position);
    };
}
}  // namespace

// ---- list view ---------------------------------------------------------------------------------

engine::RecycledScrollView* QelvoScrollRectExt::View() const { return GetGameObject().GetComponent<engine::RecycledScrollView>(); }

void QelvoScrollRectExt::OnCreate() {
    engine::RecycledScrollView* view = View();
    if (!view) return;
    Wire<QelvoScrollRectCellExt>(*view, CellTemplate, &items_, &Context);
    // The template's size replaces the view's cell size along the scroll direction; the other axis
    // keeps its value.
    const float size = GetCellSize();
    if (view->direction == engine::RecycledScrollView::Direction::Horizontal)
        view->cellSize.x = size;
    else
        view->cellSize.y = size;
    if (auto* scroll = GetGameObject().GetComponent<engine::ScrollRect>()) {
        // The handler captures this directly and must not run once the component is destroyed; the
        // reference lets the subscription detect that.
        const engine::Ref<engine::Object> self(this);
        scroll->onValueChanged.Subscribe(
            [this](engine::Vector2) {
                // The event's own vector is ignored: the pose needs the position in lines, which
                // the view supplies.
                if (engine::RecycledScrollView* v = View()) OnScrollerValueChanged(v->ScrollPosition());
            },
            [self] { return !self.IsGone(); });
    }
}

float QelvoScrollRectExt::GetCellSize() const {
    const engine::GameObject* templ = CellTemplate.Get();
    const engine::RectTransform* rt = templ ? templ->GetRectTransform() : nullptr;
    if (!rt) {
        const engine::RecycledScrollView* view = View();
        return view ? view->cellSize.y : 0;
    }
    const engine::RecycledScrollView* view = View();
    const bool horizontal = view && view->direction == engine::RecycledScrollView::Direction::Horizontal;
    // A template of 400 by 75 gives 75 in a vertical view and 400 in a horizontal one.
    return horizontal ? rt->GetRect().width : rt->GetRect().height;
}

void QelvoScrollRectExt::SetScrollItems(QelvoScrollItems items) {
    // The items go in before the count, because setting the count can bind cells and the binder
    // reads this list.
    items_ = std::move(items);
    if (engine::RecycledScrollView* view = View()) view->SetItemCount(static_cast<int>(items_.size()));
}

void QelvoScrollRectExt::OnScrollerValueChanged(float p) {
    // The last line is the count minus one. The floor of 0.0001 avoids dividing by zero with no
    // item or one. With 5 items, position 2 gives 2 / 4 = 0.5; positions before the start or past
    // the end are clamped.
    const float last = std::max(static_cast<float>(items_.size()) - 1.0f, 0.0001f);
    QelvoScrollPose(animator.Get(), std::clamp(p / last, 0.0f, 1.0f));
}

// ---- grid view ---------------------------------------------------------------------------------

engine::RecycledScrollView* QelvoScrollGridViewExt::View() const { return GetGameObject().GetComponent<engine::RecycledScrollView>(); }

void QelvoScrollGridViewExt::OnCreate() {
    // Unlike the list, the grid leaves the view's cell size as it was set.
    if (engine::RecycledScrollView* view = View()) Wire<QelvoScrollGridCellExt>(*view, CellTemplate, &items_, &Context);
}

void QelvoScrollGridViewExt::SetScrollItems(QelvoScrollItems items) {
    items_ = std::move(items);
    if (engine::RecycledScrollView* view = View()) view->SetItemCount(static_cast<int>(items_.size()));
}

void QelvoScrollGridViewExt::UpdateSelection(int index) {
    if (index == Context.SelectedIndex) return;
    // The context changes before the reload, so cells bound again see the new selection, and the
    // callback comes last, when the view is refreshed. Selecting the current index again does
    // neither.
    Context.SelectedIndex = index;
    if (engine::RecycledScrollView* view = View()) view->ReloadData();
    if (onSelectionChanged_) onSelectionChanged_(index);
}

float QelvoScrollGridViewExt::GetAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Upper: return 0.0f;
        case Alignment::Middle: return 0.5f;
        case Alignment::Lower: return 1.0f;
    }
    // Reached only by a value outside the enum, which is treated as Upper.
    return 0.0f;
}

void QelvoScrollGridViewExt::ScrollTo(int index, float duration, std::function<float(float)> easing, Alignment alignment) {
    // Selects first and scrolls afterwards. If the index is already selected, the selection step
    // does nothing but the view still scrolls.
    UpdateSelection(index);
    if (engine::RecycledScrollView* view = View()) view->ScrollTo(index, duration, std::move(easing), GetAlignment(alignment));
}

void QelvoScrollGridViewExt::JumpTo(int index, Alignment alignment) {
    UpdateSelection(index);
    if (engine::RecycledScrollView* view = View()) view->JumpTo(index, GetAlignment(alignment));
}

namespace {
// Changes a layout value and then sets the item count to what it already is, so that the view lays
// itself out again with the new value.
template <typename F>
void Relayout(engine::RecycledScrollView* view, F&& set) {
    if (!view) return;
    set(*view);
    view->SetItemCount(view->ItemCount());
}
}  // namespace

// Padding and spacing live in the view, not here. Without a view the getters give 0 and the
// setters do nothing.
float QelvoScrollGridViewExt::PaddingTop() const { return View() ? View()->paddingStart : 0; }
void QelvoScrollGridViewExt::SetPaddingTop(float v) { Relayout(View(), [v](auto& s) { s.paddingStart = v; }); }
float QelvoScrollGridViewExt::PaddingBottom() const { return View() ? View()->paddingEnd : 0; }
void QelvoScrollGridViewExt::SetPaddingBottom(float v) { Relayout(View(), [v](auto& s) { s.paddingEnd = v; }); }
float QelvoScrollGridViewExt::SpacingY() const { return View() ? View()->spacing.y : 0; }
void QelvoScrollGridViewExt::SetSpacingY(float v) { Relayout(View(), [v](auto& s) { s.spacing.y = v; }); }
float QelvoScrollGridViewExt::SpacingX() const { return View() ? View()->spacing.x : 0; }
void QelvoScrollGridViewExt::SetSpacingX(float v) { Relayout(View(), [v](auto& s) { s.spacing.x = v; }); }
