/*
 * Mirrors the server's exploration slots in memory and asks the server to start or finish one.
 * Login, reconnect and slot sync messages replace the whole slot list through SetSlots, while the
 * reply to a request updates the single slot with the same index. DeployedUnits is filled from the
 * slots so that IsAlreadyDeployed needs no walk through them. The time queries compare slot end
 * times with the session clock and send nothing. Listeners learn of changes through
 * OnChangeExplorationSlotSync, which login and reconnect do not raise.
 */
#include "client/User/ExplorationStructure.h"

#include "client/User/ItemStructure.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"

using rk::proto::OrDefault;

bool SessionData::ExplorationStructure::IsAlreadyDeployed(std::int32_t pilotId,
                                                          const std::optional<std::string>& nftKeyId) const {
    // The null test must come first, since the key is dereferenced to build the lookup pair.
    return nftKeyId && DeployedUnits.contains({pilotId, *nftKeyId});
}

// An end time equal to the clock counts as completed: with end and now both at 1000 this returns
// true, and GetExplorationSlotOnDue skips the same slot because 1000 - 1000 is 0.
bool SessionData::ExplorationStructure::IsAnyExplorationCompleted() const {
    const std::int64_t now = Session().Time->UtcNowTicks();
    for (const auto& slot : ExplorationSlots)
        if (slot.state != 0 && slot.endTime.UtcTicks() <= now) return true;
    return false;
}

// The pointer leads into ExplorationSlots, so use it before a message replaces the list. With now
// at 600 and ends at 500, 900 and 700, the first slot is skipped, 900 is taken, then 700 replaces
// it.
const C2G::PExplorationSlot* SessionData::ExplorationStructure::GetExplorationSlotOnDue() const {
    const std::int64_t now = Session().Time->UtcNowTicks();
    const C2G::PExplorationSlot* due = nullptr;
    for (const auto& slot : ExplorationSlots) {
        if (slot.state == 0) continue;
        // Remaining seconds taken upward are above 0 exactly when the end lies ahead.
        if (slot.endTime.UtcTicks() - now <= 0) continue;
        if (due == nullptr || slot.endTime.UtcTicks() < due->endTime.UtcTicks()) due = &slot;
    }
    return due;
}

// Without a network manager nothing is sent and callback is not run.
void SessionData::ExplorationStructure::StartExploration(std::int32_t index, std::vector<C2G::PExplorationPilot> pilots,
                                                         std::function<void(bool)> callback) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::StartExplorationReq req;
    req.slotIndex = index;
    auto& list = rk::proto::EnsurePresent(req.explorationPilots);
    for (auto& p : pilots) list.emplace_back(std::move(p));
    // The weak pointer keeps a pending request from prolonging the structure's life; if it is gone
    // when the reply comes, the reply is ignored.
    std::weak_ptr<ExplorationStructure> self = Self<ExplorationStructure>();
    NetworkManagerExtensions::SendWithBlocking<C2G::StartExplorationRes>(
        *net, req, [self, callback = std::move(callback)](const C2G::StartExplorationRes& res) {
            if (auto s = self.lock()) s->OnStartExplorationRes(res, callback);
        });
}

void SessionData::ExplorationStructure::CompleteExploration(std::int32_t index) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::CompleteExplorationReq req;
    req.slotIndex = index;
    std::weak_ptr<ExplorationStructure> self = Self<ExplorationStructure>();
    NetworkManagerExtensions::SendWithBlocking<C2G::CompleteExplorationRes>(
        *net, req, [self](const C2G::CompleteExplorationRes& res) {
            if (auto s = self.lock()) s->OnCompleteExplorationRes(res);
        });
}

namespace {
// Only the first entry of the reply's list is used; a missing list, an empty list or an empty
// first entry gives null. The pointer leads into the reply and is valid only as long as it.
const C2G::PExplorationSlot* FirstSlot(const std::optional<std::vector<std::optional<C2G::PExplorationSlot>>>& slots) {
    const auto& list = OrDefault(slots);
    return (!list.empty() && list.front()) ? &*list.front() : nullptr;
}
}  // namespace

void SessionData::ExplorationStructure::OnStartExplorationRes(const C2G::StartExplorationRes& res,
                                                              const std::function<void(bool)>& callback) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Warning("[StartExplorationRes] {}", rk::EnumToString(res.errorCode));
    } else if (const C2G::PExplorationSlot* reply = FirstSlot(res.slotInfo)) {
        for (auto& slot : ExplorationSlots) {
            if (slot.slotIndex != reply->slotIndex) continue;
            // Overwritten before the pilots are read, so DeployedUnits gets the pilots the server
            // confirmed, not those requested.
            slot = *reply;
            for (const auto& p : OrDefault(slot.pilots))
                if (p) DeployedUnits.insert({p->pilotMasterID, OrDefault(p->nftID)});
            break;
        }
    }
    // Runs on failure too, with false, and before the event, so both find the slot already
    // updated.
    if (callback) callback(res.errorCode == MsgErrorCode::Success);
    OnChangeExplorationSlotSync.Invoke();
}

void SessionData::ExplorationStructure::OnCompleteExplorationRes(const C2G::CompleteExplorationRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Warning("[CompleteExplorationRes] {}", rk::EnumToString(res.errorCode));
    } else {
        if (const C2G::PExplorationSlot* reply = FirstSlot(res.slotInfo)) {
            for (auto& slot : ExplorationSlots) {
                if (slot.slotIndex != reply->slotIndex) continue;
                // Must run before the slot is overwritten: the pilots to release are those in the
                // old slot, and the reply need not list them.
                for (const auto& p : OrDefault(slot.pilots))
                    if (p) DeployedUnits.erase({p->pilotMasterID, OrDefault(p->nftID)});
                slot = *reply;
                break;
            }
        }
        // Rewards are played even when the reply names no known slot.
        ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
    }
    OnChangeExplorationSlotSync.Invoke();
}

// Start and completion replies are not registered here; they arrive through the handlers given to
// SendWithBlocking.
void SessionData::ExplorationStructure::OnInitialize() {
    Follow(&ExplorationStructure::OnLoginRes);
    Follow(&ExplorationStructure::OnReconnectRes);
    Follow(&ExplorationStructure::OnChangeExplorationSlotSyncMsg);
}

void SessionData::ExplorationStructure::SetSlots(const std::vector<std::optional<C2G::PExplorationSlot>>& slots) {
    ExplorationSlots.clear();
    for (const auto& slot : slots)
        if (slot) ExplorationSlots.push_back(*slot);
    // Reads ExplorationSlots, so it has to follow the refill.
    CacheDeployedUnits();
}

void SessionData::ExplorationStructure::CacheDeployedUnits() {
    for (const auto& slot : ExplorationSlots) {
        if (slot.state == 0) continue;
        for (const auto& p : OrDefault(slot.pilots))
            if (p) DeployedUnits.insert({p->pilotMasterID, OrDefault(p->nftID)});
    }
}

void SessionData::ExplorationStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo) SetSlots(OrDefault(res.playerInfo->explorationSlots));
}
void SessionData::ExplorationStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo) SetSlots(OrDefault(res.playerInfo->explorationSlots));
}
void SessionData::ExplorationStructure::OnChangeExplorationSlotSyncMsg(const C2G::ChangeExplorationSlotSync& sig) {
    SetSlots(OrDefault(sig.slots));
    OnChangeExplorationSlotSync.Invoke();
}
