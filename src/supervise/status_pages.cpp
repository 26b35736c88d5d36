// The ten status pages as a table of builders. Items are placed by padding
// the line so far out to a column, so a long field pushes the next item to
// the right instead of being overwritten; every line is held to 80.
#include <array>

#include "session/door_info.h"
#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "session/session.h"
#include "supervise/caller_age.h"
#include "supervise/status_pages.h"
#include "texts/dates.h"
#include "texts/language.h"
#include "texts/paging.h"
#include "util/strings.h"

namespace doorkit::internal {

namespace {

constexpr size_t LineWidth = 80;
constexpr uint8_t ShowDate = 4;  // DD-Mmm-YY

// A status line under construction.
class Row {
 public:
  // The cut comes after every append, so once the text has reached 80 characters further items
  // vanish without an error.
  Row& Add(const std::string& s) {
    text_ = Cut(text_ + s, LineWidth);
    return *this;
  }
  // Bytes and words come through here too and appear as digits, never as a character: an age of 42
  // gives "42".
  Row& Add(int32_t n) { return Add(IntToStr(n)); }
  // Only lengthens: a text already past the column stays as it is. CutTo(n) followed by PadTo(n +
  // 1) guarantees at least one blank before the next item. The column has to fit a byte.
  Row& PadTo(size_t column) {
    text_ = Cut(PadRight(text_, static_cast<uint8_t>(column)), LineWidth);
    return *this;
  }
  Row& CutTo(size_t column) {
    text_ = Cut(text_, column);
    return *this;
  }
  const std::string& Text() const { return text_; }
  // Lets EmsiPage take text out again; whatever is changed this way bypasses the cut to 80.
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

ConstImage Xinfo() { return ExitImage(); }
std::string Field(size_t off, size_t n) { return GetString(Xinfo(), off, n); }
int32_t Word(size_t off) { return GetWord(Xinfo(), off); }
int32_t Long(size_t off) { return GetLongint(Xinfo(), off); }
bool Flag(size_t off) { return GetByte(Xinfo(), off) != 0; }
std::string Date(size_t off) { return FormatDate(Field(off, 8), ShowDate); }

// Half the text goes left of column 40: the 73 characters of the credit line get 40 - 36 = 4
// blanks. The text may have at most 81 characters, or the subtraction falls below zero.
std::string Centred(const std::string& s) {
  return CharStr(' ', static_cast<uint8_t>(40 - s.size() / 2)) + s;
}

StatusLines CallerPage() {
  Row one;
  one.Add(Field(Xi::UserName, 35)).Add(" of ").Add(Field(Xi::Location, 25)).Add(" at ").Add(Word(Xi::Baud));
  if (Flag(Xi::ErrorFree)) {
    // The modem's text may bring its own slash: "V42" and "/V42" both give "/V42", and an empty
    // text still leaves a lone "/".
    const std::string ec = GetString(ModemImage(), Modem::ErrorCorrectionText, 255);
    if (ec.empty() || ec[0] != '/') one.Add("/");
    one.Add(ec);
  }
  one.Add(" bps");
  // "[EMSI]" fills columns 51 to 56, so the cut to 57 on the next line leaves it whole. A long
  // name and location can lose the baud rate to these cuts.
  if (Flag(Xi::Emsi)) one.CutTo(50).PadTo(51).Add("[EMSI]");
  one.CutTo(57).PadTo(58).Add("[PAGE ").Add(PagingAllowed() ? "ON" : "OFF").Add("]");
  one.PadTo(69).Add("[Line:").Add(PadLeft(IntToStr(Session.NodeNumber), 2)).Add("]");

  Row two;
  // Five places hold the highest level, 65535, so the time beside it does not move.
  two.Add("Security: ").Add(PadRight(IntToStr(Word(Xi::Security)), 5));
  two.Add(" Time: ").Add(Word(Xi::TimeLeft)).Add(" mins ");
  if (Flag(Xi::SysopNext)) two.PadTo(38).Add("[SN]");
  if (Flag(Xi::Rip)) {
    two.PadTo(43).Add("[RIP]");
  } else {
    if (Session.AnsiMode) two.PadTo(43).Add("[ANSI]");
    if (Session.AvatarMode) two.PadTo(50).Add("[AVT]");
  }
  // Columns 56 to 68 stay free because ShowStatusPage draws the blinking "[WANTS CHAT]" over 56 to
  // 67 after this row.
  two.PadTo(69).Add("[F9]=Help");
  return {one.Text(), two.Text()};
}

StatusLines PhonePage() {
  Row one;
  // The label and a full 15-character number take 23 columns, one past the padding, so such a
  // number moves the rest of the row by one.
  one.Add("Voice#: ").Add(Field(Xi::VoicePhone, 15)).PadTo(22).CutTo(29);
  one.Add("Last Call    : ").Add(Field(Xi::LastTime, 5)).Add(" on ").Add(Date(Xi::LastDate));
  one.Add("  First Call : ").Add(Date(Xi::FirstDate));

  Row two;
  two.Add("Data #: ").Add(Field(Xi::DataPhone, 15)).PadTo(22).CutTo(29);
  two.Add("Times Called : ").Add(Long(Xi::NoCalls));
  two.PadTo(47).Add("Age : ").Add(CallerAge());
  two.PadTo(58).Add("Birthdate : ").Add(Date(Xi::BirthDate));
  return {one.Text(), two.Text()};
}

StatusLines TransferPage() {
  Row one;
  one.Add("UpLoads: ").Add(Long(Xi::UploadsK)).Add("k, ").Add(Long(Xi::Uploads)).Add(" files");
  one.PadTo(32).Add("Downloads: ").Add(Long(Xi::DownloadsK)).Add("k, ").Add(Long(Xi::Downloads)).Add(" files");

  Row two;
  // The four flag groups are consecutive bytes, A first.
  two.Add("Flags: (A):").Add(FlagStr(GetByte(Xinfo(), Xi::Flags)));
  two.Add("  (B):").Add(FlagStr(GetByte(Xinfo(), Xi::Flags + 1)));
  two.Add("  (C):").Add(FlagStr(GetByte(Xinfo(), Xi::Flags + 2)));
  two.Add("  (D):").Add(FlagStr(GetByte(Xinfo(), Xi::Flags + 3)));
  return {one.Text(), two.Text()};
}

StatusLines SystemPage() {
  Row one;
  // A 35-character name already brings the total to column 73; the clock then starts beyond 67 and
  // its digits are cut off.
  one.Add("Last Caller: ").Add(Field(Xi::LastCaller, 35)).Add("    Total System Calls : ").Add(Long(Xi::TotalCalls));
  one.PadTo(67).Add("[Time:").Add(NowTimeStr(false, false)).Add("]");

  Row two;
  if (GetByte(Xinfo(), Xi::EventStatus) == 1) {
    two.Add("Next Event: ").Add(Field(Xi::EventStart, 5)).Add(", ").Add("errlvl: ");
    two.Add(GetByte(Xinfo(), Xi::EventErrorLevel));
  } else {
    two.Add("Next Event: none, errlvl: 0");
  }
  // Trimmed first, so a comment of nothing but blanks adds no "Com:" label.
  const std::string comment = TrimStr(Field(Xi::Comment, 80));
  if (!comment.empty()) two.Add(", Com: ").Add(comment);
  return {one.Text(), two.Text()};
}

StatusLines MessagePage() {
  const std::string language = Language.Name;
  Row one;
  one.Add("Msgs posted    : ").Add(Word(Xi::MsgsPosted));
  one.PadTo(29).Add("Highread : ").Add(Long(Xi::LastRead));
  // Right-aligned to end before column 65: a 7-letter name starts at 58. The test keeps the
  // unsigned subtraction from wrapping; a longer name is appended without padding.
  one.PadTo(language.size() < 65 ? 65 - language.size() : 0).Add(language);
  one.PadTo(67).Add("Group : ").Add(Word(Xi::Group));

  Row two;
  two.Add("Netmail credit : ").Add(Long(Xi::Credit));
  two.PadTo(29).Add("Handle   : ").Add(Field(Xi::Handle, 35));
  return {one.Text(), two.Text()};
}

StatusLines AboutPage() { return {Centred(DoorAboutText()), Centred(StatusText::Credit)}; }

StatusLines EmsiPage() {
  if (!Flag(Xi::Emsi)) return {StatusText::NoEmsi, ""};
  const std::string software = Field(Xi::EmsiSoftware, 40);
  Row one;
  one.Add(StatusText::EmsiSoftware).Add(software);
  // The software text's last word (mostly its version) goes to the start
  // of the second line, before the requests.
  std::string moved;
  // The label ends in a blank itself, so without this test a one-word name would be moved down
  // whole. With "Term 1.2" the first row keeps "Term " and "1.2" goes to the second.
  if (software.find(' ') != std::string::npos) {
    const size_t blank = one.Text().rfind(' ');
    moved = one.Text().substr(blank + 1);
    one.Text().erase(blank + 1);
  }
  const std::string requests = Field(Xi::EmsiRequests, 40);
  Row two;
  // Right-aligned to end before column 79; the field's limit of 40 keeps the subtraction positive.
  // A long moved word pushes the requests to the right.
  two.Add(StatusText::EmsiRest).Add(moved).PadTo(79 - requests.size()).Add(requests);
  return {one.Text(), two.Text()};
}

StatusLines PageListPage() { return {StatusText::PageList1, StatusText::PageList2}; }
StatusLines HelpPage() { return {StatusText::Help1, StatusText::Help2}; }
// Two empty lines, which ShowStatusPage pads to full width and so wipes the rows of the page
// before.
StatusLines NoPage() { return {}; }

using PageBuilder = StatusLines (*)();
// The order is the page number less one; NoPage has to stay tenth, as page 10 means no status
// rows.
constexpr std::array<PageBuilder, 10> Pages = {
    CallerPage, PhonePage, TransferPage, SystemPage, MessagePage,
    AboutPage,  EmsiPage,  PageListPage, HelpPage,   NoPage,
};

}  // namespace

StatusLines BuildStatusPage(uint8_t page) {
  // Page 0 would otherwise index before the start of the table.
  if (page < 1 || page > Pages.size()) return {};
  return Pages[page - 1]();
}

}  // namespace doorkit::internal
