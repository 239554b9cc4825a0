#pragma once
// A buff entry held across a call that may change its owner's list: a destroy hook, a skill
// script, a damage or heal call (death releases the list, Cleanse takes entries out).
//
// The identity is the owner's entity, the list handle (handles carry a generation, so a released
// and reallocated list never matches) and the index, corrected while the reference lives for
// every entry taken out below it. Entries are taken out only through RemoveBuffAt, which tells
// the live references; a reference whose own entry is taken out is gone, and keeps the position
// it had so that a scan from the last entry to the first goes on below it.
//
// References live on the stack of the call that holds the entry (never in the frame), so they
// neither copy nor checksum with it; one thread runs one frame at a time.
#include <cstdint>

#include "platform/lockstep/HeapCollections.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

class BuffEntryRef {
public:
    // The entry at index of the character's list (an index outside the list is gone at once).
    BuffEntryRef(Frame& f, const Character& owner, std::int32_t index);
    ~BuffEntryRef();
    BuffEntryRef(const BuffEntryRef&) = delete;
    BuffEntryRef& operator=(const BuffEntryRef&) = delete;

    // The owner's character, or null when it is gone or holds another list now.
    Character* Owner(Frame& f) const;
    // The entry, or null when it was taken out, or its owner or list is gone.
    CharacterBuff* Get(Frame& f) const;
    // The owner's list as it is now; false when the owner or the list is gone.
    bool TryGetList(Frame& f, lockstep::HeapList<CharacterBuff>& list) const;
    // The entry's position now (where it was, when taken out).
    std::int32_t Index() const { return index_; }
    bool Removed() const { return removed_; }

    // Tells the live references of list that its entry i is being taken out.
    static void OnRemovedAt(const Frame& f, std::int32_t listHandle, std::int32_t i);

private:
    const Frame* frame_;
    lockstep::EntityRef owner_;
    std::int32_t list_;
    std::int32_t index_;
    bool removed_;
    BuffEntryRef* next_;
};

// Takes entry i out of the character's list (order of the rest kept), correcting the live
// references. False when i is outside the list.
bool RemoveBuffAt(Frame& f, lockstep::HeapList<CharacterBuff>& list, std::int32_t i);

}  // namespace Sim
