/*
 * Holds one process-wide level and one sink. Write checks the level without a lock, then runs the
 * sink under g_mutex, so it cannot be replaced in the middle of a message. LogCapture swaps both
 * settings for its lifetime and puts them back.
 */
#include "platform/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace rk {
namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_mutex;

void StderrSink(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                 static_cast<int>(message.size()), message.data());
}

// Built on first use, so logging during static initialization finds a ready sink. Callers hold
// g_mutex.
Log::Sink& SinkRef() {
    static Log::Sink sink = StderrSink;
    return sink;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Trace: return "trace";
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::None: return "none";
    }
    return "?";
}

void Log::SetLevel(LogLevel level) { g_level.store(level); }
LogLevel Log::Level() { return g_level.load(); }

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    Sink previous = std::move(SinkRef());
    // An empty function selects standard error, so Write has a callable sink.
    SinkRef() = sink ? std::move(sink) : Sink(StderrSink);
    return previous;
}

void Log::Write(LogLevel level, std::string_view message) {
    if (!Enabled(level)) return;
    // The mutex is not recursive: a sink must neither log at an enabled level nor call SetSink.
    std::lock_guard lock(g_mutex);
    SinkRef()(level, message);
}

std::string Log::Prefix(std::string_view cls, std::string_view method) {
    std::string s;
    s.reserve(cls.size() + method.size() + 4);
    s += '[';
    s += cls;
    s += '.';
    s += method;
    s += "] ";
    return s;
}

LogCapture::LogCapture(LogLevel min) : previousLevel_(Log::Level()) {
    Log::SetLevel(min);
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

// Each capture restores what it found, so overlapping captures must end in reverse order of
// creation.
LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetLevel(previousLevel_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace rk
