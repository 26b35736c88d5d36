// USERON.BBS: who is on which line, one record per node.
#include "layout.h"

namespace {
constexpr FieldSpec Fields[] = {
    {"user_name", 0, FieldKind::String, 35},
    {"handle", 36, FieldKind::String, 35},
    {"line", 72, FieldKind::Byte},  // the node number
    {"city", 75, FieldKind::String, 25},
    {"status", 101, FieldKind::Byte},
    {"status_text", 103, FieldKind::String, 10},
};
}  // namespace

const FileLayout UserOnLayout = {"useron", "USERON.BBS", "the users on line, one record per node",
                                 FileFormat::Records, 214, Fields};
