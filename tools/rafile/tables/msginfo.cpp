// MSGINFO.BBS: the message base's counts.
#include "layout.h"

namespace {
// The 200 board counts are two bytes apart from offset 6, so the last is at 404 and the table ends
// at 406, the record size.
constexpr FieldSpec Fields[] = {
    {"lowest_message", 0, FieldKind::Word},
    {"highest_message", 2, FieldKind::Word},
    {"total_messages", 4, FieldKind::Word},
    {"board_messages", 6, FieldKind::Word, 0, 200, 2},
};
}  // namespace

const FileLayout MsgInfoLayout = {"msginfo", "MSGINFO.BBS", "the message base's counts", FileFormat::SingleRecord,
                                  406, Fields};
