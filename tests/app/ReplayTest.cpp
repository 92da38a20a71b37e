// Input logs: what the writer keeps reads back the same, a damaged or hostile log is refused
// with what is wrong, and a recorded run plays again to the same levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputLog.h"
#include "app/LevelRecord.h"
#include "app/ReplayCommand.h"
#include "app/RunCommand.h"
#include "app/SimCommand.h"
#include "app/SimReport.h"
#include "app/SimRun.h"
#include "content/AssetReader.h"
#include "platform/Log.h"
#include "support/TempFolder.h"
#include "util/Motion.h"

namespace {

using Kind = InputLogEvent::Kind;

// Builds the log the InputLog tests start from, driving a recorder so that frames and events are
// stamped as in a real run. It holds 6 + 4 + 1 = 11 frames. The pointer goes down after 6 of them,
// the move through the resize fall after 10, and the purchase, play, quit and motion notice after
// all 11. The damage cases index into this order, so adding, removing or moving a call here
// changes what they hit and the ranges their messages quote.
InputLog SmallLog() {
    InputLog log;
    log.recordedBy = "web";
    // Above 2147483647, the largest signed 32-bit value, so a seed that passes through a signed
    // int on its way to the file or back would not compare equal.
    log.seed = 4000000000u;
    log.tuning = TuningHashes(AssetsFolder());
    log.screenWidth = 1080;
    log.screenHeight = 2340;
    log.dpi = 288.f;
    log.profile = {{"loc_gd_v2.dat", {0, 1, 2, 255, 254}}, {"prefs.json", {'{', '}'}}};
    log.decimalSeparator = ",";
    log.groupSeparator = ".";
    InputLogRecorder recorder(log);
    // Six equal steps in a row are what the log keeps as one step and count pair, the frames[0]
    // that the damage cases edit.
    for (int i = 0; i < 6; ++i) recorder.Frame(1.f / 60.f);
    recorder.Pointer(Kind::PointerDown, 7, {540.25f, 1200.f});
    // Steps that differ from one another go into a block instead, frames[1]. The last two are the
    // ends of the accepted range, 0 and 0.1, which must both be readable.
    for (float step : {0.0167f, 0.0171f, 0.1f, 0.f}) recorder.Frame(step);
    // Off the 1080 by 2340 screen on both axes, yet within the 1e+06 either way that the reader
    // accepts: a drag may leave the screen and still be replayed.
    recorder.Pointer(Kind::PointerMove, 7, {-3.5f, 1e5f});
    // One third has no finite decimal form, so it comes back equal only if the log is written with
    // enough digits to restore the exact float.
    recorder.Pointer(Kind::PointerUp, 7, {1.f / 3.f, 2.f});
    recorder.Pause(true);
    recorder.Focus(false);
    recorder.Resize(1080, 1920);
    recorder.Frame(0.02f);
    recorder.Buy("Railgun");
    recorder.Play();
    recorder.Quit();
    recorder.SystemMotion(true);
    return recorder.log();
}

// Puts a level's results on one line so that two runs can be compared as text and a mismatch shows
// every field at once. A floating-point field is printed with the stream's default six significant
// digits, so a difference beyond those does not show. A field added to the record is compared by
// the replay tests only once it is added here too.
std::string LineOf(const LevelRecord& r) {
    std::ostringstream line;
    line << r.level << (r.won ? " won " : " lost ") << r.seconds << " kills " << r.kills << " coins "
         << r.coins << " balance " << r.balance << " health " << r.health << " checkpoints " << r.checkpoints
         << " superpowers " << r.superpowers << " purchases " << r.purchases << " abilities";
    for (const std::string& a : r.abilities) line << " " << a;
    return line.str();
}

TEST(InputLog, WhatIsWrittenReadsBackTheSame) {
    const InputLog log = SmallLog();
    const std::string text = WriteInputLog(log);
    const InputLog back = ReadInputLog(text);
    EXPECT_EQ(back.recordedBy, log.recordedBy);
    EXPECT_EQ(back.seed, log.seed);
    EXPECT_EQ(back.tuning, log.tuning);
    EXPECT_EQ(back.screenWidth, 1080);
    EXPECT_EQ(back.screenHeight, 2340);
    EXPECT_EQ(back.dpi, 288.f);
    EXPECT_EQ(back.profile, log.profile);
    EXPECT_EQ(back.decimalSeparator, ",");
    EXPECT_EQ(back.groupSeparator, ".");
    // Every step exactly, the run of equal ones and the odd ones alike.
    EXPECT_EQ(back.frameTimes, log.frameTimes);
    // Stops the test on a size mismatch, since the loop below indexes both lists by the size of
    // the first.
    ASSERT_EQ(back.events.size(), log.events.size());
    for (std::size_t i = 0; i < log.events.size(); ++i) {
        const InputLogEvent &a = log.events[i], &b = back.events[i];
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.pointerId, b.pointerId) << i;
        EXPECT_EQ(a.position.x, b.position.x) << i;
        EXPECT_EQ(a.position.y, b.position.y) << i;
        EXPECT_EQ(a.value, b.value) << i;
        EXPECT_EQ(a.width, b.width) << i;
        EXPECT_EQ(a.height, b.height) << i;
        EXPECT_EQ(a.what, b.what) << i;
    }
    EXPECT_EQ(back.events.back().frame, 11);  // after the last frame
    // Writing the log that was read must give the same text, which also covers whatever the field
    // by field checks above do not name.
    EXPECT_EQ(WriteInputLog(back), text);
}

TEST(InputLog, ADamagedOrHostileLogIsRefusedSayingWhatIsWrong) {
    // Damage is done to a parsed copy of a valid log, so each case differs from a readable one in
    // a single respect. The ordered form keeps the keys as they were written.
    const nlohmann::ordered_json good = nlohmann::ordered_json::parse(WriteInputLog(SmallLog()));
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> damage;
        // Only a part of the refusal, looked for anywhere in it, so the wording around it may
        // change without breaking the case.
        const char* message;
    };
    using J = nlohmann::ordered_json;
    // In these edits frames[0] is the pair of step and count, frames[1] the block of odd steps,
    // and an event is its frame, its name and then its values. events[0] is the pointer down at
    // frame 6 and events[3] the pause. Ranges follow from the log: an event may not come before
    // the previous one or after the last frame, so events[1] moved to frame 0 is refused as
    // outside 6 to 11.
    const Case cases[] = {
        {"another format", [](J& j) { j["format"] = "a save"; }, "is not an input log"},
        {"a later version", [](J& j) { j["version"] = 2; },
         "the log is version 2; this game reads version 1"},
        {"no seed", [](J& j) { j.erase("seed"); }, "\"seed\" is missing"},
        {"a seed out of range", [](J& j) { j["seed"] = 4294967296ll; },
         "seed: 4294967296 is outside 0 to 4294967295"},
        {"an unknown recorder", [](J& j) { j["recordedBy"] = "cheat"; },
         "\"cheat\" is none of sim, run, web"},
        {"a path as a tuning file", [](J& j) { j["tuning"]["../x.json"] = "0123456789abcdef"; },
         "tuning.../x.json: is not a tuning file's name"},
        {"a bad hash", [](J& j) { j["tuning"]["level.json"] = "xyz"; }, "is not a hash"},
        {"a profile file outside the profile", [](J& j) { j["profile"]["../../etc/passwd"] = ""; },
         "is not a file of the profile"},
        {"a profile not in base64", [](J& j) { j["profile"]["prefs.json"] = "e30"; },
         "profile.prefs.json: is not base64"},
        {"a huge screen", [](J& j) { j["screen"]["width"] = 100000; },
         "screen.width: 100000 is outside 1 to 16384"},
        {"a step past the clamp", [](J& j) { j["frames"][0][0] = 0.5; },
         "frames[0][0]: 0.5 is outside 0 to 0.1"},
        {"a step that is no float", [](J& j) { j["frames"][0][0] = 0.01; },
         "is not a value the game records"},
        {"a negative count", [](J& j) { j["frames"][0][1] = -1; }, "frames[0][1]: -1 is outside 1"},
        {"more frames than any run", [](J& j) { j["frames"][0][1] = 9000000000ll; },
         "is outside 1 to 6000000"},
        {"a block that is no block", [](J& j) { j["frames"][1] = "AAA"; }, "is not a block of time steps"},
        {"a block with a NaN step", [](J& j) { j["frames"][1] = "AADAfw=="; },
         "has a time step outside 0 to 0.1 s"},
        {"an event past the end", [](J& j) { j["events"][0][0] = 99; },
         "events[0][0]: 99 is outside 0 to 11"},
        {"events out of order", [](J& j) { j["events"][1][0] = 0; }, "events[1][0]: 0 is outside 6 to 11"},
        {"an unknown event", [](J& j) { j["events"][0][1] = "teleport"; },
         "\"teleport\" is not an event of the log"},
        {"a pointer without its place", [](J& j) { j["events"][0].erase(4); },
         "a \"down\" event has 5 entries, not 4"},
        {"a place far off the screen", [](J& j) { j["events"][0][3] = 1e30; }, "is outside -1e+06 to 1e+06"},
        {"a pause that is no switch", [](J& j) { j["events"][3][2] = 3; },
         "events[3][2]: 3 is outside 0 to 1"},
        {"a motion notice that is no switch", [](J& j) { j["events"].back()[2] = -1; },
         "2]: -1 is outside 0 to 1"},
        {"no events", [](J& j) { j.erase("events"); }, "\"events\" is missing"},
        {"a stop past the levels",
         [](J& j) {
             // Sets the whole sim part at once: a run of two levels that claims nine were played,
             // which is refused against an upper limit of 3.
             j["sim"] = {{"bot", "plain"},
                         {"levels", 2},
                         {"stopped", {{"level", 3}, {"levelsPlayed", 9}, {"reason", "stuck"}}}};
         },
         "sim.stopped.levelsPlayed: 9 is outside 1 to 3"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's damage cannot set off the refusal another
        // one expects.
        J damaged = good;
        c.damage(damaged);
        try {
            ReadInputLog(damaged.dump());
            // Reached only when the damaged log was accepted. It marks the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": read";
        } catch (const InputLogError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Not JSON, too deep, cut short.
    const std::string text = good.dump();
    // The nested case opens 5000 arrays and closes them all, so it is well-formed JSON and has to
    // be refused for its depth alone.
    for (const std::string& bad : {std::string("not json"), std::string(5000, '[') + std::string(5000, ']'),
                                   text.substr(0, text.size() / 2), std::string()}) {
        // The failure message shows at most 40 characters, as the nested input is 10000 long.
        EXPECT_THROW(ReadInputLog(bad), InputLogError) << bad.substr(0, 40);
    }
}

TEST(InputLog, TheTuningFilesAreComparedFileByFile) {
    const auto here = TuningHashes(AssetsFolder());
    // The test uses entries 0 and 1 by index below, so the list must not be short.
    ASSERT_GE(here.size(), 5u);
    EXPECT_EQ(TuningDifference(here, here), "");
    auto other = here;
    // Has to come before the erase below: here other[1] still matches here[1], while afterwards
    // that entry stands at index 0. The three edits give one case each of a changed file, one only
    // in the log and one only in the game.
    other[1].second = "0000000000000000";
    other.push_back({"zz_new.json", "0123456789abcdef"});
    other.erase(other.begin());
    // The log's hashes go first and the game's second. Swapped, the message would attribute each
    // hash to the wrong side.
    const std::string difference = TuningDifference(other, here);
    EXPECT_NE(difference.find(here[1].first + " differs (0000000000000000 in the log, " + here[1].second +
                              " here)"),
              std::string::npos)
        << difference;
    EXPECT_NE(difference.find("zz_new.json is not in this game's tuning files"), std::string::npos)
        << difference;
    EXPECT_NE(difference.find(here[0].first + " was not among the log's tuning files"), std::string::npos)
        << difference;

    // The replay refuses such a log before it plays a frame.
    InputLog log = SmallLog();
    log.tuning = other;
    EXPECT_THROW(
        {
            try {
                // The inner handler checks the message and then throws the error on, because
                // EXPECT_THROW sees only the type and needs it to leave the block.
                Replay(log);
            } catch (const InputLogError& e) {
                EXPECT_NE(std::string(e.what()).find("other tuning files"), std::string::npos) << e.what();
                throw;
            }
        },
        InputLogError);
}

// Records a two-level run for each bot, takes the log through its text form and expects the replay
// to give the same line for every level. The comparison rests on LineOf, so it covers results at
// the end of levels and not single frames.
TEST(Replay, ARecordedSimulatorRunPlaysAgainToTheSameLevels) {
    engine::LogCapture logs;
    for (const char* bot : {"plain", "upgrader"}) {
        SimOptions options;
        options.bot = bot;
        options.levels = 2;
        // Only who recorded, the bot and the level count are set here. The seed, tuning hashes and
        // the rest that a replay needs get into the log through the recorder while PlayRun runs.
        InputLog start;
        start.recordedBy = "sim";
        start.bot = bot;
        start.levels = options.levels;
        InputLogRecorder recorder(start);
        // The second argument is the seed. The callback for finished levels does nothing, as the
        // results are taken from the returned levels.
        const RunResult run = PlayRun(
            options, 5, [](const LevelRecord&) {}, &recorder);
        ASSERT_FALSE(run.failure) << run.failure->reason;
        ASSERT_EQ(run.levels.size(), 2u);

        // Through the file's text, as the command reads it.
        const InputLog log = ReadInputLog(WriteInputLog(recorder.log()));
        // The second pass runs in the same process after the first, so state that a replay leaves
        // behind and that changes the next one would show up as a differing line.
        for (int time = 0; time < 2; ++time) {
            const ReplayResult replay = Replay(log);
            EXPECT_FALSE(replay.inPlay);
            // Ends the test before the loop can index past a replay with too few levels.
            ASSERT_EQ(replay.levels.size(), run.levels.size()) << bot;
            for (std::size_t i = 0; i < run.levels.size(); ++i)
                EXPECT_EQ(LineOf(replay.levels[i]), LineOf(run.levels[i])) << bot << " level " << i;
        }
    }
}

TEST(Replay, ARunOnADeviceThatAsksForLessMotionReplaysWithIt) {
    // Less motion cuts the camera rather than sweeping it, which moves where the coins fly
    // from and so when the bot can buy: the run differs, and its replay must know.
    engine::LogCapture logs;
    SimOptions options;
    options.bot = "upgrader";
    options.levels = 2;
    // Plays one run with the given motion setting. The setting is global, so it is put in place
    // before the game starts and reset afterwards; otherwise the next run or the replay would
    // inherit it. The recorder is told before PlayRun, which places the notice ahead of the first
    // frame, where the replay must apply it.
    auto play = [&](bool reduced, InputLogRecorder* recorder) {
        Motion::SetSystemReduced(reduced);
        if (recorder && reduced) recorder->SystemMotion(true);
        RunResult run = PlayRun(
            options, 3, [](const LevelRecord&) {}, recorder);
        Motion::ResetToDefaults();
        return run;
    };
    // The same seed and options without a recorder, kept only as the baseline that the reduced run
    // must differ from.
    const RunResult full = play(false, nullptr);
    InputLog start;
    start.recordedBy = "sim";
    start.bot = options.bot;
    start.levels = options.levels;
    InputLogRecorder recorder(start);
    const RunResult reduced = play(true, &recorder);
    ASSERT_FALSE(reduced.failure) << reduced.failure->reason;
    ASSERT_EQ(reduced.levels.size(), 2u);
    std::string fullLines, reducedLines;
    for (const LevelRecord& r : full.levels) fullLines += LineOf(r) + "\n";
    for (const LevelRecord& r : reduced.levels) reducedLines += LineOf(r) + "\n";
    // Guards the test's own worth: if both runs gave the same lines, a replay that ignored the
    // motion notice would pass as well.
    EXPECT_NE(fullLines, reducedLines) << "the case shows nothing: the motion made no difference";

    // Motion is back at its defaults by now, so the replay can learn of the reduced setting from
    // the log alone.
    const ReplayResult replay = Replay(ReadInputLog(WriteInputLog(recorder.log())));
    std::string replayed;
    for (const LevelRecord& r : replay.levels) replayed += LineOf(r) + "\n";
    EXPECT_EQ(replayed, reducedLines);
    EXPECT_FALSE(Motion::Reduced()) << "the next game starts with full motion";
}

TEST(Replay, ARunCommandLogReplaysItsPurchasesAndTheLevelInPlay) {
    engine::LogCapture logs;
    TempFolder data("td-replay-run");
    const std::string file = (data.Path() / "run.log").string();
    std::ostringstream out, err;
    // With 900 frames the run ends while level 1 is still being played, which gives the unfinished
    // level the checks below look for.
    ASSERT_EQ(RunRunCommand({"--frames", "900", "--data", (data.Path() / "p").string(), "--seed", "9",
                             "--play", "--buy", "Cannon", "--record", file},
                            out, err),
              0)
        << err.str();

    std::ostringstream replayOut, replayErr;
    ASSERT_EQ(RunReplayCommand({file}, replayOut, replayErr), 0) << replayErr.str();
    const std::string text = replayOut.str();
    EXPECT_NE(text.find("recorded by run, seed 9"), std::string::npos) << text;
    // "play" in the four letters of the result column: the columns after it stand where a
    // finished level's do.
    const auto at = text.find("level   1  play   ");
    // Must hold before the substr below, which throws when given npos as its start.
    ASSERT_NE(at, std::string::npos) << text;
    std::ostringstream finished;
    PrintLevelLine(finished, LevelRecord{});
    // Cuts the line out from the word "level" up to its line break, so that offsets in it count
    // from the same place as in a line printed on its own.
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_EQ(line.find(" s  kills"), finished.str().find(" s  kills")) << line;
    EXPECT_NE(text.find("the log ends in level 1, still in play"), std::string::npos) << text;

    // Twice the same bytes.
    std::ostringstream again, againErr;
    // The output holds nothing that changes from one replay to the next, so scripts can compare it
    // byte for byte.
    ASSERT_EQ(RunReplayCommand({file, "--json"}, again, againErr), 0);
    std::ostringstream again2, againErr2;
    ASSERT_EQ(RunReplayCommand({file, "--json"}, again2, againErr2), 0);
    EXPECT_EQ(again.str(), again2.str());
    EXPECT_NE(again.str().find("\"result\":\"playing\""), std::string::npos) << again.str();
}

// From "summary" on: what the sim and the replay must both say of a run's end.
std::string SummaryOf(const std::string& text) {
    const auto at = text.find("summary");
    // Text without a summary gives an empty string, since substr throws when it starts at npos.
    // Works on both the plain and the JSON output, as both contain the word.
    return at == std::string::npos ? std::string() : text.substr(at);
}

// Stops a simulator run at its start, once with plain output and once with JSON, and expects the
// replay of its log to end in the same summary. A second part covers a run that stops too early to
// leave a log.
TEST(Replay, AStoppedSimRunIsSummedUpAsTheSimDidIt) {
    engine::LogCapture logs;
    TempFolder folder("td-replay-stop");
    const std::string file = (folder.Path() / "stopped.log").string();
    // A profile whose data file is too large to keep in a log: the run stops as the game
    // starts, once the log has its seed, screen and tuning files.
    const std::filesystem::path data = folder.Path() / "profile";
    std::filesystem::create_directories(data);
    // The unnamed stream is destroyed at the end of this statement, so the file exists and is
    // closed before it is resized.
    std::ofstream(data / "loc_gd_v2.dat").put('x');
    // One byte past the limit is the smallest size that is refused. Resizing reaches it without
    // writing the contents out.
    std::filesystem::resize_file(data / "loc_gd_v2.dat", InputLog::kMaxProfileFileBytes + 1);
    const std::vector<std::string> args = {"--levels", "3", "--seed", "5", "--data", data.string()};
    // Puts the shared arguments before the extra ones. Both simulator runs thus have the same
    // levels, seed and profile, and their summaries can differ only in form.
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), args.begin(), args.end());
        return more;
    };
    std::ostringstream sim, simErr, simJson, simJsonErr;
    // A run that stops early exits with 1 even though its log was written.
    ASSERT_EQ(RunSimCommand(with({"--record", file}), sim, simErr), 1) << sim.str() << simErr.str();
    // Recorded to a second file, so that the log replayed below stays the one from the plain run.
    ASSERT_EQ(RunSimCommand(with({"--json", "--record", file + ".2"}), simJson, simJsonErr), 1);
    ASSERT_NE(sim.str().find("1 run stopped early\nstopped: "), std::string::npos) << sim.str();
    {
        std::ifstream in(file);
        const InputLog log = ReadInputLog(std::string(std::istreambuf_iterator<char>(in), {}));
        // The stop is optional in a log, so it is checked before it is dereferenced below.
        ASSERT_TRUE(log.stopped);
        // The level in which the run stopped counts as played, so a stop at the very start gives 1
        // and not 0.
        EXPECT_EQ(log.stopped->levelsPlayed, 1);
        EXPECT_NE(sim.str().find("stopped: " + log.stopped->reason), std::string::npos)
            << log.stopped->reason;
    }

    std::ostringstream replay, replayErr, replayJson, replayJsonErr;
    // The replay exits with 0 although the simulator exited with 1: repeating a stopped run
    // faithfully is a success.
    ASSERT_EQ(RunReplayCommand({file}, replay, replayErr), 0) << replayErr.str();
    EXPECT_EQ(SummaryOf(replay.str()), SummaryOf(sim.str()));
    EXPECT_EQ(replay.str().find("played all its levels"), std::string::npos) << replay.str();
    ASSERT_EQ(RunReplayCommand({file, "--json"}, replayJson, replayJsonErr), 0) << replayJsonErr.str();
    EXPECT_EQ(SummaryOf(replayJson.str()), SummaryOf(simJson.str()));

    // A run that stops before its game is made (no temporary folder for its profile) has no
    // start to replay from: no log is written, and the sim says so.
    const char* tmp = std::getenv("TMPDIR");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string kept = tmp ? tmp : "";
    // The test's own folder was made earlier and is unaffected. The path named here is never
    // created, so a new temporary folder cannot be made in it.
    setenv("TMPDIR", (folder.Path() / "missing").c_str(), 1);
    const std::string none = (folder.Path() / "none.log").string();
    std::ostringstream out, err;
    // The exit code is kept and checked only after TMPDIR has been put back. A variable that was
    // unset is unset again rather than left empty.
    const int code = RunSimCommand({"--levels", "1", "--record", none}, out, err);
    if (tmp)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.str().find("1 run stopped early"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("no input log written to " + none + ": the run stopped before its game started"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(Replay, ASimLogThatDoesNotSayHowItEndedButStoppedShortIsNotCalledComplete) {
    engine::LogCapture logs;
    // A one-level run, as an older build wrote it for a run of two that stopped after one.
    SimOptions options;
    options.levels = 1;
    InputLog start;
    start.recordedBy = "sim";
    start.bot = options.bot;
    start.levels = 1;
    InputLogRecorder recorder(start);
    const RunResult run = PlayRun(
        options, 5, [](const LevelRecord&) {}, &recorder);
    ASSERT_FALSE(run.failure) << run.failure->reason;
    // A run that finishes its levels records no stop, so raising the level count below leaves a
    // log that is short of its levels without saying why.
    EXPECT_FALSE(recorder.log().stopped);
    InputLog log = recorder.log();
    log.levels = 2;
    TempFolder folder("td-replay-old");
    const std::string file = (folder.Path() / "old.log").string();
    std::ofstream(file) << WriteInputLog(log);

    std::ostringstream out, err;
    ASSERT_EQ(RunReplayCommand({file}, out, err), 0) << err.str();
    // It stopped in the level the game would play next: the same one again after a loss.
    const std::string next = run.levels[0].won ? "2" : "1";
    // The seed is the 5 given to PlayRun and the 2 in the suggested command is the raised level
    // count, so the command asks for the whole run and not just the part that was recorded.
    EXPECT_NE(out.str().find("; 1 run stopped early\nstopped: stopped before its last level (the log, of an "
                             "older build, does not say why) (seed 5, level " +
                             next + "; replay with: turretdeck sim --bot plain --seed 5 --levels 2)\n"),
              std::string::npos)
        << out.str();
}

TEST(Replay, TheCommandRefusesBadOptionsAndBadFiles) {
    engine::LogCapture logs;
    TempFolder folder("td-replay-bad");
    const std::string junk = (folder.Path() / "junk.log").string();
    // Format, version and recorder are valid, so the reader gets past them and the missing seed is
    // what it reports.
    std::ofstream(junk) << "{\"format\": \"turretdeck input log\", \"version\": 1, \"recordedBy\": \"web\"}";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // Wrong usage exits with 2, and a file that cannot be read or is refused exits with 1. A
    // folder is among the files because some systems let one be opened and fail only when it is
    // read.
    const Case cases[] = {
        {{}, 2, "which input log?"},
        {{"a", "b"}, 2, "one input log at a time"},
        {{"--fast", "a"}, 2, "unknown option '--fast'"},
        {{(folder.Path() / "none.log").string()}, 1, "cannot read"},
        {{folder.Path().string()}, 1, "cannot read"},
        {{junk}, 1, "junk.log is refused: \"seed\" is missing"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunReplayCommand(c.args, out, err), c.code) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // Errors go to the error stream alone, so a caller that reads the output never takes part
        // of a failed replay for a result.
        EXPECT_EQ(out.str(), "");
    }
}

}  // namespace
