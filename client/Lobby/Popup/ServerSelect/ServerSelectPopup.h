#pragma once
// The developer tools' server list: one button per configured game server ("Name=host:port"
// entries of the device setting "DeveloperServers", which `rakmoor client --servers` fills),
// the entry named "Live" left out, the last chosen host marked "Recent". Choosing an entry keeps
// it as the selection, stores its host under "RecentServerHost" and closes the list; the opener
// (the title scene's server-choice step) reads the selection after the close. The list is built
// again on every opening and on every refresh; an opening starts with no selection. Built only
// with the developer tools.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/RakmoorsCore/ObjectPool/ComponentObjectPool.h"
#include "client/System/Popup/PopupBase.h"
#include "client/UI/System/LoadingIndicator.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/Task.h"

class ServerSelectPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ServerSelectPopup";
    // The device store's key of the last chosen host.
    static constexpr std::string_view RECENT_SERVER_HOST = "RecentServerHost";
    // The device settings of the list: the servers, and the default server's host name (what
    // counts as the last chosen host until one is chosen; empty when unset).
    static constexpr std::string_view DeveloperServersKey = "DeveloperServers";
    static constexpr std::string_view DefaultServerKey = "DeveloperDefaultServer";
    // The entry of this name is never listed.
    static constexpr std::string_view HiddenServerName = "Live";

    struct HostInfo {
        std::string Host;
        std::int32_t Port = 0;
        std::string HostName;
        bool operator==(const HostInfo&) const = default;
    };

    // The servers of a list text: entries separated by ",", each "Name=host:port" with blanks
    // around the entry, the name and the address dropped; empty entries are skipped. A
    // malformed entry (no "=", an empty name, a host that is empty or holds blanks, a port that
    // is not a number from 1 to 65535) is left out, with one line in `errors` naming it.
    struct ParsedServers {
        std::vector<HostInfo> servers;
        std::vector<std::string> errors;
    };
    static ParsedServers ParseServerList(std::string_view text);
    // The default server's host (the setting DefaultServerKey), the store's default for
    // RECENT_SERVER_HOST.
    static std::string DEFAULT_SERVER_NAME();

    engine::Ref<engine::Button> AccountResetButton, RefreshButton;
    engine::Ref<LoadingIndicator> RefreshLoadingIndicator;
    // The template of one server button: a button with the children "Addr" and "Name" (texts)
    // and "Recent" (the mark).
    engine::Ref<engine::GameObject> SelectButtonSource;

    const std::optional<HostInfo>& SelectedServer() const { return selectedServer_; }
    const std::vector<HostInfo>& ServerList() const { return serverList; }
    const std::vector<engine::Ref<engine::GameObject>>& Buttons() const { return buttons; }

    // Runs the listing under the refresh spinner.
    void Refresh();
    // Every shown button back to the pool; both lists emptied.
    void ClearServerList();
    // The configured servers (the setting DeveloperServersKey): completes at once; malformed
    // entries are logged and left out.
    tasks::Task<std::vector<HostInfo>> FetchServerList();
    // Chooses the shown entry at `index` (an index past the list does nothing).
    void Select(std::size_t index);

    void OnOpen() override;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine ListingRoutine();

    engine::Ref<ComponentObjectPool> buttonPool;
    std::vector<HostInfo> serverList;
    std::vector<engine::Ref<engine::GameObject>> buttons;
    std::optional<HostInfo> selectedServer_;
};

// The list's prefab, and the title scene's server-choice hooks.
void RegisterServerSelectPopup();
