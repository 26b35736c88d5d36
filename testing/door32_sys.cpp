/*
 * Builds the text of a drop file from its fields: eleven values in a fixed order, each followed by
 * lineEnd, so the last line is ended too.
 */
#include "testing/door32_sys.h"

namespace doorkit::testing {

std::string Door32Text(const Door32Fields& f, const std::string& lineEnd) {
  std::string text;
  for (const std::string& line :
       {std::to_string(f.CommType), std::to_string(f.Socket), std::to_string(f.Baud), f.BbsName,
        std::to_string(f.UserRecord), f.RealName, f.Alias, std::to_string(f.Security), std::to_string(f.TimeLeft),
        std::to_string(f.Emulation), std::to_string(f.Node)})
    text += line + lineEnd;
  return text;
}

}  // namespace doorkit::testing
