// Drop events: the weighted choice, the solver and its caches, and the drop placement (ItemSystems.h).
#include <algorithm>

#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/Assets.h"
#include "platform/base/Scratch.h"
#include "sim/flow/ItemSystems.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::FP;
using lockstep::FPVector2;

// Turns a drop event id into items and puts them into the world. SolveItemDropEvent makes one
// weighted choice per group of the event, using GetWeightedRandomIndex and table rows cached on
// first use. OnItemDrop solves an event with the global random session and raises one OnItemSpawn
// signal per item, spreading several items over the navigation mesh. The draws run in a fixed
// order, so equal streams give equal drops.
std::int32_t Utilities::GetWeightedRandomIndex(lockstep::RNGSession& stream, const std::vector<std::int32_t>& weights) {
    // The running totals wrap as unsigned sums; the first whose signed reading reaches the peek
    // is chosen (worked out again in a second pass rather than kept in a list).
    std::uint32_t sum = 0;
    for (std::int32_t w : weights) sum += static_cast<std::uint32_t>(w);
    // Both ends are included. With weights 10 and 30 the peek runs from 0 to 40: up to 10 picks
    // index 0, from 11 on index 1.
    const std::int32_t peek = stream.NextInclusive(0, static_cast<std::int32_t>(sum));
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        total += static_cast<std::uint32_t>(weights[i]);
        if (static_cast<std::int32_t>(total) >= peek) return static_cast<std::int32_t>(i);
    }
    // Reached for an empty weight list, for example; the solver skips the group on this result.
    return -1;
}

std::vector<ItemIdentifier> ItemSystem::SolveItemDropEvent(lockstep::RNGSession& stream, std::int32_t dropEventId) {
    std::vector<ItemIdentifier> result;
    SolveItemDropEvent(stream, dropEventId, result);
    return result;
}

// Each group yields at most one item, so an event with three groups gives between zero and three.
// The result is cleared first, so a reused vector is fine.
void ItemSystem::SolveItemDropEvent(lockstep::RNGSession& stream, std::int32_t dropEventId, std::vector<ItemIdentifier>& result) {
    result.clear();
    const auto& table = Tables::ItemDropEvent();
    auto groups = itemDropGroups_.find(dropEventId);
    if (groups == itemDropGroups_.end()) {
        std::vector<std::int32_t> ids;
        if (table)
            for (const ItemDropEventTableRow& row : table->Rows())
                if (row.ID == dropEventId && std::find(ids.begin(), ids.end(), row.GroupID) == ids.end()) ids.push_back(row.GroupID);
        // An id without rows is stored with an empty list too, so the table is searched only once
        // for it.
        groups = itemDropGroups_.emplace(dropEventId, std::move(ids)).first;
    }
    for (const std::int32_t group : groups->second) {
        const auto key = std::pair{dropEventId, group};
        auto rows = itemDrops_.find(key);
        if (rows == itemDrops_.end()) {
            std::vector<ItemDropEventTableRow> list;
            if (table)
                for (const ItemDropEventTableRow& row : table->Rows())
                    if (row.ID == dropEventId && row.GroupID == group) list.push_back(row);
            rows = itemDrops_.emplace(key, std::move(list)).first;
        }
        auto weights = itemDropWeights_.find(key);
        if (weights == itemDropWeights_.end()) {
            std::vector<std::int32_t> list;
            // Weights and rows share their order, since the chosen index is applied to the rows.
            // Changing one list without the other would pick wrong items.
            for (const ItemDropEventTableRow& row : rows->second) list.push_back(row.Probabilty);
            weights = itemDropWeights_.emplace(key, std::move(list)).first;
        }
        const std::int32_t i = Utilities::GetWeightedRandomIndex(stream, weights->second);
        if (i < 0 || static_cast<std::size_t>(i) >= rows->second.size()) continue;
        const ItemDropEventTableRow& row = rows->second[static_cast<std::size_t>(i)];
        // A negative ItemType is a blank: its weight takes part in the draw, but nothing drops.
        if (row.ItemType >= 0) result.push_back(ItemIdentifier{row.ItemGrade, static_cast<Sim::ItemType>(row.ItemType)});
    }
}

void ItemSystem::OnItemDrop(Frame& f, FPVector2 position, std::int32_t dropEventId, NullableFPVector2 offset) {
    auto itemsLease = rk::ThreadScratch<ItemIdentifier>().Borrow();
    const std::vector<ItemIdentifier>& items = *itemsLease;
    SolveItemDropEvent(f.Global()->RngSession, dropEventId, *itemsLease);
    const FPVector2 base = offset.HasValue() ? offset.Value : FPVector2{};
    // A single item goes exactly to the base offset, with no built-in offset and no placement
    // draw.
    if (items.size() == 1) {
        f.Signals().OnItemSpawn(position, items[0].Type, items[0].Level, base);
        return;
    }
    const auto* mesh = items.empty() ? nullptr : f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef);
    for (const ItemIdentifier& item : items) {
        const FPVector2 aim = position + base + GetBuiltInOffset(item.Type);
        FPVector2 found;
        // The signal wants an offset, not a place: with position (10, 5) and a found point (11,
        // 6), it carries (1, 1). Without a mesh or a point, the item is spawned with an empty
        // offset.
        if (mesh && mesh->Mesh.RandomPoint(f.Global()->RngSession, aim, FP::One, found))
            f.Signals().OnItemSpawn(position, item.Type, item.Level, found - position);
        else
            f.Signals().OnItemSpawn(position, item.Type, item.Level, {});
    }
}

}  // namespace Sim
