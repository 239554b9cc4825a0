#pragma once
// The rules of the result screen that need no scene: the presentation of a placing, the reward
// sums handed to the lobby, the count-up's text, the friendly result's name cut and the winner
// panel's MVP.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/User/LobbyRewardStructure.h"
#include "protocol/C2G/FriendlyRoom.h"
#include "protocol/C2G/Matchmaking.h"

namespace engine {
class Sprite;
}

namespace resultscene {

// The presentation chosen for one placing; every field empty when the team size is not 1-3.
struct ResultDirectData {
    std::shared_ptr<engine::Sprite> Background;
    std::optional<std::string> BackgroundPath;  // what Background was loaded from
    std::optional<std::string> BackgroundAnimationKey;
    std::optional<std::string> AnimationKey;  // a pilot animator state, or "Signature"
    std::optional<std::string> SfxPath;
    std::optional<std::string> VoicePath;  // a voice key
};

// Draws the lose animation: an integer in [minInclusive, maxExclusive).
using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

// The row of the placing table for team size playerCount (1 solo, 2 duo, 3 squad) and the
// server's placing. The background is loaded through the shared resource cache when an engine
// runs. The voice key is the pilot type's member name (its number for no member) + "Victory" or
// "Lose".
ResultDirectData GetDirectData(std::int32_t rank, std::int32_t pilotMasterID, std::int32_t playerCount, const RandomRange& random);

// What the result gave, as the panel shows it.
struct RewardSummary {
    std::int64_t gold = 0, passPoint = 0, trophy = 0, pilotExp = 0;
    bool deltasPresent = false;       // finalDeltas held at least one entry
    bool firstGameAnalytics = false;  // the account's trophies before the match were 0 or less
};

// Writes the lobby reward entries from a player result, in this order: Gold, PassPoint, Trophy,
// Grimoire (all 32-bit; sums taken in 64 bits and clamped to the 32-bit range). With empty
// deltas Gold, PassPoint, Trophy and Grimoire become 0; without a player result every entry
// becomes 0 (nothing of the missing record is read). totalTrophy is the account's total.
RewardSummary ApplyRewards(const C2G::EndGamePlayerSig* result, SessionData::LobbyRewardStructure& lobby, std::int32_t totalTrophy);

// The trophy gain's text: "0" below 1, else "+N".
std::string TrophyText(std::int32_t trophy);

// The count-up's text at elapsed time t (0 <= t < duration): prefix + start + span * t / duration
// rounded halves to even, the product taken in single precision; from t >= duration the end.
std::string CountUpText(std::int64_t startValue, std::int64_t endValue, float t, float duration, const std::string& prefix);

// A friendly-result name: at most 8 UTF-16 units, then "..." when longer; a cut never ends inside
// a surrogate pair (it ends before the pair).
std::string CutName(const std::string& name);

// The MVP of the top players: the first entry with the strictly highest kill count (0 for all
// zero); -1 for an empty list.
int MvpIndex(const std::vector<std::int32_t>& killCounts);

// Puts the entry of `uid` first (swapping it with the first entry) when it is found elsewhere.
void MoveOwnEntryFirst(std::vector<UITopPlayerInfo>& players, std::int64_t uid);

// The placing suffix text key "UI_Placing_{rank}".
std::string PlacingKey(std::int32_t rank);

}  // namespace resultscene
