#pragma once
// The layouts rafile knows: for each kind of host file, its record size and
// a table of named fields. The tables are plain data, one small file per
// kind under tables/.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class FieldKind : uint8_t {
  Byte,     // 0-255
  Word,     // 16-bit unsigned
  Integer,  // 16-bit signed
  Longint,  // 32-bit signed
  Boolean,  // a byte: yes (1) / no (0); other values show as numbers
  Char,     // one character
  Flags,    // eight flags, bit 0 first: X set, - clear ("X-X-----")
  String,   // counted string of at most Length characters (Length + 1 bytes)
};

struct FieldSpec {
  std::string_view Name;
  uint32_t Offset;
  FieldKind Kind;
  uint16_t Length = 0;  // String: the maximum number of characters
  // A run of like fields, named Name_1 to Name_Count, Stride bytes apart.
  uint16_t Count = 1;
  uint16_t Stride = 0;
  // Also shown as the host writes such a number: hexadecimal with an "h"
  // (a version 0110h, a checksum 57AC33A9h).
  bool HostHex = false;
};

enum class FileFormat : uint8_t {
  SingleRecord,  // one record; bytes past it are carried as raw bytes
  Records,       // a file of fixed-size records
  Ral,           // a .RAL language file: numbered texts
};

struct FileLayout {
  std::string_view Type;       // the name given to --type and to build
  std::string_view FileName;   // the host's name for it ("*.RAL" for any)
  std::string_view About;      // one line for --help
  FileFormat Format;
  uint32_t RecordSize;
  std::span<const FieldSpec> Fields;
};

// One field of a run expanded: its own name and offset.
struct Field {
  std::string Name;
  uint32_t Offset;
  FieldKind Kind;
  uint16_t Length;
  bool HostHex = false;
};

// Every field of a layout, runs expanded, in table order.
std::vector<Field> ExpandFields(const FileLayout& layout);
// The number of bytes a field takes.
uint32_t FieldSize(const Field& field);

// All layouts, and the ones picked by type name or by file name (without
// regard to case); nullptr when none matches.
std::span<const FileLayout* const> AllLayouts();
const FileLayout* LayoutByType(std::string_view type);
const FileLayout* LayoutForFileName(std::string_view path);

// The tables.
extern const FileLayout ExitInfoLayout;
extern const FileLayout ConfigLayout;
extern const FileLayout ModemLayout;
extern const FileLayout LimitsLayout;
extern const FileLayout UserOnLayout;
extern const FileLayout LanguageLayout;
extern const FileLayout RalLayout;
extern const FileLayout MsgInfoLayout;
extern const FileLayout UsersLayout;
extern const FileLayout UsersIndexLayout;
extern const FileLayout FileGroupsLayout;
extern const FileLayout MessageGroupsLayout;
