#include "support/ra_node.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "session/exit_info_fields.h"
#include "session/host_config.h"
#include "texts/language.h"
#include "texts/ral_file.h"
#include "util/bytes.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t UserOnSize = 214;
// A BBS may write a longer EXITINFO.BBS than the door knows; the tail must
// survive the write-back.
const std::string ExitInfoTail = "tail the door must keep";

std::string ConfigRa() {
  std::string img(HostConfigSize, '\0');
  Image cfg(reinterpret_cast<uint8_t*>(img.data()), img.size());
  SetWord(cfg, Cfg::Version, 0x0202);
  SetString(cfg, Cfg::SysPath, 60, "C:\\");
  SetString(cfg, Cfg::LogFileName, 60, "C:\\ra*n.log");
  SetByte(cfg, Cfg::MultiLine, 1);
  SetByte(cfg, Cfg::StatusFg, 0);
  SetByte(cfg, Cfg::StatusBg, 3);
  SetByte(cfg, Cfg::HighlightFg, 14);
  SetByte(cfg, Cfg::HighlightBg, 3);
  return img;
}

std::string ExitInfoBbs(const NodeCaller& c) {
  std::string img(Xi::Size, '\0');
  Image xi(reinterpret_cast<uint8_t*>(img.data()), img.size());
  SetWord(xi, Xi::Baud, c.Baud);
  SetLongint(xi, Xi::TotalCalls, 1234);
  SetString(xi, Xi::UserName, 35, c.Name);
  SetString(xi, Xi::Location, 25, "Springfield");
  SetString(xi, Xi::Handle, 35, c.Handle);
  SetByte(xi, Xi::Attribute, static_cast<uint8_t>((c.Ansi ? 0x08 : 0) | 0x02));
  SetByte(xi, Xi::Attribute2, c.Avatar ? 0x02 : 0);
  SetWord(xi, Xi::Security, 100);
  SetWord(xi, Xi::ScreenLength, 24);
  SetByte(xi, Xi::Language, 1);
  SetByte(xi, Xi::DateFormat, 1);
  SetWord(xi, Xi::TimeLeft, c.TimeLeft);
  SetString(xi, Xi::TimeStamp, 5, "--:--");  // no time of day looks like this
  SetByte(xi, Xi::StatusPage, c.StatusPage);
  return img + ExitInfoTail;
}

// Language 1, English, from C:\ENGLISH.RAL; the texts the door needs and
// does not find there have built-in defaults.
std::string LanguageRa() {
  std::string rec(LanguageRecordSize, '\0');
  Image r(reinterpret_cast<uint8_t*>(rec.data()), rec.size());
  SetString(r, 0, 20, "English");
  SetString(r, 22, 60, "C:\\ENGLISH.RAL");
  return rec;
}

std::string UserOnRecord(const std::string& name, const std::string& handle, uint8_t node) {
  std::string rec(UserOnSize, '\0');
  Image r(reinterpret_cast<uint8_t*>(rec.data()), rec.size());
  SetString(r, 0, 35, name);
  SetString(r, 36, 35, handle);
  SetByte(r, 72, node);
  return rec;
}
}  // namespace

RaNode::RaNode(const NodeCaller& caller, const std::string& program) {
  char tmpl[] = "/tmp/qz-XXXXXX";  // short: the paths go into 60-character fields
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
  dir_ = tmpl;
  WriteFile("CONFIG.RA", ConfigRa());
  WriteFile("MODEM.RA", std::string(ModemConfigSize, '\0'));
  WriteFile("LANGUAGE.RA", LanguageRa());
  WriteFile("ENGLISH.RAL", EncodeRal({{1, {0, "Y Yes"}}, {2, {0, "N No"}}}));
  exitInfo_ = ExitInfoBbs(caller);
  WriteFile("EXITINFO.BBS", exitInfo_);
  WriteFile("DORINFO1.DEF",
            "QUIZ TEST BBS\r\nSYSOP\r\nSMITH\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJOHN\r\nSMITH\r\n"
            "SPRINGFIELD\r\n1\r\n100\r\n60\r\n-1\r\n");
  WriteFile("USERON.BBS", UserOnRecord("Sysop", "Sysop", 1) + UserOnRecord("Someone Else", "", 2) +
                              UserOnRecord(caller.Name, caller.Handle, Node));
  link_ = dir_ + "/" + fs::path(program).filename().string();
  fs::create_symlink(program, link_);
}

RaNode::~RaNode() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void RaNode::WriteFile(const std::string& name, const std::string& bytes) const {
  // Closed on exec: a door started meanwhile from another thread must not
  // keep the file open for writing (a program file so held cannot run).
  const int fd = open((dir_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + name);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
}

std::string RaNode::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool RaNode::Has(const std::string& name) const { return fs::exists(dir_ + "/" + name); }

void RaNode::Remove(const std::string& name) const { fs::remove(dir_ + "/" + name); }

bool RaNode::ExitInfoWrittenBack() const {
  std::string xi = ExitInfo();
  return xi.size() > Xi::TimeStamp + 5 && std::regex_match(xi.substr(Xi::TimeStamp + 1, 5), std::regex(R"(\d\d:\d\d)"));
}

std::vector<std::string> RaNode::LogLines() const {
  std::vector<std::string> lines;
  std::string log = ReadFile(LogName());
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find("\r\n", at);
    if (end == std::string::npos) end = log.size();
    lines.push_back(log.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::unique_ptr<DoorProcess> RaNode::Door() const {
  auto door = std::make_unique<DoorProcess>(dir_, link_);
  door->Env["DOS_DRIVE_C"] = dir_;
  return door;
}
