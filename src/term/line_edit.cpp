/*
 * Turns keys into changes to a LineEdit and into echoes that the caller plays back in order.
 * StartLineEdit sets up the state and the first drawing; EditKey then sends one key at a time
 * through the table of extended keys or the switch for ordinary ones. Cursor moves are relative,
 * so a change of Pos must come with echoes that carry the cursor just as far.
 */
#include "term/line_edit.h"

#include <algorithm>

#include "platform/pc/scan_codes.h"

namespace doorkit::internal {

namespace {

using Kind = EditEcho::Kind;

constexpr char Backspace = 8, Bell = 7;
constexpr uint8_t CtrlV = 22, CtrlY = 25;
constexpr char Backquote = '`';

void Show(EditEchoes& echo, std::string chars) {
  if (!chars.empty()) echo.push_back({Kind::Text, std::move(chars), 0});
}

// The field's own characters as they are to be seen.
std::string Shown(const LineEdit& ed, std::string text) {
  // The length is kept, so columns counted from the result still match the text.
  if (ed.Echo != 0) text.assign(text.size(), ed.Echo);
  return text;
}

void Move(EditEchoes& echo, int columns) {
  if (columns != 0) echo.push_back({Kind::Move, {}, columns});
}

void MoveTo(LineEdit& ed, size_t pos, EditEchoes& echo) {
  // Counted from the old Pos, so it comes before the assignment: from 5 to 2 gives -3.
  Move(echo, static_cast<int>(pos) - static_cast<int>(ed.Pos));
  ed.Pos = static_cast<uint8_t>(pos);
}

// Shows the text from the cursor on, then one fill character for the place
// a deletion freed, and puts the cursor back where it was.
void RedrawTail(const LineEdit& ed, std::string lead, EditEchoes& echo) {
  // With "acd" and Pos 1 the tail is "cd" and a fill, so the cursor goes back 3. The lead is not
  // counted: it has to bring the cursor to Pos first.
  const std::string tail = Shown(ed, ed.Text.substr(ed.Pos)) + ed.Fill;
  Show(echo, lead + tail);
  Move(echo, -static_cast<int>(tail.size()));
}

void EraseAll(LineEdit& ed, EditEchoes& echo) {
  MoveTo(ed, ed.Text.size(), echo);
  std::string rub;
  // Rubbing out runs leftwards from the end of the text and leaves the cursor at the field's
  // start, so Pos becomes 0 without a further move.
  for (size_t i = 0; i < ed.Text.size(); ++i) rub += {Backspace, ed.Fill, Backspace};
  Show(echo, rub);
  ed.Text.clear();
  ed.Pos = 0;
}

bool IsBlankAt(const LineEdit& ed, size_t i) { return ed.Text[i] == ' '; }

// Extended keys. Each returns the code the exit test sees.
uint8_t Home(LineEdit& ed, EditEchoes& echo) {
  MoveTo(ed, 0, echo);
  return EditCode::Other;
}

uint8_t End(LineEdit& ed, EditEchoes& echo) {
  MoveTo(ed, ed.Text.size(), echo);
  return EditCode::Other;
}

uint8_t Left(LineEdit& ed, EditEchoes& echo) {
  // At the edge nothing moves; the separate code lets the exit set end the editing here.
  if (ed.Pos == 0) return EditCode::LeftEdge;
  MoveTo(ed, ed.Pos - 1u, echo);
  return EditCode::Other;
}

uint8_t Right(LineEdit& ed, EditEchoes& echo) {
  if (ed.Pos >= ed.Text.size()) return EditCode::RightEdge;
  MoveTo(ed, ed.Pos + 1u, echo);
  return EditCode::Other;
}

uint8_t Up(LineEdit&, EditEchoes&) { return EditCode::Up; }
uint8_t Down(LineEdit&, EditEchoes&) { return EditCode::Down; }
uint8_t ShiftTab(LineEdit&, EditEchoes&) { return EditCode::ShiftTab; }

uint8_t ToggleInsert(LineEdit& ed, EditEchoes&) {
  ed.Insert = !ed.Insert;
  return EditCode::Other;
}

uint8_t DeleteUnder(LineEdit& ed, EditEchoes& echo) {
  // With the field full and the cursor after its last place there is
  // nothing to delete, and a fill drawn there would land outside the field.
  if (ed.Pos >= ed.MaxLength) return EditCode::Other;
  if (ed.Pos < ed.Text.size()) ed.Text.erase(ed.Pos, 1);
  RedrawTail(ed, "", echo);
  return EditCode::Other;
}

// In "ab cd" the cursor goes from 5 to 3, the start of "cd", and from 3 over the blank to 0.
uint8_t WordLeft(LineEdit& ed, EditEchoes& echo) {
  if (ed.Pos == 0) return EditCode::Other;
  size_t p = ed.Pos - 1u;
  while (p > 0 && IsBlankAt(ed, p)) --p;
  while (p > 0 && !IsBlankAt(ed, p - 1)) --p;
  MoveTo(ed, p, echo);
  return EditCode::Other;
}

// In "ab cd" the cursor goes from 0 past "ab" and the blank to 3, and from 3 to 5, the end of the
// text.
uint8_t WordRight(LineEdit& ed, EditEchoes& echo) {
  const size_t len = ed.Text.size();
  if (ed.Pos >= len) return EditCode::Other;
  size_t p = ed.Pos + 1u;
  while (p < len && !IsBlankAt(ed, p)) ++p;
  while (p < len && IsBlankAt(ed, p)) ++p;
  MoveTo(ed, p, echo);
  return EditCode::Other;
}

struct ExtendedKey {
  uint8_t Scan;
  uint8_t (*Act)(LineEdit&, EditEchoes&);
};

constexpr ExtendedKey ExtendedKeys[] = {
    {Scan::Home, Home},         {Scan::End, End},           {Scan::Left, Left},
    {Scan::Right, Right},       {Scan::Up, Up},             {Scan::Down, Down},
    {Scan::ShiftTab, ShiftTab}, {Scan::Ins, ToggleInsert},  {Scan::Del, DeleteUnder},
    {Scan::CtrlLeft, WordLeft}, {Scan::CtrlRight, WordRight},
};

uint8_t ExtendedKeyCode(LineEdit& ed, uint8_t scan, EditEchoes& echo) {
  for (const ExtendedKey& k : ExtendedKeys)
    if (k.Scan == scan) return k.Act(ed, echo);
  // A scan code outside the table changes nothing and shows nothing.
  return EditCode::Other;
}

void BackspaceKey(LineEdit& ed, EditEchoes& echo) {
  if (ed.Pos == 0) return;
  ed.Text.erase(ed.Pos - 1u, 1);
  // Lowered before the redraw, which starts at Pos. Backspace in "abc" at 2 sends a backspace, "c"
  // and a fill, then moves back 2.
  --ed.Pos;
  RedrawTail(ed, std::string(1, Backspace), echo);
}

bool CanEnter(const LineEdit& ed, uint8_t c) {
  if (!ed.Accepted[c] || ed.MaxLength == 0) return false;
  // The old text is about to go, so even a full field takes the character.
  if (ed.ClearPending) return true;
  // Overwriting may go on in a full text as long as the cursor is before the field's end;
  // inserting needs a free place.
  return (ed.Text.size() < ed.MaxLength || !ed.Insert) && ed.Pos < ed.MaxLength;
}

uint8_t EnterChar(LineEdit& ed, char c, EditEchoes& echo) {
  if (ed.ClearPending) EraseAll(ed, echo);
  if (ed.Insert) {
    ed.Text.insert(ed.Pos, 1, c);
    ++ed.Pos;
    const std::string from = Shown(ed, ed.Text.substr(ed.Pos - 1u));
    Show(echo, from);
    // The new character is part of what was written, and the cursor stays just after it: "b" put
    // into "ac" writes "bc" and moves back 1.
    Move(echo, 1 - static_cast<int>(from.size()));
  } else {
    if (ed.Pos == ed.Text.size())
      ed.Text += c;
    else
      ed.Text[ed.Pos] = c;
    ++ed.Pos;
    Show(echo, Shown(ed, std::string(1, c)));
  }
  // Filling the last place reports Full instead of the character.
  return ed.Pos == ed.MaxLength ? EditCode::Full : static_cast<uint8_t>(c);
}

uint8_t OrdinaryKey(LineEdit& ed, uint8_t c, EditEchoes& echo) {
  switch (c) {
    case CtrlY:
      EraseAll(ed, echo);
      return c;
    case CtrlV:
      ed.Insert = !ed.Insert;
      return c;
    case Backspace:
      BackspaceKey(ed, echo);
      return c;
    default:
      if (CanEnter(ed, c)) return EnterChar(ed, static_cast<char>(c), echo);
      // An exit key that cannot be entered stays silent.
      if (!ed.ExitCodes[c]) Show(echo, std::string(1, Bell));
      return c;
  }
}

}  // namespace

LineEdit StartLineEdit(const std::string& text, uint8_t maxLength, const CharSet& accepted,
                       const CharSet& exitCodes, char fill, const LineInputSettings& settings,
                       bool backquoteCodes, EditEchoes& echo) {
  LineEdit ed;
  ed.Text = text.substr(0, maxLength);
  ed.MaxLength = maxLength;
  ed.Fill = fill;
  ed.Accepted = accepted;
  if (backquoteCodes) ed.Accepted.reset(static_cast<unsigned char>(Backquote));
  ed.ExitCodes = exitCodes;
  ed.Echo = settings.EchoChar;
  const int free = maxLength - static_cast<int>(ed.Text.size());
  Show(echo, Shown(ed, ed.Text));
  if (free > 0) echo.push_back({Kind::Fill, {}, free});
  ed.ClearPending = settings.ClearOnFirstKey;
  ed.Insert = settings.InsertMode;
  if (settings.CursorAtEnd) {
    ed.Pos = static_cast<uint8_t>(ed.Text.size());
    // Text and fill leave the cursor maxLength columns on. With 3 characters in a field of 10, -7
    // puts it after the text and -10 at the start.
    Move(echo, -free);
  } else {
    ed.Pos = 0;
    Move(echo, -static_cast<int>(maxLength));
  }
  return ed;
}

EditEchoes RedrawnField(const LineEdit& ed) {
  EditEchoes echo;
  Show(echo, Shown(ed, ed.Text));
  const int free = ed.MaxLength - static_cast<int>(ed.Text.size());
  if (free > 0) echo.push_back({Kind::Fill, {}, free});
  // With 3 characters, a field of 10 and Pos 1 this is 1 - 3 - 7 = -9.
  Move(echo, static_cast<int>(ed.Pos) - static_cast<int>(ed.Text.size()) - std::max(free, 0));
  return echo;
}

uint8_t EditKey(LineEdit& ed, uint8_t key, bool extended, EditEchoes& echo) {
  const uint8_t code = extended ? ExtendedKeyCode(ed, key, echo) : OrdinaryKey(ed, key, echo);
  // Cleared after the key is handled, since EnterChar reads it. Any first key counts, so a cursor
  // key keeps the old text for editing.
  ed.ClearPending = false;
  return code;
}

}  // namespace doorkit::internal
