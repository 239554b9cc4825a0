#pragma once
// The client's one gateway to the publisher kit (pelk::IKit): set-up, the maintenance and
// blacklist checks, sign-in with its result-code handling, sign-out, account deletion, the
// signed-in player's data, analytics, notifications, promotion pages, web views and invitations.
// A global manager (SuperObject::Behaviour) that lives for the whole process; main thread only.
// The kit delivers its callbacks on the main thread (IKit::Pump, run from OnUpdate).
//
//   PelkManager::UseKit(kit);                         // before the first Instance()
//   auto* pelk = PelkManager::Instance();
//   pelk->Initialize();
//   if (co_await pelk->Setup() == PelkManager::ResultCode::Success) pelk->SignIn([](bool ok) { ... });
//
// While a manager lives it is where Prefs takes the player id from (PlayerID; -1 before sign-in).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/RakmoorsCore/SuperObject.h"
#include "platform/base/Event.h"
#include "platform/pelk/Kit.h"
#include "platform/tasks/Task.h"

class PelkManager final : public SuperObject::Behaviour<PelkManager> {
public:
    enum class ResultCode : std::int32_t { Success = 0, Failed = 1, CriticalError = 2 };

    // The domain of the private relay addresses of Apple's sign-in; such e-mails are not kept.
    static constexpr std::string_view AppleRelayDomain = "privaterelay.appleid.com";
    static constexpr int LiveZone = 2;
    static constexpr double LoadingLimitSeconds = 30.0;

    // The kit the next manager uses (null: a LocalKit on the working folder).
    static void UseKit(std::shared_ptr<pelk::IKit> kit);
    // Where Setup takes the kit's server id from (the server-address document's value).
    static void SetServerIdProvider(std::function<std::string()> provider);
    // What notification registration reads of the account: whether an event schedule still has
    // rewards, and the whole seconds until the exploration slot on due ends (none: no slot).
    struct AccountSource {
        std::function<bool(int eventSchedule)> isFurtherRewardsLeft;
        std::function<std::optional<std::int64_t>()> explorationSecondsLeft;
    };
    static void SetAccountSource(AccountSource source);

    pelk::IKit& Kit() { return *kit_; }

    // --- set-up and sign-in ---------------------------------------------------------------
    void Initialize();
    tasks::Task<ResultCode> Setup();
    tasks::Task<ResultCode> CheckMaintenance();
    void CheckBlacklist(std::function<void(bool)> callback);
    void SignIn(std::function<void(bool)> callback);
    void SignInProcess(const pelk::Result& result, const std::optional<pelk::PlayerInfo>& player,
                       std::function<void(bool)> callback);
    void AfterPelkSetup();
    void SignOut(std::function<void(bool)> callback);
    void AccountDelete(std::function<void(bool)> callback);

    // The initialised guard: the toast "PELK_SDK_NOT_SUPPORTED" when not initialised.
    bool IsInitalized();
    bool IsInitialized() const { return isInitialized; }
    void SetIsInitialized(bool value) { isInitialized = value; }
    // The loading guard: true also starts LoadingProcess behind the transparent blocker.
    bool IsLoading() const { return *isLoading_; }
    void SetIsLoading(bool value);

    std::int64_t PlayerID() const { return playerInfo ? playerInfo->playerId : -1; }
    std::string PlayerToken() const { return playerInfo ? playerInfo->token : std::string(); }
    std::string DID() const { return playerInfo ? playerInfo->deviceId : std::string(); }
    int ProviderType() const;
    const std::optional<pelk::PlayerInfo>& GetPlayerInfo() const { return playerInfo; }

    // --- analytics ------------------------------------------------------------------------
    void SendEvent(std::string_view name);
    // Text, int32 and bool values, in order; any other type or an empty list fails (false,
    // logged) and nothing is sent.
    bool SendAnalyticsLog(const pelk::LogValues& values);
    void SendUserEntryFunnelsLogs(std::string_view funnelTrack);

    // --- notifications --------------------------------------------------------------------
    void GetPushSetting();
    void SetPushSetting(bool isOn, std::function<void(bool)> callback);
    void RequestPushPermission(std::function<void()> callback);
    void RequestPushPermission_Android(std::function<void()> callback);
    void RegisterNotifications();
    void UnregisterNotifications();
    void RegisterLocalPush(const pelk::LocalPush& localPush);
    // Seconds from the device's UTC now to the next occurrence of the time of day in the text
    // ("09:00", "2024-01-01 09:00:00"); -1 when it is not a date-time.
    static std::int64_t GetCalculateTimeRemaining(std::string_view timeString,
                                                  std::chrono::system_clock::time_point nowUtc);
    std::int64_t GetCalculateTimeRemaining(std::string_view timeString) const;
    // The Android API level from an operating-system text ("Android OS 13 / API-33 (...)").
    static std::optional<int> AndroidApiLevel(std::string_view operatingSystem);

    // --- promotion ------------------------------------------------------------------------
    void SetEngagementListener();
    void SetEngagementReady();
    void GetPromotionBadgeInfo(std::function<void()> callback = {});
    void ShowPromotionBanner(std::function<void()> callback = {});
    void ShowPromotionNews(std::function<void()> callback = {});
    bool HasNewsNotice() const;

    // --- web views and review -------------------------------------------------------------
    void ShowTerms(std::function<void(bool)> callback);
    void ShowInquiry(std::function<void(bool)> callback);
    void ShowCouponPage(std::function<void()> callback);
    void ShowRefundPolicyView(std::function<void()> callback);
    void ShowReviewPopup();

    // --- invitations ----------------------------------------------------------------------
    void GetAppInvitationData();
    std::optional<std::vector<int>> GetAppInvitationCountData() const;
    void ShowUAShare();

    // Raised just before any kit web view opens.
    rk::Event<> OnWebviewShow;

    bool CanShowPromotionBanner = true;
    std::vector<pelk::PromotionBadge> PromotionBadges;
    std::optional<pelk::Invitation> appInvitationData;
    bool newUserRewardAlert = false;
    bool returnUserRewardAlert = false;
    bool IsAgreeNotice = true;
    std::string pushColorValue = "{\"r\":252,\"g\":51,\"b\":0}";

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SignInScreen(std::function<void(bool)> callback);
    void RetryPopup(const std::string& title, const std::string& caption, std::function<void(bool)> callback);
    void RegisterRow(int pushId, std::int64_t delay);
    static void QuitApplication();
    // A kit callback that does nothing once this manager is gone: one kit serves the process, so
    // its answers may come after a soft restart destroyed the manager that asked.
    template <typename F>
    auto Guard(F fn) {
        return [life = std::weak_ptr<int>(life_), fn = std::move(fn)](auto&&... args) mutable {
            if (life.expired()) return;
            fn(std::forward<decltype(args)>(args)...);
        };
    }

    std::shared_ptr<pelk::IKit> kit_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // alive while the manager is
    std::optional<pelk::PlayerInfo> playerInfo;
    bool isInitialized = false;
    // Shared with the running LoadingProcess, which may outlive the manager.
    std::shared_ptr<bool> isLoading_ = std::make_shared<bool>(false);
};
