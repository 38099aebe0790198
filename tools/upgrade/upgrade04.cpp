#include "tools/upgrade/upgrade04.h"

#include <algorithm>
#include <string>

#include "door/records/bbs_record.h"
#include "door/records/byte_fields.h"
#include "platform/dos_file.h"
#include "platform/run_error.h"
#include "platform/termination.h"
#include "tools/upgrade/print_tinted.h"

namespace upgrade {

namespace {

constexpr int kCommentNoOffset = 178;

std::int64_t SizeOf(platform::DosFile& file) {
  std::int64_t size = 0;
  platform::CheckIo(platform::FileSize(file, size), file.path);
  return size;
}

}  // namespace

std::vector<std::uint16_t> RepairCommentNumbers(const std::vector<std::uint16_t>& numbers,
                                                int blocks) {
  // The owner table covers every number that can occur here (the old
  // release stopped at 400 blocks, this one at none).
  int records = static_cast<int>(numbers.size());
  std::vector<int> owner(static_cast<std::size_t>(std::max(blocks, records) + 2), 0);
  std::vector<std::uint16_t> result = numbers;
  for (int r = 1; r <= records; ++r) {
    std::uint16_t& c = result[static_cast<std::size_t>(r - 1)];
    if (c == 0) continue;
    if (c <= blocks && (owner[c] == 0 || owner[c] == r))
      owner[c] = r;
    else
      c = 0;
  }
  std::size_t k = 0;
  for (std::uint16_t& c : result) {
    if (c != 0) continue;
    do ++k;
    while (owner[k] != 0);
    c = static_cast<std::uint16_t>(k);
  }
  return result;
}

int RunUpgrade04() {
  PrintTinted("Veldrix Upgrade Program v0.03\xE1 => v0.04\xE1\r\n\r\n");
  PrintTinted("Fixing Veldrix data files...|");
  platform::DosFile idx, dat;
  if (int rc = platform::FileOpen(idx, "VELDRIX.IDX", platform::OpenMode::ReadWrite); rc != 0) {
    if (rc != platform::kFileNotFound && rc != platform::kPathNotFound)
      platform::RunError(rc, idx.path);
    PrintTinted("VELDRIX.IDX not found!|");
    return 1;
  }
  // Only a missing file is created: truncating one that merely failed to
  // open would lose every comment.
  if (int rc = platform::FileOpen(dat, "VELDRIX.DAT", platform::OpenMode::ReadWrite); rc != 0) {
    if (rc != platform::kFileNotFound) platform::RunError(rc, dat.path);
    platform::CheckIo(platform::FileCreate(dat, "VELDRIX.DAT"), "VELDRIX.DAT");
  }
  int blocks = static_cast<int>(SizeOf(dat) / store::kCommentBytes);
  int records = static_cast<int>(SizeOf(idx) / store::kRecordBytes);

  std::vector<store::RecordBytes> bytes(static_cast<std::size_t>(records));
  std::vector<std::uint16_t> numbers;
  for (store::RecordBytes& record : bytes) {
    std::size_t got = 0;
    platform::CheckIo(platform::FileRead(idx, record.data(), record.size(), got), idx.path);
    if (got < record.size()) platform::RunError(platform::kDiskReadError, idx.path);
    numbers.push_back(store::ReadU16(&record[kCommentNoOffset]));
  }
  std::vector<std::uint16_t> repaired = RepairCommentNumbers(numbers, blocks);
  // Only the two bytes of a changed CommentNo are written back.
  for (int r = 0; r < records; ++r) {
    if (repaired[r] == numbers[r]) continue;
    std::uint8_t field[2];
    store::WriteU16(field, repaired[r]);
    std::int64_t at = static_cast<std::int64_t>(r) * store::kRecordBytes + kCommentNoOffset;
    platform::CheckIo(platform::FileSeek(idx, at), idx.path);
    platform::CheckIo(platform::FileWrite(idx, field, sizeof field), idx.path);
  }
  // New blocks start where the last whole block ends.
  store::CommentBytes empty{};
  for (int b = blocks; b < records; ++b) {
    platform::CheckIo(platform::FileSeek(dat, static_cast<std::int64_t>(b) * store::kCommentBytes), dat.path);
    platform::CheckIo(platform::FileWrite(dat, empty.data(), empty.size()), dat.path);
  }
  platform::CheckIo(platform::FileClose(idx), "VELDRIX.IDX");
  platform::CheckIo(platform::FileClose(dat), "VELDRIX.DAT");
  PrintTinted("Done!|");
  return 0;
}

}  // namespace upgrade
