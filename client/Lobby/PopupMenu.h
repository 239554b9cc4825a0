#pragma once
// Two small menus of the social pages. PopupMenu: a context menu opened at the pointer over a
// list; it keeps inside the canvas, closes on a press outside itself and when the list behind it
// keeps scrolling for more than 0.125 s. Closing parks it off-screen at (-100, -100) and leaves it
// active. SelectMenu: a drop-down button showing the chosen entry that unfolds a list of
// OptionItem entries; the first release after the opening frame folds it again.
// ProfileIconButton: one entry of the profile-icon choice list (data only; the entry's toggle sits
// beside it on the same object).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/UI/DravoUIExpansion/OptionMenus.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ScrollView.h"

class PopupMenu : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> targetScrollRect;

    bool IsOpen() const { return isOpen; }
    // Opens at the current pointer position.
    void Open();
    // Places the menu for a pointer position in screen pixels (y from the bottom).
    void UpdatePosition(engine::Vector2 newMousePos);
    void Close();

protected:
    PopupMenu() = default;
    PopupMenu(const PopupMenu& o) : engine::Component(o), targetScrollRect(o.targetScrollRect) {}
    void OnCreate() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { targetScrollRect = map.Remap(targetScrollRect); }

private:
    bool isOpen = false;
    engine::Vector2 prevVelocity{0, 0};
    bool isDragging = false;
    float dragTime = 0;
    engine::Ref<engine::RectTransform> rectTransform;
};

class SelectMenu : public engine::Component {
public:
    std::int32_t CurrentMenuIndex = 0;
    engine::Ref<engine::Button> MenuOpenButton;
    engine::Ref<engine::Image> MenuOptionArrow;
    engine::Ref<engine::Text> CurrentText;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<OptionItem> MenuItemSource;
    std::function<void(int)> OnClickItem;

    engine::GameObject* AddMenuItem(const std::string& text);
    void RemoveAllMenuItems();
    void SelectMenuItem(int index);
    void OpenMenuItems();
    void CloseMenuItems();
    void OnClickMenuOpenButton();
    void OnClickMenuItem(int index);

    bool IsOpened() const { return isOpened; }
    const std::vector<engine::Ref<OptionItem>>& MenuItems() const { return menuItems; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::vector<engine::Ref<OptionItem>> menuItems;
    bool isOpened = false;
    bool canOpenMenu = false;
    std::uint64_t openedFrame_ = 0;
};

class ProfileIconButton final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ProfileIconButton";
    engine::Ref<engine::Image> IconImage, SelectedImage, LockImage, SelectedFrameImage;
    std::int32_t IconId = 0;

protected:
    void OnCloned(const engine::CloneMap& map) override {
        IconImage = map.Remap(IconImage);
        SelectedImage = map.Remap(SelectedImage);
        LockImage = map.Remap(LockImage);
        SelectedFrameImage = map.Remap(SelectedFrameImage);
    }
};

// The profile-icon entry's prefab at ProfileIconButton::ResourcePath.
void RegisterProfileIconButton();
