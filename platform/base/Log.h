#pragma once
// One log facility for the whole program. Messages use fmt's "{}" placeholders; the
// "[Class.Method] " prefix that messages carry is built with Log::Prefix so every caller
// writes it the same way.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, None = 5 };

std::string_view LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Messages below this level are dropped before formatting.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool Enabled(LogLevel level) { return level >= Level(); }

    // Replaces where messages go (default: standard error). Returns the previous sink.
    static Sink SetSink(Sink sink);

    static void Write(LogLevel level, std::string_view message);

    // "[Class.Method] "
    static std::string Prefix(std::string_view cls, std::string_view method);

    template <typename... A>
    static void Trace(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Trace, f, std::forward<A>(a)...); }
    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Debug, f, std::forward<A>(a)...); }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Info, f, std::forward<A>(a)...); }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Warning, f, std::forward<A>(a)...); }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Error, f, std::forward<A>(a)...); }

private:
    template <typename... A>
    static void Emit(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        if (!Enabled(level)) return;
        Write(level, fmt::format(f, std::forward<A>(a)...));
    }
};

// Captures log lines for the lifetime of the object (tests read what was logged).
class LogCapture {
public:
    explicit LogCapture(LogLevel min = LogLevel::Trace);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
    LogLevel previousLevel_;
};

}  // namespace rk
