#pragma once
// The browser's side of the engine's services, for the wasm module the page loads (built
// only with emscripten):
//   - files of the data folder in localStorage, one item per file ("turretdeck.file.NAME"),
//     each byte a UTF-16 code unit, so the binary data file round-trips exactly; an item is
//     replaced whole by one setItem, which is as atomic as the native rename;
//   - analytics to the console and to localStorage ("turretdeck.analytics", the latest
//     lines of JSON, one report each), ready on the first Poll after Initialize;
//   - haptics through navigator.vibrate where the browser has it;
//   - the log to the console (errors as console errors).
// The preferences are the native JSON store kept in the same file store, so `status` reads
// the browser's progress with the native code.
#include <cstdint>
#include <string>

#include "platform/AnalyticsReadySignal.h"
#include "platform/IAnalytics.h"
#include "platform/IFileStore.h"
#include "platform/IHaptics.h"
#include "platform/Log.h"

namespace web {

class LocalStorageFileStore final : public engine::IFileStore {
public:
    static constexpr const char* kPrefix = "turretdeck.file.";
    std::string Folder() const override { return "localStorage:"; }
    // Once another tab owns the storage this one never writes again: its state is older.
    void LoseOwnership() { lost_ = true; }
    bool LostOwnership() const { return lost_; }

protected:
    bool DoExists(const std::string& name) const override;
    int64_t DoLength(const std::string& name) const override;
    std::optional<std::vector<uint8_t>> DoReadAll(const std::string& name, std::size_t maxBytes,
                                                  std::string& error) const override;
    bool DoWriteAll(const std::string& name, std::span<const uint8_t> bytes, std::string& error) override;
    bool DoDelete(const std::string& name, std::string& error) override;
    bool DoMove(const std::string& from, const std::string& to, std::string& error) override;
    std::vector<std::string> DoNames() const override;

private:
    bool Refuse(const std::string& name, std::string& error) const;
    bool lost_ = false;
};

class BrowserAnalytics final : public engine::IAnalytics {
public:
    static constexpr const char* kStorageKey = "turretdeck.analytics";
    // Older lines are dropped past this many, so a long-lived browser never fills its storage.
    static constexpr int kKeptLines = 200;

    void Initialize() override;
    bool IsReady() const override { return ready_.IsReady(); }
    void AddReadyListener(std::function<void()> listener) override { ready_.Add(std::move(listener)); }
    void Poll() override;

    void LevelStarted(engine::AnalyticsLevelType type, int64_t level, const engine::AnalyticsCustomData& data,
                      std::string_view text) override;
    void LevelCompleted(engine::AnalyticsLevelType type, int64_t level,
                        const engine::AnalyticsCustomData& data, std::string_view text) override;
    void LevelFailed(engine::AnalyticsLevelType type, int64_t level, const engine::AnalyticsCustomData& data,
                     std::string_view text) override;

private:
    void Report(std::string_view event, engine::AnalyticsLevelType type, int64_t level,
                const engine::AnalyticsCustomData& data, std::string_view text);

    engine::AnalyticsReadySignal ready_;
    bool initialized_ = false;
};

class VibrationHaptics final : public engine::IHaptics {
public:
    // Pulse lengths in milliseconds: a light tick and a firmer one.
    static constexpr int kPopMs = 12;
    static constexpr int kPeekMs = 30;

    void Initialize() override;
    bool HasVibrator() const override { return hasVibrator_; }
    void Pop() override;
    void Peek() override;

private:
    bool hasVibrator_ = false;
};

// Log lines to the browser console.
void ConsoleLogSink(engine::LogLevel level, std::string_view message);

}  // namespace web
