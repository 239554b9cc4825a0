#pragma once
// Device services as replaceable state. Tests and the headless app set what the device would
// report; client code reads it and records what it asked the device to do.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Math.h"

namespace engine {

// The platform's language numbering (stored settings keep these numbers).
enum class SystemLanguage : std::int32_t {
    Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6, Czech = 7,
    Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13, French = 14, German = 15,
    Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19, Indonesian = 20, Italian = 21, Japanese = 22,
    Korean = 23, Latvian = 24, Lithuanian = 25, Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29,
    Russian = 30, SerboCroatian = 31, Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36,
    Turkish = 37, Ukrainian = 38, Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};
const char* SystemLanguageName(SystemLanguage language);

enum class NetworkReachability : std::int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Device {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    Device();

    // Clocks. Injectable: a test sets a fixed or stepping source.
    TimePoint UtcNow() const { return utcSource_(); }
    // Local wall-clock time = UTC + the local offset.
    TimePoint LocalNow() const { return UtcNow() + localOffset_; }
    void SetUtcSource(std::function<TimePoint()> source);
    std::chrono::seconds LocalOffset() const { return localOffset_; }
    void SetLocalOffset(std::chrono::seconds offset) { localOffset_ = offset; }

    SystemLanguage Language() const { return language_; }
    void SetLanguage(SystemLanguage language) { language_ = language; }

    // Screen in pixels, dots per inch, and the safe area (pixels, origin bottom-left).
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    float Dpi() const { return dpi_; }
    Rect SafeArea() const { return safeArea_; }
    // Sets the size; the safe area becomes the whole screen.
    void SetScreen(int width, int height, float dpi);
    void SetSafeArea(Rect area);
    // Raised when the screen's size, dpi or safe area changes (a window resized, a phone turned),
    // after the new values are in place.
    rk::Event<> screenChanged;
    int SleepTimeout() const { return sleepTimeout_; }  // -1: never sleep
    void SetSleepTimeout(int t) { sleepTimeout_ = t; }

    bool HasVibrator() const { return hasVibrator_; }
    void SetHasVibrator(bool v) { hasVibrator_ = v; }
    // Counts vibrations asked for (only on a device with a vibrator).
    void Vibrate();
    int VibrationCount() const { return vibrations_; }

    std::string Clipboard() const { return clipboard_; }
    void SetClipboard(std::string text) { clipboard_ = std::move(text); }

    // URLs asked to open, in order.
    void OpenURL(std::string url) { openedUrls_.push_back(std::move(url)); }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    NetworkReachability Reachability() const { return reachability_; }
    void SetReachability(NetworkReachability r) { reachability_ = r; }

    std::string OperatingSystem() const { return operatingSystem_; }
    void SetOperatingSystem(std::string os) { operatingSystem_ = std::move(os); }
    std::string AppVersion() const { return appVersion_; }
    void SetAppVersion(std::string v) { appVersion_ = std::move(v); }
    bool NotificationsPermitted() const { return notificationsPermitted_; }
    void SetNotificationsPermitted(bool p) { notificationsPermitted_ = p; }
    bool MultiTouch() const { return multiTouch_; }
    void SetMultiTouch(bool m) { multiTouch_ = m; }

    // Raised by the backend when the audio output changes (headphones plugged in, ...).
    rk::Event<bool> audioConfigurationChanged;

private:
    std::function<TimePoint()> utcSource_;
    std::chrono::seconds localOffset_{0};
    SystemLanguage language_ = SystemLanguage::English;
    int width_ = 1920, height_ = 1080;
    float dpi_ = 160;
    Rect safeArea_{0, 0, 1920, 1080};
    int sleepTimeout_ = -2;  // system setting
    bool hasVibrator_ = true;
    int vibrations_ = 0;
    std::string clipboard_;
    std::vector<std::string> openedUrls_;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string operatingSystem_ = "Headless";
    std::string appVersion_ = "0.0.0";
    bool notificationsPermitted_ = false;
    bool multiTouch_ = false;
};

}  // namespace engine
