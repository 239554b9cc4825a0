#pragma once
// The common way in which the badge, frame, frame pattern and kill-marker panels build their
// list, show the chosen item, offer equipping and equip it: the list of pooled cells, the binding
// of the radio group and the equip button, the equip area (exactly one of the equip button, the
// equipped button and the how-to-get button) and the equip request with its reply. Main thread
// only.
#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/CollectionItemSelectButton.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/base/Log.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

// The text shown for an item without a how-to-get text.
inline constexpr std::string_view NoGetInfoText = "획득 정보가 없습니다";

template <typename Cell>
class CollectionTab : public engine::Component {
public:
    engine::Ref<engine::Text> SelectedNameText;
    engine::Ref<engine::GameObject> EquipedButton;
    engine::Ref<engine::GameObject> GetInfoButton;  // absent on the badge panel
    engine::Ref<engine::Text> GetInfoText;
    engine::Ref<RadioButtonGroup> RadioButtonGroupRef;

    const std::vector<engine::Ref<Cell>>& Cells() const { return itemButtonList; }
    // The cell whose row passes the test, or null.
    Cell* FindCell(const std::function<bool(const Cell&)>& test) const {
        for (const auto& r : itemButtonList)
            if (Cell* c = r.Get(); c != nullptr && test(*c)) return c;
        return nullptr;
    }
    // Every cell back to the pool, the list emptied.
    void Reset() {
        RadioButtonGroup* group = RadioButtonGroupRef.Get();
        for (auto& r : itemButtonList)
            if (Cell* c = r.Get()) {
                if (group != nullptr && group->IsRegistered(*c)) group->UnregisterToggle(*c);
                InstancePool::Release(&c->GetGameObject());
            }
        itemButtonList.clear();
    }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        SelectedNameText = map.Remap(SelectedNameText);
        EquipedButton = map.Remap(EquipedButton);
        GetInfoButton = map.Remap(GetInfoButton);
        GetInfoText = map.Remap(GetInfoText);
        RadioButtonGroupRef = map.Remap(RadioButtonGroupRef);
    }

    // The list's radio group, made on the cells' parent when the panel is created (a group
    // cannot be copied with its page).
    void MakeRadioGroup(engine::GameObject* parent) {
        if (RadioButtonGroupRef || parent == nullptr) return;
        auto& group = parent->AddComponent<RadioButtonGroup>();
        group.autoRegisterChildTogglesAtStart = false;
        RadioButtonGroupRef = engine::Ref<RadioButtonGroup>(&group);
    }
    // Step 1: the radio group's selection runs `select` with the selected cell, the equip
    // button's tap runs `equip` with the radio group's selected cell.
    void Bind(engine::Button* equipButton, std::function<void(Cell&)> select, std::function<void(Cell&)> equip) {
        RadioButtonGroup* group = RadioButtonGroupRef.Get();
        if (group == nullptr) return;
        const engine::Ref<RadioButtonGroup> groupRef(group);
        DravoUIExtensions::SetListener(group->onSelectionChanged, [select](engine::Toggle* t) {
            if (auto* cell = dynamic_cast<Cell*>(t)) select(*cell);
        });
        if (equipButton != nullptr)
            DravoUIExtensions::SetListener(equipButton->onClick, [groupRef, equip] {
                RadioButtonGroup* g = groupRef.Get();
                if (auto* cell = g != nullptr ? dynamic_cast<Cell*>(g->SelectedToggle()) : nullptr) equip(*cell);
            });
    }
    // Step 3 for one row: a pooled cell under `parent`, initialised, given the value, switched
    // off, appended and registered. Null (logged) when the template is missing.
    template <typename V>
    Cell* AddCell(std::string_view path, engine::GameObject* parent, const V& value) {
        auto* cell = InstancePool::Fetch<Cell>(path, InstancePool::Category::Outgame, parent);
        if (cell == nullptr) {
            rk::Log::Error("[{}.AddCell] no cell prefab at {}", PanelName(), path);
            return nullptr;
        }
        cell->Initialize();
        cell->SetData(value);
        cell->SetIsOnWithoutNotify(false);
        itemButtonList.emplace_back(cell);
        if (RadioButtonGroup* group = RadioButtonGroupRef.Get()) group->RegisterToggle(*cell);
        return cell;
    }
    // Step 4: selects the cell that passes the test and marks it equipped.
    void SelectEquipped(const std::function<bool(const Cell&)>& test) {
        Cell* cell = FindCell(test);
        if (cell == nullptr) return;
        if (RadioButtonGroup* group = RadioButtonGroupRef.Get()) group->Select(cell);
        cell->SetEquiped(true);
    }
    // Shows exactly the given one of the three equip-area objects.
    void ShowOnly(engine::GameObject* equipButton, engine::GameObject* shown) {
        for (engine::GameObject* go : {equipButton, EquipedButton.Get(), GetInfoButton.Get()})
            if (go != nullptr) go->SetActive(go == shown);
    }
    // Step 6 for an item: equip button, equipped button, or the how-to-get text.
    void UpdateEquipArea(engine::GameObject* equipButton, bool owned, bool equipped, std::string_view getMessage) {
        if (!owned) {
            ShowOnly(equipButton, GetInfoButton.Get());
            if (engine::Text* text = GetInfoText.Get())
                text->SetText(getMessage.empty() ? std::string(NoGetInfoText) : Strings::Get(std::string(getMessage)));
            return;
        }
        ShowOnly(equipButton, equipped ? EquipedButton.Get() : equipButton);
    }
    // Step 7: the request behind the blocker. A refusal raises `errorFormat` with the code (the
    // network layer logs it) and changes nothing; success runs `onSuccess`.
    template <typename Res, typename Req>
    void SendEquip(const Req& request, std::string errorFormat, std::function<void()> onSuccess) {
        NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
        if (net == nullptr) {
            rk::Log::Warning("[{}.Equip] no network manager; nothing sent", PanelName());
            return;
        }
        const engine::Ref<engine::Component> self(this);
        NetworkManagerExtensions::SendWithBlocking<Res>(*net, request, [self, errorFormat, onSuccess](const Res& res) {
            if (res.errorCode != MsgErrorCode::Success)
                throw std::runtime_error(fmt::format(fmt::runtime(errorFormat), static_cast<std::int32_t>(res.errorCode)));
            if (self && onSuccess) onSuccess();
        });
    }
    // Steps 7.1 to 7.4: the previous and new cells' state and the new cell's animation.
    void MarkEquipped(const std::function<bool(const Cell&)>& previous, const std::function<bool(const Cell&)>& next) {
        Cell* before = FindCell(previous);
        Cell* after = FindCell(next);
        if (before != nullptr) before->UpdateState();
        if (after != nullptr) {
            after->UpdateState();
            after->PlayEquipAnimation();
        }
    }
    virtual std::string_view PanelName() const = 0;

    std::vector<engine::Ref<Cell>> itemButtonList;
};

// Plays each shine that is set.
inline void PlayShines(std::initializer_list<ShinyEffect*> shines) {
    for (ShinyEffect* s : shines)
        if (s != nullptr) s->Play();
}
