#pragma once
/// @file
/// Keys from the caller and from the sysop's keyboard, which the door reads
/// as one stream. While the door waits, the kit keeps the line, the time,
/// the inactivity timer and the sysop's keys served; a lost carrier, the
/// time running out or an idle caller end the call there (CallEnded).
#include <bitset>
#include <cstdint>
#include <string>

namespace doorkit {

/// A key is waiting, from the caller or the sysop.
bool KeyReady();
/// The next key, waiting for one. An extended key (a cursor key, F1) comes
/// as a 0 and then its scan code.
char GetKey();
/// The next key that is one of allowed, exactly as typed (give "yYnN" for
/// either case); other keys, extended keys too, are read and dropped.
char GetKeyIn(const std::string& allowed);
/// Throws away keys typed ahead.
void FlushKeys();

/// A set of characters, one bit per code page 437 byte.
using CharSet = std::bitset<256>;
/// The bytes first to last, both included.
CharSet CharRange(uint8_t first, uint8_t last);
/// The bytes of chars.
CharSet CharsOf(const std::string& chars);

/// How LineInput starts a field.
struct LineEditorOptions {
  bool ClearOnFirstKey = true;  ///< the first key typed replaces the text given
  bool CursorAtEnd = true;      ///< else at the field's start
  bool InsertMode = true;       ///< else overwrite
};
/// The options every LineInput from now on starts with, and the ones in force.
void SetLineEditor(const LineEditorOptions& options);
/// The options in force.
LineEditorOptions LineEditor();

/// Edits text in a field of maxLength characters (1-255) at the cursor,
/// drawn with fill where there is no text: only accepted characters are
/// taken, and one of exitKeys (13 for Enter, 27 for Escape...) ends the
/// field. Returns that key.
char LineInput(std::string& text, int maxLength, const CharSet& accepted, const CharSet& exitKeys,
               char fill = ' ');

}  // namespace doorkit
