#pragma once
// Offsets of the EXITINFO.BBS fields the door uses (2363 bytes in all).
// Bytes at other offsets are carried through unchanged.
#include <cstddef>

namespace doorkit::internal {

namespace Xi {
constexpr size_t Size = 2363;
constexpr size_t Baud = 0;              // word; 0 is a local session
constexpr size_t TotalCalls = 2;        // longint
constexpr size_t LastCaller = 6;        // string[35]
constexpr size_t UserName = 241;        // string[35]
constexpr size_t Location = 277;        // string[25]
constexpr size_t Address1 = 354;        // string[50]
constexpr size_t Address2 = 405;
constexpr size_t Address3 = 456;
constexpr size_t Handle = 507;          // string[35]
constexpr size_t Comment = 543;         // string[80]
constexpr size_t DataPhone = 628;       // string[15]
constexpr size_t VoicePhone = 644;      // string[15]
constexpr size_t LastTime = 660;        // string[5]
constexpr size_t LastDate = 666;        // string[8]
constexpr size_t Attribute = 675;       // bit 3 ANSI, bit 1 clear screen
constexpr size_t Attribute2 = 676;      // bit 1 AVATAR
constexpr size_t Flags = 677;           // 4 bytes, sets A-D
constexpr size_t Credit = 681;          // longint
constexpr size_t MsgsPosted = 689;      // word
constexpr size_t Security = 691;        // word
constexpr size_t LastRead = 693;        // longint
constexpr size_t NoCalls = 697;         // longint
constexpr size_t Uploads = 701;         // longint
constexpr size_t Downloads = 705;       // longint
constexpr size_t UploadsK = 709;        // longint
constexpr size_t DownloadsK = 713;      // longint
constexpr size_t TodayK = 717;
constexpr size_t Elapsed = 721;         // integer, minutes used today
constexpr size_t ScreenLength = 723;    // word
constexpr size_t Group = 726;           // word
constexpr size_t FirstDate = 1128;      // string[8]
constexpr size_t BirthDate = 1137;      // string[8]
constexpr size_t SubDate = 1146;        // string[8]
constexpr size_t Language = 1156;       // byte
constexpr size_t DateFormat = 1157;     // byte
constexpr size_t ForwardTo = 1158;      // string[35]
constexpr size_t MsgArea = 1194;        // word
constexpr size_t FileArea = 1196;       // word
constexpr size_t DefaultProtocol = 1198;  // char
constexpr size_t FileGroup = 1199;      // word
constexpr size_t Sex = 1202;            // byte
constexpr size_t MsgGroup = 1207;       // word
constexpr size_t EventStatus = 1257;    // byte, 1 = an event is set
constexpr size_t EventStart = 1258;     // string[5]
constexpr size_t EventErrorLevel = 1264;  // byte
constexpr size_t TimeLeft = 1293;       // word, minutes
constexpr size_t UserRecord = 1299;     // integer
constexpr size_t Credit2 = 1303;        // word shown by a display code
constexpr size_t DownloadLimit = 1305;  // word, KB
constexpr size_t TimeStamp = 1307;      // string[5], set on every write-back
constexpr size_t WantsChat = 1317;      // boolean
constexpr size_t ErrorFree = 1971;      // boolean
constexpr size_t SysopNext = 1972;      // boolean
constexpr size_t Emsi = 1973;           // boolean
constexpr size_t EmsiRequests = 2097;   // string[40]
constexpr size_t EmsiSoftware = 2138;   // string[40]
constexpr size_t StatusPage = 2263;     // byte, 1-9 pages, 10 none
constexpr size_t Rip = 2276;            // boolean
}  // namespace Xi

}  // namespace doorkit::internal
