/*
 * Requests the party's full state after a snapshot, treating an absent presence record, an absent
 * team code and an empty one alike as no party.
 */
#include "client/User/LocalAccount.h"

#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"

void LocalAccount::GamePlayerInfoSet(const PlayerInfo& inGamePlayerInfo) {
    const auto& presence = inGamePlayerInfo.presenceData;
    if (!presence || !presence->TeamCode || presence->TeamCode->empty()) return;
    if (!SessionData::Exists()) return;
    SessionData* account = SessionData::Instance();
    if (account == nullptr || !account->Team) return;
    account->Team->RequestTeamFullInfo();
}
