// Fixed-width fields, trimming and the last character of a text.
#include "util/strings.h"

namespace doorkit::internal {

Text Cut(const Text& s, size_t max) { return s.size() > max ? s.substr(0, max) : s; }

Text CharStr(char c, uint8_t count) { return Text(count, c); }

Text WithoutControlBytes(const Text& s) {
  Text clean = s;
  // The cast matters where char is signed: letters above 7Fh would be negative there, compare
  // below 20h and be lost as '?'.
  for (char& c : clean)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  return clean;
}

Text PadLeftCh(const Text& s, uint8_t width, char fill) {
  // The width is a minimum and not a limit: a longer text comes back whole, up to 255 characters.
  if (s.size() >= width) return Cut(s);
  return Text(width - s.size(), fill) + s;
}

Text PadLeft(const Text& s, uint8_t width) { return PadLeftCh(s, width, ' '); }

Text PadRightCh(const Text& s, uint8_t width, char fill) {
  if (s.size() >= width) return Cut(s);
  return s + Text(width - s.size(), fill);
}

Text PadRight(const Text& s, uint8_t width) { return PadRightCh(s, width, ' '); }

bool IsBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == 0 || u == 9 || u == 32 || u == 255;
}

Text TrimLead(const Text& s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return Cut(s.substr(i));
}

Text TrimTrail(const Text& s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return Cut(s.substr(0, n));
}

Text TrimStr(const Text& s) { return TrimLead(TrimTrail(s)); }

// NUL stands for an empty text, but a text may also end in a NUL of its own.
char LastChar(const Text& s) { return s.empty() ? '\0' : s.back(); }

// Linux directories (the program's and the start directory) end in "/";
// they are complete as they are.
Text AddBackslash(const Text& dir) {
  Text t = TrimStr(dir);
  // An empty directory stays empty, so a file name added to it does not become a path from the
  // root.
  if (t.empty()) return t;
  const char last = t.back();
  // "C:" stays as it is, since a backslash would turn the drive's current directory into its root;
  // "C:\RA" becomes "C:\RA\".
  if (last == ':' || last == '\\' || last == '/') return t;
  return Cut(t + '\\');
}

}  // namespace doorkit::internal
