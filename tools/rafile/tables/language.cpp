// LANGUAGE.RA: the languages a caller may choose, record n for language n.
#include "layout.h"

namespace {
constexpr FieldSpec Fields[] = {
    {"name", 0, FieldKind::String, 20},
    {"ral_path", 22, FieldKind::String, 60},
    {"display_dir", 144, FieldKind::String, 60},
};
}  // namespace

const FileLayout LanguageLayout = {"language", "LANGUAGE.RA", "the language table, record n for language n",
                                   FileFormat::Records, 466, Fields};

// .RAL files hold numbered texts, not fields.
const FileLayout RalLayout = {"ral", "*.RAL", "a language file of numbered texts", FileFormat::Ral, 0, {}};
