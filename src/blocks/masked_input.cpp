#include "blocks/masked_input.h"

#include <cctype>
#include <vector>

#include "blocks/editor_settings_scope.h"
#include "platform/pc/screen.h"
#include "platform/pc/text_device.h"
#include "term/char_sets.h"
#include "term/line_edit.h"
#include "term/line_input.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

constexpr char Digit = '#', Letter = '@', Anything = '*';
constexpr uint8_t Enter = 13, Escape = 27, Backspace = 8;

bool IsPlace(char m) { return m == Digit || m == Letter || m == Anything; }

CharSet AcceptedAt(char m) {
  switch (m) {
    case Digit:
      return CharRange('0', '9');
    case Letter:
      return CharRange('A', 'Z') | CharRange('a', 'z');
    default:
      return CharRange(32, 255);
  }
}

// A run of places of one kind, edited as one field.
struct Run {
  size_t Start = 0;
  uint8_t Length = 0;
  char Kind = Anything;
  std::string Text;  // what is typed in it, from its first place on
};

std::vector<Run> RunsOf(const std::string& mask, const std::string& text) {
  std::vector<Run> runs;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (!IsPlace(mask[i])) continue;
    if (runs.empty() || runs.back().Kind != mask[i] || runs.back().Start + runs.back().Length != i ||
        runs.back().Length == 255)
      runs.push_back({i, 0, mask[i], {}});
    Run& run = runs.back();
    ++run.Length;
    // The editor's text has no holes: what stands after a place that does
    // not fit is dropped.
    const bool fits = i < text.size() && FitsMaskPlace(mask[i], text[i]);
    if (fits && run.Text.size() + 1 == run.Length) run.Text += text[i];
  }
  return runs;
}

// The field as the caller reads it, or as it is handed back: literals in
// place, places from the runs, the rest as blank.
std::string FieldText(const std::string& mask, const std::vector<Run>& runs, char blank) {
  std::string field = mask;
  for (size_t i = 0; i < field.size(); ++i)
    if (IsPlace(field[i])) field[i] = blank;
  for (const Run& run : runs) field.replace(run.Start, run.Text.size(), run.Text);
  return field;
}

}  // namespace

bool FitsMaskPlace(char m, char c) {
  const auto u = static_cast<unsigned char>(c);
  switch (m) {
    case Digit:
      return std::isdigit(u) != 0;
    case Letter:
      return std::isalpha(u) != 0;
    case Anything:
      return u >= 32;
    default:
      return false;
  }
}

}  // namespace doorkit::internal

namespace doorkit {
using namespace internal;

uint8_t MaskedLineInput(std::string& text, const std::string& mask, char fill) {
  std::vector<Run> runs = RunsOf(mask, text);
  const auto x = static_cast<uint8_t>(CrtWhereX());
  const auto y = static_cast<uint8_t>(CrtWhereY());
  Write(FieldText(mask, runs, fill));
  DoorGotoXY(x, y);
  if (runs.empty()) {
    text = mask;
    return Enter;
  }
  // One key at a time, so that each run's end is seen where it happens: a
  // Backspace at a run's first place reaches into the run before.
  CharSet everyKey;
  everyKey.set();
  EditorSettingsScope settings({.ClearOnFirstKey = false, .CursorAtEnd = false, .InsertMode = false});
  size_t current = 0;
  uint8_t pos = 0;
  for (;;) {
    Run& run = runs[current];
    DoorGotoXY(static_cast<uint8_t>(x + run.Start + pos), y);
    const uint8_t before = pos;
    const uint8_t code = LineInputAt(run.Text, pos, run.Length, AcceptedAt(run.Kind), everyKey, fill);
    if (code == Enter || code == Escape) {
      text = FieldText(mask, runs, ' ');
      return code;
    }
    const bool last = current + 1 == runs.size();
    if ((code == EditCode::Full || code == EditCode::RightEdge) && !last) {
      ++current;
      pos = 0;
    } else if (code == EditCode::LeftEdge && current > 0) {
      --current;
      pos = static_cast<uint8_t>(runs[current].Text.size());
    } else if (code == Backspace && before == 0 && current > 0) {
      Run& previous = runs[--current];
      if (!previous.Text.empty()) {
        previous.Text.pop_back();
        DoorGotoXY(static_cast<uint8_t>(x + previous.Start + previous.Text.size()), y);
        Write(fill);
      }
      pos = static_cast<uint8_t>(previous.Text.size());
    }
  }
}

}  // namespace doorkit

