#pragma once
// What every scene relies on, prepared once per process before the first scene loads: the
// screen never sleeps, vibration, room for the UI tweens, the "@/" location transform of the
// content store, and the built-in Language table (so the boot and title scenes show text before
// any table is downloaded).
#include <string>
#include <string_view>

class GameInitializer {
public:
    static constexpr int TweenCapacity = 500;
    static constexpr int SequenceCapacity = 312;
    static constexpr std::string_view LanguageResource = "Language";

    // In order: sleep time-out never, vibration, tween capacity, the location transform, the
    // Language table. Needs a running engine. A missing or unreadable Language resource raises
    // std::runtime_error (after the stream is closed).
    static void RuntimeInitialize();

    // "@/x" -> AddressableUpdater::BundleBaseURL() + "/x" (read now); any other id unchanged.
    static std::string TransformLocation(std::string_view id);
};
