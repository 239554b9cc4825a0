/*
 * Keeps the account's pilots in two lists, ordinary entries and NFT pilots, and the selection that
 * names one of them. Snapshots and pilot change signals pass through SetFromInformation, which
 * updates entries in place or adds them through TryAdd; Select follows where the message carries a
 * selection. Requests hold a weak reference to this structure, and their replies update the entry
 * before events, reward popups or callbacks run. An entry may be held at level 0, so ownership is
 * read from Lv, not from presence. Select needs the entries filled first and the party structure
 * in place.
 */
#include "client/User/PilotStructure.h"

#include <algorithm>

#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/User/AccountPopups.h"
#include "client/User/ItemStructure.h"
#include "client/User/TeamStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {

// Gives null both when the table is not loaded and when it has no such row, so callers need one
// test.
const PilotTableRow* PilotRow(std::int32_t id) {
    const auto& table = Tables::Pilot();
    return table ? table->GetByUnitId(id) : nullptr;
}
// A pilot without a table row counts as unreleased.
bool IsReleasedPilot(std::int32_t id) {
    const PilotTableRow* row = PilotRow(id);
    return row != nullptr && row->ReleaseState != 0;
}

// Overwrites what the base record carries and leaves the play log figures alone. A negative level
// is stored as 0, which reads as not owned.
void SetPilotBaseInfo(PilotData& pilot, const PilotBaseInfo& info) {
    pilot.Lv = std::max(0, info.Level);
    pilot.Point = info.EXP;
    pilot.Trophy = info.Trophy;
    pilot.SelectedSkinId = info.SkinMasterID;
    pilot.PowerStoneBitValue = info.PowerStoneBitValue;
    pilot.PowerStones = {info.PowerStoneMasterID_1, info.PowerStoneMasterID_2, info.PowerStoneMasterID_3};
    pilot.PreMintReqId = info.PreMintReqId;
}

}  // namespace

std::optional<PilotData> SessionData::PilotStructure::Selected() const { return Get(SelectedID, SelectedNftId); }

const C2G::PNftPilotInfo* SessionData::PilotStructure::SelectedNft() const {
    return SelectedNftId ? TryGetNftInfo(*SelectedNftId) : nullptr;
}

// Returns a copy, so changes to it do not reach Entries. With an NFT key, the ordinary entry
// supplies the data and the NFT its level: an entry at level 3 and an NFT at level 7 give a copy
// at level 7, while the entry stays at 3. Both must be found, or the result is empty. An empty key
// counts as no key.
std::optional<PilotData> SessionData::PilotStructure::Get(std::int32_t pilotId,
                                                          const std::optional<std::string>& nftKeyId) const {
    const PilotData* entry = TryGet(pilotId);
    if (nftKeyId && !nftKeyId->empty()) {
        const C2G::PNftPilotInfo* nft = TryGetNftInfo(*nftKeyId);
        if (nft == nullptr || entry == nullptr) return std::nullopt;
        PilotData copy = *entry;
        copy.Lv = nft->level;
        return copy;
    }
    if (entry == nullptr) return std::nullopt;
    return *entry;
}

// The pointer leads into the Entries vector, so it must not be kept across TryAdd, whose push_back
// may move the elements.
PilotData* SessionData::PilotStructure::TryGet(std::int32_t pilotId) {
    for (PilotData& p : Entries)
        if (p.Id == pilotId) return &p;
    return nullptr;
}
const PilotData* SessionData::PilotStructure::TryGet(std::int32_t pilotId) const {
    // The search changes nothing, so the cast merely lets both overloads share it.
    return const_cast<PilotStructure*>(this)->TryGet(pilotId);
}

// The pointer holds until NftPilotInfos is next rebuilt or synced. An NFT without an id compares
// as an empty string.
const C2G::PNftPilotInfo* SessionData::PilotStructure::TryGetNftInfo(const std::string& nftKeyId) const {
    for (const auto& nft : NftPilotInfos)
        if (OrDefault(nft.nftId) == nftKeyId) return &nft;
    return nullptr;
}

// True when the pilot is owned in either form, as an NFT or as an ordinary entry, with a level
// above 0 in both cases.
bool SessionData::PilotStructure::Exists(std::int32_t pilotId) const {
    for (const auto& nft : NftPilotInfos)
        if (nft.pilotMasterId == pilotId && nft.level > 0) return true;
    const PilotData* entry = TryGet(pilotId);
    return entry != nullptr && entry->Lv > 0;
}

// The key chooses which form is asked for: an empty one means the ordinary pilot, a filled one
// that very NFT of this pilot. An absent key matches neither and gives false, unlike in Get, where
// absent and empty mean the same.
bool SessionData::PilotStructure::Has(std::int32_t pilotId, const std::optional<std::string>& nftKeyId) const {
    if (nftKeyId && nftKeyId->empty()) {
        const PilotData* entry = TryGet(pilotId);
        return entry != nullptr && entry->Lv > 0;
    }
    for (const auto& nft : NftPilotInfos)
        if (nft.pilotMasterId == pilotId && nft.level > 0 && nftKeyId && OrDefault(nft.nftId) == *nftKeyId) return true;
    return false;
}

// Counts ordinary pilots above level 0 and adds one for each NFT held, so a pilot owned in both
// forms counts twice: 4 owned entries and 2 NFTs give 6.
std::int32_t SessionData::PilotStructure::ObtainedPilotCount() const {
    const auto owned = std::count_if(Entries.begin(), Entries.end(), [](const PilotData& p) { return p.Lv > 0; });
    return static_cast<std::int32_t>(owned + static_cast<std::ptrdiff_t>(NftPilotInfos.size()));
}

bool SessionData::PilotStructure::HasNewOne() { return Prefs::HasNewNotice(NewNoticeType::Pilot); }

bool SessionData::PilotStructure::HasLevelUpAvailable() const {
    return std::any_of(Entries.begin(), Entries.end(), [](const PilotData& p) { return p.IsLevelUpEnabled(); });
}

bool SessionData::PilotStructure::PowerStone_HasItem(std::int32_t pilotId, std::int32_t powerStoneId) const {
    const PilotData* entry = TryGet(pilotId);
    const auto& table = Tables::PowerStone();
    const PowerStoneTableRow* row = table ? table->GetByID(powerStoneId) : nullptr;
    if (entry == nullptr || row == nullptr) return false;
    // The mask keeps the shift within 0 to 63, since shifting a 64-bit value by more is undefined.
    // With BitIndex 3 and a stored value of 8 (binary 1000), the shift leaves 1 and the stone is
    // owned.
    const unsigned bit = static_cast<unsigned>(row->BitIndex) & 63u;
    return ((static_cast<std::uint64_t>(entry->PowerStoneBitValue) >> bit) & 1u) != 0;
}

// An unknown pilot has collected nothing, but without a table there is no stone left to miss, so
// the answer is true. Stones whose ReleaseState is not 2 are not required.
bool SessionData::PilotStructure::PowerStone_AllCollected(std::int32_t pilotId) const {
    if (TryGet(pilotId) == nullptr) return false;
    const auto& table = Tables::PowerStone();
    if (!table) return true;
    for (const PowerStoneTableRow& row : table->Rows())
        if (row.ReleaseState == 2 && !PowerStone_HasItem(pilotId, row.ID)) return false;
    return true;
}

bool SessionData::PilotStructure::PowerStone_IsEquiped(std::int32_t pilotId, std::int32_t powerStoneId) const {
    const PilotData* entry = TryGet(pilotId);
    return entry != nullptr &&
           std::find(entry->PowerStones.begin(), entry->PowerStones.end(), powerStoneId) != entry->PowerStones.end();
}

std::int32_t SessionData::PilotStructure::PowerStone_GetPowerStoneId_BySlot(std::int32_t pilotId,
                                                                            std::int32_t slotNum) const {
    const PilotData* entry = TryGet(pilotId);
    // Slots run from 0 to 2; an unknown pilot or another slot number gives 0.
    if (entry == nullptr || slotNum < 0 || slotNum > 2) return 0;
    return entry->PowerStones[static_cast<std::size_t>(slotNum)];
}

SessionData::PilotStructure::OwnedType SessionData::PilotStructure::PowerStone_GetOwnedType(std::int32_t pilotId,
                                                                                            std::int32_t stoneId) const {
    // Equipped is tested first, so a stone in a slot reports Equiped whatever its ownership bit
    // says.
    if (PowerStone_IsEquiped(pilotId, stoneId)) return OwnedType::Equiped;
    return PowerStone_HasItem(pilotId, stoneId) ? OwnedType::Owned : OwnedType::NotOwned;
}

void SessionData::PilotStructure::Select(std::int32_t id, const std::optional<std::string>& nftKeyId) {
    SelectedNftId = nftKeyId;
    // An id without an entry or a table row falls back to 0, so the entries must be loaded before
    // a selection is applied. The NFT id is kept as given.
    SelectedID = (TryGet(id) != nullptr && PilotRow(id) != nullptr) ? id : 0;
    rk::Log::Info("[SessionData.Pilot.Select] SelectedID: {}, SelectedNftId:{}", SelectedID, OrDefault(SelectedNftId));
    // Comes last, so that both selection fields already hold their new values when the party
    // structure is told.
    Session().Team->UpdateOwnSelectedUnitChange();
}

// Refuses a pilot that is already held, which keeps ids unique in Entries. A new pilot with a
// table row also brings its default skin into the item structure.
bool SessionData::PilotStructure::TryAdd(const PilotData& pilot) {
    if (TryGet(pilot.Id) != nullptr) return false;
    Entries.push_back(pilot);
    if (const PilotTableRow* row = PilotRow(pilot.Id)) Session().Item->AddSkin(row->DefaultSkinId);
    return true;
}

// Replaces the owned bits and the three slots and nothing else, so level, points and skin stay as
// they were.
void SessionData::PilotStructure::PowerStone_RefreshData(std::int32_t pilotId, const PilotBaseInfo& info) {
    PilotData* entry = TryGet(pilotId);
    if (entry == nullptr) return;
    entry->PowerStoneBitValue = info.PowerStoneBitValue;
    entry->PowerStones = {info.PowerStoneMasterID_1, info.PowerStoneMasterID_2, info.PowerStoneMasterID_3};
}

// Merges the records into Entries: pilots that the map does not name stay untouched, and those
// without a base record, a table row or a release are skipped.
void SessionData::PilotStructure::SetFromInformation(
    const rk::proto::WireMap<std::int32_t, std::optional<PilotFullInfo>>& pilots, bool markNew) {
    const auto& init = Tables::UserInit();
    const UserInitTableRow* starterRow = init ? UserInitTableExtension::StartingPilot(*init) : nullptr;
    // Without a starter row the id is 0.
    const std::int32_t starter = starterRow ? starterRow->SubType : 0;
    std::vector<std::int32_t> fresh;
    for (const auto& [key, full] : pilots) {
        if (!full || !full->pilotBaseInfo) continue;
        const PilotBaseInfo& base = *full->pilotBaseInfo;
        const PilotTableRow* row = PilotRow(base.PilotMasterID);
        if (row == nullptr || row->ReleaseState == 0) continue;
        PilotData* existing = TryGet(base.PilotMasterID);
        PilotData made(base.PilotMasterID);
        // The reference leads to the held entry when there is one, which is then updated in place,
        // and otherwise to the temporary. The temporary must be filled before TryAdd, because that
        // stores a copy.
        PilotData& pilot = existing ? *existing : made;
        SetPilotBaseInfo(pilot, base);
        const PilotPlayLogInfo& log = OrDefault(full->pilotPlayLogInfo);
        pilot.KillCount = log.KillCount;
        pilot.TrophyRewardStep = log.RewardStep;
        pilot.HighestTrophy = log.TrophyCount;
        pilot.WinCount = log.WinningCount;
        pilot.PlayCount = log.GamePlayCount;
        // A locked pilot whose points have reached the price: with AcquirePiecesPilot at 30, level
        // 0 and EXP 30 qualify, while EXP 29 or level 1 does not.
        const bool unlockable = pilot.Lv == 0 && base.EXP >= row->AcquirePiecesPilot;
        if (!existing) TryAdd(pilot);
        // The starting pilot and the first rakmoor get no new mark, even when they could be
        // unlocked.
        if (unlockable && base.PilotMasterID != starter && base.PilotMasterID != Constants::FirstRakmoorId)
            fresh.push_back(base.PilotMasterID);
    }
    if (markNew && !fresh.empty()) Prefs::AddNewNotice(NewNoticeType::Pilot, fresh);
}

void SessionData::PilotStructure::OnInitialize() {
    Follow(&PilotStructure::OnLoginRes);
    Follow(&PilotStructure::OnReconnectRes);
    Follow(&PilotStructure::OnChangePilotInfoSig);
    Follow(&PilotStructure::OnChangeEmptySelectPilotSig);
    Follow(&PilotStructure::OnSyncNftPilotsSig);
    Follow(&PilotStructure::OnPilotLevelUpRes);
}

// Ends with Select because that checks the id against Entries, which SetFromInformation has to
// fill first. On an error code the entries and the selection stay as they were.
void SessionData::PilotStructure::ApplySnapshot(MsgErrorCode code, const std::optional<PlayerInfo>& info, bool markNew) {
    if (!info) return;
    // The NFT pilots are taken from any reply that carries a snapshot, whatever its code.
    NftPilotInfos.clear();
    for (const auto& nft : OrDefault(info->nftPilots))
        if (nft) NftPilotInfos.push_back(*nft);
    if (code != MsgErrorCode::Success) return;
    SetFromInformation(OrDefault(info->pilots), markNew);
    Select(info->selectedPilotMasterID, info->selectedNftPilotKeyId);
}

// Login passes false, so pilots that can be unlocked at sign-in are not marked as new; a reconnect
// marks them.
void SessionData::PilotStructure::OnLoginRes(const C2G::LoginRes& res) { ApplySnapshot(res.errorCode, res.playerInfo, false); }
void SessionData::PilotStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    ApplySnapshot(res.errorCode, res.playerInfo, true);
}
void SessionData::PilotStructure::OnChangePilotInfoSig(const C2G::ChangePilotInfoSig& sig) {
    SetFromInformation(OrDefault(sig.pilots), true);
}
void SessionData::PilotStructure::OnChangeEmptySelectPilotSig(const C2G::ChangeEmptySelectPilotSig& sig) {
    Select(sig.selectedPilotMasterID, sig.selectedNftPilotKeyId);
}

void SessionData::PilotStructure::OnSyncNftPilotsSig(const C2G::SyncNftPilotsSig& sig) {
    const auto& updates = OrDefault(sig.addOrUpdates);
    const auto& deletes = OrDefault(sig.deletes);
    // Matches NFTs that are deleted as well as those about to be updated. Updated ones are taken
    // out here and appended again below, so none is held twice. With A, B and C held, deleting B
    // and updating C and D leaves A, C, D.
    auto removed = [&](const C2G::PNftPilotInfo& nft) {
        const std::string_view key = OrDefault(nft.nftId);
        for (const auto& d : deletes)
            if (OrDefault(d) == key) return true;
        for (const auto& u : updates)
            if (u && OrDefault(u->nftId) == key) return true;
        return false;
    };
    std::erase_if(NftPilotInfos, removed);
    for (const auto& u : updates)
        if (u) NftPilotInfos.push_back(*u);
    rk::Log::Info("[SyncNftPilotsSig] {}, {}", sig.selectedPilotMasterID, OrDefault(sig.selectedNftPilotKeyId));
    Select(sig.selectedPilotMasterID, sig.selectedNftPilotKeyId);
    // Raised after the list and the selection are both in step, so listeners read the synced
    // state.
    OnSyncNftInfoComplete.Invoke();
}

// Apart from the authorization case, the records in the reply decide what changes, not its code.
// The NFT part and the ordinary part are applied one after the other, and either may be absent.
void SessionData::PilotStructure::OnPilotLevelUpRes(const C2G::PilotLevelUpRes& res) {
    if (res.errorCode == MsgErrorCode::DUNMOTH_NEED_AUTHORIZATION) {
        PilotDunmothCalls::PreDunmothAuthRequest(false);
        return;
    }
    if (res.nftPilotInfo) {
        const C2G::PNftPilotInfo& reply = *res.nftPilotInfo;
        for (auto& nft : NftPilotInfos) {
            if (OrDefault(nft.nftId) != OrDefault(reply.nftId)) continue;
            // Leaves the whole method, not just the loop, so for an unreleased pilot the base
            // record is not applied either.
            if (!IsReleasedPilot(nft.pilotMasterId)) return;
            nft.level = reply.level;
            nft.basePoint = reply.basePoint;
            nft.extraPoint = reply.extraPoint;
            nft.ascensionLevel = reply.ascensionLevel;
            break;
        }
    }
    if (!res.pilotBaseInfo) return;
    const PilotBaseInfo& base = *res.pilotBaseInfo;
    // A held entry takes just level and points and keeps its trophies, skin and stones. A pilot
    // not yet held is built from the reply and added, provided that it is released.
    if (PilotData* entry = TryGet(base.PilotMasterID)) {
        entry->Lv = base.Level;
        entry->Point = base.EXP;
    } else if (IsReleasedPilot(base.PilotMasterID)) {
        PilotData pilot(base.PilotMasterID);
        pilot.Lv = base.Level;
        pilot.Point = base.EXP;
        pilot.Trophy = base.Trophy;
        pilot.PowerStoneBitValue = base.PowerStoneBitValue;
        TryAdd(pilot);
    }
}

// ---- requests ---------------------------------------------------------------------------

void SessionData::PilotStructure::ExchangePowershot(std::int32_t pilotId, const std::optional<std::string>& nftId) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::PilotExchangePowetshotReq req;
    req.pilotMasterID = pilotId;
    req.nftKeyId = nftId;
    // The weak reference lets a reply that arrives after the structure is gone be dropped instead
    // of touching freed memory.
    std::weak_ptr<PilotStructure> self = Self<PilotStructure>();
    NetworkManagerExtensions::SendWithBlocking<C2G::PilotExchangePowetshotRes>(
        *net, req, [self, pilotId](const C2G::PilotExchangePowetshotRes& res) {
            if (auto s = self.lock()) s->OnExchangePowershotRes(pilotId, res);
        });
}

void SessionData::PilotStructure::OnExchangePowershotRes(std::int32_t pilotId, const C2G::PilotExchangePowetshotRes& res) {
    PilotData* entry = TryGet(pilotId);
    if (!IsReleasedPilot(pilotId) || entry == nullptr || !res.pilotBaseInfo) return;
    // The points are stored before the event, so listeners see the new balance, and the reward
    // popups start after them.
    entry->Point = res.pilotBaseInfo->EXP;
    OnPowershotExchange.Invoke();
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
}

void SessionData::PilotStructure::RequestPreMint(std::int32_t pilotId, bool isRetry, std::function<void(bool)> callback) {
    rk::Log::Info("RequestPreMint");
    NetworkManager* net = NetworkManager::Instance();
    // Without a network manager nothing is sent and the callback is not called.
    if (net == nullptr) return;
    C2G::PreMintReq req;
    req.pilotMasterId = pilotId;
    req.isReTry = isRetry;
    std::weak_ptr<PilotStructure> self = Self<PilotStructure>();
    NetworkManagerExtensions::SendWithBlocking<C2G::PreMintRes>(
        *net, req, [self, pilotId, callback = std::move(callback)](const C2G::PreMintRes& res) {
            auto s = self.lock();
            // Once a reply is in, the callback runs on success and on failure alike; if the
            // structure has gone by then, it receives false.
            const bool ok = s && s->OnPreMintRes(pilotId, res);
            if (callback) callback(ok);
        });
}

// Returns whether the server accepted the request. Success is reported even when there is no entry
// or base record to update; each other code gives false after its own toast, connection call or
// log line.
bool SessionData::PilotStructure::OnPreMintRes(std::int32_t pilotId, const C2G::PreMintRes& res) {
    switch (res.errorCode) {
        case MsgErrorCode::Success:
            if (PilotData* entry = TryGet(pilotId); entry && res.pilotBaseInfo) SetPilotBaseInfo(*entry, *res.pilotBaseInfo);
            return true;
        case MsgErrorCode::DUNMOTH_NEED_AUTHORIZATION:
        case MsgErrorCode::DUNMOTH_NOT_CONNECTED_USER: PilotDunmothCalls::EstablishDunmothConnection(); return false;
        case MsgErrorCode::PREMINT_DIFFERENT_TRY_DUNMOTH_USER:
            AccountPopups().ShowToast(std::string(PreMintDifferentUserToast), 2.0f, false);
            return false;
        case MsgErrorCode::PREMINT_FAILED_ALREADY_ANOTHER_PILOT_PREMINTING:
            AccountPopups().ShowToast(std::string(PreMintAnotherPilotToast), 2.0f, false);
            return false;
        case MsgErrorCode::PREMINT_FAILED_NEED_EMBEDDED_WALLET:
            AccountPopups().ShowToast(Strings::Get("Awakening_ToastMsg_Fail_NoWallet"), 2.0f, false);
            return false;
        default: rk::Log::Error("ServerError : {}", rk::EnumToString(res.errorCode)); return false;
    }
}

void SessionData::PilotStructure::PowerStone_Equip(std::int32_t pilotId, std::int32_t powerStoneId, std::int32_t slotNum,
                                                   std::function<void()> callback) {
    const PilotData* entry = TryGet(pilotId);
    NetworkManager* net = NetworkManager::Instance();
    if (entry == nullptr || net == nullptr) return;
    // The request carries all three slots, so it starts from the current stones and changes one:
    // {5, 0, 9} with stone 7 for slot 1 sends 5, 7, 9. A slot outside 0 to 2 sends the current set
    // again. The copy leaves the entry unchanged until the server replies.
    std::array<std::int32_t, 3> stones = entry->PowerStones;
    if (slotNum >= 0 && slotNum <= 2) stones[static_cast<std::size_t>(slotNum)] = powerStoneId;
    C2G::PowerStoneEquipReq req;
    req.pilotMasterID = pilotId;
    req.powerStoneMasterID1 = stones[0];
    req.powerStoneMasterID2 = stones[1];
    req.powerStoneMasterID3 = stones[2];
    std::weak_ptr<PilotStructure> self = Self<PilotStructure>();
    NetworkManagerExtensions::SendWithBlocking<C2G::PowerStoneEquipRes>(
        *net, req, [self, pilotId, callback = std::move(callback)](const C2G::PowerStoneEquipRes& res) {
            auto s = self.lock();
            // The callback runs on success alone, and after the entry has its new stones.
            if (s && s->OnPowerStoneRes(pilotId, res.errorCode, res.pilotBaseInfo, false, nullptr) && callback) callback();
        });
}

// Shares its reply handling with PowerStone_Equip; the extra pointer to the reply gives the
// handler the rewards to show and is used just during that call.
void SessionData::PilotStructure::PowerStone_Gacha(std::int32_t unitId, const std::optional<std::string>& nftId,
                                                   std::function<void()> callback) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::PowerStoneGachaReq req;
    req.pilotMasterID = unitId;
    req.nftKeyId = nftId;
    std::weak_ptr<PilotStructure> self = Self<PilotStructure>();
    NetworkManagerExtensions::SendWithBlocking<C2G::PowerStoneGachaRes>(
        *net, req, [self, unitId, callback = std::move(callback)](const C2G::PowerStoneGachaRes& res) {
            auto s = self.lock();
            if (s && s->OnPowerStoneRes(unitId, res.errorCode, res.pilotBaseInfo, true, &res) && callback) callback();
        });
}

bool SessionData::PilotStructure::OnPowerStoneRes(std::int32_t pilotId, MsgErrorCode code,
                                                  const std::optional<PilotBaseInfo>& info, bool isGacha,
                                                  const C2G::PowerStoneGachaRes* gacha) {
    // Must come before the general error test, or a full collection would show the error popup
    // instead of the toast.
    if (isGacha && code == MsgErrorCode::POWERSTONE_NOT_PILOT_CANDIDATE) {
        AccountPopups().ShowToast(Strings::Get("PowerStone_Toast_CollectedAll"), 2.0f, false);
        return false;
    }
    if (code != MsgErrorCode::Success) {
        AccountPopups().ShowCommonPopup(Strings::Get("Error_Popup_Title"), rk::EnumToString(code));
        return false;
    }
    // The stones are refreshed before the reward popups start, and before the caller's callback,
    // which waits for the true returned below.
    if (info) PowerStone_RefreshData(pilotId, *info);
    if (isGacha && gacha != nullptr) ItemStructure::PlayRewardReceivingSequence(OrDefault(gacha->finalDeltas));
    return true;
}
