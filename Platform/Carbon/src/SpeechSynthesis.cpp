/*
 * Turns text into speech samples with eSpeak NG and hands each finished text as a WAV image to a
 * sink. Speaking a text starts a detached thread, which synthesises under a lock shared by all
 * channels while OnSynth gathers the samples in the channel record. The thread then calls the
 * sink, clears the speaking flag and calls the done callback, in that order. Stop requests reach
 * the synthesis through an atomic in the record, read at each chunk.
 */
#include "Carbon/SpeechSynthesis.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// The speaking flag decides who may touch the plain fields: while it is set they belong to the
// worker thread, and otherwise callers may change them. The two atomics are what other threads use
// during speech. A stopAt of -1 means no stop was asked for.
struct SpeechChannelRecord {
    std::atomic<int32_t> stopAt { -1 };
    std::atomic<bool> speaking { false };
    SpeechDoneProcPtr done = nullptr;
    void* refCon = nullptr;
    std::vector<int16_t> samples;
    int words = 0;
    int sentences = 0;
};

namespace {

constexpr auto kExitWait = std::chrono::seconds(10);

// Writes the lowest byte first, as WAV requires: 0x1234 in 2 bytes becomes 34 12.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> Wave(const std::vector<int16_t>& samples, int rate)
{
    const uint32_t data = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + data);
    const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes. For 1000
    // samples data is 2000, this field 2036 and the whole image 2044 bytes.
    PutLE(out, 36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, 1, 2); // mono
    PutLE(out, uint32_t(rate), 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // 16-bit mono.
    PutLE(out, uint32_t(rate) * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    tag("data");
    PutLE(out, data, 4);
    for (int16_t s : samples)
        PutLE(out, uint16_t(s), 2);
    return out;
}

// Copy of the engine's sample rate for OnSynth, which is a free function and has no engine to ask.
std::atomic<int> gRate { 0 };

// Takes a chunk of speech up to where the channel was asked to stop; true
// once it is reached. A stop at the end of the word or sentence lets the
// one being spoken finish: it comes where the next one starts.
int OnSynth(short* wav, int count, espeak_EVENT* events)
{
    auto* channel = events ? static_cast<SpeechChannelRecord*>(events->user_data) : nullptr;
    if (!channel)
        return 0;
    const int32_t stopAt = channel->stopAt.load();
    // Returning 1 makes the synthesiser abort; the current chunk is dropped.
    if (stopAt == kImmediate)
        return 1;
    int keep = wav ? std::max(count, 0) : 0;
    bool stop = false;
    for (const espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED && !stop; ++e) {
        // Events are counted even when no stop is pending, so a later request knows whether a word
        // has already begun. The first one never stops speech, as it only opens the first word.
        const bool word = e->type == espeakEVENT_WORD && ++channel->words > 1;
        const bool sentence = e->type == espeakEVENT_SENTENCE && ++channel->sentences > 1;
        if ((stopAt == kEndOfWord && word) || (stopAt == kEndOfSentence && sentence)) {
            // The event position is in milliseconds from the start of the text, so it is converted
            // to samples and made relative to this chunk. At 22050 Hz, 1000 ms is sample 22050;
            // with 20000 already stored, 2050 samples of this chunk are kept.
            const int64_t at = int64_t(e->audio_position) * gRate / 1000 - int64_t(channel->samples.size());
            keep = int(std::clamp<int64_t>(at, 0, keep));
            stop = true;
        }
    }
    if (keep > 0)
        channel->samples.insert(channel->samples.end(), wav, wav + keep);
    return stop ? 1 : 0;
}

// m_lock guards the channel map, the sink and the counters, while m_synth is held for a whole
// synthesis. The two are never held together, so channels can be opened, stopped or disposed of
// while a text is being synthesised.
class Engine {
public:
    ~Engine()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (auto& [key, channel] : m_channels)
            channel->stopAt = kImmediate;
        // The wait releases m_lock, which the workers need to count themselves out. If one is
        // still busy after the limit, eSpeak is not terminated under it.
        m_idle.wait_for(hold, kExitWait, [this] { return m_busy == 0; });
        if (m_rate > 0 && m_busy == 0)
            espeak_Terminate();
    }

    OSErr Open(SpeechChannel* out)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The synthesiser is started by the first channel only. A failure leaves a negative rate
        // here, so later calls fail without trying again.
        if (m_rate == 0) {
            m_rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
            if (m_rate > 0) {
                gRate = m_rate;
                espeak_SetSynthCallback(OnSynth);
            }
        }
        if (m_rate <= 0)
            return synthOpenFailed;
        auto channel = std::make_shared<SpeechChannelRecord>();
        *out = channel.get();
        // The raw pointer is both the caller's handle and the map key; the map holds the owning
        // reference.
        m_channels[channel.get()] = std::move(channel);
        return noErr;
    }

    std::shared_ptr<SpeechChannelRecord> Find(SpeechChannel key)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto at = m_channels.find(key);
        return at == m_channels.end() ? nullptr : at->second;
    }

    OSErr Dispose(SpeechChannel key)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto at = m_channels.find(key);
        if (at == m_channels.end())
            return invalidComponentID;
        // A running worker has its own reference, so the record outlives the erase, and the done
        // callback still comes.
        at->second->stopAt = kImmediate;
        m_channels.erase(at);
        return noErr;
    }

    OSErr Speak(const std::shared_ptr<SpeechChannelRecord>& channel, std::string utf8)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Testing and setting the flag under one lock lets only one of two simultaneous calls
            // start on a channel.
            if (channel->speaking)
                return synthNotReady;
            channel->speaking = true;
            channel->stopAt = -1;
            channel->samples.clear();
            channel->words = channel->sentences = 0;
            ++m_busy;
        }
        std::thread([this, channel, text = std::move(utf8)] { Run(channel, text); }).detach();
        return noErr;
    }

    int16_t Busy()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return int16_t(m_busy);
    }

    void SetSink(SpeechSink sink)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_sink = std::move(sink);
    }

private:
    void Run(const std::shared_ptr<SpeechChannelRecord>& channel, const std::string& text)
    {
        {
            // The synthesiser speaks one text at a time.
            std::lock_guard<std::mutex> synth(m_synth);
            espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, channel.get());
        }
        SpeechSink sink;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // The sink is copied so that it runs without m_lock. Texts from different channels can
            // therefore be in the sink at the same time.
            sink = m_sink;
        }
        if (sink && !channel->samples.empty())
            sink(Wave(channel->samples, m_rate));
        // Once speaking is clear the callback may be changed: take it first.
        const SpeechDoneProcPtr done = channel->done;
        void* const refCon = channel->refCon;
        channel->speaking = false;
        // No lock is held and speaking is already clear, so the callback may start the next text
        // on this channel. The ending text still counts as busy until the callback returns.
        if (done)
            done(channel.get(), refCon);
        std::lock_guard<std::mutex> hold(m_lock);
        --m_busy;
        // Notifying under the lock keeps the waiting destructor from going on before this call has
        // returned.
        m_idle.notify_all();
    }

    std::mutex m_lock;
    std::mutex m_synth;
    std::condition_variable m_idle;
    std::map<SpeechChannelRecord*, std::shared_ptr<SpeechChannelRecord>> m_channels;
    SpeechSink m_sink;
    // Counts accepted texts, including those still waiting for m_synth.
    int m_busy = 0;
    int m_rate = 0;
};

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

}

OSErr MakeVoiceSpec(OSType creator, OSType id, VoiceSpec* voice)
{
    if (!voice)
        return paramErr;
    *voice = { creator, id };
    return noErr;
}

OSErr NewSpeechChannel(const VoiceSpec* voice, SpeechChannel* channel)
{
    if (!channel)
        return paramErr;
    *channel = nullptr;
    // Only the default voice is available: a null pointer or a spec with both codes zero.
    if (voice && (voice->creator || voice->id))
        return voiceNotFound;
    return TheEngine().Open(channel);
}

OSErr DisposeSpeechChannel(SpeechChannel channel)
{
    return TheEngine().Dispose(channel);
}

OSErr SetSpeechDoneCallBack(SpeechChannel channel, SpeechDoneProcPtr callback, void* refCon)
{
    auto record = TheEngine().Find(channel);
    if (!record)
        return invalidComponentID;
    // The worker reads both fields without a lock until it clears speaking, so they must not
    // change before then.
    if (record->speaking)
        return synthNotReady;
    record->done = callback;
    record->refCon = refCon;
    return noErr;
}

OSErr SpeakCFString(SpeechChannel channel, const Vireo::unistring& text)
{
    auto record = TheEngine().Find(channel);
    if (!record)
        return invalidComponentID;
    return TheEngine().Speak(record, text.ToUTF8());
}

int16_t SpeechBusy()
{
    return TheEngine().Busy();
}

OSErr StopSpeechAt(SpeechChannel channel, int32_t whereToStop)
{
    if (whereToStop < kImmediate || whereToStop > kEndOfSentence)
        return paramErr;
    auto record = TheEngine().Find(channel);
    if (!record)
        return invalidComponentID;
    // On a silent channel the request is dropped and still succeeds; it would not carry over
    // anyway, since Speak resets stopAt.
    if (record->speaking)
        record->stopAt = whereToStop;
    return noErr;
}

void SpeechSetSink(SpeechSink sink)
{
    TheEngine().SetSink(std::move(sink));
}
