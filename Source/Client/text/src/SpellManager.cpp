/*
 * Turns the spelling options and the two dictionary names into one block of bytes and back, and
 * keeps that block in a file under a fixed key. The block is a 16-bit big-endian option word, then
 * volume, folder and name for the main and then the user dictionary, each a counted SCSU string.
 * Encode writes volume and folder empty and Decode discards whatever they hold, so only bare file
 * names survive the trip.
 */
#include "text/SpellManager.h"

#include "Stratum/HBFile.h"

#include <unicode/ucnv.h>

#include <memory>

namespace {

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

std::unique_ptr<UConverter, ConverterClose> Scsu()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> c(ucnv_open("SCSU", &status));
    // Both users allow for null: PutString writes an empty string, GetString fails.
    return U_SUCCESS(status) ? std::move(c) : nullptr;
}

// A string as its SCSU bytes after a 16-bit big-endian count.
void PutString(std::vector<uint8_t>& out, const Vireo::unistring& s)
{
    auto c = Scsu();
    std::vector<char> bytes(s.size() * 4 + 16);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = c ? ucnv_fromUChars(c.get(), bytes.data(), int32_t(bytes.size()), reinterpret_cast<const UChar*>(s.data()), int32_t(s.size()), &status) : 0;
    // A failed conversion, or one too long for the 16-bit count, is written as an empty string, so
    // the strings after it can still be read.
    if (!U_SUCCESS(status) || n > 0xFFFF)
        n = 0;
    // A count of 300 goes out as the bytes 1 and 44.
    out.push_back(uint8_t(n >> 8));
    out.push_back(uint8_t(n));
    out.insert(out.end(), bytes.begin(), bytes.begin() + n);
}

// On failure s is unchanged, but at may already be past the count, so the caller has to give up on
// the block.
bool GetString(const std::vector<uint8_t>& in, size_t& at, Vireo::unistring& s)
{
    if (at + 2 > in.size())
        return false;
    size_t n = size_t(in[at]) << 8 | in[at + 1];
    at += 2;
    if (at + n > in.size())
        return false;
    auto c = Scsu();
    if (!c)
        return false;
    // One SCSU byte can stand for a supplementary character, which takes two UTF-16 units, hence
    // twice the byte count.
    std::u16string out(n * 2 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), reinterpret_cast<const char*>(in.data() + at), int32_t(n), &status);
    if (!U_SUCCESS(status))
        return false;
    out.resize(size_t(len));
    s = Vireo::unistring(out);
    at += n;
    return true;
}

// A name of a file in the dictionaries' folder: no path, no control
// characters, and whole characters only (a lone surrogate could not be
// written back).
bool BareFileName(const Vireo::unistring& name)
{
    if (name == u"." || name == u"..")
        return false;
    const std::u16string& units = name.str();
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F)
            return false;
        // A low surrogate met here stands alone, as the low half of a pair is skipped below.
        if (c >= 0xDC00 && c <= 0xDFFF)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

}

std::string SpellManager::DictPath::FullPath() const
{
    if (!NamesFile())
        return {};
    std::string f = folder.ToUTF8();
    // Folder "/d" and name "a.upr" give "/d/a.upr"; an empty folder gives the name alone, with no
    // leading slash.
    if (!f.empty() && f.back() != '/')
        f += '/';
    return f + name.ToUTF8();
}

std::vector<uint8_t> SpellManager::Encode() const
{
    // The options go through uint16_t so that a negative value is split by its bits: -2 becomes
    // 0xFF, 0xFE.
    std::vector<uint8_t> out { uint8_t(uint16_t(m_options) >> 8), uint8_t(m_options) };
    for (const DictPath* p : { &m_main, &m_user }) {
        PutString(out, {});
        PutString(out, {});
        PutString(out, p->name);
    }
    return out;
}

bool SpellManager::Decode(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 2)
        return false;
    size_t at = 2;
    // Everything is read into locals first, so a block that is cut short leaves the settings as
    // they were.
    DictPath read[2];
    for (DictPath& p : read)
        if (!GetString(bytes, at, p.volume) || !GetString(bytes, at, p.folder) || !GetString(bytes, at, p.name))
            return false;
    m_options = int16_t(uint16_t(bytes[0]) << 8 | bytes[1]);
    for (DictPath& p : read) {
        p.volume.clear();
        p.folder.clear();
        // A name that is not acceptable is cleared without failing the block: the options and the
        // other dictionary are still taken.
        if (!BareFileName(p.name))
            p.name.clear();
    }
    m_main = read[0];
    m_user = read[1];
    return true;
}

bool SpellManager::Read(const Vireo::HBFile& file)
{
    std::vector<uint8_t> bytes;
    if (!file.IsOpen() || file.Get(Vireo::KStatus + Vireo::KSSpellOptions, bytes))
        return false;
    return Decode(bytes);
}

bool SpellManager::Write(Vireo::HBFile& file) const
{
    if (!file.IsOpen() || file.IsReadOnly())
        return false;
    return !file.Put(Vireo::KStatus + Vireo::KSSpellOptions, Encode());
}
