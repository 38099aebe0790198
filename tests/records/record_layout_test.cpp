#include <gtest/gtest.h>

#include "door/records/bbs_record.h"

namespace {

using namespace store;

// A record whose every field holds a distinct value, to find each at its offset.
BbsRecord Sample() {
  BbsRecord r;
  r.Name = "Harbour Net BBS";
  r.SysOp = "Ann Smith";
  r.Phone = "555-123-4567";
  r.Location = "Bristol";
  r.Verified = 2450143;
  r.Software = "Synchronet";
  r.MinBaud = 1;
  r.MaxBaud = 11;
  r.Hours = "24 hours";
  r.Pay = 1;
  r.Networks = "FidoNet";
  r.AdId = 0x11223344;
  r.CommentNo = 0x0203;
  r.Created = 2450084;
  r.AddedBy = "Bob";
  r.Extra = "extra";
  return r;
}

std::string Text(const RecordBytes& b, int offset, int count) {
  return std::string(reinterpret_cast<const char*>(b.data()) + offset, count);
}

TEST(BbsRecordLayout, EveryFieldSitsAtItsOffset) {
  RecordBytes b = EncodeRecord(Sample());
  ASSERT_EQ(b.size(), 226u);
  struct Field {
    int offset;
    std::string text;
  } strings[] = {{0, "Harbour Net BBS"}, {26, "Ann Smith"}, {47, "555-123-4567"},
                 {62, "Bristol"},        {87, "Synchronet"}, {102, "24 hours"},
                 {116, "FidoNet"},       {187, "Bob"},       {213, "extra"}};
  for (const Field& f : strings) {
    EXPECT_EQ(b[f.offset], f.text.size()) << f.offset;
    EXPECT_EQ(Text(b, f.offset + 1, static_cast<int>(f.text.size())), f.text);
  }
  EXPECT_EQ(Text(b, 83, 4), std::string("\xDF\x62\x25\x00", 4));  // 2450143 little-endian
  EXPECT_EQ(b[100], 1);
  EXPECT_EQ(b[101], 11);
  EXPECT_EQ(b[115], 1);
  EXPECT_EQ(Text(b, 174, 4), "\x44\x33\x22\x11");
  EXPECT_EQ(Text(b, 178, 2), "\x03\x02");
  EXPECT_EQ(Text(b, 180, 3), std::string(3, '\0'));
  EXPECT_EQ(Text(b, 183, 4), std::string("\xA4\x62\x25\x00", 4));  // 2450084
  // The unused tail of a string field is zero in a new record.
  EXPECT_EQ(Text(b, 1 + 15, 10), std::string(10, '\0'));
}

TEST(BbsRecordLayout, DecodingGivesBackEveryField) {
  BbsRecord r = DecodeRecord(EncodeRecord(Sample()).data());
  EXPECT_EQ(r.Name.str(), "Harbour Net BBS");
  EXPECT_EQ(r.Phone.str(), "555-123-4567");
  EXPECT_EQ(r.Verified, 2450143);
  EXPECT_EQ(r.MaxBaud, 11);
  EXPECT_EQ(r.AdId, 0x11223344u);
  EXPECT_EQ(r.CommentNo, 0x0203);
  EXPECT_EQ(r.Created, 2450084);
  EXPECT_EQ(r.AddedBy.str(), "Bob");
  EXPECT_EQ(r.Extra.str(), "extra");
}

TEST(BbsRecordLayout, StringsAreCutToCapacityOnAssignment) {
  BbsRecord r;
  r.Name = std::string(40, 'N');
  r.Phone = "1-800-555-0100-99";
  EXPECT_EQ(r.Name.size(), 25u);
  EXPECT_EQ(r.Phone.str(), "1-800-555-0100");
}

TEST(BbsRecordLayout, ALengthByteIsTrustedOnlyUpToTheCapacity) {
  RecordBytes b = EncodeRecord(Sample());
  b[47] = 3;  // Phone: length 3, old text behind it
  BbsRecord shortened = DecodeRecord(b.data());
  EXPECT_EQ(shortened.Phone.str(), "555");
  b[47] = 200;  // beyond the field's 14 characters
  b[62] = 255;
  BbsRecord clamped = DecodeRecord(b.data());
  EXPECT_EQ(clamped.Phone.size(), 14u);
  EXPECT_EQ(clamped.Phone.str(), Text(b, 48, 14));
  EXPECT_EQ(clamped.Location.size(), 20u);
}

TEST(BbsRecordLayout, ARecordReadAndWrittenBackIsUnchanged) {
  RecordBytes b = EncodeRecord(Sample());
  b[1 + 20] = 'x';  // text after the name's length: not significant, but kept
  EXPECT_EQ(EncodeRecord(DecodeRecord(b.data())), b);
}

TEST(CommentBlockLayout, FiveLinesOfSeventyFiveBytes) {
  CommentBlock block;
  block.Lines[0] = "first";
  block.Lines[4] = std::string(80, 'z');
  CommentBytes b = EncodeComment(block);
  ASSERT_EQ(b.size(), 375u);
  EXPECT_EQ(b[0], 5);
  EXPECT_EQ(b[75], 0);
  EXPECT_EQ(b[300], 74);
  CommentBlock back = DecodeComment(b.data());
  EXPECT_EQ(back.Lines[0].str(), "first");
  EXPECT_EQ(back.Lines[4].str(), std::string(74, 'z'));
}

TEST(BbsListShape, HoldsFiveHundredSlotsWithAnIdentityView) {
  BbsList list;
  list.Count = 2;
  ResetView(list);
  EXPECT_EQ(list.VisibleCount, 2);
  EXPECT_FALSE(list.SearchMode);
  EXPECT_EQ(list.View[1], 1);
  EXPECT_EQ(list.View[500], 500);
  EXPECT_EQ(list.Entries.size(), 501u);
}

}  // namespace
