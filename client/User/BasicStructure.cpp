/*
 * Copies the player's identity out of successful login and reconnect replies, both through Apply.
 */
#include "client/User/BasicStructure.h"

#include "protocol/records/RecordAccess.h"

using rk::proto::OrDefault;

void SessionData::BasicStructure::OnInitialize() {
    Follow(&BasicStructure::OnLoginRes);
    Follow(&BasicStructure::OnReconnectRes);
}

void SessionData::BasicStructure::OnLoginRes(const C2G::LoginRes& res) { Apply(res.errorCode, &res.token, res.playerInfo); }
void SessionData::BasicStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    Apply(res.errorCode, nullptr, res.playerInfo);
}

void SessionData::BasicStructure::Apply(MsgErrorCode code, const rk::proto::String* token,
                                        const std::optional<PlayerInfo>& info) {
    if (code != MsgErrorCode::Success || !info) return;
    UID = info->playerUID;
    Name = OrDefault(info->name);
    Tag = OrDefault(info->playerTag);
    // An absent or empty id keeps the one already stored.
    if (const std::string_view linked = OrDefault(info->dunmothId); !linked.empty()) DunmothId = linked;
    // Reconnect passes null here, so the token from login stays.
    if (token != nullptr && token->has_value()) Token = **token;
    // Must follow the copy above: the placeholder "Default_Name" then ends up as an empty name.
    if (Name == DefaultName) Name.clear();
}
