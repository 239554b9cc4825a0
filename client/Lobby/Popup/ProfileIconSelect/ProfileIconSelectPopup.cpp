/*
 * Lists the released profile icons as a group of toggles, shows the name and unlock text of the
 * chosen one and asks the server to make it the account's icon. SetProfileIconSelectPopup fills
 * the list from pooled cells and marks the icon in use; each toggle then reports to OnIconToggled,
 * which keeps selectedIcon_, the texts and the bottom button in step. Send reads selectedIcon_ for
 * the request, and a successful reply closes the popup. Closing returns the cells to the pool, so
 * their listeners have to be removed first.
 */
#include "client/Lobby/Popup/ProfileIconSelect/ProfileIconSelectPopup.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/Sprites.h"
#include "client/User/ItemStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "protocol/C2G/Profile.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

namespace {

// Null when there is no session or it has no item data; callers check for both with this one
// result.
SessionData::ItemStructure* Items() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Item.get() : nullptr;
}

void SetActive(engine::Image* image, bool on) {
    if (image != nullptr) image->GetGameObject().SetActive(on);
}

// The localised name and unlock text of an icon row (both empty without a row).
std::pair<std::string, std::string> TextsOf(std::int32_t iconId) {
    const auto& table = Tables::ProfileIcon();
    // An id without a row gives null here and so two empty texts, which clear the labels when they
    // are set.
    const ProfileIconTableRow* row = table ? (*table)[iconId] : nullptr;
    if (row == nullptr) return {};
    return {Strings::Get(row->Name.view()), Strings::Get(row->Unlock_Condition_Desc.view())};
}

}  // namespace

// The toggle sits on the cell's own object, not on a child, and may be absent, so callers check
// for null.
engine::Toggle* ProfileIconSelectPopup::ToggleOf(ProfileIconButton& cell) { return cell.GetGameObject().GetComponent<engine::Toggle>(); }

void ProfileIconSelectPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    IconListGroup = map.Remap(IconListGroup);
    SelectButton = map.Remap(SelectButton);
    ApplyButton = map.Remap(ApplyButton);
    NotOwnedButton = map.Remap(NotOwnedButton);
    CloseButton = map.Remap(CloseButton);
    IconNameText = map.Remap(IconNameText);
    IconDescText = map.Remap(IconDescText);
}

void ProfileIconSelectPopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<ProfileIconSelectPopup> self(this);
    // The handlers hold a reference and test it when clicked, so a click does nothing once the
    // popup is gone.
    if (engine::Button* b = SelectButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Send();
        });
    if (engine::Button* b = CloseButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (self) self->Close();
        });
}

void ProfileIconSelectPopup::SetProfileIconSelectPopup() {
    // A second set-up without a close in between starts from an empty list as well.
    for (auto& r : cells_)
        if (ProfileIconButton* cell = r.Get()) {
            // The listener goes before the toggle leaves its group, so no change made on the way
            // to the pool, or by the cell's next user, reaches this popup.
            if (engine::Toggle* t = ToggleOf(*cell)) {
                t->onValueChanged.Clear();
                t->SetGroup(nullptr);
            }
            InstancePool::Release(&cell->GetGameObject());
        }
    cells_.clear();
    selectedIcon_ = {};

    SessionData::ItemStructure* items = Items();
    const auto& table = Tables::ProfileIcon();
    engine::ToggleGroup* group = IconListGroup.Get();
    // The cells are placed under the toggle group's own object, which is also where OnClose looks
    // for them.
    engine::GameObject* parent = group != nullptr ? &group->GetGameObject() : nullptr;
    if (table && items != nullptr) {
        const engine::Ref<ProfileIconSelectPopup> self(this);
        for (const ProfileIconTableRow& row : table->Rows()) {
            if (row.ReleaseState != 2) continue;
            // A pooled cell may still carry the look of its last use, so the colour, lock, marks
            // and toggle below are set for both outcomes and not only when they apply.
            auto* cell = InstancePool::Fetch<ProfileIconButton>(ProfileIconButton::ResourcePath, InstancePool::Category::Outgame, parent);
            if (cell == nullptr) {
                rk::Log::Error("[ProfileIconSelectPopup] no cell prefab at {}", ProfileIconButton::ResourcePath);
                // Each row uses the same prefab, so if one cell cannot be had the rest are not
                // tried; the cells already made stay listed.
                break;
            }
            const std::int32_t id = row.ProfileIconID;
            const bool owned = items->HasProfileIcon(id);
            const bool inUse = id == items->SelectedProfileIconID;
            if (engine::Image* icon = cell->IconImage.Get()) {
                icon->SetSprite(Sprites::ProfileIcon(id));
                // Icons the account does not own are listed too, darkened to half and with the
                // lock shown.
                icon->SetColor(owned ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1});
            }
            cell->IconId = id;
            SetActive(cell->LockImage.Get(), !owned);
            SetActive(cell->SelectedImage.Get(), inUse);
            SetActive(cell->SelectedFrameImage.Get(), inUse);
            engine::Toggle* toggle = ToggleOf(*cell);
            if (toggle != nullptr) {
                toggle->onValueChanged.Clear();
                // Switched off before joining the group, so that a toggle left on by its last use
                // does not enter as a second chosen one. The real state follows once it is a
                // member, again without a notice.
                toggle->SetIsOnWithoutNotify(false);
                toggle->SetGroup(group);
                toggle->SetIsOnWithoutNotify(inUse);
            }
            // The silent set-up never calls OnIconToggled, so the texts and the selection of the
            // icon in use are filled in directly here.
            if (inUse) {
                const auto [name, desc] = TextsOf(id);
                if (engine::Text* t = IconNameText.Get()) t->SetText(name);
                if (engine::Text* t = IconDescText.Get()) t->SetText(desc);
                selectedIcon_ = engine::Ref<ProfileIconButton>(cell);
            }
            // Attached last, after the states are set, so that only later changes reach
            // OnIconToggled.
            if (toggle != nullptr) {
                const engine::Ref<ProfileIconButton> cellRef(cell);
                DravoUIExtensions::SetListener(toggle->onValueChanged, [self, cellRef](bool on) {
                    if (self && cellRef) self->OnIconToggled(*cellRef.Get(), on);
                });
            }
            cells_.emplace_back(cell);
        }
    } else {
        rk::Log::Warning("[ProfileIconSelectPopup] no icon table or no account: nothing listed");
    }
    // The list opens on the icon in use, and this is the button OnIconToggled shows for that icon
    // as well.
    ShowButton(ApplyButton.Get());
}

// Called for a toggle going off as well as on. Going off only hides that cell's frame; the
// selection, texts and button change with the cell that goes on, so the order of the two calls
// does not matter.
void ProfileIconSelectPopup::OnIconToggled(ProfileIconButton& cell, bool on) {
    SetActive(cell.SelectedFrameImage.Get(), on);
    if (!on) return;
    selectedIcon_ = engine::Ref<ProfileIconButton>(&cell);
    const auto [name, desc] = TextsOf(cell.IconId);
    if (engine::Text* t = IconNameText.Get()) t->SetText(name);
    if (engine::Text* t = IconDescText.Get()) t->SetText(desc);
    SessionData::ItemStructure* items = Items();
    const bool owned = items != nullptr && items->HasProfileIcon(cell.IconId);
    const bool inUse = items != nullptr && cell.IconId == items->SelectedProfileIconID;
    // Ownership is tested first. If the account owns 3 and 7 and uses 3, choosing 7 shows
    // SelectButton, 3 shows ApplyButton and 9 shows NotOwnedButton. Without item data an icon
    // counts as not owned.
    ShowButton(!owned ? NotOwnedButton.Get() : inUse ? ApplyButton.Get() : SelectButton.Get());
}

// The three buttons share one place, so at most one may be active. A null argument hides them all.
void ProfileIconSelectPopup::ShowButton(engine::Button* shown) {
    for (engine::Button* b : {ApplyButton.Get(), SelectButton.Get(), NotOwnedButton.Get()})
        if (b != nullptr) b->GetGameObject().SetActive(b == shown);
}

void ProfileIconSelectPopup::Send() {
    ProfileIconButton* icon = selectedIcon_.Get();
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    // With no icon chosen there is no id to send, so the click does nothing.
    if (icon == nullptr || net == nullptr) return;
    C2G::SelectProfileIconReq req;
    req.profileIconMasterID = icon->IconId;
    const engine::Ref<ProfileIconSelectPopup> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::SelectProfileIconRes>(*net, req, [self](const C2G::SelectProfileIconRes& res) {
        if (res.errorCode != MsgErrorCode::Success) {
            rk::Log::Error("Changing Profile Icon has been failed due to: {}", static_cast<std::int32_t>(res.errorCode));
            return;
        }
        // Only success closes the popup. After a failure it stays open with the same selection,
        // and the button can be pressed again. The reference is tested because the popup may be
        // gone when the reply comes.
        if (self) self->Close();
    });
}

void ProfileIconSelectPopup::OnClose() {
    PopupBase::OnClose();
    if (engine::ToggleGroup* group = IconListGroup.Get()) {
        // Done while the listeners are still attached, so that the cells going off can pass
        // through OnIconToggled and hide their frames before they return to the pool.
        group->SetAllTogglesOff(true);
        for (ProfileIconButton* cell : group->GetGameObject().GetComponentsInChildren<ProfileIconButton>(true)) {
            if (engine::Toggle* t = ToggleOf(*cell)) {
                t->onValueChanged.Clear();
                t->SetGroup(nullptr);
            }
            InstancePool::Release(&cell->GetGameObject());
        }
    }
    // The cells now belong to the pool and may be handed out elsewhere, so neither the list nor
    // the selection may keep pointing at them.
    cells_.clear();
    selectedIcon_ = {};
}

// ---- prefab -------------------------------------------------------------------------------------

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

engine::Button& TextButton(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size, Color color,
                           const std::string& key) {
    GameObject& go = Box(parent, name, at, size);
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    // The label takes the button's full size. Its text is looked up once, while the prefab is
    // built.
    Label(go, "Label", {0, 0}, 22, size).SetText(Strings::Get(key));
    return button;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {900, 600});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<ProfileIconSelectPopup>();
    Label(panel, "Title", {0, 260}, 30, {600, 44}).SetText(Strings::Get("ProfileIconSelect_Title"));
    GameObject& list = Box(panel, "List", {-130, 10}, {580, 420});
    Fill(list, Color::FromBytes(22, 32, 50)).SetRaycastTarget(false);
    GameObject& cells = Box(list, "IconListGroup", {0, 0}, {560, 400});
    auto& grid = cells.AddComponent<engine::GridLayoutGroup>();
    // Four columns of 120 with three gaps of 12 take 516 of the 560 width, and three rows take 384
    // of the 400 height.
    grid.cellSize = {120, 120};
    grid.spacing = {12, 12};
    // The group goes on the same object as the grid, because the popup uses the group's object as
    // the parent of its cells.
    popup.IconListGroup = RefOf(cells.AddComponent<engine::ToggleGroup>());
    GameObject& info = Box(panel, "Info", {310, 40}, {240, 360});
    Fill(info, Color::FromBytes(22, 32, 50)).SetRaycastTarget(false);
    popup.IconNameText = RefOf(Label(info, "IconNameText", {0, 120}, 28, {220, 44}));
    auto& desc = Label(info, "IconDescText", {0, 0}, 20, {220, 160});
    popup.IconDescText = RefOf(desc);
    // This button and the next two are built at the same spot and size; ShowButton decides which
    // one is seen.
    popup.ApplyButton =
        RefOf(TextButton(panel, "ApplyButton", {310, -230}, {220, 60}, Color::FromBytes(70, 90, 110), "ProfileIconSelect_Applied"));
    popup.SelectButton =
        RefOf(TextButton(panel, "SelectButton", {310, -230}, {220, 60}, Color::FromBytes(242, 178, 40), "ProfileIconSelect_Select"));
    popup.NotOwnedButton =
        RefOf(TextButton(panel, "NotOwnedButton", {310, -230}, {220, 60}, Color::FromBytes(90, 90, 96), "ProfileIconSelect_NotOwned"));
    popup.CloseButton = RefOf(TextButton(panel, "CloseButton", {420, 270}, {50, 50}, Color::FromBytes(90, 100, 120), "Common_Close"));
}

}  // namespace

void RegisterProfileIconSelectPopup() {
    // The popup fetches its cells by ProfileIconButton::ResourcePath, so the cell prefab is
    // registered along with it.
    RegisterProfileIconButton();
    engine::RegisterPrefab(ProfileIconSelectPopup::ResourcePath, BuildPopup);
}
