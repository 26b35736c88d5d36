// The node monitor's frames: each of the door's frames read back as sent,
// and a table of malformed ones that each make the reader fail or the
// payload's decoder refuse it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/monitor/monitor_client.h"
#include "platform/monitor/monitor_protocol.h"

namespace {

// Checks the monitor's wire format from both ends. Frames built by the Encode functions, or by
// hand as a header and payload, go through a MonitorFrameReader, which cuts the byte stream into
// frames, and then through the decoder for their type. The reader judges type, reserved byte and
// length, while the decoders judge what a payload says, so the malformed cases pass if either one
// objects. Payload tables for the door's frames skip the reader and call the decoders directly.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Four bytes: type, reserved, then the length with its low byte first, so 258 (0x0102) goes out as
// 02 01. The length is whatever the caller claims and need not match the payload that follows.
std::string Header(uint8_t type, size_t length, uint8_t reserved = 0) {
  return std::string{static_cast<char>(type), static_cast<char>(reserved), static_cast<char>(length & 0xFF),
                     static_cast<char>(length >> 8)};
}

// Refused: the reader fails, or a frame it hands out does not decode.
bool DoorRefuses(const std::string& bytes) {
  MonitorFrameReader reader(MonitorFrameReader::Side::Door);
  reader.Append(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  // A frame still waiting for its bytes counts as not refused: Next gives nothing and Failed stays
  // false.
  while (auto f = reader.Next()) {
    if (f->Type == MonitorFrameType::Attach && !DecodeAttach(f->Payload)) return true;
    if (f->Type == MonitorFrameType::Keys && !DecodeKeys(f->Payload)) return true;
  }
  return reader.Failed();
}

// The reader belongs to the caller, who can still ask it Failed() after the frames are taken.
std::vector<MonitorFrame> ReadAll(MonitorFrameReader& reader, const std::string& bytes) {
  reader.Append(Bytes(bytes));
  std::vector<MonitorFrame> frames;
  while (auto f = reader.Next()) frames.push_back(*f);
  return frames;
}

TEST(MonitorProtocol, FramesReadBackAsSentEvenOneByteAtATime) {
  MonitorScreen screen;
  // The cursor counts from 1 and Rows from 0, so row 25 here and row 24 below are both the last
  // line.
  screen.CurX = 80;
  screen.CurY = 25;
  // Four different bytes, so that a swapped byte order would show.
  screen.Bells = 0x01020304;
  screen.Rows = {0, 24};
  // Cells holds only the carried rows, one after another in the order of Rows: two rows here, not
  // a whole screen.
  screen.Cells.assign(2 * ScreenCols, Cell{0xDB, 0x1F});
  const std::string bytes =
      EncodeHello({MonitorProtocolVersion, MonitorRole::Watches, {3, "J\x81rgen", "QuizDoor", 42, "/srv/bbs/node3"}}) +
      EncodeScreen(screen) + EncodeRole(MonitorRole::Drives) + EncodeEnd();
  MonitorFrameReader reader(MonitorFrameReader::Side::Monitor);
  std::vector<MonitorFrame> frames;
  for (char c : bytes) {
    // One byte per Append splits every header and payload at each possible point; Next must hold
    // back until a frame is complete.
    reader.Append(std::vector<uint8_t>{static_cast<uint8_t>(c)});
    while (auto f = reader.Next()) frames.push_back(*f);
  }
  ASSERT_FALSE(reader.Failed());
  ASSERT_EQ(frames.size(), 4u);
  const auto hello = DecodeHello(frames[0].Payload);
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->Role, MonitorRole::Watches);
  EXPECT_EQ(hello->Info.Node, 3);
  EXPECT_EQ(hello->Info.Caller, "J\x81rgen");
  EXPECT_EQ(hello->Info.Door, "QuizDoor");
  EXPECT_EQ(hello->Info.MinutesLeft, 42);
  EXPECT_EQ(hello->Info.Place, "/srv/bbs/node3");
  const auto back = DecodeScreen(frames[1].Payload);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Rows, screen.Rows);
  EXPECT_EQ(back->Bells, screen.Bells);
  EXPECT_EQ(back->Cells, screen.Cells);
  EXPECT_EQ(DecodeRole(frames[2].Payload), MonitorRole::Drives);
  EXPECT_EQ(frames[3].Type, MonitorFrameType::End);
}

TEST(MonitorProtocol, AScreenFrameChangesOnlyTheRowsItCarries) {
  LocalScreen screen;
  screen.Cells.fill(Cell{'x', 7});
  MonitorScreen frame;
  frame.CurX = 5;
  frame.CurY = 7;
  // Row 6 counted from 0 is the line the cursor's CurY of 7 names; row 5, just above it, must keep
  // its 'x'.
  frame.Rows = {6};
  frame.Cells.assign(ScreenCols, Cell{'y', 0x4E});
  ApplyMonitorScreen(frame, screen);
  EXPECT_EQ(screen.Cells[6 * ScreenCols + 3], (Cell{'y', 0x4E}));
  EXPECT_EQ(screen.Cells[5 * ScreenCols + 3], (Cell{'x', 7}));
  EXPECT_EQ(screen.CurX, 5);
  EXPECT_EQ(screen.CurY, 7);
}

// Where the door runs came with version 2: a Hello of version 1 has none,
// and reads back as it was sent, as does a Hello of this version; a path
// longer than the field keeps its end, which tells doors apart.
TEST(MonitorProtocol, TheHelloCarriesWhereTheDoorRunsFromVersionTwoOn) {
  struct Case {
    const char* What;
    uint8_t Version;
    std::string Place, Read;
  };
  // 5 + 300 + 6 = 311 characters. The expected text is "..." plus the last MonitorMaxPlaceBytes -
  // 3 of them, which fills the field exactly.
  const std::string deep = "/srv/" + std::string(300, 'd') + "/node7";
  const std::vector<Case> cases = {
      {"version 1: no place", MonitorFirstVersion, "/srv/bbs/node1", ""},
      {"this version", MonitorProtocolVersion, "/srv/bbs/node1", "/srv/bbs/node1"},
      {"this version, no place known", MonitorProtocolVersion, "", ""},
      {"a place longer than the field", MonitorProtocolVersion, deep,
       "..." + deep.substr(deep.size() - (MonitorMaxPlaceBytes - 3))},
  };
  for (const Case& c : cases) {
    const std::string frame = EncodeHello({c.Version, MonitorRole::Lists, {1, "Sam", "QuizDoor", 5, c.Place}});
    MonitorFrameReader reader(MonitorFrameReader::Side::Monitor);
    const auto frames = ReadAll(reader, frame);
    ASSERT_EQ(frames.size(), 1u) << c.What;
    const auto hello = DecodeHello(frames[0].Payload);
    ASSERT_TRUE(hello) << c.What;
    EXPECT_EQ(hello->Version, c.Version) << c.What;
    EXPECT_EQ(hello->Info.Place, c.Read) << c.What;
    EXPECT_EQ(hello->Info.Door, "QuizDoor") << c.What;
    // This tests the place put in, so the version 1 case is compared too: its decoded Version
    // makes EncodeHello leave the place out again.
    if (c.Place.size() <= MonitorMaxPlaceBytes) {
      EXPECT_EQ(EncodeHello(*hello), frame) << c.What << ": read back as sent";
    }
  }
}

// What a monitor may send the door, wrong in one way each. Every one must
// fail the reader or be refused by its decoder; then the door closes that
// connection (the server's tests show it is that one alone).
TEST(MonitorProtocol, MalformedMonitorFramesAreRefused) {
  struct Case {
    const char* What;
    std::string Bytes;
  };
  // One good key press, two bytes long (character, then scan code), put after each malformed frame
  // below.
  const std::string keys = EncodeKeys(std::vector<BiosKey>{{'a', 30}});
  const std::vector<Case> cases = {
      {"a type the door never gets", Header(3, 0)},
      {"a type nobody knows", Header(99, 0)},
      {"the reserved byte set", Header(17, 2, 1) + "a\x1E"},
      {"an attach too long", Header(16, 3) + "\x01\x01\x01"},
      {"an attach too short", Header(16, 1) + "\x01"},
      {"keys of an odd length", Header(17, 3) + "abc"},
      {"keys beyond the bound", Header(17, 258) + std::string(258, 'a')},
      {"no keys at all", Header(17, 0)},
      {"a detach with a payload", Header(18, 1) + "x"},
      {"the largest length there is", Header(17, 0xFFFF)},
  };
  // With the largest length, the bytes that follow never fill the frame, so the reader has to fail
  // on the header alone instead of waiting for more.
  for (const Case& c : cases) EXPECT_TRUE(DoorRefuses(c.Bytes + keys)) << c.What;
  // Type and length are right here, so only DecodeAttach can object, to the second byte being 2.
  EXPECT_TRUE(DoorRefuses(Header(16, 2) + "\x01\x02")) << "an attach that is neither a list nor an attach";
  // The counter-check: without it, a reader that refused everything would pass this test.
  EXPECT_FALSE(DoorRefuses(EncodeAttach({MonitorProtocolVersion, true}) + keys + EncodeDetach()));
}

TEST(MonitorProtocol, MalformedDoorFramesAreRefused) {
  struct Case {
    const char* What;
    std::string Payload;
  };
  // Two bytes for each cell of one row.
  const std::string row(2 * ScreenCols, 'a');
  // A screen payload is the cursor's column and row, four bytes of bell count, then for each row
  // its number and its cells. Strings holding a zero byte are given their length, as they would
  // otherwise end at that byte. Row numbers must rise and stay below 25 (0x19).
  const std::vector<Case> screens = {
      {"the cursor in column 0", std::string("\x00\x01", 2) + std::string(4, '\0')},
      {"the cursor below row 25", std::string("\x01\x1A", 2) + std::string(4, '\0')},
      {"a row cut short", std::string("\x01\x01", 2) + std::string(4, '\0') + "\x01" + row.substr(1)},
      {"row 25 counted from 0 as 25", std::string("\x01\x01", 2) + std::string(4, '\0') + "\x19" + row},
      {"a row twice", std::string("\x01\x01", 2) + std::string(4, '\0') + "\x02" + row + "\x02" + row},
      {"rows out of order", std::string("\x01\x01", 2) + std::string(4, '\0') + "\x03" + row + "\x02" + row},
  };
  for (const Case& c : screens) EXPECT_FALSE(DecodeScreen(Bytes(c.Payload))) << c.What;
  // The version comes first, then the role, four bytes of numbers, and the caller's and door's
  // names, each after a length byte; version 2 adds the place in the same way. So 05 before "/srv"
  // promises one byte more than there is, and 01 before "/x" leaves one over.
  const std::vector<Case> hellos = {
      {"a role nobody knows", std::string("\x01\x07\x01\x00\x01\x00\x00\x00", 8)},
      {"a name running past the end", std::string("\x01\x01\x01\x00\x01\x00\x09\x41\x00", 9)},
      {"bytes after the door's name", std::string("\x01\x01\x01\x00\x01\x00\x00\x00\x41", 9)},
      {"this version's hello without its place", std::string("\x02\x01\x01\x00\x01\x00\x00\x00", 8)},
      {"a place running past the end", std::string("\x02\x01\x01\x00\x01\x00\x00\x00\x05/srv", 13)},
      {"bytes after the place", std::string("\x02\x01\x01\x00\x01\x00\x00\x00\x01/x", 11)},
  };
  for (const Case& c : hellos) EXPECT_FALSE(DecodeHello(Bytes(c.Payload))) << c.What;
  EXPECT_FALSE(DecodeRole(Bytes(std::string(1, '\0'))));
  MonitorFrameReader reader(MonitorFrameReader::Side::Monitor);
  // One byte more than 25 rows need, and no payload is sent: the length alone must fail the
  // reader. MonitorHeaderBytes comes off because the length field counts only the payload.
  ReadAll(reader, Header(3, MonitorScreenFrameBytes(ScreenRows) - MonitorHeaderBytes + 1));
  EXPECT_TRUE(reader.Failed()) << "a screen frame beyond 25 rows";
}

}  // namespace
