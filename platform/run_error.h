// Turbo-Pascal run-time error codes and the mapping from errno.
#pragma once

namespace platform {

enum RunErrorCode {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidDrive = 15,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
  kDiskFull = 101,
  kDivisionByZero = 200,
  kRangeCheck = 201,
  kStackOverflow = 202,
  kHeapOverflow = 203,
  kInvalidPointer = 204,
  kGeneralProtection = 216,
};

// errno of a failed call -> run-time fault code; `writing` picks 101 over
// 100 for generic I/O errors.
int FaultFromErrno(int err, bool writing = false);

}  // namespace platform
