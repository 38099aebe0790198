#include "door/records/bbs_record.h"

#include "door/records/byte_fields.h"

namespace store {

RecordBytes EncodeRecord(const BbsRecord& r) {
  RecordBytes b{};
  std::uint8_t* p = b.data();
  r.Name.Encode(p + 0);
  r.SysOp.Encode(p + 26);
  r.Phone.Encode(p + 47);
  r.Location.Encode(p + 62);
  WriteI32(p + 83, r.Verified);
  r.Software.Encode(p + 87);
  p[100] = r.MinBaud;
  p[101] = r.MaxBaud;
  r.Hours.Encode(p + 102);
  p[115] = r.Pay;
  r.Networks.Encode(p + 116);
  WriteU32(p + 174, r.AdId);
  WriteU16(p + 178, r.CommentNo);
  // 180..182 reserved, written as zero
  WriteI32(p + 183, r.Created);
  r.AddedBy.Encode(p + 187);
  r.Extra.Encode(p + 213);
  return b;
}

BbsRecord DecodeRecord(const std::uint8_t* p) {
  BbsRecord r;
  r.Name.Decode(p + 0);
  r.SysOp.Decode(p + 26);
  r.Phone.Decode(p + 47);
  r.Location.Decode(p + 62);
  r.Verified = ReadI32(p + 83);
  r.Software.Decode(p + 87);
  r.MinBaud = p[100];
  r.MaxBaud = p[101];
  r.Hours.Decode(p + 102);
  r.Pay = p[115];
  r.Networks.Decode(p + 116);
  r.AdId = ReadU32(p + 174);
  r.CommentNo = ReadU16(p + 178);
  r.Created = ReadI32(p + 183);
  r.AddedBy.Decode(p + 187);
  r.Extra.Decode(p + 213);
  return r;
}

CommentBytes EncodeComment(const CommentBlock& block) {
  CommentBytes b{};
  for (int i = 0; i < kCommentLines; ++i) block.Lines[i].Encode(b.data() + 75 * i);
  return b;
}

CommentBlock DecodeComment(const std::uint8_t* bytes) {
  CommentBlock block;
  for (int i = 0; i < kCommentLines; ++i) block.Lines[i].Decode(bytes + 75 * i);
  return block;
}

void ResetView(BbsList& list) {
  for (int k = 1; k <= kMaxEntries; ++k) list.View[k] = static_cast<std::uint16_t>(k);
  list.VisibleCount = list.Count;
  list.SearchMode = false;
}

void ClearList(BbsList& list) {
  for (auto& entry : list.Entries) entry.reset();
  list.Count = 0;
  ResetView(list);
}

}  // namespace store
