/*
 * Opens toasts and popups for the account model by asking PopupManager or LobbyPages, then checks
 * by dynamic_cast that an opened reveal or purchase popup offers the interface the caller needs. A
 * popup of the wrong kind is closed again before the call gives up. The reveal popup is handed
 * back in a wrapper that may outlast it and reports its closing, while the shop rebuild is a
 * single callback shared by the whole process.
 */
#include "client/Lobby/LobbyAccountPopups.h"

#include <stdexcept>

#include "client/Lobby/LobbyPages.h"
#include "client/System/Popup/PopupManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

namespace {

std::function<void()>& ShopRebuild() {
    static std::function<void()> rebuild;
    return rebuild;
}

// The reveal popup as the account model sees it: it has a result once the popup was removed
// (closed, or destroyed with its scene).
class OpenedBoxPopup final : public IBoxOpenPopup {
public:
    OpenedBoxPopup(PopupBase& popup, IBoxOpenPopup& reveal) : popup_(&popup), reveal_(&reveal), closed_(std::make_shared<bool>(false)) {
        auto previous = std::move(popup.OnClosed);
        // The flag is shared with the handler because the popup may close after this wrapper is
        // gone. A handler set earlier is kept and runs after the flag is set, so code it calls
        // already sees HasResult() as true.
        popup.OnClosed = [closed = closed_, previous = std::move(previous)] {
            *closed = true;
            if (previous) previous();
        };
    }
    void ClaimRewards(std::int32_t itemId, const RewardDeltas& finalDeltas) override {
        // reveal_ is a plain pointer into the popup, so it is used only while popup_ still refers
        // to a live object and the popup has not closed. A later claim is dropped.
        if (popup_ && !*closed_) reveal_->ClaimRewards(itemId, finalDeltas);
    }
    bool HasResult() const override { return *closed_ || !popup_; }

private:
    engine::Ref<PopupBase> popup_;
    IBoxOpenPopup* reveal_;
    std::shared_ptr<bool> closed_;
};

}  // namespace

void LobbyAccountPopups::SetShopRebuild(std::function<void()> rebuild) { ShopRebuild() = std::move(rebuild); }

std::shared_ptr<IBoxOpenPopup> LobbyAccountPopups::ShowBoxOpenPopup() {
    PopupBase* popup = LobbyPages::OpenPopup(LobbyPopupPaths::BoxOpen);
    auto* reveal = dynamic_cast<IBoxOpenPopup*>(popup);
    // dynamic_cast of a null pointer gives null, so a popup that did not open and one without the
    // interface both end here. Past this check popup is non-null as well.
    if (reveal == nullptr) {
        if (popup != nullptr) popup->Close();
        throw std::runtime_error("[LobbyAccountPopups.ShowBoxOpenPopup] no reward reveal popup can be opened");
    }
    return std::make_shared<OpenedBoxPopup>(*popup, *reveal);
}

void LobbyAccountPopups::ShowToast(const std::string& text, float seconds, bool lobbyOnly) {
    if (!PopupManager::Exists()) return;
    if (lobbyOnly && engine::Engine::Current().Scenes().GetActiveScene().Name() != "Lobby") return;
    PopupManager::Instance()->ShowToast(text, seconds);
}

void LobbyAccountPopups::ShowCommonPopup(const std::string& title, const std::string& text) {
    if (!PopupManager::Exists()) {
        rk::Log::Error("[LobbyAccountPopups.ShowCommonPopup] no popup manager; '{}' is not shown", text);
        return;
    }
    PopupManager::Instance()->ShowCommonPopup(title, text, std::nullopt, {}, false, true);
}

// A kind other than Item and Unit takes the skin path. onSucceed is passed on only once a purchase
// popup is open; both early returns drop it uncalled.
void LobbyAccountPopups::ShowPurchasePopup(PurchasePopupKind kind, const ShopPurchaseInfo& info, std::function<void()> onSucceed) {
    std::string_view path = kind == PurchasePopupKind::Item   ? LobbyPopupPaths::PurchaseItem
                            : kind == PurchasePopupKind::Unit ? LobbyPopupPaths::PurchaseUnit
                                                              : LobbyPopupPaths::PurchaseSkin;
    if (!LobbyPages::HasPopup(path)) {
        rk::Log::Warning("[LobbyAccountPopups.ShowPurchasePopup] no purchase popup is registered at '{}'", path);
        return;
    }
    PopupBase* popup = LobbyPages::OpenPopup(path);
    auto* purchase = dynamic_cast<IPurchasePopup*>(popup);
    if (purchase == nullptr) {
        rk::Log::Error("[LobbyAccountPopups.ShowPurchasePopup] the popup at '{}' is not a purchase popup", path);
        if (popup != nullptr) popup->Close();
        return;
    }
    purchase->SetData(info, std::move(onSucceed));
}

void LobbyAccountPopups::CloseLastPopup() {
    if (PopupManager::Exists()) PopupManager::Instance()->CloseLast();
}

void LobbyAccountPopups::RebuildShopScreen() {
    if (ShopRebuild()) ShopRebuild()();
}
