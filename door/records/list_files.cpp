#include "door/records/list_files.h"

#include "platform/dos_file.h"
#include "platform/run_error.h"

namespace store {

namespace {

using platform::DosFile;

int CountOf(const std::string& path, int unit, int& count) {
  count = 0;
  if (!platform::FileExists(path)) return 0;
  DosFile file;
  int rc = platform::FileOpen(file, path, platform::OpenMode::Read);
  if (rc != 0) return rc;
  std::int64_t size = 0;
  rc = platform::FileSize(file, size);
  platform::FileRelease(file);
  count = static_cast<int>(size / unit);
  return rc;
}

int ReadAt(const std::string& path, std::int64_t offset, std::uint8_t* buffer, std::size_t size) {
  DosFile file;
  int rc = platform::FileOpen(file, path, platform::OpenMode::Read);
  if (rc != 0) return rc;
  std::size_t got = 0;
  rc = platform::FileSeek(file, offset);
  if (rc == 0) rc = platform::FileRead(file, buffer, size, got);
  platform::FileRelease(file);
  if (rc == 0 && got != size) rc = platform::kDiskReadError;
  return rc;
}

int WriteAt(const std::string& path, std::int64_t offset, const std::uint8_t* buffer,
            std::size_t size) {
  DosFile file;
  int rc = platform::FileExists(path) ? platform::FileOpen(file, path, platform::OpenMode::ReadWrite)
                                      : platform::FileCreate(file, path);
  if (rc != 0) return rc;
  rc = platform::FileSeek(file, offset);
  if (rc == 0) rc = platform::FileWrite(file, buffer, size);
  int closeRc = platform::FileClose(file);
  return rc != 0 ? rc : closeRc;
}

std::string RecordsBytes(const std::vector<const BbsRecord*>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kRecordBytes);
  for (const BbsRecord* record : records) {
    RecordBytes b = EncodeRecord(*record);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

int TruncateTo(const std::string& path, std::int64_t size) {
  if (!platform::FileExists(path)) return size == 0 ? 0 : platform::kFileNotFound;
  DosFile file;
  int rc = platform::FileOpen(file, path, platform::OpenMode::ReadWrite);
  if (rc != 0) return rc;
  rc = platform::FileSeek(file, size);
  if (rc == 0) rc = platform::FileTruncate(file);
  int closeRc = platform::FileClose(file);
  return rc != 0 ? rc : closeRc;
}

}  // namespace

int IdxRecordCount(const std::string& idxPath, int& count) {
  return CountOf(idxPath, kRecordBytes, count);
}

int ReadIdxRecord(const std::string& idxPath, int position, BbsRecord& record) {
  RecordBytes bytes{};
  int rc = ReadIdxBytes(idxPath, position, bytes);
  if (rc == 0) record = DecodeRecord(bytes.data());
  return rc;
}

int ReadIdxBytes(const std::string& idxPath, int position, RecordBytes& bytes) {
  return ReadAt(idxPath, static_cast<std::int64_t>(position - 1) * kRecordBytes, bytes.data(),
                bytes.size());
}

int WriteIdxRecord(const std::string& idxPath, int position, const BbsRecord& record) {
  RecordBytes bytes = EncodeRecord(record);
  return WriteAt(idxPath, static_cast<std::int64_t>(position - 1) * kRecordBytes, bytes.data(),
                 bytes.size());
}

int ReadIdxRecords(const std::string& idxPath, int limit, std::vector<BbsRecord>& records) {
  records.clear();
  if (!platform::FileExists(idxPath)) return platform::kFileNotFound;
  std::string bytes;
  // Only the records the list can hold are read, whatever the file's size.
  int rc = platform::ReadWholeFile(idxPath, bytes, static_cast<std::size_t>(limit) * kRecordBytes);
  if (rc != 0) return rc;
  std::size_t whole = bytes.size() / kRecordBytes;
  for (std::size_t i = 0; i < whole && static_cast<int>(i) < limit; ++i)
    records.push_back(
        DecodeRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * kRecordBytes));
  return 0;
}

int WriteIdxFile(const std::string& idxPath, const std::vector<const BbsRecord*>& records) {
  return platform::ReplaceFile(idxPath, RecordsBytes(records));
}

int DatBlockCount(const std::string& datPath, int& count) {
  return CountOf(datPath, kCommentBytes, count);
}

int ReadDatBlock(const std::string& datPath, int number, CommentBlock& block) {
  CommentBytes bytes{};
  int rc = ReadDatBytes(datPath, number, bytes);
  if (rc == 0) block = DecodeComment(bytes.data());
  return rc;
}

int ReadDatBytes(const std::string& datPath, int number, CommentBytes& bytes) {
  return ReadAt(datPath, static_cast<std::int64_t>(number - 1) * kCommentBytes, bytes.data(),
                bytes.size());
}

int WriteDatBlock(const std::string& datPath, int number, const CommentBlock& block) {
  CommentBytes bytes = EncodeComment(block);
  return WriteAt(datPath, static_cast<std::int64_t>(number - 1) * kCommentBytes, bytes.data(),
                 bytes.size());
}

int WriteDatBlocks(const std::string& datPath, int first, const std::vector<CommentBlock>& blocks) {
  if (blocks.empty()) return 0;
  std::string bytes;
  bytes.reserve(blocks.size() * kCommentBytes);
  for (const CommentBlock& block : blocks) {
    CommentBytes b = EncodeComment(block);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return WriteAt(datPath, static_cast<std::int64_t>(first - 1) * kCommentBytes,
                 reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

int TruncateDat(const std::string& datPath, int count) {
  return TruncateTo(datPath, static_cast<std::int64_t>(count) * kCommentBytes);
}

int TruncateIdx(const std::string& idxPath, int count) {
  return TruncateTo(idxPath, static_cast<std::int64_t>(count) * kRecordBytes);
}

}  // namespace store
