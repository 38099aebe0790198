#include "door/context/visit_file.h"

#include <algorithm>
#include <vector>

#include "door/context/door_session.h"
#include "door/records/byte_fields.h"
#include "door/records/day_number.h"
#include "platform/dos_file.h"
#include "platform/environment.h"
#include "platform/termination.h"

namespace session {

namespace {

VisitState visit;

std::string VisitPath() { return platform::HomeDir() + "VELDRIX.USR"; }

}  // namespace

VisitState& TheVisit() { return visit; }
void ResetVisit() { visit = VisitState{}; }

std::array<std::uint8_t, kVisitBytes> EncodeVisit(const VisitRecord& r) {
  std::array<std::uint8_t, kVisitBytes> b{};
  r.Name.Encode(b.data());
  b[31] = r.ProtocolKey;
  store::WriteI32(b.data() + 32, r.LastVisit);
  for (int i = 0; i < 11; ++i) b[36 + i] = r.Unused[i];
  return b;
}

VisitRecord DecodeVisit(const std::uint8_t* p) {
  VisitRecord r;
  r.Name.Decode(p);
  r.ProtocolKey = p[31];
  r.LastVisit = store::ReadI32(p + 32);
  for (int i = 0; i < 11; ++i) r.Unused[i] = p[36 + i];
  return r;
}

void LoadVisit() {
  const std::string& name = TheSession().UserName;
  platform::DosFile file;
  platform::CheckIo(platform::FileOpenOrCreate(file, VisitPath()), "LoadVisit");
  // Read in pieces, and no further than the callers a door could have
  // written: a huge file, or a link to a device that never ends
  // (/dev/zero), would otherwise hold the start-up for ever.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kVisitBytes) * 1024);
  int number = 0;
  while (number < kVisitRecordsMax) {
    std::size_t want = static_cast<std::size_t>(std::min(1024, kVisitRecordsMax - number)) * kVisitBytes;
    std::size_t got = 0;
    platform::CheckIo(platform::FileRead(file, bytes.data(), want, got), "LoadVisit");
    // A torn last record is not a caller.
    for (std::size_t at = 0; at + kVisitBytes <= got; at += kVisitBytes) {
      ++number;
      VisitRecord record = DecodeVisit(bytes.data() + at);
      if (record.Name.str() == name) {
        visit.Record = record;
        visit.Number = number;
        return;
      }
    }
    if (got < want) break;  // end of file
  }
  visit.Record = VisitRecord{};
  visit.Record.Name = name;
  visit.Record.LastVisit = store::Today();
  visit.Number = number + 1;
}

void SaveVisit() {
  platform::DosFile file;
  platform::CheckIo(platform::FileOpenOrCreate(file, VisitPath()), "SaveVisit");
  visit.Record.LastVisit = store::Today();
  auto bytes = EncodeVisit(visit.Record);
  int rc = platform::FileSeek(file, static_cast<std::int64_t>(visit.Number - 1) * kVisitBytes);
  if (rc == 0) rc = platform::FileWrite(file, bytes.data(), bytes.size());
  int closeRc = platform::FileClose(file);
  platform::CheckIo(rc != 0 ? rc : closeRc, "SaveVisit");
}

bool FileExists(const std::string& path) { return platform::FileExists(path); }

int DeleteFile(const std::string& path) { return platform::FileDelete(path); }

}  // namespace session
