// The 226-byte BBS record, the 375-byte comment block and the in-memory list.
// Both record types are read and written field by field from byte buffers,
// little-endian, never by casting a struct.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "door/records/short_string.h"

namespace store {

constexpr int kRecordBytes = 226;
constexpr int kCommentBytes = 375;
constexpr int kCommentLines = 5;
constexpr int kMaxEntries = 500;

struct BbsRecord {
  bool operator==(const BbsRecord&) const = default;
  ShortString<25> Name;
  ShortString<20> SysOp;
  ShortString<14> Phone;
  ShortString<20> Location;
  std::int32_t Verified = 0;  // day number
  ShortString<12> Software;
  std::uint8_t MinBaud = 0;  // baud-name index 1..11
  std::uint8_t MaxBaud = 0;
  ShortString<12> Hours;
  std::uint8_t Pay = 0;  // 1 = a fee is required
  ShortString<57> Networks;
  std::uint32_t AdId = 0;      // CRC-32 of the advertisement; 0 = none
  std::uint16_t CommentNo = 0;  // 1-based block in VELDRIX.DAT; 0 = none yet
  std::int32_t Created = 0;     // day number
  ShortString<25> AddedBy;
  ShortString<12> Extra;
};

struct CommentBlock {
  bool operator==(const CommentBlock&) const = default;
  std::array<ShortString<74>, kCommentLines> Lines;
};

using RecordBytes = std::array<std::uint8_t, kRecordBytes>;
using CommentBytes = std::array<std::uint8_t, kCommentBytes>;

RecordBytes EncodeRecord(const BbsRecord& record);
BbsRecord DecodeRecord(const std::uint8_t* bytes);  // kRecordBytes bytes
CommentBytes EncodeComment(const CommentBlock& block);
CommentBlock DecodeComment(const std::uint8_t* bytes);  // kCommentBytes bytes

// The list in memory: positions 1..Count. Each entry is its own heap block,
// allocated on load or add and released on delete.
struct BbsList {
  bool operator==(const BbsList&) const = default;
  int Count = 0;
  std::array<std::unique_ptr<BbsRecord>, kMaxEntries + 1> Entries;  // [0] unused
  int VisibleCount = 0;
  std::array<std::uint16_t, kMaxEntries + 1> View{};  // [0] unused
  bool SearchMode = false;
  CommentBlock Comment;
  bool NeedsSort = false;
};

// Sets View to the identity over 1..Count and leaves search mode.
void ResetView(BbsList& list);
// Releases every entry.
void ClearList(BbsList& list);

}  // namespace store
