// The sysop's keyboard: characters and extended keys into the local buffer,
// sysop commands and status pages that never reach GetKey, and the order in
// which GetKey serves the two sides.
#include "input/key_fixture.h"
#include "supervise/sysop_commands.h"
#include "texts/display_file.h"

namespace {

class LocalKeys : public KeyTest {};

TEST_F(LocalKeys, CharactersAndExtendedKeysReachGetKey) {
  Local();
  BiosPushKey('a');
  BiosPushKey(0, 46);  // Alt-C has no command
  BiosPushKey(0, 72);  // Up with an empty table is an ordinary extended key
  EXPECT_EQ(DrainKeys(), "a" + Ext(46) + Ext(72));
  EXPECT_TRUE(Keys.LastKeyLocal);
}

TEST_F(LocalKeys, FunctionKeysNeverReachGetKey) {
  Local();
  for (uint8_t scan = 59; scan <= 68; ++scan) BiosPushKey(0, scan);
  BiosPushKey('x');
  EXPECT_EQ(DrainKeys(), "x");
}

TEST_F(LocalKeys, FunctionKeysNeverStartACommandEvenWithAnEntry) {
  static int runs;
  runs = 0;
  Local();
  for (uint8_t scan = 59; scan <= 68; ++scan) Keys.SysopKeys[scan] = {[](uint8_t) { ++runs; }};
  for (uint8_t scan = 59; scan <= 68; ++scan) BiosPushKey(0, scan);
  EXPECT_EQ(DrainKeys(), "");
  EXPECT_EQ(runs, 2);  // F8 and F9 are looked up in the table; the others only switch pages
}

TEST_F(LocalKeys, TheKitTableHoldsTheSysopCommands) {
  InstallSysopKeys();
  const std::pair<uint8_t, SysopKeyBinding> expected[] = {
      {16, {Plain<QuitToBBS>}}, {24, {Plain<PagingOptions>}}, {31, {Plain<ChangeSecurity>}},
      {34, {Plain<LineNoise>}}, {35, {Plain<HangUp>}},        {36, {Plain<ShellToDos>}},
      {38, {Plain<LockOut>}},   {49, {Plain<ToggleSysopNext>}}, {72, {Plain<TimeUp>}},
      {80, {Plain<TimeDown>}},  {104, {RunMacro, 1}},          {113, {RunMacro, 10}}};
  for (auto [scan, command] : expected) EXPECT_EQ(Keys.SysopKeys[scan], command) << int(scan);
  int filled = 0;
  for (const SysopKeyBinding& c : Keys.SysopKeys) filled += static_cast<bool>(c);
  EXPECT_EQ(filled, 20);
  EXPECT_FALSE(Keys.SysopKeys[46]);  // Alt-C
  EXPECT_FALSE(Keys.SysopKeys[59]);  // F1
}

// A command runs nested in the poll: a second sysop key pressed meanwhile is
// buffered like any key, and the hot keys of an interrupted display are
// out of force while it runs.
struct NestedCommand {
  static inline int LockOuts = 0;
  static inline std::string HotKeysSeen;
  static inline bool EnabledInside = true;
  static void Shell() {
    HotKeysSeen = Display.HotKeys;
    EnabledInside = Keys.SysopKeysEnabled;
    BiosPushKey(0, 38);  // Alt-L
    KeyReady();
  }
  static void LockOut() { ++LockOuts; }
};

TEST_F(LocalKeys, SysopKeyInsideARunningCommandIsBufferedNotStarted) {
  Local();
  NestedCommand::LockOuts = 0;
  Keys.SysopKeys[36] = {Plain<NestedCommand::Shell>};
  Keys.SysopKeys[38] = {Plain<NestedCommand::LockOut>};
  Display.HotKeys = "sS";
  BiosPushKey(0, 36);  // Alt-J
  KeyReady();
  EXPECT_EQ(NestedCommand::LockOuts, 0);
  EXPECT_EQ(NestedCommand::HotKeysSeen, "");
  EXPECT_FALSE(NestedCommand::EnabledInside);
  EXPECT_EQ(Display.HotKeys, "sS");
  EXPECT_TRUE(Keys.SysopKeysEnabled);
  EXPECT_EQ(DrainKeys(), Ext(38));
  BiosPushKey(0, 38);  // pressed again outside any command, it runs
  KeyReady();
  EXPECT_EQ(NestedCommand::LockOuts, 1);
}

TEST_F(LocalKeys, LocalKeysFirstButACallersScanCodeFollowsItsNul) {
  Local();
  Keys.LocalBuffer = "ab";
  Keys.RemoteBuffer = Ext(72);
  std::string got;
  std::string from;
  for (int i = 0; i < 4; ++i) {
    got += GetKey();
    from += Keys.LastKeyLocal ? 'L' : 'R';
  }
  EXPECT_EQ(got, "ab" + Ext(72));
  EXPECT_EQ(from, "LLRR");
}

TEST_F(LocalKeys, CallersScanCodeComesBeforeLocalKeysTypedAfterItsNul) {
  Local();
  Keys.RemoteBuffer = Ext(80) + "r";
  EXPECT_EQ(GetKey(), '\0');
  BiosPushKey('x');
  EXPECT_EQ(GetKey(), 80);
  EXPECT_FALSE(Keys.LastKeyLocal);
  EXPECT_EQ(GetKey(), 'x');
  EXPECT_EQ(GetKey(), 'r');
}

TEST_F(LocalKeys, FullLocalBufferLeavesKeysInTheKeyboard) {
  Local();
  for (int i = 0; i < 260; ++i) BiosPushKey('k');
  for (int i = 0; i < 260; ++i) KeyReady();
  EXPECT_EQ(Keys.LocalBuffer.size(), KeyBufferLimit);
  EXPECT_TRUE(BiosKeyWaiting());
  GetKey();
  KeyReady();
  EXPECT_EQ(Keys.LocalBuffer.size(), KeyBufferLimit);
  EXPECT_EQ(DrainKeys().size(), 259u);
}

TEST_F(LocalKeys, GetKeyInSkipsEveryOtherKeyIncludingExtendedOnes) {
  Local();
  BiosPushKey('a');
  BiosPushKey(0, 72);
  BiosPushKey(0, 'Y');  // a scan code that looks like an allowed letter
  BiosPushKey('y');
  BiosPushKey('N');
  BiosPushKey('Y');
  EXPECT_EQ(GetKeyIn("YN"), 'N');
  EXPECT_EQ(GetKey(), 'Y');
}

TEST_F(LocalKeys, GetKeyInTakesExtendedKeysWhenNulIsAllowed) {
  Local();
  BiosPushKey(0, 72);
  BiosPushKey('q');
  EXPECT_EQ(GetKeyIn(std::string("\0\r", 2)), '\0');
  EXPECT_EQ(GetKey(), 'q');  // the scan code went with it
}

TEST_F(LocalKeys, FlushKeysDropsWhatIsWaiting) {
  Local();
  BiosPushKey('a');
  BiosPushKey(0, 46);
  Keys.RemoteBuffer = "zz";
  FlushKeys();
  EXPECT_FALSE(KeyReady());
  EXPECT_TRUE(Keys.LocalBuffer.empty());
  EXPECT_TRUE(Keys.RemoteBuffer.empty());
}

TEST_F(LocalKeys, BeforeTheSessionOpensTheKeyboardIsAllThereIs) {
  Keys.SysopKeys[72] = {[](uint8_t) { FAIL() << "no sysop command before the session"; }};
  Keys.RemoteBuffer = "r";
  EXPECT_FALSE(KeyReady());  // the remote buffer is not looked at
  BiosPushKey(0, 72);
  BiosPushKey('a');
  EXPECT_TRUE(KeyReady());
  EXPECT_EQ(GetKey(), '\0');
  EXPECT_TRUE(KeyReady());  // its scan code is still to come
  EXPECT_EQ(GetKey(), 72);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_FALSE(KeyReady());
}

}  // namespace
