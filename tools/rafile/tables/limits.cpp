// LIMITS.RA: time and download limits, one record per security level.
#include "layout.h"

namespace {
constexpr FieldSpec Fields[] = {
    {"security", 0, FieldKind::Word},
    {"time_limit", 2, FieldKind::Word},  // minutes a day
    {"download_300", 4, FieldKind::Word},  // kilobytes, by line speed
    {"download_1200", 6, FieldKind::Word},
    {"download_2400", 8, FieldKind::Word},
    {"download_4800", 10, FieldKind::Word},
    {"download_7200", 12, FieldKind::Word},
    {"download_9600", 14, FieldKind::Word},
    {"download_12000", 16, FieldKind::Word},
    {"download_14400", 18, FieldKind::Word},
    {"download_16800", 20, FieldKind::Word},
    {"download_19200", 22, FieldKind::Word},
    {"download_other", 24, FieldKind::Word},
    {"download_local", 26, FieldKind::Word},
};
}  // namespace

const FileLayout LimitsLayout = {"limits", "LIMITS.RA", "limits per security level", FileFormat::Records, 80, Fields};
