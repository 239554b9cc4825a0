// Operations of components that need the frame (collections, other components of the entity).
#include "platform/lockstep/Frame.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/model/Components.h"

namespace Sim {

bool ItemEntityStockPool::IsEmpty(lockstep::Frame& frame) const {
    lockstep::HeapList<lockstep::EntityRef> list;
    // The resolve comes first: Count is read from list only once it is bound to a collection.
    return !frame.TryResolveList(stockEntitiesPtr, list) || list.Count() == 0;
}

lockstep::EntityRef ItemEntityStockPool::Pop(lockstep::Frame& frame) {
    lockstep::HeapList<lockstep::EntityRef> list;
    if (!frame.TryResolveList(stockEntitiesPtr, list) || list.Count() == 0) return lockstep::EntityRef::None;
    // Last in, first out: after pushing A and then B, the first Pop returns B.
    const lockstep::EntityRef last = list[list.Count() - 1];
    list.RemoveAt(list.Count() - 1);
    return last;
}

bool ItemEntityStockPool::Push(lockstep::Frame& frame, lockstep::EntityRef entity) {
    lockstep::Transform2D* transform = frame.TryGet<lockstep::Transform2D>(entity);
    Item* item = frame.TryGet<Item>(entity);
    // Checked before a list is created, so a refused entity leaves the pool as it was.
    if (!transform || !item) return false;
    lockstep::HeapList<lockstep::EntityRef> list;
    if (!frame.TryResolveList(stockEntitiesPtr, list)) {
        // Without a usable list, this Push creates one and keeps its handle for later calls.
        stockEntitiesPtr = frame.AllocateList<lockstep::EntityRef>(InitialCapacity);
        if (!frame.TryResolveList(stockEntitiesPtr, list)) return false;
    }
    transform->Position = StockPosition;
    item->TargetPosition = NullableFPVector2(StockPosition);
    return list.Add(entity);
}

void NPC::SetState(lockstep::Frame& frame, Sim::NPCState state) {
    // Returning here keeps ActionTime running when the same state is set again.
    if (state == State) return;
    ActionTime = lockstep::FP(0);
    if (state == Sim::NPCState::BackToSpawnPoint) {
        TargetPosition = CenterPosition;
    } else if (state == Sim::NPCState::Following) {
        IsFolloweeVisible = true;
    } else if (state == Sim::NPCState::Roaming) {
        // Without a transform the old TargetPosition stays, yet the state still changes below.
        if (const lockstep::Transform2D* t = frame.TryGet<lockstep::Transform2D>(EntityRef)) TargetPosition = t->Position;
    }
    State = state;
}

void SubObject::OnRemoved(::lockstep::Frame& f, ::lockstep::EntityRef, SubObject* c) {
    // Handle 0 stands for no list, so there is nothing to free.
    if (c->TriggeredEntitiesPtr.Ptr != 0) f.FreeCollection(c->TriggeredEntitiesPtr);
    c->ClearPointers();
}

void EntityListHolder::OnRemoved(::lockstep::Frame& f, ::lockstep::EntityRef, EntityListHolder* c) {
    // Freed while the handle is still known; ClearPointers zeroes it afterwards.
    if (c->EntitiesPtr.Ptr != 0) f.FreeCollection(c->EntitiesPtr);
    c->ClearPointers();
}

}  // namespace Sim
