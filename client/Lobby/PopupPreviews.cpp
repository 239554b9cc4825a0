/*
 * Keeps a table from popup path to set-up function: Register fills it, and Open looks the path up
 * once the popup is showing.
 */
#include "client/Lobby/PopupPreviews.h"

#include <map>
#include <string>

#include "client/Lobby/LobbyPages.h"
#include "client/System/Popup/PopupBase.h"
#include "client/User/PilotStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"

namespace {
// Built on first use, so a registration made while other globals are still being initialised finds
// a ready table.
std::map<std::string, std::function<void(PopupBase&)>>& SetUps() {
    static std::map<std::string, std::function<void(PopupBase&)>> setUps;
    return setUps;
}
}  // namespace

void PopupPreviews::Register(std::string_view path, std::function<void(PopupBase&)> setUp) {
    SetUps()[engine::Resources::Key(path)] = std::move(setUp);
}

bool PopupPreviews::Open(std::string_view path) {
    PopupBase* popup = LobbyPages::OpenPopup(path);
    if (popup == nullptr) {
        rk::Log::Error("[PopupPreviews.Open] no popup opens at {}", path);
        return false;
    }
    // A popup with no set-up, or an empty one, still counts as opened.
    const auto it = SetUps().find(engine::Resources::Key(path));
    if (it != SetUps().end() && it->second) it->second(*popup);
    return true;
}

int PopupPreviews::PreviewPilot() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr || !session->Pilot) return 0;
    const PilotData* best = nullptr;
    // Entries below level 1 are passed over. Levels 30, 45, 45 under ids 7, 9, 4 give 4.
    for (const PilotData& p : session->Pilot->Entries)
        if (p.Lv > 0 && (best == nullptr || p.Lv > best->Lv || (p.Lv == best->Lv && p.Id < best->Id))) best = &p;
    return best != nullptr ? best->Id : 0;
}
