// One line per figure: what was measured, the target, and whether it is met. Times
// and processor use have targets only as ratios (to the nominal period, or to a floor
// measured beside the game), since their absolute values differ by machine and by load;
// nothing fails on them.
#include "report.hpp"

#include <string>

namespace zk::bench {
namespace {

// Formats the measured figures twice: printTable writes aligned rows with a verdict against each
// target, and writeJson writes the values without targets. In the table, number turns values into
// text so that row and ratioRow can pad them into columns. A missed target changes the printed
// word and nothing else. The limit on the median period is looser at speed 15, where the nominal
// period is 10 ms and 3 percent is 0.3 ms; at speed 10 it is 85 ms and 1 percent is 0.85 ms.
double medianLimitRatio(const GameFigures& game) { return game.speed == 15 ? 1.03 : 1.01; }

constexpr double kFrameBytesLimit = 24;
constexpr long kPeakKbLimit = 4096;

// A row without a target is information only and gets no verdict.
void row(std::FILE* out, const std::string& what, const std::string& value,
         const std::string& target = "", bool met = true) {
  // The empty target is tested first, so `met` has no effect on an information row.
  const char* verdict = target.empty() ? "" : met ? "met" : "MISSED";
  std::fprintf(out, "%-34s %18s %14s  %s\n", what.c_str(), value.c_str(), target.c_str(), verdict);
}

// The format must take exactly one double; the result is cut to 63 characters.
std::string number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void gameRows(std::FILE* out, const GameFigures& game) {
  const std::string speed = "speed " + std::to_string(game.speed);
  const auto& p = game.periodMs;
  // At speed 15 a median of 10.2 ms gives 1.02 and meets 1.03; at speed 10 a median of 86 ms gives
  // about 1.012 and misses 1.01.
  const double ratio = p.median / game.nominalMs;
  row(out, speed + ": frame period median ms", number("%.3f", p.median));
  row(out, speed + ":   ratio to nominal " + number("%.0f ms", game.nominalMs),
      number("%.4f", ratio), number("<= %.2f", medianLimitRatio(game)),
      ratio <= medianLimitRatio(game));
  row(out, speed + ":   p95 / max ms", number("%.3f", p.p95) + number(" / %.3f", p.max));
  // The count is of intervals, and 300 intervals lie between 301 frames.
  row(out, speed + ":   frames measured", std::to_string(p.count + 1));
  // The verdict rests on the median, so a few large frames show up in the maximum without missing
  // the target.
  row(out, speed + ": bytes per frame median / max",
      number("%.0f", game.frameBytes.median) + number(" / %.0f", game.frameBytes.max),
      number("<= %.0f", kFrameBytesLimit), game.frameBytes.median <= kFrameBytesLimit);
  row(out, speed + ": CPU % of one core", number("%.3f", game.cpuPercent));
}

// A ratio measured beside a floor: its median, the spread over the rounds, the target.
void ratioRow(std::FILE* out, const std::string& what, const Ratio& ratio, double limit,
              const char* format = "%.3f") {
  // A minimum of 1.012 and a maximum of 1.094 over 7 rounds give "1.012-1.094 (7)".
  const std::string spread = number(format, ratio.min) + number(format, ratio.max).insert(0, "-") +
                             " (" + std::to_string(ratio.rounds) + ")";
  // The verdict uses the unrounded median: 1.3004 prints as 1.300 but still misses a limit of 1.3.
  std::fprintf(out, "%-44s %8s %-22s %8s  %s\n", what.c_str(), number(format, ratio.median).c_str(),
               spread.c_str(), number("<= %.2f", limit).c_str(),
               ratio.median <= limit ? "met" : "MISSED");
}

void comparisonRows(std::FILE* out, const Comparisons& c) {
  // The widths repeat those of ratioRow and must change with them, or the headings drift off their
  // columns.
  std::fprintf(out, "\n%-44s %8s %-22s %8s\n", "beside the floors", "median", "spread (rounds)",
               "target");
  ratioRow(out, "CPU a frame, speed 15, 80x25 / frame floor", c.frameCpu, 1.3);
  ratioRow(out, "CPU a frame, speed 15, 200x60 / 80x25", c.sizeCpu, 1.1);
  ratioRow(out, "start to complete menu / ncursesw floor", c.start, 1.2);
  // Works on a copy, so the caller's figures stay in kilobytes for the JSON. The round count is no
  // amount of memory and is not divided; 512 kB becomes 0.50.
  Ratio mb = c.memoryAboveKb;
  for (double* kb : {&mb.median, &mb.min, &mb.max}) *kb /= 1024;
  ratioRow(out, "peak memory MB above the idle C++ floor", mb, 0.6, "%.2f");
  // menuBytes is the largest of the starts, so one start above 600 is enough to miss.
  std::fprintf(out, "%-44s %8zu %-22s %8s  %s\n", "bytes up to the complete menu", c.menuBytes, "",
               "<= 600", c.menuBytes <= 600 ? "met" : "MISSED");
  // winchBytes is summed over the starts, so a single byte in one of them misses.
  std::fprintf(out, "%-44s %8zu %-22s %8s  %s\n", "bytes for SIGWINCHs of an unchanged size",
               c.winchBytes, "", "0", c.winchBytes == 0 ? "met" : "MISSED");
}

// Writes no comma before or after the member; the caller places the separators. The name goes out
// unescaped, so it must need no escaping in JSON.
void jsonRatio(std::FILE* out, const char* name, const Ratio& r) {
  std::fprintf(out, "\"%s\": {\"median\": %.4f, \"min\": %.4f, \"max\": %.4f, \"rounds\": %zu}",
               name, r.median, r.min, r.max, r.rounds);
}

void jsonSummary(std::FILE* out, const char* name, const Summary& s) {
  std::fprintf(out, "\"%s\": {\"median\": %.4f, \"p95\": %.4f, \"max\": %.4f, \"count\": %zu}",
               name, s.median, s.p95, s.max, s.count);
}

}  // namespace

void printTable(std::FILE* out, const Figures& figures) {
  std::fprintf(out, "%-34s %18s %14s\n", "figure", "measured", "target");
  const Summary& menu = figures.start.menuMs;
  row(out, "start to complete menu, median ms", number("%.2f", menu.median));
  row(out, "  max ms of " + std::to_string(menu.count) + " starts", number("%.2f", menu.max));
  row(out, "idle in the menu: CPU % of one core", number("%.3f", figures.idle.cpuPercent), "0.00",
      figures.idle.cpuPercent < 0.005);
  row(out, "idle in the menu: bytes sent", std::to_string(figures.idle.bytes), "0",
      figures.idle.bytes == 0);
  for (const GameFigures& game : figures.games) gameRows(out, game);
  row(out, "peak resident memory kB", std::to_string(figures.peakResidentKb),
      "<= " + std::to_string(kPeakKbLimit), figures.peakResidentKb <= kPeakKbLimit);
  comparisonRows(out, figures.comparisons);
}

bool writeJson(const std::string& path, const Figures& figures) {
  // Opening for writing empties an existing file at once, so earlier results are gone even if a
  // later step fails.
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return false;
  std::fprintf(out, "{\n  ");
  jsonSummary(out, "menu_ms", figures.start.menuMs);
  std::fprintf(out, ",\n  \"idle\": {\"seconds\": %.3f, \"cpu_percent\": %.4f, \"bytes\": %zu},\n",
               figures.idle.seconds, figures.idle.cpuPercent, figures.idle.bytes);
  std::fprintf(out, "  \"games\": [");
  for (std::size_t i = 0; i < figures.games.size(); ++i) {
    const GameFigures& g = figures.games[i];
    // The comma goes before each game but the first, so the list has no trailing comma and may be
    // empty.
    std::fprintf(out, "%s\n    {\"speed\": %d, \"nominal_ms\": %.1f, \"seconds\": %.3f, ",
                 i == 0 ? "" : ",", g.speed, g.nominalMs, g.seconds);
    jsonSummary(out, "period_ms", g.periodMs);
    std::fprintf(out, ", \"median_ratio\": %.5f, ", g.periodMs.median / g.nominalMs);
    jsonSummary(out, "frame_bytes", g.frameBytes);
    std::fprintf(out, ", \"cpu_percent\": %.4f}", g.cpuPercent);
  }
  std::fprintf(out, "\n  ],\n  \"peak_resident_kb\": %ld,\n  ", figures.peakResidentKb);
  const Comparisons& c = figures.comparisons;
  jsonRatio(out, "frame_cpu_over_floor", c.frameCpu);
  std::fprintf(out, ",\n  ");
  jsonRatio(out, "cpu_200x60_over_80x25", c.sizeCpu);
  std::fprintf(out, ",\n  ");
  jsonRatio(out, "start_over_ncursesw_floor", c.start);
  std::fprintf(out, ",\n  ");
  jsonRatio(out, "memory_kb_above_idle_floor", c.memoryAboveKb);
  std::fprintf(out, ",\n  \"menu_bytes\": %zu,\n  \"unchanged_winch_bytes\": %zu\n}\n", c.menuBytes,
               c.winchBytes);
  // Closing flushes what is still buffered, so a failure to write that last part is reported here.
  return std::fclose(out) == 0;
}

}  // namespace zk::bench
