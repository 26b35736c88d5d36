// Building a field file from lines: every line checked, nothing written
// unless all of them are good.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "field_value.h"
#include "record_lines.h"
#include "value_text.h"

using namespace doorkit::internal;

namespace {

// Bounds the end of a record, the end of raw bytes and the size line, so that one short line with
// a huge number cannot ask for a huge buffer.
constexpr size_t LargestFile = 16 * 1024 * 1024;

// Bytes from one "@" line; Offset counts from the start of the record, not of the file.
struct RawBytes {
  size_t Offset;
  std::vector<uint8_t> Bytes;
};

// A field line that has passed its check. Target points into Builder's fields_, so it is good only
// as long as that vector stays put.
struct FieldValue {
  const Field* Target;
  std::string Value;
  size_t Line;
};

// What was given for one record. Raw bytes and field values are kept apart so that BuildRecord can
// lay down all the raw bytes first, whatever the order of the lines. Named holds the fields seen
// in this record only; the same name may come again in the next.
struct RecordLines {
  std::vector<RawBytes> Raw;
  std::vector<FieldValue> Values;
  std::set<std::string> Named;
};

// Collects checked lines per record, then lays out the file in one go. It serves a single Run,
// since records and size pile up in its members, and it holds the layout by reference, so the
// layout must outlive it.
class Builder {
 public:
  explicit Builder(const FileLayout& layout) : layout_(layout), fields_(ExpandFields(layout)) {
    // These pointers go into fields_, which must not grow or be replaced afterwards.
    for (const Field& f : fields_) byName_[f.Name] = &f;
    // A single-record file has no headers, so its one record is open from the start. For record
    // files current_ stays null until the first header, and fields or raw bytes before it are
    // refused.
    if (layout.Format == FileFormat::SingleRecord) current_ = &records_[1];
  }

  BuildResult Run(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      ++lineNo_;
      if (!TakeLine(TrimBlanks(line))) return Failed();
    }
    return Assemble();
  }

 private:
  BuildResult Failed() {
    BuildResult r;
    r.Line = lineNo_;
    r.Error = error_;
    return r;
  }

  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }

  bool TakeLine(const std::string& line) {
    if (line.empty() || line[0] == '#') return true;
    if (line[0] == '[') return TakeRecordHeader(line);
    // Splits at the first "=", so a value may hold more of them: "name = a=b" gives the value
    // "a=b".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return Fail("expected \"name = value\"");
    const std::string name = TrimBlanks(line.substr(0, eq));
    const std::string value = TrimBlanks(line.substr(eq + 1));
    if (name.empty()) return Fail("a value without a name");
    if (name[0] == '@') return TakeRaw(name.substr(1), value);
    if (name == "size") return TakeSize(value);
    const auto found = byName_.find(name);
    if (found == byName_.end()) return Fail("unknown field \"" + name + "\" for " + std::string(layout_.Type));
    if (!current_) return Fail("field \"" + name + "\" before the first [record N]");
    if (!current_->Named.insert(name).second) return Fail("field \"" + name + "\" given twice");
    // Checked now so the error names this line; stored after the raw bytes.
    std::vector<uint8_t> scratch(std::max<size_t>(layout_.RecordSize, 1), 0);
    if (!StoreValue(*found->second, Image(scratch), value, error_)) return false;
    current_->Values.push_back({found->second, value, lineNo_});
    return true;
  }

  bool TakeRecordHeader(const std::string& line) {
    if (layout_.Format != FileFormat::Records) return Fail(std::string(layout_.Type) + " has no records");
    // Without the closing bracket inner is left empty, so the test for "record" below refuses the
    // line.
    const std::string inner = line.back() == ']' ? TrimBlanks(line.substr(1, line.size() - 2)) : "";
    if (inner.rfind("record", 0) != 0) return Fail("expected \"[record N]\"");
    const auto n = ParseNumber(inner.substr(6));
    if (!n || *n < 1 || *n > 65535) return Fail("a record number from 1 to 65535 is wanted");
    // The file reaches up to its highest record, so the number alone decides its size. With
    // records of 1016 bytes, 16513 is the last number accepted (16777208 bytes).
    if (static_cast<size_t>(*n) * layout_.RecordSize > LargestFile) return Fail("record number too big");
    if (records_.count(static_cast<size_t>(*n))) return Fail("[record " + std::to_string(*n) + "] given twice");
    // Headers may come in any order. A map does not move its entries when others are added, so the
    // pointer stays good.
    current_ = &records_[static_cast<size_t>(*n)];
    return true;
  }

  bool TakeRaw(const std::string& offsetText, const std::string& value) {
    const auto offset = ParseNumber(offsetText);
    if (!offset || *offset < 0) return Fail("\"@" + offsetText + "\" is not an offset");
    if (!current_) return Fail("raw bytes before the first [record N]");
    RawBytes raw{static_cast<size_t>(*offset), {}};
    std::istringstream hex(value);
    std::string token;
    while (hex >> token) {
      // The prefix makes ParseNumber read hexadecimal, and a sign after it is no digit, so "-1" is
      // refused. At most two digits means the value fits a byte.
      const auto b = ParseNumber("0x" + token);
      if (token.size() > 2 || !b) return Fail("\"" + token + "\" is not a hex byte");
      raw.Bytes.push_back(static_cast<uint8_t>(*b));
    }
    if (raw.Bytes.empty()) return Fail("no bytes after \"@" + offsetText + " =\"");
    const size_t end = raw.Offset + raw.Bytes.size();
    // In a record file, longer raw bytes would run into the next record. A single record may go
    // past its size, which is how bytes after the known record are carried.
    if (layout_.Format == FileFormat::Records && end > layout_.RecordSize)
      return Fail("bytes beyond the record's " + std::to_string(layout_.RecordSize));
    if (end > LargestFile) return Fail("offset too big");
    current_->Raw.push_back(std::move(raw));
    return true;
  }

  bool TakeSize(const std::string& value) {
    const auto n = ParseNumber(value);
    if (!n || *n < 0 || static_cast<size_t>(*n) > LargestFile) return Fail("\"" + value + "\" is not a file size");
    size_ = static_cast<size_t>(*n);
    return true;
  }

  // Later raw bytes win where they overlap earlier ones, and fields win over both. The record
  // grows only for raw bytes past its end: two bytes at 1159 make a record of 1159 bytes 1161
  // long.
  std::vector<uint8_t> BuildRecord(const RecordLines& lines) {
    std::vector<uint8_t> record(layout_.RecordSize, 0);
    for (const RawBytes& raw : lines.Raw) {
      if (raw.Offset + raw.Bytes.size() > record.size()) record.resize(raw.Offset + raw.Bytes.size(), 0);
      std::copy(raw.Bytes.begin(), raw.Bytes.end(), record.begin() + static_cast<long>(raw.Offset));
    }
    std::string ignored;
    // The error can be ignored because TakeLine already stored each value into a scratch record
    // and refused the line if that failed.
    for (const FieldValue& v : lines.Values) StoreValue(*v.Target, Image(record), v.Value, ignored);
    return record;
  }

  BuildResult Assemble() {
    BuildResult result;
    if (layout_.Format == FileFormat::SingleRecord) {
      const auto record = BuildRecord(records_[1]);
      result.Bytes.assign(record.begin(), record.end());
    } else {
      // The highest number sets the length, and numbers left out become zero records. Records 1
      // and 3 of 80 bytes give 240 bytes, with record 3 at 160 and zeros from 80 to 159.
      const size_t count = records_.empty() ? 0 : records_.rbegin()->first;
      result.Bytes.assign(count * layout_.RecordSize, '\0');
      for (const auto& [n, lines] : records_) {
        const auto record = BuildRecord(lines);
        std::copy(record.begin(), record.end(), result.Bytes.begin() + static_cast<long>((n - 1) * layout_.RecordSize));
      }
    }
    // Comes last because it may cut as well as extend: two records of 214 bytes with size = 300
    // leave 86 bytes of the second.
    if (size_) result.Bytes.resize(*size_, '\0');
    result.Ok = true;
    return result;
  }

  const FileLayout& layout_;
  std::vector<Field> fields_;
  std::map<std::string, const Field*> byName_;
  std::map<size_t, RecordLines> records_;
  RecordLines* current_ = nullptr;
  std::optional<size_t> size_;
  size_t lineNo_ = 0;
  std::string error_;
};

}  // namespace

BuildResult BuildRecords(const FileLayout& layout, const std::string& text) { return Builder(layout).Run(text); }
