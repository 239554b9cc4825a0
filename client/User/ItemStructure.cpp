/*
 * Tracks which cosmetic items the player owns and which are selected. A successful login or
 * reconnect replaces the id lists from the player record without marking anything as new; later
 * change messages add released ids and record notices in Prefs for those really added. addedIds
 * and addedIdsSecond are working lists shared by the change handlers, so each handler clears what
 * it uses before filling it. Emoticons are stored in EmoticonStructure, though their change
 * message is handled here. Reward popups run apart from this state, as a coroutine that shows one
 * box after another.
 */
#include "client/User/ItemStructure.h"

#include <algorithm>

#include "client/RakmoorsCore/CoroutineUtility.h"
#include "client/System/Prefs.h"
#include "client/User/EmoticonStructure.h"
#include "platform/base/Log.h"
#include "protocol/records/RecordAccess.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Gives null also while the table is not loaded, so callers need a single test. The row belongs to
// the table, so the pointer must not be kept beyond the table's life.
template <typename Table>
const typename Table::Row* RowOf(const std::shared_ptr<const Table>& table, std::int32_t id) {
    return table ? (*table)[id] : nullptr;
}

bool IsPilotUnit(std::int32_t unitId) { return RowOf(Tables::Pilot(), unitId) != nullptr; }
bool IsRobotUnit(std::int32_t unitId) {
    const RobotTableRow* row = nullptr;
    return Tables::Robot() && Tables::Robot()->TryGetByUnitId(unitId, row);
}

// Adds the id to the list when its row exists, is released and the id is new.
template <typename Row>
bool AddReleased(std::vector<std::int32_t>& list, const Row* row, std::int32_t id) {
    // The null test has to precede the read of ReleaseState. With 4 and 7 in the list, id 7
    // returns false, while a released id 9 is appended and returns true, so only 9 leads to a
    // notice.
    if (row == nullptr || row->ReleaseState == 0 || Contains(list, id)) return false;
    list.push_back(id);
    return true;
}

// Handlers call this even when nothing was added; the test keeps an empty list from reaching
// Prefs.
void Mark(NewNoticeType kind, const std::vector<std::int32_t>& ids) {
    if (!ids.empty()) Prefs::AddNewNotice(kind, ids);
}

// The vector keeps the iteration order of the set.
template <typename Set>
std::vector<std::int32_t> ListOf(const Set& set) {
    return std::vector<std::int32_t>(set.begin(), set.end());
}

// The map is taken by value because the coroutine goes on after its caller has returned, when the
// reply that held the map may be gone.
engine::Routine RewardSequence(RewardDeltaMap rewardDeltas) {
    for (const auto& [itemId, deltas] : rewardDeltas) {
        std::shared_ptr<IBoxOpenPopup> popup;
        // Only the opening is guarded: a popup that cannot be shown is logged, and the loop goes
        // on with the next item.
        try {
            popup = AccountPopups().ShowBoxOpenPopup();
        } catch (const std::exception& e) {
            rk::Log::Error("[SessionData.Item.PlayRewardReceivingSequence] the reward popup of item {} cannot be shown: {}",
                           itemId, e.what());
            continue;
        }
        if (!popup) continue;
        popup->ClaimRewards(itemId, OrDefault(deltas));
        // popup lives in the coroutine frame across the suspension, so this pointer stays valid
        // while the condition is being checked.
        const std::shared_ptr<IBoxOpenPopup>* shown = &popup;
        // The next box waits for the result of this one, so the popups follow each other instead
        // of opening together.
        co_await engine::WaitUntil([shown] { return (*shown)->HasResult(); });
    }
}

}  // namespace

// Owned ids without a skin row, or whose unit is not a pilot, are left out; the order of UnitSkins
// is kept.
std::vector<std::int32_t> SessionData::ItemStructure::PilotSkins() const {
    std::vector<std::int32_t> out;
    for (std::int32_t id : UnitSkins)
        if (const SkinTableRow* row = RowOf(Tables::Skin(), id); row && IsPilotUnit(row->UnitId)) out.push_back(id);
    return out;
}

std::vector<std::int32_t> SessionData::ItemStructure::RobotSkins() const {
    std::vector<std::int32_t> out;
    for (std::int32_t id : UnitSkins)
        if (const SkinTableRow* row = RowOf(Tables::Skin(), id); row && IsRobotUnit(row->UnitId)) out.push_back(id);
    return out;
}

// Asks for a table row as well as ownership, because ApplySnapshot stores ids without looking them
// up. If a snapshot brings id 50 and the skin table has no row 50, UnitSkins contains it but this
// returns false.
bool SessionData::ItemStructure::HasSkin(std::int32_t id) const { return RowOf(Tables::Skin(), id) && Contains(UnitSkins, id); }
bool SessionData::ItemStructure::HasFrame(std::int32_t id) const { return RowOf(Tables::Frame(), id) && Contains(Frames, id); }
bool SessionData::ItemStructure::HasBadge(std::int32_t id) const { return RowOf(Tables::Badge(), id) && Contains(Badges, id); }
// Ownership alone decides here and for kill markers; no table row is needed.
bool SessionData::ItemStructure::HasProfileIcon(std::int32_t id) const { return Contains(ProfileIcons, id); }
bool SessionData::ItemStructure::HasKillmarker(std::int32_t id) const { return Contains(KillMarkers, id); }

// The answers of this group come from the notices in Prefs, not from the owned lists, so an item
// can be owned without counting as new.
bool SessionData::ItemStructure::HasNewPilotSkin() { return Prefs::HasNewNotice(NewNoticeType::PilotSkin); }
bool SessionData::ItemStructure::HasNewRobotSkin() { return Prefs::HasNewNotice(NewNoticeType::RobotSkin); }
bool SessionData::ItemStructure::HasNewFrame() { return Prefs::HasNewNotice(NewNoticeType::Frame); }
bool SessionData::ItemStructure::HasNewBadge() { return Prefs::HasNewNotice(NewNoticeType::Badge); }
bool SessionData::ItemStructure::HasNewKillmarker() { return Prefs::HasNewNotice(NewNoticeType::Killmarker); }
bool SessionData::ItemStructure::HasNewPilotSkin(std::int32_t id) { return Prefs::HasNewNotice(NewNoticeType::PilotSkin, id); }
bool SessionData::ItemStructure::HasNewRobotSkin(std::int32_t id) { return Prefs::HasNewNotice(NewNoticeType::RobotSkin, id); }
bool SessionData::ItemStructure::HasNewFrame(std::int32_t id) { return Prefs::HasNewNotice(NewNoticeType::Frame, id); }
bool SessionData::ItemStructure::HasNewBadge(std::int32_t id) { return Prefs::HasNewNotice(NewNoticeType::Badge, id); }
bool SessionData::ItemStructure::HasNewKillmarker(std::int32_t id) {
    return Prefs::HasNewNotice(NewNoticeType::Killmarker, id);
}
bool SessionData::ItemStructure::HasNewPilotSkin(const std::vector<std::int32_t>& ids) {
    return Prefs::HasNewNotice(NewNoticeType::PilotSkin, ids);
}
bool SessionData::ItemStructure::HasNewRobotSkin(const std::vector<std::int32_t>& ids) {
    return Prefs::HasNewNotice(NewNoticeType::RobotSkin, ids);
}

// True only when the list grew; the change handlers rely on that to mark just the additions.
bool SessionData::ItemStructure::AddSkin(std::int32_t id) { return AddReleased(UnitSkins, RowOf(Tables::Skin(), id), id); }
bool SessionData::ItemStructure::AddFrame(std::int32_t id) { return AddReleased(Frames, RowOf(Tables::Frame(), id), id); }
bool SessionData::ItemStructure::AddBadge(std::int32_t id) { return AddReleased(Badges, RowOf(Tables::Badge(), id), id); }
bool SessionData::ItemStructure::AddKillmarker(std::int32_t id) {
    return AddReleased(KillMarkers, RowOf(Tables::KillMarker(), id), id);
}
// The result is dropped because no notice is recorded for profile icons.
void SessionData::ItemStructure::AddProfileIcon(std::int32_t id) {
    AddReleased(ProfileIcons, RowOf(Tables::ProfileIcon(), id), id);
}

// The stored value is an id, not a position. With 7 and 9 owned, selecting 9 stores 9, selecting 8
// logs a warning and stores 7, and with nothing owned the result is 0.
void SessionData::ItemStructure::SelectKillmarker(std::int32_t id) {
    if (Contains(KillMarkers, id)) {
        SelectedKillmarkerIndex = id;
        return;
    }
    rk::Log::Warning("미보유 킬 마커입니다. 기본값이 대신 선택됩니다.");
    SelectedKillmarkerIndex = KillMarkers.empty() ? 0 : KillMarkers.front();
}

// An empty map starts no coroutine and gives an empty handle. Callers may ignore the handle, as
// the exploration completion does.
engine::RoutineHandle SessionData::ItemStructure::PlayRewardReceivingSequence(const RewardDeltaMap& rewardDeltas) {
    if (rewardDeltas.empty()) return {};
    return CoroutineUtility::Start(RewardSequence(rewardDeltas), "RewardReceivingSequence");
}

void SessionData::ItemStructure::OnInitialize() {
    Follow(&ItemStructure::OnLoginRes);
    Follow(&ItemStructure::OnReconnectRes);
    Follow(&ItemStructure::OnChangeSkinSig);
    Follow(&ItemStructure::OnChangeProfileIconSig);
    Follow(&ItemStructure::OnChangeFrameSig);
    Follow(&ItemStructure::OnChangeBadgeSig);
    Follow(&ItemStructure::OnChangeKillMarkerSig);
    Follow(&ItemStructure::OnChangeEmoticonSig);
    Follow(&ItemStructure::OnGetNftImageRawCollectionsRes);
    Follow(&ItemStructure::OnSyncNftImageToProfile);
    Follow(&ItemStructure::OnSetNftImageToProfileRes);
    Follow(&ItemStructure::OnSelectProfileIconRes);
}

void SessionData::ItemStructure::OnLoginRes(const C2G::LoginRes& res) { ApplySnapshot(res.errorCode, res.playerInfo); }
void SessionData::ItemStructure::OnReconnectRes(const C2G::ReconnectRes& res) { ApplySnapshot(res.errorCode, res.playerInfo); }

// A failed reply or one without player info leaves the state as it was. Otherwise the lists are
// replaced, not merged, so an item missing from the new record is no longer owned.
void SessionData::ItemStructure::ApplySnapshot(MsgErrorCode code, const std::optional<PlayerInfo>& info) {
    if (code != MsgErrorCode::Success || !info) return;
    UnitSkins = ListOf(OrDefault(info->skinMasterIDs));
    ProfileIcons = ListOf(OrDefault(info->profileIconMasterIDs));
    Frames = ListOf(OrDefault(info->frameMasterIDs));
    Badges = ListOf(OrDefault(info->badgeMasterIDs));
    KillMarkers = ListOf(OrDefault(info->KillMarkerMasterIDs));
    SelectedFrameIndex = info->selectedFrameMasterID;
    SelectedBadgeIndex = info->selectedBadgeMasterID;
    SelectedProfileIconID = info->selectedProfileIconMasterID;
    SelectedStickerUrl = OrDefault(info->selectedStickerUrl);
    SelectedPatternUrl = OrDefault(info->selectedPatternUrl);
    SelectedFramePatterUrl = OrDefault(info->selectedPatternFrameUrl);
    rk::Log::Debug("[OnPlayerInfo] Equipped:: Sticker.Url:: {}, Pattern.Url:: {}", SelectedStickerUrl, SelectedPatternUrl);
    // Must come after KillMarkers is filled: the id is checked against that list, and against an
    // outdated one an owned marker could be swapped for the fallback. The other selections are
    // stored as received, without such a check.
    SelectKillmarker(info->selectedKillMarkerMasterID);
}

void SessionData::ItemStructure::OnChangeSkinSig(const C2G::ChangeSkinSig& sig) {
    addedIds.clear();
    addedIdsSecond.clear();
    for (std::int32_t id : OrDefault(sig.skinMasterIDs)) {
        if (!AddSkin(id)) continue;
        // AddSkin has just returned true, which requires a row, so skin needs no null test.
        const SkinTableRow* skin = RowOf(Tables::Skin(), id);
        // The unit's default skin from its own row; a skin of a unit without a row is owned
        // but not marked.
        if (const PilotTableRow* pilot = RowOf(Tables::Pilot(), skin->UnitId)) {
            // A default skin becomes owned without a notice. If a pilot's DefaultSkinId is 100 and
            // the message brings 100 and 101, both are added but only 101 is marked.
            if (pilot->DefaultSkinId != id) addedIds.push_back(id);
        } else if (const RobotTableRow* robot = RowOf(Tables::Robot(), skin->UnitId)) {
            if (robot->DefaultSkinId != id) addedIdsSecond.push_back(id);
        }
    }
    // Pilot and robot skins are separate notice kinds, hence the two working lists.
    Mark(NewNoticeType::PilotSkin, addedIds);
    Mark(NewNoticeType::RobotSkin, addedIdsSecond);
}

void SessionData::ItemStructure::OnChangeProfileIconSig(const C2G::ChangeProfileIconSig& sig) {
    for (std::int32_t id : OrDefault(sig.profileIconMasterIDs)) AddProfileIcon(id);
}

void SessionData::ItemStructure::OnChangeFrameSig(const C2G::ChangeFrameSig& sig) {
    addedIds.clear();
    for (std::int32_t id : OrDefault(sig.frameMasterIDs))
        if (AddFrame(id)) addedIds.push_back(id);
    // Written once after the loop with all new ids, instead of once for each id.
    Mark(NewNoticeType::Frame, addedIds);
}

void SessionData::ItemStructure::OnChangeBadgeSig(const C2G::ChangeBadgeSig& sig) {
    addedIds.clear();
    for (std::int32_t id : OrDefault(sig.badgeMasterIDs))
        if (AddBadge(id)) addedIds.push_back(id);
    Mark(NewNoticeType::Badge, addedIds);
}

void SessionData::ItemStructure::OnChangeKillMarkerSig(const C2G::ChangeKillMarkerSig& sig) {
    addedIds.clear();
    for (std::int32_t id : OrDefault(sig.killMarkerMasterIDs))
        if (AddKillmarker(id)) addedIds.push_back(id);
    Mark(NewNoticeType::Killmarker, addedIds);
}

void SessionData::ItemStructure::OnChangeEmoticonSig(const C2G::ChangeEmoticonSig& sig) {
    addedIds.clear();
    EmoticonStructure& emoticons = *Session().Emoticon;
    for (const auto& [id, bits] : OrDefault(sig.emoticonMasterIDs)) {
        EmoticonStructure::EmoticonInfo owned;
        // An emoticon already held keeps its stored bits and is not announced again; owned only
        // receives the lookup result.
        if (emoticons.TryGet(id, owned)) continue;
        const EmoticonTableRow* row = RowOf(Tables::Emoticon(), id);
        // The same release rule as in AddReleased, written out because emoticons are stored with
        // their bits and not in a plain id list.
        if (row == nullptr || row->ReleaseState == 0) continue;
        emoticons.Add(id, bits);
        addedIds.push_back(id);
    }
    Mark(NewNoticeType::Emoticon, addedIds);
}

// On failure the images fetched earlier stay and no event is raised.
void SessionData::ItemStructure::OnGetNftImageRawCollectionsRes(const C2G::GetNftImageRawCollectionsRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        rk::Log::Warning("[SessionData.Item.GetNftImageRawCollectionsRes] {}", rk::EnumToString(res.errorCode));
        return;
    }
    // The reply replaces the collection. The event follows the refill, so its listeners see the
    // complete list.
    NftImages.clear();
    for (const auto& image : OrDefault(res.images))
        if (image) NftImages.push_back(*image);
    OnGetNftImages.Invoke();
}

// An absent URL overwrites the stored one, so the message has to carry all three values for them
// to be kept.
void SessionData::ItemStructure::OnSyncNftImageToProfile(const C2G::SyncNftImageToProfile& sig) {
    SelectedStickerUrl = OrDefault(sig.selectedStickerUrl);
    SelectedPatternUrl = OrDefault(sig.selectedPatternUrl);
    SelectedFramePatterUrl = OrDefault(sig.selectedPatternFrameUrl);
}

// SelectedFramePatterUrl is left alone here; the player record and the sync message set it.
void SessionData::ItemStructure::OnSetNftImageToProfileRes(const C2G::SetNftImageToProfileRes& res) {
    SelectedStickerUrl = OrDefault(res.selectedStickerUrl);
    SelectedPatternUrl = OrDefault(res.selectedPatternUrl);
}

// A refused selection keeps the former icon. FriendStructure::GetMyselfInfo reads this id when it
// builds the player's own entry.
void SessionData::ItemStructure::OnSelectProfileIconRes(const C2G::SelectProfileIconRes& res) {
    if (res.errorCode == MsgErrorCode::Success) SelectedProfileIconID = res.selectedProfileIconMasterID;
}
