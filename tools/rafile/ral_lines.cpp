/*
 * Turns the bytes of a numbered-text file into editable lines and such lines back into bytes.
 * ShowRal decodes the whole file and writes a count line, then the texts that carry something.
 * BuildRal goes the other way: it passes each text line to TakeText, which adds to a map ordered
 * by number, and encodes that map only after the last line has passed. The first bad line ends the
 * build, leaving its number and the reason in the BuildResult.
 */
#include "ral_lines.h"

#include <map>
#include <sstream>

#include "texts/ral_file.h"
#include "util/bytes.h"
#include "value_text.h"

using namespace doorkit::internal;

std::string ShowRal(const std::string& bytes) {
  const ConstImage image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::string out = "# ral: a language file of numbered texts\n";
  out += "texts = " + std::to_string(GetWord(image, 0)) + "\n";
  for (const auto& [n, text] : DecodeRal(bytes)) {
    // An empty text without a colour is what a missing number means, so it needs no line. An empty
    // text with colour 14 still shows, as 5 = [14] "", because the colour would be lost otherwise.
    if (text.Text.empty() && text.Attr == 0) continue;
    out += std::to_string(n) + " = ";
    if (text.Attr != 0) out += "[" + std::to_string(text.Attr) + "] ";
    out += ShowText(text.Text) + "\n";
  }
  return out;
}

namespace {

bool Fail(BuildResult& r, size_t line, const std::string& message) {
  r.Line = line;
  r.Error = message;
  return false;
}

bool TakeText(BuildResult& r, size_t lineNo, const std::string& number, std::string value,
              std::map<uint16_t, RalText>& texts) {
  const auto n = ParseNumber(number);
  if (!n || *n < 1 || *n > 65535) return Fail(r, lineNo, "\"" + number + "\" is not a text number (1 to 65535)");
  RalText text;
  // Only an unquoted "[" opens a colour. ShowText puts quotes round a text that itself starts with
  // "[", so such a text reaches ParseText whole.
  if (!value.empty() && value[0] == '[') {
    const size_t close = value.find(']');
    const auto attr = close == std::string::npos ? std::nullopt : ParseNumber(value.substr(1, close - 1));
    if (!attr || *attr < 0 || *attr > 255) return Fail(r, lineNo, "a colour is \"[0]\" to \"[255]\"");
    text.Attr = static_cast<uint8_t>(*attr);
    value = TrimBlanks(value.substr(close + 1));
  }
  std::string error;
  const auto chars = ParseText(value, error);
  if (!chars) return Fail(r, lineNo, error);
  // Counted after parsing, in code page bytes: an accented letter of two UTF-8 bytes, or an escape
  // such as \x07, counts as one.
  if (chars->size() > 255) return Fail(r, lineNo, "a text holds at most 255 characters");
  text.Text = *chars;
  // emplace leaves an existing entry alone and reports false, which is how a repeated number is
  // noticed.
  if (!texts.emplace(static_cast<uint16_t>(*n), text).second)
    return Fail(r, lineNo, "text " + std::to_string(*n) + " given twice");
  return true;
}

}  // namespace

BuildResult BuildRal(const std::string& input) {
  BuildResult result;
  std::map<uint16_t, RalText> texts;
  std::optional<int64_t> count;
  size_t countLine = 0, lineNo = 0;
  std::istringstream in(input);
  std::string raw;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = TrimBlanks(raw);
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    // Fail fills in result and its false is dropped by the comma; result goes back with Ok still
    // false.
    if (eq == std::string::npos) return Fail(result, lineNo, "expected \"number = text\""), result;
    const std::string name = TrimBlanks(line.substr(0, eq));
    const std::string value = TrimBlanks(line.substr(eq + 1));
    if (name == "texts") {
      count = ParseNumber(value);
      if (!count || *count < 0 || *count > 65535) return Fail(result, lineNo, "texts is 0 to 65535"), result;
      countLine = lineNo;
      continue;
    }
    if (!TakeText(result, lineNo, name, value, texts)) return result;
  }
  // Waits until every line is read, since the count may stand before or after the texts. The map
  // is ordered, so its last key is the highest number. With texts = 70 and 69 as the highest text,
  // an empty 70 is added; a text 70 already given stays as it is.
  if (count) {
    if (!texts.empty() && texts.rbegin()->first > *count)
      return Fail(result, countLine, "text " + std::to_string(texts.rbegin()->first) + " is beyond texts = " +
                                         std::to_string(*count)),
             result;
    // The count is the highest number held: an empty last text keeps it.
    if (*count > 0) texts.emplace(static_cast<uint16_t>(*count), RalText{});
  }
  result.Bytes = EncodeRal(texts);
  result.Ok = true;
  return result;
}
