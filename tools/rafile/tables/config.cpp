// CONFIG.RA: the host's main configuration, as far as a door reads it.
#include "layout.h"

namespace {
// Offsets count from the start of the file, so ranges without a name need no entry, and their
// nonzero bytes are shown as raw bytes. A String takes one byte more than its length, for the
// length byte in front: 595 plus 6 gives 601, the next entry. The macro entry is ten strings 61
// bytes apart, from 1552 to a last one at 2101. The final true on version adds a comment line with
// the number in hexadecimal.
constexpr FieldSpec Fields[] = {
    {"version", 0, FieldKind::Word, 0, 1, 0, true},  // 512 (0200h) and above for RA 2.x
    {"paging_start_sunday", 595, FieldKind::String, 5},
    {"paging_start_monday", 601, FieldKind::String, 5},
    {"paging_start_tuesday", 607, FieldKind::String, 5},
    {"paging_start_wednesday", 613, FieldKind::String, 5},
    {"paging_start_thursday", 619, FieldKind::String, 5},
    {"paging_start_friday", 625, FieldKind::String, 5},
    {"paging_start_saturday", 631, FieldKind::String, 5},
    {"paging_end_sunday", 637, FieldKind::String, 5},
    {"paging_end_monday", 643, FieldKind::String, 5},
    {"paging_end_tuesday", 649, FieldKind::String, 5},
    {"paging_end_wednesday", 655, FieldKind::String, 5},
    {"paging_end_thursday", 661, FieldKind::String, 5},
    {"paging_end_friday", 667, FieldKind::String, 5},
    {"paging_end_saturday", 673, FieldKind::String, 5},
    {"text_path", 812, FieldKind::String, 60},
    {"message_base_path", 995, FieldKind::String, 60},
    {"system_path", 1056, FieldKind::String, 60},
    {"log_path", 1410, FieldKind::String, 60},  // "*N" stands for the node
    {"direct_video", 1475, FieldKind::Boolean},
    {"snow_check", 1476, FieldKind::Boolean},
    {"display_file_commands", 1496, FieldKind::Boolean},
    {"status_foreground", 1524, FieldKind::Byte},
    {"status_background", 1525, FieldKind::Byte},
    {"highlight_foreground", 1528, FieldKind::Byte},
    {"highlight_background", 1529, FieldKind::Byte},
    {"multi_node", 1538, FieldKind::Boolean},
    {"short_log", 1547, FieldKind::Boolean},
    {"macro", 1552, FieldKind::String, 60, 10, 61},
    {"shell_swap", 3026, FieldKind::Boolean},
    {"semaphore_path", 3027, FieldKind::String, 60},
};
}  // namespace

// The named fields end at byte 3088 of 6331; nonzero bytes after that are carried by raw lines.
const FileLayout ConfigLayout = {"config", "CONFIG.RA", "the host's main configuration", FileFormat::SingleRecord,
                                 6331, Fields};
