#pragma once
// The process benchmarks' figures: each measured value with the limit it is
// held to and what stood beside it in the same run (a peer's figure or
// `cat`), printed as one Markdown table.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

enum class Bound { AtMost, AtLeast, None };

struct Figure {
  std::string Name;
  double Value = 0;
  std::string Unit;
  Bound Kind = Bound::None;
  double Limit = 0;
  std::string Beside;  // the peer or baseline, as text

  // How many times inside its limit the value is (1 or more: met).
  double Margin() const;
  bool Met() const { return Kind == Bound::None || Margin() >= 1.0; }
};

class FigureTable {
 public:
  void Add(Figure f) { figures_.push_back(std::move(f)); }
  void Print(std::ostream& out) const;
  const std::vector<Figure>& Figures() const { return figures_; }
  bool AllMet() const;

 private:
  std::vector<Figure> figures_;
};

struct ProcessOptions {
  bool Quick = false;   // fewer runs and a shorter idle, for a first look
  // A little over a minute: the door's timers step once a minute, so a
  // shorter span could catch none of its wake-ups, or two.
  int IdleSeconds = 65;
  int Runs = 7;         // repetitions of each timed run; the median counts
};

// One process benchmark: it runs its programs and adds its figures.
struct ProcessBenchmark {
  const char* Name;
  std::function<void(FigureTable&, const ProcessOptions&)> Run;
};
const std::vector<ProcessBenchmark>& ProcessBenchmarks();

// Helpers shared by the benchmarks.
double Median(std::vector<double> v);
double Best(const std::vector<double>& v);  // the smallest
double Percentile(std::vector<double> v, double p);
std::string FormatNumber(double v, int decimals = 2);
