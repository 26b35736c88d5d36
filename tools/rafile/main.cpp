// rafile: shows the host's binary files as "name = value" lines and builds
// them from such lines.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <doorkit/version.h>

#include "layout.h"
#include "platform/dos/whole_file.h"
#include "ral_lines.h"
#include "record_lines.h"

using namespace doorkit::internal;

namespace {

// For mistakes in what the user gave: the command line, the type or a line of input. FileTrouble
// is for a file that cannot be read or written.
constexpr int BadInput = 2;
constexpr int FileTrouble = 1;

// This is a printf format, not plain text: its one %s takes the list of types, and a percent sign
// meant to be printed has to be doubled. As a raw string it keeps its backslashes as they stand.
const char* const HelpText = R"(usage: rafile show FILE [--type TYPE]
       rafile build TYPE FILE < lines
       rafile --help
       rafile --version

show   prints every field rafile knows of a host file as "name = value"
       lines, and the bytes no field names as "@offset = hex bytes" lines
       (only runs that are not zero; offsets in decimal).
build  reads such lines on standard input and writes FILE, every byte no
       line names being zero. On a bad line it prints "line N: ..." and
       exits with 2, writing nothing; an existing FILE is replaced whole.

The type comes from the file name (without regard to case) or --type:
%s
Lines:
  # comment                   blank lines and comments are ignored
  name = value                a field
  @offset = 0A FF 12          raw bytes; in a record, from the record's start
  [record N]                  record N (counted from 1) of a record file
  size = N                    the file's length, when it is not the usual one

In each record the raw bytes are put down first and the fields over them,
so "rafile show" output builds back to the same file.

Values:
  numbers     decimal (-5, 2400) or hexadecimal (0x1F)
  yes/no      for switches (true/false too); other byte values as numbers
  flags       eight marks, flag 1 first: X set, - clear (flags_a = X-X-----)
  texts       the rest of the line, blanks around it dropped, as it stands
              (log_path = C:\RA\RA*N.LOG), or in double quotes, where \"
              and \\ are a quote and a backslash and \xHH any byte
              (macro_1 = " dir /w\x0D"). The upper half of code page 437 is
              written as the Unicode characters a PC screen shows (UTF-8).
              show quotes a text only when it must: empty, with a blank at
              either end, a control code or 255 in it, or starting with a
              quote or "[".

Attribute bytes of exitinfo: attributes bit 3 (8) is an ANSI terminal;
attributes_2 bit 1 (2) is an AVATAR terminal.

.RAL language files take numbered texts instead of fields:
  texts = N                   the number of texts (the highest number)
  68 = [14] YN= Continue?     text 68 in colour 14; the colour is optional
)";

std::string TypeList() {
  std::string list;
  for (const FileLayout* layout : AllLayouts()) {
    std::string line = "  " + std::string(layout->Type);
    // resize pads a short line but also cuts a long one: after the two blanks a type has 10
    // characters before the file name's column, and a file name has 15 before the description. A
    // longer name in a new layout needs wider columns here.
    line.resize(12, ' ');
    line += std::string(layout->FileName);
    line.resize(27, ' ');
    line += std::string(layout->About) + "\n";
    list += line;
  }
  return list;
}

int Help(FILE* to) {
  std::fprintf(to, HelpText, TypeList().c_str());
  // The stream also decides the exit code: help that was asked for goes to stdout and is a
  // success, while help on stderr answers a mistake and gives 2.
  return to == stdout ? 0 : BadInput;
}

// Options and the file may come in either order. A second file name is refused with the help text,
// and of several types the last one counts.
int Show(const std::vector<std::string>& args) {
  std::string path, type;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--type" && i + 1 < args.size()) type = args[++i];
    else if (args[i].rfind("--type=", 0) == 0) type = args[i].substr(7);
    else if (path.empty()) path = args[i];
    else return Help(stderr);
  }
  if (path.empty()) return Help(stderr);
  // A type that is given wins over the file name, so a renamed file can still be shown. An empty
  // one, as in "--type=", counts as not given.
  const FileLayout* layout = type.empty() ? LayoutForFileName(path) : LayoutByType(type);
  if (!layout) {
    std::fprintf(stderr, "rafile: %s: %s; give one with --type (rafile --help lists them)\n", path.c_str(),
                 type.empty() ? "no type known for this file name" : ("unknown type " + type).c_str());
    return BadInput;
  }
  std::string error;
  const auto bytes = ReadWholeFile(path, error);
  if (!bytes) {
    std::fprintf(stderr, "rafile: cannot read %s: %s\n", path.c_str(), error.c_str());
    return FileTrouble;
  }
  // Only language files have a form of their own; single records and record files both go to
  // ShowRecords, which is handed the layout to tell them apart.
  const std::string out = layout->Format == FileFormat::Ral ? ShowRal(*bytes) : ShowRecords(*layout, *bytes);
  // Written by its length, so the output would not stop at a zero byte.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int Build(const std::vector<std::string>& args) {
  if (args.size() != 2) return Help(stderr);
  // Unlike show, build never takes the type from the file name; it has to be named.
  const FileLayout* layout = LayoutByType(args[0]);
  if (!layout) {
    std::fprintf(stderr, "rafile: unknown type %s (rafile --help lists them)\n", args[0].c_str());
    return BadInput;
  }
  // The whole input is read and built in memory before the file is touched. This order is what
  // keeps the promise that a bad line writes nothing and leaves an existing file as it was.
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  const BuildResult result = layout->Format == FileFormat::Ral ? BuildRal(input) : BuildRecords(*layout, input);
  if (!result.Ok) {
    // The message starts with the line number and not with the program's name, the form the help
    // text promises.
    std::fprintf(stderr, "line %zu: %s\n", result.Line, result.Error.c_str());
    return BadInput;
  }
  std::string error;
  // Reached only with a complete result; a failure here is trouble with the file and not with the
  // input, hence the other exit code.
  if (!ReplaceFileWhole(args[1], result.Bytes, error)) {
    std::fprintf(stderr, "rafile: cannot write %s: %s\n", args[1].c_str(), error.c_str());
    return FileTrouble;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // This check must stay ahead of the next lines, since args[0] and begin() + 1 need at least one
  // argument.
  if (args.empty()) return Help(stderr);
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Anything after a help word is ignored.
  if (command == "--help" || command == "-h" || command == "help") return Help(stdout);
  // The tools come with the kit and carry its version.
  if (command == "--version") {
    std::printf("rafile %s\n", doorkit::CompiledVersion.Text);
    return 0;
  }
  if (command == "show") return Show(rest);
  if (command == "build") return Build(rest);
  // The command is named first, then the help text follows on stderr and gives exit code 2.
  std::fprintf(stderr, "rafile: unknown command %s\n", command.c_str());
  return Help(stderr);
}
