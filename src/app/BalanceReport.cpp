/*
 * Turns the runs of two bots into a Markdown table with the measured goals and into an SVG
 * picture, and carries sweeps between processes and files as JSON lines. Table and picture both
 * start from SweepStats, which groups the attempts by level, and judge or draw against
 * kBalanceGoals. A part is written as one header line followed by a line for each run.
 * MergeBalanceParts reads such parts back, refuses those that do not belong together, and rebuilds
 * the sweep in run order, so the order of the files does not matter.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/BuildIdentity.h"
#include "app/InputLog.h"
#include "app/SimReport.h"
#include "content/AssetReader.h"

namespace {

// Multiplying by 100.0 first keeps the division out of whole numbers: 3 of 8 gives "37.5 %". With
// nothing to divide by it gives a dash.
std::string Percent(int part, int whole) { return whole ? Fixed(100.0 * part / whole, 1) + " %" : "-"; }
// Takes a fraction, not a count: 0.25 gives "25 %".
std::string Share(double share) { return Fixed(100.0 * share, 0) + " %"; }

// Per bot, per level number: the attempts, wins and lengths of every run.
struct SweepStats {
    // The maps are sorted by level, so the last key is the highest level a bot played. `lastLevel`
    // is the higher of the two bots' and stays 0 when nobody played.
    explicit SweepStats(const BalanceRuns& runs) : byBot{ByLevel(runs[0]), ByLevel(runs[1])} {
        for (const auto& byLevel : byBot)
            if (!byLevel.empty()) lastLevel = std::max(lastLevel, byLevel.rbegin()->first);
    }
    // Null when that bot has no attempt at the level. The pointer leads into `byBot`, so it must
    // not outlive this object.
    const LevelStats* At(int bot, int level) const {
        const auto it = byBot[static_cast<std::size_t>(bot)].find(level);
        return it == byBot[static_cast<std::size_t>(bot)].end() ? nullptr : &it->second;
    }
    std::array<std::map<int, LevelStats>, 2> byBot;
    int lastLevel = 0;
};

// One goal as measured: what was seen, and "yes", "no" or why it cannot be said.
struct GoalRow {
    std::string goal, measured, holds;
};

// Equal ends read as one: 3 and 3 give "level 3", 1 and 6 give "levels 1 to 6".
std::string LevelRange(int first, int last) {
    return first == last ? "level " + std::to_string(first)
                         : "levels " + std::to_string(first) + " to " + std::to_string(last);
}

// Builds the rows in the order they are printed. Too little data is told apart from a missed goal:
// such a row says "not measured" rather than "no".
std::vector<GoalRow> MeasureGoals(const BalanceRuns& runs, const SweepStats& stats) {
    const BalanceGoals& g = kBalanceGoals;
    const std::string goalLevel = std::to_string(g.goalLevel);
    std::vector<GoalRow> rows;

    int firstTries = 0, firstWins = 0;
    // Only the first record of a run counts as a first try, and only if it is level 1; later
    // replays of that level are left out.
    for (const RunResult& run : runs[0])
        if (!run.levels.empty() && run.levels.front().level == 1) {
            ++firstTries;
            firstWins += run.levels.front().won ? 1 : 0;
        }
    // Judged on the counts and not on the rounded percentage shown beside it. At a share of 0.5
    // and 7 tries the bar is 3.5, so 3 wins fail and 4 pass.
    rows.push_back({"`plain` wins level 1 at the first try in at least " + Share(g.plainFirstTryAtLeast) +
                        " of the seeds",
                    Percent(firstWins, firstTries),
                    firstTries == 0 ? "not measured"
                                    : (firstWins >= g.plainFirstTryAtLeast * firstTries ? "yes" : "no")});

    // `holds` gets wins and attempts and compares by multiplying, as above. It is not called when
    // the bot never reached the goal level.
    const auto rateGoal = [&](int bot, const std::string& goal, auto holds) {
        const LevelStats* s = stats.At(bot, g.goalLevel);
        if (!s) return GoalRow{goal, "-", "not measured: no run reached level " + goalLevel};
        return GoalRow{goal, Percent(s->wins, s->attempts), holds(s->wins, s->attempts) ? "yes" : "no"};
    };
    // Strictly below, so a rate exactly on the limit is a "no" here, while for the upgrader's goal
    // it is a "yes".
    rows.push_back(rateGoal(
        0, "`plain` wins less than " + Share(g.plainBelow) + " of its attempts at level " + goalLevel,
        [&](int wins, int attempts) { return wins < g.plainBelow * attempts; }));
    rows.push_back(rateGoal(
        1, "`upgrader` wins at least " + Share(g.upgraderAtLeast) + " of its attempts at level " + goalLevel,
        [&](int wins, int attempts) { return wins >= g.upgraderAtLeast * attempts; }));

    // Judged on the levels played: a sweep too short to reach the goal level says so.
    double shortest = 0, longest = 0;
    // The last level of an unbroken row from level 1 for which at least one bot has times.
    int measuredUpTo = 0;
    // `inBand` stays false once any median falls outside. `first` makes the first median set both
    // ends of the span, since starting from 0 would hold `shortest` at 0.
    bool inBand = true, first = true;
    for (int level = 1; level <= g.goalLevel; ++level) {
        bool any = false;
        for (int bot = 0; bot < 2; ++bot)
            if (const LevelStats* s = stats.At(bot, level); s && !s->seconds.empty()) {
                const double median = Median(s->seconds);
                shortest = first ? median : std::min(shortest, median);
                longest = first ? median : std::max(longest, median);
                first = false;
                inBand = inBand && median >= g.shortestSeconds && median <= g.longestSeconds;
                any = true;
            }
        // A level without times ends the measuring, so the range named in the row has no holes.
        if (!any) break;
        measuredUpTo = level;
    }
    GoalRow length{"a level lasts " + Fixed(g.shortestSeconds, 0) + " to " + Fixed(g.longestSeconds, 0) +
                       " s (median per level, levels 1 to " + goalLevel + ", both bots)",
                   "-", "not measured"};
    if (measuredUpTo > 0) {
        length.measured = Fixed(shortest, 1) + " to " + Fixed(longest, 1) + " s";
        if (measuredUpTo < g.goalLevel) length.measured += " (" + LevelRange(1, measuredUpTo) + ")";
        // One median outside the band settles the goal as "no", however short the sweep. A clean
        // result needs every level: with a goal level of 10 and good medians up to 6 it says "not
        // measured past level 6".
        length.holds = !inBand ? "no"
                       : measuredUpTo == g.goalLevel
                           ? "yes"
                           : "not measured past level " + std::to_string(measuredUpTo);
    }
    rows.push_back(length);
    return rows;
}

}  // namespace

// Returns the number of runs that stopped early, which the caller turns into the exit status. The
// text goes out as Markdown, so a blank line has to separate each paragraph from the table after
// it.
int PrintBalanceReport(std::ostream& out, const BalanceOptions& balance, const BalanceRuns& runs) {
    const SweepStats stats(runs);
    out << "Measured with `./turretdeck balance --seeds " << balance.seeds << " --levels " << balance.levels;
    if (balance.seed != 1) out << " --seed " << balance.seed;
    out << "`: each bot plays " << balance.seeds << (balance.seeds == 1 ? " run" : " runs") << " (seeds "
        << balance.seed << " to " << (balance.seed + balance.seeds - 1) << ") of " << balance.levels
        << (balance.levels == 1 ? " level" : " levels")
        << " played from a fresh profile; a lost level is replayed and counts as a level played, so a run "
           "reaches fewer level numbers than it plays. Win rates are per attempt (attempts in brackets); "
           "seconds "
           "are game time from PLAY to the end of the run, median of the attempts.\n\n";
    out << "| Level | plain: wins | plain: median s | upgrader: wins | upgrader: median s |\n";
    out << "|---:|---:|---:|---:|---:|\n";
    // Runs to the highest level either bot reached, so one bot may have no figures in a row.
    for (int level = 1; level <= stats.lastLevel; ++level) {
        out << "| " << level;
        for (int bot = 0; bot < 2; ++bot) {
            const LevelStats* s = stats.At(bot, level);
            // Both cells are still written, or the other bot's figures would slide into the wrong
            // columns.
            if (!s) {
                out << " | - | -";
                continue;
            }
            out << " | " << Percent(s->wins, s->attempts) << " (" << s->attempts << ") | "
                << Fixed(Median(s->seconds), 1);
        }
        out << " |\n";
    }

    out << "\n| Goal | Measured | Holds |\n|---|---:|:---:|\n";
    for (const GoalRow& row : MeasureGoals(runs, stats))
        out << "| " << row.goal << " | " << row.measured << " | " << row.holds << " |\n";

    // Counts all stopped runs but quotes only the first, taking the plain bot's runs before the
    // upgrader's. FailureText needs the options to know which bot it was.
    int stopped = 0;
    std::string firstStop;
    for (int b = 0; b < 2; ++b) {
        SimOptions options;
        options.bot = kBalanceBots[static_cast<std::size_t>(b)];
        for (const RunResult& run : runs[static_cast<std::size_t>(b)])
            if (run.failure) {
                if (!stopped) firstStop = FailureText(options, *run.failure);
                ++stopped;
            }
    }
    if (stopped)
        out << "\n"
            << stopped << " of " << 2 * balance.seeds << " runs stopped early; the first: " << firstStop
            << "\n";
    return stopped;
}

// --- the picture ----------------------------------------------------------------------------

namespace {

// Drawn at the width of a phone's screen, so one unit is one CSS pixel there: the labels stay
// at least 12 px wide text when the picture fills the column.
constexpr double kWidth = 360, kLeft = 46, kRight = 16, kPlotWidth = kWidth - kLeft - kRight;
// A title stands 12 above its chart and the word "level" 29 below it. The win chart ends at 58 +
// 150 = 208, its caption sits at 237, and the next title at 270 - 12 = 258, so moving one chart
// means checking both gaps.
constexpr double kWinTop = 58, kWinHeight = 150;         // the win-rate chart
constexpr double kLengthTop = 270, kLengthHeight = 150;  // the level-length chart
// 270 + 150 + 36 = 456, which leaves room for the lower chart's caption at 449.
constexpr double kHeight = kLengthTop + kLengthHeight + 36;
// Dark enough on white for 4.5:1; told apart by their marks too, not by colour alone.
constexpr const char* kBotColours[2] = {"#1f4e9c", "#a33b00"};

// One decimal is enough for coordinates and keeps the file small.
std::string Num(double value) { return Fixed(value, 1); }

// Goes character by character, so the ampersands it writes are not escaped again. Quotes are left
// as they are: use it for text between tags, not for attribute values.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// One chart's frame and scales. Each drawing method writes straight to the stream, and SVG paints
// in document order, so the order of the calls decides what lies on top.
class Chart {
public:
    // At least one level is assumed, and `top_value` must be above 0 because Y divides by it.
    Chart(std::ostream& out, double top, double height, int levels, double top_value)
        : out_(out), top_(top), height_(height), levels_(std::max(levels, 1)), topValue_(top_value) {}

    // Level 1 sits on the left edge and the last level on the right: of 10 levels, level 4 lies at
    // 46 + 298 * 3 / 9 = 145.3. A single level goes in the middle, where the formula would divide
    // by 0.
    double X(int level) const {
        return levels_ == 1 ? kLeft + kPlotWidth / 2 : kLeft + kPlotWidth * (level - 1) / (levels_ - 1);
    }
    // SVG counts y downwards, so the share is turned round: 75 of 100 in the win chart gives 58 +
    // 150 * 0.25 = 95.5. Values outside the scale are held at its edge.
    double Y(double value) const { return top_ + height_ * (1.0 - std::clamp(value / topValue_, 0.0, 1.0)); }

    // `unit` is appended to the tick numbers as given, so it brings its own leading space.
    void Axes(const std::string& title, const std::vector<double>& ticks, const std::string& unit) const {
        out_ << "<text class=\"title\" x=\"" << Num(kLeft) << "\" y=\"" << Num(top_ - 12) << "\">"
             << Escaped(title) << "</text>\n";
        for (double tick : ticks) {
            out_ << "<line class=\"grid\" x1=\"" << Num(kLeft) << "\" y1=\"" << Num(Y(tick)) << "\" x2=\""
                 << Num(kLeft + kPlotWidth) << "\" y2=\"" << Num(Y(tick)) << "\"/>\n";
            out_ << "<text class=\"tick\" x=\"" << Num(kLeft - 4) << "\" y=\"" << Num(Y(tick) + 4)
                 << "\" text-anchor=\"end\">" << Fixed(tick, 0) << unit << "</text>\n";
        }
        out_ << "<line class=\"axis\" x1=\"" << Num(kLeft) << "\" y1=\"" << Num(top_ + height_) << "\" x2=\""
             << Num(kLeft + kPlotWidth) << "\" y2=\"" << Num(top_ + height_) << "\"/>\n";
        // A label on every level while they fit, else on every second or fifth from the first.
        const int step = levels_ <= 12 ? 1 : levels_ <= 24 ? 2 : 5;
        // Counting from the first level keeps level 1 labelled: 30 levels with a step of 5 show 1,
        // 6, 11, 16, 21 and 26.
        for (int level = 1; level <= levels_; ++level)
            if ((level - 1) % step == 0)
                out_ << "<text class=\"tick\" x=\"" << Num(X(level)) << "\" y=\"" << Num(top_ + height_ + 15)
                     << "\" text-anchor=\"middle\">" << level << "</text>\n";
        out_ << "<text class=\"tick\" x=\"" << Num(kLeft + kPlotWidth) << "\" y=\""
             << Num(top_ + height_ + 29) << "\" text-anchor=\"end\">level</text>\n";
    }

    // A bot's line with one mark per level it played: circles for the first bot, squares for
    // the second.
    void Series(int bot, const std::vector<std::pair<int, double>>& points) const {
        const char* name = kBalanceBots[static_cast<std::size_t>(bot)];
        // One point makes no line, so it gets only its mark. The points must come in rising level
        // order, or the line would double back.
        if (points.size() > 1) {
            out_ << "<polyline class=\"line " << name << "\" fill=\"none\" stroke=\"" << kBotColours[bot]
                 << "\" stroke-width=\"2\" points=\"";
            for (std::size_t i = 0; i < points.size(); ++i)
                out_ << (i ? " " : "") << Num(X(points[i].first)) << "," << Num(Y(points[i].second));
            out_ << "\"/>\n";
        }
        // Marks follow the line so that they lie on top of it. Each group carries its level and
        // value as data attributes, and its title is what browsers show on hovering.
        for (const auto& [level, value] : points) {
            out_ << "<g class=\"point " << name << "\" data-level=\"" << level << "\" data-value=\""
                 << Fixed(value, 1) << "\">";
            if (bot == 0)
                out_ << "<circle cx=\"" << Num(X(level)) << "\" cy=\"" << Num(Y(value))
                     << "\" r=\"3.5\" fill=\"" << kBotColours[bot] << "\"/>";
            else
                out_ << "<rect x=\"" << Num(X(level) - 3.5) << "\" y=\"" << Num(Y(value) - 3.5)
                     << "\" width=\"7\" height=\"7\" fill=\"" << kBotColours[bot] << "\"/>";
            out_ << "<title>" << name << ", level " << level << ": " << Fixed(value, 1) << "</title></g>\n";
        }
    }

    // `value` is in the chart's own units, so a share must be multiplied by 100 first. `kind`
    // becomes a class name and is written unescaped.
    void GoalLine(const std::string& kind, double value, const std::string& label) const {
        out_ << "<line class=\"goal " << kind << "\" x1=\"" << Num(kLeft) << "\" y1=\"" << Num(Y(value))
             << "\" x2=\"" << Num(kLeft + kPlotWidth) << "\" y2=\"" << Num(Y(value))
             << "\" stroke=\"#333\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\"/>\n";
        // Under the line at its right end: the lines above the goals run along the top there.
        out_ << "<text class=\"goal-label\" x=\"" << Num(kLeft + kPlotWidth) << "\" y=\""
             << Num(Y(value) + 14) << "\" text-anchor=\"end\">" << Escaped(label) << "</text>\n";
    }

    // The upper bound has the smaller y, so the rectangle starts at Y(high) and its height is
    // Y(low) - Y(high).
    void Band(double low, double high, const std::string& label) const {
        out_ << "<rect class=\"goal band\" x=\"" << Num(kLeft) << "\" y=\"" << Num(Y(high)) << "\" width=\""
             << Num(kPlotWidth) << "\" height=\"" << Num(Y(low) - Y(high)) << "\" fill=\"#dfeede\"/>\n";
        // Beside the chart's title, clear of the lines.
        out_ << "<text class=\"goal-label\" x=\"" << Num(kLeft + kPlotWidth) << "\" y=\"" << Num(top_ - 12)
             << "\" text-anchor=\"end\">" << Escaped(label) << "</text>\n";
    }

    // X does not hold a level inside the chart, so one past the last would be drawn outside and is
    // skipped.
    void GoalLevel(int level) const {
        if (level > levels_) return;
        out_ << "<line class=\"goal level\" x1=\"" << Num(X(level)) << "\" y1=\"" << Num(top_) << "\" x2=\""
             << Num(X(level)) << "\" y2=\"" << Num(top_ + height_)
             << "\" stroke=\"#555\" stroke-width=\"1\" stroke-dasharray=\"2 3\"/>\n";
    }

private:
    std::ostream& out_;
    double top_, height_;
    int levels_;
    double topValue_;
};

}  // namespace

// Collects the points for both charts first, because the scale of the length chart depends on the
// longest median.
void WriteBalanceSvg(std::ostream& out, const BalanceOptions& balance, const BalanceRuns& runs) {
    const SweepStats stats(runs);
    const BalanceGoals& g = kBalanceGoals;
    // Both charts run to the goal level at least, so the goals always have their place.
    const int levels = std::max(stats.lastLevel, g.goalLevel);

    std::array<std::vector<std::pair<int, double>>, 2> winRates, lengths;
    // Starts at the goal's upper bound, so the shaded band fits even when all levels were short.
    double longest = g.longestSeconds;
    for (int bot = 0; bot < 2; ++bot)
        for (const auto& [level, s] : stats.byBot[static_cast<std::size_t>(bot)]) {
            // Guards the division below.
            if (s.attempts == 0) continue;
            winRates[static_cast<std::size_t>(bot)].push_back({level, 100.0 * s.wins / s.attempts});
            const double median = Median(s.seconds);
            lengths[static_cast<std::size_t>(bot)].push_back({level, median});
            longest = std::max(longest, median);
        }
    // Rounds up to a whole number of 30 s steps. The 0.01 leaves some room above a value on or
    // just under a step: 90 s gives 3.01, so 4 steps and a top of 120, while 80 s gives a top of
    // 90.
    const double lengthTop = 30.0 * std::ceil(longest / 30.0 + 0.01);

    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << Num(kWidth) << " " << Num(kHeight)
        << "\" width=\"" << Num(kWidth) << "\" height=\"" << Num(kHeight)
        << "\" role=\"img\" aria-labelledby=\"balance-title\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<title id=\"balance-title\">Win rate and median level length per level, plain and upgrader bots, "
        << balance.seeds << (balance.seeds == 1 ? " seed" : " seeds") << " of " << balance.levels
        << " levels</title>\n";
    out << "<style>.title{font-size:14px;font-weight:bold;fill:#111}.tick,.goal-label,.legend{fill:#222}"
           ".goal-label{paint-order:stroke;stroke:#fff;stroke-width:3px;stroke-linejoin:round}"
           ".grid{stroke:#ddd;stroke-width:1}.axis{stroke:#222;stroke-width:1}</style>\n";
    // The background comes before everything else, or it would cover it.
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";

    // The legend: mark and name of each bot.
    for (int bot = 0; bot < 2; ++bot) {
        // The two entries start at 46 and 176.
        const double x = kLeft + bot * 130.0;
        const char* name = kBalanceBots[static_cast<std::size_t>(bot)];
        out << "<g class=\"legend " << name << "\">";
        if (bot == 0)
            out << "<circle cx=\"" << Num(x + 5) << "\" cy=\"14\" r=\"4\" fill=\"" << kBotColours[bot]
                << "\"/>";
        else
            out << "<rect x=\"" << Num(x + 1) << "\" y=\"10\" width=\"8\" height=\"8\" fill=\""
                << kBotColours[bot] << "\"/>";
        out << "<text class=\"legend\" x=\"" << Num(x + 14) << "\" y=\"18\">" << name << " bot</text></g>\n";
    }

    const Chart wins(out, kWinTop, kWinHeight, levels, 100.0);
    wins.Axes("Win rate per attempt", {0, 25, 50, 75, 100}, " %");
    // Goal lines are drawn before the bots' lines, so they never hide a result.
    wins.GoalLevel(g.goalLevel);
    wins.GoalLine("plain", 100.0 * g.plainBelow,
                  "plain under " + Share(g.plainBelow) + " by level " + std::to_string(g.goalLevel));
    wins.GoalLine("upgrader", 100.0 * g.upgraderAtLeast, "upgrader at least " + Share(g.upgraderAtLeast));
    for (int bot = 0; bot < 2; ++bot) wins.Series(bot, winRates[static_cast<std::size_t>(bot)]);

    const Chart length(out, kLengthTop, kLengthHeight, levels, lengthTop);
    std::vector<double> ticks;
    // The extra half second keeps the topmost tick in if the sum is slightly off. A top of 120
    // gives 0, 30, 60, 90 and 120.
    for (double t = 0; t <= lengthTop + 0.5; t += 30) ticks.push_back(t);
    // The band goes first, so the grid, which Axes draws, stays visible across it.
    length.Band(
        g.shortestSeconds, g.longestSeconds,
        "shaded: the goal, " + Fixed(g.shortestSeconds, 0) + " to " + Fixed(g.longestSeconds, 0) + " s");
    length.Axes("Median level length", ticks, " s");
    length.GoalLevel(g.goalLevel);
    for (int bot = 0; bot < 2; ++bot) length.Series(bot, lengths[static_cast<std::size_t>(bot)]);
    out << "</svg>\n";
}

// --- the parts of a sweep -------------------------------------------------------------------

std::string BalanceHeaderJson(const BalanceOptions& balance, const BalanceShard& shard) {
    // The ordered type keeps the keys as listed here. ParsePart reads them by name, so a key
    // renamed here must change there as well.
    nlohmann::ordered_json json{{"type", "balance"},        {"seed", balance.seed}, {"seeds", balance.seeds},
                                {"levels", balance.levels}, {"part", shard.index},  {"parts", shard.count},
                                {"build", BuildIdentity()}};
    // Read once: every part a process writes (one per --jobs worker) plays the same files.
    static const std::vector<std::pair<std::string, std::string>> tuning = TuningHashes(AssetsFolder());
    // Set as an object first, so the key is a proper {} even when there are no tuning files.
    json["tuning"] = nlohmann::ordered_json::object();
    for (const auto& [name, hash] : tuning) json["tuning"][name] = hash;
    return json.dump();
}

// A level as [level, won, seconds, coins]: the numbers the table and the picture are made of,
// the seconds written so that they read back exactly.
std::string BalanceRunJson(const char* bot, const RunResult& run) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    // Level 3 won in 41.5 s with 120 coins becomes [3,1,41.5,120]. The position alone gives the
    // meaning, so ParsePart must keep the same order and length.
    for (const LevelRecord& r : run.levels) levels.push_back({r.level, r.won ? 1 : 0, r.seconds, r.coins});
    nlohmann::ordered_json json = {{"type", "run"}, {"bot", bot}, {"seed", run.seed}, {"levels", levels}};
    // The key is there only for a stopped run, and its presence is what ParsePart tests. The
    // failure's seed is not written because it is the run's own.
    if (run.failure)
        json["failure"] = {{"level", run.failure->level},
                           {"levelsPlayed", run.failure->levelsPlayed},
                           {"reason", run.failure->reason}};
    return json.dump();
}

namespace {

// One part as read, already checked in itself but not against the others. The runs stand in the
// order of the file, and the merge sorts them into place.
struct ParsedPart {
    BalanceOptions options;
    BalanceShard shard;
    std::string build;
    std::vector<std::pair<std::string, std::string>> tuning;  // file, hash, in name order
    std::vector<std::pair<int, RunResult>> runs;              // bot, run
};

// The tuning files two parts name differently: "weapons.json differs, level.json only in
// part1.json, audio.json not in part1.json"; empty when they are the same.
std::string FilesThatDiffer(const std::vector<std::pair<std::string, std::string>>& first,
                            const std::vector<std::pair<std::string, std::string>>& other,
                            const std::string& firstName) {
    // Brings both lists together by file name; a side left empty means that list does not have the
    // file.
    std::map<std::string, std::pair<std::string, std::string>> files;
    for (const auto& [name, hash] : first) files[name].first = hash;
    for (const auto& [name, hash] : other) files[name].second = hash;
    std::string text;
    for (const auto& [name, hashes] : files) {
        // The same hash on both sides means the same file, which is not worth a word.
        if (hashes.first == hashes.second) continue;
        text += text.empty() ? "" : ", ";
        text += name + (hashes.second.empty()  ? " only in " + firstName
                        : hashes.first.empty() ? " not in " + firstName
                                               : " differs");
    }
    return text;
}

// Reads a header line and then the run lines, skipping blank ones. The first problem ends the
// reading, with `error` naming the part and line. Whether a run belongs to this part is left to
// MergeBalanceParts.
std::optional<ParsedPart> ParsePart(const BalancePart& part, std::string& error) {
    ParsedPart parsed;
    std::istringstream in(part.text);
    std::string line;
    int number = 0;
    // A line number of 0 stands for the part as a whole and is left out of the message.
    const auto fail = [&](const std::string& why) {
        error = part.name + (number ? ": line " + std::to_string(number) : std::string()) + ": " + why;
        return std::nullopt;
    };
    bool header = false;
    while (std::getline(in, line)) {
        // Blank lines count too, so the number matches what an editor shows.
        ++number;
        if (line.empty()) continue;
        // With exceptions switched off here, broken JSON comes back as a discarded value. Missing
        // fields and wrong types do throw, and the catch below turns them into an error with its
        // line.
        const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
        try {
            const std::string type = json.at("type").get<std::string>();
            if (!header) {
                if (type != "balance")
                    return fail("not a part of a balance sweep (made with balance --json)");
                parsed.options.seed = json.at("seed").get<uint32_t>();
                parsed.options.seeds = json.at("seeds").get<uint32_t>();
                parsed.options.levels = json.at("levels").get<int>();
                parsed.shard.index = json.at("part").get<uint32_t>();
                parsed.shard.count = json.at("parts").get<uint32_t>();
                // Tested ahead of the reads, so such a part gets its own message and not the
                // general one about a missing field.
                if (!json.contains("build") || !json.contains("tuning"))
                    return fail("a part made by an older build (its header names no build and tuning files)");
                parsed.build = json.at("build").get<std::string>();
                for (const auto& [name, hash] : json.at("tuning").items())
                    parsed.tuning.emplace_back(name, hash.get<std::string>());
                std::sort(parsed.tuning.begin(), parsed.tuning.end());
                // The merge leans on these limits: it uses index - 1 as a position and divides by
                // the number of parts. The last test keeps the final seed within 32 bits.
                if (parsed.options.seeds < 1 || parsed.options.levels < 1 || parsed.shard.count < 1 ||
                    parsed.shard.index < 1 || parsed.shard.index > parsed.shard.count ||
                    static_cast<uint64_t>(parsed.options.seed) + parsed.options.seeds - 1 > UINT32_MAX)
                    return fail("a sweep header with numbers out of range");
                header = true;
                continue;
            }
            // A second header ends up here as well, so two parts joined into one file are refused.
            if (type != "run") return fail("a line of type '" + type + "' where a run was expected");
            const std::string bot = json.at("bot").get<std::string>();
            // The bot's place in kBalanceBots is the number used for it everywhere else.
            const auto botIt = std::find_if(kBalanceBots.begin(), kBalanceBots.end(),
                                            [&](const char* name) { return bot == name; });
            if (botIt == kBalanceBots.end()) return fail("an unknown bot '" + bot + "'");
            RunResult run;
            run.seed = json.at("seed").get<uint32_t>();
            for (const auto& level : json.at("levels")) {
                if (!level.is_array() || level.size() != 4)
                    return fail("a level that is not [level, won, seconds, coins]");
                LevelRecord r;
                r.level = level[0].get<int>();
                r.won = level[1].get<int>() != 0;
                r.seconds = level[2].get<double>();
                r.coins = level[3].get<int>();
                run.levels.push_back(r);
            }
            if (json.contains("failure")) {
                const auto& f = json.at("failure");
                // The seed is taken from the run, since the line does not repeat it under the
                // failure.
                run.failure = Failure{run.seed, f.at("level").get<int>(), f.at("levelsPlayed").get<int>(),
                                      f.at("reason").get<std::string>()};
            }
            parsed.runs.push_back({static_cast<int>(botIt - kBalanceBots.begin()), std::move(run)});
        } catch (const nlohmann::json::exception& e) {
            return fail(std::string("a field is missing or of the wrong kind (") + e.what() + ")");
        }
    }
    // The whole text has been read, so a missing header is not blamed on its last line.
    number = 0;
    if (!header) return fail("empty: no sweep header");
    return parsed;
}

}  // namespace

// Works in stages, each needing the one before: parse every part, check that all belong to one
// sweep, check that each part is there once, then place the runs by number. Nothing is returned
// unless the sweep is complete; otherwise `error` names the first problem found.
std::optional<BalanceSweep> MergeBalanceParts(const std::vector<BalancePart>& parts, std::string& error) {
    if (parts.empty()) {
        error = "no parts to merge";
        return std::nullopt;
    }
    std::vector<ParsedPart> parsed;
    for (const BalancePart& part : parts) {
        auto p = ParsePart(part, error);
        if (!p) return std::nullopt;
        parsed.push_back(std::move(*p));
    }
    // Taken only after all parts are stored, as adding to the vector could move the element away
    // from under the reference.
    const ParsedPart& first = parsed.front();
    const uint32_t count = first.shard.count;
    // Points at the part that filled each place, so a duplicate can name the earlier one.
    std::vector<const BalancePart*> seen(count, nullptr);
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const ParsedPart& p = parsed[i];
        // This has to come before the lookup in `seen`: only an equal number of parts guarantees
        // that index - 1 is inside it.
        if (p.options.seed != first.options.seed || p.options.seeds != first.options.seeds ||
            p.options.levels != first.options.levels || p.shard.count != count) {
            error = parts[i].name + ": part of another sweep than " + parts.front().name +
                    " (its --seed, --seeds, --levels or number of parts differ)";
            return std::nullopt;
        }
        // Parts of another build or other tuning files play another game: their table would
        // mix two.
        if (p.build != first.build) {
            error = parts[i].name + ": made by another build than " + parts.front().name + " (build " +
                    p.build + ", there " + first.build + ")";
            return std::nullopt;
        }
        if (const std::string difference = FilesThatDiffer(first.tuning, p.tuning, parts.front().name);
            !difference.empty()) {
            error = parts[i].name + ": made with other tuning files than " + parts.front().name + " (" +
                    difference + ")";
            return std::nullopt;
        }
        if (const BalancePart* other = seen[p.shard.index - 1]) {
            error = parts[i].name + ": part " + std::to_string(p.shard.index) + " of " +
                    std::to_string(count) + " again (also in " + other->name + ")";
            return std::nullopt;
        }
        seen[p.shard.index - 1] = &parts[i];
    }
    std::string missing;
    // With parts 1 and 3 of 4 given, the list reads "2, 4".
    for (uint32_t k = 0; k < count; ++k)
        if (!seen[k]) missing += (missing.empty() ? "" : ", ") + std::to_string(k + 1);
    if (!missing.empty()) {
        error = "the sweep has " + std::to_string(count) + " parts; missing: part " + missing;
        return std::nullopt;
    }

    BalanceSweep sweep;
    sweep.options = first.options;
    const uint64_t total = 2ull * sweep.options.seeds;
    std::vector<std::optional<RunResult>> byRun(total);
    for (std::size_t i = 0; i < parsed.size(); ++i)
        for (auto& [bot, run] : parsed[i].runs) {
            // A seed below the first one wraps to a huge number here. The test below refuses it
            // before the result is used as a position.
            const uint64_t seedIndex = run.seed - static_cast<uint64_t>(sweep.options.seed);
            const uint64_t number = static_cast<uint64_t>(bot) * sweep.options.seeds + seedIndex;
            // A run must lie within the seeds and in the part that should have played it. With 5
            // seeds from 1 and 4 parts, the second bot's seed 3 is run 5 + 2 = 7, and 7 % 4 = 3
            // places it in part 4.
            if (run.seed < sweep.options.seed || seedIndex >= sweep.options.seeds ||
                number % count != parsed[i].shard.index - 1) {
                error = parts[i].name + ": a run (" + kBalanceBots[static_cast<std::size_t>(bot)] +
                        ", seed " + std::to_string(run.seed) + ") that is not in this part";
                return std::nullopt;
            }
            // Both copies must be in the same part, since a run from the wrong part has already
            // been refused.
            if (byRun[number]) {
                error = parts[i].name + ": the run " + kBalanceBots[static_cast<std::size_t>(bot)] +
                        ", seed " + std::to_string(run.seed) + " twice";
                return std::nullopt;
            }
            byRun[number] = std::move(run);
        }
    // Going by run number puts each bot's runs in seed order, as if one process had played them
    // all.
    for (uint64_t number = 0; number < total; ++number) {
        if (!byRun[number]) {
            // The same split read backwards: run 7 of a sweep in 4 parts belongs to part 4. That
            // part is known to be there, so the loop below finds its name.
            const uint32_t index = static_cast<uint32_t>(number % count) + 1;
            error.clear();
            for (std::size_t i = 0; i < parsed.size(); ++i)
                if (parsed[i].shard.index == index) error = parts[i].name;
            error += ": the run " +
                     std::string(kBalanceBots[static_cast<std::size_t>(BotOfRun(sweep.options, number))]) +
                     ", seed " + std::to_string(SeedOfRun(sweep.options, number)) +
                     " is missing (the part did not finish)";
            return std::nullopt;
        }
        sweep.runs[static_cast<std::size_t>(BotOfRun(sweep.options, number))].push_back(
            std::move(*byRun[number]));
    }
    return sweep;
}
