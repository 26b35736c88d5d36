// FGROUPS.RA and MGROUPS.RA: the file and message groups, record n for
// group n.
#include "layout.h"

namespace {
constexpr FieldSpec Fields[] = {
    {"name", 2, FieldKind::String, 40},
};
}  // namespace

const FileLayout FileGroupsLayout = {"fgroups", "FGROUPS.RA", "the file groups, record n for group n",
                                     FileFormat::Records, 153, Fields};
const FileLayout MessageGroupsLayout = {"mgroups", "MGROUPS.RA", "the message groups, record n for group n",
                                        FileFormat::Records, 153, Fields};
