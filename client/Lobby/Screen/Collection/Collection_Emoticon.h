#pragma once
// The emoticon panel: a list of emoticons (owned or not owned, flat or by category) and eight
// slots (five manual, three automatic at match start, on a kill and on victory). The player picks
// an emoticon from the list or a slot, then taps a target slot; each such tap edits a working
// copy of the account's slots, sends the changed emoticons at once (without the blocker) and, when
// the server accepts, writes the copy into the account model. Main thread only.
#include <cstdint>
#include <optional>
#include <utility>
#include <string_view>
#include <vector>

#include "client/Lobby/CollectionItemSelectButton.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/User/EmoticonStructure.h"
#include "platform/engine/Controls.h"
#include "platform/engine/ScrollView.h"
#include "platform/tasks/Task.h"

class EmoticonSlot final : public engine::Component {
public:
    enum class EmoticonSlotEditMode : std::int32_t { None = 0, Add = 1, Remove = 2, Exchange = 3 };

    EmoticonSlotEditMode SlotEditMode = EmoticonSlotEditMode::None;
    engine::Ref<engine::GameObject> Change, Delete, Plus, Select, Empty;
    engine::Ref<engine::Button> Button;
    engine::Ref<::ImageWithFrames> ImageWithFrames;
    engine::Ref<ShinyEffect> Shiny;  // unset: the first one among the children
    std::int32_t EmoticonId = -1;

    float Duration() const { return duration; }
    int RepeatCount() const { return repeatCount; }
    bool Selected() const { return selected; }
    void SetSelected(bool value);
    void Setup(std::int32_t emoticonId);
    void SetEditMode(EmoticonSlotEditMode mode);
    void PlayChangEffect();
    // Plays the slot's animation with the configured duration and repeat count.
    void Play();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool selected = false;
    float duration = 1.0f;
    int repeatCount = 3;
};

class Collection_Emoticon final : public engine::Component {
public:
    using SlotType = SessionData::EmoticonStructure::EmoticonSlotType;
    using SlotGroup = SessionData::EmoticonStructure::EmoticonSlotGroupType;
    using EmoticonInfo = SessionData::EmoticonStructure::EmoticonInfo;
    enum class FilterType : std::int32_t { Owned = 0, NotOwned = 1, All = 2 };
    // Emoticon id and slot bits of each changed emoticon, in working-copy order.
    using Payload = std::vector<std::pair<std::int32_t, std::int32_t>>;
    struct SlotConfig {
        std::int32_t SlotType = 0;
        engine::Ref<::EmoticonSlot> EmoticonSlot;
    };

    engine::Ref<engine::GameObject> ListView, TableView;
    std::vector<SlotConfig> EmoticonSlots;
    engine::Ref<ToggleExt> FilterToggle;
    engine::Ref<RadioButtonGroup> radioButtonGroup;
    engine::Ref<engine::Toggle> CategorizeToggle;
    engine::Ref<engine::GameObject> CategorySectionParent;
    engine::Ref<engine::GameObject> NoticeNew;  // not used

    engine::ScrollRect* ScrollRect() const;
    const std::vector<std::int32_t>& EmoticonIdList() const { return emoticonIdList; }
    const std::vector<engine::Ref<EmoticonListItem>>& ListItems() const { return listItems; }
    const std::vector<EmoticonInfo>& WorkingCopy() const { return clonedEmoticonInfos; }
    std::int32_t PickedEmoticonId() const { return pickedEmoticonId; }
    int CategoryCount() const { return categoryCount; }

    void CloneSessionEmoticons();
    void ChangeFilterType(FilterType filterType);
    void ReloadList();
    void ClearList();
    void ReloadSlots();
    void ToggleCategorizedView(bool on);
    void PickEmoticon(std::int32_t emoticonId);
    void UnpickEmoticon();
    tasks::Task<void> SelectSlot(std::int32_t selectedSlotType);
    std::int32_t FindSlotById(SlotGroup slotGroup, std::int32_t emoticonId) const;
    bool CheckIfSlotIsOccupied(std::int32_t slotType) const;
    void ClearSlot(std::int32_t slotType);
    void SetEmoticonOntoSlot(std::int32_t emoticonId, std::int32_t slotType);
    void SwapSlots(std::int32_t slotA, std::int32_t slotB);
    Payload BuildPayload() const;
    tasks::Task<bool> ApplyChanges(std::optional<Payload> payload);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    const SlotConfig* FindSlotConfig(std::int32_t slotType) const;

    std::vector<std::int32_t> emoticonIdList;
    bool hasIdList = false;
    int categoryCount = 0;
    std::vector<engine::Ref<EmoticonListItem>> listItems;
    std::int32_t pickedEmoticonId = -1;
    SlotGroup sourceSlotGroup = SlotGroup::None;
    std::vector<EmoticonInfo> clonedEmoticonInfos;
};
