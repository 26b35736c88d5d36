// The kit's offsets into the host files against rafile's tables: the
// fixtures and the sysop's view of a file come from those tables, so a kit
// constant that disagreed with them would go unnoticed in every other test.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "layout.h"
#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "session/session.h"
#include "session/user_on.h"
#include "texts/language.h"

namespace {

// One row pairs an offset and a kind, as the kit uses them, with the name rafile gives the same
// field. The kind matters beside the offset: Word and Integer both take two bytes, and only the
// kind tells whether a value such as the minutes used may be negative.
struct KitField {
  std::string_view KitName;  // the constant, for the failure message
  size_t Offset;
  std::string_view RafileName;
  FieldKind Kind;
  uint16_t Length = 0;  // String: the characters the kit reads; 0 takes the stored count
};

// Searches the expanded field list from the front for an exact, case-sensitive name. The field is
// returned as a copy, so the caller does not depend on the list, which lives only as long as the
// loop.
std::optional<Field> FindField(const FileLayout& layout, std::string_view name) {
  for (const Field& f : ExpandFields(layout))
    if (f.Name == name) return f;
  // An unknown name is not a failure here; ExpectSameLayout reports it together with the name it
  // looked for.
  return std::nullopt;
}

// Looks each row up by rafile's name and compares offset, kind and, where given, length.
// Differences are reported without stopping, so one run shows all the wrong offsets in a table.
// Only a name that rafile does not have ends the call early.
void ExpectSameLayout(const FileLayout& layout, std::initializer_list<KitField> rows) {
  for (const KitField& row : rows) {
    // The checks sit in a shared loop, so a failure's own position would be the same for every
    // row; the trace adds which constant was being compared.
    SCOPED_TRACE(std::string(row.KitName));
    const std::optional<Field> f = FindField(layout, row.RafileName);
    // ASSERT returns from this function, which is why it has to be void. It also keeps the lines
    // below from reading through an empty optional. The rows after the missing one are not
    // compared.
    ASSERT_TRUE(f.has_value()) << "rafile has no field " << row.RafileName;
    EXPECT_EQ(f->Offset, row.Offset);
    EXPECT_EQ(f->Kind, row.Kind);
    // Rows for numbers, flags and booleans leave the length at 0, as does a string read by its
    // stored count. For the others the length must equal rafile's: 35 for a user name, for
    // example.
    if (row.Length != 0) {
      EXPECT_EQ(f->Length, row.Length);
    }
  }
}

using K = FieldKind;

TEST(RecordLayout, ExitInfoOffsetsAreRafiles) {
  // The size is compared on its own, because matching offsets say nothing about the bytes behind
  // the last field listed.
  EXPECT_EQ(ExitInfoLayout.RecordSize, Xi::Size);
  // The kit has a single constant for the four flag bytes where rafile has four fields. The rows
  // with + 1 to + 3 prove that the bytes follow each other in the order a, b, c, d, which code
  // that counts on from Xi::Flags relies on. A constant with no row here is not covered by this
  // test, so a new one needs a row too.
  ExpectSameLayout(ExitInfoLayout, {
      {"Baud", Xi::Baud, "baud_rate", K::Word},
      {"TotalCalls", Xi::TotalCalls, "total_calls", K::Longint},
      {"LastCaller", Xi::LastCaller, "last_caller", K::String, 35},
      {"UserName", Xi::UserName, "user_name", K::String, 35},
      {"Location", Xi::Location, "location", K::String, 25},
      {"Address1", Xi::Address1, "address_1", K::String, 50},
      {"Address2", Xi::Address2, "address_2", K::String, 50},
      {"Address3", Xi::Address3, "address_3", K::String, 50},
      {"Handle", Xi::Handle, "handle", K::String, 35},
      {"Comment", Xi::Comment, "comment", K::String, 80},
      {"DataPhone", Xi::DataPhone, "data_phone", K::String, 15},
      {"VoicePhone", Xi::VoicePhone, "voice_phone", K::String, 15},
      {"LastTime", Xi::LastTime, "last_time", K::String, 5},
      {"LastDate", Xi::LastDate, "last_date", K::String, 8},
      {"Attribute", Xi::Attribute, "attributes", K::Byte},
      {"Attribute2", Xi::Attribute2, "attributes_2", K::Byte},
      {"Flags", Xi::Flags, "flags_a", K::Flags},
      {"Flags + 1", Xi::Flags + 1, "flags_b", K::Flags},
      {"Flags + 2", Xi::Flags + 2, "flags_c", K::Flags},
      {"Flags + 3", Xi::Flags + 3, "flags_d", K::Flags},
      {"Credit", Xi::Credit, "credit", K::Longint},
      {"MsgsPosted", Xi::MsgsPosted, "messages_posted", K::Word},
      {"Security", Xi::Security, "security", K::Word},
      {"LastRead", Xi::LastRead, "last_read", K::Longint},
      {"NoCalls", Xi::NoCalls, "times_called", K::Longint},
      {"Uploads", Xi::Uploads, "uploads", K::Longint},
      {"Downloads", Xi::Downloads, "downloads", K::Longint},
      {"UploadsK", Xi::UploadsK, "upload_kb", K::Longint},
      {"DownloadsK", Xi::DownloadsK, "download_kb", K::Longint},
      {"Elapsed", Xi::Elapsed, "minutes_used", K::Integer},
      {"ScreenLength", Xi::ScreenLength, "screen_length", K::Word},
      {"Group", Xi::Group, "group", K::Word},
      {"FirstDate", Xi::FirstDate, "first_date", K::String, 8},
      {"BirthDate", Xi::BirthDate, "birth_date", K::String, 8},
      {"SubDate", Xi::SubDate, "sub_date", K::String, 8},
      {"Language", Xi::Language, "language", K::Byte},
      {"DateFormat", Xi::DateFormat, "date_format", K::Byte},
      {"ForwardTo", Xi::ForwardTo, "forward_to", K::String, 35},
      {"MsgArea", Xi::MsgArea, "message_area", K::Word},
      {"FileArea", Xi::FileArea, "file_area", K::Word},
      {"DefaultProtocol", Xi::DefaultProtocol, "default_protocol", K::Char},
      {"FileGroup", Xi::FileGroup, "file_group", K::Word},
      {"Sex", Xi::Sex, "sex", K::Byte},
      {"MsgGroup", Xi::MsgGroup, "message_group", K::Word},
      {"EventStatus", Xi::EventStatus, "event_status", K::Byte},
      {"EventStart", Xi::EventStart, "event_start", K::String, 5},
      {"EventErrorLevel", Xi::EventErrorLevel, "event_errorlevel", K::Byte},
      {"TimeLeft", Xi::TimeLeft, "time_left", K::Word},
      {"UserRecord", Xi::UserRecord, "user_record", K::Integer},
      {"Credit2", Xi::Credit2, "credit_2", K::Word},
      {"DownloadLimit", Xi::DownloadLimit, "download_limit", K::Word},
      {"TimeStamp", Xi::TimeStamp, "time_stamp", K::String, 5},
      {"WantsChat", Xi::WantsChat, "wants_chat", K::Boolean},
      {"ErrorFree", Xi::ErrorFree, "error_free", K::Boolean},
      {"SysopNext", Xi::SysopNext, "sysop_next", K::Boolean},
      {"Emsi", Xi::Emsi, "emsi", K::Boolean},
      {"EmsiRequests", Xi::EmsiRequests, "emsi_requests", K::String, 40},
      {"EmsiSoftware", Xi::EmsiSoftware, "emsi_software", K::String, 40},
      {"StatusPage", Xi::StatusPage, "status_page", K::Byte},
      {"Rip", Xi::Rip, "rip", K::Boolean},
  });
}

TEST(RecordLayout, ConfigOffsetsAreRafiles) {
  EXPECT_EQ(ConfigLayout.RecordSize, HostConfigSize);
  // Two constants stand for the start of a series: PageStart and PageEnd must be Sunday's entries,
  // and Macros must be the first macro. Code that counts on from them for another day or macro
  // would be wrong throughout if the start were not this one.
  ExpectSameLayout(ConfigLayout, {
      {"Version", Cfg::Version, "version", K::Word},
      {"PageStart", Cfg::PageStart, "paging_start_sunday", K::String, 5},
      {"PageEnd", Cfg::PageEnd, "paging_end_sunday", K::String, 5},
      {"TextPath", Cfg::TextPath, "text_path", K::String, 60},
      {"MsgBasePath", Cfg::MsgBasePath, "message_base_path", K::String, 60},
      {"SysPath", Cfg::SysPath, "system_path", K::String, 60},
      {"LogFileName", Cfg::LogFileName, "log_path", K::String, 60},
      {"DirectVideo", Cfg::DirectVideo, "direct_video", K::Boolean},
      {"SnowCheck", Cfg::SnowCheck, "snow_check", K::Boolean},
      {"ExternalCommands", Cfg::ExternalCommands, "display_file_commands", K::Boolean},
      {"StatusFg", Cfg::StatusFg, "status_foreground", K::Byte},
      {"StatusBg", Cfg::StatusBg, "status_background", K::Byte},
      {"HighlightFg", Cfg::HighlightFg, "highlight_foreground", K::Byte},
      {"HighlightBg", Cfg::HighlightBg, "highlight_background", K::Byte},
      {"MultiLine", Cfg::MultiLine, "multi_node", K::Boolean},
      {"ShortLog", Cfg::ShortLog, "short_log", K::Boolean},
      {"Macros", Cfg::Macros, "macro_1", K::String, 60},
      {"ShellSwap", Cfg::ShellSwap, "shell_swap", K::Boolean},
      {"SemaphorePath", Cfg::SemaphorePath, "semaphore_path", K::String, 60},
  });
}

TEST(RecordLayout, ModemOffsetsAreRafiles) {
  EXPECT_EQ(ModemLayout.RecordSize, ModemConfigSize);
  // ErrorCorrectionText gives no length, so only its offset and kind are compared; the kit takes
  // as many characters as the string's stored count says.
  ExpectSameLayout(ModemLayout, {
      {"BreakOnPurge", Modem::BreakOnPurge, "send_break", K::Boolean},
      {"ErrorCorrectionText", Modem::ErrorCorrectionText, "error_free_text", K::String},
  });
}

TEST(RecordLayout, UserOnOffsetsAreRafiles) {
  // The size is also the step from one record to the next, so a wrong one would leave the first
  // record readable and misplace those behind it.
  EXPECT_EQ(UserOnLayout.RecordSize, UserOnRecordSize);
  ExpectSameLayout(UserOnLayout, {
      {"UserName", Uo::UserName, "user_name", K::String, 35},
      {"Handle", Uo::Handle, "handle", K::String, 35},
      {"Line", Uo::Line, "line", K::Byte},
      {"City", Uo::City, "city", K::String, 25},
      {"Status", Uo::Status, "status", K::Byte},
      {"StatusText", Uo::StatusText, "status_text", K::String, 10},
  });
}

// For these two files only the record size is compared, not the single fields. A limits file holds
// many records in a row: were the size one byte off, the second record would be read one byte out
// of place, the third two bytes, and so on.
TEST(RecordLayout, RecordSizesAreRafiles) {
  EXPECT_EQ(LimitsLayout.RecordSize, LimitsRecordSize);
  EXPECT_EQ(LanguageLayout.RecordSize, LanguageRecordSize);
}

}  // namespace
