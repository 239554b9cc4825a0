/*
 * Presents the local player's result once the panel first becomes active, then leads back to the
 * lobby. OnStart reads the latest player result from MatchManager, picks win or lose music and
 * runs ResultProcess, which fills directData, shows the pilot, books the rewards into the
 * session's LobbyReward and starts the count-up routines. The order matters: SetPilot reads the
 * animation key from directData, and the reward texts read what ApplyRewards has just written. The
 * fetched pilot model is kept in pilotModel_ until OnClick_LobbyButton gives it back to the pool.
 */
#include "client/Scene/ResultScene/ResultPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "client/Common/ModelRenderer.h"
#include "client/Game/HudInterfaces.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/AchievementCondition.h"
#include "client/Lobby/MissionSlot.h"
#include "client/Lobby/TrophyStatus.h"
#include "client/Model/Outgame/OutgameUnitModel.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesSystem.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/LobbyRewardStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/TimeStructure.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "protocol/records/RecordAccess.h"
#include "tables/MatchTables.h"
#include "tables/MissionTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

using rk::proto::OrDefault;

// Takes a half-open range and passes a closed one to the distribution, hence the minus one: (0, 3)
// yields 0, 1 or 2. maxExclusive must be greater than minInclusive, or the distribution's
// precondition is broken. The generator is seeded once and kept between calls.
resultscene::RandomRange ResultPanel::Random = [](int minInclusive, int maxExclusive) {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator);
};

namespace {

SessionData* Session() { return SessionData::Instance(); }
// Tests Exists first, so callers get null to check when there is no manager.
MatchManager* Match() { return MatchManager::Exists() ? MatchManager::Instance() : nullptr; }

// Falls back to 0 when the match, the rule table or the row is absent, so GetDirectData must cope
// with a player count of 0.
std::int32_t PlayerCountOf(const MatchManager* match) {
    if (match == nullptr) return 0;
    const auto& rules = Tables::RuleSet();
    const RuleSetTableRow* row = rules ? (*rules)[match->RuleSetID] : nullptr;
    return row != nullptr ? row->PlayerCount : 0;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// Random is read at the call, so a replacement set before the panel starts takes effect.
resultscene::ResultDirectData ResultPanel::GetDirectData(std::int32_t rank, std::int32_t pilotMasterID, std::int32_t playerCount) const {
    return resultscene::GetDirectData(rank, pilotMasterID, playerCount, Random);
}

void ResultPanel::OnStart() {
    MatchManager* match = Match();
    // Points into the manager's own optional, so it is good only while LatestPlayerResult is left
    // alone. A null pointer stands for "no result" throughout this class.
    const C2G::EndGamePlayerSig* result = match != nullptr && match->LatestPlayerResult ? &*match->LatestPlayerResult : nullptr;
    hadPlayerResult_ = result != nullptr;
    // Rank 0 means no placing; it fails the test for rank 1 below, so a missing result takes the
    // lose music.
    const std::int32_t rank = result != nullptr ? result->rank : 0;
    std::int32_t wins = 0;
    if (SessionData* session = Session(); session != nullptr && session->Pilot)
        for (const auto& pilot : session->Pilot->Entries) wins += pilot.WinCount;
    if (result != nullptr && rank == 1) {
        SetActive(WinBGM, true);
        SetActive(LoseBGM, false);
        // Exactly 5, not at least 5: a total of 4 or 6 starts no popup, and neither does a fifth
        // win when this match was not won.
        if (wins == 5) StartRoutine(ReviewPopupProcess(), "ReviewPopupProcess");
    } else {
        SetActive(LoseBGM, true);
        SetActive(WinBGM, false);
    }
    ResultProcess(rank);
    if (RetryButton)
        DravoUIExtensions::SetListener(RetryButton->onClick, [this] {
            // The button is disabled before the handler runs, so pressing it again cannot start
            // the way back twice. Both buttons share the same handler.
            if (RetryButton) RetryButton->SetInteractable(false);
            OnClick_LobbyButton();
        });
    if (LobbyButton)
        DravoUIExtensions::SetListener(LobbyButton->onClick, [this] {
            if (LobbyButton) LobbyButton->SetInteractable(false);
            OnClick_LobbyButton();
        });
}

// Works in two parts: the placing, which needs a player result, and the rewards, which need the
// session's LobbyReward. Either can be absent without the other. OnStart attaches the button
// listeners after this returns, so the early return below still leaves a way out.
void ResultPanel::ResultProcess(std::int32_t rank) {
    MatchManager* match = Match();
    SessionData* session = Session();
    const C2G::EndGamePlayerSig* result = match != nullptr && match->LatestPlayerResult ? &*match->LatestPlayerResult : nullptr;
    SetActive(LeftPanel, true);
    const std::int32_t pilot = match != nullptr && match->PlayerInfo ? match->PlayerInfo->pilotMasterID : 0;
    const std::int32_t skin = match != nullptr && match->PlayerInfo ? match->PlayerInfo->pilotSkinMasterID : 0;

    // Without a player result (a reconnection that brought only the room's) there is no placing
    // to present: the rewards read 0 and the buttons still lead back.
    if (result != nullptr) {
        // Must come before SetPilot, which takes the pose to play from directData.
        directData = GetDirectData(rank, pilot, PlayerCountOf(match));
        SetPilot(pilot, skin);
        if (RewardPilotExpImage) {
            const auto& pilots = Tables::Pilot();
            const PilotTableRow* row = pilots ? (*pilots)[pilot] : nullptr;
            if (row != nullptr && AtlasManager::Exists()) {
                auto sprite = AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, row->Thumbnail);
                // A missing thumbnail leaves the placeholder the prefab gives.
                if (!sprite)
                    rk::Log::Warning("[ResultPanel] no thumbnail sprite \"{}\" of pilot {}", row->Thumbnail, pilot);
                else
                    RewardPilotExpImage->SetSprite(sprite);
            }
        }
        // Sound, voice and background trigger are optional in directData; each one that is not set
        // is simply skipped.
        if (directData.SfxPath)
            if (auto clip = InstancePool::GetCachedResource<engine::AudioClip>(*directData.SfxPath))
                if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip, 1, MixerType::Sfx2D);
        if (directData.VoicePath) HudRegistry::With<IVoiceController>([&](IVoiceController& v) { v.PlayVoice(*directData.VoicePath); });
        if (ResultController && directData.BackgroundAnimationKey) ResultController->SetTrigger(*directData.BackgroundAnimationKey);
        if (BackGround) BackGround->SetSprite(directData.Background);
        SetText(RankText, std::to_string(rank));
        SetText(RankSub, Strings::Get(resultscene::PlacingKey(rank)));
    }

    // Rewards and the hand-over to the lobby.
    if (session == nullptr || !session->LobbyReward) {
        rk::Log::Error("[ResultPanel] no account model; the rewards are not handed to the lobby");
        // Leaves before the reward texts, count-ups and missions, so those keep what the scene was
        // built with.
        return;
    }
    SessionData::LobbyRewardStructure& lobby = *session->LobbyReward;
    const std::int32_t totalTrophy = session != nullptr && session->Trophy ? session->Trophy->TotalTrophy() : 0;
    // Writes into the lobby structure as well as returning a summary, and accepts a null result.
    // The trophy, pass and currency reads below depend on it having run.
    summary_ = resultscene::ApplyRewards(result, lobby, totalTrophy);
    if (summary_.firstGameAnalytics)
        if (PelkManager* pelk = PelkManager::Instance()) {
            pelk->SendAnalyticsLog({{"category", std::string("rakm_client_beginner")}, {"event_name", std::string("first_game_end")}, {"step", 5}});
            pelk->SendEvent("first_game_end");
        }
    SetText(RewardPilotTrophy, resultscene::TrophyText(lobby.Trophy));
    if (TrophyStatusWidget) TrophyStatusWidget->SetTrophyStatus(pilot);
    // From here on a missing result counts as a normal match, so the rank widgets get hidden
    // rather than left with stale content.
    const bool rankGame = result != nullptr && result->isRankGame;
    if (rankGame) {
        const C2G::PRankGameResult& rankResult = OrDefault(result->rankGameResult);
        if (RankGameTrophyStatus) RankGameTrophyStatus->SetTrophyStatus_RankGame(rankResult);
        // Widened to 64 bits before subtracting, so the difference cannot wrap. Going from 1200 to
        // 1180 shows "-20"; a gain carries no plus sign.
        SetText(RewardRankGamePoint, std::to_string(static_cast<std::int64_t>(rankResult.finalPoint) - rankResult.originPoint));
        SetActive(BonusText_Win, rankResult.consecutiveWinDelta > 0);
        // The sign of one delta picks between the two labels, so they never show together, and a
        // delta of 0 hides both.
        SetActive(BonusText_Weak, rankResult.bonusPenaltyDelta > 0);
        SetActive(BonusText_Strong, rankResult.bonusPenaltyDelta < 0);
    } else {
        if (RankGameTrophyStatus) RankGameTrophyStatus->GetGameObject().SetActive(false);
        if (RewardRankGamePoint) RewardRankGamePoint->GetGameObject().SetActive(false);
        SetActive(BonusText_Win, false);
        SetActive(BonusText_Weak, false);
        SetActive(BonusText_Strong, false);
    }
    const std::int32_t gold = lobby.GetCurrency(CurrencyType::Gold);
    const std::int32_t grimoire = lobby.GetCurrency(DunmothCurrencyType::Grimoire);
    // The summary's experience counts only when the result carried deltas; otherwise the line
    // reads 0.
    const std::int64_t experience = summary_.deltasPresent ? summary_.pilotExp : 0;
    // The plain totals are set at once and stay until each count-up's delay has passed. A count-up
    // then starts again from zero and ends on the same total with a plus in front.
    SetText(RewardRPass, std::to_string(lobby.PassPoint));
    SetText(RewardGold, std::to_string(gold));
    SetText(RewardGrimoire, std::to_string(grimoire));
    SetText(RewardPilotExp, std::to_string(experience));
    // Shown only when the currency model is there and the balance is exactly 0; without the model
    // the hint stays hidden.
    if (NoChargedBattleChip)
        NoChargedBattleChip->SetActive(session != nullptr && session->Currency && session->Currency->Get(CurrencyType::BattleToken) == 0);
    // The pass starts after 2 seconds and the other three after 2.5, each running for half a
    // second, so the last one settles about 3 seconds in.
    StartRoutine(ChangeTextProcess(RewardRPass, 0, lobby.PassPoint, 2.0f, 0.5f, "+"), "CountUpPass");
    StartRoutine(ChangeTextProcess(RewardGold, 0, gold, 2.5f, 0.5f, "+"), "CountUpGold");
    StartRoutine(ChangeTextProcess(RewardGrimoire, 0, grimoire, 2.5f, 0.5f, "+"), "CountUpGrimoire");
    StartRoutine(ChangeTextProcess(RewardPilotExp, 0, experience, 2.5f, 0.5f, "+"), "CountUpExp");
    if (result != nullptr) ShowMissions();
}

// Dereferences the match and its result unchecked, so it may be called only when both exist;
// ResultProcess tests the result first.
void ResultPanel::ShowMissions() {
    const C2G::EndGamePlayerSig& result = *Match()->LatestPlayerResult;
    const auto& byType = OrDefault(result.missionInfo);
    // Takes the first RakmoorPass group and ignores the other mission types; with no such group
    // nothing is listed.
    const auto it = std::find_if(byType.begin(), byType.end(), [](const auto& entry) { return entry.first == MissionType::RakmoorPass; });
    if (it == byType.end()) return;
    const auto& missions = Tables::Mission();
    for (const auto& entry : OrDefault(it->second)) {
        if (!entry) continue;
        const MissionInfo& mission = *entry;
        const MissionTableRow* row = missions ? (*missions)[mission.missionMasterID] : nullptr;
        const AchievementCondition* condition = row != nullptr ? AchievementCondition::Find(row->ConditionEnumString) : nullptr;
        if (condition == nullptr) {
            rk::Log::Warning("[ResultPanel] mission {} has no row or no readable condition; not listed", mission.missionMasterID);
            continue;
        }
        auto* slot = InstancePool::FetchUnmanaged<MissionSlot>(MissionSlot::ResourcePath, MissionSlotParent ? &MissionSlotParent->GetGameObject() : nullptr);
        if (slot == nullptr) continue;
        // Only the width is forced, to the 600 of the parent box in the scene; the slot keeps its
        // own height.
        if (auto* rect = slot->GetGameObject().GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({600, rect->SizeDelta().y});
        // Each finished mission moves to the front as it is met, so finished ones end up in
        // reverse of the list order: if A and later C are finished, C stands before A.
        if (mission.currentCount >= condition->TargetCount) slot->GetGameObject().SetSiblingIndex(0);
        slot->SetData(mission);
        // This and the two notices are set after SetData, so they override whatever it put on the
        // slot.
        slot->SetEnableRewardEvent(false);
        SetActive(slot->NoticeNew, false);
        SetActive(slot->NoticeCheck, false);
    }
}

// Any early return leaves pilotModel_ as it was, and the lobby button copes with null. The
// renderer is initialised first because the model is parented under its ModelTransform, or under
// the renderer itself when there is none.
void ResultPanel::SetPilot(std::int32_t pilotId, std::int32_t pilotSkinId) {
    if (!PilotModelRenderer) return;
    PilotModelRenderer->Initialize(true);
    const std::optional<std::string> path = Paths::PilotOutgame(pilotId, pilotSkinId);
    if (!path) return;
    engine::GameObject* root = PilotModelRenderer->ModelTransform() ? &PilotModelRenderer->ModelTransform()->GetGameObject() : &PilotModelRenderer->GetGameObject();
    engine::GameObject* model = InstancePool::Fetch(*path, InstancePool::Category::Outgame, root);
    if (model == nullptr) return;
    // Remembered because the instance belongs to the pool and has to be released on leaving.
    pilotModel_ = model;
    model->GetTransform().SetLocalPosition({0, 0, 0});
    // The render camera selects by layer, so the model and its children must be on the renderer's
    // layer to appear.
    model->SetLayerRecursively(PilotModelRenderer->Layer());
    if (auto* unit = model->GetComponentInChildren<OutgameUnitModel>(true); unit != nullptr && directData.AnimationKey) {
        // "Signature" has its own call; any other key is played by name.
        if (*directData.AnimationKey == "Signature")
            unit->PlaySignature(true, false);
        else
            unit->PlayAnimation(*directData.AnimationKey);
    }
    // Takes the part between the first two underscores of the model's name as the unit type:
    // "Unit_B_01" gives "B", and "Unit_B" does too, as the rest of the name is used when there is
    // no second underscore. A name without an underscore keeps the current height.
    const std::string& name = model->Name();
    const std::size_t first = name.find('_');
    if (first != std::string::npos) {
        const std::size_t next = name.find('_', first + 1);
        const std::string letter = name.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
        if (const ModelRendererConfigs* configs = ModelRendererConfigs::Instance()) {
            // The position is copied and only y replaced, so x and z stay as the scene placed
            // them.
            engine::Vector3 p = PilotModelRenderer->GetTransform().LocalPosition();
            p.y = configs->GetResultScenePositionY_ByUnitType(letter);
            PilotModelRenderer->GetTransform().SetLocalPosition(p);
        }
    }
}

// Text and prefix are taken by value because the routine outlives the call that started it. The
// text is tested again after each wait, since it may be gone by then.
engine::Routine ResultPanel::ChangeTextProcess(engine::Ref<engine::Text> text, std::int64_t startValue, std::int64_t endValue, float delay,
                                               float duration, std::string prefix) {
    co_await engine::WaitForSeconds(delay);
    float t = 0;
    while (t < duration) {
        if (text) text->SetText(resultscene::CountUpText(startValue, endValue, t, duration, prefix));
        co_await engine::NextFrame{};
        t += static_cast<float>(engine::Time::DeltaTime());
    }
    // The loop ends at the first frame where t reaches the duration and writes nothing for it, so
    // the exact end value is set here. With a duration of 0 this is the only write.
    if (text) text->SetText(prefix + std::to_string(endValue));
}

engine::Routine ResultPanel::ReviewPopupProcess() {
    co_await engine::WaitForSeconds(2);
    // The manager is looked up after the wait, so its state at the time of showing is what counts.
    if (PelkManager* pelk = PelkManager::Instance(); pelk != nullptr && pelk->IsInitalized()) pelk->ShowReviewPopup();
}

// Gives the pilot model back, then either changes to the lobby or, when the pass season has ended,
// asks for a restart.
void ResultPanel::OnClick_LobbyButton() {
    if (pilotModel_ != nullptr) {
        InstancePool::ReleaseWithChildren(pilotModel_);
        // Cleared so a later call cannot release the same instance twice.
        pilotModel_ = nullptr;
    }
    if (PilotModelRenderer) PilotModelRenderer->Release();
    SessionData* session = Session();
    const PersonalSeasonInfo* season =
        session != nullptr && session->BattlePass && session->BattlePass->CurrentSeasonProgression ? &*session->BattlePass->CurrentSeasonProgression : nullptr;
    // Stays true when the season or the time is unknown, so missing data leads to the lobby and
    // not to the restart popup.
    bool running = true;
    if (season != nullptr && session->Time) {
        std::string remaining;
        try {
            const rk::tables::DateTime expire(season->ExpireDate.UtcTicks(), rk::tables::DateTimeKind::Utc);
            // False means no time is left before the end date; the formatted remaining time is not
            // used.
            running = TimeFormatter::TryGetRemainingTimeDaysOrHMS(session->Time->UtcNow(), expire, remaining);
        } catch (const std::out_of_range&) {
            rk::Log::Warning("[ResultPanel] the pass season's end date is out of range; taken as ended");
            running = false;
        }
    }
    if (running) {
        PageNavigator<ScreenBase>::Clear();
        if (SceneBridge* bridge = SceneBridge::Instance()) bridge->ChangeScene("Lobby");
        return;
    }
    // The season is not null here, because running turns false only inside the branch that tested
    // it. The index is copied since the popup's callback runs later, when the pointer may no
    // longer hold.
    const std::int32_t seasonIndex = season->SeasonIndex;
    if (PopupManager* popups = PopupManager::Instance())
        popups->ShowCommonPopup(Strings::Get("GuidePopup_Title"), Strings::Get("RakmoarPass_GuidePopup3"), std::nullopt, [seasonIndex] {
            // Stored before the restart call, which would otherwise leave no chance to record it.
            if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->Settings().SetInt(Prefs::LatestSeasonIndex(), seasonIndex);
            Utilities::System::RestartApplication();
        });
}
