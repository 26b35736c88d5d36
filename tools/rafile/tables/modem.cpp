// MODEM.RA: the host's modem settings.
#include "layout.h"

namespace {
constexpr FieldSpec Fields[] = {
    {"send_break", 10, FieldKind::Boolean},  // a break when output is purged
    {"error_free_text", 843, FieldKind::String, 15},
};
}  // namespace

const FileLayout ModemLayout = {"modem", "MODEM.RA", "the host's modem settings", FileFormat::SingleRecord, 1159,
                                Fields};
