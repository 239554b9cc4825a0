/*
 * Drives two separate menus and registers a shared icon cell. PopupMenu places itself at the
 * pointer and, from its per-frame update, leaves again on a press outside it or on lasting
 * scrolling of a target list. SelectMenu is a drop-down: opening it notes the frame, and a mouse
 * release in a later frame closes it. Its items are clones of a template, known by their position
 * in menuItems, which ties together the click callbacks, the highlight and CurrentMenuIndex.
 */
#include "client/Lobby/PopupMenu.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

// Walks up through the parents, so a hit on a nested child counts and so does the root itself. A
// null object gives false.
bool IsInside(const engine::GameObject* go, const engine::GameObject& root) {
    for (; go != nullptr; go = go->Parent())
        if (go == &root) return true;
    return false;
}

}  // namespace

// ---- PopupMenu ---------------------------------------------------------------------------------

void PopupMenu::OnCreate() { rectTransform = engine::Ref<engine::RectTransform>(GetGameObject().GetComponent<engine::RectTransform>()); }

void PopupMenu::Open() {
    if (!GetGameObject().ActiveInHierarchy()) GetGameObject().SetActive(true);
    // Forgets the speed seen before, so scrolling from before the opening does not count against
    // the new menu.
    prevVelocity = {0, 0};
    UpdatePosition(GetEngine().GetInput().MousePosition());
    isOpen = true;
}

// Scales the pointer from screen to canvas units and picks the pivot so the menu opens towards
// free space. On a 1280x720 canvas and a 2560x1440 screen, the pointer (2400, 200) becomes (1200,
// 100). A 200x300 menu passes the right edge (1400 > 1280) and the bottom (100 - 300 < 0) but fits
// upwards (400), so the pivot is (1, 0) and it grows up and to the left.
void PopupMenu::UpdatePosition(engine::Vector2 newMousePos) {
    engine::RectTransform* rect = rectTransform.Get();
    // Covers a call that comes before OnCreate has stored the reference.
    if (rect == nullptr) rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    engine::Vector2 canvas{0, 0};
    if (engine::Canvas* c = rect->DrivingCanvas())
        if (auto* canvasRect = c->GetGameObject().GetComponent<engine::RectTransform>()) canvas = canvasRect->Size();
    const engine::Vector2 menu = rect->Size();
    const engine::Device& device = GetEngine().GetDevice();
    // A screen size of 0 is replaced by 1 to keep the divisions below defined.
    const float screenW = static_cast<float>(device.ScreenWidth() > 0 ? device.ScreenWidth() : 1);
    const float screenH = static_cast<float>(device.ScreenHeight() > 0 ? device.ScreenHeight() : 1);
    const float x = canvas.x * newMousePos.x / screenW;
    const float y = canvas.y * newMousePos.y / screenH;
    engine::Vector2 pivot{x + menu.x > canvas.x ? 1.0f : 0.0f, 1.0f};
    // If the menu fits neither below nor above, it is centred on the pointer: at y 300 on a 720
    // canvas, a height of 500 fails both ways and gives 0.5.
    if (y - menu.y < 0) pivot.y = y + menu.y > canvas.y ? 0.5f : 0.0f;
    rect->SetPivot(pivot);
    const engine::Rect safe = device.SafeArea();
    rect->SetAnchoredPosition({x - safe.x, y - safe.y});
}

// Moves the menu away and leaves its object active, so OnUpdate keeps running and Open mostly has
// just to place it again.
void PopupMenu::Close() {
    if (engine::RectTransform* rect = GetGameObject().GetComponent<engine::RectTransform>()) {
        rect->SetPivot({1, 1});
        rect->SetAnchoredPosition({-100, -100});
    }
    isOpen = false;
}

void PopupMenu::OnUpdate() {
    engine::Input& input = GetEngine().GetInput();
    if (input.GetMouseButtonDown(0)) {
        bool inside = false;
        // Looks at all hits under the pointer and not only the topmost, so a press on the menu
        // counts as inside even with something else above it.
        for (const engine::RaycastResult& hit : input.RaycastAll(input.MousePosition()))
            if (IsInside(hit.gameObject.Get(), GetGameObject())) {
                inside = true;
                break;
            }
        if (!inside) {
            Close();
            return;
        }
    }
    engine::ScrollRect* scroll = targetScrollRect.Get();
    if (scroll == nullptr) return;
    // This is the speed stored in the previous frame, so the reaction to scrolling comes one frame
    // late.
    const float speed = prevVelocity.Magnitude();
    if (!isDragging && speed > 0.1f) {
        isDragging = true;
        dragTime = 0;
    } else if (isDragging && speed > 0.1f) {
        dragTime += static_cast<float>(GetEngine().DeltaTime());
        // A short nudge of the list is tolerated. At 60 frames per second, the first fast frame
        // starts the count and the eighth after it passes the limit (8 x 0.0167 = 0.133).
        if (dragTime > 0.125f) {
            dragTime = 0;
            Close();
        }
    } else if (isDragging && speed < 0.1f) {
        // Slowing down ends the count, so separate short scrolls do not add up.
        isDragging = false;
        dragTime = 0;
    }
    prevVelocity = scroll->Velocity();
}

// ---- SelectMenu --------------------------------------------------------------------------------

void SelectMenu::OnCloned(const engine::CloneMap& map) {
    MenuOpenButton = map.Remap(MenuOpenButton);
    MenuOptionArrow = map.Remap(MenuOptionArrow);
    CurrentText = map.Remap(CurrentText);
    Content = map.Remap(Content);
    MenuItemSource = map.Remap(MenuItemSource);
}

void SelectMenu::OnStart() {
    const engine::Ref<SelectMenu> self(this);
    if (engine::Button* b = MenuOpenButton.Get()) {
        // Old subscriptions are dropped first, so one click leads to one call.
        b->onClick.Clear();
        b->onClick.Subscribe([self] {
            if (SelectMenu* s = self.Get()) s->OnClickMenuOpenButton();
        });
    }
    if (engine::GameObject* c = Content.Get()) c->SetActive(false);
}

void SelectMenu::OnClickMenuOpenButton() {
    // A click while the list is open does nothing here; the release of that click closes it in
    // OnUpdate.
    if (!isOpened) OpenMenuItems();
}

void SelectMenu::OpenMenuItems() {
    isOpened = true;
    if (engine::Image* arrow = MenuOptionArrow.Get()) arrow->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
    if (engine::GameObject* c = Content.Get()) c->SetActive(true);
    canOpenMenu = false;
    // The release that clicks the button would otherwise also count as the closing release, and
    // the list would shut in the frame it opened.
    openedFrame_ = GetEngine().GetClock().frameCount;
}

void SelectMenu::CloseMenuItems() {
    isOpened = false;
    canOpenMenu = false;
    if (engine::Image* arrow = MenuOptionArrow.Get()) arrow->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, -90));
    if (engine::GameObject* c = Content.Get()) c->SetActive(false);
}

void SelectMenu::OnUpdate() {
    // The list may close from the frame after it opened.
    if (isOpened && !canOpenMenu && GetEngine().GetClock().frameCount > openedFrame_) canOpenMenu = true;
    if (canOpenMenu && GetEngine().GetInput().GetMouseButtonUp(0)) CloseMenuItems();
}

// Gives null without a template or a content object. A clone that has no OptionItem is returned
// but not entered in menuItems, so it can be neither selected nor reported.
engine::GameObject* SelectMenu::AddMenuItem(const std::string& text) {
    OptionItem* source = MenuItemSource.Get();
    engine::GameObject* content = Content.Get();
    if (source == nullptr || content == nullptr) return nullptr;
    engine::GameObject& clone = GetEngine().Instantiate(source->GetGameObject(), content);
    clone.SetActive(true);
    auto* item = clone.GetComponent<OptionItem>();
    if (item == nullptr) return &clone;
    item->SetText(text);
    // The callback keeps this position by value. It stays right because single items are never
    // taken out; RemoveAllMenuItems empties the whole list.
    const int index = static_cast<int>(menuItems.size());
    if (engine::Button* b = item->button.Get()) {
        const engine::Ref<SelectMenu> self(this);
        b->onClick.Clear();
        b->onClick.Subscribe([self, index] {
            if (SelectMenu* s = self.Get()) s->OnClickMenuItem(index);
        });
    }
    item->SetMenuItemActive(false);
    menuItems.emplace_back(item);
    if (menuItems.size() == 1) SelectMenuItem(CurrentMenuIndex);
    return &clone;
}

void SelectMenu::RemoveAllMenuItems() {
    // Goes over a copy of the child list, since destroying a child may change the original during
    // the loop.
    if (engine::GameObject* c = Content.Get())
        for (engine::GameObject* child : std::vector<engine::GameObject*>(c->Children())) GetEngine().Destroy(child);
    menuItems.clear();
}

void SelectMenu::SelectMenuItem(int index) {
    // An index out of range leaves the present selection and text as they are.
    if (index < 0 || index >= static_cast<int>(menuItems.size())) return;
    for (std::size_t i = 0; i < menuItems.size(); ++i)
        if (OptionItem* item = menuItems[i].Get()) item->SetMenuItemActive(static_cast<int>(i) == index);
    CurrentMenuIndex = index;
    if (engine::Text* t = CurrentText.Get())
        if (OptionItem* item = menuItems[static_cast<std::size_t>(index)].Get(); item && item->text) t->SetText(item->text->GetText());
}

void SelectMenu::OnClickMenuItem(int index) {
    // Selects first, so OnClickItem already sees the new CurrentMenuIndex. A selection made in
    // code through SelectMenuItem does not reach that callback.
    SelectMenuItem(index);
    if (OnClickItem) OnClickItem(index);
}

// ---- ProfileIconButton -------------------------------------------------------------------------

void RegisterProfileIconButton() {
    // A shared cell: each screen that lists it registers it, the first one builds it.
    if (engine::PrefabRegistry::Global().Find(ProfileIconButton::ResourcePath)) return;
    using namespace engine::uibuild;
    engine::RegisterPrefab(ProfileIconButton::ResourcePath, [](engine::GameObject& root) {
        root.MakeRect().SetSizeDelta({120, 120});
        auto& button = root.AddComponent<ProfileIconButton>();
        auto& toggle = root.AddComponent<engine::Toggle>();
        toggle.targetGraphic = engine::Ref<engine::Graphic>(&Fill(root, engine::Color::FromBytes(40, 52, 76)));
        button.IconImage = RefOf(Picture(root, "IconImage", {0, 0}, {104, 104}));
        // Sits in a corner of the cell: centred at 36 and 28 wide, it reaches from 22 to 50,
        // within the icon's half width of 52.
        auto& selected = Picture(root, "SelectedImage", {36, 36}, {28, 28});
        selected.SetColor(engine::Color::FromBytes(80, 220, 120));
        button.SelectedImage = RefOf(selected);
        auto& lock = Picture(root, "LockImage", {0, 0}, {40, 40});
        lock.SetColor(engine::Color::FromBytes(120, 120, 130));
        button.LockImage = RefOf(lock);
        // Covers the whole cell, but at an alpha of 0.4, so the icon stays visible through it.
        auto& frame = Picture(root, "SelectedFrameImage", {0, 0}, {120, 120});
        frame.SetColor(engine::Color{1, 0.85f, 0.2f, 0.4f});
        button.SelectedFrameImage = RefOf(frame);
    });
}
