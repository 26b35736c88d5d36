#pragma once
// Test doubles for the texts and control-code tests: language tables built
// from rafile lines, an output device that records every write operation,
// and a scripted sysop keyboard.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/pc/text_device.h"
#include "support/host_lines.h"
#include "term/control_codes.h"
#include "texts/language.h"
#include "texts/ral_file.h"
#include "util/bytes.h"

// One record of Language.Ra.
struct LanguageRecord {
  std::string Name, RalPath, DisplayDir;
};

inline std::string LanguageTableBytes(const std::vector<LanguageRecord>& records) {
  std::string lines;
  for (size_t i = 0; i < records.size(); ++i)
    lines += RecordLine(static_cast<int>(i + 1)) + TextLine("name", records[i].Name) +
             TextLine("ral_path", records[i].RalPath) + TextLine("display_dir", records[i].DisplayDir);
  return BuildHostFile("language", lines);
}

// What reached standard output: the bytes and the number of write
// operations. With Expand set it stands in for the door's output device as
// far as control codes go: every byte passes through ExpandChar.
struct CapturedOutput {
  std::string Text;
  int Writes = 0;
  bool Expand = false;
};
inline CapturedOutput Captured;

inline int CaptureTransfer(TextDevice& dev) {
  // The pending bytes are taken first: an expansion may write again.
  std::string pending(reinterpret_cast<const char*>(dev.Buffer.data()), dev.BufPos);
  dev.BufPos = 0;
  for (char c : pending) Captured.Text += Captured.Expand ? ExpandChar(static_cast<uint8_t>(c)) : std::string(1, c);
  return 0;
}

inline int CaptureFlush(TextDevice& dev) {
  CaptureTransfer(dev);
  ++Captured.Writes;
  return 0;
}

inline void CaptureOutput(bool expand) {
  Captured = CapturedOutput{};
  Captured.Expand = expand;
  Output = TextDevice{};
  Output.OpenFunc = [](TextDevice&) { return 0; };
  Output.InOutFunc = CaptureTransfer;
  Output.FlushFunc = CaptureFlush;
  Output.CloseFunc = [](TextDevice&) { return 0; };
  OpenTextDevice(Output, TextDevice::Mode::Output);
}

// The sysop's keyboard, played by the test: each time the kit looks for a
// key and none is queued, Next decides whether to type one (it returns the
// key, or -1 for none yet). A kit that waits for a key the script never
// types fails the test instead of hanging.
struct KeyScript {
  std::function<int()> Next;
  int IdlePolls = 0;
};
inline KeyScript Script;

inline void ScriptPoller() {
  int key = Script.Next ? Script.Next() : -1;
  if (key < 0) {
    if (++Script.IdlePolls > 2000) throw std::runtime_error("the kit waits for a key the test never types");
    return;
  }
  Script.IdlePolls = 0;
  BiosPushKey(static_cast<uint8_t>(key));
}

inline void PlayKeys(std::function<int()> next) {
  Script = KeyScript{};
  Script.Next = std::move(next);
  SetKeyboardPoller(ScriptPoller);
}

// Keys typed one at a time, each when the kit next looks for one.
inline void PlayKeys(const std::string& keys) {
  auto queue = std::make_shared<std::deque<char>>(keys.begin(), keys.end());
  PlayKeys([queue]() -> int {
    if (queue->empty()) return -1;
    const int k = static_cast<uint8_t>(queue->front());
    queue->pop_front();
    return k;
  });
}

inline void StopKeys() {
  SetKeyboardPoller(nullptr);
  Script = KeyScript{};
}
