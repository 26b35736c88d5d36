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

uint8_t MaskedLineInput(std::string& text, const std::string& mask, char fill) {
  std::vector<Run> runs = RunsOf(mask, text);
  const auto x = static_cast<uint8_t>(CrtWhereX());
  const auto y = static_cast<uint8_t>(CrtWhereY());
  Write(FieldText(mask, runs, fill));
  if (runs.empty()) {
    DoorGotoXY(x, y);
    text = mask;
    return Enter;
  }
  // Ends of runs the editor reports as codes of their own, beside the keys
  // that end the whole field.
  CharSet exits = CharsOf("\r\x1b\b");
  exits.set(EditCode::LeftEdge).set(EditCode::RightEdge).set(EditCode::Full);
  size_t current = 0;
  bool atEnd = false;
  for (;;) {
    Run& run = runs[current];
    EditorSettingsScope settings({.ClearOnFirstKey = false, .CursorAtEnd = atEnd, .InsertMode = false});
    DoorGotoXY(static_cast<uint8_t>(x + run.Start), y);
    const std::string before = run.Text;
    const uint8_t code = LineInput(run.Text, run.Length, AcceptedAt(run.Kind), exits, fill);
    if (code == Enter || code == Escape) {
      text = FieldText(mask, runs, ' ');
      return code;
    }
    atEnd = true;
    if (code == EditCode::Full || code == EditCode::RightEdge) {
      if (current + 1 < runs.size()) {
        ++current;
        atEnd = false;
      }
    } else if (code == EditCode::LeftEdge) {
      if (current > 0) --current;
    } else if (code == Backspace && run.Text == before && current > 0) {
      // Backspace at a run's start takes the last character of the run
      // before, as it would in one field.
      Run& previous = runs[--current];
      if (!previous.Text.empty()) {
        previous.Text.pop_back();
        DoorGotoXY(static_cast<uint8_t>(x + previous.Start + previous.Text.size()), y);
        Write(fill);
      }
    }
  }
}
