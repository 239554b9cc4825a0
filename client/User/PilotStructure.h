#pragma once
// The account's pilots: one entry per pilot met (level 0: pieces still being collected), the
// pilots of the linked outside account (NFT pilots), the selection and the pilot-side requests
// (power-shot exchange, pre-mint, power-stone gacha and equipping).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/User/SessionData.h"
#include "client/User/UnitData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/LinkedAccount.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/UnitUpgrade.h"

// The linked-account manager's operations the pilots call; both do nothing yet. Not named after
// the manager itself (client/System/Managers, above this library), which one unit may also see.
struct PilotDunmothCalls {
    static void PreDunmothAuthRequest(bool needConnect) { (void)needConnect; }
    static void EstablishDunmothConnection() {}
};

class SessionData::PilotStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Pilot"; }

    enum class OwnedType : std::int32_t { None = 0, Owned = 1, NotOwned = 2, Equiped = 3 };

    std::vector<PilotData> Entries;
    std::vector<C2G::PNftPilotInfo> NftPilotInfos;
    std::int32_t SelectedID = 0;
    std::optional<std::string> SelectedNftId;
    rk::Event<> OnPowershotExchange;
    rk::Event<> OnSyncNftInfoComplete;

    // Get(SelectedID, SelectedNftId); nothing when absent.
    std::optional<PilotData> Selected() const;
    const C2G::PNftPilotInfo* SelectedNft() const;
    // The entry (a copy); with a non-empty key the copy carries the NFT pilot's level, nothing
    // when no NFT pilot has that key.
    std::optional<PilotData> Get(std::int32_t pilotId, const std::optional<std::string>& nftKeyId) const;
    // The stored entry (changeable), whatever its level.
    PilotData* TryGet(std::int32_t pilotId);
    const PilotData* TryGet(std::int32_t pilotId) const;
    const C2G::PNftPilotInfo* TryGetNftInfo(const std::string& nftKeyId) const;
    bool Exists(std::int32_t pilotId) const;
    // Null key or any non-empty key: NFT pilots only; the empty string: entries only.
    bool Has(std::int32_t pilotId, const std::optional<std::string>& nftKeyId) const;
    std::int32_t ObtainedPilotCount() const;
    static bool HasNewOne();
    bool HasLevelUpAvailable() const;

    bool PowerStone_HasItem(std::int32_t pilotId, std::int32_t powerStoneId) const;
    bool PowerStone_AllCollected(std::int32_t pilotId) const;
    bool PowerStone_IsEquiped(std::int32_t pilotId, std::int32_t powerStoneId) const;
    // The stone in slot 0-2; 0 without an entry or for another slot.
    std::int32_t PowerStone_GetPowerStoneId_BySlot(std::int32_t pilotId, std::int32_t slotNum) const;
    OwnedType PowerStone_GetOwnedType(std::int32_t pilotId, std::int32_t powerStoneId) const;

    void Select(std::int32_t id, const std::optional<std::string>& nftKeyId);
    void ExchangePowershot(std::int32_t pilotId, const std::optional<std::string>& nftId);
    void RequestPreMint(std::int32_t pilotId, bool isRetry, std::function<void(bool)> callback);
    void PowerStone_Equip(std::int32_t pilotId, std::int32_t powerStoneId, std::int32_t slotNum,
                          std::function<void()> callback);
    void PowerStone_Gacha(std::int32_t unitId, const std::optional<std::string>& nftId, std::function<void()> callback);
    void PowerStone_RefreshData(std::int32_t pilotId, const PilotBaseInfo& info);
    // Appends a new entry and owns its default skin; false when the id has an entry.
    bool TryAdd(const PilotData& pilot);

    // The reply steps (public so that tests and the fuzz harness call them with any reply).
    void OnExchangePowershotRes(std::int32_t pilotId, const C2G::PilotExchangePowetshotRes& res);
    bool OnPreMintRes(std::int32_t pilotId, const C2G::PreMintRes& res);
    bool OnPowerStoneRes(std::int32_t pilotId, MsgErrorCode code, const std::optional<PilotBaseInfo>& info,
                         bool isGacha, const C2G::PowerStoneGachaRes* gacha);

    static constexpr std::string_view PreMintDifferentUserToast = "다른 Dunmoth 계정에서 진행 중인 각성입니다";
    static constexpr std::string_view PreMintAnotherPilotToast = "기존 진행 중인 각성을 완료해야 합니다";

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void OnChangePilotInfoSig(const C2G::ChangePilotInfoSig& sig);
    void OnChangeEmptySelectPilotSig(const C2G::ChangeEmptySelectPilotSig& sig);
    void OnSyncNftPilotsSig(const C2G::SyncNftPilotsSig& sig);
    void OnPilotLevelUpRes(const C2G::PilotLevelUpRes& res);
    void ApplySnapshot(MsgErrorCode code, const std::optional<PlayerInfo>& info, bool markNew);
    void SetFromInformation(const rk::proto::WireMap<std::int32_t, std::optional<PilotFullInfo>>& pilots, bool markNew);
};
