/*
 * Keeps the player's emoticons as a list in which each entry carries a bit mask of the slots
 * holding it, plus an eight-entry array derived from those masks for lookup by slot. A login reply
 * or a snapshot replaces the list, and UpdateSlots then rebuilds the array; code that changes
 * Emoticons directly has to call it too, or slot lookups return stale ids. The new-notice queries
 * go to Prefs and use none of this state.
 */
#include "client/User/EmoticonStructure.h"

#include <bit>

#include "client/System/Prefs.h"
#include "protocol/records/RecordAccess.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

SessionData::EmoticonStructure::EmoticonInfo SessionData::EmoticonStructure::Add(std::int32_t emoticonID,
                                                                                 std::int32_t slotNum) {
    Emoticons.push_back({emoticonID, slotNum});
    return Emoticons.back();
}

void SessionData::EmoticonStructure::UpdateSlots() {
    // Clearing first empties slots that no entry claims any more. A mask of 33 has bits 0 and 5,
    // so its emoticon lands in slots_[0] and slots_[5]; if two entries share a bit, the later one
    // wins.
    slots_.fill(0);
    for (const EmoticonInfo& info : Emoticons)
        for (int i = 0; i < 8; ++i)
            if ((static_cast<std::uint32_t>(info.BitValueSlotNum) >> i) & 1u) slots_[i] = info.EmoticonMasterID;
}

void SessionData::EmoticonStructure::UpdateBySnapshot(const std::vector<EmoticonInfo>& entries) {
    Emoticons.assign(entries.begin(), entries.end());
    UpdateSlots();
}

bool SessionData::EmoticonStructure::TryGet(std::int32_t emoticonId, EmoticonInfo& info) const {
    for (const EmoticonInfo& e : Emoticons)
        if (e.EmoticonMasterID == emoticonId) {
            info = e;
            return true;
        }
    return false;
}

std::int32_t SessionData::EmoticonStructure::GetEmoticonIdBySlot(std::int32_t slotType) const {
    // The range check keeps the index within 0 to 7: 128 has bit width 8 and reads slots_[7], 4
    // reads slots_[2].
    if (slotType <= 0 || slotType > 128) return 0;
    // The base-2 logarithm truncated, as the slot types are single bits.
    const int index = std::bit_width(static_cast<std::uint32_t>(slotType)) - 1;
    return slots_[index];
}

std::int32_t SessionData::EmoticonStructure::GetManualSlotByEmoticonId(std::int32_t emoticonId) const {
    EmoticonInfo info;
    // A zero mask is turned away first, since countr_zero would give 32. Mask 40 (8 and 32) has
    // its lowest bit at 3 and returns 8; a mask with just bit 31 returns 0, as that value does not
    // fit a positive int32.
    if (!TryGet(emoticonId, info) || info.BitValueSlotNum == 0) return 0;
    const int lowest = std::countr_zero(static_cast<std::uint32_t>(info.BitValueSlotNum));
    return lowest < 31 ? (1 << lowest) : 0;
}

bool SessionData::EmoticonStructure::HasNewEmoticon() { return Prefs::HasNewNotice(NewNoticeType::Emoticon); }
bool SessionData::EmoticonStructure::HasNewEmoticon(std::int32_t emoticonId) {
    return Prefs::HasNewNotice(NewNoticeType::Emoticon, emoticonId);
}

SessionData::EmoticonStructure::EmoticonSlotGroupType SessionData::EmoticonStructure::GetSlotGroup(std::int32_t slotType) {
    return (slotType == 32 || slotType == 64 || slotType == 128) ? EmoticonSlotGroupType::Auto
                                                                 : EmoticonSlotGroupType::Manual;
}

int SessionData::EmoticonStructure::Sort(std::int32_t x, std::int32_t y) const {
    EmoticonInfo unused;
    const bool ownX = TryGet(x, unused), ownY = TryGet(y, unused);
    if (ownX != ownY) return ownX ? -1 : 1;
    const auto& table = Tables::Emoticon();
    const EmoticonTableRow* rx = table ? (*table)[x] : nullptr;
    const EmoticonTableRow* ry = table ? (*table)[y] : nullptr;
    // An id without a table row ranks as grade 0 and emotion group 0.
    const std::int32_t gx = rx ? rx->Grade : 0, gy = ry ? ry->Grade : 0;
    if (gx != gy) return gx < gy ? -1 : 1;
    const std::int32_t ex = rx ? rx->Emotion_Group : 0, ey = ry ? ry->Emotion_Group : 0;
    if (ex != ey) return ex < ey ? -1 : 1;
    return x < y ? -1 : (x > y ? 1 : 0);
}

void SessionData::EmoticonStructure::OnInitialize() { Follow(&EmoticonStructure::OnLoginRes); }

void SessionData::EmoticonStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode != MsgErrorCode::Success || !res.playerInfo) return;
    Emoticons.clear();
    for (const auto& [id, bits] : OrDefault(res.playerInfo->emoticonMasterIDs)) Add(id, bits);
    UpdateSlots();
}
