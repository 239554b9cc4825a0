/*
 * Keeps what the device reports as plain values and raises screenChanged when a screen value
 * really differs. SetScreen and SetSafeArea compare with the stored state first.
 */
#include "platform/engine/Device.h"

#include "platform/engine/RectTransform.h"

namespace engine {

namespace {
// Indexed by the enum's number, so the order must follow SystemLanguage entry for entry: 10 gives
// English, 42 gives Unknown.
const char* const kLanguageNames[] = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch",
    "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian", "Icelandic",
    "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese",
    "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish",
    "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown",
};
}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    const auto i = static_cast<std::int32_t>(language);
    // A number cast from outside the enum is answered before the array is indexed.
    if (i < 0 || i > static_cast<std::int32_t>(SystemLanguage::Unknown)) return "Unknown";
    return kLanguageNames[i];
}

Device::Device() : utcSource_([] { return std::chrono::system_clock::now(); }) {}

void Device::SetUtcSource(std::function<TimePoint()> source) {
    // UtcNow would throw on an empty function, so an empty source brings back the system clock.
    utcSource_ = source ? std::move(source) : [] { return std::chrono::system_clock::now(); };
}

void Device::SetScreen(int width, int height, float dpi) {
    const Rect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // After SetSafeArea, setting the same size again still counts as a change, because the area is
    // reset.
    const bool changed = width != width_ || height != height_ || dpi != dpi_ || !(whole == safeArea_);
    width_ = width;
    height_ = height;
    dpi_ = dpi;
    safeArea_ = whole;
    if (changed) {
        RectTransform::InvalidateAllRects();
        screenChanged.Invoke();
    }
}

void Device::SetSafeArea(Rect area) {
    if (area == safeArea_) return;
    safeArea_ = area;
    screenChanged.Invoke();
}

void Device::Vibrate() {
    if (hasVibrator_) ++vibrations_;
}

}  // namespace engine
