// The directories the door has looked in are remembered for the run; these
// cases change a directory behind the door's back, as another node or the
// sysop does, between the look that filled the memory and the next one.
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/base/reset_registry.h"
#include "support/kit_fixture.h"

namespace {

namespace fs = std::filesystem;

// Create, Delete and ChDir change something themselves; the other three only look.
enum class Op { Read, Exists, Map, Create, Delete, ChDir };

// The path is given as the door would give it, with either case and with backslashes between
// directories.
struct Look {
  Op What;
  const char* Path;
};

// What the door makes of one look, as text: the file's first line, the
// DOS error, whether it exists, where a path leads (for a file it made).
std::string Do(const Look& look) {
  switch (look.What) {
    case Op::Read: {
      DosTextFile file;
      // An open that fails is told by its DOS error number. An empty file and an empty first line
      // both come out as empty text.
      if (int err = file.OpenRead(look.Path)) return "error " + std::to_string(err);
      return file.ReadLine().value_or("");
    }
    case Op::Exists:
      return DosFileExists(look.Path) ? "there" : "missing";
    case Op::Map:
      return MapDosPath(look.Path);
    case Op::Create: {
      DosTextFile file;
      if (int err = file.Rewrite(look.Path)) return "error " + std::to_string(err);
      file.Write("made");
      file.Close();
      // The path is mapped only after the file is closed, so the answer shows the name under which
      // the new file is found on disk.
      return MapDosPath(look.Path);  // the file it made
    }
    // Here and for ChDir success reads "error 0", as the number is added without a test.
    case Op::Delete:
      return "error " + std::to_string(DosDeleteFile(look.Path));
    case Op::ChDir:
      return "error " + std::to_string(DosChDir(look.Path));
  }
  return "";
}

// The write goes straight to the file system and not through the DOS calls, so nothing tells the
// door's memory of it. The stream is a temporary and closes at the end of the statement, so the
// bytes are in the file before the next look.
void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Before fills the memory, Meanwhile changes the disk, and After is the one look whose text is
// compared. Meanwhile is null where the door makes the change itself; calling it then would throw.
struct StaleCase {
  const char* Title;
  std::vector<Look> Before;                        // what the door looked at first
  std::function<void(const fs::path&)> Meanwhile;  // another node, in the door's directory
  Look After;
  std::string Expected;
};

class DirEntriesTest : public KitTest {
 protected:
  // The node as each case starts from, with nothing remembered of it.
  void FreshNode() {
    // An earlier case may have changed the current directory, and the relative names of the next
    // one must start from the node's own.
    fs::current_path(Dir());
    for (const auto& entry : fs::directory_iterator(Dir())) fs::remove_all(entry.path());
    fs::create_directories(Dir() / "Ra" / "Nodes");
    WriteFile("Ra/Nodes/Config.Ra", "config");
    // These two names differ only in case, so the tests need a file system that tells them apart.
    WriteFile("exact.txt", "lower");
    WriteFile("EXACT.TXT", "upper");
    // The reset comes after the tree is rebuilt, so what was remembered of the previous case's
    // files cannot answer for the new ones.
    ResetKit();
  }
};

// The expected text tells stale answers from fresh ones. Error 2 means the last name is missing,
// error 3 that a directory on the way is. A name that is not found keeps the spelling given, while
// the directories before it take theirs from disk, as in Ra/Nodes/CONFIG.RA.
TEST_F(DirEntriesTest, WhatOthersChangeMeanwhileIsNeverMissed) {
  // No part of this path is spelled as on disk, so each of its three names has to be matched
  // without regard to case.
  const Look readConfig{Op::Read, "RA\\NODES\\CONFIG.RA"};
  const StaleCase cases[] = {
      {"a semaphore another node creates, in another case",
       {{Op::Exists, "NODE2.SEM"}},
       [](const fs::path& d) { Put(d / "node2.sem", ""); },
       {Op::Exists, "NODE2.SEM"},
       "there"},
      {"a semaphore another node creates, in the case asked for",
       {{Op::Exists, "NODE2.SEM"}, {Op::Exists, "EXACT.TXT"}},
       [](const fs::path& d) { Put(d / "NODE2.SEM", ""); },
       {Op::Exists, "NODE2.SEM"},
       "there"},
      {"a semaphore another node removes",
       {{Op::Exists, "EXACT.TXT"}},
       [](const fs::path& d) { fs::remove(d / "EXACT.TXT"); },
       {Op::Exists, "EXACT.TXT"},
       "there"},  // exact.txt is still there, and DOS names have no case
      {"a file deleted meanwhile",
       {readConfig},
       [](const fs::path& d) { fs::remove(d / "Ra" / "Nodes" / "Config.Ra"); },
       readConfig,
       "error 2"},
      {"a file deleted meanwhile, asked whether it is there",
       {readConfig},
       [](const fs::path& d) { fs::remove(d / "Ra" / "Nodes" / "Config.Ra"); },
       {Op::Exists, "RA\\NODES\\CONFIG.RA"},
       "missing"},
      {"a file written anew in another case",
       {readConfig},
       [](const fs::path& d) {
         // The old spelling goes first, so only CONFIG.RA is left. The path asked for matches
         // neither spelling exactly, and an answer from the remembered Config.Ra could not give
         // "new".
         fs::remove(d / "Ra" / "Nodes" / "Config.Ra");
         Put(d / "Ra" / "Nodes" / "CONFIG.RA", "new");
       },
       {Op::Read, "ra\\nodes\\config.ra"},
       "new"},
      {"an exact match that appears beside the case match",
       {readConfig},
       [](const fs::path& d) { Put(d / "Ra" / "Nodes" / "CONFIG.RA", "exact"); },
       readConfig,
       "exact"},
      {"a directory renamed to another case",
       {readConfig},
       [](const fs::path& d) { fs::rename(d / "Ra", d / "RA"); },
       readConfig,
       "config"},
      {"a directory removed: the path is not found",
       {readConfig},
       [](const fs::path& d) { fs::remove_all(d / "Ra" / "Nodes"); },
       readConfig,
       "error 3"},
      {"a directory removed, then made again in another case",
       {readConfig},
       [](const fs::path& d) {
         // All three names come back in a new spelling, so a remembered name at any level would
         // lead nowhere.
         fs::remove_all(d / "Ra");
         fs::create_directories(d / "rA" / "nODES");
         Put(d / "rA" / "nODES" / "conFIG.ra", "again");
       },
       readConfig,
       "again"},
      {"a file created where the case match was deleted keeps the name given",
       {readConfig},
       [](const fs::path& d) { fs::remove(d / "Ra" / "Nodes" / "Config.Ra"); },
       {Op::Create, "RA\\NODES\\CONFIG.RA"},
       "Ra/Nodes/CONFIG.RA"},
      {"a mapped path after the case match was deleted",
       {readConfig},
       [](const fs::path& d) { fs::remove(d / "Ra" / "Nodes" / "Config.Ra"); },
       {Op::Map, "RA\\NODES\\CONFIG.RA"},
       "Ra/Nodes/CONFIG.RA"},
      {"a mapped path after a file appeared in another case",
       {{Op::Map, "RA\\NODES\\NEW.LOG"}},
       [](const fs::path& d) { Put(d / "Ra" / "Nodes" / "New.Log", ""); },
       {Op::Map, "RA\\NODES\\NEW.LOG"},
       "Ra/Nodes/New.Log"},
  };
  for (const StaleCase& c : cases) {
    FreshNode();
    // The answers are dropped; these looks are made only for what they leave remembered.
    for (const Look& look : c.Before) Do(look);
    c.Meanwhile(Dir());
    EXPECT_EQ(Do(c.After), c.Expected) << c.Title;
  }
}

// The changes are the Create, Delete and ChDir looks within Before. After exact.txt is deleted,
// for example, the same name must lead to EXACT.TXT and read "upper", not fail with error 2.
TEST_F(DirEntriesTest, TheDoorsOwnChangesAreSeenAtOnce) {
  const StaleCase cases[] = {
      {"a file the door creates", {{Op::Exists, "NEW.LOG"}, {Op::Create, "New.Log"}}, nullptr, {Op::Map, "NEW.LOG"},
       "New.Log"},
      {"a file the door deletes gives way to the other case",
       {{Op::Read, "exact.txt"}, {Op::Delete, "exact.txt"}},
       nullptr,
       {Op::Read, "exact.txt"},
       "upper"},
      {"a file the door deletes is gone",
       {{Op::Read, "RA\\NODES\\CONFIG.RA"}, {Op::Delete, "ra\\nodes\\config.ra"}},
       nullptr,
       {Op::Exists, "RA\\NODES\\CONFIG.RA"},
       "missing"},
      {"a relative name after a change of directory",
       {{Op::Read, "exact.txt"}, {Op::ChDir, "RA\\NODES"}},
       nullptr,
       {Op::Read, "CONFIG.RA"},
       "config"},
      {"a relative name after a change of directory finds nothing of the old one",
       {{Op::Read, "EXACT.TXT"}, {Op::ChDir, "RA\\NODES"}},
       nullptr,
       {Op::Read, "EXACT.TXT"},
       "error 2"},
  };
  for (const StaleCase& c : cases) {
    FreshNode();
    // Meanwhile is null in all these cases and is not called.
    for (const Look& look : c.Before) Do(look);
    EXPECT_EQ(Do(c.After), c.Expected) << c.Title;
  }
  // The last case ended in RA\NODES, so the current directory is put back before the fixture is
  // torn down.
  fs::current_path(Dir());
}

// A file area of thousands of files is not held but read for each look;
// its names are found all the same, the last as well as the first.
TEST_F(DirEntriesTest, ADirectoryTooLargeToHoldIsReadEachTime) {
  FreshNode();
  fs::create_directories(Dir() / "Area");
  // Each file holds its own number, so the text read proves which file was found.
  for (int i = 0; i < 1500; ++i) Put(Dir() / "Area" / ("file" + std::to_string(i) + ".txt"), std::to_string(i));
  const std::pair<const char*, const char*> looks[] = {
      {"AREA\\FILE0.TXT", "0"},
      {"AREA\\FILE1499.TXT", "1499"},
      {"area\\File750.Txt", "750"},
  };
  for (const auto& [path, first] : looks) EXPECT_EQ(Do({Op::Read, path}), first) << path;
  // The directory has been searched by now, so a new name and then a removed one show that no
  // earlier listing is used.
  Put(Dir() / "Area" / "Late.Txt", "late");
  EXPECT_EQ(Do({Op::Read, "AREA\\LATE.TXT"}), "late");
  fs::remove(Dir() / "Area" / "file1499.txt");
  EXPECT_EQ(Do({Op::Read, "AREA\\FILE1499.TXT"}), "error 2");
}

// A directory named from here and by its full path is one memory: what
// changes in it meanwhile is seen whichever way the next look names it, and
// after the door changes directory a relative name is looked up where it
// now stands.
TEST_F(DirEntriesTest, ADirectoryNamedFromHereAndInFullIsOneMemory) {
  FreshNode();
  const std::string nodes = (Dir() / "Ra" / "Nodes").string();
  EXPECT_EQ(Do({Op::Read, "RA\\NODES\\CONFIG.RA"}), "config");
  fs::remove(Dir() / "Ra" / "Nodes" / "Config.Ra");
  Put(Dir() / "Ra" / "Nodes" / "CONFIG.RA", "new");
  EXPECT_EQ(Do({Op::Read, (nodes + "/config.ra").c_str()}), "new");
  Put(Dir() / "Ra" / "Nodes" / "Node1.Sem", "");
  EXPECT_EQ(Do({Op::Exists, "ra\\nodes\\NODE1.SEM"}), "there");

  ASSERT_EQ(Do({Op::ChDir, nodes.c_str()}), "error 0");
  Put(Dir() / "Ra" / "Nodes" / "Here.Txt", "here");
  EXPECT_EQ(Do({Op::Read, "HERE.TXT"}), "here");
  EXPECT_EQ(Do({Op::Read, "CONFIG.RA"}), "new");
}

}  // namespace
