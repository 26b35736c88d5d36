// USERSIDX.BBS: the index of the user base, one 8-byte record per user
// record, for finding a caller without reading every user record.
#include "layout.h"

namespace {
constexpr FieldSpec Fields[] = {
    // CRC-32 of the upper-cased user name: table-driven, preset FFFFFFFFh,
    // without the final complement.
    {"user_name_crc", 0, FieldKind::Longint, 0, 1, 0, true},
};
}  // namespace

const FileLayout UsersIndexLayout = {"usersidx", "USERSIDX.BBS", "the index of the user base, one record per user",
                                     FileFormat::Records, 8, Fields};
