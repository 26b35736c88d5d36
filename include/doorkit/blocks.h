#pragma once
// Building blocks for a door's screens, on every terminal the kit serves.
//
//   Key, ReadKey()                 the next key by name: Key::Up, Key::F1, Key::Enter, or the
//                                  character typed (CharKey('y'), KeyChar(k), IsCharKey(k))
//   Pause(prompt)                  a prompt, any key, the prompt rubbed out again
//   HotKeyMenu(items, prompt)      "[V] View" rows; a letter in either case picks one
//   LightbarMenu(items, x, y, style)  a bar moved with Up/Down/Home/End, Enter or a hot key
//                                  picks, Esc leaves with none; a numbered list on a plain caller
//   DrawBox(x, y, w, h, style, colour)  single or double lines, inside cleared
//   Window(x, y, w, h, style, colour)   a box that puts back what it covered when it goes
//   MaskedLineInput(text, mask)    a field shaped like "##-##-####" ('#' digit, '@' letter,
//                                  '*' any; other characters stand as they are)
//   PasswordLineInput(text, max)   a field that shows '*' for every character
//
// Colours are attribute bytes, background * 16 + foreground (0x1F: white
// on blue).
#include "blocks/box.h"
#include "blocks/hot_key_menu.h"
#include "blocks/key.h"
#include "blocks/lightbar_menu.h"
#include "blocks/masked_input.h"
#include "blocks/password_input.h"
#include "blocks/pause.h"
#include "blocks/window.h"
namespace doorkit {
using namespace internal;
}  // namespace doorkit
