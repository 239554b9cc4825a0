#pragma once
// The link to the outside account and collectibles platform. The request operations send
// nothing and change nothing: the link can neither be made nor removed from the client. The
// reply handlers below are what each request leads to once it is sent; each takes the reply
// and what its request carried (flag, callbacks). A global manager, main thread only.
//
//   DunmothManager::Instance()->OnDunmothConnected.Subscribe([] { ... });
//   DunmothManager::Instance()->EstablishDunmothConnection();   // nothing happens
#include <functional>
#include <string>

#include "client/RakmoorsCore/SuperObject.h"
#include "platform/base/Event.h"
#include "protocol/C2G/LinkedAccount.h"

class DunmothManager final : public SuperObject::Behaviour<DunmothManager> {
public:
    // How the manager shows a toast; the default goes to the popup manager. Tests record.
    using Toast = std::function<void(const std::string& text, float seconds)>;
    static void SetToast(Toast toast);

    bool needConnectDunmothAuthRequest = false;
    rk::Event<> OnDunmothConnected;
    rk::Event<> OnDunmothDisconnected;

    // --- requests: empty (nothing is built or sent, nothing changes, no callback runs) ------
    void PreDunmothAuthRequest(bool needConnect) { (void)needConnect; }
    void EstablishDunmothConnection() {}
    void ShowForceConnectPopup() {}
    void ForceConnect() {}
    void ConnectDunmothAuthRequest(std::function<void()> failCallback, std::function<void()> forceConnectCallback) {
        (void)failCallback;
        (void)forceConnectCallback;
    }
    void DisconnectDunmothAuthRequest() {}
    void SendGrimoireToDunmoth(std::function<void(bool)> callback) { (void)callback; }
    void OnErrorConnectDunmothSig(const C2G::ErrorConnectDunmothAuthSig& sig) { (void)sig; }
    void OnDeepLinkActivated(const std::string& url) { (void)url; }

    // --- replies ---------------------------------------------------------------------------
    // Success keeps the request's flag and opens the sign-in page; an error is logged.
    void OnPreDunmothAuthRes(const C2G::PreDunmothAuthRes& res, bool needConnect);
    // 1019303: the force-connect callback; another error: the fail callback; success: the
    // account's id stored and copied to the clipboard, a toast, OnDunmothConnected.
    void OnConnectDunmothAuthRes(const C2G::ConnectDunmothAuthRes& res, const std::function<void()>& failCallback,
                                 const std::function<void()>& forceConnectCallback);
    // 1019312: the "Dunmoth_Toast_Online" toast; another error: logged.
    void OnForceDisconnectDunmothAuthRes(const C2G::ForceDisconnectDunmothAuthRes& res);
    // Success: the account's id stored, OnDunmothDisconnected; an error: logged.
    void OnDisconnectDunmothAuthRes(const C2G::DisconnectDunmothAuthRes& res);
    // The callback with the outcome.
    void OnSendGrimoireToDunmothRes(const C2G::SendGrimoireToDunmothRes& res, const std::function<void(bool)>& callback);
    // Gaining or losing focus, enabling and disabling have no step of their own.
};

// The second linked-platform manager: nothing beyond its creation.
class VexoManager final : public SuperObject::Behaviour<VexoManager> {};
