#include "blocks/key.h"
#include "input/keys.h"
#include "platform/pc/scan_codes.h"

namespace doorkit::internal {

namespace {

struct NamedScan {
  uint8_t Scan;
  Key Named;
};

constexpr NamedScan NamedScans[] = {
    {Scan::Up, Key::Up},     {Scan::Down, Key::Down}, {Scan::Left, Key::Left},   {Scan::Right, Key::Right},
    {Scan::Home, Key::Home}, {Scan::End, Key::End},   {Scan::PgUp, Key::PgUp},   {Scan::PgDn, Key::PgDn},
    {Scan::Ins, Key::Insert}, {Scan::Del, Key::Delete},
};

// DEL, where a terminal's Delete key sends it as a character rather than
// the decoder turning it into the extended key.
constexpr char DelChar = 127;

}  // namespace

Key KeyOfScanCode(uint8_t scan) {
  if (const int n = Scan::FunctionKeyNumber(scan); n != 0) return FunctionKey(n);
  for (const NamedScan& s : NamedScans)
    if (s.Scan == scan) return s.Named;
  return Key::OtherExtended;
}

}  // namespace doorkit::internal

namespace doorkit {
using namespace internal;

Key ReadKey() {
  const char c = GetKey();
  if (c == '\0') return KeyOfScanCode(static_cast<uint8_t>(GetKey()));
  if (c == DelChar) return Key::Delete;
  return CharKey(c);
}

}  // namespace doorkit

