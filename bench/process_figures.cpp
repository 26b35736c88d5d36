/*
 * Reduces timing samples to single values, judges each against its limit and prints the results as
 * Markdown rows. Margin is the one measure of success: Met, AllMet and the printed columns all
 * rest on it.
 */
#include "process_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// A limit of 1.5 at most with a value of 0.5 gives 3; a value of 0 where at least 1 is asked gives
// 0, so it is not met. The infinities avoid dividing by zero.
double Figure::Margin() const {
  switch (Kind) {
    case Bound::AtMost:
      return Value <= 0 ? std::numeric_limits<double>::infinity() : Limit / Value;
    case Bound::AtLeast:
      return Limit <= 0 ? std::numeric_limits<double>::infinity() : Value / Limit;
    case Bound::None:
      break;
  }
  return 1;
}

// True for an empty table.
bool FigureTable::AllMet() const {
  return std::all_of(figures_.begin(), figures_.end(), [](const Figure& f) { return f.Met(); });
}

std::string FormatNumber(double v, int decimals) {
  if (std::isinf(v)) return "inf";
  char buf[64];
  // Two fixed decimals would show 0.00123 as 0.00; this gives 0.0012.
  if (v != 0 && std::fabs(v) < 0.01 && decimals <= 2)
    std::snprintf(buf, sizeof buf, "%.2g", v);
  else
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

namespace {
std::string Bounded(const Figure& f) {
  switch (f.Kind) {
    case Bound::AtMost:
      return "<= " + FormatNumber(f.Limit) + " " + f.Unit;
    case Bound::AtLeast:
      return ">= " + FormatNumber(f.Limit) + " " + f.Unit;
    case Bound::None:
      break;
  }
  return "";
}
}  // namespace

void FigureTable::Print(std::ostream& out) const {
  out << "| figure | measured | limit | margin | met | beside it |\n";
  out << "|---|---:|---:|---:|:---:|---|\n";
  for (const Figure& f : figures_) {
    out << "| " << f.Name << " | " << FormatNumber(f.Value) << " " << f.Unit << " | " << Bounded(f) << " | "
        << (f.Kind == Bound::None ? "" : FormatNumber(f.Margin()) + "x") << " | "
        << (f.Kind == Bound::None ? "" : (f.Met() ? "yes" : "NO")) << " | " << f.Beside << " |\n";
  }
}

// With an even count this is the lower middle value, not a mean: the second of four.
double Median(std::vector<double> v) { return Percentile(std::move(v), 50); }

double Best(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Nearest rank: the smallest value with at least p% of them at or below it.
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
  // Seven values at p = 50 give rank 4, index 3. The clamp lifts rank 0, from p = 0, to the
  // smallest value.
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}
