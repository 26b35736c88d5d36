// Showing a field file: every known field, then the bytes no field names.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "field_value.h"
#include "record_lines.h"

using namespace doorkit::internal;

namespace {

constexpr size_t HexPerLine = 16;
constexpr size_t ZeroGapKept = 3;  // short zero gaps stay inside one line

// Which bits of each byte of a record the shown fields do not carry.
std::vector<uint8_t> UncoveredMask(const std::vector<Field>& fields, ConstImage record, size_t size) {
  std::vector<uint8_t> mask(size, 0xFF);
  for (const Field& f : fields) {
    if (!ShowsAsValue(f, record)) continue;
    for (uint32_t at = f.Offset; at < f.Offset + FieldSize(f) && at < size; ++at)
      mask[at] = UncoveredBits(f, record, at);
  }
  return mask;
}

std::string HexLine(size_t offset, ConstImage bytes, size_t from, size_t to) {
  std::string line = "@" + std::to_string(offset) + " =";
  for (size_t i = from; i < to; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
    line += hex;
  }
  return line + "\n";
}

// The raw-byte lines for the bytes that carry something nobody shows.
std::string RawLines(ConstImage bytes, const std::vector<uint8_t>& mask, size_t base) {
  std::string out;
  size_t i = 0;
  const auto carries = [&](size_t k) { return (bytes[k] & (k < mask.size() ? mask[k] : 0xFF)) != 0; };
  while (i < bytes.size()) {
    if (!carries(i)) {
      ++i;
      continue;
    }
    size_t end = i + 1, last = i;
    while (end < bytes.size() && end - i < HexPerLine) {
      if (carries(end)) last = end;
      else if (end - last > ZeroGapKept) break;
      ++end;
    }
    out += HexLine(base + i, bytes, i, last + 1);
    i = last + 1;
  }
  return out;
}

// The number as the host's own tools write it: hexadecimal digits for the
// field's whole width and an "h".
std::string HostHexNote(const Field& f, ConstImage record) {
  const uint32_t size = FieldSize(f);
  uint32_t value = 0;
  for (uint32_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(record[f.Offset + i]) << (8 * i);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%0*Xh", static_cast<int>(size * 2), value);
  return "# " + f.Name + ": " + hex + "\n";
}

// The header of a file of records: how many, counting a short last one,
// which shows with a zero tail like a short single record.
std::string RecordCount(size_t bytes, size_t size) {
  const size_t count = (bytes + size - 1) / size, tail = bytes % size;
  std::string out = "# " + std::to_string(count) + (count == 1 ? " record" : " records") + " of " +
                    std::to_string(size) + " bytes";
  if (tail != 0) out += ", the last one short (" + std::to_string(tail) + " bytes)";
  return out + "\n";
}

std::string ShowOne(const std::vector<Field>& fields, ConstImage record, size_t recordSize, size_t rawBase) {
  std::string out;
  for (const Field& f : fields) {
    if (ShowsAsValue(f, record) && f.HostHex) out += HostHexNote(f, record);
    if (ShowsAsValue(f, record)) out += f.Name + " = " + ShowValue(f, record) + "\n";
    else out += "# " + f.Name + ": a length of " + std::to_string(record[f.Offset]) + " is beyond its " +
                std::to_string(f.Length) + "; kept as raw bytes\n";
  }
  out += RawLines(record, UncoveredMask(fields, record, recordSize), rawBase);
  return out;
}

}  // namespace

std::string ShowRecords(const FileLayout& layout, const std::string& bytes) {
  const std::vector<Field> fields = ExpandFields(layout);
  const ConstImage all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const size_t size = layout.RecordSize;
  std::string out = "# " + std::string(layout.Type) + ": " + std::string(layout.About) + "\n";
  if (layout.Format == FileFormat::SingleRecord) {
    out += "# " + std::to_string(bytes.size()) + " bytes\n";
    if (bytes.size() != size) out += "size = " + std::to_string(bytes.size()) + "\n";
    // A short file shows as its record with a zero tail; bytes beyond the
    // record are carried as raw bytes at their offsets.
    std::vector<uint8_t> record(std::max(size, bytes.size()), 0);
    std::copy(all.begin(), all.end(), record.begin());
    return out + ShowOne(fields, ConstImage(record), size, 0);
  }
  const size_t count = (bytes.size() + size - 1) / size;
  out += RecordCount(bytes.size(), size);
  if (bytes.size() % size != 0) out += "size = " + std::to_string(bytes.size()) + "\n";
  for (size_t r = 0; r < count; ++r) {
    std::vector<uint8_t> record(size, 0);
    const size_t from = r * size, n = std::min(size, bytes.size() - from);
    std::copy(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(from + n), record.begin());
    out += "\n[record " + std::to_string(r + 1) + "]\n" + ShowOne(fields, ConstImage(record), size, 0);
  }
  return out;
}
