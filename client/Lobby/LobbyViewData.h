#pragma once
// View data that one out-of-match library fills for another's page, declared here so that the
// filler needs only the low lobby library. A screen that owns one of these uses it as its own
// data class (`using Data = FriendlyMatchScreenData;`). The lobby's own data is LobbyScreen::Data.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/Lobby/SortedUnitIdList.h"
#include "client/OutgameCore/UIController.h"
#include "client/User/ChattingStructure.h"
#include "protocol/C2G/FriendlyRoom.h"

// The state the lobby's chat panel is opened in.
enum class ChattingPanelStatus : std::int32_t { Off = 0, ChattingList = 1, Chatting = 2 };
// The kind of chat room (the account model's).
using ChatCollectionType = SessionData::ChattingStructure::ChatCollectionType;

// The lobby's view data (LobbyScreen::Data); lives in the page history across visits to other
// pages. The friends page asks the lobby to open a chat through it; pages that go back to the
// lobby clear isPlaySigniture first, so the models come up without their signature animation.
struct LobbyScreenData : ScreenBase::Data {
    ChattingPanelStatus chattingPanelStatus = ChattingPanelStatus::Off;
    std::string chattingPanelTag;
    std::int64_t chattingPlayerUID = 0;
    ChatCollectionType chatCollectionType = ChatCollectionType::Friend;
    bool isPlaySigniture = true;  // the unit models play their signature animation when built
};

// The screen kinds of the lobby's menu entries.
enum class ScreenType : std::int32_t {
    Lobby = 0, Trophy = 1, Rank = 2, Shop = 3, Pilot = 4, Robot = 5, Social = 6, BattlePass = 7, Profile = 8, Spell = 9,
    Collection = 10, BattleLog = 11, Friend = 12, Clan = 13, Setting = 14, MatchSelect = 15, Combination = 16, Event = 17,
    MailBox = 18, RankGame = 19, Exploration = 20, SuperRakmoor = 21,
};

// Unit kinds of the unit pages' data.
enum class LobbyUnitType : std::int32_t { None = 0, Pilot = 1, Robot = 2 };

// The resource paths of the pages the lobby opens (each page registers itself at its path).
namespace LobbyScreenPaths {
inline constexpr std::string_view Trophy = "Prefabs/UI/Screen/TrophyScreen";
inline constexpr std::string_view Ranking = "Prefabs/UI/Screen/RankingScreen";
inline constexpr std::string_view Shop = "Prefabs/UI/Screen/ShopScreen";
inline constexpr std::string_view UnitList = "Prefabs/UI/Screen/UnitListScreen";
inline constexpr std::string_view BattlePass = "Prefabs/UI/Screen/BattlePassScreen";
inline constexpr std::string_view Profile = "Prefabs/UI/Screen/ProfileScreen";
inline constexpr std::string_view Collection = "Prefabs/UI/Screen/CollectionScreen";
inline constexpr std::string_view BattleLog = "Prefabs/UI/Screen/BattleLogScreen";
inline constexpr std::string_view Friend = "Prefabs/UI/Screen/FriendScreen";
inline constexpr std::string_view Setting = "Prefabs/UI/Screen/SettingScreen";
inline constexpr std::string_view Combination = "Prefabs/UI/Screen/CombinationScreen";
inline constexpr std::string_view Event = "Prefabs/UI/Screen/EventScreen";
inline constexpr std::string_view MailBox = "Prefabs/UI/Screen/MailBoxScreen";
inline constexpr std::string_view Exploration = "Prefabs/UI/Screen/ExplorationScreen";
inline constexpr std::string_view FriendlyMatch = "Prefabs/UI/Screen/FriendlyMatchScreen";
inline constexpr std::string_view MatchModeSelect = "Prefabs/UI/Screen/MatchModeSelectScreen";
inline constexpr std::string_view UnitInfo = "Prefabs/UI/Screen/UnitInfoScreen";
inline constexpr std::string_view Experience = "Prefabs/UI/Screen/ExperienceScreen";
}  // namespace LobbyScreenPaths

// The trophy road: `selectedId` −1 is the account-wide road, else a pilot's.
struct TrophyScreenData : ScreenBase::Data {
    std::int32_t selectedId = -1;
    std::int32_t shortCutTrophy = -1;  // scrolled to this trophy count (-1: none)
};
// The event page, on its invitation tab when `inviteFriendShortCut`, else on its attendance tab
// when `attendanceShortCut`.
struct EventScreenData : ScreenBase::Data {
    bool inviteFriendShortCut = false;
    bool attendanceShortCut = false;
};
// The rankings page on one board: the ranked-mode board of the current season (Rank, id 0) or a
// trophy board (Trophy: id 0 the total board, else the pilot unit id of a pilot's board).
enum class RankingCategory : std::int32_t { Rank = 0, Trophy = 1 };
struct RankingScreenData : ScreenBase::Data {
    RankingCategory RankCategory = RankingCategory::Trophy;
    std::int32_t ID = 0;
};
// The shop, entered on a category (Home 0).
struct ShopScreenData : ScreenBase::Data {
    std::int32_t EnterCategoryType = 0;
};
// The unit list of one kind, on a unit.
struct UnitListScreenData : ScreenBase::Data {
    LobbyUnitType unitType = LobbyUnitType::Pilot;
    std::int32_t selectedId = -1;
    std::string selectedNftId;
    SortedUnitIdList::SortType sort = SortedUnitIdList::SortType::LevelDesc;
};
// The detail page of one pilot or robot: found by `index` in the sorted list of `unitType` and
// `sort`, or (index -1) by `unitId` and `nftKeyId`. `isFromCombination`: opened from the pairing
// page (no paging, no select).
struct UnitInfoScreenData : ScreenBase::Data {
    LobbyUnitType unitType = LobbyUnitType::None;
    SortedUnitIdList::SortType sort = SortedUnitIdList::SortType::LevelDesc;
    std::int32_t index = -1;
    std::int32_t unitId = -1;
    std::string nftKeyId;
    std::int32_t skinId = -1;
    std::int32_t linkedSkinId = -1;
    bool isFromCombination = false;
};
// The trial page's pair.
struct ExperienceScreenData : ScreenBase::Data {
    std::int32_t pilotId = 0;
    std::string nftKeyId;
    std::int32_t pilotSkin = 0;
    std::int32_t robotId = 0;
    std::int32_t robotSkin = 0;
};
// The battle log, scrolled to `CurrentScrollY` (1: the top).
struct BattleLogScreenData : ScreenBase::Data {
    float CurrentScrollY = 1;
};
// The friends page on a tab (0 the friend list, 2 recommended players).
struct FriendScreenData : ScreenBase::Data {
    std::int32_t tabId = 0;
};
// A player's profile card: another player's detail, or none for the own profile.
struct ProfileScreenData : ScreenBase::Data {
    std::optional<FriendPlayerInfoDetail> playerInfo;
    bool clanButtonEnabled = true;
    std::int32_t tabId = 0;
};
// The pilot–robot pairing page.
struct CombinationScreenData : ScreenBase::Data {
    LobbyUnitType UnitType = LobbyUnitType::Pilot;
    std::int32_t SelectedPilotId = 101;
    std::string SelectedNftPilotKeyId;
    std::int32_t SelectedRobotId = 0;
    SortedUnitIdList::SortType SortType = SortedUnitIdList::SortType::LevelDesc;
};

// The custom-room page, as a joined or created room fills it.
struct FriendlyMatchScreenData : ScreenBase::Data {
    std::int32_t RuleSetID = 0;
    std::string RoomCode;
    std::vector<RoomSlotInfo> SlotInfos;
    std::vector<RoomSlotInfo> WaitingSlotInfos;
    std::int32_t MapId = 0;
    bool IsFixedLevel = false;
    bool IsFixedAscensionLevel = false;
    bool EnablePowerStone = false;
    bool IsObserverMode = false;
    bool IsPlayWithAI = false;
    std::int32_t AIDifficulty = 0;
};
