#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ISndData;

enum : int16_t {
    kSndNoErr = 0,
    kSndBadHandle = -204,
    kSndBadFormat = -206,
    kSndCannotFlip = -4942,
};

// Plays a sound resource held in a handle, in machine order. Every offset
// and count in it is checked against the handle's size.
int16_t AVAudioPlaySndResource(char** handle);

// Plays one buffer: 8-bit offset binary ('NONE') or 16-bit little-endian
// ('sowt') samples, wrapped into a WAVE image for the sink.
int16_t SndPlayBuffer(ISndData* data);

// Converts a sound resource in place between big-endian and machine
// order; isNative tells that it is in machine order now. On an error the
// data is left as it was.
int16_t Flip_Snd(uint32_t type, char* data, long length, bool isNative, void* context);

// Where played sounds go: the WAVE image of each buffer, in order. False
// from the sink fails the playback. Without a sink, sounds go nowhere.
using SndPlaybackSink = std::function<bool(const std::vector<uint8_t>& wave)>;
void SndSetPlaybackSink(SndPlaybackSink sink);
// A sink that writes each sound to the file at path, replacing it.
SndPlaybackSink SndFileSink(std::string path);
