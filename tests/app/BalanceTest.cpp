/*
 * Checks what a balance sweep prints, draws and writes as parts, mostly on results made up by
 * hand. MadeRuns builds the runs of both bots, Part writes one shard's share of them as JSON
 * lines, and MergeBalanceParts has to bring the shares back so exactly that table and picture
 * match those of the undivided sweep. Damaged or foreign parts must be refused with a message that
 * names the file. Only the last test plays real games, comparing one process with three. Part
 * picks runs by seed position, so it needs the options the runs were made with.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/BalanceCommand.h"
#include "app/BalanceReport.h"
#include "platform/Log.h"

namespace {

// A sweep made up to the shape wanted: per bot and seed, the levels as (level, won, seconds).
struct MadeLevel {
    int level;
    bool won;
    double seconds;
};
// Gives each seed of a bot the same levels, shifted a little per seed. Index 0 is the plain bot
// and index 1 the upgrader, the order in which Part looks them up in kBalanceBots.
BalanceRuns MadeRuns(const BalanceOptions& options, const std::vector<MadeLevel>& plain,
                     const std::vector<MadeLevel>& upgrader) {
    BalanceRuns runs;
    for (int bot = 0; bot < 2; ++bot)
        for (uint32_t k = 0; k < options.seeds; ++k) {
            RunResult run;
            run.seed = options.seed + k;
            for (const MadeLevel& m : bot == 0 ? plain : upgrader) {
                LevelRecord r;
                r.level = m.level;
                r.won = m.won;
                // Seconds that print in full only when read back exactly.
                r.seconds = m.seconds + k / 3.0;
                // Level 2 of the fourth seed gets 203 coins, so the coins tell both the level and
                // the seed.
                r.coins = 100 * m.level + static_cast<int>(k);
                run.levels.push_back(r);
            }
            runs[static_cast<std::size_t>(bot)].push_back(run);
        }
    return runs;
}

std::string Report(const BalanceOptions& options, const BalanceRuns& runs) {
    std::ostringstream out;
    PrintBalanceReport(out, options, runs);
    return out.str();
}

// The JSON lines of part `index` of `count`, as balance --shard index/count --json writes them.
BalancePart Part(const BalanceOptions& options, const BalanceRuns& runs, uint32_t index, uint32_t count) {
    std::string text = BalanceHeaderJson(options, {index, count}) + "\n";
    // The index counts from 1 and must not be 0. Runs are numbered through both bots and dealt out
    // in turn: with 5 seeds, part 2 of 2 takes runs 1, 3, 5, 7 and 9, and run 9 is the upgrader's
    // with seed position 9 % 5 = 4.
    for (uint64_t run = index - 1; run < 2ull * options.seeds; run += count) {
        const int bot = BotOfRun(options, run);
        text += BalanceRunJson(kBalanceBots[static_cast<std::size_t>(bot)],
                               runs[static_cast<std::size_t>(bot)][run % options.seeds]) +
                "\n";
    }
    return {"part" + std::to_string(index) + ".json", text};
}

// The part with its header line changed by `edit`, under another file name.
template <class Edit>
BalancePart WithHeader(BalancePart part, const std::string& name, Edit edit) {
    // Only the text before the first newline is parsed and written again. The rest, newline
    // included, is put back untouched, so the part must have a header line that ends in one.
    const std::size_t end = part.text.find('\n');
    nlohmann::ordered_json header = nlohmann::ordered_json::parse(part.text.substr(0, end));
    edit(header);
    part.text = header.dump() + part.text.substr(end);
    part.name = name;
    return part;
}

// Starts at seed 7 and runs 5 seeds, so the last one is 11, the seed named in the message about
// the unfinished part.
const BalanceOptions kOptions{7, 5, 4};
// The plain bot needs two attempts at level 2 and stops on a loss at level 3, which gives the
// report a level with a mixed win rate and one the upgrader alone reaches.
const std::vector<MadeLevel> kPlain = {
    {1, true, 80.25}, {2, false, 95.5}, {2, true, 101.125}, {3, false, 70}};
const std::vector<MadeLevel> kUpgrader = {{1, true, 75}, {2, true, 66.5}, {3, true, 72}, {4, true, 88}};

TEST(BalanceParts, MergedInAnyOrderTheyGiveTheWholeSweepsTable) {
    const BalanceRuns runs = MadeRuns(kOptions, kPlain, kUpgrader);
    const std::string whole = Report(kOptions, runs);
    // The length of each list is also the number of shards, so the sweep is split into one, three
    // and four parts, the last two handed over out of order.
    for (const std::vector<uint32_t>& order : {std::vector<uint32_t>{1}, {3, 1, 2}, {2, 4, 1, 3}}) {
        std::vector<BalancePart> parts;
        for (uint32_t index : order)
            parts.push_back(Part(kOptions, runs, index, static_cast<uint32_t>(order.size())));
        std::string error;
        const auto sweep = MergeBalanceParts(parts, error);
        ASSERT_TRUE(sweep) << error;
        // The table is printed from the options read back from the parts, not from kOptions, so a
        // header that lost an option would show here.
        EXPECT_EQ(Report(sweep->options, sweep->runs), whole) << order.size() << " parts";
        std::ostringstream a, b;
        WriteBalanceSvg(a, kOptions, runs);
        WriteBalanceSvg(b, sweep->options, sweep->runs);
        EXPECT_EQ(a.str(), b.str()) << "the merged sweep draws the same picture";
    }
}

TEST(BalanceParts, PartsThatDoNotMakeOneSweepAreRefusedNamingTheFault) {
    const BalanceRuns runs = MadeRuns(kOptions, kPlain, kUpgrader);
    const BalancePart one = Part(kOptions, runs, 1, 2), two = Part(kOptions, runs, 2, 2);
    BalancePart cut = two;
    // The search starts before the final newline and so finds the one that ends the line before
    // the last run. Keeping everything up to and including it drops exactly one run and leaves the
    // file well formed.
    cut.text.resize(cut.text.rfind('\n', cut.text.size() - 2) + 1);  // the last run lost
    // Same seeds and same runs, but the third option is 5 instead of 4, so only the header gives
    // the other sweep away.
    BalancePart other = Part(BalanceOptions{7, 5, 5}, runs, 2, 2);
    other.name = "other.json";
    const struct {
        std::vector<BalancePart> parts;
        const char* message;
    } cases[] = {
        {{}, "no parts to merge"},
        {{one}, "the sweep has 2 parts; missing: part 2"},
        {{one, one}, "part1.json: part 1 of 2 again (also in part1.json)"},
        {{one, other}, "other.json: part of another sweep than part1.json"},
        {{one, WithHeader(two, "elsewhere.json", [](auto& h) { h["build"] = "0123abcd"; })},
         "elsewhere.json: made by another build than part1.json (build 0123abcd, there "},
        {{one, WithHeader(two, "retuned.json",
                          [](auto& h) {
                              // One file altered, one removed and one added bring out the three
                              // kinds of difference. The message lists them by name, not in the
                              // order in which they are made here.
                              h["tuning"]["weapons.json"] = "0000000000000000";
                              h["tuning"].erase("level.json");
                              h["tuning"]["extra.json"] = "0000000000000000";
                          })},
         "retuned.json: made with other tuning files than part1.json (extra.json not in part1.json, "
         "level.json "
         "only in part1.json, weapons.json differs)"},
        {{one, WithHeader(two, "old.json",
                          [](auto& h) {
                              h.erase("build");
                              h.erase("tuning");
                          })},
         "old.json: line 1: a part made by an older build (its header names no build and tuning files)"},
        {{one, cut}, "part2.json: the run upgrader, seed 11 is missing (the part did not finish)"},
        {{one, {"bad.json", "{\"type\":\"balance\""}}, "bad.json: line 1: not a JSON object"},
        {{one, {"empty.json", ""}}, "empty.json: empty: no sweep header"},
        {{one, {"sim.json", "{\"type\":\"level\"}\n"}}, "sim.json: line 1: not a part of a balance sweep"},
        {{one,
          {"swap.json",
           two.text.substr(0, two.text.find('\n') + 1) + one.text.substr(one.text.find('\n') + 1)}},
         "swap.json: a run (plain, seed 7) that is not in this part"},
        {{one,
          {"odd.json", two.text + "{\"type\":\"run\",\"bot\":\"plain\",\"seed\":8,\"levels\":[[1,1]]}\n"}},
         "odd.json: line 7: a level that is not [level, won, seconds, coins]"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MergeBalanceParts(c.parts, error)) << c.message;
        // A search and not an exact match, because some expected texts stop early: the one about
        // another build ends just before this build's own identifier, which changes.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(BalanceReport, ListsEveryLevelReachedAndJudgesGoalsOnlyOnTheLevelsPlayed) {
    // The plain bot tries level 2 twice on each of 5 seeds and wins once, hence 50.0 % of 10
    // attempts. Level 4 has the upgrader's 5 runs and a dash for the plain bot.
    const std::string report = Report(kOptions, MadeRuns(kOptions, kPlain, kUpgrader));
    EXPECT_NE(report.find("| 4 | - | - | 100.0 % (5) |"), std::string::npos) << report;
    EXPECT_NE(report.find("| 2 | 50.0 % (10) |"), std::string::npos) << report;
    EXPECT_NE(
        report.find("| `plain` wins less than 50 % of its attempts at level 10 | - | not measured: no run "
                    "reached level 10 |"),
        std::string::npos)
        << report;
    // The medians are taken per bot. The lowest is the upgrader's at level 2, 66.5 + 2/3 = 67.2 s.
    // The highest is the plain bot's at level 2, halfway between the fifth and sixth of ten times,
    // (96.83 + 101.125) / 2 = 99.0 s. Both lie in the band, but levels 5 to 10 are missing, so no
    // verdict is given.
    EXPECT_NE(
        report.find("| a level lasts 60 to 120 s (median per level, levels 1 to 10, both bots) | 67.2 to "
                    "99.0 s (levels 1 to 4) | not measured past level 4 |"),
        std::string::npos)
        << report;

    // Out of the band anywhere is a "no", however short the sweep.
    const std::string slow = Report(kOptions, MadeRuns(kOptions, {{1, true, 150}}, {{1, true, 90}}));
    EXPECT_NE(slow.find("| 90.7 to 150.7 s (level 1) | no |"), std::string::npos) << slow;
}

// Moves on by one character after a hit, so overlapping hits would be counted as well.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BalanceSvg, DrawsOnePointPerLevelPerBotAndTheGoals) {
    const BalanceRuns runs = MadeRuns(kOptions, kPlain, kUpgrader);
    std::ostringstream out;
    WriteBalanceSvg(out, kOptions, runs);
    const std::string svg = out.str();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    // Win rate and length: the plain bot reached 3 level numbers, the upgrader 4.
    EXPECT_EQ(Count(svg, "<g class=\"point plain\""), 2 * 3);
    // Two charts with one point for each level reached: 2 * 4 here, and 2 * 3 for the plain bot.
    EXPECT_EQ(Count(svg, "<g class=\"point upgrader\""), 2 * 4);
    EXPECT_NE(svg.find("<g class=\"point plain\" data-level=\"2\" data-value=\"50.0\">"), std::string::npos)
        << svg;
    EXPECT_EQ(Count(svg, "<polyline class=\"line plain\""), 2);
    // The two bots have a win-rate goal each, drawn as a line, while the length goal is one band
    // shared by both.
    EXPECT_EQ(Count(svg, "<line class=\"goal plain\""), 1);
    EXPECT_EQ(Count(svg, "<line class=\"goal upgrader\""), 1);
    EXPECT_EQ(Count(svg, "<rect class=\"goal band\""), 1);
    EXPECT_NE(svg.find(">plain under 50 % by level 10</text>"), std::string::npos);
    EXPECT_NE(svg.find(">upgrader at least 80 %</text>"), std::string::npos);
    EXPECT_NE(svg.find(">shaded: the goal, 60 to 120 s</text>"), std::string::npos);
    // The axes run to the goal level even when the sweep stops short of it.
    EXPECT_NE(svg.find("text-anchor=\"middle\">10</text>"), std::string::npos) << svg;
    // An opening or closing bracket left bare in a label would upset the balance too.
    EXPECT_EQ(Count(svg, "<"), Count(svg, ">")) << "every tag closed";

    // Drawing the same runs again must give the same bytes, so nothing may carry over from the
    // first picture.
    std::ostringstream again;
    WriteBalanceSvg(again, kOptions, runs);
    EXPECT_EQ(again.str(), svg);
}

#ifndef __EMSCRIPTEN__
// The bots play for real, in one process and in several: the same bytes.
TEST(BalanceCommand, SeveralProcessesPrintTheSameTableAsOne) {
    engine::LogCapture logs;
    // Two seeds and one level keep the real games few: with two bots that makes four runs.
    const std::vector<std::string> sweep = {"--seeds", "2", "--levels", "1"};
    std::string tables[2];
    for (int k = 0; k < 2; ++k) {
        // Starts from a fresh copy in each round, so the second does not also carry the first
        // one's --jobs.
        std::vector<std::string> args = sweep;
        // Four runs do not divide evenly among three jobs, so the merge has to cope with shares of
        // unequal size.
        args.insert(args.end(), {"--jobs", k == 0 ? "1" : "3"});
        std::ostringstream out, err;
        EXPECT_EQ(RunBalanceCommand(args, out, err), 0) << err.str();
        tables[k] = out.str();
    }
    EXPECT_EQ(tables[1], tables[0]);
    // Equal tables could both be empty. This row proves that games were played: one attempt at
    // level 1 for each of the two seeds, all won.
    EXPECT_NE(tables[0].find("| 1 | 100.0 % (2) |"), std::string::npos) << tables[0];
}
#endif

}  // namespace
