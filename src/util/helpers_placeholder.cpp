// Placeholders until the helpers are written.
#include "util/crc32.h"
#include "util/multitasker.h"
#include "util/strings.h"

MultitaskerState Multitasker;
Text Cut(const Text& s, size_t max) { return s.size() > max ? s.substr(0, max) : s; }
// A negative value gives 0 as well, not its digits with a sign.
Text IntToStr(int32_t v) { return v <= 0 ? "0" : std::to_string(v); }
// stoi reads the leading number and ignores the rest, so 12ab gives 12. It throws when no number
// leads or the value does not fit, and the catch turns both into 0.
int32_t StrToInt(const Text& s) { try { return std::stoi(s); } catch (...) { return 0; } }
Text CharStr(char c, uint8_t n) { return Text(n, c); }
// The comparison guards the unsigned subtraction, which would wrap for a text longer than w; such
// a text is returned whole.
Text PadLeftCh(const Text& s, uint8_t w, char f) { return s.size() < w ? Text(w - s.size(), f) + s : s; }
Text PadLeft(const Text& s, uint8_t w) { return PadLeftCh(s, w, ' '); }
Text PadRightCh(const Text& s, uint8_t w, char f) { return s.size() < w ? s + Text(w - s.size(), f) : s; }
Text PadRight(const Text& s, uint8_t w) { return PadRightCh(s, w, ' '); }
// Where char is signed, byte 255 is -1, so the constant needs the same cast to match.
bool IsBlank(char c) { return c == 0 || c == 9 || c == 32 || c == static_cast<char>(255); }
Text TrimLead(const Text& s) { size_t i = 0; while (i < s.size() && IsBlank(s[i])) ++i; return s.substr(i); }
Text TrimTrail(const Text& s) { size_t n = s.size(); while (n > 0 && IsBlank(s[n - 1])) --n; return s.substr(0, n); }
Text TrimStr(const Text& s) { return TrimLead(TrimTrail(s)); }
char LastChar(const Text& s) { return s.empty() ? 0 : s.back(); }
// Trimming comes first so that the last character tested is not a blank. An empty name stays empty
// rather than becoming a lone backslash.
Text AddBackslash(const Text& d) { Text t = TrimStr(d); if (t.empty() || t.back() == ':' || t.back() == '\\' || t.back() == '/') return t; return Cut(t + "\\"); }
// Bytes above 127 are left alone, accented letters included.
char UpCaseChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
Text UpperStr(const Text& s) { Text t = s; for (char& c : t) c = UpCaseChar(c); return t; }
// The high four bits come first: 2Fh gives 2F.
Text HexByte(uint8_t b) { const char* d = "0123456789ABCDEF"; return Text{d[b >> 4], d[b & 15]}; }
uint8_t HexToByte(const Text&) { return 0; }
Text TodayStr() { return "01-01-96"; }
Text NowTimeStr(bool, bool) { return "00:00"; }
void ScreenPut(uint8_t, uint8_t, const Text&) {}
uint32_t UpdateCrc32(const uint8_t*, size_t, uint32_t crc) { return crc; }
int32_t TextCrc32(const std::string&) { return -1; }
void DetectMultitasker() { Multitasker.Present = true; Multitasker.ScreenBuffer = Crt.Cells.data(); }
void GiveTimeSlice() {}
void SetWakeupHint(WakeupHint) {}
