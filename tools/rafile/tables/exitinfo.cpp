// EXITINFO.BBS: the caller and the call, as the BBS hands them to a door.
#include "layout.h"

namespace {
// Fields are packed without alignment, so numbers may sit at odd offsets: security is at 691 and
// last_read follows at 693. Check a changed offset against its neighbours: user_name at 241 takes
// 36 bytes with its length byte and ends where location starts, at 277. The address entry is three
// strings 51 bytes apart, at 354, 405 and 456, ending at 507 where handle begins. Gaps are left
// out on purpose of the table, such as 42 to 240, and show as raw bytes when they are not zero.
constexpr FieldSpec Fields[] = {
    {"baud_rate", 0, FieldKind::Word},  // 0 is a local session
    {"total_calls", 2, FieldKind::Longint},
    {"last_caller", 6, FieldKind::String, 35},
    {"user_name", 241, FieldKind::String, 35},
    {"location", 277, FieldKind::String, 25},
    {"address", 354, FieldKind::String, 50, 3, 51},
    {"handle", 507, FieldKind::String, 35},
    {"comment", 543, FieldKind::String, 80},
    {"data_phone", 628, FieldKind::String, 15},
    {"voice_phone", 644, FieldKind::String, 15},
    {"last_time", 660, FieldKind::String, 5},
    {"last_date", 666, FieldKind::String, 8},
    {"attributes", 675, FieldKind::Byte},    // 8 = ANSI terminal
    {"attributes_2", 676, FieldKind::Byte},  // 2 = AVATAR terminal
    {"flags_a", 677, FieldKind::Flags},
    {"flags_b", 678, FieldKind::Flags},
    {"flags_c", 679, FieldKind::Flags},
    {"flags_d", 680, FieldKind::Flags},
    {"credit", 681, FieldKind::Longint},
    {"messages_posted", 689, FieldKind::Word},
    {"security", 691, FieldKind::Word},
    {"last_read", 693, FieldKind::Longint},
    {"times_called", 697, FieldKind::Longint},
    {"uploads", 701, FieldKind::Longint},
    {"downloads", 705, FieldKind::Longint},
    {"upload_kb", 709, FieldKind::Longint},
    {"download_kb", 713, FieldKind::Longint},
    {"minutes_used", 721, FieldKind::Integer},
    {"screen_length", 723, FieldKind::Word},
    {"group", 726, FieldKind::Word},
    {"first_date", 1128, FieldKind::String, 8},
    {"birth_date", 1137, FieldKind::String, 8},
    {"sub_date", 1146, FieldKind::String, 8},
    {"language", 1156, FieldKind::Byte},
    {"date_format", 1157, FieldKind::Byte},  // 1-4
    {"forward_to", 1158, FieldKind::String, 35},
    {"message_area", 1194, FieldKind::Word},
    {"file_area", 1196, FieldKind::Word},
    {"default_protocol", 1198, FieldKind::Char},
    {"file_group", 1199, FieldKind::Word},
    {"sex", 1202, FieldKind::Byte},
    {"message_group", 1207, FieldKind::Word},
    {"event_status", 1257, FieldKind::Byte},  // 1 = a next event is set
    {"event_start", 1258, FieldKind::String, 5},
    {"event_errorlevel", 1264, FieldKind::Byte},
    {"time_left", 1293, FieldKind::Word},
    {"user_record", 1299, FieldKind::Integer},
    {"credit_2", 1303, FieldKind::Word},
    {"download_limit", 1305, FieldKind::Word},
    {"time_stamp", 1307, FieldKind::String, 5},
    {"wants_chat", 1317, FieldKind::Boolean},
    {"error_free", 1971, FieldKind::Boolean},
    {"sysop_next", 1972, FieldKind::Boolean},
    {"emsi", 1973, FieldKind::Boolean},
    {"emsi_requests", 2097, FieldKind::String, 40},
    {"emsi_software", 2138, FieldKind::String, 40},
    {"status_page", 2263, FieldKind::Byte},  // 1-9, 10 = no status line
    {"rip", 2276, FieldKind::Boolean},
};
}  // namespace

// The last named field is at 2276, while the record runs to 2363 bytes. A file of another length
// is shown with a size line: one of 2000 bytes is filled up with zeros for showing, and "size =
// 2000" cuts it back when built. Fields left out of a text are built as zero.
const FileLayout ExitInfoLayout = {"exitinfo", "EXITINFO.BBS", "the caller and the call, handed to the door",
                                   FileFormat::SingleRecord, 2363, Fields};
