/*
 * Builds on disk, in a fresh temporary directory, the shared system files and one directory per
 * node that a door run needs, and works out what those files should hold afterwards. The
 * constructor writes everything and keeps the starting USERON.BBS and EXITINFO.BBS bytes in
 * memory, so expected results come from those copies and not from files the doors have changed.
 * Door() then points a process at one node directory, and the destructor deletes the whole tree,
 * so doors must have ended before the system goes.
 */
#include "e2e/nodes_system.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/quiz_node.h"
#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "session/session.h"
#include "session/user_on.h"
#include "support/host_lines.h"
#include "texts/language.h"
#include "texts/ral_file.h"
#include "util/bytes.h"

namespace fs = std::filesystem;

namespace {

// A view of the string's own bytes, not a copy: it is valid only while the string lives and keeps
// its size.
Image Of(std::string& s) { return Image(reinterpret_cast<uint8_t*>(s.data()), s.size()); }

std::string Config() {
  return BuildHostFile("config", FieldLine("version", 0x0202) + TextLine("system_path", "C:\\") +
                                     TextLine("log_path", "C:\\RA.LOG") +  // one log for every node
                                     FieldLine("multi_node", 1) + FieldLine("display_file_commands", 1));
}

std::string LanguageRecord() {
  return BuildHostFile("language", RecordLine(1) + TextLine("name", "English") +
                                       TextLine("ral_path", "C:\\ENGLISH.RAL"));
}

// Bytes of the BBS's own from an offset to the end of a record, different
// for each node, that the door must carry through.
std::string OwnBytes(size_t from, size_t size, int seed) {
  // Values wrap at 256: seed 6 at offset 2300 gives 2306, stored as byte 2. A shifted or swapped
  // record therefore shows up in a comparison.
  std::string bytes;
  for (size_t i = from; i < size; ++i) bytes += static_cast<char>(seed + i);
  return RawLine(from, bytes);
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// A final CR LF adds no empty line, but a blank line inside is kept: "A\r\n\r\nB" gives "A", ""
// and "B".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

NodesSystem::NodesSystem(int nodes) : nodes_(nodes) {
  // mkdtemp fills in the X's in place, so this must be a writable array.
  char tmpl[] = "/tmp/qn-XXXXXX";
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
  dir_ = tmpl;
  Write("CONFIG.RA", Config());
  Write("MODEM.RA", std::string(ModemConfigSize, '\0'));
  Write("LANGUAGE.RA", LanguageRecord());
  Write("ENGLISH.RAL", EncodeRal({{1, {0, "Y Yes"}}, {2, {0, "N No"}}}));
  Write("RESULT.TXT", "");
  std::vector<std::string> quiz = StandardQuiz("11");
  quiz[37] = "C:\\RESULT.TXT";  // one result file for every node
  std::string quizText;
  for (const auto& l : quiz) quizText += l + "\r\n";
  const std::string screen = "\x1b[2JQUIZ SCREEN\r\n\x18/bin/true|Good luck.\r\n";
  for (int n = 1; n <= nodes; ++n) {
    // USERON.BBS as the BBS keeps it: the node's caller without handle and
    // city yet, and bytes of the BBS's own that must stay.
    const std::string rec = BuildHostFile(
        "useron", RecordLine(1) + OwnBytes(114, UserOnRecordSize, n) + TextLine("user_name", CallerName(n)) +
                      FieldLine("line", n) + FieldLine("status", n % 5) +
                      TextLine("status_text", "status " + std::to_string(n)));
    // Appended in node order, so node n's record starts at (n - 1) * UserOnRecordSize, where
    // UserOnAfter looks for it.
    userOn_ += rec;

    const std::string node = NodeDir(n);
    fs::create_directory(node);
    const std::string xi = BuildHostFile(
        "exitinfo", OwnBytes(2300, Xi::Size, n * 3) + FieldLine("baud_rate", 38400) +
                        TextLine("user_name", CallerName(n)) + TextLine("location", "City " + std::to_string(n)) +
                        TextLine("handle", Handle(n)) + FieldLine("attributes", 0x08) +
                        FieldLine("screen_length", 24) + FieldLine("language", 1) + FieldLine("time_left", 30 + n) +
                        FieldLine("minutes_used", n) + TextLine("time_stamp", "--:--") + FieldLine("status_page", 1));
    // The "--:--" time stamp is no valid time, so digits there later prove the door wrote the file
    // back.
    exitInfo_.push_back(xi);
    std::ofstream(node + "/EXITINFO.BBS", std::ios::binary) << xi;
    std::ofstream(node + "/DORINFO1.DEF", std::ios::binary)
        << "QUIZ TEST BBS\r\nSYSOP\r\nSMITH\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\n";
    std::ofstream(node + "/QUIZ.CFG", std::ios::binary) << quizText;
    std::ofstream(node + "/QUIZ.ANS", std::ios::binary) << screen;
    fs::create_symlink(BuildDir() + "/quizdoor", node + "/quizdoor");
  }
  Write("USERON.BBS", userOn_);
}

NodesSystem::~NodesSystem() {
  // With an error code remove_all does not throw out of the destructor; it removes the quizdoor
  // links, not the program they point to.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string NodesSystem::NodeDir(int node) const { return dir_ + "/node" + TwoDigits(node); }

// A file that does not exist reads as "", so a log never created counts as no lines.
std::string NodesSystem::Read(const std::string& path) const {
  std::ifstream in(dir_ + "/" + path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void NodesSystem::Write(const std::string& path, const std::string& bytes) const {
  std::ofstream(dir_ + "/" + path, std::ios::binary) << bytes;
}

std::string NodesSystem::CallerName(int node) const { return "Caller Number " + std::to_string(node); }
std::string NodesSystem::Handle(int node) const { return "Handle" + std::to_string(node); }

std::string NodesSystem::UserOnAfter(int node) const {
  // Works on a copy, so the starting records stay as they were.
  std::string rec = userOn_.substr(static_cast<size_t>(node - 1) * UserOnRecordSize, UserOnRecordSize);
  SetString(Of(rec), Uo::Handle, 35, Handle(node));
  SetString(Of(rec), Uo::City, 25, "City " + std::to_string(node));
  return rec;
}

std::unique_ptr<DoorProcess> NodesSystem::Door(int node) const {
  const std::string dir = NodeDir(node);
  auto door = std::make_unique<DoorProcess>(dir, dir + "/quizdoor");
  door->Env["DOS_DRIVE_C"] = dir_;
  door->Env["RA"] = dir_;
  return door;
}
