// VELDRIX.USR: one 47-byte record per caller who has used the door, with
// the day of the last visit and the protocol last chosen.
#pragma once

#include <array>
#include <cstdint>

#include "door/records/short_string.h"

namespace session {

constexpr int kVisitBytes = 47;
// The records read at most: more callers than a 16-bit count holds never
// used one door.
constexpr int kVisitRecordsMax = 65535;

struct VisitRecord {
  bool operator==(const VisitRecord&) const = default;
  store::ShortString<30> Name;
  std::uint8_t ProtocolKey = 0;  // 0 = none chosen yet
  std::int32_t LastVisit = 0;    // day number
  std::array<std::uint8_t, 11> Unused{};
};

struct VisitState {
  bool operator==(const VisitState&) const = default;
  VisitRecord Record;  // until the session ends, LastVisit is the previous visit
  int Number = 0;      // 1-based record number in the file
};

VisitState& TheVisit();
void ResetVisit();  // no caller's record yet

std::array<std::uint8_t, kVisitBytes> EncodeVisit(const VisitRecord& record);
VisitRecord DecodeVisit(const std::uint8_t* bytes);

// Finds the caller's record by exact name among the first
// kVisitRecordsMax, or prepares a new one (last visit today) one past the
// records read; nothing is written yet.
void LoadVisit();
// Writes the caller's record with today's date at its number.
void SaveVisit();

// File checks every part of the door uses; paths are used as given.
bool FileExists(const std::string& path);
int DeleteFile(const std::string& path);

}  // namespace session
