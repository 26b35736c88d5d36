#pragma once
// The contents of the ten status pages, built afresh from the session
// record on every draw.
#include <cstdint>
#include <string>

namespace doorkit::internal {

struct StatusLines {
  std::string Line1;  // screen row 23 (from 0)
  std::string Line2;  // screen row 24
};

// Page 1 to 10; any other number gives two empty lines.
StatusLines BuildStatusPage(uint8_t page);

// The fixed texts of pages 6, 7 and 8; page 6 opens with the door's own
// name (DoorAboutText).
namespace StatusText {
inline constexpr const char* Credit = "Built on the door kit: F1-F10 pick a status page, F9 lists the sysop keys";
inline constexpr const char* NoEmsi = "No EMSI session";
inline constexpr const char* EmsiSoftware = "EMSI software : ";
inline constexpr const char* EmsiRest = "Version, reqs : ";
inline constexpr const char* PageList1 =
    "F1 caller  F2 phones/dates  F3 transfers/flags  F4 last caller/event";
inline constexpr const char* PageList2 =
    "F5 messages/language  F6 about  F7 EMSI  F8 this list  F9 keys  F10 no status";
inline constexpr const char* Help1 =
    "ALT: [C]hat [E]dit [J]Dos shell [H]angup [L]ockOut [N]extOn [Q]uit to BBS";
inline constexpr const char* Help2 =
    "     [S]ecurity [O]verride Paging  \x18-Inc Time \x19-Dec Time  [F1]-[F7]=Extra Stats";
}  // namespace StatusText

}  // namespace doorkit::internal
