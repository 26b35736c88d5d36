// The door's output chain per character: a display file's bytes through
// the door output device (AVATAR filter, control-code expander, the line
// and the local ANSI emulation), and its parts alone.
#include <benchmark/benchmark.h>

#include "bench_session.h"
#include "input/keys.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "serial/fossil.h"
#include "platform/text_device.h"
#include "term/control_codes.h"
#include "term/local_emulation.h"
#include "texts/display_file.h"
#include "util/crc32.h"

namespace {

void WriteChunks(const std::string& art) {
  for (size_t at = 0; at < art.size(); at += 128) Write(std::string_view(art).substr(at, 128));
}

void BM_OutputChain(benchmark::State& state) {
  const bool hotKeys = state.range(0) != 0;
  StartBenchSession();
  const std::string art = AnsiArt(64 * 1024);
  Display.HotKeys = hotKeys ? "sS" : "";
  for (auto _ : state) WriteChunks(art);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * art.size()));
  state.SetLabel(hotKeys ? "hot keys in force" : "no hot keys");
}
BENCHMARK(BM_OutputChain)->Arg(0)->Arg(1);

// The same on the door's own line driver, kernel and all.
void BM_OutputChainRealLine(benchmark::State& state) {
  const bool hotKeys = state.range(0) != 0;
  RealLineSession session;
  const std::string art = AnsiArt(64 * 1024);
  Display.HotKeys = hotKeys ? "sS" : "";
  for (auto _ : state) WriteChunks(art);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * art.size()));
  state.SetLabel(hotKeys ? "hot keys in force, socketpair" : "no hot keys, socketpair");
}
BENCHMARK(BM_OutputChainRealLine)->Arg(0)->Arg(1);

void BM_LocalWrite(benchmark::State& state) {
  StartBenchSession();
  const std::string art = AnsiArt(64 * 1024);
  for (auto _ : state)
    for (unsigned char c : art) LocalWrite(c);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * art.size()));
}
BENCHMARK(BM_LocalWrite);

void BM_ExpandCharCodes(benchmark::State& state) {
  StartBenchSession();
  // Texts full of codes: colours, user facts and plain letters between them.
  std::string text;
  while (text.size() < 16 * 1024) text += "`F14:Hello \x06" "A, you have \x0bO minutes `F7:left.\r\n";
  for (auto _ : state)
    for (unsigned char c : text) benchmark::DoNotOptimize(ExpandChar(c));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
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
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_TextCrc32)->Arg(16)->Arg(255);

}  // namespace
