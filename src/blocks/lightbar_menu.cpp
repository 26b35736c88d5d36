/*
 * Lets the caller pick an item either from a drawn bar or from a numbered list, depending on
 * whether the session can move the cursor. The drawn menu keeps the current index and has the bar
 * object repaint rows as keys change it. Both forms return the chosen index, or nothing on Escape,
 * and look hot keys up the same way.
 */
#include "blocks/lightbar_menu.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "blocks/colour_attr.h"
#include "blocks/hot_key_menu.h"
#include "blocks/key.h"
#include "platform/pc/text_device.h"
#include "session/session.h"
#include "term/terminal.h"

namespace doorkit::internal {

namespace {

// A caller whose terminal takes cursor moves; the sysop's own screen is
// a PC screen and always does.
bool CursorTerminal() { return Session.LocalMode || Session.AnsiMode || Session.AvatarMode; }

// Paints the rows and holds no notion of which is current; the caller passes that in. It keeps
// references to the items and the style, so both must outlive it.
class Lightbar {
 public:
  Lightbar(const MenuItems& items, uint8_t x, uint8_t y, const LightbarStyle& style)
      : items_(items), x_(x), y_(y), style_(style) {
    for (const MenuItem& item : items) width_ = std::max(width_, item.Text.size());
    // A longest text of 4 with a margin of 1 makes every bar 6 wide.
    width_ += 2u * style.Margin;
  }

  void DrawAll(size_t current) {
    for (size_t i = 0; i < items_.size(); ++i) Draw(i, i == current);
  }

  void Move(size_t from, size_t to) {
    // Nothing is sent when the bar stays put, as with Home on the first item.
    if (from == to) return;
    Draw(from, false);
    Draw(to, true);
  }

  // The cursor after the bar of item i, where a door's next text goes.
  void Park(size_t i) const {
    DoorGotoXY(static_cast<uint8_t>(x_ + width_), static_cast<uint8_t>(y_ + i));
  }

 private:
  void Draw(size_t i, bool current) {
    DoorGotoXY(x_, static_cast<uint8_t>(y_ + i));
    SetDoorAttr(current ? style_.Current : style_.Normal);
    std::string bar = std::string(style_.Margin, ' ') + items_[i].Text;
    // Padding to the common width supplies the right margin and keeps all bars equally long.
    bar.resize(width_, ' ');
    Write(bar);
  }

  const MenuItems& items_;
  uint8_t x_, y_;
  const LightbarStyle& style_;
  size_t width_ = 0;
};

std::optional<size_t> DrawnMenu(const MenuItems& items, uint8_t x, uint8_t y, const LightbarStyle& style) {
  Lightbar bar(items, x, y, style);
  // The list must not be empty here, or this would wrap round; LightbarMenu returns early for
  // that.
  const size_t last = items.size() - 1;
  // A starting item past the end is brought back to the last one.
  size_t current = std::min(style.First, last);
  bar.DrawAll(current);
  const auto moveTo = [&](size_t to) {
    bar.Move(current, to);
    current = to;
  };
  for (;;) {
    const Key key = ReadKey();
    switch (key) {
      case Key::Up:
        // Up and Down wrap round: with three items, Up from 0 goes to 2 and Down from 2 goes to 0.
        moveTo(current == 0 ? last : current - 1);
        break;
      case Key::Down:
        moveTo(current == last ? 0 : current + 1);
        break;
      case Key::Home:
        moveTo(0);
        break;
      case Key::End:
        moveTo(last);
        break;
      case Key::Enter:
        // The cursor is left beside the chosen bar, since drawing may have left it on another row.
        bar.Park(current);
        return current;
      case Key::Escape:
        bar.Park(current);
        return std::nullopt;
      default:
        if (IsCharKey(key)) {
          const size_t chosen = ItemOfHotKey(items, KeyChar(key));
          if (chosen < items.size()) {
            // The bar goes to the item first, so the caller sees what was picked.
            moveTo(chosen);
            bar.Park(chosen);
            return chosen;
          }
        }
        break;
    }
  }
}

// Needs no cursor moves: the list is written once, and keys that pick nothing are ignored without
// an echo.
std::optional<size_t> ListedMenu(const MenuItems& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    Write(i + 1, ") ");
    if (item.HotKey != 0)
      Write("[", static_cast<char>(std::toupper(static_cast<unsigned char>(item.HotKey))), "] ");
    WriteLn(item.Text);
  }
  Write(DefaultMenuPrompt);
  for (;;) {
    const Key key = ReadKey();
    if (key == Key::Escape) {
      WriteLn();
      return std::nullopt;
    }
    if (!IsCharKey(key)) continue;
    const char c = KeyChar(key);
    // Hot keys come first, so an item with hot key '2' wins over the second item's number.
    size_t chosen = ItemOfHotKey(items, c);
    // A number picks the item it stands beside, where no hot key took it;
    // one digit reaches the first nine.
    if (chosen == items.size() && c >= '1' && c <= '9' && static_cast<size_t>(c - '0') <= items.size())
      chosen = static_cast<size_t>(c - '1');
    if (chosen == items.size()) continue;
    WriteLn(c);
    return chosen;
  }
}

}  // namespace

}  // namespace doorkit::internal

namespace doorkit {
using namespace internal;

std::optional<size_t> LightbarMenu(const MenuItems& items, uint8_t x, uint8_t y, const LightbarStyle& style) {
  if (items.empty()) return std::nullopt;
  if (!CursorTerminal()) return ListedMenu(items);
  // Drawing the bars changes the door's colour, so it is kept here and set again once the menu
  // ends.
  const uint8_t attr = DoorAttr();
  const std::optional<size_t> chosen = DrawnMenu(items, x, y, style);
  SetDoorAttr(attr);
  return chosen;
}

}  // namespace doorkit

