#pragma once
// Option menus: rows built at run time from a template with single or multiple checking, and a
// category header that folds a menu of sub-categories out below itself.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/Tween.h"

// One row of an option menu: a text, a button, the colours and objects of its two states.
class OptionItem : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> button;
    engine::Color activeTextColor = engine::Color::White();
    engine::Color inactiveTextColor{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<engine::GameObject> activeObject;
    engine::Ref<engine::GameObject> inactiveObject;
    bool IsSelected = false;

    void SetText(const std::string& value);
    void SetMenuItemActive(bool active);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class CheckOptionMenu : public engine::Component {
public:
    bool CanCheckMultiple = true;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> MenuItemSource;
    rk::Event<int> OnClickItem;

    const std::vector<engine::Ref<OptionItem>>& Items() const { return optionItems_; }
    engine::GameObject* AddMenuItem(const std::string& text);
    void SelectOption(int index);
    void OnClickOptionItem(int index);
    std::vector<OptionItem*> CheckedOptions() const;
    void ClearMenuItems();

private:
    std::vector<engine::Ref<OptionItem>> optionItems_;
};

class Category : public engine::Component {
public:
    int SelectedSubCategory = 0;
    float SubCategoryPadding = 5;
    engine::Ref<CheckOptionMenu> SubCategories;
    std::function<void(int)> OnClickSubCategoryButton;

    bool HasSubCategories() const { return SubCategoryCount() > 0; }
    int SubCategoryCount() const;
    float SubCategoryTotalPadding() const { return SubCategoryPadding * static_cast<float>(SubCategoryCount()); }
    float SubCategorisHeight() const { return subCategoryHeight * static_cast<float>(SubCategoryCount()) - SubCategoryTotalPadding(); }
    bool IsAnimating() const { return isAnimationg; }
    bool IsOpened() const { return isOpened; }
    engine::Vector3 OpenStartPosition() const { return openStartPosition; }
    engine::Vector3 OpenEndPosition() const { return openEndPosition; }

    void InitSubCategories(const std::vector<std::string>& names);
    engine::GameObject* AddSubCategory(const std::string& text);
    void OpenSubCategories(std::function<void(float height, float duration)> onOpen, float duration);
    void CloseSubCategories(float duration);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::RectTransform* MenuRect() const;
    float categoryHeight = 0;
    float subCategoryHeight = 0;
    float subCategoryWorldHeight = 0;
    engine::Vector3 openStartPosition, openEndPosition;
    bool isAnimationg = false;
    bool isOpened = false;
    tween::Sequence running_;
};
