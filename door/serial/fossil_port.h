// The FOSSIL back end of the port facade: the FOSSIL function calls the
// door makes, on the platform's FOSSIL driver (the caller's line).
#pragma once

#include <cstdint>

#include "platform/child_process.h"

namespace serial {

// The speed code a FOSSIL expects in AL (before 03h is added for 8N1).
std::uint8_t FossilSpeedCode(std::int32_t baud);

bool FossilInit(int port);
void FossilSetSpeed(std::int32_t baud);
void FossilSend(unsigned char byte);
unsigned char FossilReceive();
bool FossilByteWaiting();
bool FossilCarrier();
void FossilDrain();
void FossilPurge();
void FossilPurgeOutput();
void FossilDeinit();
void FossilPush();
void FossilLookNow();
platform::ChildLine FossilChildLine();

}  // namespace serial
