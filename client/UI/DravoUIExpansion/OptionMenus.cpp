#include "client/UI/DravoUIExpansion/OptionMenus.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "platform/engine/Engine.h"
#include "platform/tween/EngineTweens.h"

// ---- OptionItem --------------------------------------------------------------------------------

void OptionItem::SetText(const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

void OptionItem::SetMenuItemActive(bool active) {
    IsSelected = active;
    if (engine::Text* t = text.Get()) t->SetColor(active ? activeTextColor : inactiveTextColor);
    if (engine::GameObject* g = activeObject.Get()) g->SetActive(active);
    if (engine::GameObject* g = inactiveObject.Get()) g->SetActive(!active);
}

void OptionItem::OnCloned(const engine::CloneMap& map) {
    text = map.Remap(text);
    button = map.Remap(button);
    activeObject = map.Remap(activeObject);
    inactiveObject = map.Remap(inactiveObject);
}

// ---- CheckOptionMenu ---------------------------------------------------------------------------

engine::GameObject* CheckOptionMenu::AddMenuItem(const std::string& text) {
    engine::GameObject* source = MenuItemSource.Get();
    engine::GameObject* content = Content.Get();
    if (!source || !content) return nullptr;
    engine::GameObject& row = GetEngine().Instantiate(*source, content);
    row.SetActive(true);
    OptionItem* item = row.GetComponent<OptionItem>();
    if (!item) return &row;
    item->SetText(text);
    const int index = static_cast<int>(optionItems_.size());
    if (engine::Button* b = item->button.Get()) {
        const engine::Ref<engine::Object> self(this);
        b->onClick.Clear();
        b->onClick.Subscribe([this, index] { OnClickOptionItem(index); }, [self] { return !self.IsGone(); });
    }
    item->SetMenuItemActive(false);
    optionItems_.emplace_back(item);
    return &row;
}

void CheckOptionMenu::SelectOption(int index) {
    if (index > static_cast<int>(optionItems_.size()) - 1) return;
    if (CanCheckMultiple) {
        if (index < 0) return;
        if (OptionItem* item = optionItems_[static_cast<std::size_t>(index)].Get()) item->SetMenuItemActive(!item->IsSelected);
        return;
    }
    for (std::size_t i = 0; i < optionItems_.size(); ++i)
        if (OptionItem* item = optionItems_[i].Get()) item->SetMenuItemActive(static_cast<int>(i) == index);
}

void CheckOptionMenu::OnClickOptionItem(int index) {
    SelectOption(index);
    OnClickItem.Invoke(index);
}

std::vector<OptionItem*> CheckOptionMenu::CheckedOptions() const {
    std::vector<OptionItem*> out;
    for (auto& r : optionItems_)
        if (OptionItem* item = r.Get(); item && item->IsSelected) out.push_back(item);
    return out;
}

void CheckOptionMenu::ClearMenuItems() {
    if (engine::GameObject* content = Content.Get()) GameObjectExtensions::DestroyChildren(*content, false);
    optionItems_.clear();
}

// ---- Category ----------------------------------------------------------------------------------

int Category::SubCategoryCount() const {
    const CheckOptionMenu* menu = SubCategories.Get();
    return menu ? static_cast<int>(menu->Items().size()) : 0;
}

engine::RectTransform* Category::MenuRect() const {
    const CheckOptionMenu* menu = SubCategories.Get();
    return menu ? menu->GetGameObject().GetRectTransform() : nullptr;
}

void Category::OnStart() {
    CheckOptionMenu* menu = SubCategories.Get();
    if (!menu) return;
    if (engine::GameObject* source = menu->MenuItemSource.Get())
        if (engine::RectTransform* rt = source->GetRectTransform()) {
            const auto corners = rt->GetWorldCorners();
            subCategoryWorldHeight = corners[1].y - corners[0].y;
        }
    const engine::Ref<engine::Object> self(this);
    menu->OnClickItem.Subscribe(
        [this](int index) {
            SelectedSubCategory = index;
            if (OnClickSubCategoryButton) OnClickSubCategoryButton(index);
        },
        [self] { return !self.IsGone(); });
    menu->GetGameObject().SetActive(false);
}

void Category::InitSubCategories(const std::vector<std::string>& names) {
    for (const std::string& name : names) AddSubCategory(name);
}

engine::GameObject* Category::AddSubCategory(const std::string& text) {
    CheckOptionMenu* menu = SubCategories.Get();
    if (!menu) return nullptr;
    engine::GameObject* row = menu->AddMenuItem(text);
    if (menu->Items().size() == 1) menu->SelectOption(0);
    return row;
}

void Category::OpenSubCategories(std::function<void(float, float)> onOpen, float duration) {
    CheckOptionMenu* menu = SubCategories.Get();
    engine::RectTransform* own = GetGameObject().GetRectTransform();
    engine::RectTransform* menuRect = MenuRect();
    if (isAnimationg || isOpened || !HasSubCategories() || !menu || !own || !menuRect) return;
    menu->GetGameObject().SetActive(true);
    engine::GameObject* source = menu->MenuItemSource.Get();
    engine::RectTransform* row = source ? source->GetRectTransform() : nullptr;
    subCategoryHeight = row ? row->GetRect().height : 0;
    categoryHeight = own->GetRect().height;
    const float n = static_cast<float>(SubCategoryCount());
    openEndPosition = {0, -(categoryHeight + subCategoryHeight * 0.5f), 0};
    openStartPosition = {0, subCategoryHeight * n - SubCategoryTotalPadding() - subCategoryHeight * 0.5f - categoryHeight, 0};
    menuRect->SetAnchoredPosition({openStartPosition.x, openStartPosition.y});
    own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, categoryHeight);
    isAnimationg = true;
    if (onOpen) onOpen(SubCategorisHeight(), duration);
    const engine::Ref<engine::Object> self(this);
    running_ = tween::Manager::Global().NewSequence();
    running_.Append(tween::DOSizeDelta(*own, {0, categoryHeight + SubCategorisHeight()}, duration).SetEase(tween::Ease::OutQuad))
        .Join(tween::DOAnchorPos(*menuRect, {openEndPosition.x, openEndPosition.y}, duration).SetEase(tween::Ease::OutQuad))
        .OnComplete([this, self] {
            if (self.IsGone()) return;
            isAnimationg = false;
            isOpened = true;
        });
}

void Category::CloseSubCategories(float duration) {
    CheckOptionMenu* menu = SubCategories.Get();
    engine::RectTransform* own = GetGameObject().GetRectTransform();
    engine::RectTransform* menuRect = MenuRect();
    if (isAnimationg || !isOpened || !HasSubCategories() || !menu || !own || !menuRect) return;
    isAnimationg = true;
    isOpened = false;
    const engine::Ref<engine::Object> self(this);
    const engine::Ref<engine::GameObject> menuObject(&menu->GetGameObject());
    running_ = tween::Manager::Global().NewSequence();
    running_.Append(tween::DOSizeDelta(*own, {0, categoryHeight}, duration).SetEase(tween::Ease::OutQuad))
        .Join(tween::DOAnchorPos(*menuRect, {openStartPosition.x, openStartPosition.y}, duration).SetEase(tween::Ease::OutQuad))
        .OnComplete([this, self, menuObject] {
            if (self.IsGone()) return;
            isAnimationg = false;
            if (engine::GameObject* m = menuObject.Get()) m->SetActive(false);
        });
}

void Category::OnUpdate() {
    CheckOptionMenu* menu = SubCategories.Get();
    if (!menu) return;
    // Rows are hidden (scale 0) while they slide behind the header.
    const float limit = GetTransform().Position().y - subCategoryWorldHeight * 0.5f;
    for (auto& r : menu->Items())
        if (OptionItem* item = r.Get()) {
            engine::Transform& t = item->GetTransform();
            t.SetLocalScale(t.Position().y < limit ? engine::Vector3::One() : engine::Vector3::Zero());
        }
}
