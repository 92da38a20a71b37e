// Feeds arbitrary bytes to the input log's reader. Beyond not crashing (nor allocating
// without bound), a log it accepts writes back to a text that reads the same log again.
// sources: src/app/InputLog.cpp src/platform/JsonLimits.cpp src/platform/AtomicFile.cpp
// src/platform/FileSteps.cpp src/platform/IFileStore.cpp src/platform/Log.cpp
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/InputLog.h"
#include "platform/Log.h"

namespace {

// Compares field by field. The event counts and the presence of stopped are settled first, because
// the later steps index b.events and dereference b.stopped on the strength of them.
bool Same(const InputLog& a, const InputLog& b) {
    if (a.recordedBy != b.recordedBy || a.seed != b.seed || a.tuning != b.tuning ||
        a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight || a.dpi != b.dpi ||
        a.profile != b.profile || a.bot != b.bot || a.levels != b.levels ||
        a.decimalSeparator != b.decimalSeparator || a.groupSeparator != b.groupSeparator ||
        a.frameTimes != b.frameTimes || a.events.size() != b.events.size() ||
        a.stopped.has_value() != b.stopped.has_value())
        return false;
    if (a.stopped &&
        (a.stopped->level != b.stopped->level || a.stopped->levelsPlayed != b.stopped->levelsPlayed ||
         a.stopped->reason != b.stopped->reason))
        return false;
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const InputLogEvent &x = a.events[i], &y = b.events[i];
        if (x.frame != y.frame || x.kind != y.kind || x.pointerId != y.pointerId ||
            x.position.x != y.position.x || x.position.y != y.position.y || x.value != y.value ||
            x.width != y.width || x.height != y.height || x.what != y.what)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static local is initialised once, so the sink is set on the first input only; the comma
    // expression makes the call and then yields true as the value.
    static const bool silenced = (engine::Log::SetSink(nullptr), true);
    (void)silenced;
    InputLog log;
    // Only InputLogError counts as a refusal; an exception of another type leaves the function and
    // ends the run as a finding.
    try {
        log = ReadInputLog(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const InputLogError&) {
        return 0;  // refused, with a message
    }
    const int64_t frames = static_cast<int64_t>(log.frameTimes.size());
    if (frames > InputLog::kMaxFrames || log.events.size() > InputLog::kMaxEvents) __builtin_trap();
    // Event frames may repeat but not go back, and may equal the number of frame times: with three
    // of them, 0, 2, 2, 3 passes and 0, 2, 1 traps. Starting from 0 also catches a negative first
    // frame.
    int64_t last = 0;
    for (const InputLogEvent& e : log.events) {
        if (e.frame < last || e.frame > frames) __builtin_trap();
        last = e.frame;
    }
    // Written as a negated range so that NaN, which fails both comparisons, traps as well.
    for (float step : log.frameTimes)
        if (!(step >= 0.f && step <= InputLog::kMaxFrameTime)) __builtin_trap();
    const std::string written = WriteInputLog(log);
    InputLog again;
    try {
        again = ReadInputLog(written);
    } catch (const InputLogError&) {
        __builtin_trap();  // the writer made what the reader refuses
    }
    // The logs are compared, not the texts, since the input may spell the same log differently
    // from the writer.
    if (!Same(log, again)) __builtin_trap();
    return 0;
}
