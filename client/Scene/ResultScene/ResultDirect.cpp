/*
 * Holds the rules behind the result screens as free functions: which presentation a placing gets,
 * how match rewards reach the lobby, and how names, gains and counters are written. The functions
 * keep no state of their own; results are returned or written to the lobby record or player list
 * passed in. Only the choice of presentation touches the engine, and it skips that part when none
 * is running, so the rest works without a scene.
 */
#include "client/Scene/ResultScene/ResultDirect.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/engine/Engine.h"
#include "protocol/records/RecordAccess.h"
#include "protocol/records/RewardRecords.h"
#include "sim/enums/SimEnums.h"

namespace resultscene {

namespace {

struct Row {
    const char* background;
    const char* trigger;
    const char* animation;  // nullptr: one of "Lose1".."Lose3"
    const char* sfx;
    const char* voiceSuffix;  // nullptr: no voice
};

constexpr Row kFirst{"Sprites/Result/result_bg01", "Champion", "Victory", "Audios/Game/sfx_result_1.ogg", "Victory"};
constexpr Row kSecond{"Sprites/Result/result_bg02", "Excellent", "Victory", "Audios/Game/sfx_result_2.ogg", nullptr};
// Differs from kSecond only in the animation, "Signature" instead of "Victory".
constexpr Row kSquadSecond{"Sprites/Result/result_bg02", "Excellent", "Signature", "Audios/Game/sfx_result_2.ogg", nullptr};
constexpr Row kMiddle{"Sprites/Result/result_bg03", "NotBad", "Idle", "Audios/Game/sfx_result_3.ogg", nullptr};
constexpr Row kLose{"Sprites/Result/result_bg04", "Oops", nullptr, "Audios/Game/sfx_result_4.ogg", "Lose"};

// The row of a placing; null for a team size without rows. A placing below 1 counts as second.
const Row* RowOf(std::int32_t rank, std::int32_t playerCount) {
    if (playerCount < 1 || playerCount > 3) return nullptr;
    if (rank == 1) return &kFirst;
    // The last placing of the middle band per team size: squad 3, duo 6, solo 9.
    const std::int32_t middleEnd = playerCount == 3 ? 3 : playerCount == 2 ? 6 : 9;
    // Squad: 2 is second, 3 middle, 4 and up lose. Duo: 2 and 3 are second, 4 to 6 middle, 7 and
    // up lose. Solo: 2 and 3 are second, 4 to 9 middle, 10 and up lose.
    const std::int32_t middleStart = playerCount == 3 ? 3 : 4;
    if (rank < middleStart) return playerCount == 3 ? &kSquadSecond : &kSecond;
    if (rank <= middleEnd) return &kMiddle;
    return &kLose;
}

// Limits instead of wrapping: 3000000000 becomes 2147483647, where a bare cast could turn a large
// gain negative.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ResultDirectData GetDirectData(std::int32_t rank, std::int32_t pilotMasterID, std::int32_t playerCount, const RandomRange& random) {
    ResultDirectData data;
    const Row* row = RowOf(rank, playerCount);
    if (row == nullptr) return data;
    data.BackgroundPath = row->background;
    // Pictures of the content folder carry their file's extension.
    if (engine::Engine::CurrentOrNull() != nullptr) {
        std::shared_ptr<engine::Sprite> sprite;
        // Tries the name with ".png" first and falls back to the bare path. Without an engine only
        // BackgroundPath is set and Background stays null.
        if (!InstancePool::TryGetCachedResource<engine::Sprite>(std::string(row->background) + ".png", sprite))
            sprite = InstancePool::GetCachedResource<engine::Sprite>(row->background);
        data.Background = sprite;
    }
    data.BackgroundAnimationKey = row->trigger;
    if (row->animation != nullptr) {
        data.AnimationKey = row->animation;
    } else {
        // The upper bound is exclusive, so the draw gives 1, 2 or 3. Without a random source the
        // result is "Lose1" each time.
        const int pick = random ? random(1, 4) : 1;
        data.AnimationKey = fmt::format("Lose{}", pick);
    }
    data.SfxPath = row->sfx;
    if (row->voiceSuffix != nullptr)
        data.VoicePath = rk::EnumToString(static_cast<Sim::PilotType>(pilotMasterID)) + row->voiceSuffix;
    return data;
}

RewardSummary ApplyRewards(const C2G::EndGamePlayerSig* result, SessionData::LobbyRewardStructure& lobby, std::int32_t totalTrophy) {
    RewardSummary summary;
    if (result == nullptr) {
        rk::Log::Warning("[ResultPanel] no player result is held; every gain shows 0");
        lobby.SetCurrency(CurrencyType::Gold, 0);
        lobby.PassPoint = 0;
        lobby.Trophy = 0;
        lobby.SetCurrency(DunmothCurrencyType::Grimoire, 0);
        return summary;
    }
    const auto& deltas = rk::proto::OrDefault(result->finalDeltas);
    if (!deltas.empty()) {
        summary.deltasPresent = true;
        const rk::proto::MatchRewardSums sums = rk::proto::SumMatchRewards(result->finalDeltas);
        // The summary keeps the full 64-bit sums while the lobby gets clamped values, so the two
        // can differ for huge gains. Pilot experience goes into the summary only.
        summary.gold = sums.gold;
        summary.passPoint = sums.passPoint;
        summary.trophy = sums.trophy;
        summary.pilotExp = sums.pilotExp;
        lobby.SetCurrency(CurrencyType::Gold, Clamp32(sums.gold));
        lobby.PassPoint = Clamp32(sums.passPoint);
        lobby.Trophy = Clamp32(sums.trophy);
        // Grimoires come from the battle statistics, not from the deltas, yet they are written
        // only when deltas exist.
        lobby.SetCurrency(DunmothCurrencyType::Grimoire, rk::proto::OrDefault(result->battleStatisticInfo).totalGetGrimoire);
        // Subtracts this match's gain from the total to get the trophies held before. Total 30
        // with gain 30 gives 0, so true; total 50 gives 20, so false. The 64-bit type keeps the
        // subtraction from overflowing.
        summary.firstGameAnalytics = static_cast<std::int64_t>(totalTrophy) - lobby.Trophy <= 0;
    } else {
        rk::Log::Info("[ResultPanel] gameResult.finalDeltas.Count == 0");
        lobby.SetCurrency(CurrencyType::Gold, 0);
        lobby.PassPoint = 0;
        lobby.Trophy = 0;
        // Not left from the previous match: the lobby would show that match's grimoires again.
        lobby.SetCurrency(DunmothCurrencyType::Grimoire, 0);
    }
    return summary;
}

std::string TrophyText(std::int32_t trophy) { return trophy < 1 ? std::string("0") : fmt::format("+{}", trophy); }

std::string CountUpText(std::int64_t startValue, std::int64_t endValue, float t, float duration, const std::string& prefix) {
    // Written as a negation so that a NaN time also yields the end value. For t of 0 or more,
    // passing this line means duration is above 0, so the division below is defined.
    if (!(t < duration)) return prefix + std::to_string(endValue);
    const float span = static_cast<float>(endValue - startValue);
    const float product = span * t / duration;
    // From 0 to 5 over 1 s, t = 0.5 gives 2.5, which rounds to the even 2. Single precision may
    // blur large values on the way, but the end value is printed exactly.
    const auto step = static_cast<std::int64_t>(rk::net::RoundHalfEven(static_cast<double>(product)));
    return prefix + std::to_string(startValue + step);
}

std::string CutName(const std::string& name) {
    constexpr std::size_t kMax = 8;
    const std::u16string units = rk::text::ToUtf16(name);
    // Eight units pass unchanged; "123456789" becomes "12345678...". If a surrogate pair occupies
    // units 8 and 9, only seven units are kept.
    if (units.size() <= kMax) return name;
    std::size_t cut = kMax;
    // A high surrogate as the last kept unit would leave half a pair: cut before it.
    if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
    return rk::text::ToUtf8(std::u16string_view(units).substr(0, cut)) + "...";
}

int MvpIndex(const std::vector<std::int32_t>& killCounts) {
    if (killCounts.empty()) return -1;
    int best = 0;
    for (std::size_t i = 1; i < killCounts.size(); ++i)
        if (killCounts[i] > killCounts[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
    return best;
}

void MoveOwnEntryFirst(std::vector<UITopPlayerInfo>& players, std::int64_t uid) {
    // Starting at 1 leaves an entry that is already first alone and never touches players[0] of an
    // empty list. It swaps rather than shifts: A, B, C with C as the own entry becomes C, B, A.
    for (std::size_t i = 1; i < players.size(); ++i)
        if (players[i].playerUID == uid) {
            std::swap(players[0], players[i]);
            return;
        }
}

// Any number yields a key, without a range check; SetPlacing in the friendly panel asks only for
// placings from 4 up.
std::string PlacingKey(std::int32_t rank) { return fmt::format("UI_Placing_{}", rank); }

}  // namespace resultscene
