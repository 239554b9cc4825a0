#pragma once
// The owned cosmetics (skins, profile icons, poster frames, badges, kill markers), the selected
// ones, the profile images of the linked account, the new-item marks of granted cosmetics, and
// the reward receiving sequence through which every granted reward is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "client/User/AccountPopups.h"
#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "platform/engine/Routine.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/CollectibleImage.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/Profile.h"

// Reward deltas per granted item, as the granting replies carry them (finalDeltas).
using RewardDeltaMap = rk::proto::WireMap<std::int32_t, std::optional<RewardDeltas>>;

class SessionData::ItemStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Item"; }

    std::vector<std::int32_t> UnitSkins;
    std::vector<std::int32_t> ProfileIcons;
    std::vector<std::int32_t> Frames;
    std::vector<std::int32_t> Badges;
    std::vector<std::int32_t> KillMarkers;
    std::int32_t SelectedProfileIconID = 0;
    std::int32_t SelectedKillmarkerIndex = 0;  // ids, not indexes
    std::int32_t SelectedFrameIndex = 0;
    std::int32_t SelectedBadgeIndex = 0;
    std::string SelectedStickerUrl;
    std::string SelectedPatternUrl;
    std::string SelectedFramePatterUrl;
    std::vector<C2G::PNftImageRaw> NftImages;
    rk::Event<> OnGetNftImages;

    std::vector<std::int32_t> PilotSkins() const;
    std::vector<std::int32_t> RobotSkins() const;
    bool HasSkin(std::int32_t skinId) const;
    bool HasFrame(std::int32_t frameId) const;
    bool HasBadge(std::int32_t badgeId) const;
    bool HasProfileIcon(std::int32_t iconId) const;
    bool HasKillmarker(std::int32_t killmarkerId) const;
    static bool HasNewPilotSkin();
    static bool HasNewRobotSkin();
    static bool HasNewFrame();
    static bool HasNewBadge();
    static bool HasNewKillmarker();
    static bool HasNewPilotSkin(std::int32_t skinId);
    static bool HasNewRobotSkin(std::int32_t skinId);
    static bool HasNewFrame(std::int32_t frameId);
    static bool HasNewBadge(std::int32_t badgeId);
    static bool HasNewKillmarker(std::int32_t killmarkerId);
    static bool HasNewPilotSkin(const std::vector<std::int32_t>& skinIds);
    static bool HasNewRobotSkin(const std::vector<std::int32_t>& skinIds);

    // False when owned already, without a table row or unreleased; else appended.
    bool AddSkin(std::int32_t skinId);
    bool AddFrame(std::int32_t frameId);
    bool AddBadge(std::int32_t badgeId);
    bool AddKillmarker(std::int32_t killmarkerId);
    void AddProfileIcon(std::int32_t iconId);
    // Selects an owned kill marker; otherwise (logged) the first owned one, 0 when none is owned.
    void SelectKillmarker(std::int32_t killmarkerId);

    // One reward popup per item, one after the other, on the routine host; the first opens at
    // once. A popup that cannot be shown skips its item (logged). Returns the routine's handle
    // (empty when the host cannot be made).
    static engine::RoutineHandle PlayRewardReceivingSequence(const RewardDeltaMap& rewardDeltas);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void ApplySnapshot(MsgErrorCode code, const std::optional<PlayerInfo>& info);
    void OnChangeSkinSig(const C2G::ChangeSkinSig& sig);
    void OnChangeProfileIconSig(const C2G::ChangeProfileIconSig& sig);
    void OnChangeFrameSig(const C2G::ChangeFrameSig& sig);
    void OnChangeBadgeSig(const C2G::ChangeBadgeSig& sig);
    void OnChangeKillMarkerSig(const C2G::ChangeKillMarkerSig& sig);
    void OnChangeEmoticonSig(const C2G::ChangeEmoticonSig& sig);
    void OnGetNftImageRawCollectionsRes(const C2G::GetNftImageRawCollectionsRes& res);
    void OnSyncNftImageToProfile(const C2G::SyncNftImageToProfile& sig);
    void OnSetNftImageToProfileRes(const C2G::SetNftImageToProfileRes& res);
    void OnSelectProfileIconRes(const C2G::SelectProfileIconRes& res);

    std::vector<std::int32_t> addedIds;
    std::vector<std::int32_t> addedIdsSecond;
};
