/*
 * Turns a text setting into a list of server buttons and records which one is pressed. Each
 * refresh clears the old buttons, reads and parses the setting, then takes one pooled button per
 * entry that is to be shown. The button list and the server list grow together, so a button's
 * position is also the index of its server, and a press passes that index back. Opening the popup
 * drops the earlier selection before it starts a listing, while closing keeps the selection for
 * the opener to read.
 */
#include "client/Lobby/Popup/ServerSelect/ServerSelectPopup.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Scene/TitleSceneController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"

namespace {

std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // A string of blanks only has no first character to keep; returning here also guarantees that
    // the search from the end finds something.
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Null when no engine is running, so callers check it and fall back to an empty string or skip the
// write.
engine::StoredSettings* Store() {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng != nullptr ? &eng->Settings() : nullptr;
}

// A missing child or a child without a text component is passed over silently, so a renamed child
// in the template shows up only as a blank label.
void SetText(engine::GameObject& button, std::string_view child, const std::string& text) {
    engine::GameObject* go = button.Find(child);
    engine::Text* t = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
    if (t != nullptr) t->SetText(text);
}

}  // namespace

ServerSelectPopup::ParsedServers ServerSelectPopup::ParseServerList(std::string_view text) {
    ParsedServers out;
    std::size_t start = 0;
    // The bound includes the end of the text: in "A=h:1," the comma at 5 sets start to 6, the
    // text's length, and one last empty entry is read and skipped. Without a further comma, start
    // moves one past the length and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view entry = Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        if (entry.empty()) continue;
        const auto refuse = [&](std::string_view why) {
            out.errors.push_back(fmt::format("'{}' is not NAME=HOST:PORT: {}", entry, why));
        };
        // Only the first '=' separates, so "B=h=x:7000" gives the name "B" and the address
        // "h=x:7000", which the host check below then refuses.
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            refuse("no '='");
            continue;
        }
        const std::string_view name = Trim(entry.substr(0, equals));
        const std::string_view address = Trim(entry.substr(equals + 1));
        if (name.empty()) {
            refuse("the name is empty");
            continue;
        }
        const auto hostPort = TitleSceneController::SplitServerAddress(address);
        if (!hostPort) {
            refuse("the address needs a host, ':' and a port from 1 to 65535");
            continue;
        }
        if (hostPort->first.find_first_of(" \t=") != std::string::npos) {
            refuse("the host holds a blank or '='");
            continue;
        }
        out.servers.push_back(HostInfo{hostPort->first, hostPort->second, std::string(name)});
    }
    return out;
}

std::string ServerSelectPopup::DEFAULT_SERVER_NAME() {
    engine::StoredSettings* store = Store();
    return store != nullptr ? store->GetString(DefaultServerKey) : std::string();
}

void ServerSelectPopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    AccountResetButton = map.Remap(AccountResetButton);
    RefreshButton = map.Remap(RefreshButton);
    RefreshLoadingIndicator = map.Remap(RefreshLoadingIndicator);
    SelectButtonSource = map.Remap(SelectButtonSource);
    buttonPool = map.Remap(buttonPool);
}

void ServerSelectPopup::OnCreate() {
    PopupBase::OnCreate();
    // The pool is built from the template once, and only if none is set yet.
    if (!buttonPool) buttonPool = engine::Ref<ComponentObjectPool>(ComponentObjectPool::CreateFromSource(SelectButtonSource.Get(), true, true));
    // The listener holds a reference that is tested on each press, not a bare pointer, so a press
    // after the popup is gone does nothing.
    const engine::Ref<ServerSelectPopup> self(this);
    if (engine::Button* b = RefreshButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (ServerSelectPopup* p = self.Get()) p->Refresh();
        });
}

void ServerSelectPopup::OnOpen() {
    PopupBase::OnOpen();
    // The popup object may be reused, so a choice from the last opening would otherwise be
    // reported again when this one is closed without a choice.
    selectedServer_.reset();
    Refresh();
}

void ServerSelectPopup::Refresh() {
    // The same routine runs either way; without an indicator it only lacks the spinner.
    if (LoadingIndicator* indicator = RefreshLoadingIndicator.Get())
        indicator->Process(ListingRoutine());
    else
        StartRoutine(ListingRoutine(), "ListingRoutine");
}

void ServerSelectPopup::ClearServerList() {
    // Release comes before the clear, since these references are what the popup has to find its
    // borrowed buttons by.
    for (const auto& b : buttons)
        if (ComponentObjectPool* pool = buttonPool.Get()) pool->Release(b.Get());
    buttons.clear();
    serverList.clear();
}

tasks::Task<std::vector<ServerSelectPopup::HostInfo>> ServerSelectPopup::FetchServerList() {
    engine::StoredSettings* store = Store();
    ParsedServers parsed = ParseServerList(store != nullptr ? store->GetString(DeveloperServersKey) : std::string());
    for (const std::string& error : parsed.errors)
        rk::Log::Error("{}{} left out: {}", rk::Log::Prefix("ServerSelectPopup", "FetchServerList"), DeveloperServersKey, error);
    co_return std::move(parsed.servers);
}

engine::Routine ServerSelectPopup::ListingRoutine() {
    const engine::Ref<ServerSelectPopup> self(this);
    // Blocked until the routine's end, so that a press cannot start a second listing in the middle
    // of this one.
    if (engine::Button* b = RefreshButton.Get()) b->SetInteractable(false);
    ClearServerList();
    std::vector<HostInfo> fetched;
    tasks::Task<std::vector<HostInfo>> fetch = FetchServerList();
    try {
        fetched = co_await fetch;
    } catch (const std::exception& e) {
        // The list stays empty; the refresh button works again.
        rk::Log::Error("{}the server list could not be read: {}", rk::Log::Prefix("ServerSelectPopup", "Refresh"), e.what());
        fetched.clear();
    }
    // The popup may have been destroyed during the wait; no member may be touched before this
    // test.
    if (!self) co_return;
    engine::StoredSettings* store = Store();
    // A stored recent host wins; the default server's host counts only when none is stored.
    const std::string recent = store != nullptr ? store->GetString(RECENT_SERVER_HOST, DEFAULT_SERVER_NAME()) : DEFAULT_SERVER_NAME();
    ComponentObjectPool* pool = buttonPool.Get();
    for (HostInfo& entry : fetched) {
        if (entry.HostName == HiddenServerName) continue;
        engine::GameObject* button = pool != nullptr ? pool->Get() : nullptr;
        // Ends the listing but not the routine: entries already added stay usable and the refresh
        // button is enabled again below.
        if (button == nullptr) {
            rk::Log::Error("{}no server button to show '{}' with", rk::Log::Prefix("ServerSelectPopup", "Refresh"), entry.HostName);
            break;
        }
        SetText(*button, "Addr", fmt::format("{}:{}", entry.Host, entry.Port));
        SetText(*button, "Name", entry.HostName);
        // Only the host is compared, so two entries on one host with different ports are both
        // marked.
        if (engine::GameObject* mark = button->Find("Recent")) mark->SetActive(entry.Host == recent);
        // Taken from the shown list, not from the fetched one: with Dev, Live, Staging, the
        // skipped Live leaves Staging at index 1, matching its button.
        const std::size_t index = serverList.size();
        if (engine::Button* b = button->GetComponent<engine::Button>())
            DravoUIExtensions::SetListener(b->onClick, [self, index] {
                if (ServerSelectPopup* p = self.Get()) p->Select(index);
            });
        buttons.emplace_back(button);
        serverList.push_back(std::move(entry));
    }
    if (engine::Button* b = RefreshButton.Get()) b->SetInteractable(true);
}

void ServerSelectPopup::Select(std::size_t index) {
    if (index >= serverList.size()) return;
    // A copy, so the selection survives the server list being cleared. It must be set before
    // Close, because the opener reads it once the popup has closed.
    selectedServer_ = serverList[index];
    if (engine::StoredSettings* store = Store()) {
        store->SetString(RECENT_SERVER_HOST, selectedServer_->Host);
        store->Save();
    }
    Close();
}
