#pragma once
// The publisher kit: sign-in, maintenance and blacklist checks, analytics, notifications,
// promotion pages, web views, review and invitations. `IKit` is what the client calls;
// `LocalKit` (LocalKit.h) runs it on this machine, `ScriptedKit` (ScriptedKit.h) in tests.
//
// Every answer is a `Result` (code, success, needs-exit, symbolic name; the codes are in
// docs/pelk.md). Callbacks are queued and delivered by Pump() on the main thread, each exactly
// once, in the order they were queued. A call before Initialize() fails with
// `Codes::NotInitialized`; calls that return a Result fail at once and write nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pelk {

// Result codes the client acts on, and the local kits' own failures.
namespace Codes {
inline constexpr std::int32_t Success = 0;
inline constexpr std::int32_t AlreadySignedIn = -1200006;
inline constexpr std::int32_t InvalidSession = -1200009;
inline constexpr std::int32_t NoSession = -1200014;
inline constexpr std::int32_t AutoSignInFailed = -1200046;
inline constexpr std::int32_t NetworkError = -1200055;
inline constexpr std::int32_t UserCancelled = -1200032;
inline constexpr std::int32_t ProviderCancelled = -1200104;
inline constexpr std::int32_t ProviderSignInFailed = -1200205;
inline constexpr std::int32_t ProviderNotAvailable = -1200208;
inline constexpr std::int32_t ProviderAccountMismatch = -1200301;
inline constexpr std::int32_t ProviderTokenFailed = -1200412;
inline constexpr std::int32_t ProviderUnknownError = -1200902;
// The local kits' failures.
inline constexpr std::int32_t NotInitialized = -1900001;
inline constexpr std::int32_t InvalidArgument = -1900002;
inline constexpr std::int32_t StorageError = -1900003;
inline constexpr std::int32_t NotSignedIn = -1900004;
inline constexpr std::int32_t Unsupported = -1900005;
}  // namespace Codes

// The symbolic name of a code ("" when it has none).
std::string_view CodeName(std::int32_t code);

struct Result {
    std::int32_t code = Codes::Success;
    bool success = true;
    bool needsExit = false;
    std::string message;

    bool IsSuccess() const { return success; }
    bool NeedsExit() const { return needsExit; }
    // The symbolic name, or the number as text when the code has none.
    std::string Name() const;

    static Result Ok() { return {}; }
    static Result Failure(std::int32_t code, std::string message = {}, bool needsExit = false) {
        return {code, false, needsExit, std::move(message)};
    }
};

// Provider types the client tells apart (0 is a guest).
namespace Providers {
inline constexpr int Guest = 0;
inline constexpr int Facebook = 2;
inline constexpr int Google = 3;
inline constexpr int Apple = 8;
}  // namespace Providers

struct Provider {
    int type = Providers::Guest;
    std::string userId;
    std::string email;
};

struct PlayerInfo {
    std::int64_t playerId = -1;
    std::string token;
    std::string deviceId;
    std::vector<Provider> providers;  // in the kit's order
};

// An analytics value: only text, 32-bit integers and booleans are accepted by the kit.
using LogValue = std::variant<std::monostate, std::string, std::int32_t, bool, std::int64_t, double>;
using LogValues = std::vector<std::pair<std::string, LogValue>>;
std::string_view LogValueTypeName(const LogValue& value);

struct PushSetting {
    bool notice = true;
    bool night = false;
};

struct LocalPush {
    std::int32_t noticeId = 0;
    std::string title;
    std::string message;
    std::int64_t delaySeconds = 0;
    std::string groupId;
    std::string iconColor;
};

struct PromotionBadge {
    int target = 0;  // news 0, notice 1, custom view 2, custom board 3
    std::string badgeType;
};

struct InvitationCampaign {
    int order = 0;
    int count = 0;
};

struct Invitation {
    std::string message;
    std::string commonLink;
    std::optional<std::vector<InvitationCampaign>> campaigns;
};

enum class ViewEvent { Opened, Closed };

using ResultCallback = std::function<void(const Result&)>;
using PlayerCallback = std::function<void(const Result&, const std::optional<PlayerInfo>&)>;

class IKit {
public:
    virtual ~IKit() = default;

    // Set-up and sign-in.
    virtual Result Initialize() = 0;
    virtual Result SetGameLanguage(std::string_view code) = 0;
    // The certification key is kept and never logged.
    virtual Result SetCertificationKey(std::string_view key) = 0;
    virtual Result SetZone(int zone) = 0;
    virtual void SetupAuthentication(ResultCallback done) = 0;
    virtual Result SetServerId(std::string_view serverId) = 0;
    virtual void CheckMaintenance(bool showNotice, ResultCallback done) = 0;
    virtual void CheckBlacklist(bool showNotice,
                                std::function<void(const Result&, const std::vector<std::string>&)> done) = 0;
    virtual void SignInAutomatically(PlayerCallback done) = 0;
    virtual void ShowSignInScreen(PlayerCallback done) = 0;
    virtual std::optional<PlayerInfo> CurrentPlayer() const = 0;
    virtual void SignOut(ResultCallback done) = 0;
    virtual void DeletePlayer(ResultCallback done) = 0;
    virtual Result ResetAuthentication() = 0;

    // Analytics.
    virtual Result SendEvent(std::string_view name) = 0;
    virtual Result SendAnalyticsLog(const LogValues& values) = 0;
    virtual Result SendUserEntryFunnelsLog(std::string_view track, std::string_view optionTag) = 0;

    // Notifications.
    virtual void GetPushSetting(std::function<void(const Result&, const PushSetting&)> done) = 0;
    virtual void SetPushSetting(const PushSetting& setting, ResultCallback done) = 0;
    virtual Result RequestNotificationPermission() = 0;
    virtual void RegisterLocalPush(const LocalPush& push, ResultCallback done) = 0;
    virtual Result RemoveAllLocalPushes() = 0;

    // Promotion.
    virtual Result SetEngagementListener(std::function<void(std::string_view)> listener) = 0;
    virtual Result SetEngagementReady() = 0;
    virtual void RefreshPromotion(ResultCallback done) = 0;
    virtual void GetPromotionBadges(std::function<void(const Result&, const std::vector<PromotionBadge>&)> done) = 0;
    virtual void ShowBannerPromotion(bool forced, std::function<void(const Result&, ViewEvent)> onEvent) = 0;
    virtual void ShowNewsPromotion(bool forced, ResultCallback closed) = 0;

    // Web views and review.
    virtual void ShowTerms(ResultCallback done) = 0;
    virtual void ShowInquiry(ResultCallback done) = 0;
    virtual void ShowCustomContent(std::string_view contentKey, ResultCallback closed) = 0;
    virtual Result ShowNativeReview() = 0;

    // Invitations.
    virtual void GetAppInvitation(std::function<void(const Result&, const std::optional<Invitation>&)> done) = 0;
    virtual void ShowShare(std::string_view message, std::string_view link, ResultCallback done) = 0;

    // Delivers the queued callbacks (main thread, once per frame). Returns how many ran.
    virtual std::size_t Pump() = 0;
};

// The callback queue both local kits share: Post() queues, Pump() runs each exactly once.
class CallbackQueue {
public:
    void Post(std::function<void()> callback) { queue_.push_back(std::move(callback)); }
    // Runs what was queued before the call; callbacks queued by them wait for the next Pump().
    std::size_t Pump();
    std::size_t Size() const { return queue_.size(); }

private:
    std::deque<std::function<void()>> queue_;
};

}  // namespace pelk
