/*
 * Builds sound resources byte by byte, converts them with Flip_Snd, plays them with
 * AVAudioPlaySndResource and examines the result. The fixture's sink turns playback into a wave
 * file, which the soxi tool then reads as an independent witness of channels, rate, sample size
 * and length. The same builder makes damaged resources, which have to come back as error codes.
 * The conversion tests at the end play nothing and so work without the sink.
 */
#include "app/SoundPlayback.h"
#include "framework/XMemory.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds a resource in stored (big-endian) order, or in machine order.
class SndBuilder {
public:
    // A resource built in stored order has to be flipped before it is played; one built with
    // native set goes to the player directly, with flip false in Play.
    explicit SndBuilder(bool native = false) : m_native(native) {}

    SndBuilder& U8(uint8_t v) { m_bytes.push_back(v); return *this; }
    // U16(0x0102) appends 01 02 in stored order and 02 01 in machine order, which is little-endian
    // here. U32 swaps its halves in the same way.
    SndBuilder& U16(uint16_t v)
    {
        return m_native ? U8(uint8_t(v)).U8(uint8_t(v >> 8)) : U8(uint8_t(v >> 8)).U8(uint8_t(v));
    }
    SndBuilder& U32(uint32_t v)
    {
        return m_native ? U16(uint16_t(v)).U16(uint16_t(v >> 16)) : U16(uint16_t(v >> 16)).U16(uint16_t(v));
    }
    // The tag is packed as a number with its first character on top, so it follows the byte order
    // too: "sowt" is stored as s, o, w, t but lies as t, w, o, s in machine order.
    SndBuilder& Tag(const char* t)
    {
        return U32(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8
            | uint8_t(t[3]));
    }
    SndBuilder& Fill(size_t n, uint8_t v) { m_bytes.insert(m_bytes.end(), n, v); return *this; }
    size_t Size() const { return m_bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

    SndBuilder& Command(uint16_t cmd, uint16_t p1, uint32_t p2) { return U16(cmd).U16(p1).U32(p2); }
    // Writes 22 header bytes and then one byte per frame. The frame count is at offset 4 and the
    // encoding byte, 0 here, at offset 20. The rate is a 16.16 fixed-point number, so it must stay
    // below 65536.
    SndBuilder& StandardHeader(uint32_t frames, uint32_t rate)
    {
        U32(0).U32(frames).U32(rate << 16).U32(0).U32(0).U8(0).U8(60);
        // The samples climb from 128 to 159 and start again, so a shifted or altered sample shows:
        // number 5 is 133.
        for (uint32_t i = 0; i < frames; ++i)
            U8(uint8_t(128 + (i % 32)));
        return *this;
    }
    // Writes 64 header bytes. The channel count takes the place at offset 4 where the standard
    // header has its frame count, and the frames follow the encoding byte 0xFE at offset 22.
    SndBuilder& CompressedHeader(uint32_t channels, uint32_t rate, uint32_t frames, const char* format, uint16_t bits)
    {
        U32(0).U32(channels).U32(rate << 16).U32(0).U32(0).U8(0xFE).U8(60).U32(frames);
        U16(0x400E).U16(0xAC44).U16(0).U16(0).U16(0);
        U32(0).Tag(format).U32(0).U32(0).U32(0).U16(0).U16(0).U16(0).U16(bits);
        // 300 stereo frames of 16 bits take 300 * 2 * 2 = 1200 bytes. Both bytes of a sample are
        // equal, so the fill is the same in either byte order.
        Fill(size_t(frames) * channels * (bits / 8), 0x11);
        return *this;
    }

private:
    bool m_native;
    std::vector<uint8_t> m_bytes;
};

// Format 1, no modifiers, one buffer command to a header right after it.
SndBuilder Format1(uint16_t commands = 1)
{
    SndBuilder b;
    b.U16(1).U16(0).U16(commands);
    // Three 16-bit words come first and each command takes 8 bytes, so the header starts at 14
    // after one command and at 22 after two.
    uint32_t header = 6 + 8u * commands;
    for (uint16_t i = 1; i < commands; ++i)
        b.Command(3, 0, 0); // a non-buffer command, skipped
    // The top bit marks the last parameter as an offset from the start of the resource. With a
    // count of 0 the resource ends after its 6 bytes.
    if (commands)
        b.Command(0x8000 | 81, 0, header);
    return b;
}

// Returns the output without its trailing newlines and blanks, so it compares directly with
// "1000". A command that can't be started gives an empty string, and the exit status is not looked
// at.
std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 256> buf;
    while (fgets(buf.data(), int(buf.size()), p))
        out += buf.data();
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

class SoundPlayback : public ::testing::Test {
protected:
    // The sink is process-wide, so each test sets its own file and TearDown removes it before
    // another test can play into it.
    void SetUp() override { SndSetPlaybackSink(SndFileSink(Wave())); }
    void TearDown() override { SndSetPlaybackSink(nullptr); }

    std::string Wave() const { return (m_dir / "played.wav").string(); }

    // Stored bytes converted to machine order in a handle, then played.
    int16_t Play(std::vector<uint8_t> stored, bool flip = true)
    {
        // The bytes come in by value, so flipping leaves the caller's copy alone. A conversion
        // error is returned without playing, which is why Play can give kSndCannotFlip as well as
        // the player's own errors.
        if (flip) {
            int16_t err = Flip_Snd(0, reinterpret_cast<char*>(stored.data()), long(stored.size()), false, nullptr);
            if (err)
                return err;
        }
        char** h = XNewHandle(long(stored.size()));
        if (!stored.empty())
            std::memcpy(*h, stored.data(), stored.size());
        int16_t err = AVAudioPlaySndResource(h);
        XDisposeHandle(h);
        return err;
    }
    std::string Soxi(const char* option) const { return RunCommand("soxi " + std::string(option) + " '" + Wave() + "' 2>&1"); }

    tn::test::TempDir m_dir;
};

TEST_F(SoundPlayback, StandardHeaderBecomesMono8BitWave)
{
    SndBuilder b = Format1();
    b.StandardHeader(1000, 22050);
    ASSERT_EQ(Play(b.Bytes()), kSndNoErr);
    EXPECT_EQ(Soxi("-c"), "1");
    EXPECT_EQ(Soxi("-r"), "22050");
    EXPECT_EQ(Soxi("-b"), "8");
    EXPECT_EQ(Soxi("-s"), "1000");

    std::ifstream in(Wave(), std::ios::binary);
    std::vector<char> wave((std::istreambuf_iterator<char>(in)), {});
    // A 44-byte wave header is followed by one byte per frame, so sample 5 is at byte 49.
    ASSERT_EQ(wave.size(), 44u + 1000u);
    EXPECT_EQ(uint8_t(wave[44 + 5]), 128 + 5) << "samples pass unchanged";
}

TEST_F(SoundPlayback, CompressedSowtHeaderBecomesStereo16BitWave)
{
    // The first of the two commands is not a buffer command; the player has to pass over it to
    // reach the header at 22.
    SndBuilder b = Format1(2);
    b.CompressedHeader(2, 44100, 300, "sowt", 16);
    ASSERT_EQ(Play(b.Bytes()), kSndNoErr);
    EXPECT_EQ(Soxi("-c"), "2");
    EXPECT_EQ(Soxi("-r"), "44100");
    EXPECT_EQ(Soxi("-b"), "16");
    EXPECT_EQ(Soxi("-s"), "300");
}

TEST_F(SoundPlayback, Format2PlaysTheHeaderAfterItsCommands)
{
    SndBuilder b;
    // Format 2 has no modifier list, but its three words also take 6 bytes, so the header again
    // starts at 6 + 8 = 14.
    b.U16(2).U16(0).U16(1).Command(0x8000 | 81, 0, 14).StandardHeader(64, 11025);
    ASSERT_EQ(Play(b.Bytes()), kSndNoErr);
    EXPECT_EQ(Soxi("-r"), "11025");
    EXPECT_EQ(Soxi("-s"), "64");
}

TEST_F(SoundPlayback, RefusedLayoutsGiveTheirErrors)
{
    {
        SndBuilder none = Format1(0);
        EXPECT_EQ(Play(none.Bytes()), kSndNoErr) << "no commands plays nothing";
    }
    {
        SndBuilder twos = Format1();
        twos.CompressedHeader(1, 8000, 10, "twos", 16);
        EXPECT_EQ(Play(twos.Bytes()), kSndBadFormat);
    }
    {
        // Without the 0x8000 bit the 14 does not count as an offset, so the sound is refused
        // although its header is in place.
        SndBuilder noFlag(true);
        noFlag.U16(1).U16(0).U16(1).Command(81, 0, 14).StandardHeader(4, 8000);
        EXPECT_EQ(Play(noFlag.Bytes(), false), kSndBadFormat);
    }
    {
        // The conversion meets the unknown format first and gives its own error; only data already
        // in machine order gets as far as the player's kSndBadFormat.
        SndBuilder format3;
        format3.U16(3).U16(0).U16(0);
        EXPECT_EQ(Play(format3.Bytes()), kSndCannotFlip);
        EXPECT_EQ(Play(SndBuilder(true).U16(3).U16(0).U16(0).Bytes(), false), kSndBadFormat);
        EXPECT_EQ(Flip_Snd(0, reinterpret_cast<char*>(format3.Bytes().data()), long(format3.Size()), false, nullptr),
            kSndCannotFlip);
    }
    EXPECT_EQ(AVAudioPlaySndResource(nullptr), kSndBadHandle);
    char** empty = XNewHandle(0);
    EXPECT_EQ(AVAudioPlaySndResource(empty), kSndBadHandle);
    XDisposeHandle(empty);
}

TEST_F(SoundPlayback, ShortOrCraftedResourcesNeverReadPastTheEnd)
{
    SndBuilder good = Format1();
    good.StandardHeader(100, 8000);
    std::vector<uint8_t> native = good.Bytes();
    ASSERT_EQ(Flip_Snd(0, reinterpret_cast<char*>(native.data()), long(native.size()), false, nullptr), kSndNoErr);

    // Every truncation of a valid resource is refused.
    for (size_t n = 1; n < native.size(); ++n) {
        std::vector<uint8_t> cut(native.begin(), native.begin() + long(n));
        EXPECT_EQ(Play(cut, false), kSndBadFormat) << n << " bytes";
        // The conversion may accept a cut resource, so the unchanged bytes are required only when
        // it reports an error.
        std::vector<uint8_t> stored(good.Bytes().begin(), good.Bytes().begin() + long(n));
        std::vector<uint8_t> before = stored;
        int16_t err = Flip_Snd(0, reinterpret_cast<char*>(stored.data()), long(stored.size()), false, nullptr);
        if (err != kSndNoErr) {
            EXPECT_EQ(stored, before) << "a refused conversion leaves the data as it was";
        }
    }

    // A frame count larger than the samples held, and header offsets
    // beyond the end or wrapping around.
    SndBuilder longCount = Format1();
    longCount.StandardHeader(100, 8000);
    // The header starts at 14 and its frame count at 18, top byte first, so 100 becomes 0x7F000064
    // frames with only 100 samples behind them.
    longCount.Bytes()[14 + 4] = 0x7F;
    EXPECT_EQ(Play(longCount.Bytes()), kSndBadFormat);
    // The resource is 40 bytes long, so 200 is plainly outside. 0xFFFFFFF0 plus the 22 header
    // bytes wraps round to 6 in 32 bits, which a check on the sum alone would accept.
    for (uint32_t offset : { 0x7FFFFFFFu, 0xFFFFFFF0u, 200u }) {
        SndBuilder far(true);
        far.U16(1).U16(0).U16(1).Command(0x8000 | 81, 0, offset).StandardHeader(4, 8000);
        EXPECT_EQ(Play(far.Bytes(), false), kSndBadFormat);
        EXPECT_EQ(Flip_Snd(0, reinterpret_cast<char*>(far.Bytes().data()), long(far.Size()), true, nullptr),
            kSndCannotFlip);
    }
    // A command count beyond the data.
    SndBuilder manyCommands(true);
    // 65535 commands would need 524280 bytes, but the data ends right after the count.
    manyCommands.U16(1).U16(0).U16(0xFFFF);
    EXPECT_EQ(Play(manyCommands.Bytes(), false), kSndBadFormat);
    // Modifiers beyond the data.
    SndBuilder manyModifiers(true);
    manyModifiers.U16(1).U16(0xFFFF).U16(0);
    EXPECT_EQ(Play(manyModifiers.Bytes(), false), kSndBadFormat);
}

TEST(SoundFlip, ToMachineOrderAndBackGivesTheStartingBytes)
{
    SndBuilder b;
    // The one modifier takes 6 bytes, which puts the command count at offset 10 and the header at
    // 12 + 2 * 8 = 28.
    b.U16(1).U16(1).U16(5).U32(0x01020304).U16(2).Command(3, 7, 9).Command(0x8000 | 81, 0, 28);
    b.CompressedHeader(2, 22050, 8, "sowt", 16);
    std::vector<uint8_t> start = b.Bytes();
    std::vector<uint8_t> data = start;
    ASSERT_EQ(Flip_Snd(0, reinterpret_cast<char*>(data.data()), long(data.size()), false, nullptr), kSndNoErr);
    // Without this check a conversion that did nothing would pass the round trip.
    EXPECT_NE(data, start);
    uint16_t commands;
    std::memcpy(&commands, data.data() + 10, 2);
    EXPECT_EQ(commands, 2) << "counts read in machine order";
    ASSERT_EQ(Flip_Snd(0, reinterpret_cast<char*>(data.data()), long(data.size()), true, nullptr), kSndNoErr);
    EXPECT_EQ(data, start);

    SndBuilder f2;
    f2.U16(2).U16(0).U16(1).Command(0x8000 | 81, 0, 14).StandardHeader(16, 8000);
    data = f2.Bytes();
    ASSERT_EQ(Flip_Snd(0, reinterpret_cast<char*>(data.data()), long(data.size()), false, nullptr), kSndNoErr);
    ASSERT_EQ(Flip_Snd(0, reinterpret_cast<char*>(data.data()), long(data.size()), true, nullptr), kSndNoErr);
    EXPECT_EQ(data, f2.Bytes());

    SndBuilder extended = Format1();
    extended.StandardHeader(4, 8000);
    // Byte 34 is the header's encoding byte; 0xFF is neither the 0 nor the 0xFE of the two headers
    // built above, and the conversion refuses it.
    extended.Bytes()[14 + 20] = 0xFF;
    EXPECT_EQ(Flip_Snd(0, reinterpret_cast<char*>(extended.Bytes().data()), long(extended.Size()), false, nullptr),
        kSndCannotFlip);
}

} // namespace
