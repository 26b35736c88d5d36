/*
 * Keeps the list of known layouts, finds one by type or file name, and expands a layout's table
 * into single fields. Both searches go through the list in order and return the first match, so
 * the order matters if two patterns ever fit the same name. The pointers returned are to the
 * layout tables themselves, not to copies.
 */
#include "layout.h"
#include "platform/base/ascii_case.h"

using namespace doorkit::internal;

namespace {

const FileLayout* const Layouts[] = {
    &ExitInfoLayout, &ConfigLayout,  &ModemLayout, &LimitsLayout,     &UserOnLayout,        &LanguageLayout,
    &RalLayout,      &MsgInfoLayout, &UsersLayout, &UsersIndexLayout, &FileGroupsLayout, &MessageGroupsLayout,
};

}  // namespace

std::vector<Field> ExpandFields(const FileLayout& layout) {
  std::vector<Field> fields;
  for (const FieldSpec& entry : layout.Fields) {
    // A single field keeps its bare name, without "_1".
    if (entry.Count == 1) {
      fields.push_back({std::string(entry.Name), entry.Offset, entry.Kind, entry.Length, entry.HostHex});
      continue;
    }
    // Names count from 1 but offsets from 0: a run at offset 100 with Stride 4 and Count 3 gives
    // _1 at 100, _2 at 104 and _3 at 108.
    for (uint16_t i = 0; i < entry.Count; ++i)
      fields.push_back({std::string(entry.Name) + "_" + std::to_string(i + 1), entry.Offset + i * entry.Stride,
                        entry.Kind, entry.Length, entry.HostHex});
  }
  return fields;
}

uint32_t FieldSize(const Field& field) {
  switch (field.Kind) {
    case FieldKind::Word:
    case FieldKind::Integer:
      return 2;
    case FieldKind::Longint:
      return 4;
    case FieldKind::String:
      // The length byte comes on top of the characters.
      return field.Length + 1u;
    default:
      return 1;
  }
}

std::span<const FileLayout* const> AllLayouts() { return Layouts; }

const FileLayout* LayoutByType(std::string_view type) {
  for (const FileLayout* layout : Layouts)
    if (EqualsIgnoringCase(layout->Type, type)) return layout;
  return nullptr;
}

const FileLayout* LayoutForFileName(std::string_view path) {
  // Either kind of slash ends the directory part; without one the whole path is the name.
  auto slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const FileLayout* layout : Layouts) {
    std::string_view pattern = layout->FileName;
    if (pattern.starts_with("*")) {
      std::string_view suffix = pattern.substr(1);
      // The name must be longer than the suffix, so a file called just ".RAL" does not match
      // "*.RAL".
      if (name.size() > suffix.size() && EndsWithIgnoringCase(name, suffix))
        return layout;
    } else if (EqualsIgnoringCase(name, pattern)) {
      return layout;
    }
  }
  return nullptr;
}
