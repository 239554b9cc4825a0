#pragma once
// The exploration slots pilots are dispatched to, the pilots currently out, and the start and
// completion requests.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/Exploration.h"
#include "protocol/C2G/Login.h"

class SessionData::ExplorationStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Exploration"; }

    std::vector<C2G::PExplorationSlot> ExplorationSlots;
    // (pilot id, NFT key or ""): pilots out on an exploration. Never shrinks but by a
    // successful completion reply.
    std::set<std::pair<std::int32_t, std::string>> DeployedUnits;
    rk::Event<> OnChangeExplorationSlotSync;

    // A null key matches nothing (pilots without a key are stored under "").
    bool IsAlreadyDeployed(std::int32_t pilotId, const std::optional<std::string>& nftKeyId) const;
    bool IsAnyExplorationCompleted() const;
    // The active slot with time left (seconds taken upward) that ends first; null when none.
    const C2G::PExplorationSlot* GetExplorationSlotOnDue() const;
    void StartExploration(std::int32_t index, std::vector<C2G::PExplorationPilot> pilots, std::function<void(bool)> callback);
    void CompleteExploration(std::int32_t index);

    // The reply steps.
    void OnStartExplorationRes(const C2G::StartExplorationRes& res, const std::function<void(bool)>& callback);
    void OnCompleteExplorationRes(const C2G::CompleteExplorationRes& res);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnChangeExplorationSlotSyncMsg(const C2G::ChangeExplorationSlotSync& sig);
    void SetSlots(const std::vector<std::optional<C2G::PExplorationSlot>>& slots);
    void CacheDeployedUnits();
};
