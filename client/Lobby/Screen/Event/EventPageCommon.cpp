/*
 * Holds the helpers the event pages lean on: picture lookup, widget look, reward preview and
 * countdown arithmetic. Nothing is stored here; each call reads the engine, the session or the
 * given widget afresh, so callers need no set-up order. Both time calculations go through Now,
 * which keeps every remaining time on one clock, and CountdownText only formats seconds that the
 * caller worked out. A missing engine, session, picture or widget yields null, false or a fallback
 * instead of an error.
 */
#include "client/Lobby/Screen/Event/EventPageCommon.h"

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyPopupInterfaces.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/User/SessionData.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"

namespace EventPage {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
constexpr std::string_view kRewardUnitPopupPath = "Prefabs/UI/Popup/RewardUnitPopup";
constexpr std::string_view kRewardSkinPopupPath = "Prefabs/UI/Popup/RewardSkinPopup";

// Turns both an absent resource and a failing load into null, so CachedPicture can simply go on to
// its next candidate. The Has check also keeps ordinary misses from costing an exception.
std::shared_ptr<engine::Sprite> TryPicture(const std::string& path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr || !eng->GetResources().Has(path)) return nullptr;
    try {
        return InstancePool::GetCachedResource<engine::Sprite>(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}
}  // namespace

std::shared_ptr<engine::Sprite> CachedPicture(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto sprite = TryPicture("Sprites/" + name)) return sprite;
    return TryPicture(name + ".png");
}

void SetPicture(engine::Image* image, const std::string& name) {
    if (image == nullptr) return;
    if (auto sprite = CachedPicture(name)) image->SetSprite(std::move(sprite));
}

ItemReward::ClaimableState WidgetState(RewardState state, bool highlightedLock) {
    switch (state) {
        case RewardState::Complete: return ItemReward::ClaimableState::BeenClaimed;
        case RewardState::UnLock: return ItemReward::ClaimableState::Unlocked;
        case RewardState::Lock:
            return highlightedLock ? ItemReward::ClaimableState::LockedByPremiumPass : ItemReward::ClaimableState::Locked;
        // Take leaves the switch and shares the final return with any value outside the enum, so
        // both end up as Claimable.
        case RewardState::Take: break;
    }
    return ItemReward::ClaimableState::Claimable;
}

bool ShowRewardPopup(const ItemReward* reward) {
    if (reward == nullptr) return false;
    const auto& shown = reward->DisplayData();
    // An Id of 0 is accepted; only negative ids are refused. All checks come before OpenPopup, so
    // a refused reward opens nothing.
    if (!shown || shown->Id < 0 || !shown->InfoPopupCompatibility) return false;
    std::string_view path;
    switch (shown->RewardType) {
        case RewardType::Pilot:
        case RewardType::Robot: path = kRewardUnitPopupPath; break;
        case RewardType::Skin: path = kRewardSkinPopupPath; break;
        case RewardType::Item: path = RewardItemPopupPath; break;
        default: return false;
    }
    // The cast gives null for a null popup as well as for one without the interface, so the single
    // check below covers both.
    auto* preview = dynamic_cast<IRewardItemPopup*>(LobbyPages::OpenPopup(path));
    if (preview == nullptr) return false;
    preview->SetData(shown->Id);
    return true;
}

rk::tables::DateTime Now() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session != nullptr && session->Time) return session->Time->UtcNow();
    // Without a session, or before its Time part exists, the device clock stands in.
    return rk::tables::DateTime(SessionData::TimeStructure::DeviceUtcTicks(), rk::tables::DateTimeKind::Utc);
}

double SecondsToNextMidnight() {
    const std::int64_t now = Now().UtcTicks();
    // Whole days are cut off by integer division, then one is added. At 1.5 days the result is day
    // 2, leaving 43,200 seconds; exactly on midnight it is a full 86,400, never 0.
    const std::int64_t midnight = (now / kTicksPerDay + 1) * kTicksPerDay;
    return static_cast<double>(midnight - now) / static_cast<double>(kTicksPerSecond);
}

double SecondsUntil(const rk::tables::DateTime& end) {
    return static_cast<double>(end.UtcTicks() - Now().UtcTicks()) / static_cast<double>(kTicksPerSecond);
}

std::string CountdownText(std::string_view captionKey, double seconds) {
    return Strings::Get(captionKey) + " " + TimeFormatter::GetRemainingTimeString(seconds, false);
}

void MarkSeen(std::int32_t eventId) { SessionData::EventStructure::SetMark(eventId, SessionData::EventStructure::MarkSeen); }

SessionData::EventStructure* Events() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr ? session->Event.get() : nullptr;
}

}  // namespace EventPage
