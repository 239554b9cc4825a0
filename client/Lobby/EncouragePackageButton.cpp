/*
 * Picks the offer to show afresh on each refresh, then updates the countdown beside it.
 * UpdateState runs from Setup and from every OnUpdate and leaves its pick in currentPackageInfo,
 * which OnClick reads to open the popup. A tap therefore acts on the offer found by the latest
 * refresh.
 */
#include "client/Lobby/EncouragePackageButton.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyController.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ShopCommon.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/TimeFormatter.h"
#include "client/User/EventStructure.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Log.h"

void EncouragePackageButton::OnCreate() {
    if (engine::Button* b = Button.Get()) {
        // The listener holds a reference it resolves at the click, so it does nothing once the
        // button is gone.
        const engine::Ref<EncouragePackageButton> self(this);
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (EncouragePackageButton* button = self.Get()) button->OnClick();
        });
    }
}

void EncouragePackageButton::Setup() { UpdateState(); }

void EncouragePackageButton::UpdateState() {
    SessionData* session = ShopCommon::Session();
    const std::int64_t now = ShopCommon::NowTicks();
    // Cleared first, so an offer that was bought or ran out cannot linger. List order decides
    // between several running offers, and one whose end equals the present moment already counts
    // as over.
    currentPackageInfo.reset();
    if (session != nullptr && session->Shop)
        for (const auto& offer : session->Shop->ConditionalPackages)
            if (!offer.isPurchased && offer.endDateTime.UtcTicks() - now > 0) {
                currentPackageInfo = offer;
                break;
            }
    // Past this check session cannot be null, since an offer is found only through it.
    if (!currentPackageInfo) {
        GetGameObject().SetActive(false);
        return;
    }
    // The lobby's first-day reward comes first: the button is left as it is until it is claimed.
    if (session->Event && session->Event->IsVeryFirstAttendanceRewardAvailable()) return;
    const double remaining = ShopCommon::SecondsUntil(currentPackageInfo->endDateTime.UtcTicks(), now);
    const std::string text = TimeFormatter::GetRemainingTimeString(remaining, false);
    GetGameObject().SetActive(true);
    engine::Text* label = RemainTimeText.Get();
    if (label == nullptr || label->GetText() == text) return;
    label->SetText(text);
    ++textWrites_;
    // The comparison is strict: 43199 seconds left gives red at scale 1.3, 43200 still gives white
    // at 1.0.
    const bool urgent = remaining < UrgentSeconds;
    label->SetColor(urgent ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1});
    const float scale = urgent ? UrgentScale : 1.0f;
    label->GetGameObject().GetTransform().SetLocalScale({scale, scale, scale});
}

void EncouragePackageButton::OnClick() {
    if (!currentPackageInfo) return;
    // A copy, so a refresh that resets currentPackageInfo while the popup opens cannot change the
    // offer handed over.
    const C2G::PConditionalInAppPackageInfo offer = *currentPackageInfo;
    if (LobbyController::ShowEncouragePackagePopup) {
        LobbyController::ShowEncouragePackagePopup(offer);
        return;
    }
    PopupBase* popup = LobbyPages::OpenPopup(ShopPopupPaths::EncouragePackage);
    // The cast yields null for a null popup as well, so the branch below warns only when a popup
    // did open but lacks the interface.
    if (auto* target = dynamic_cast<IEncouragePackagePopup*>(popup))
        target->SetPackageInfo(offer);
    else if (popup != nullptr)
        rk::Log::Warning("[EncouragePackageButton.OnClick] the popup at {} takes no offer", ShopPopupPaths::EncouragePackage);
}
