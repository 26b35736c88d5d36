#pragma once
// Host files for fixtures, built from rafile's "name = value" lines by
// rafile's own builder: a fixture names the fields as a sysop reads them,
// and its bytes follow the same tables the kit's offsets are checked
// against.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "layout.h"
#include "record_lines.h"
#include "value_text.h"

// One line giving a field a number (booleans as 0 and 1).
inline std::string FieldLine(std::string_view name, int64_t value) {
  return std::string(name) + " = " + std::to_string(value) + "\n";
}
// One line giving a field a text, quoted so that any text reads back as it is.
inline std::string TextLine(std::string_view name, const std::string& text) {
  return std::string(name) + " = " + QuoteText(text) + "\n";
}
// Bytes no field names, put down at an offset (in a record, from its start)
// before the fields are written over them.
inline std::string RawLine(size_t offset, const std::string& bytes) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string line = "@" + std::to_string(offset) + " =";
  for (unsigned char b : bytes) line += {' ', Hex[b >> 4], Hex[b & 15]};
  return line + "\n";
}
// The start of record n (from 1) of a record file.
inline std::string RecordLine(int n) { return "[record " + std::to_string(n) + "]\n"; }
// The file's length when it is not its record: a host may write more than
// the door knows (zeros past the record) or less.
inline std::string SizeLine(size_t bytes) { return "size = " + std::to_string(bytes) + "\n"; }

// The file of the given rafile type that the lines describe. A line rafile
// refuses is a mistake in the fixture, not a condition under test.
inline std::string BuildHostFile(std::string_view type, const std::string& lines) {
  const FileLayout* layout = LayoutByType(type);
  if (!layout) throw std::logic_error("rafile has no type " + std::string(type));
  const BuildResult built = BuildRecords(*layout, lines);
  if (!built.Ok)
    throw std::logic_error(std::string(type) + " line " + std::to_string(built.Line) + ": " + built.Error);
  return built.Bytes;
}
