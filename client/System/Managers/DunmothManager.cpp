/*
 * Turns replies from the server about the linked account into local effects: a page opened, an id
 * stored and copied, a toast, an event. Each handler sorts out the error code first and changes
 * stored data only on success. Toasts go through one replaceable function shared by the whole
 * process, with the popup manager as the fallback.
 */
#include "client/System/Managers/DunmothManager.h"

#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "sim/enums/EnumTraits.h"

namespace {

constexpr float kDunmothToastSeconds = 2;

DunmothManager::Toast& InstalledToast() {
    static DunmothManager::Toast toast;
    return toast;
}

void ShowToast(const std::string& text) {
    if (InstalledToast()) {
        InstalledToast()(text, kDunmothToastSeconds);
        return;
    }
    // Without a popup manager the toast is dropped silently.
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(text, kDunmothToastSeconds);
}

void StoreDunmothId(const std::string& id) {
    // Without a session or its Basic part the id is not kept, yet the callers still go on to raise
    // their events.
    if (SessionData* session = SessionData::Instance()) {
        if (session->Basic) session->Basic->DunmothId = id;
    }
}

void LogServerError(MsgErrorCode code) { rk::Log::Error("ServerError : {}", rk::EnumToString(code)); }

}  // namespace

void DunmothManager::SetToast(Toast toast) { InstalledToast() = std::move(toast); }

void DunmothManager::OnPreDunmothAuthRes(const C2G::PreDunmothAuthRes& res, bool needConnect) {
    if (res.errorCode != MsgErrorCode::Success) {
        LogServerError(res.errorCode);
        return;
    }
    // Set before the address is checked, so the flag changes even when the reply has no page to
    // open.
    needConnectDunmothAuthRequest = needConnect;
    if (!res.authReqUrl || res.authReqUrl->empty()) {
        rk::Log::Error("[DunmothManager] OnPreDunmothAuthRes: the reply carries no page to open");
        return;
    }
    if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->GetDevice().OpenURL(*res.authReqUrl);
}

void DunmothManager::OnConnectDunmothAuthRes(const C2G::ConnectDunmothAuthRes& res,
                                             const std::function<void()>& failCallback,
                                             const std::function<void()>& forceConnectCallback) {
    // Must come before the general error test: this code is not Success either and would otherwise
    // run the fail callback. It runs only the force-connect callback and logs no server error.
    if (res.errorCode == MsgErrorCode::DUNMOTH_AUTH_ALREADY_ANOTHER_CONNECTED) {
        rk::Log::Info("[forceConnectCallback]");
        if (forceConnectCallback) forceConnectCallback();
        return;
    }
    if (res.errorCode != MsgErrorCode::Success) {
        if (failCallback) failCallback();
        LogServerError(res.errorCode);
        return;
    }
    // A success without an id is handled as an empty id, which then replaces both the stored id
    // and the clipboard text.
    const std::string id = res.dunmothId.value_or(std::string());
    StoreDunmothId(id);
    if (engine::Engine* eng = engine::Engine::CurrentOrNull()) eng->GetDevice().SetClipboard(id);
    ShowToast("Dunmoth ID has been copied to clipboard:\n" + id);
    // Raised last, so subscribers that read the session find the new id already stored.
    OnDunmothConnected.Invoke();
}

void DunmothManager::OnForceDisconnectDunmothAuthRes(const C2G::ForceDisconnectDunmothAuthRes& res) {
    // Success ends here without an event; the stored id stays as it was.
    if (res.errorCode == MsgErrorCode::Success) return;
    if (res.errorCode == MsgErrorCode::DUNMOTH_FORCE_EXIST_SESSION) {
        ShowToast(Strings::Get("Dunmoth_Toast_Online"));
        return;
    }
    rk::Log::Error("{}", rk::EnumToString(res.errorCode));
}

void DunmothManager::OnDisconnectDunmothAuthRes(const C2G::DisconnectDunmothAuthRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        LogServerError(res.errorCode);
        return;
    }
    // An absent id empties the stored one, and this happens before subscribers hear of the
    // disconnection.
    StoreDunmothId(res.dunmothId.value_or(std::string()));
    OnDunmothDisconnected.Invoke();
}

void DunmothManager::OnSendGrimoireToDunmothRes(const C2G::SendGrimoireToDunmothRes& res,
                                                const std::function<void(bool)>& callback) {
    if (res.errorCode != MsgErrorCode::Success) {
        LogServerError(res.errorCode);
        // The caller learns only that the sending failed; the reason goes to the log.
        if (callback) callback(false);
        return;
    }
    rk::Log::Info("[Dunmoth] SendGrimoireToDunmoth Success");
    if (callback) callback(true);
}
