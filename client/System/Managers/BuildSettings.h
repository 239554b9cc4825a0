#pragma once
// Settings of the build: the content platform folder, the content host and bundle root the
// start-up documents and the remote content come from, and the local runtime path of the content
// system, the realtime room relay, and the ad unit ids. The hosts default to reserved names that
// never resolve; the app sets the real ones before the title scene runs (tests point them at a
// local server).
#include <cstdint>
#include <string>
#include <string_view>

struct BuildSettings {
    // The content platform folder.
    static constexpr std::string_view BuildTarget = "android";
    // The desktop build counts as the target platform (the content prompt asks only off the
    // local network).
    static constexpr bool IsTargetPlatform = true;

    // Origin of the content host ("https://host[:port]"); the version document is
    // ContentHost + "/versioninfo/versioninfo.json".
    static inline std::string ContentHost = "https://content.rakmoor.invalid";
    // The bundle root on the content host: ends with "/bundle/".
    static inline std::string BundleRoot = "https://content.rakmoor.invalid/bundle/";
    // The content system's local runtime path (the base of the content before any version
    // document is applied).
    static inline std::string LocalRuntimePath = "Library/com.rakmoor.content/runtime";

    // The realtime room relay the match's room client connects to (apps/roomserver locally).
    // Read into TarvelManager::Settings() when those are first made or reset.
    static inline std::string RoomRelayHost = "rooms.rakmoor.invalid";
    static inline std::uint16_t RoomRelayPort = 5056;

    // The ad unit ids in use (the production pair of the Android edition); the release build
    // sets the ids its ads account issued.
    static inline std::string InterstitialId_Android_Real = "rakmoor-android-interstitial";
    static inline std::string RewardedId_Android_Real = "rakmoor-android-rewarded";
};
