#pragma once
// Localised text: every text the player reads is looked up by key in the Language table in the
// current text language (the "TextLanguage" setting, read at each lookup).
//
//   label.SetText(Strings::Get("Lobby_Play"));
//   label.SetText(Strings::Format("TextDuration2", hours, minutes));   // the text as a format
//
// A missing key gives "Need to translate" (and one warning per key, "no Language row for key"),
// a missing translation "#" + key, so untranslated
// text shows on screen rather than blank. Table texts are data: a text that the formatter
// refuses (a malformed format, an index past the values) is shown unformatted and logged once
// per key and Language table. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Format.h"
#include "platform/engine/Device.h"

class Strings {
public:
    // The text of a key in the current text language; "" for an empty key.
    static std::string Get(std::string_view key);
    // The same text written into `out`, whose storage is reused (texts set often: banners).
    static void GetInto(std::string_view key, std::string& out);
    // With a row: its text in the current language (possibly empty) and true; without: "#" + key
    // and false.
    static bool TryGet(std::string_view key, std::string& value);
    // Get(key) used as a composite format with the values; the text itself when the formatter
    // refuses it (logged once per key and Language table).
    template <typename... A>
    static std::string Format(std::string_view key, const A&... args) {
        return FormatText(key, Get(key), std::vector<rk::net::FormatArg>{rk::net::ToFormatArg(args)...});
    }
    // Any text used as a format; a refused one is shown unformatted and logged once per `key`.
    static std::string FormatText(std::string_view key, const std::string& text, const std::vector<rk::net::FormatArg>& args);

    // A download size in megabytes: "0.50MB" below one megabyte, "1.0MB" from one on.
    static std::string SizeFromBytes(std::int64_t bytes);
    // The language's own name for the language menus; other languages give the enumerator name.
    static std::string LocalizedLanguageString(engine::SystemLanguage language);
};
