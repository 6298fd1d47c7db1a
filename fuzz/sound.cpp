// Stored sound data: turned into machine order as the program does, then
// played into a sink that checks each WAVE image it is given.
#include "FuzzSupport.h"
#include "app/SoundPlayback.h"
#include "framework/XMemory.h"

#include <cstring>

namespace {

// Lowest byte first: 24 00 00 00 in hex gives 36. The caller makes sure that at + 3 lies inside
// the vector.
uint32_t LE32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SndSetPlaybackSink([](const std::vector<uint8_t>& wave) {
        // This comes first because the checks below read up to byte 43.
        TN_FUZZ_CHECK(wave.size() >= 44);
        TN_FUZZ_CHECK(std::memcmp(wave.data(), "RIFF", 4) == 0 && std::memcmp(wave.data() + 8, "WAVE", 4) == 0);
        // Each size counts only the bytes after its own field: an image of 100 bytes holds 92 here
        // and 56 at offset 40.
        TN_FUZZ_CHECK(LE32(wave, 4) == wave.size() - 8);
        TN_FUZZ_CHECK(LE32(wave, 40) == wave.size() - 44);
        return true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> stored(data, data + size);
    std::vector<char> before = stored;
    int16_t err = Flip_Snd(0, stored.data(), long(stored.size()), false, nullptr);
    if (err) {
        // Refused data must come back untouched, byte for byte.
        TN_FUZZ_CHECK(stored == before);
        return 0;
    }
    char** h = XNewHandle(long(stored.size()));
    if (!h)
        return 0;
    // An empty vector may give a null pointer, which memcpy must not get even for no bytes.
    if (!stored.empty())
        std::memcpy(*h, stored.data(), stored.size());
    AVAudioPlaySndResource(h);
    XDisposeHandle(h);
    return 0;
}
