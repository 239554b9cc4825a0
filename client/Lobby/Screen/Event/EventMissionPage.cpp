/*
 * Shows a mission event whose missions are grouped by day, with a toggle per day, a pooled list of
 * mission slots and a final reward for claiming them all. SetEventMissionPage groups the table
 * rows by day, sets up the toggles and countdown and then selects the first day; a toggle switched
 * on leads to RefreshEventMissions, which fills the slots and ends by updating the day notices.
 * The server's meta info supplies how many days are open, a bit mask of claimed missions and
 * whether the final reward was taken. The slots and the notices read that mask through the same
 * test, so they agree on what is claimed. Claim clicks only send requests, and the page shows the
 * outcome once it is set or refreshed again.
 */
#include "client/Lobby/Screen/Event/EventMissionPage.h"

#include <bit>
#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/System/Utilities/UtilitiesUnit.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/AccountPopups.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "protocol/records/RecordAccess.h"
#include "sim/enums/EnumTraits.h"
#include "tables/ItemTables.h"
#include "tables/MatchTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

using RewardState = EventPage::RewardState;
using Atlas = AtlasManager::eAtlasTypes;

// Null without an event model or without meta info for the event. Callers look it up again each
// time instead of keeping the pointer, so they see the model's present state.
PEventMissionMetaInfo* MetaOf(std::int32_t eventId) {
    SessionData::EventStructure* events = EventPage::Events();
    return events != nullptr ? events->GetMissionMetaInfo(eventId) : nullptr;
}

// The overloads accept null, so unset references can be passed straight from Get(). For a widget
// they switch its whole game object, not just the component.
void Show(engine::Image* image, bool on) {
    if (image != nullptr) image->GetGameObject().SetActive(on);
}
void Show(engine::Text* text, bool on) {
    if (text != nullptr) text->GetGameObject().SetActive(on);
}
void Show(engine::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
void Show(engine::Button* button, bool on) {
    if (button != nullptr) button->GetGameObject().SetActive(on);
}

std::shared_ptr<engine::Sprite> AtlasSprite(Atlas atlas, const std::string& name) {
    // Exists() is asked first so that Instance() is not called when there is no manager; the
    // result is then null, as for a missing sprite.
    AtlasManager* atlases = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    return atlases != nullptr ? atlases->GetSpriteFromAtlasType(atlas, name, false) : nullptr;
}

// The localised name of a unit (a pilot row for a pilot id, else a robot row); "" without a row.
std::string UnitName(std::int32_t unitId) {
    if (Utilities::Unit::IsPilot(unitId)) {
        const auto& pilots = Tables::Pilot();
        // The table itself may be absent, so it is tested before the row lookup.
        const PilotTableRow* row = pilots ? (*pilots)[unitId] : nullptr;
        return row != nullptr ? Strings::Get(row->Name) : std::string();
    }
    const auto& robots = Tables::Robot();
    const RobotTableRow* row = robots ? (*robots)[unitId] : nullptr;
    return row != nullptr ? Strings::Get(row->Name) : std::string();
}

// The localised name of the first mode of that battle type with a name.
std::string ModeName(std::int32_t battleType) {
    const auto& modes = Tables::GameMode();
    if (!modes) return {};
    for (const GameModeTableRow& row : modes->Rows())
        if (row.BattleType == battleType && !std::string_view(row.ModeName).empty()) return Strings::Get(row.ModeName);
    return {};
}

}  // namespace

// ---- EventMissionDayToggle ---------------------------------------------------------------------

void EventMissionDayToggle::OnCloned(const engine::CloneMap& map) {
    ToggleExt::OnCloned(map);
    dayText = map.Remap(dayText);
    LockObj = map.Remap(LockObj);
    NoticeObj = map.Remap(NoticeObj);
    CheckObj = map.Remap(CheckObj);
}

void EventMissionDayToggle::SetData(std::int32_t day, std::int32_t openStep) {
    // Switched off without a notification: otherwise the reset would call the toggle's listeners
    // while the page is still being set up.
    SetIsOnWithoutNotify(false);
    Day = day;
    // With two days open, days 1 and 2 can be pressed, while day 3 is locked and shows its lock.
    SetInteractable(openStep >= day);
    Show(LockObj.Get(), openStep < day);
    if (engine::Text* t = dayText.Get()) t->SetText(Strings::Format("UI_Time_Day", day));
    // Clears both marks. RefreshNotice sets them later for open days and skips locked ones, which
    // therefore stay unmarked.
    ChangeNotice(false, false);
}

void EventMissionDayToggle::ChangeNotice(bool isReddot, bool isCheck) {
    Show(NoticeObj.Get(), isReddot);
    Show(CheckObj.Get(), isCheck);
}

// ---- EventMissionSlot --------------------------------------------------------------------------

bool EventMissionSlot::IsClaimed(std::int64_t rewardBit, std::int32_t bitIndex) {
    // The cast to unsigned makes the shift bring in zeros even when bit 63 is set, and the mask
    // keeps the shift below 64, beyond which it would be undefined. With a mask of 5 (binary 101),
    // indices 0 and 2 are claimed and 1 is not.
    return ((static_cast<std::uint64_t>(rewardBit) >> (static_cast<std::uint32_t>(bitIndex) & 63u)) & 1u) != 0;
}

void EventMissionSlot::OnCreate() {
    const engine::Ref<EventMissionSlot> self(this);
    if (engine::Button* b = ReceiveRewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (EventMissionSlot* s = self.Get()) s->OnClickReceiveRewardButton();
        });
    // This listener only shows a toast and uses nothing of the slot, so it needs no reference to
    // it.
    if (engine::Button* b = ReceiveRewardDisableButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { AccountPopups().ShowToast(Strings::Get("Toast_MissionCompleted"), 2, false); });
}

void EventMissionSlot::OnCloned(const engine::CloneMap& map) {
    ReceiveRewardButton = map.Remap(ReceiveRewardButton);
    ReceiveRewardDisableButton = map.Remap(ReceiveRewardDisableButton);
    CompleteBG = map.Remap(CompleteBG);
    // A slot carries the same set of widgets twice, as Active and Disabled, so both sets have to
    // be remapped.
    for (Look* look : {&Active, &Disabled}) {
        look->MissionDesc = map.Remap(look->MissionDesc);
        look->GradeText = map.Remap(look->GradeText);
        look->RewardText = map.Remap(look->RewardText);
        look->GaugeBar = map.Remap(look->GaugeBar);
        look->Thumbnail = map.Remap(look->Thumbnail);
        look->EmoticonImage = map.Remap(look->EmoticonImage);
        look->ItemImage = map.Remap(look->ItemImage);
        look->GradeFrameImage = map.Remap(look->GradeFrameImage);
        look->EmoticonObj = map.Remap(look->EmoticonObj);
    }
}

// Slots are reused for other missions, so the optional widgets are hidden in both looks before the
// new reward switches on the ones it needs; otherwise parts of the previous reward would remain
// visible.
void EventMissionSlot::SetData(const EventMissionTableRow& row) {
    eventMissionMasterId = row.Id;
    // Has to come before SetEventMissionCondition, which shows the background for a claimable
    // mission but never hides it.
    Show(CompleteBG.Get(), false);
    for (Look* look : {&Active, &Disabled}) {
        Show(look->Thumbnail.Get(), false);
        Show(look->EmoticonObj.Get(), false);
        Show(look->ItemImage.Get(), false);
        Show(look->GradeFrameImage.Get(), false);
        Show(look->GradeText.Get(), false);
    }
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> shown;
    // A reward that cannot be looked up throws. It is logged and leaves shown empty, so one bad
    // item does not stop the rest of the page from being filled.
    try {
        shown = Utilities::Item::ItemUIDisplayData::Get(row.ItemId, 1);
    } catch (const std::exception& e) {
        rk::Log::Error("[EventMissionSlot.SetData] mission {}: reward item {} cannot be shown: {}", row.Id, row.ItemId, e.what());
    }
    // Done before the early return below, so a mission whose reward cannot be displayed still
    // shows its progress and can still be claimed.
    SetEventMissionCondition(row);
    if (!shown) {
        for (Look* look : {&Active, &Disabled})
            if (engine::Text* t = look->RewardText.Get()) t->SetText("");
        return;
    }
    const std::string name = Strings::Get(shown->Name);
    for (Look* look : {&Active, &Disabled}) {
        // Starts from the plain name in each pass, since some reward types put an amount in front
        // of it.
        std::string reward = name;
        switch (shown->RewardType) {
            case RewardType::Currency:
            case RewardType::Item: {
                Show(look->ItemImage.Get(), true);
                auto sprite = AtlasSprite(Atlas::UI_Outgame, shown->ThumbnailPath);
                // The atlas is tried first and the cached picture second. If neither has the
                // sprite, the image keeps the one it had instead of receiving null.
                if (!sprite) sprite = EventPage::CachedPicture(shown->ThumbnailPath);
                if (engine::Image* image = look->ItemImage.Get(); image != nullptr && sprite) image->SetSprite(sprite);
                // Only currency shows its amount here: an amount of 50 gives "50 " followed by the
                // name, while an item shows the name alone.
                if (shown->RewardType == RewardType::Currency) reward = std::to_string(row.ItemAmount) + " " + name;
                break;
            }
            case RewardType::Pilot:
            case RewardType::Robot:
                Show(look->Thumbnail.Get(), true);
                if (engine::Image* image = look->Thumbnail.Get()) image->SetSprite(AtlasSprite(Atlas::UI_UnitSkin, shown->ThumbnailPath));
                break;
            case RewardType::PilotExp: {
                Show(look->Thumbnail.Get(), true);
                Show(look->GradeText.Get(), true);
                if (engine::Image* image = look->Thumbnail.Get()) image->SetSprite(AtlasSprite(Atlas::UI_UnitSkin, shown->ThumbnailPath));
                reward = std::to_string(row.ItemAmount) + " " + name;
                const auto& items = Tables::Item();
                // The item's row is needed for DisplayRefID, the unit the experience belongs to;
                // that unit's name goes into the grade text.
                const ItemTableRow* item = items ? (*items)[row.ItemId] : nullptr;
                if (engine::Text* grade = look->GradeText.Get()) {
                    grade->SetText(item != nullptr ? UnitName(item->DisplayRefID) : std::string());
                    // Back to white, because an earlier reward in this slot may have left a grade
                    // colour on the text.
                    grade->SetColor(engine::Color{1, 1, 1, 1});
                }
                break;
            }
            case RewardType::Frame:
            case RewardType::Skin:
            case RewardType::KillMarker: {
                Show(look->Thumbnail.Get(), true);
                Show(look->GradeFrameImage.Get(), true);
                // These three types share one layout and differ only in the atlas that holds their
                // picture.
                const Atlas atlas = shown->RewardType == RewardType::Frame  ? Atlas::UI_UnitFrame
                                    : shown->RewardType == RewardType::Skin ? Atlas::UI_UnitSkin
                                                                           : Atlas::UI_Profile;
                if (engine::Image* image = look->Thumbnail.Get()) image->SetSprite(AtlasSprite(atlas, shown->ThumbnailPath));
                break;
            }
            case RewardType::Emoticon:
                Show(look->EmoticonObj.Get(), true);
                if (engine::Image* image = look->EmoticonImage.Get()) image->SetSprite(AtlasSprite(Atlas::UI_Emoticon, shown->ThumbnailPath));
                break;
            // An unhandled type is logged, and its plain name is still written below.
            default: rk::Log::Warning("Error : {}", rk::EnumToString(shown->RewardType)); break;
        }
        if (engine::Text* t = look->RewardText.Get()) t->SetText(reward);
    }
    // From grade 2 upwards the reward is tinted with its grade colour, in the Active look only.
    // Without a palette the tint is white.
    if (shown->Grade >= 2) {
        const UIColorPalette* palette = UIColorPalette::instance();
        const engine::Color color = palette != nullptr ? palette->GetGradeColor(shown->Grade) : engine::Color{1, 1, 1, 1};
        Show(Active.GradeText.Get(), true);
        if (engine::Text* grade = Active.GradeText.Get()) grade->SetColor(color);
        if (engine::Image* frame = Active.GradeFrameImage.Get()) frame->SetColor(color);
        const char* key = nullptr;
        switch (shown->RewardType) {
            case RewardType::Frame: key = "RndUnlock_Poster_{0}"; break;
            case RewardType::Emoticon: key = "RndUnlock_Emoticon_{0}"; break;
            case RewardType::Skin: key = "RndUnlock_Skin_{0}"; break;
            case RewardType::KillMarker: key = "RndUnlock_KillMarker_{0}"; break;
            default: break;
        }
        // The grade is put into the key, not into the text: a skin of grade 3 looks up
        // "RndUnlock_Skin_3". Pilot experience has no key, so the unit name written above stays
        // and just takes the grade's colour.
        if (key != nullptr)
            if (engine::Text* grade = Active.GradeText.Get())
                grade->SetText(Strings::Get(rk::net::FormatComposite(key, {rk::net::ToFormatArg(shown->Grade)})));
    }
}

// Fills the description, the gauge and the claim state from the table row and the server's
// counter. It relies on SetData having hidden CompleteBG, so it should be reached through SetData.
void EventMissionSlot::SetEventMissionCondition(const EventMissionTableRow& row) {
    SessionData::EventStructure* events = EventPage::Events();
    const PEventMissionActInfo* act = events != nullptr ? events->GetMissionActInfo(row.Group, row.Id) : nullptr;
    // A mission the server has no entry for counts as 0 done.
    const std::int32_t count = act != nullptr ? act->MissionCount : 0;
    const std::int32_t need = row.MissionCount;
    const auto& conditions = Tables::EventCondition();
    const EventConditionTableRow* condition = conditions ? (*conditions)[std::string_view(row.ConditionEnum)] : nullptr;
    const std::string format = condition != nullptr ? Strings::Get(condition->EventConditionDesc) : std::string();
    const std::string_view kind = row.ConditionEnum;
    std::optional<std::string> desc;
    // Uses the text of the condition row; without such a row the condition's own name is passed as
    // the key and the format is empty.
    const auto formatted = [&](std::vector<rk::net::FormatArg> args) {
        return Strings::FormatText(condition != nullptr ? std::string_view(condition->EventConditionDesc) : kind, format, args);
    };
    // The arguments depend on the kind of condition: a unit or mode name followed by the target
    // count, the count alone, or nothing. The order matters, as they are handed over by position.
    if (kind == "UsePilot_Play" || kind == "UseRobot_Play" || kind == "Rakmoor_Notoriety")
        desc = formatted({rk::net::ToFormatArg(UnitName(row.ConditionValue1)), rk::net::ToFormatArg(need)});
    else if (kind == "PlayGameMode")
        desc = formatted({rk::net::ToFormatArg(ModeName(row.ConditionValue1)), rk::net::ToFormatArg(need)});
    else if (kind == "Total_Notoriety" || kind == "LevelUp_All")
        desc = formatted({rk::net::ToFormatArg(need)});
    else if (kind == "GoTo_Friend")
        desc = formatted({});
    for (Look* look : {&Active, &Disabled}) {
        if (desc)
            if (engine::Text* t = look->MissionDesc.Get()) t->SetText(*desc);
        if (CommonGaugeBar* gauge = look->GaugeBar.Get()) {
            GaugeData data;
            // Capped at the target, so 7 of 5 shows a full gauge of 5 out of 5.
            data.CurrentValue = count < need ? count : need;
            data.MaxValue = need;
            gauge->SetData(data);
        }
    }
    const PEventMissionMetaInfo* meta = events != nullptr ? events->GetMissionMetaInfo(row.Group) : nullptr;
    // The claimed reading is the plain bit test (the bit index modulo 64), so a mission on bit 63
    // reads claimed once its bit is set, as the day notices and the account model read it.
    const bool claimed = meta != nullptr && IsClaimed(meta->RewardBit, row.BitIndex);
    // With a target of 3, a count of 2 gives UnLock, a count of 3 with its bit clear gives Take,
    // and a count of 3 with its bit set gives Complete. The claimed bit matters only once the
    // target has been reached.
    if (count >= need && !claimed) {
        GetRewardState = RewardState::Take;
        Show(ReceiveRewardButton.Get(), true);
        Show(ReceiveRewardDisableButton.Get(), false);
        Show(CompleteBG.Get(), true);
    } else if (count >= need) {
        GetRewardState = RewardState::Complete;
        Show(ReceiveRewardButton.Get(), false);
        Show(ReceiveRewardDisableButton.Get(), true);
    } else {
        GetRewardState = RewardState::UnLock;
        // The receive button is also visible for an unfinished mission; the state check in
        // OnClickReceiveRewardButton makes a press do nothing.
        Show(ReceiveRewardButton.Get(), true);
        Show(ReceiveRewardDisableButton.Get(), false);
    }
}

void EventMissionSlot::OnClickReceiveRewardButton() {
    if (GetRewardState != RewardState::Take) return;
    // GetRewardState is not changed here, so the slot looks claimable until it is filled again.
    if (SessionData::EventStructure* events = EventPage::Events()) events->GetEventMissionRewardItem(eventMissionMasterId);
}

// ---- EventMissionPage --------------------------------------------------------------------------

void EventMissionPage::OnCloned(const engine::CloneMap& map) {
    EventBackground = map.Remap(EventBackground);
    EventTitleText = map.Remap(EventTitleText);
    EventTimeText = map.Remap(EventTimeText);
    EventTimerObj = map.Remap(EventTimerObj);
    EventMissionSlotParent = map.Remap(EventMissionSlotParent);
    FinalRewardCompleteObj = map.Remap(FinalRewardCompleteObj);
    CompleteGauge = map.Remap(CompleteGauge);
    CompleteGaugeDisable = map.Remap(CompleteGaugeDisable);
    FinalRewardButton = map.Remap(FinalRewardButton);
    FinalRewardButtonDisable = map.Remap(FinalRewardButtonDisable);
    ScrollRect = map.Remap(ScrollRect);
    RadioGroup = map.Remap(RadioGroup);
    for (auto& t : DayToggles) t = map.Remap(t);
}

void EventMissionPage::OnCreate() {
    // Toggles already listed are kept; otherwise they are collected from below the radio group.
    // Their order matters, because a toggle's position in this list decides which day it stands
    // for.
    if (DayToggles.empty())
        if (RadioButtonGroup* group = RadioGroup.Get())
            for (EventMissionDayToggle* t : group->GetGameObject().GetComponentsInChildren<EventMissionDayToggle>(true))
                DayToggles.emplace_back(t);
    const engine::Ref<EventMissionPage> self(this);
    if (engine::Button* b = FinalRewardButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (EventMissionPage* p = self.Get()) p->OnClickFinalRewardButton();
        });
    if (engine::Button* b = FinalRewardButtonDisable.Get())
        DravoUIExtensions::SetListener(b->onClick, [] { AccountPopups().ShowToast(Strings::Get("Toast_MissionCompleted"), 2, false); });
}

void EventMissionPage::OnEnable() {
    // Runs the whole setup again with the page's own stored row, which also starts the countdown
    // that could not run while the page was inactive. The argument then refers to
    // EventScheduleData itself, so the setup must not clear that field before copying from the
    // row.
    if (EventScheduleData) SetEventMissionPage(*EventScheduleData);
}

void EventMissionPage::OnDisable() { countdown_.Stop(); }

void EventMissionPage::SetEventMissionPage(const EventScheduleTableRow& row) {
    RadioButtonGroup* group = RadioGroup.Get();
    // toggleLinks_ runs parallel to DayToggles, with the same index for a toggle and its
    // subscription. The old handlers are removed first; otherwise each new setup would add another
    // one and a single press would redraw the day several times.
    for (std::size_t i = 0; i < DayToggles.size() && i < toggleLinks_.size(); ++i)
        if (EventMissionDayToggle* t = DayToggles[i].Get()) t->onValueChanged.Unsubscribe(toggleLinks_[i]);
    toggleLinks_.clear();
    // The toggles are registered again below, so the group is emptied first to avoid double
    // entries.
    if (group != nullptr) group->UnregisterAll();
    EventPage::SetPicture(EventBackground.Get(), std::string(row.Background));
    EventScheduleData = row;
    EventMissionTableDayGroup.clear();
    totalMissionCount = 0;
    if (SessionData::EventStructure* events = EventPage::Events()) {
        events->LoadEventInfoData();
        const auto it = events->EventMissionTableData.find(row.Id);
        if (it != events->EventMissionTableData.end()) {
            // Rows keep their table order within a day, while the total counts the missions of all
            // days together, which is what the completion gauge needs.
            for (const EventMissionTableRow& mission : it->second) EventMissionTableDayGroup[mission.Day].push_back(mission);
            totalMissionCount = static_cast<std::int32_t>(it->second.size());
        }
    }
    if (engine::Text* t = EventTitleText.Get()) t->SetText(Strings::Get(row.Name));
    const PEventMissionMetaInfo* meta = MetaOf(row.Id);
    // No meta info: nothing is open yet and nothing claimed.
    openStep = meta != nullptr ? meta->OpenStep : 0;
    for (std::size_t i = 0; i < DayToggles.size(); ++i) {
        EventMissionDayToggle* toggle = DayToggles[i].Get();
        if (toggle == nullptr) {
            // A placeholder for the missing toggle, so that the later links keep the same index as
            // their toggles.
            toggleLinks_.push_back(0);
            continue;
        }
        if (group != nullptr) group->RegisterToggle(*toggle);
        // Days count from 1: the toggle at index 0 is day 1.
        const auto day = static_cast<std::int32_t>(i + 1);
        toggle->SetData(day, openStep);
        const engine::Ref<EventMissionPage> self(this);
        toggleLinks_.push_back(toggle->onValueChanged.Subscribe([self, day](bool on) {
            // Changing days may also report the toggle that goes off; only the one that goes on
            // redraws the list.
            if (EventMissionPage* p = self.Get(); p != nullptr && on) p->RefreshEventMissions(day);
        }));
    }
    countdown_.Stop();
    // When as many days are open as have missions, no further day is coming and the timer is
    // hidden. With 7 days of missions that is at an open step of 7.
    if (openStep == static_cast<std::int32_t>(EventMissionTableDayGroup.size())) {
        Show(EventTimerObj.Get(), false);
    } else {
        Show(EventTimerObj.Get(), true);
        // Ticks are units of 100 nanoseconds, so dividing by 1e7 gives seconds: 864000000000 ticks
        // are 86400 seconds, one day. Without meta info the result is 0 and the ended text is
        // shown.
        const double untilOpen =
            meta != nullptr ? static_cast<double>(meta->NextOpenDate.ticks - EventPage::Now().UtcTicks()) / 1e7 : 0;
        // An inactive page gets neither the routine nor the ended text while time remains;
        // OnEnable repeats the setup and starts the countdown then.
        if (untilOpen > 0 && GetGameObject().ActiveInHierarchy())
            countdown_ = StartRoutine(EventMissionTimer(), "EventMissionTimer");
        else if (untilOpen <= 0)
            ShowEnded();
    }
    // Comes last because selecting the first toggle draws day 1 through the handler subscribed
    // above, which needs the grouped rows and openStep. Without a usable group, day 1 is drawn
    // directly.
    if (group != nullptr && group->ItemCount() > 0)
        group->Select(0);
    else
        RefreshEventMissions(1);
}

void EventMissionPage::RefreshEventMissions(std::int32_t day) {
    CurrentMissionDay = day;
    const PEventMissionMetaInfo* meta = EventScheduleData ? MetaOf(EventScheduleData->Id) : nullptr;
    const std::int64_t rewardBit = meta != nullptr ? meta->RewardBit : 0;
    // Each set bit is one claimed mission, so a mask of binary 1011 counts as 3. The cast is
    // needed because std::popcount takes unsigned types only.
    recievedRewardCount = std::popcount(static_cast<std::uint64_t>(rewardBit));
    for (CommonGaugeBar* gauge : {CompleteGauge.Get(), CompleteGaugeDisable.Get()})
        if (gauge != nullptr) {
            GaugeData data;
            data.CurrentValue = recievedRewardCount;
            data.MaxValue = totalMissionCount;
            gauge->SetData(data);
        }
    // A lasting empty list lets rows be a plain reference for a day without missions too, with no
    // copy of the vector.
    static const std::vector<EventMissionTableRow> kNone;
    const auto found = EventMissionTableDayGroup.find(day);
    const std::vector<EventMissionTableRow>& rows = found != EventMissionTableDayGroup.end() ? found->second : kNone;
    // The slot list grows to the largest day shown so far and never shrinks; surplus slots are
    // hidden below.
    while (EventMissionSlotList.size() < rows.size()) {
        auto* slot = InstancePool::FetchUnmanaged<EventMissionSlot>(EventMissionSlot::ResourcePath, EventMissionSlotParent.Get());
        if (slot == nullptr) {
            rk::Log::Error("[EventMissionPage.RefreshEventMissions] no mission slot prefab at {}", EventMissionSlot::ResourcePath);
            // The list did not grow, so going on would repeat the same failing fetch forever. The
            // loop below runs over the slots that exist and so stays in range even if there are
            // fewer slots than rows.
            break;
        }
        // Kept hidden until the loop below decides whether the slot is used.
        slot->GetGameObject().SetActive(false);
        EventMissionSlotList.emplace_back(slot);
    }
    // Going from a day with 5 missions to one with 3 refills slots 0 to 2 and hides slots 3 and 4.
    for (std::size_t i = 0; i < EventMissionSlotList.size(); ++i) {
        EventMissionSlot* slot = EventMissionSlotList[i].Get();
        if (slot == nullptr) continue;
        if (i < rows.size()) {
            slot->GetGameObject().SetActive(true);
            slot->SetData(rows[i]);
        } else {
            slot->GetGameObject().SetActive(false);
        }
    }
    const auto count = static_cast<std::int32_t>(rows.size());
    // The layout is rebuilt at once when the number of missions changes, so that the scroll
    // position set next applies to the new height. The first fill, and one that follows an empty
    // day, do not force it.
    if (prevMissionSlotCount > 0 && prevMissionSlotCount != count)
        if (engine::GameObject* parent = EventMissionSlotParent.Get())
            if (auto* rect = parent->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    prevMissionSlotCount = count;
    // 1 is the top of the list, so a newly drawn day starts at its first mission.
    if (engine::ScrollRect* scroll = ScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
    const bool finalClaimed = meta != nullptr && meta->FinalReward;
    // The completion mark needs every mission claimed and the final reward still waiting. The
    // button itself is visible as long as the reward is unclaimed, even when missions are missing,
    // and its click handler checks the count.
    Show(FinalRewardCompleteObj.Get(), recievedRewardCount == totalMissionCount && !finalClaimed);
    Show(FinalRewardButton.Get(), !finalClaimed);
    Show(FinalRewardButtonDisable.Get(), finalClaimed);
    RefreshNotice();
}

// Recomputes the marks of the open days from the server's mission entries. An entry has neither
// day nor bit index, so both come from its table row, and entries without a row are left out.
void EventMissionPage::RefreshNotice() {
    const PEventMissionMetaInfo* meta = EventScheduleData ? MetaOf(EventScheduleData->Id) : nullptr;
    const auto& table = Tables::EventMission();
    for (auto& ref : DayToggles) {
        EventMissionDayToggle* toggle = ref.Get();
        // Days that are not open yet keep the cleared marks from SetData.
        if (toggle == nullptr || toggle->Day > openStep) continue;
        std::int32_t counted = 0, received = 0;
        bool claimable = false;
        if (meta != nullptr)
            for (const auto& act : rk::proto::OrDefault(meta->EventMissionActInfos)) {
                if (!act) continue;
                const EventMissionTableRow* row = table ? (*table)[act->EventMissionMasterId] : nullptr;
                if (row == nullptr || row->Day != toggle->Day) continue;
                ++counted;
                if (act->MissionCount < act->MissionMaxCount) continue;
                if (EventMissionSlot::IsClaimed(meta->RewardBit, row->BitIndex)) {
                    ++received;
                } else {
                    claimable = true;
                    // One claimable mission settles the notice. It has been counted but not
                    // received, so received stays below counted and the check mark stays off as
                    // well.
                    break;
                }
            }
        // With 4 missions in a day, 4 claimed give the check mark, 2 claimed and 2 unfinished give
        // no mark, and a finished but unclaimed one gives the notice.
        toggle->ChangeNotice(claimable, received == counted);
    }
}

void EventMissionPage::OnClickFinalRewardButton() {
    // The button can be pressed before everything is claimed, so the count is tested here. It is
    // the count from the last RefreshEventMissions.
    if (recievedRewardCount != totalMissionCount || !EventScheduleData) return;
    if (SessionData::EventStructure* events = EventPage::Events()) events->GetEventMissionFinalReward(EventScheduleData->Id);
}

void EventMissionPage::ShowEnded() {
    if (engine::Text* text = EventTimeText.Get()) {
        text->SetText(Strings::Get("Event_UI_EventEnd"));
        if (const UIColorPalette* palette = UIColorPalette::instance()) text->SetColor(palette->Text_Unavailable);
    }
}

engine::Routine EventMissionPage::EventMissionTimer() {
    for (;;) {
        // The text counts to the next midnight; NextOpenDate only decides in SetEventMissionPage
        // whether this routine starts. Reading the clock on each pass keeps delays from adding up,
        // and under one second the ended text is written and the routine finishes.
        const double left = EventPage::SecondsToNextMidnight();
        if (left < 1) {
            ShowEnded();
            co_return;
        }
        if (engine::Text* t = EventTimeText.Get()) t->SetText(EventPage::CountdownText("Event_UI_NextDayTime", left));
        co_await engine::WaitForSeconds(1);
    }
}
