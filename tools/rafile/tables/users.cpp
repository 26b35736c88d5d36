// USERS.BBS: the user base, one 1016-byte record per user.
#include "layout.h"

namespace {
constexpr FieldSpec Fields[] = {
    {"user_name", 0, FieldKind::String, 35},
};
}  // namespace

const FileLayout UsersLayout = {"users", "USERS.BBS", "the user base, one record per user", FileFormat::Records,
                                1016, Fields};
