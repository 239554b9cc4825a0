/*
 * Drives the panel for watching another character in a running match and builds the two room
 * events sent when the viewer leaves. On update it takes the entity IngameController currently
 * follows, decides whether the target arrows show, and refills name, skills and counters. Verified
 * frames decide the arrows and the statistics, while the readout comes from the predicted frame.
 * The rank text follows the result data instead, subscribed while the panel is enabled. Leaving
 * sends statistics, then the leave event, may ask the server for a move, and ends in the reward
 * state.
 */
#include "client/Game/UI/DefeatWatchPanel.h"

#include <fmt/format.h>

#include "client/Game/IngameCamera.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/TarvelManager.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Sprites.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Matchmaking.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/PlayerSkills.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace spectating {

// Writes the counts in index order without spaces, so {3, 0, 1, 2} becomes "3,0,1,2". Zeros are
// kept because position is the only thing that tells the counts apart. The parameter is a
// reference to an array of exactly four, so an array of another length does not compile.
std::string JoinCounts(const std::int16_t (&counts)[4]) { return fmt::format("{},{},{},{}", counts[0], counts[1], counts[2], counts[3]); }

// A null player is accepted: a static default Player then supplies the counters, so the map has
// the same keys either way. Rank, team and UID are not read from the player, so the caller must
// pass values that fit it. The int16 counters must stay within that type's range to survive the
// narrowing.
room::Value StatisticsPayload(const Sim::Player* player, std::int32_t rank, std::int32_t team, std::int64_t playerUID) {
    static const Sim::Player empty{};
    const Sim::Player& p = player != nullptr ? *player : empty;
    // The widths of the wire types: int32, int64 and int16 values as the receivers read them.
    return room::Value(room::ValueMap{
        {"Rank", room::Value(static_cast<std::int32_t>(rank))},
        {"Team", room::Value(static_cast<std::int32_t>(team))},
        {"PlayerUID", room::Value(static_cast<std::int64_t>(playerUID))},
        {"KillCount", room::Value(static_cast<std::int16_t>(p.KillCount))},
        {"TotalDamage", room::Value(static_cast<std::int32_t>(p.TotalDamage))},
        {"TotalTakeDamage", room::Value(static_cast<std::int32_t>(p.TotalTakeDamage))},
        {"TotalGetCapsule", room::Value(static_cast<std::int16_t>(p.TotalGetHealKit))},
        {"UsedCapsuleCount", room::Value(static_cast<std::int16_t>(p.UsedHealkitCount))},
        {"BugerCount", room::Value(static_cast<std::int16_t>(p.BugerCount))},
        {"GainRobotPower", room::Value(JoinCounts(p.RobotPowerCount))},
        {"GainShield", room::Value(JoinCounts(p.ShieldCount))},
    });
}

room::Value LeavePayload(std::int64_t accountUID) { return room::Value(room::ValueMap{{"PlayerUID", room::Value(accountUID)}}); }

}  // namespace spectating

// Remap turns a reference into the source object's tree into its counterpart in the copy. A new
// reference field needs its own line here, or the clone would keep driving the source's widget.
void SpectatingPanel::OnCloned(const engine::CloneMap& map) {
    ExitButton = map.Remap(ExitButton);
    UserInfoPanel = map.Remap(UserInfoPanel);
    UserPilotIconImage = map.Remap(UserPilotIconImage);
    UserNameText = map.Remap(UserNameText);
    RankingInfoPanel = map.Remap(RankingInfoPanel);
    MyRankingText = map.Remap(MyRankingText);
    for (auto& d : SkillDisplays) d = map.Remap(d);
    ShieldIcon = map.Remap(ShieldIcon);
    HealKitCountText = map.Remap(HealKitCountText);
    KillCountText = map.Remap(KillCountText);
    TargetChangeLeftButton = map.Remap(TargetChangeLeftButton);
    TargetChangeRightButton = map.Remap(TargetChangeRightButton);
    ZoomOutButton = map.Remap(ZoomOutButton);
    ZoomInButton = map.Remap(ZoomInButton);
}

// Sets the default look first and takes parts of it back for round battles afterwards, so the
// order of these two steps matters.
void SpectatingPanel::OnStart() {
    if (RankingInfoPanel) RankingInfoPanel->SetActive(true);
    if (ExitButton) {
        ExitButton->GetGameObject().SetActive(true);
        DravoUIExtensions::SetListener(ExitButton->onClick, [this] { OnClick_ExitButton(); });
    }
    // This test runs only here. Without a verified frame, or without the RoundData singleton in
    // it, the ranking panel and the exit button stay visible.
    Sim::Frame* verified = nullptr;
    if (Utilities::GetOskamirRunnerVerifiedFrame(verified) && verified->TryGetSingleton<Sim::RoundData>() != nullptr) {
        // Round battles offer no early exit.
        if (RankingInfoPanel) RankingInfoPanel->SetActive(false);
        if (ExitButton) ExitButton->GetGameObject().SetActive(false);
    }
    // Looks the controller up at click time instead of capturing it, so a click while there is no
    // controller does nothing.
    auto change = [](DirectionType direction) {
        if (IngameController* controller = IngameController::Instance()) controller->SpectatingTargetChange(direction);
    };
    if (TargetChangeLeftButton) DravoUIExtensions::SetListener(TargetChangeLeftButton->onClick, [change] { change(DirectionType::Left); });
    if (TargetChangeRightButton) DravoUIExtensions::SetListener(TargetChangeRightButton->onClick, [change] { change(DirectionType::Right); });
    if (ZoomOutButton) DravoUIExtensions::SetListener(ZoomOutButton->onClick, [this] { ZoomOut(); });
    if (ZoomInButton) DravoUIExtensions::SetListener(ZoomInButton->onClick, [this] { ZoomIn(); });
}

// Swaps the two buttons so that only the opposite step is on offer, then forces the camera value.
// The swap happens even when no camera exists.
void SpectatingPanel::ZoomOut() {
    if (ZoomOutButton) ZoomOutButton->GetGameObject().SetActive(false);
    if (ZoomInButton) ZoomInButton->GetGameObject().SetActive(true);
    if (IngameCamera* camera = IngameCamera::Instance()) camera->SetForceFOV(14);
}

void SpectatingPanel::ZoomIn() {
    if (ZoomInButton) ZoomInButton->GetGameObject().SetActive(false);
    if (ZoomOutButton) ZoomOutButton->GetGameObject().SetActive(true);
    if (IngameCamera* camera = IngameCamera::Instance()) camera->SetForceFOV(-1);
}

// Subscribing alone would leave old content on screen until the next change, so the stored result
// and the current target are drawn at once. The handler captures this, and the token is what lets
// OnDisable remove it again.
void SpectatingPanel::OnEnable() {
    resultToken_ = IngameController::OnResultDataChanged.Subscribe([this](const IngameResultData& data) { UpdateMyRankPanel(data); });
    UpdateMyRankPanel(IngameController::ResultData);
    UpdateUserInfoPanel();
}

void SpectatingPanel::OnDisable() { IngameController::OnResultDataChanged.Unsubscribe(resultToken_); }

void SpectatingPanel::UpdateMyRankPanel(const IngameResultData& resultData) {
    if (MyRankingText) MyRankingText->SetText(std::to_string(resultData.Rank));
}

// Asks the atlas once per path and answers from the cache after that. A failed lookup returns null
// and is not stored, so the next call tries again. The key is the path without the atlas type, so
// a path has to mean the same picture in both atlases used here.
std::shared_ptr<engine::Sprite> SpectatingPanel::GetIcon(std::int32_t atlasType, const std::string& path) {
    const auto it = cachedSprites.find(path);
    if (it != cachedSprites.end()) return it->second;
    AtlasManager* atlases = AtlasManager::Instance();
    auto sprite = atlases != nullptr ? atlases->GetSpriteFromAtlasType(static_cast<AtlasManager::eAtlasTypes>(atlasType), path) : nullptr;
    if (sprite) cachedSprites.emplace(path, sprite);
    return sprite;
}

// OnUpdate calls this on each pass that clears its checks, which is why icons go through the
// GetIcon cache. Without a predicted frame or a controller it leaves the panel exactly as it was.
void SpectatingPanel::UpdateUserInfoPanel() {
    Sim::Frame* frame = nullptr;
    IngameController* controller = IngameController::Instance();
    if (!Utilities::GetOskamirRunnerPredictedFrame(frame) || controller == nullptr) return;
    const lockstep::EntityRef followed = controller->CurrentReference();
    Sim::Player* player = frame->TryGet<Sim::Player>(followed);
    const Sim::Character* character = frame->TryGet<Sim::Character>(followed);
    // Both components are required: an entity that still has its Player but no Character counts as
    // not found, and the panel is hidden below.
    const bool found = player != nullptr && character != nullptr;
    if (found) {
        const auto& pilots = Tables::Pilot();
        if (const PilotTableRow* row = pilots ? (*pilots)[static_cast<std::int32_t>(player->PilotType)] : nullptr)
            if (UserPilotIconImage) UserPilotIconImage->SetSprite(GetIcon(static_cast<std::int32_t>(AtlasManager::eAtlasTypes::UI_UnitSkin), row->Icon));
        const Sim::RuntimeConfig::Player* config = nullptr;
        // The call on the left of && fills config, so config is read only after it succeeded. A
        // failed lookup or an unset name writes an empty text, which keeps the previous target's
        // name from staying on screen.
        if (UserNameText) UserNameText->SetText(controller->TryGetRuntimePlayer(followed, config) && config ? config->Name.value_or("") : "");
        for (auto& display : SkillDisplays) {
            if (!display) continue;
            const Sim::CharacterSkill* skill = Sim::GetCharacterSkill(*player, display->FireState);
            const SkillTableRow* row = skill != nullptr ? Sim::GetRowWithFallback(*skill) : nullptr;
            // A slot is hidden when the player has no skill for its FireState or the skill has no
            // table row. The end of the loop shows it again once a later target has both.
            if (row == nullptr) {
                display->GetGameObject().SetActive(false);
                continue;
            }
            // The grade serves directly as the frame number, so grade 2 selects frame 2. At grade
            // 0 the frame is left as it was.
            if (skill->Grade > 0 && display->LevelFrame)
                if (auto* frames = display->LevelFrame->GetGameObject().GetComponent<ImageWithFrames>()) frames->SetFrame(skill->Grade);
            if (display->SkillIcon) display->SkillIcon->SetSprite(GetIcon(static_cast<std::int32_t>(AtlasManager::eAtlasTypes::UI_SkillIcon), row->SkillThum));
            display->GetGameObject().SetActive(true);
        }
        // Shows held against maximum, for example "2/5".
        if (HealKitCountText) HealKitCountText->SetText(fmt::format("{}/{}", player->HealKitCount, Sim::GetHealKitMaxCount(*player)));
        if (ShieldIcon) ShieldIcon->SetSprite(Sprites::ShieldIcon(player->ShieldLevel));
        if (KillCountText) KillCountText->SetText(std::to_string(player->KillCount));
    }
    // Also reached when nothing was found. The widgets then keep their old contents, but the panel
    // around them is hidden.
    if (UserInfoPanel) UserInfoPanel->SetActive(found);
}

// Each early return leaves the arrows and the readout in their last state, so a target that
// vanishes from the verified frame does not blank the panel from here.
void SpectatingPanel::OnUpdate() {
    Sim::Frame* verified = nullptr;
    IngameController* controller = IngameController::Instance();
    if (!Utilities::GetOskamirRunnerVerifiedFrame(verified) || controller == nullptr) return;
    const lockstep::EntityRef followed = controller->CurrentReference();
    const Sim::Character* character = verified->TryGet<Sim::Character>(followed);
    if (character == nullptr || verified->TryGet<Sim::Player>(followed) == nullptr) return;
    std::vector<lockstep::EntityRef> teammates;
    if (!Sim::TryGetAliveTeammates(*verified, *character, teammates)) return;
    MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    const bool rankMode = match != nullptr && match->ModeMatchCondition() == 4;
    // With the followed character on the local player's team and one entry in the list, the arrows
    // go away. With two entries, or with a character of another team, they stay unless rankMode is
    // set.
    const bool lastOfOwnTeam = character->Team == Utilities::GetLocalPlayerTeam(*verified) && teammates.size() == 1;
    const bool shown = !rankMode && !lastOfOwnTeam;
    if (TargetChangeLeftButton) TargetChangeLeftButton->GetGameObject().SetActive(shown);
    if (TargetChangeRightButton) TargetChangeRightButton->GetGameObject().SetActive(shown);
    UpdateUserInfoPanel();
}

// Hides the panel first, then works through steps that each tolerate a missing manager, so the
// final state change does not depend on the messages having been sent.
void SpectatingPanel::OnClick_ExitButton() {
    GetGameObject().SetActive(false);
    TarvelManager* tarvel = TarvelManager::Exists() ? TarvelManager::Instance() : nullptr;
    const std::int64_t account = IngameController::LocalAccountUID();
    Sim::Frame* verified = nullptr;
    if (Utilities::GetOskamirRunnerVerifiedFrame(verified)) {
        IngameController* controller = IngameController::Instance();
        const Sim::Player* own = nullptr;
        lockstep::EntityRef ownEntity;
        // The first match wins: once own is set, the remaining visits return at once. Entities
        // without a Character are skipped because the team is read from that component further
        // down without a null test.
        verified->Filter<Sim::Player>().Each([&](lockstep::EntityRef e, Sim::Player* p) {
            if (own != nullptr || verified->TryGet<Sim::Character>(e) == nullptr) return;
            const Sim::RuntimeConfig::Player* config = nullptr;
            if (controller != nullptr && controller->TryGetRuntimePlayer(e, config) && config != nullptr && config->UID == account) {
                own = p;
                ownEntity = e;
            }
        });
        // These defaults go out when no own player is found: rank 0, team -1 and UID 0, together
        // with the counters of a default Player.
        std::int32_t rank = 0, team = -1;
        std::int64_t uid = 0;
        if (own != nullptr) {
            rank = OskamirExtensions::GetRank(*own, *verified);
            team = verified->TryGet<Sim::Character>(ownEntity)->Team;
            uid = account;
        } else {
            rk::Log::Warning("[SpectatingPanel] OnClick_ExitButton(): no own player in the verified frame; statistics sent empty");
        }
        if (tarvel != nullptr) tarvel->SendRawEvent(spectating::StatisticsEventCode, spectating::StatisticsPayload(own, rank, team, uid), room::ReceiverGroup::All);
    }
    // Stands outside the frame check, so the leave event goes out even when no statistics could be
    // built. When both are sent, the statistics come first.
    if (tarvel != nullptr) tarvel->SendRawEvent(spectating::LeaveEventCode, spectating::LeavePayload(account), room::ReceiverGroup::All);
    MatchManager* match = MatchManager::Exists() ? MatchManager::Instance() : nullptr;
    // The move request is sent only while no result is stored. Its target depends on the match
    // type: friendly matches go back to their room, others to the lobby.
    if (match != nullptr && !match->LatestPlayerResult)
        if (NetworkManager* net = NetworkManager::Instance()) {
            C2G::MoveSceneLocationReq req;
            req.locationType = match->IsFriendlyMatch ? LocationType::FriendlyRoom : LocationType::Lobby;
            net->SendForget(req);
        }
    if (IngameController* controller = IngameController::Instance()) controller->SetLocalGameState(IngameController::GameState::Reward);
}
