#pragma once
// The lobby over a fresh engine: the account model, the popup and sound managers, the "Lobby"
// scene registered, and the fake game server on 127.0.0.1 with the connection made when a test
// asks for it. The page history is process-wide, so it is emptied around every test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/Lobby/LobbyController.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyScene.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/SystemNoticePopup.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/tween/EngineTweens.h"
#include "protocol/C2G/Catalogue.h"
#include "tests/support/FakeGameServer.h"

namespace lobbytest {

using namespace std::chrono_literals;

class LobbyTest : public usertest::LobbyFixture {
protected:
    LobbyTest() {
        static const bool registered = [] {
            C2G::LinkCatalogue();
            RegisterSound();
            RegisterPopup();
            RegisterLobbyScene();
            return true;
        }();
        (void)registered;
        eng.GetDevice().SetScreen(1280, 720, 96);
        tween::InstallDriver(eng);
        ClearHistory();
    }
    ~LobbyTest() override { ClearHistory(); }
    static void ClearHistory() {
        UIController::histories.clear();
        UIController::CurrentPos = -1;
    }

    // Connects the network manager to the fake server.
    void Connect() {
        auto task = NetworkManager::Instance()->Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(StepUntil([&] { return task.IsReady(); }));
        ASSERT_TRUE(task.GetResult());
    }
    bool StepUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(1.0 / 60);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Loads the "Lobby" scene and runs its first frames.
    LobbyScreen* LoadLobby(int frames = 3) {
        eng.Scenes().LoadScene("Lobby");
        Frames(frames);
        UIController* ui = UIController::Instance();
        return ui != nullptr ? ui->GetScreen<LobbyScreen>() : nullptr;
    }
    std::string Toast() const {
        SystemNoticePopup* toast = PopupManager::Exists() ? PopupManager::Instance()->ToastPopup() : nullptr;
        return toast != nullptr && toast->MessageText ? toast->MessageText->GetText() : std::string();
    }
    // The messages of a type the fake server received.
    template <typename T>
    std::vector<T> Received() const {
        std::vector<T> out;
        for (const auto& frame : server.Frames())
            if (auto m = frame.Decode())
                if (auto* t = dynamic_cast<T*>(m.get())) out.push_back(*t);
        return out;
    }

    rk::testing::FakeGameServer server;
};

}  // namespace lobbytest
