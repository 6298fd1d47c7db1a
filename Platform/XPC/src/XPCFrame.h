#pragma once

#include "XPCDictionary.h"

#include <cstdint>
#include <optional>
#include <vector>

// One message on the socket:
//   "XPC1"                  magic
//   u32 length              bytes that follow, at most XPC_MAX_FRAME_BYTES - 8
//   u64 message number      the sender's, counted from 1
//   u64 reply to            number of the answered message, 0 for none
//   u32 flags               bit 0: the sender waits for a reply
//   u32 entry count
//   entries                 u8 kind (1 string, 2 data), u32 key length, key,
//                           u32 value length, value
// Integers are big-endian. Keys are unique, not empty and hold no NUL;
// string values hold no NUL.
namespace XPC {

constexpr size_t kFrameHeaderBytes = 8;
constexpr uint32_t kWantsReply = 1;

struct FrameHeader {
    uint64_t messageID = 0;
    uint64_t replyTo = 0;
    uint32_t flags = 0;
};

// Empty when the dictionary holds a value that cannot travel or the frame
// would pass the size cap.
std::optional<std::vector<uint8_t>> EncodeFrame(const Dictionary& message, const FrameHeader& header);

// The length announced by a frame's first kFrameHeaderBytes bytes, or
// nothing when they are not a frame's start or announce too much.
std::optional<uint32_t> FramePayloadLength(const uint8_t* head);

// Null when the payload is malformed.
Vireo::RefCountedObjPtr<Dictionary> DecodeFramePayload(const uint8_t* payload, size_t length, FrameHeader& header);

}
