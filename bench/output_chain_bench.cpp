// The door's output chain per character: a display file's bytes through the
// door output device (AVATAR filter, control-code expander, the line and
// the local ANSI emulation), with and without hot keys in force, on a line
// that swallows what it is sent and on the door's own line driver over a
// socketpair; then the parts alone.
#include <benchmark/benchmark.h>

#include "bench_session.h"
#include "input/keys.h"
#include "platform/time/clock.h"
#include "platform/pc/text_device.h"
#include "screen_art.h"
#include "serial/fossil.h"
#include "term/control_codes.h"
#include "term/local_emulation.h"
#include "texts/display_file.h"
#include "util/crc32.h"

namespace {

constexpr size_t ArtBytes = 64 * 1024;

const std::string& Art() {
  static const std::string art = QuizScreenArt(ArtBytes, ArtLinesFor(ArtBytes));
  return art;
}

// As DisplayFile writes a screen: 128 bytes a write.
void WriteAsDisplay(const std::string& art) {
  for (size_t at = 0; at < art.size(); at += 128) Write(std::string_view(art).substr(at, 128));
}

void PerCharacter(benchmark::State& state, size_t chars) {
  const auto n = static_cast<double>(state.iterations() * chars);
  state.SetBytesProcessed(static_cast<int64_t>(n));
  // Seconds per character, shown with an SI prefix (7.1n is 7.1 ns).
  state.counters["s/char"] = benchmark::Counter(n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ShowScreen(benchmark::State& state, bool hotKeys) {
  Display.InDisplay = true;
  Display.HotKeys = hotKeys ? "sS" : "";
  for (auto _ : state) WriteAsDisplay(Art());
  PerCharacter(state, Art().size());
  state.SetLabel(hotKeys ? "hot keys in force" : "no hot keys");
}

void BM_OutputChain(benchmark::State& state) {
  StartBenchSession();
  ShowScreen(state, state.range(0) != 0);
}
BENCHMARK(BM_OutputChain)->Arg(0)->Arg(1);

void BM_OutputChainRealLine(benchmark::State& state) {
  RealLineSession session;
  ShowScreen(state, state.range(0) != 0);
}
BENCHMARK(BM_OutputChainRealLine)->Arg(0)->Arg(1);

void BM_LocalWrite(benchmark::State& state) {
  StartBenchSession();
  for (auto _ : state)
    for (unsigned char c : Art()) LocalWrite(c);
  PerCharacter(state, Art().size());
}
BENCHMARK(BM_LocalWrite);

void BM_ExpandCharCodes(benchmark::State& state) {
  StartBenchSession();
  // Text full of codes: colours, the caller's name, the minutes left, and
  // plain letters between them.
  std::string text;
  while (text.size() < 16 * 1024) text += "`F14:Hello \x06" "A, you have \x0bO minutes `F7:left.\r\n";
  for (auto _ : state)
    for (unsigned char c : text) benchmark::DoNotOptimize(ExpandChar(c));
  PerCharacter(state, text.size());
}
BENCHMARK(BM_ExpandCharCodes);

void BM_KeyReadyIdle(benchmark::State& state) {
  StartBenchSession();
  for (auto _ : state) benchmark::DoNotOptimize(KeyReady());
}
BENCHMARK(BM_KeyReadyIdle);

void BM_KeyReadyIdleRealLine(benchmark::State& state) {
  RealLineSession session;
  for (auto _ : state) benchmark::DoNotOptimize(KeyReady());
}
BENCHMARK(BM_KeyReadyIdleRealLine);

// The parts of an idle poll: the tick counter and a status read.
void BM_BiosTickCount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BiosTickCount());
}
BENCHMARK(BM_BiosTickCount);

void BM_StatusReadRealLine(benchmark::State& state) {
  RealLineSession session;
  for (auto _ : state) benchmark::DoNotOptimize(FossilStatus());
}
BENCHMARK(BM_StatusReadRealLine);

void BM_TextCrc32(benchmark::State& state) {
  const std::string answer(static_cast<size_t>(state.range(0)), 'q');
  for (auto _ : state) benchmark::DoNotOptimize(TextCrc32(answer));
  PerCharacter(state, answer.size());
}
BENCHMARK(BM_TextCrc32)->Arg(16)->Arg(255);

}  // namespace
