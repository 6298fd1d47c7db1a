/*
 * Holds the settings of one print job and moves them to and from a versioned binary record. The
 * reading constructor takes a record whole or keeps the defaults. The setters ignore values out of
 * range, and mark the settings modified on a real change; Write clears that mark.
 */
#include "DesignSurface/PrintSettings.h"

#include "Stratum/HBPosition.h"

#include <string>

namespace {

// Version 2 adds the page-numbering offset; version 1 reads with offset 0.
constexpr uint8_t kSettingsVersion = 2;
constexpr int32_t kMaxJobNameBytes = 1024;

}

PrintSettings::PrintSettings(Vireo::HBCharIStream& stream)
{
    if (!stream.Exists())
        return;
    const uint8_t version = stream.GetByte();
    if (version < 1 || version > kSettingsVersion)
        return;
    int16_t copies = stream.GetInt16();
    int32_t first = stream.GetInt32();
    int32_t last = stream.GetInt32();
    uint8_t collate = stream.GetByte();
    int32_t nameBytes = stream.GetInt32();
    // The length is checked before the string is allocated: a negative one would turn into a huge
    // size_t, and one beyond the rest of the stream cannot be honest data.
    if (stream.Failed() || nameBytes < 0 || nameBytes > kMaxJobNameBytes || size_t(nameBytes) > stream.Remaining())
        return;
    std::string name(size_t(nameBytes), '\0');
    stream.Read(name.data(), name.size());
    const int16_t offset = version >= 2 ? stream.GetInt16() : 0;
    // No member is set before this test, so a bad field cannot leave half a record behind. Pages 5
    // to 3 are refused; a last page below the first passes only as kAllPages.
    if (stream.Failed() || offset < 0 || offset > kMaxPageNumberingOffset || copies < 1 || first < 0 || last < 0 || (last != kAllPages && last < first) || collate > 1)
        return;
    m_copies = copies;
    m_firstPage = first;
    m_lastPage = last;
    m_collate = collate != 0;
    m_jobName = Vireo::unistring::FromUTF8(name);
    m_offset = offset;
}

void PrintSettings::Write(Vireo::HBCharOStream& stream)
{
    std::string name = m_jobName.ToUTF8();
    // The reader refuses the whole record for a name over this limit, so a longer one is cut to
    // its first 1024 bytes.
    if (name.size() > size_t(kMaxJobNameBytes))
        name.resize(kMaxJobNameBytes);
    // The order and widths here must match the reading constructor; a new field goes at the end
    // with a new version.
    stream.PutByte(kSettingsVersion);
    stream.PutInt16(m_copies);
    stream.PutInt32(m_firstPage);
    stream.PutInt32(m_lastPage);
    stream.PutByte(m_collate ? 1 : 0);
    stream.PutInt32(int32_t(name.size()));
    stream.Write(name.data(), name.size());
    stream.PutInt16(m_offset);
    m_modified = false;
}

void PrintSettings::SetCopies(int16_t copies)
{
    if (copies < 1 || copies == m_copies)
        return;
    m_copies = copies;
    m_modified = true;
}

void PrintSettings::SetPageRange(int32_t first, int32_t last)
{
    if (first < 0 || last < 0 || (last != kAllPages && last < first) || (first == m_firstPage && last == m_lastPage))
        return;
    m_firstPage = first;
    m_lastPage = last;
    m_modified = true;
}

void PrintSettings::SetCollate(bool on)
{
    if (on == m_collate)
        return;
    m_collate = on;
    m_modified = true;
}

void PrintSettings::SetJobName(const Vireo::unistring& name)
{
    if (name == m_jobName)
        return;
    m_jobName = name;
    m_modified = true;
}

void PrintSettings::SetPageNumberingOffset(int16_t offset)
{
    if (offset < 0 || offset > kMaxPageNumberingOffset || offset == m_offset)
        return;
    m_offset = offset;
    m_modified = true;
}
