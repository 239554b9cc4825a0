/*
 * Turns game requests into calls on the kit chosen in OnCreate, and turns the kit's answers into
 * stored state, popups and caller callbacks. Answers that touch the manager go through Guard, so
 * they are dropped once OnDestroy has run. Sign-in circles between SignIn, SignInProcess and
 * SignInScreen until a success code stores the player and loads the push setting. Setup has to
 * succeed first for sign-out, deletion, push changes and the web views, because they stop at
 * IsInitalized. IsAgreeNotice and the push table then decide which local notifications are
 * registered.
 */
#include "client/System/Managers/PelkManager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/GameSettings.h"
#include "client/System/Managers/ApplicationExit.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StoredSettings.h"
#include "platform/pelk/CertificationKey.h"
#include "platform/pelk/LocalKit.h"
#include "tables/DateTime.h"
#include "tables/Tables.h"
#include "tables/TextTables.h"

namespace {

// A function-local static is built on first use, so UseKit can fill it before any manager exists.
// It also outlives each manager, so a manager created later picks up the same kit. The two
// accessors below work the same way.
std::shared_ptr<pelk::IKit>& NextKit() {
    static std::shared_ptr<pelk::IKit> kit;
    return kit;
}
std::function<std::string()>& ServerIdProvider() {
    static std::function<std::string()> provider;
    return provider;
}
PelkManager::AccountSource& Account() {
    static PelkManager::AccountSource source;
    return source;
}

// Watches the loading flag once a frame and lowers it itself after LoadingLimitSeconds, so a
// request that gets no answer can't hold the loading state for good. The pointer is taken by
// value: the coroutine keeps its own share of the flag and can go on reading it after the manager
// is destroyed.
engine::Routine LoadingProcess(std::shared_ptr<bool> loading) {
    double elapsed = 0;
    while (*loading) {
        co_await engine::NextFrame();
        // The flag may have been lowered while the coroutine was suspended, so it is read again
        // before any time is added.
        if (!*loading) break;
        elapsed += engine::Time::DeltaTime();
        if (elapsed > PelkManager::LoadingLimitSeconds) *loading = false;
    }
}

// Without a popup manager only the error is logged and confirm is never run, so nothing that
// depends on the player's confirmation happens.
void ShowPopup(const std::string& title, const std::string& caption, std::function<void()> confirm) {
    if (auto* popups = PopupManager::Instance()) {
        popups->ShowCommonPopup(title, caption, std::nullopt, std::move(confirm), false, true);
    } else {
        rk::Log::Error("[PelkManager] no popup manager for \"{}\"", caption);
    }
}

// Hour and minute of a date-time text: "HH:mm[:ss]" (today) or a full "yyyy-MM-dd HH:mm[:ss]".
std::optional<std::pair<int, int>> ParseTimeOfDay(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // A full date-time is tried first and only its hour and minute are kept. The hand-written
    // parsing below is the fallback for text ParseTicks doesn't accept.
    if (auto ticks = rk::tables::DateTime::ParseTicks(text)) {
        rk::tables::DateTime dt(*ticks, rk::tables::DateTimeKind::Unspecified);
        return std::pair{dt.Hour(), dt.Minute()};
    }
    // Accepts one or two characters that are all consumed as a number from 0 to max. So "9" and
    // "09" both give 9, while an empty part, "009" or "9a" gives nothing.
    auto number = [](std::string_view part, int max) -> std::optional<int> {
        if (part.empty() || part.size() > 2) return std::nullopt;
        int v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        if (ec != std::errc() || end != part.data() + part.size() || v < 0 || v > max) return std::nullopt;
        return v;
    };
    const auto c1 = text.find(':');
    if (c1 == std::string_view::npos) return std::nullopt;
    const auto c2 = text.find(':', c1 + 1);
    auto h = number(text.substr(0, c1), 23);
    // The minute part ends at the second colon if there is one. For "09:30:15", c1 is 2 and c2 is
    // 5, so the part starts at 3 and is 5 - 2 - 1 = 2 characters long: "30".
    auto m = number(text.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1), 59);
    if (!h || !m) return std::nullopt;
    // Seconds are checked but not returned: "09:30:15" gives 9 and 30, while "09:30:75" is refused
    // as a whole.
    if (c2 != std::string_view::npos && !number(text.substr(c2 + 1), 59)) return std::nullopt;
    return std::pair{*h, *m};
}

}  // namespace

void PelkManager::UseKit(std::shared_ptr<pelk::IKit> kit) { NextKit() = std::move(kit); }
void PelkManager::SetServerIdProvider(std::function<std::string()> provider) { ServerIdProvider() = std::move(provider); }
void PelkManager::SetAccountSource(AccountSource source) { Account() = std::move(source); }

void PelkManager::OnCreate() {
    // The manager keeps its own share of the kit, so a later UseKit affects only the next manager.
    // The LocalKit fallback is not written back to NextKit, so a further manager without a chosen
    // kit builds a new one.
    kit_ = NextKit();
    if (!kit_) kit_ = std::make_shared<pelk::LocalKit>(pelk::LocalKitSettings{std::filesystem::current_path(), {}});
    // The lambda looks the manager up on each call instead of capturing this. It gives -1 when
    // there is none, the same value PlayerID gives before sign-in.
    Prefs::SetPlayerIdProvider([] {
        auto* self = (PelkManager::Exists() ? PelkManager::Instance() : nullptr);
        return self ? self->PlayerID() : std::int64_t{-1};
    });
}

void PelkManager::OnUpdate() { kit_->Pump(); }

// Lowering the loading flag lets a running LoadingProcess finish at its next check, since it holds
// the same flag.
void PelkManager::OnDestroy() {
    Prefs::SetPlayerIdProvider(nullptr);
    *isLoading_ = false;
    // Guard holds only weak references, so dropping this pointer expires them all, and kit answers
    // that arrive later return before touching the manager.
    life_.reset();
    Behaviour::OnDestroy();
}

void PelkManager::QuitApplication() {
    rk::Log::Info("[PelkManager] the kit asks the application to close");
    ApplicationExit::Quit();
}

// --- set-up and sign-in -------------------------------------------------------------------

void PelkManager::Initialize() {
    kit_->Initialize();
    kit_->SetGameLanguage(GameSettings::TextLanguageCode_Pelk());
    kit_->SetCertificationKey(pelk::BuildCertificationKey());
    kit_->SetZone(LiveZone);
}

// The completion source is copied into the answer handler and finishes the returned task from
// there. A failure becomes CriticalError when the result asks for an exit and Failed otherwise, so
// the caller can tell a fatal end from one it may handle.
tasks::Task<PelkManager::ResultCode> PelkManager::Setup() {
    tasks::CompletionSource<ResultCode> done;
    kit_->SetupAuthentication(Guard([this, done](const pelk::Result& result) mutable {
        if (result.IsSuccess()) {
            isInitialized = true;
            // The provider is asked when the answer arrives, not when Setup is called, so the
            // server id may become known in between. With no provider set, an empty id is passed;
            // calling an empty std::function would throw.
            kit_->SetServerId(ServerIdProvider() ? ServerIdProvider()() : std::string());
            done.TrySetResult(ResultCode::Success);
        } else {
            done.TrySetResult(result.NeedsExit() ? ResultCode::CriticalError : ResultCode::Failed);
        }
    }));
    return done.GetTask();
}

tasks::Task<PelkManager::ResultCode> PelkManager::CheckMaintenance() {
    rk::Log::Info("[Test] Pelk.checkMaintenance: Called");
    tasks::CompletionSource<ResultCode> done;
    // This handler uses no member of the manager, so it isn't wrapped in Guard, and the waiting
    // task is completed even if the manager has been destroyed meanwhile.
    kit_->CheckMaintenance(true, [done](const pelk::Result& result) mutable {
        rk::Log::Info("[Test] Pelk.checkMaintenance: Result arrived (code={}, isSuccess={}, needExit={})", result.code,
                      result.IsSuccess() ? "True" : "False", result.NeedsExit() ? "True" : "False");
        done.TrySetResult(result.IsSuccess()  ? ResultCode::Success
                          : result.NeedsExit() ? ResultCode::CriticalError
                                               : ResultCode::Failed);
    });
    return done.GetTask();
}

// The callback hears only of success, with true. A result that needs an exit closes the
// application instead of reporting back.
void PelkManager::CheckBlacklist(std::function<void(bool)> callback) {
    kit_->CheckBlacklist(true, Guard([callback](const pelk::Result& result, const std::vector<std::string>& info) {
        (void)info;
        if (result.IsSuccess()) {
            if (callback) callback(true);
        } else if (result.NeedsExit()) {
            QuitApplication();
        }
    }));
}

void PelkManager::SignIn(std::function<void(bool)> callback) {
    kit_->SignInAutomatically(
        Guard([this, callback](const pelk::Result& result, const std::optional<pelk::PlayerInfo>& player) {
            // An exit request is handled before the code is looked at, so automatic sign-in never
            // offers a retry or a sign-in screen for such a result.
            if (result.NeedsExit()) {
                QuitApplication();
                return;
            }
            SignInProcess(result, player, callback);
        }));
}

// Reports false at once, while the popup is still open, and signs in again with the same callback
// when the player confirms. A callback may therefore run several times: one cancelled attempt
// followed by a good one gives false, then true.
void PelkManager::RetryPopup(const std::string& title, const std::string& caption,
                             std::function<void(bool)> callback) {
    ShowPopup(title, caption, [this, callback] { SignIn(callback); });
    if (callback) callback(false);
}

// Chooses the next step from the result code alone. The player argument is ignored, because the
// stored data is read back from the kit on success.
void PelkManager::SignInProcess(const pelk::Result& result, const std::optional<pelk::PlayerInfo>& player,
                                std::function<void(bool)> callback) {
    (void)player;
    namespace C = pelk::Codes;
    switch (result.code) {
        case C::Success:
        case C::AlreadySignedIn:
            // The player is stored before the callback runs, so PlayerID, PlayerToken and
            // ProviderType already describe the new player inside it.
            playerInfo = kit_->CurrentPlayer();
            AfterPelkSetup();
            if (callback) callback(true);
            return;
        // Automatic sign-in had no usable session, so the player is asked to choose an account.
        // The callback passes on to the screen and isn't run here.
        case C::InvalidSession:
        case C::NoSession:
        case C::AutoSignInFailed:
            SignInScreen(std::move(callback));
            return;
        // Confirming this popup closes the application. There is no retry, and the callback is not
        // run.
        case C::NetworkError:
            ShowPopup(Strings::Get("Error_Popup_Title"), Strings::Get("Error_ServerConnectFail"), [] { QuitApplication(); });
            return;
        case C::UserCancelled:
        case C::ProviderCancelled:
        case C::ProviderSignInFailed:
        case C::ProviderNotAvailable:
        case C::ProviderAccountMismatch:
        case C::ProviderTokenFailed:
        case C::ProviderUnknownError:
            RetryPopup(Strings::Get("StartProcess_LoginPopup_Title"), Strings::Get("StartProcess_LoginPopup_Desc"),
                       std::move(callback));
            return;
        default:
            // Any other code is retried in the same way, with the result's name on a second line
            // of the popup so that the cause can be read off the screen.
            RetryPopup(Strings::Get("Error_Popup_Title"),
                       fmt::format("{}\n{}", Strings::Get("Error_PelkLoginFail"), result.Name()), std::move(callback));
            return;
    }
}

void PelkManager::SignInScreen(std::function<void(bool)> callback) {
    kit_->ShowSignInScreen(Guard([this, callback](const pelk::Result& result, const std::optional<pelk::PlayerInfo>& player) {
        SendEvent("account_login_complete");
        // The values are built explicitly as std::string and std::int32_t because SendAnalyticsLog
        // refuses the whole list if a value holds a type it doesn't support.
        SendAnalyticsLog({{"category", std::string("rakm_client_beginner")}, {"step", std::int32_t{1}}});
        SignInProcess(result, player, callback);
        if (!player) return;
        for (const auto& provider : player->providers) {
            // Empty and relay addresses are skipped. The rest are written under one settings key,
            // so with several linked providers the last usable address is the one that stays.
            if (provider.email.empty() || provider.email.find(AppleRelayDomain) != std::string::npos) continue;
            if (auto* eng = engine::Engine::CurrentOrNull()) {
                eng->Settings().SetString(Prefs::PelkEmailAddress(), provider.email);
            }
        }
    }));
}

void PelkManager::AfterPelkSetup() {
    GetPushSetting();
    SetEngagementListener();
}

// More than a query, since it shows a toast when set-up hasn't succeeded. Use it to gate an action
// the player started; IsInitialized, spelled differently, reads the same flag silently.
bool PelkManager::IsInitalized() {
    if (!isInitialized) {
        if (auto* popups = PopupManager::Instance()) popups->ShowToast("PELK_SDK_NOT_SUPPORTED", 2);
    }
    return isInitialized;
}

// Passing false only lowers the flag, and the running LoadingProcess ends when it next looks.
// Passing true hands that process a share of the same flag, so whichever side lowers it, both see
// it.
void PelkManager::SetIsLoading(bool value) {
    *isLoading_ = value;
    if (value) TransparentLoading::Process(LoadingProcess(isLoading_), true);
}

void PelkManager::SignOut(std::function<void(bool)> callback) {
    if (!IsInitalized()) {
        if (callback) callback(false);
        return;
    }
    SetIsLoading(true);
    // The handler captures the shared flag itself instead of this, since it needs nothing else
    // from the manager.
    kit_->SignOut(Guard([loading = isLoading_, callback](const pelk::Result& result) {
        if (!result.IsSuccess()) return;
        *loading = false;
        if (callback) callback(true);
    }));
}

void PelkManager::AccountDelete(std::function<void(bool)> callback) {
    if (!IsInitalized()) {
        if (callback) callback(false);
        return;
    }
    SetIsLoading(true);
    kit_->DeletePlayer(Guard([this, callback](const pelk::Result& result) {
        if (!result.IsSuccess()) return;
        *isLoading_ = false;
        // Authentication is reset before the callback runs, so whatever the caller starts from
        // there meets a kit that has already let go of the deleted player.
        kit_->ResetAuthentication();
        if (callback) callback(true);
    }));
}

// Returns the type of the first linked provider that has a user id. Guest covers both nobody being
// signed in and a player without such a provider.
int PelkManager::ProviderType() const {
    if (!playerInfo) return pelk::Providers::Guest;
    for (const auto& provider : playerInfo->providers) {
        if (!provider.userId.empty()) return provider.type;
    }
    return pelk::Providers::Guest;
}

// --- analytics ----------------------------------------------------------------------------

void PelkManager::SendEvent(std::string_view name) { kit_->SendEvent(name); }

bool PelkManager::SendAnalyticsLog(const pelk::LogValues& values) {
    if (values.empty()) {
        rk::Log::Error("[PelkManager] SendAnalyticsLog: no values");
        return false;
    }
    // The whole list is checked before the kit is called, so one bad value stops everything and no
    // partial log goes out.
    for (const auto& [key, value] : values) {
        const bool supported = std::holds_alternative<std::string>(value) ||
                               std::holds_alternative<std::int32_t>(value) || std::holds_alternative<bool>(value);
        if (!supported) {
            rk::Log::Error("Type not supported: {}", pelk::LogValueTypeName(value));
            return false;
        }
    }
    return kit_->SendAnalyticsLog(values).IsSuccess();
}

void PelkManager::SendUserEntryFunnelsLogs(std::string_view funnelTrack) { kit_->SendUserEntryFunnelsLog(funnelTrack, {}); }

// --- notifications ------------------------------------------------------------------------

void PelkManager::GetPushSetting() {
    kit_->GetPushSetting(Guard([this](const pelk::Result& result, const pelk::PushSetting& setting) {
        // A failed query leaves IsAgreeNotice as it was, which is true until something changes it.
        if (result.IsSuccess()) IsAgreeNotice = setting.notice;
    }));
}

// The choice is stored right away, and local notifications are changed only after the kit accepts
// it.
void PelkManager::SetPushSetting(bool isOn, std::function<void(bool)> callback) {
    if (!IsInitalized()) return;
    IsAgreeNotice = isOn;
    if (isOn) kit_->RequestNotificationPermission();
    SetIsLoading(true);
    pelk::PushSetting setting;
    setting.notice = isOn;
    // The loading flag is lowered before the result is checked, so a failure also ends the loading
    // state. The handler reads IsAgreeNotice instead of the captured choice: if the player has
    // switched again before the answer, the latest choice decides.
    kit_->SetPushSetting(setting, Guard([this, callback](const pelk::Result& result) {
        *isLoading_ = false;
        if (!result.IsSuccess()) return;
        if (IsAgreeNotice) {
            RegisterNotifications();
        } else {
            UnregisterNotifications();
        }
        if (callback) callback(true);
    }));
}

// A player who has declined notices is not prompted; the callback runs at once so that the
// caller's flow continues.
void PelkManager::RequestPushPermission(std::function<void()> callback) {
    if (!IsAgreeNotice) {
        if (callback) callback();
        return;
    }
    RequestPushPermission_Android(std::move(callback));
}

// Reads two characters after the first dash, or the first two of the text when it has no dash.
// "Android OS 13 / API-33 (...)" gives 33 and a plain "33" gives 33, while "Android" gives "An",
// which isn't a number, so nothing is returned.
std::optional<int> PelkManager::AndroidApiLevel(std::string_view os) {
    const auto dash = os.find('-');
    const auto digits = dash == std::string_view::npos ? os.substr(0, 2) : os.substr(dash + 1, 2);
    int level = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (digits.size() != 2 || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return level;
}

void PelkManager::RequestPushPermission_Android(std::function<void()> callback) {
    auto* eng = engine::Engine::CurrentOrNull();
    const auto level = eng ? AndroidApiLevel(eng->GetDevice().OperatingSystem()) : std::nullopt;
    const bool granted = eng && eng->GetDevice().NotificationsPermitted();
    // From API level 33 Android asks the player for notification permission at run time, so only
    // there, and only while it isn't granted, does an explaining popup come first. An unknown
    // level or a missing engine takes the direct path.
    if (!level || *level < 33 || granted) {
        kit_->RequestNotificationPermission();
        if (callback) callback();
        return;
    }
    // The permission request and the callback both wait for the player to confirm the popup.
    ShowPopup(Strings::Get("StartProcess_Notification_Title"), Strings::Get("StartProcess_Notification_Desc"),
              [this, callback] {
                  kit_->RequestNotificationPermission();
                  if (callback) callback();
              });
}

// Builds a notification from the table row, whose title and message are keys for Strings. The
// caller supplies the delay because rows are timed differently: by time of day, by a fixed wait,
// or by the exploration slot. A missing table or row registers nothing.
void PelkManager::RegisterRow(int pushId, std::int64_t delay) {
    const auto& table = Tables::Push();
    const auto* row = table ? table->GetByPushID(pushId) : nullptr;
    if (!row) return;
    pelk::LocalPush push;
    push.noticeId = row->PushID;
    push.title = Strings::Get(row->Title);
    push.message = Strings::Get(row->Message);
    push.delaySeconds = delay;
    push.groupId = std::string(1, '1');  // assigned from a char: gcc 12 misreads a literal here (-Wrestrict)
    push.iconColor = pushColorValue;
    RegisterLocalPush(push);
}

void PelkManager::RegisterNotifications() {
    if (!IsAgreeNotice) return;
    // Old registrations are cleared first, so calling this again replaces the set instead of
    // adding to it. Because the agreement check comes earlier, a player who hasn't agreed keeps
    // what is registered; UnregisterNotifications removes it.
    kit_->RemoveAllLocalPushes();
    const auto& table = Tables::Push();
    if (!table) return;
    const auto& account = Account();
    // For rows tied to a time of day. A delay of -1 (unreadable time) or 0 (the time is now)
    // registers nothing.
    auto timed = [&](int pushId) {
        const auto* row = table->GetByPushID(pushId);
        if (!row) return;
        const auto delay = GetCalculateTimeRemaining(row->Time);
        if (delay > 0) RegisterRow(pushId, delay);
    };
    // The argument is an event schedule, not a push id: schedule 2 governs push 1 here, and
    // schedule 3 governs push 3 below. Testing the function first gives false when no account
    // source is set, instead of throwing on an empty std::function.
    newUserRewardAlert = account.isFurtherRewardsLeft && account.isFurtherRewardsLeft(2);
    if (newUserRewardAlert) timed(1);
    // This reminder depends on no account state; its delay is the row's After value, used directly
    // as seconds.
    if (const auto* row = table->GetByPushID(2)) RegisterRow(2, row->After);
    returnUserRewardAlert = account.isFurtherRewardsLeft && account.isFurtherRewardsLeft(3);
    if (returnUserRewardAlert) timed(3);
    if (table->GetByPushID(4) && account.explorationSecondsLeft) {
        // Both an absent slot and one with less than a second left are skipped, so the delay is at
        // least 1.
        if (const auto left = account.explorationSecondsLeft(); left && *left >= 1) RegisterRow(4, *left);
    }
}

void PelkManager::UnregisterNotifications() { kit_->RemoveAllLocalPushes(); }

void PelkManager::RegisterLocalPush(const pelk::LocalPush& localPush) {
    kit_->RegisterLocalPush(localPush, [](const pelk::Result&) {});
}

// Places the time on the current UTC day and moves it to the next day if it has passed. At
// 10:30:00, "12:00" gives 5400, and "09:00" gives 22.5 hours, which is 81000. An exact match gives
// 0, not a full day, and fractions of a second are cut off.
std::int64_t PelkManager::GetCalculateTimeRemaining(std::string_view timeString,
                                                    std::chrono::system_clock::time_point nowUtc) {
    const auto time = ParseTimeOfDay(timeString);
    if (!time) return -1;
    using namespace std::chrono;
    const auto day = floor<days>(nowUtc);
    auto target = day + hours(time->first) + minutes(time->second);
    if (target < nowUtc) target += days(1);
    return duration_cast<seconds>(target - nowUtc).count();
}

std::int64_t PelkManager::GetCalculateTimeRemaining(std::string_view timeString) const {
    auto* eng = engine::Engine::CurrentOrNull();
    // The engine's device clock is preferred; the system clock stands in when no engine is
    // running.
    return GetCalculateTimeRemaining(timeString, eng ? eng->GetDevice().UtcNow() : std::chrono::system_clock::now());
}

// --- promotion ----------------------------------------------------------------------------

void PelkManager::SetEngagementListener() {
    kit_->SetEngagementListener([](std::string_view) {});
}

void PelkManager::SetEngagementReady() { kit_->SetEngagementReady(); }

void PelkManager::GetPromotionBadgeInfo(std::function<void()> callback) {
    // Badges are requested only after the refresh has answered, so the two calls run in order. The
    // refresh result is ignored: if it fails, the badges are still read. If reading them fails,
    // the previous list stays and the callback isn't run.
    kit_->RefreshPromotion(Guard([this, callback](const pelk::Result&) {
        kit_->GetPromotionBadges(Guard([this, callback](const pelk::Result& result, const std::vector<pelk::PromotionBadge>& b) {
            if (!result.IsSuccess()) return;
            PromotionBadges = b;
            if (callback) callback();
        }));
    }));
}

void PelkManager::ShowPromotionBanner(std::function<void()> callback) {
    if (!IsInitalized()) return;
    OnWebviewShow.Invoke();
    // The callback runs for each event the kit reports, whatever the result or event, so it must
    // cope with being called more than once.
    kit_->ShowBannerPromotion(false, Guard([callback](const pelk::Result&, pelk::ViewEvent) {
        if (callback) callback();
    }));
}

void PelkManager::ShowPromotionNews(std::function<void()> callback) {
    if (!IsInitalized()) return;
    OnWebviewShow.Invoke();
    kit_->ShowNewsPromotion(true, Guard([this, callback](const pelk::Result& result) {
        // Badges are fetched again after the news page so that HasNewsNotice reflects the kit's
        // new state. The caller's callback is handed on and runs once the new list is stored.
        if (result.IsSuccess()) GetPromotionBadgeInfo(callback);
    }));
}

bool PelkManager::HasNewsNotice() const {
    return std::any_of(PromotionBadges.begin(), PromotionBadges.end(),
                       [](const pelk::PromotionBadge& b) { return b.target == 0 && b.badgeType == "new"; });
}

// --- web views and review -----------------------------------------------------------------

void PelkManager::ShowTerms(std::function<void(bool)> callback) {
    if (!IsInitalized()) {
        if (callback) callback(false);
        return;
    }
    // Raised after the set-up check, so listeners aren't told of a page that won't open. The false
    // callback above marks that refusal; a page that opens and then fails gives no callback.
    // ShowInquiry follows the same pattern.
    OnWebviewShow.Invoke();
    kit_->ShowTerms(Guard([callback](const pelk::Result& result) {
        if (result.IsSuccess() && callback) callback(true);
    }));
}

void PelkManager::ShowInquiry(std::function<void(bool)> callback) {
    if (!IsInitalized()) {
        if (callback) callback(false);
        return;
    }
    OnWebviewShow.Invoke();
    kit_->ShowInquiry(Guard([callback](const pelk::Result& result) {
        if (result.IsSuccess() && callback) callback(true);
    }));
}

void PelkManager::ShowCouponPage(std::function<void()> callback) {
    if (!IsInitalized()) return;
    OnWebviewShow.Invoke();
    kit_->ShowCustomContent("360572", Guard([callback](const pelk::Result& result) {
        if (result.IsSuccess() && callback) callback();
    }));
}

void PelkManager::ShowRefundPolicyView(std::function<void()> callback) {
    if (!IsInitalized()) return;
    OnWebviewShow.Invoke();
    kit_->ShowCustomContent("360574", Guard([callback](const pelk::Result& result) {
        if (result.IsSuccess() && callback) callback();
    }));
}

// Doesn't raise OnWebviewShow, unlike the page methods above, because it asks for the native
// review instead of a web view.
void PelkManager::ShowReviewPopup() {
    if (!IsInitalized()) return;
    kit_->ShowNativeReview();
}

// --- invitations --------------------------------------------------------------------------

void PelkManager::GetAppInvitationData() {
    kit_->GetAppInvitation(Guard([this](const pelk::Result& result, const std::optional<pelk::Invitation>& invitation) {
        // Success replaces the stored data even when the kit returns no invitation; a failure
        // keeps the earlier data.
        if (result.IsSuccess()) appInvitationData = invitation;
    }));
}

// Nothing is returned until invitation data with a campaign list has arrived, which differs from
// an empty list, meaning there are no campaigns. The campaigns are copied because sorting must not
// reorder the stored data.
std::optional<std::vector<int>> PelkManager::GetAppInvitationCountData() const {
    if (!appInvitationData || !appInvitationData->campaigns) return std::nullopt;
    auto campaigns = *appInvitationData->campaigns;
    // Campaigns with equal order keep the kit's sequence. Orders 2, 1, 2 with counts 5, 7, 9 give
    // 7, 5, 9.
    std::stable_sort(campaigns.begin(), campaigns.end(),
                     [](const pelk::InvitationCampaign& a, const pelk::InvitationCampaign& b) { return a.order < b.order; });
    std::vector<int> counts;
    counts.reserve(campaigns.size());
    for (const auto& c : campaigns) counts.push_back(c.count);
    return counts;
}

// Needs an earlier GetAppInvitationData that returned an invitation, since the message and link
// come from it; otherwise nothing is shown.
void PelkManager::ShowUAShare() {
    if (!appInvitationData) return;
    kit_->ShowShare(appInvitationData->message, appInvitationData->commonLink, [](const pelk::Result&) {});
}
