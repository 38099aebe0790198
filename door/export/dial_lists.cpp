#include "door/export/dial_lists.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "door/context/config.h"
#include "door/export/list_writer.h"
#include "door/records/byte_fields.h"
#include "door/store/list_store.h"
#include "platform/clock.h"

namespace exporting {

namespace {

constexpr int kTerminateHeader = 101, kTerminateRecord = 247;
constexpr int kTelixHeader = 64, kTelixRecord = 86;
constexpr int kLyncRecords = 45, kLyncRecord = 64;

// Only the length byte and the characters: the bytes past the length keep
// whatever the buffer held before.
void PutString(std::uint8_t* at, std::size_t capacity, const std::string& text) {
  const std::size_t n = std::min(text.size(), capacity);
  at[0] = static_cast<std::uint8_t>(n);
  std::memcpy(at + 1, text.data(), n);
}

// Characters without a length byte, cut to the width.
void PutChars(std::uint8_t* at, std::size_t width, const std::string& text) {
  std::memcpy(at, text.data(), std::min(text.size(), width));
}

void Append(std::string& out, const std::uint8_t* bytes, std::size_t n) {
  out.append(reinterpret_cast<const char*>(bytes), n);
}

bool InTable(int maxBaud) { return maxBaud >= 1 && maxBaud <= 11; }

}  // namespace

std::uint32_t TerminateBaud(int maxBaud) {
  static const std::uint32_t kBauds[11] = {2400,  9600,  14400, 16800, 19200, 21600,
                                           26400, 28800, 31200, 33600, 38400};
  return InTable(maxBaud) ? kBauds[maxBaud - 1] : 0;
}

std::uint8_t SpeedCode(int maxBaud) {
  static const std::uint8_t kCodes[11] = {2, 4, 5, 5, 5, 6, 6, 6, 6, 6, 6};
  return InTable(maxBaud) ? kCodes[maxBaud - 1] : 0;
}

std::string TelemateSpeed(int maxBaud) {
  static const char* const kTexts[4] = {"   2400", "   9600", "  19200", "  38400"};
  if (!InTable(maxBaud)) return "";
  return kTexts[SpeedCode(maxBaud) == 2 ? 0 : SpeedCode(maxBaud) - 3];
}

bool WriteTerminateList() {
  ListWriter writer(session::TheConfig().ListFileName.str() + ".FON");
  if (!writer.Created()) return false;
  const std::string dat = ReadCommentFile("WriteTerminateList");
  const store::BbsList& list = store::TheList();
  writer.StartProgress(list.Count);

  std::array<std::uint8_t, kTerminateHeader> header{};
  PutString(&header[5], 5, "4.00 ");
  PutString(&header[11], 26, "Veldrix Phonebook");
  store::WriteU16(&header[42], static_cast<std::uint16_t>(list.Count));
  header[44] = static_cast<std::uint8_t>(platform::Now().month);
  store::WriteU16(&header[93], 1);
  header[95] = header[96] = 1;
  store::WriteU16(&header[97], 1);
  store::WriteU16(&header[99], 1);
  Append(writer.bytes, header.data(), header.size());

  // One buffer for every record, zeroed once: Terminate files carry the
  // bytes an earlier, longer string left behind a shorter one.
  std::array<std::uint8_t, kTerminateRecord> record{};
  record[73] = record[74] = record[75] = 1;
  store::WriteU16(&record[103], 1440);
  record[105] = 1;
  record[188] = 1;
  record[219] = 1;
  record[220] = 7;
  for (int i = 1; i <= list.Count; ++i) {
    writer.Progress(i);
    const store::BbsRecord& entry = *list.Entries[i];
    const store::CommentBlock comment = CommentOf(dat, entry);
    PutString(&record[0], 30, entry.Name.str());
    PutString(&record[31], 24, PhoneText(entry));
    store::WriteU32(&record[57], TerminateBaud(entry.MaxBaud));
    PutString(&record[106], 40, comment.Lines[0].str());
    PutString(&record[147], 40, comment.Lines[1].str());
    Append(writer.bytes, record.data(), record.size());
  }
  writer.Finish();
  return true;
}

bool WriteTelixList() {
  ListWriter writer("TELIX.FON");
  if (!writer.Created()) return false;
  const store::BbsList& list = store::TheList();
  writer.StartProgress(list.Count);
  std::array<std::uint8_t, kTelixHeader> header{0x1A, 0x29, 0x2B, 0x2E, 0x01};
  store::WriteU16(&header[6], static_cast<std::uint16_t>(list.Count));
  Append(writer.bytes, header.data(), header.size());
  for (int i = 1; i <= list.Count; ++i) {
    writer.Progress(i);
    const store::BbsRecord& entry = *list.Entries[i];
    std::array<std::uint8_t, kTelixRecord> record{};
    PutChars(&record[0], 25, entry.Name.str());
    PutChars(&record[25], 14, PhoneText(entry));
    record[42] = SpeedCode(entry.MaxBaud);
    record[44] = 8;
    record[45] = 1;
    record[66] = 1;
    record[67] = 'Z';
    record[71] = 1;
    Append(writer.bytes, record.data(), record.size());
  }
  writer.Finish();
  return true;
}

bool WriteTelemateList() {
  ListWriter writer("TELEMPHN.FON");
  if (!writer.Created()) return false;
  const store::BbsList& list = store::TheList();
  writer.StartProgress(list.Count);
  for (int i = 1; i <= list.Count; ++i) {
    writer.Progress(i);
    const store::BbsRecord& entry = *list.Entries[i];
    std::string line = Pad(entry.Name.str(), 30) + std::string(34, ' ') +
                       Pad(PhoneText(entry), 20) + Pad(TelemateSpeed(entry.MaxBaud), 7) +
                       "N810     0  ..-..-.. AMNNNYYNNN0YN 00Z";
    writer.bytes += line.substr(0, 129) + "\r\n";
  }
  writer.Finish();
  return true;
}

bool WriteLyncList() {
  ListWriter writer("LYNC.PHN");
  if (!writer.Created()) return false;
  const store::BbsList& list = store::TheList();
  const int n = std::min(list.Count, kLyncRecords);
  writer.StartProgress(n);
  writer.bytes = "Lync 3.0 Dialing directory.\r\n\x1A";
  for (int i = 1; i <= kLyncRecords; ++i) {
    if (i <= n) writer.Progress(i);
    std::array<std::uint8_t, kLyncRecord> record{};
    record[57] = 6;  // a blank record's speed code
    if (i <= n) {
      const store::BbsRecord& entry = *list.Entries[i];
      PutChars(&record[0], 25, entry.Name.str());
      PutChars(&record[26], 30, PhoneText(entry));
      record[57] = SpeedCode(entry.MaxBaud);
    }
    record[58] = 8;
    record[60] = 1;
    record[63] = 3;
    Append(writer.bytes, record.data(), record.size());
  }
  writer.Finish();
  return true;
}

}  // namespace exporting
