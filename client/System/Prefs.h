#pragma once
// The stored keys of the signed-in account and the device-wide guide flags, and the per-account
// new-notice lists (the red-dot markers of newly obtained units and cosmetics), on the running
// engine's stored settings.
//
// Per-account keys are "R:{player id}:{name}", built anew at every use from the player id
// provider (the publisher-kit wrapper installs its own; until then, and before sign-in, the id
// is -1, which gives keys such as "R:-1:IsDoneTutorial"). Device-wide guide flags begin with
// "R::lobbyGuide_". Callers read and write the store with these keys themselves.
//
// A new-notice list is decimal ids joined by commas. Adding appends ",id" for each id not yet in
// the list (ids 101 and 102 give ",101,102"); removing rewrites the list as the remaining
// non-empty elements joined by commas ("102"); readers treat empty elements as absent.
//
// Without a running engine reads give their defaults and writes are dropped. Main thread only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

enum class NewNoticeType : std::int32_t {
    Pilot = 0,
    Robot = 1,
    PilotSkin = 2,
    RobotSkin = 3,
    Frame = 4,
    Badge = 5,
    Killmarker = 6,
    Emoticon = 7,
    Event = 8,  // not a list: the prefix of the per-event integer keys ("Event" + event id)
    ConditionalShopItem = 9,
};
// The enumerator's name ("RobotSkin"); the number in decimal for a value that names none.
std::string NewNoticeTypeName(NewNoticeType type);

class Prefs {
public:
    using PlayerIdProvider = std::function<std::int64_t()>;
    // Installs where the signed-in player's id comes from (null: -1, nobody signed in).
    static void SetPlayerIdProvider(PlayerIdProvider provider);
    static std::int64_t PlayerID();

    // "R:{player id}:{name}"
    static std::string AccountKey(std::string_view name);

    static std::string LatestSeasonIndex() { return AccountKey("LatestSeasonIndex"); }
    static std::string IsDoneTutorial() { return AccountKey("IsDoneTutorial"); }
    static std::string LastestGameModeType() { return AccountKey("LastestGameModeType"); }
    static std::string PelkEmailAddress() { return AccountKey("PelkEmailAddress"); }
    // Callers put the pilot row's resource name in front of it.
    static std::string TierChanged() { return AccountKey("TierChanged"); }

    static constexpr std::string_view lobbyGuide_NewRobotEarned = "R::lobbyGuide_NewRobotEarned";
    static constexpr std::string_view lobbyGuide_DuoModeIntroduce_Step1 = "R::lobbyGuide_DuoModeIntroduce_Step1";
    static constexpr std::string_view lobbyGuide_DuoModeIntroduce_Step2 = "R::lobbyGuide_DuoModeIntroduce_Step2";
    static constexpr std::string_view lobbyGuide_RankGameModeIntroduce_Step1 = "R::lobbyGuide_RankGameModeIntroduce_Step1";
    static constexpr std::string_view lobbyGuide_RankGameModeIntroduce_Step2 = "R::lobbyGuide_RankGameModeIntroduce_Step2";

    // The tutorial step under IsDoneTutorial (0 when missing: not done).
    static std::int32_t GetTutorialStep();
    static void SetTutorialStep(std::int32_t value);

    // The per-account key named after the kind ("R:42:RobotSkin").
    static std::string GetNewNoticeKey(NewNoticeType keyType);
    // The kind's list is not empty.
    static bool HasNewNotice(NewNoticeType keyType);
    static bool HasNewNotice(NewNoticeType keyType, std::int32_t id);
    // Any of the ids is in the list (false for no ids).
    static bool HasNewNotice(NewNoticeType keyType, std::span<const std::int32_t> ids);
    // Appends the ids not yet in the list, in the order given (an id given twice is added once).
    // No ids: nothing is written. Otherwise the list is written, also when nothing was added.
    static void AddNewNotice(NewNoticeType keyType, std::span<const std::int32_t> ids);
    // Takes the first element equal to the id out; nothing is written when the id is absent.
    static void RemoveNewNotice(NewNoticeType keyType, std::int32_t id);
    // Takes each id's first element out and writes the rest (also when none was found, which
    // drops a leading comma). No ids: nothing is written.
    static void RemoveNewNotice(NewNoticeType keyType, std::span<const std::int32_t> ids);

    // Stores the match-mode condition, except condition 3, which is never stored.
    static void SetGameModeType(std::int32_t modeMatchCondition);
    // Deletes every key of the store and saves.
    static void DeleteAll();
};
