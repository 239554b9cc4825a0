#pragma once
// The owned emoticons and the eight emoticon slots (five picked by the player, three fired by
// the match at start, on a kill and on victory).
#include <array>
#include <cstdint>
#include <vector>

#include "client/User/SessionData.h"
#include "protocol/C2G/Login.h"

class SessionData::EmoticonStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Emoticon"; }

    struct EmoticonInfo {
        std::int32_t EmoticonMasterID = 0;
        std::int32_t BitValueSlotNum = 0;  // one bit per slot type holding it
    };
    enum class EmoticonSlotType : std::int32_t {
        None = 0, Top = 1, Left = 2, Center = 4, Right = 8, Bottom = 16, Start = 32, Kill = 64, Victory = 128,
    };
    enum class EmoticonSlotGroupType : std::int32_t { None = 0, Manual = 1, Auto = 2 };

    std::vector<EmoticonInfo> Emoticons;
    const std::array<std::int32_t, 8>& Slots() const { return slots_; }

    // Appends an entry (no duplicate check, slots not rebuilt).
    EmoticonInfo Add(std::int32_t emoticonID, std::int32_t slotNum);
    void UpdateSlots();
    void UpdateBySnapshot(const std::vector<EmoticonInfo>& entries);
    bool TryGet(std::int32_t emoticonId, EmoticonInfo& info) const;
    // The emoticon in the slot of that type; 0 for an empty slot and for anything but one of
    // the eight slot types (0, several bits, bits above bit 7).
    std::int32_t GetEmoticonIdBySlot(std::int32_t slotType) const;
    // The slot type of the emoticon's lowest slot bit; 0 when not owned or in no slot.
    std::int32_t GetManualSlotByEmoticonId(std::int32_t emoticonId) const;
    static bool HasNewEmoticon();
    static bool HasNewEmoticon(std::int32_t emoticonId);
    static EmoticonSlotGroupType GetSlotGroup(std::int32_t slotType);
    // Negative, 0 or positive: owned first, then lower grade, lower emotion group, lower id.
    int Sort(std::int32_t x, std::int32_t y) const;

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    std::array<std::int32_t, 8> slots_{};
};
