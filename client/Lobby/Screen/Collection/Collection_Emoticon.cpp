/*
 * Shows the emoticon list and the equip slots, and lets the player change what each slot holds.
 * Edits go to clonedEmoticonInfos, a working copy of the session's entries, in which an emoticon's
 * slots are the set bits of one number. A pick in the list sets pickedEmoticonId; a tap on a slot
 * then edits the copy, sends the difference and waits for the reply. Success writes the copy into
 * the session, failure replaces it with the session's state, and the slots are redrawn from the
 * copy either way.
 */
#include "client/Lobby/Screen/Collection/Collection_Emoticon.h"

#include <fmt/format.h>

#include <stdexcept>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "protocol/C2G/Profile.h"
#include "protocol/records/RecordAccess.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

namespace {

// Null when there is no session. Callers fetch the pointer again each time they need it, so none
// is held across the wait for a network reply.
SessionData::EmoticonStructure* Emoticons() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Emoticon.get() : nullptr;
}

// Null when the table is not loaded. Slot pictures and the list treat a null row as nothing to
// show.
const EmoticonTableRow* Row(std::int32_t id) {
    const auto& table = Tables::Emoticon();
    return table ? (*table)[id] : nullptr;
}

// The session is asked, not the working copy. The info is needed only as TryGet's output and is
// dropped.
bool Owns(std::int32_t id) {
    SessionData::EmoticonStructure::EmoticonInfo info;
    SessionData::EmoticonStructure* model = Emoticons();
    return model != nullptr && model->TryGet(id, info);
}

}  // namespace

// ---- EmoticonSlot -------------------------------------------------------------------------------

void EmoticonSlot::OnCloned(const engine::CloneMap& map) {
    // After copying, the references still name the prefab's children; each is moved to the
    // matching child of the copy.
    Change = map.Remap(Change);
    Delete = map.Remap(Delete);
    Plus = map.Remap(Plus);
    Select = map.Remap(Select);
    Empty = map.Remap(Empty);
    Button = map.Remap(Button);
    ImageWithFrames = map.Remap(ImageWithFrames);
    // The picture animator draws into the copy's own image.
    if (::ImageWithFrames* frames = ImageWithFrames.Get()) frames->Image = map.Remap(frames->Image);
    Shiny = map.Remap(Shiny);
}

void EmoticonSlot::OnCreate() {
    if (const auto& config = Tables::Config()) {
        duration = ConfigTableExtension::GetFloatValue(*config, "Emoticon_Duration", 1.0f);
        repeatCount = ConfigTableExtension::GetIntValue(*config, "Emoticon_RepeatCount", 3);
    }
    // Falls back to a shine found among the children, inactive ones included, when none was
    // assigned.
    if (!Shiny) Shiny = engine::Ref<ShinyEffect>(GetGameObject().GetComponentInChildren<ShinyEffect>(true));
}

void EmoticonSlot::SetSelected(bool value) {
    selected = value;
    if (engine::GameObject* mark = Select.Get()) mark->SetActive(value);
}

// ReloadSlots passes -1 for an empty slot. That id has no row, so the picture is hidden and
// nothing plays.
void EmoticonSlot::Setup(std::int32_t emoticonId) {
    EmoticonId = emoticonId;
    const EmoticonTableRow* row = Row(emoticonId);
    if (::ImageWithFrames* picture = ImageWithFrames.Get()) {
        // Has to come before Play, which does nothing while the picture is inactive.
        picture->GetGameObject().SetActive(row != nullptr);
        picture->SetData(row);
        // The slot plays its emoticon once each time it is set up with one.
        if (row != nullptr) Play();
    }
}

void EmoticonSlot::SetEditMode(EmoticonSlotEditMode mode) {
    SlotEditMode = mode;
    // The mode None matches none of the three, so it hides all the marks.
    if (engine::GameObject* go = Plus.Get()) go->SetActive(mode == EmoticonSlotEditMode::Add);
    if (engine::GameObject* go = Delete.Get()) go->SetActive(mode == EmoticonSlotEditMode::Remove);
    if (engine::GameObject* go = Change.Get()) go->SetActive(mode == EmoticonSlotEditMode::Exchange);
}

void EmoticonSlot::PlayChangEffect() {
    if (ShinyEffect* shiny = Shiny.Get()) shiny->Play();
}

void EmoticonSlot::Play() {
    // A slot set up while the page is hidden keeps its picture but does not animate.
    if (::ImageWithFrames* picture = ImageWithFrames.Get(); picture != nullptr && picture->GetGameObject().ActiveInHierarchy())
        picture->Play(duration, repeatCount);
}

// ---- Collection_Emoticon ------------------------------------------------------------------------

void Collection_Emoticon::OnCloned(const engine::CloneMap& map) {
    ListView = map.Remap(ListView);
    TableView = map.Remap(TableView);
    // The slot bits are plain values and come along with the copy; only the references need
    // remapping.
    for (SlotConfig& c : EmoticonSlots) c.EmoticonSlot = map.Remap(c.EmoticonSlot);
    FilterToggle = map.Remap(FilterToggle);
    radioButtonGroup = map.Remap(radioButtonGroup);
    CategorizeToggle = map.Remap(CategorizeToggle);
    CategorySectionParent = map.Remap(CategorySectionParent);
    NoticeNew = map.Remap(NoticeNew);
}

void Collection_Emoticon::OnCreate() {
    // The list's group may switch every cell off (a group cannot be copied with its page).
    if (!radioButtonGroup) {
        auto& group = GetGameObject().AddComponent<RadioButtonGroup>();
        // Having no cell chosen is a normal state here: it means that nothing is picked, and the
        // next slot tap then selects instead of edits.
        group.allowSwitchOff = true;
        group.autoRegisterChildTogglesAtStart = false;
        radioButtonGroup = engine::Ref<RadioButtonGroup>(&group);
    }
    if (RadioButtonGroup* group = radioButtonGroup.Get()) {
        group->onSelectionChanged.Subscribe([this](engine::Toggle* t) {
            if (auto* cell = dynamic_cast<EmoticonListItem*>(t)) PickEmoticon(cell->Data().EmoticonID);
        });
        group->onSwitchOff.Subscribe([this](RadioButtonGroup&) { UnpickEmoticon(); });
    }
    if (engine::Toggle* categorize = CategorizeToggle.Get())
        categorize->onValueChanged.Subscribe([this](bool on) { ToggleCategorizedView(on); });
    if (ToggleExt* filter = FilterToggle.Get())
        filter->onValueChanged.Subscribe([this](bool on) { ChangeFilterType(on ? FilterType::NotOwned : FilterType::Owned); });
}

void Collection_Emoticon::OnEnable() {
    // Comes first because ReloadSlots reads the working copy. Edits that were not confirmed before
    // the page was closed are dropped here.
    CloneSessionEmoticons();
    if (ToggleExt* filter = FilterToggle.Get()) filter->SetIsOn(false);
    if (engine::Toggle* categorize = CategorizeToggle.Get()) categorize->SetIsOn(false);
    // Called whatever the toggle did, so the list is filled even when the toggle was already off
    // and its value did not change.
    ChangeFilterType(FilterType::Owned);
    ReloadSlots();
}

void Collection_Emoticon::OnDisable() { ClearList(); }

engine::ScrollRect* Collection_Emoticon::ScrollRect() const {
    const bool categorized = CategorizeToggle && CategorizeToggle->IsOn();
    engine::GameObject* view = categorized ? TableView.Get() : ListView.Get();
    return view != nullptr ? view->GetComponent<engine::ScrollRect>() : nullptr;
}

void Collection_Emoticon::CloneSessionEmoticons() {
    clonedEmoticonInfos.clear();
    if (SessionData::EmoticonStructure* model = Emoticons()) clonedEmoticonInfos = model->Emoticons;
}

void Collection_Emoticon::ChangeFilterType(FilterType filterType) {
    emoticonIdList.clear();
    // Separates an empty result from no result yet. Until a filter has run, ReloadList returns at
    // once, so a toggle event during setup does not build a list.
    hasIdList = true;
    SessionData::EmoticonStructure* model = Emoticons();
    const auto& table = Tables::Emoticon();
    // Owned emoticons come from the session without a look at ReleaseState, so one whose row has
    // another state stays listed. The other filters walk the table and do check it.
    if (filterType == FilterType::Owned) {
        if (model != nullptr)
            for (const EmoticonInfo& e : model->Emoticons) emoticonIdList.push_back(e.EmoticonMasterID);
    } else if (table) {
        for (const EmoticonTableRow& row : table->Rows())
            if (row.ReleaseState == 2 && (filterType == FilterType::All || !Owns(row.EmoticonID))) emoticonIdList.push_back(row.EmoticonID);
    }
    ReloadList();
}

void Collection_Emoticon::ClearList() {
    if (RadioButtonGroup* group = radioButtonGroup.Get()) {
        // The selection and the registrations go before the cells do, so the group keeps no cell
        // that the pool may hand out again.
        group->Off();
        group->UnregisterAll();
    }
    for (auto& r : listItems)
        if (EmoticonListItem* cell = r.Get()) InstancePool::Release(&cell->GetGameObject());
    listItems.clear();
}

void Collection_Emoticon::ReloadList() {
    if (!hasIdList) return;
    ClearList();
    engine::GameObject* parent = CategorySectionParent.Get();
    // The first child is the prototype, even when the categorised view is off; without it the page
    // is built wrongly and the method throws.
    engine::GameObject* prototype = parent != nullptr ? parent->GetChild(0) : nullptr;
    if (prototype == nullptr) throw std::logic_error("There must be a prototype hierarchical object structure inside of CategorySectionParent.");
    if (prototype->ActiveSelf()) prototype->SetActive(false);
    const auto& table = Tables::Emoticon();
    categoryCount = table ? EmoticonTableExtension::GetMaxGroup(*table) : 0;
    // The prototype is not counted. With 4 categories and only the prototype present, the loop
    // adds 4 copies and stops at 5 children. Sections stay for later reloads, so normally nothing
    // is added the second time.
    while (static_cast<int>(parent->Children().size()) - 1 < categoryCount) {
        engine::GameObject& section = engine::Instantiate(*prototype, parent);
        section.SetActive(true);
        // Read after the copy has joined the parent, so the first section gets 1 and the key
        // Emoticon_Filter2_1, in line with group numbers that start at 1.
        const int index = static_cast<int>(parent->Children().size()) - 1;
        if (engine::GameObject* nameGo = section.Find("SectionBar/Name"))
            if (auto* text = nameGo->GetComponent<engine::Text>())
                text->SetText(Strings::Get(fmt::format("Emoticon_Filter2_{}", index)));
    }
    const bool categorized = CategorizeToggle && CategorizeToggle->IsOn();
    for (std::int32_t id : emoticonIdList) {
        const EmoticonTableRow* row = Row(id);
        // An id without a table row is left out and the rest of the list still builds.
        if (row == nullptr) continue;
        engine::GameObject* cellParent = nullptr;
        if (categorized) {
            // A group outside the sections (0, negative) has no place in the categorised view.
            engine::GameObject* section = row->Emotion_Group > 0 ? parent->GetChild(static_cast<std::size_t>(row->Emotion_Group)) : nullptr;
            auto* grid = section != nullptr ? section->GetComponentInChildren<engine::GridLayoutGroup>(true) : nullptr;
            if (grid == nullptr) {
                rk::Log::Warning("[Collection_Emoticon.ReloadList] emoticon {} of group {} has no section", id, row->Emotion_Group);
                continue;
            }
            cellParent = &grid->GetGameObject();
        } else if (engine::ScrollRect* scroll = ScrollRect(); scroll != nullptr && scroll->content) {
            cellParent = &scroll->content->GetGameObject();
        }
        auto* cell = InstancePool::Fetch<EmoticonListItem>(EmoticonListItem::ResourcePath, InstancePool::Category::Outgame, cellParent);
        if (cell == nullptr) {
            rk::Log::Error("[Collection_Emoticon.ReloadList] no cell prefab at {}", EmoticonListItem::ResourcePath);
            // The same prefab serves every cell, so the loop gives up instead of logging the error
            // again for each id.
            return;
        }
        cell->SetData(*row);
        listItems.emplace_back(cell);
        if (RadioButtonGroup* group = radioButtonGroup.Get()) group->RegisterToggle(*cell);
    }
}

void Collection_Emoticon::ToggleCategorizedView(bool on) {
    if (engine::GameObject* list = ListView.Get()) list->SetActive(!on);
    if (engine::GameObject* tableView = TableView.Get()) tableView->SetActive(on);
    // Cells have a different parent in each view, so they are fetched again instead of moved.
    ReloadList();
}

void Collection_Emoticon::ReloadSlots() {
    // Forgets which group the last selection started from, so a finished change does not affect
    // how the next one is handled.
    sourceSlotGroup = SlotGroup::None;
    for (const SlotConfig& config : EmoticonSlots) {
        ::EmoticonSlot* slot = config.EmoticonSlot.Get();
        if (slot == nullptr) continue;
        if (engine::Button* button = slot->Button.Get()) {
            const std::int32_t type = config.SlotType;
            // The lambda keeps the slot's bit, not the loop's config. Nobody awaits the task, so
            // SelectSlot deals with failure itself.
            DravoUIExtensions::SetListener(button->onClick, [this, type] { SelectSlot(type).Forget(); });
        }
        // Stays -1 when no entry has the slot's bit; otherwise the first entry that has it wins.
        std::int32_t id = -1;
        for (const EmoticonInfo& e : clonedEmoticonInfos)
            if ((e.BitValueSlotNum & config.SlotType) != 0) {
                id = e.EmoticonMasterID;
                break;
            }
        slot->Setup(id);
    }
}

void Collection_Emoticon::PickEmoticon(std::int32_t emoticonId) {
    pickedEmoticonId = emoticonId;
    for (const SlotConfig& config : EmoticonSlots) {
        ::EmoticonSlot* slot = config.EmoticonSlot.Get();
        if (slot == nullptr) continue;
        if (slot->EmoticonId == emoticonId) {
            slot->SetSelected(true);
            // Only an automatic slot offers removal, in step with SelectSlot: tapping an automatic
            // slot that holds the pick clears it, while the same tap on a manual slot only drops
            // the pick.
            if (SessionData::EmoticonStructure::GetSlotGroup(config.SlotType) == SlotGroup::Auto)
                slot->SetEditMode(EmoticonSlot::EmoticonSlotEditMode::Remove);
        } else {
            slot->SetSelected(false);
            slot->SetEditMode(slot->EmoticonId == -1 ? EmoticonSlot::EmoticonSlotEditMode::Add : EmoticonSlot::EmoticonSlotEditMode::Exchange);
        }
    }
}

void Collection_Emoticon::UnpickEmoticon() {
    pickedEmoticonId = -1;
    for (const SlotConfig& config : EmoticonSlots)
        if (::EmoticonSlot* slot = config.EmoticonSlot.Get()) {
            slot->SetSelected(false);
            slot->SetEditMode(EmoticonSlot::EmoticonSlotEditMode::None);
        }
}

const Collection_Emoticon::SlotConfig* Collection_Emoticon::FindSlotConfig(std::int32_t slotType) const {
    for (const SlotConfig& c : EmoticonSlots)
        if (c.SlotType == slotType) return &c;
    return nullptr;
}

// The first tap on a slot with nothing picked selects that slot's emoticon in the list; with a
// pick, the tap edits the working copy and sends the change. The edits are made before the wait
// and kept only if the server agrees.
tasks::Task<void> Collection_Emoticon::SelectSlot(std::int32_t slotType) {
    const SlotConfig* config = FindSlotConfig(slotType);
    if (config == nullptr || !config->EmoticonSlot) co_return;
    const std::int32_t targetId = config->EmoticonSlot->EmoticonId;
    const std::int32_t p = pickedEmoticonId;
    const SlotGroup group = SessionData::EmoticonStructure::GetSlotGroup(slotType);
    if (p < 0) {
        // If the current filter does not list the slot's emoticon, or the slot is empty, no cell
        // is selected and only the slot's group is remembered.
        for (auto& r : listItems)
            if (EmoticonListItem* cell = r.Get(); cell != nullptr && cell->Data().EmoticonID == targetId) {
                if (RadioButtonGroup* g = radioButtonGroup.Get()) g->Select(cell);
                break;
            }
        sourceSlotGroup = group;
        co_return;
    }
    if (group == SlotGroup::Manual) {
        const std::int32_t pm = FindSlotById(SlotGroup::Manual, p);
        if (targetId == p) {
            if (RadioButtonGroup* g = radioButtonGroup.Get()) g->Off();
        } else if (pm == 0) {
            // The pick is in no manual slot yet, so it simply takes this one and any earlier
            // holder loses it.
            SetEmoticonOntoSlot(p, slotType);
        } else if (sourceSlotGroup == SlotGroup::Auto) {
            // Example: emoticon 7 is in Top and Start (1 + 32), 9 is in Left (2). Tapping Start
            // and then Left gives pm 1 and pa 32. The swap puts 9 in Top and 7 in Left, then 9
            // also takes Start, which ends with 7 at 2 and 9 at 33.
            const std::int32_t pa = FindSlotById(SlotGroup::Auto, p);
            SwapSlots(slotType, pm);
            SetEmoticonOntoSlot(targetId, pa);
        } else {
            SwapSlots(slotType, pm);
        }
    } else {
        // Automatic slots are set one by one with no swap, so one emoticon may be in several of
        // them and in a manual slot too.
        if (targetId == p)
            ClearSlot(slotType);
        else
            SetEmoticonOntoSlot(p, slotType);
    }
    // Must be built before the session is updated, because it is the difference between the two.
    const Payload payload = BuildPayload();
    const engine::Ref<Collection_Emoticon> self(this);
    const bool ok = co_await ApplyChanges(payload);
    // The panel may be destroyed during the wait, so no member is touched before this check.
    if (!self) co_return;
    if (ok) {
        if (SessionData::EmoticonStructure* model = Emoticons()) model->UpdateBySnapshot(clonedEmoticonInfos);
        std::int32_t bits = 0;
        // Collects all slots now held by the changed emoticons. In the example of 7 at 2 and 9 at
        // 33 this gives 35, so Left, Top and Start shine. A slot that was only cleared is not in
        // the new bits and stays still.
        for (const auto& [id, slots] : payload) bits |= slots;
        // The limit of 31 keeps the shift inside the positive range of a signed 32-bit number.
        for (std::size_t i = 0; i < EmoticonSlots.size() && i < 31; ++i) {
            const std::int32_t bit = 1 << i;
            if ((bits & bit) == 0) continue;
            if (const SlotConfig* c = FindSlotConfig(bit); c != nullptr && c->EmoticonSlot) c->EmoticonSlot->PlayChangEffect();
        }
    } else {
        // Throws the refused edits away, so the slots show the session's state again.
        CloneSessionEmoticons();
    }
    if (RadioButtonGroup* g = radioButtonGroup.Get()) g->Off();
    ReloadSlots();
}

std::int32_t Collection_Emoticon::FindSlotById(SlotGroup slotGroup, std::int32_t emoticonId) const {
    // 31 covers the five manual bits and 224 the three automatic ones. For an entry with 33 the
    // manual group gives 1 and the automatic group 32. Any other group has mask 0 and finds
    // nothing.
    const std::int32_t mask = slotGroup == SlotGroup::Manual ? 31 : slotGroup == SlotGroup::Auto ? 224 : 0;
    for (const EmoticonInfo& e : clonedEmoticonInfos)
        if (e.EmoticonMasterID == emoticonId && (e.BitValueSlotNum & mask) != 0) return e.BitValueSlotNum & mask;
    return 0;
}

bool Collection_Emoticon::CheckIfSlotIsOccupied(std::int32_t slotType) const {
    for (const EmoticonInfo& e : clonedEmoticonInfos)
        if ((e.BitValueSlotNum & slotType) != 0) return true;
    return false;
}

void Collection_Emoticon::ClearSlot(std::int32_t slotType) {
    // Example: clearing slot 4 in an entry with 5 leaves 1; entries without that bit are not
    // touched.
    for (EmoticonInfo& e : clonedEmoticonInfos)
        if ((e.BitValueSlotNum & slotType) != 0) e.BitValueSlotNum ^= slotType;
}

void Collection_Emoticon::SetEmoticonOntoSlot(std::int32_t emoticonId, std::int32_t slotType) {
    // Checked before the slot is cleared, so picking an emoticon that is not owned leaves the
    // present holder in place.
    if (!Owns(emoticonId)) return;
    ClearSlot(slotType);
    for (EmoticonInfo& e : clonedEmoticonInfos)
        if (e.EmoticonMasterID == emoticonId) {
            e.BitValueSlotNum |= slotType;
            return;
        }
}

void Collection_Emoticon::SwapSlots(std::int32_t slotA, std::int32_t slotB) {
    std::int32_t a = -1, b = -1;
    // Both holders are read before either slot is cleared, since afterwards the bits no longer
    // tell who was there. If one slot is empty, its id stays -1 and the other emoticon just moves.
    for (const EmoticonInfo& e : clonedEmoticonInfos) {
        if (a < 0 && (e.BitValueSlotNum & slotA) != 0) a = e.EmoticonMasterID;
        if (b < 0 && (e.BitValueSlotNum & slotB) != 0) b = e.EmoticonMasterID;
    }
    ClearSlot(slotA);
    ClearSlot(slotB);
    if (a >= 0) SetEmoticonOntoSlot(a, slotB);
    if (b >= 0) SetEmoticonOntoSlot(b, slotA);
}

// Lists only the entries whose bits differ from the session's, each with its complete new value
// and not the changed bits alone. A value of 0 means the emoticon has left all its slots. Entries
// unknown to the session are skipped.
Collection_Emoticon::Payload Collection_Emoticon::BuildPayload() const {
    Payload payload;
    SessionData::EmoticonStructure* model = Emoticons();
    for (const EmoticonInfo& e : clonedEmoticonInfos) {
        if (e.EmoticonMasterID == 0) continue;
        EmoticonInfo current;
        if (model == nullptr || !model->TryGet(e.EmoticonMasterID, current)) continue;
        if (current.BitValueSlotNum != e.BitValueSlotNum) payload.emplace_back(e.EmoticonMasterID, e.BitValueSlotNum);
    }
    return payload;
}

tasks::Task<bool> Collection_Emoticon::ApplyChanges(std::optional<Payload> payload) {
    if (!payload) payload = BuildPayload();
    NetworkManager* net = NetworkManager::Exists() ? NetworkManager::Instance() : nullptr;
    // Counts as a failure, so SelectSlot takes the edits back when there is no network manager.
    if (net == nullptr) co_return false;
    C2G::ChangeEmoticonSlotReq req;
    auto& map = rk::proto::EnsurePresent(req.emoticons);
    for (const auto& [id, slots] : *payload) map.Insert(id, slots);
    const C2G::ChangeEmoticonSlotRes res = co_await net->SendAndReceive<C2G::ChangeEmoticonSlotRes>(req);
    if (res.errorCode == MsgErrorCode::Success) co_return true;
    rk::Log::Error("[{}] Updating Emoticon setup has been failed due to '{}'", "SessionData", static_cast<std::int32_t>(res.errorCode));
    co_return false;
}
