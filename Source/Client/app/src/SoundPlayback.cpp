/*
 * Plays sound resources by repacking their samples as a WAVE byte block for a replaceable sink,
 * and swaps the byte order of such resources. AVAudioPlaySndResource picks a reader by format
 * number; the reader finds the sound header and hands it to SndPlayBuffer, which checks it and
 * builds the WAVE. Playing expects values in machine order, so a resource in the other order has
 * to go through Flip_Snd first. Flip_Snd works on a copy and writes it back only when the whole
 * walk succeeds.
 */
#include "app/SoundPlayback.h"

#include "CSndCompressedBufferCommandData.h"
#include "CSndStandardBufferCommandData.h"
#include "framework/XMemory.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr uint16_t kBufferCmd = 81;
// When this bit is set, the command's param2 is an offset from the start of the resource to a
// sound header. A buffer command then reads 0x8051, which is 0x8000 plus 81.
constexpr uint16_t kDataOffsetFlag = 0x8000;
constexpr size_t kCommandSize = 8;
constexpr size_t kModifierSize = 6;
constexpr uint8_t kStandardEncode = 0;
constexpr uint8_t kExtendedEncode = 0xFF;
constexpr uint8_t kCompressedEncode = 0xFE;
constexpr size_t kEncodeOffset = 20;

// A local static is built on first use, so a sink can be set before this unit's other statics
// exist.
SndPlaybackSink& Sink()
{
    static SndPlaybackSink sink;
    return sink;
}

// Reads machine-order values of a resource, never past its end.
class SndReader {
public:
    SndReader(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}

    // Subtracting from the length avoids a sum that could wrap around. With length 10, offset 8
    // and size 4, only 2 bytes remain and the answer is false.
    bool Has(size_t offset, size_t size) const { return offset <= m_length && size <= m_length - offset; }
    std::optional<uint16_t> U16(size_t offset) const { return Read<uint16_t>(offset); }
    std::optional<uint32_t> U32(size_t offset) const { return Read<uint32_t>(offset); }
    std::optional<uint8_t> U8(size_t offset) const { return Read<uint8_t>(offset); }
    // Makes no range check itself. PlayHeader calls Has before using it.
    const uint8_t* At(size_t offset) const { return m_data + offset; }
    size_t Length() const { return m_length; }

private:
    template<typename T> std::optional<T> Read(size_t offset) const
    {
        if (!Has(offset, sizeof(T)))
            return std::nullopt;
        // Offsets taken from the resource need not be aligned for T, so the bytes are copied and
        // not read through a cast pointer.
        T v;
        std::memcpy(&v, m_data + offset, sizeof(T));
        return v;
    }

    const uint8_t* m_data;
    size_t m_length;
};

template<typename Data> int16_t PlayHeader(const SndReader& r, size_t offset)
{
    if (!r.Has(offset, Data::kHeaderSize))
        return kSndBadFormat;
    // The object is given all bytes from the header to the end of the resource, which bounds the
    // samples it may report as available.
    Data data(r.At(offset), r.Length() - offset);
    return SndPlayBuffer(&data);
}

int16_t PlayFormat2(const SndReader& r)
{
    auto count = r.U16(4);
    if (!count)
        return kSndBadFormat;
    // The header follows directly after the 8-byte commands, so one command puts it at 14. The
    // commands themselves are not looked at.
    size_t header = 6 + size_t(*count) * kCommandSize;
    auto samplePtr = r.U32(header);
    // A nonzero samplePtr would place the samples at a memory address outside the resource, so
    // only 0 is accepted.
    if (!samplePtr || *samplePtr != 0)
        return kSndBadFormat;
    return PlayHeader<CSndStandardBufferCommandData>(r, header);
}

int16_t PlayFormat1(const SndReader& r)
{
    auto modifiers = r.U16(2);
    if (!modifiers)
        return kSndBadFormat;
    // One 6-byte modifier puts the command count at 10 and the first command at 12.
    size_t at = 4 + size_t(*modifiers) * kModifierSize;
    auto count = r.U16(at);
    if (!count)
        return kSndBadFormat;
    at += 2;
    for (unsigned i = 0; i < *count; ++i, at += kCommandSize) {
        auto cmd = r.U16(at);
        auto param2 = r.U32(at + 4);
        if (!cmd || !param2)
            return kSndBadFormat;
        // The offset flag is masked off before the comparison. Commands other than buffer commands
        // are skipped, not refused.
        if ((*cmd & 0x7FFF) != kBufferCmd)
            continue;
        if (!(*cmd & kDataOffsetFlag))
            return kSndBadFormat;
        size_t header = *param2;
        auto samplePtr = r.U32(header);
        auto encode = r.U8(header + kEncodeOffset);
        if (!samplePtr || !encode || *samplePtr != 0)
            return kSndBadFormat;
        int16_t err = kSndNoErr;
        if (*encode == kCompressedEncode)
            err = PlayHeader<CSndCompressedBufferCommandData>(r, header);
        else if (*encode == kStandardEncode)
            err = PlayHeader<CSndStandardBufferCommandData>(r, header);
        else if (*encode == kExtendedEncode)
            return kSndBadFormat;
        // Buffer commands play in order, and the first error ends the walk, leaving later ones
        // unplayed.
        if (err != kSndNoErr)
            return err;
    }
    return kSndNoErr;
}

// Shifting writes the low byte first on any machine, as RIFF requires: 44 in 4 bytes becomes 2C 00
// 00 00.
void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// Swaps values in place on a copy of the resource; each swap answers the
// value in machine order, read before the swap when the data is native and
// after it otherwise.
class SndFlipper {
public:
    SndFlipper(std::vector<uint8_t>& data, bool isNative) : m_data(data), m_isNative(isNative) {}

    std::optional<uint32_t> Swap(size_t offset, size_t size)
    {
        // A range that leaves the data gives nullopt and changes no byte. Size must be 2 or 4,
        // since Native reads four bytes for everything but 2.
        if (offset > m_data.size() || size > m_data.size() - offset)
            return std::nullopt;
        uint8_t* p = m_data.data() + offset;
        uint32_t v = m_isNative ? Native(p, size) : 0;
        for (size_t i = 0; i < size / 2; ++i)
            std::swap(p[i], p[size - 1 - i]);
        // On a little-endian machine the foreign bytes 00 02 become 02 00 and read as 2. Native
        // bytes 02 00 were read as 2 before they became 00 02.
        return m_isNative ? v : Native(p, size);
    }
    bool Swap16(size_t offset) { return Swap(offset, 2).has_value(); }
    bool Swap32(size_t offset) { return Swap(offset, 4).has_value(); }
    std::optional<uint8_t> Byte(size_t offset) const
    {
        return offset < m_data.size() ? std::optional<uint8_t>(m_data[offset]) : std::nullopt;
    }

private:
    static uint32_t Native(const uint8_t* p, size_t size)
    {
        if (size == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    std::vector<uint8_t>& m_data;
    bool m_isNative;
};

// Leaves out samplePtr at offset 0, which both callers' paths have swapped already. A second swap
// would turn it back.
bool FlipStandardHeader(SndFlipper& f, size_t header)
{
    return f.Swap32(header + 4) && f.Swap32(header + 8) && f.Swap32(header + 12) && f.Swap32(header + 16);
}

bool FlipCompressedHeader(SndFlipper& f, size_t header)
{
    if (!FlipStandardHeader(f, header) || !f.Swap32(header + 22))
        return false;
    // The ten bytes from 26 to 35 are swapped as five separate words, so the order of the words
    // stays as it is.
    for (size_t w = 0; w < 5; ++w) {
        if (!f.Swap16(header + 26 + 2 * w))
            return false;
    }
    for (size_t off : { 36, 40, 44, 48, 52 }) {
        if (!f.Swap32(header + off))
            return false;
    }
    for (size_t off : { 56, 58, 60, 62 }) {
        if (!f.Swap16(header + off))
            return false;
    }
    return true;
}

// A command's header offset, read before the command itself is swapped.
std::optional<uint32_t> CommandParam2(const std::vector<uint8_t>& data, size_t at, bool isNative)
{
    // The whole 8-byte command must lie inside the data, even though only four of its bytes are
    // read.
    if (at + kCommandSize > data.size())
        return std::nullopt;
    uint32_t v;
    std::memcpy(&v, data.data() + at + 4, 4);
    return isNative ? v : __builtin_bswap32(v);
}

// Converts the value without touching the data, since FlipCommand swaps the command later and a
// swap here would be undone by it.
std::optional<uint16_t> CommandWord(const std::vector<uint8_t>& data, size_t at, bool isNative)
{
    if (at + kCommandSize > data.size())
        return std::nullopt;
    uint16_t v;
    std::memcpy(&v, data.data() + at, 2);
    return isNative ? v : __builtin_bswap16(v);
}

bool FlipCommand(SndFlipper& f, size_t at)
{
    return f.Swap16(at) && f.Swap16(at + 2) && f.Swap32(at + 4);
}

int16_t FlipFormat2(std::vector<uint8_t>& data, SndFlipper& f)
{
    // Swap returns the count in machine order whichever way the data goes, so the loop below can
    // use it directly.
    auto count = f.Swap(4, 2);
    if (!f.Swap16(2) || !count)
        return kSndCannotFlip;
    size_t at = 6;
    for (unsigned i = 0; i < *count; ++i, at += kCommandSize) {
        if (!FlipCommand(f, at))
            return kSndCannotFlip;
    }
    // The loop has left at just past the last command, where the header starts. Its samplePtr is
    // swapped here and the four values after it by FlipStandardHeader.
    auto samplePtr = f.Swap(at, 4);
    if (!samplePtr || *samplePtr != 0 || !FlipStandardHeader(f, at))
        return kSndCannotFlip;
    (void)data;
    return kSndNoErr;
}

int16_t FlipFormat1(std::vector<uint8_t>& data, SndFlipper& f, bool isNative)
{
    auto modifiers = f.Swap(2, 2);
    if (!modifiers)
        return kSndCannotFlip;
    size_t at = 4;
    for (unsigned i = 0; i < *modifiers; ++i, at += kModifierSize) {
        // A modifier is a 16-bit value followed by a 32-bit one, swapped separately.
        if (!f.Swap16(at) || !f.Swap32(at + 2))
            return kSndCannotFlip;
    }
    auto count = f.Swap(at, 2);
    if (!count)
        return kSndCannotFlip;
    at += 2;
    for (unsigned i = 0; i < *count; ++i, at += kCommandSize) {
        auto cmd = CommandWord(data, at, isNative);
        auto param2 = CommandParam2(data, at, isNative);
        if (!cmd || !param2)
            return kSndCannotFlip;
        if ((*cmd & 0x7FFF) == kBufferCmd) {
            if (!(*cmd & kDataOffsetFlag))
                return kSndCannotFlip;
            // The header is reached through the offset, so it is swapped during the walk over the
            // commands and the command itself comes last.
            size_t header = *param2;
            auto samplePtr = f.Swap(header, 4);
            auto encode = f.Byte(header + kEncodeOffset);
            if (!samplePtr || *samplePtr != 0 || !encode)
                return kSndCannotFlip;
            // PlayFormat1 refuses this header kind too. Failing here discards the copy, so the
            // resource keeps its old byte order.
            if (*encode == kExtendedEncode)
                return kSndCannotFlip;
            if (*encode == kCompressedEncode && !FlipCompressedHeader(f, header))
                return kSndCannotFlip;
            if (*encode == kStandardEncode && !FlipStandardHeader(f, header))
                return kSndCannotFlip;
        }
        if (!FlipCommand(f, at))
            return kSndCannotFlip;
    }
    return kSndNoErr;
}

} // namespace

int16_t AVAudioPlaySndResource(char** handle)
{
    if (!handle || !*handle)
        return kSndBadHandle;
    long size = XGetHandleSize(handle);
    if (size <= 0)
        return kSndBadHandle;
    // The reader keeps the raw pointer behind the handle, so the block must not move until playing
    // ends. The play functions report errors by return value, so the unlock below is reached for
    // them too.
    XHLock(handle);
    SndReader r(reinterpret_cast<const uint8_t*>(*handle), size_t(size));
    // Stands for a resource that is too short for a format number as well as for a format other
    // than 1 and 2.
    int16_t err = kSndBadFormat;
    if (auto format = r.U16(0)) {
        if (*format == 2)
            err = PlayFormat2(r);
        else if (*format == 1)
            err = PlayFormat1(r);
    }
    XHUnlock(handle);
    return err;
}

int16_t SndPlayBuffer(ISndData* data)
{
    if (!data)
        return kSndBadFormat;
    uint32_t format = data->GetFormatType();
    if (format != SndFourCC("NONE") && format != SndFourCC("sowt"))
        return kSndBadFormat;
    uint64_t channels = data->GetNumOfChannels(), bits = data->GetBitsPerSample();
    // Samples must fill whole bytes: 8, 16, 24 and 32 bits pass, 12 does not. The channel limit is
    // what the 16-bit WAVE field can hold.
    if (channels == 0 || channels > 0xFFFF || bits == 0 || bits % 8 != 0 || bits > 32)
        return kSndBadFormat;
    // Two channels of 16 bits make 4 bytes a frame, so 1000 frames need 4000 bytes and the RIFF
    // size field gets 4036.
    uint64_t blockAlign = channels * (bits / 8);
    uint64_t dataSize = blockAlign * data->GetNumOfFrames();
    uint64_t rate = data->GetSampleRate();
    // The samples must lie inside the resource, and the sizes fit RIFF's fields.
    if (dataSize > data->GetSoundDataAvailable() || dataSize > 0xFFFFFFFFull - 36 || blockAlign > 0xFFFF)
        return kSndBadFormat;

    std::vector<uint8_t> wave;
    // The 44 bytes are 12 for the RIFF and WAVE start, 24 for the format chunk and 8 for the data
    // chunk's head. The RIFF size adds only 36, as it leaves out its own tag and size field.
    wave.reserve(44 + size_t(dataSize));
    PutTag(wave, "RIFF");
    PutLE(wave, uint32_t(dataSize + 36), 4);
    PutTag(wave, "WAVE");
    PutTag(wave, "fmt ");
    PutLE(wave, 16, 4);
    // Format 1 is plain PCM, which is why only uncompressed types got past the first check.
    PutLE(wave, 1, 2);
    PutLE(wave, uint32_t(channels), 2);
    PutLE(wave, uint32_t(rate), 4);
    PutLE(wave, uint32_t(rate * blockAlign), 4);
    PutLE(wave, uint32_t(blockAlign), 2);
    PutLE(wave, uint32_t(bits), 2);
    PutTag(wave, "data");
    PutLE(wave, uint32_t(dataSize), 4);
    wave.insert(wave.end(), data->GetSoundData(), data->GetSoundData() + dataSize);

    const SndPlaybackSink& sink = Sink();
    // Without a sink the call succeeds and nothing is played. A sink that returns false is
    // reported as kSndBadFormat.
    if (sink && !sink(wave))
        return kSndBadFormat;
    return kSndNoErr;
}

int16_t Flip_Snd(uint32_t, char* data, long length, bool isNative, void*)
{
    if (!data || length < 2)
        return kSndCannotFlip;
    std::vector<uint8_t> copy(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + length);
    SndFlipper f(copy, isNative);
    // The length test above makes sure that these two bytes exist, so format holds a value when it
    // is read below.
    auto format = f.Swap(0, 2);
    int16_t err = kSndCannotFlip;
    if (*format == 2)
        err = FlipFormat2(copy, f);
    else if (*format == 1)
        err = FlipFormat1(copy, f, isNative);
    // Swapping does not change the size, so the copy fits exactly. After an error, the caller's
    // data is still as it was passed in.
    if (err == kSndNoErr)
        std::memcpy(data, copy.data(), copy.size());
    return err;
}

void SndSetPlaybackSink(SndPlaybackSink sink)
{
    Sink() = std::move(sink);
}

SndPlaybackSink SndFileSink(std::string path)
{
    // The function owns its copy of the path. It opens the file anew for each sound, so a later
    // sound replaces the one before.
    return [path = std::move(path)](const std::vector<uint8_t>& wave) {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        bool ok = std::fwrite(wave.data(), 1, wave.size(), file) == wave.size();
        // Closing writes out what is still buffered and can fail by itself, so its result counts
        // too. It comes first in the expression so that the file is closed even after a short
        // write.
        return std::fclose(file) == 0 && ok;
    };
}
