#pragma once

#include "Carbon/MacTypes.h"

#include "Plinth/unistring.h"

#include <cstdint>
#include <functional>
#include <vector>

// Speech through the eSpeak NG synthesiser. Each channel speaks one text
// at a time on a thread of its own; its done callback runs on that thread
// once the text is spoken or stopped.

struct SpeechChannelRecord;
// A channel handle; the synthesiser owns the channel until it is disposed.
using SpeechChannel = SpeechChannelRecord*;

struct VoiceSpec {
    OSType creator = 0;
    OSType id = 0;
};

using SpeechDoneProcPtr = void (*)(SpeechChannel channel, void* refCon);

constexpr OSErr voiceNotFound = -244;
constexpr OSErr synthOpenFailed = -241;
constexpr OSErr synthNotReady = -242;
constexpr OSErr invalidComponentID = -3000;

enum : int32_t { kImmediate = 0, kEndOfWord = 1, kEndOfSentence = 2 };

OSErr MakeVoiceSpec(OSType creator, OSType id, VoiceSpec* voice);
// The default voice when voice is null or names no voice (0, 0); other
// voices are not installed: voiceNotFound.
OSErr NewSpeechChannel(const VoiceSpec* voice, SpeechChannel* channel);
// A channel still speaking stops at once; its done callback still runs.
OSErr DisposeSpeechChannel(SpeechChannel channel);
OSErr SetSpeechDoneCallBack(SpeechChannel channel, SpeechDoneProcPtr callback, void* refCon);
// Starts speaking the text; synthNotReady while the channel speaks.
OSErr SpeakCFString(SpeechChannel channel, const Vireo::unistring& text);
// The number of channels speaking.
int16_t SpeechBusy();
// Stops at once, at the end of the word or of the sentence being spoken.
OSErr StopSpeechAt(SpeechChannel channel, int32_t whereToStop);

// Where speech goes: a 16-bit mono WAVE image of each text spoken.
// Without a sink, it is synthesised and dropped.
using SpeechSink = std::function<void(const std::vector<uint8_t>& wave)>;
void SpeechSetSink(SpeechSink sink);
