// Stable references to buff entries across calls that change the list (BuffEntryRef.h).
#include "sim/combat/BuffEntryRef.h"

#include "sim/model/Frame.h"

namespace Sim {

namespace {
// The live references of this thread, most recent first.
thread_local BuffEntryRef* tLive = nullptr;
}  // namespace

BuffEntryRef::BuffEntryRef(Frame& f, const Character& owner, std::int32_t index)
    : frame_(&f), owner_(owner.EntityRef), list_(owner.BuffsPtr.Ptr), index_(index), removed_(false), next_(tLive) {
    lockstep::HeapList<CharacterBuff> list;
    // The list is resolved here only for the range check; Get and TryGetList resolve it afresh, so
    // no pointer into it is kept.
    if (!f.TryResolveList(owner.BuffsPtr, list) || index < 0 || index >= list.Count()) removed_ = true;
    tLive = this;
}

BuffEntryRef::~BuffEntryRef() {
    // Unlinks by search, so references may end in any order; the newest is found at the head.
    for (BuffEntryRef** p = &tLive; *p; p = &(*p)->next_) {
        if (*p == this) {
            *p = next_;
            return;
        }
    }
}

Character* BuffEntryRef::Owner(Frame& f) const {
    Character* c = f.TryGet<Character>(owner_);
    // A different handle means index_ counts entries of another list.
    return c && c->BuffsPtr.Ptr == list_ ? c : nullptr;
}

bool BuffEntryRef::TryGetList(Frame& f, lockstep::HeapList<CharacterBuff>& list) const {
    const Character* c = Owner(f);
    return c && f.TryResolveList(c->BuffsPtr, list);
}

CharacterBuff* BuffEntryRef::Get(Frame& f) const {
    // Tested first because index_ may now name the entry that slid into the freed place.
    if (removed_) return nullptr;
    lockstep::HeapList<CharacterBuff> list;
    if (!TryGetList(f, list)) return nullptr;
    return list.GetPointer(index_);
}

void BuffEntryRef::OnRemovedAt(const Frame& f, std::int32_t listHandle, std::int32_t i) {
    for (BuffEntryRef* r = tLive; r; r = r->next_) {
        if (r->frame_ != &f || r->list_ != listHandle || r->removed_) continue;
        // With index_ 5, taking out entry 2 gives 4, entry 7 changes nothing, and entry 5 marks
        // the reference removed with index_ still 5.
        if (i < r->index_) {
            --r->index_;
        } else if (i == r->index_) {
            r->removed_ = true;
        }
    }
}

bool RemoveBuffAt(Frame& f, lockstep::HeapList<CharacterBuff>& list, std::int32_t i) {
    // Rejected before the references are told, so a bad i shifts none of them.
    if (i < 0 || i >= list.Count()) return false;
    BuffEntryRef::OnRemovedAt(f, list.Handle(), i);
    list.RemoveAt(i);
    return true;
}

}  // namespace Sim
