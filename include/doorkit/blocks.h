#pragma once
/// @file
/// Building blocks for a door's screens, on every terminal the kit serves:
/// keys by name, a pause, hot-key and lightbar menus, boxes, windows that
/// put back what they covered, masked and password fields.
///
/// Colours are attribute bytes, background * 16 + foreground (0x1F: white
/// on blue). Every block waits for keys the way GetKey does: the line, the
/// time and the sysop's keys stay served, and a lost carrier ends the call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace doorkit {

/// A key by name. A Key below 256 is the character typed (code page 437):
/// compare with CharKey('y'), read it back with KeyChar. The named keys
/// that have a character of their own (Enter, Escape, Backspace, Tab) are
/// that character.
enum class Key : uint16_t {
  Backspace = 8,   ///< the character 8
  Tab = 9,         ///< the character 9
  Enter = 13,      ///< the character 13
  Escape = 27,     ///< the character 27
  Up = 256,        ///< cursor up
  Down,            ///< cursor down
  Left,            ///< cursor left
  Right,           ///< cursor right
  Home,            ///< Home
  End,             ///< End
  PgUp,            ///< Page Up
  PgDn,            ///< Page Down
  Insert,          ///< Insert
  Delete,          ///< Delete (or DEL typed as a character)
  F1,              ///< function key 1
  F2,              ///< function key 2
  F3,              ///< function key 3
  F4,              ///< function key 4
  F5,              ///< function key 5
  F6,              ///< function key 6
  F7,              ///< function key 7
  F8,              ///< function key 8
  F9,              ///< function key 9
  F10,             ///< function key 10
  /// An extended key none of the names above stands for (Alt-X, Shift-Tab,
  /// Ctrl-Left, ...).
  OtherExtended,
};

/// The key of the character c, to compare with ReadKey()'s result.
constexpr Key CharKey(char c) { return static_cast<Key>(static_cast<unsigned char>(c)); }
/// Whether the key is a character (Enter, Escape, Backspace and Tab are).
constexpr bool IsCharKey(Key k) { return static_cast<uint16_t>(k) < 256; }
/// The character of a character key; 0 for any other.
constexpr char KeyChar(Key k) { return IsCharKey(k) ? static_cast<char>(static_cast<uint16_t>(k)) : '\0'; }
/// Fn for n = 1-10.
constexpr Key FunctionKey(int n) { return static_cast<Key>(static_cast<uint16_t>(Key::F1) + n - 1); }

/// The next key by name, the caller's or the sysop's, waiting for one as
/// GetKey does.
Key ReadKey();

/// The prompt Pause shows when given none.
inline constexpr const char* DefaultPausePrompt = "Press any key to continue";

/// Writes prompt at the cursor in the door's colour, waits for a key and
/// rubs the prompt out, leaving the cursor where the prompt began, so the
/// screen reads as if it had never been there. The prompt is to fit on the
/// rest of the row. Returns the key pressed.
Key Pause(const std::string& prompt = DefaultPausePrompt);

/// One choice of a menu: its text and the letter that picks it.
struct MenuItem {
  /// A letter or digit, matched in either case; 0 for an item chosen only
  /// by moving to it (a lightbar) or by its number (a plain list).
  char HotKey = 0;
  std::string Text;  ///< what the menu shows
};
/// A menu's choices, in the order shown.
using MenuItems = std::vector<MenuItem>;

/// The prompt HotKeyMenu shows when given none.
inline constexpr const char* DefaultMenuPrompt = "Your choice: ";

/// Lists items from the cursor on, one a row as "[V] View", writes prompt,
/// and waits for a key that is one of the items' hot keys, in either case
/// (others are ignored); echoes the item's letter and ends the row. Returns
/// the chosen item's index. Works on every terminal, plain ones included.
/// A menu with no hot key at all would wait for ever, so it throws
/// std::invalid_argument.
size_t HotKeyMenu(const MenuItems& items, const std::string& prompt = DefaultMenuPrompt);

/// How a LightbarMenu looks.
struct LightbarStyle {
  uint8_t Normal = 0x07;   ///< an item's colour (attribute byte): light grey on black
  uint8_t Current = 0x70;  ///< the bar's colour: black on light grey
  uint8_t Margin = 1;      ///< columns of blank on each side of an item's text inside its bar
  size_t First = 0;        ///< the item the bar starts on
};

/// A lightbar menu: draws items from column x, row y (both from 1), one a
/// row, every bar as wide as the widest item. Up and Down move the bar
/// (round from the last to the first), Home and End go to the ends, Enter
/// chooses the item under the bar, an item's hot key chooses it at once.
/// Returns the chosen item's index, or nothing for Esc. The door's colour is
/// put back before it returns. A plain (ASCII) caller gets the items as a
/// numbered list ("1) [V] View") and a prompt instead: a number or a hot key
/// chooses, Esc leaves.
std::optional<size_t> LightbarMenu(const MenuItems& items, uint8_t x, uint8_t y, const LightbarStyle& style = {});

/// The lines a box is drawn with.
enum class BoxStyle : uint8_t {
  Single,  ///< single lines
  Double,  ///< double lines
};

/// Draws a box of code page 437 line characters on both screens with its
/// top left corner at column x, row y (both from 1), w columns wide and h
/// rows high counting its border (at least 2 each), in colour, and clears
/// its inside in the same colour. Leaves the cursor at the first place
/// inside and the door's colour at colour. A box that reaches the screen's
/// last cell (column 80 of row 25) would scroll the screen: keep it off
/// that cell.
void DrawBox(uint8_t x, uint8_t y, uint8_t w, uint8_t h, BoxStyle style, uint8_t colour);

/// A box drawn over the screen that puts back what it covered when it goes,
/// on the sysop's screen and the caller's alike, with the cursor and colour
/// as they were. Windows nest, put back in the reverse order of opening.
///
/// @code
///   {
///     doorkit::Window help(20, 5, 40, 10, doorkit::BoxStyle::Double, 0x1F);
///     doorkit::WriteLn("Help text");
///     doorkit::Pause();
///   }  // the screen under the box is back
/// @endcode
class Window {
 public:
  /// Saves the rectangle (x, y, w, h as DrawBox takes them), then draws the
  /// box there, leaving the cursor and colour inside as DrawBox does.
  Window(uint8_t x, uint8_t y, uint8_t w, uint8_t h, BoxStyle style, uint8_t colour);
  /// Puts the covered cells back. When the call is ending (the kit's end
  /// thrown through the window's scope) only the sysop's screen is put
  /// back; a carrier lost while the caller's screen is redrawn ends the call
  /// from here, as any write would.
  ~Window() noexcept(false);
  Window(const Window&) = delete;             ///< a window is put back once
  Window& operator=(const Window&) = delete;  ///< a window is put back once

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

/// Edits text at the cursor in the shape of mask, such as a date
/// "##-##-####": '#' takes a digit, '@' a letter, '*' any printable
/// character, and the mask's other characters stand as they are, the cursor
/// stepping over them. Each empty place is shown as fill. Ends on Enter or
/// Esc and returns which (13 or 27). text comes back as long as the mask,
/// literals in place and every place not typed a blank: "12-03-2024", or
/// "12-0 -    " for a date left half done.
uint8_t MaskedLineInput(std::string& text, const std::string& mask, char fill = '_');

/// Edits text in a field of maxLength characters at the cursor, every
/// character shown as echo, so no one watching either screen reads it. Any
/// printable character is accepted; ends on Enter or Esc and returns which
/// (13 or 27). The first key typed clears the text given, as in any field.
uint8_t PasswordLineInput(std::string& text, uint8_t maxLength, char echo = '*', char fill = ' ');

}  // namespace doorkit
