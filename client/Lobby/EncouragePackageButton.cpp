#include "client/Lobby/EncouragePackageButton.h"

#include "client/Lobby/LobbyController.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/TimeFormatter.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "client/User/TimeStructure.h"
#include "protocol/core/Timestamp.h"

namespace {

std::int64_t NowTicks() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    return session != nullptr && session->Time ? session->Time->UtcNowTicks() : 0;
}

}  // namespace

void EncouragePackageButton::Setup() {
    countdown_.Stop();
    shopMasterId_ = 0;
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    const C2G::PConditionalInAppPackageInfo* offer = nullptr;
    if (session != nullptr && session->Shop)
        offer = LobbyController::FindRunningPackage(session->Shop->ConditionalPackages, rk::proto::Timestamp{NowTicks(), rk::proto::TimeKind::Utc});
    GetGameObject().SetActive(offer != nullptr);
    if (offer == nullptr) return;
    shopMasterId_ = offer->shopMasterID;
    const C2G::PConditionalInAppPackageInfo copy = *offer;
    if (Button)
        DravoUIExtensions::SetListener(Button->onClick, [copy] {
            if (LobbyController::ShowEncouragePackagePopup)
                LobbyController::ShowEncouragePackagePopup(copy);
            else
                LobbyPages::OpenPopup(LobbyController::EncouragePackagePopupPath);
        });
    countdown_ = StartRoutine(Countdown(offer->endDateTime.UtcTicks()), "countdown");
}

engine::Routine EncouragePackageButton::Countdown(std::int64_t endTicks) {
    while (true) {
        const double remaining = static_cast<double>(endTicks - NowTicks()) / rk::proto::Timestamp::TicksPerSecond;
        if (remaining <= 0) {
            Setup();
            co_return;
        }
        if (TimeText) TimeText->SetText(TimeFormatter::GetRemainingTimeString(remaining, false));
        co_await engine::WaitForSeconds(1);
    }
}
