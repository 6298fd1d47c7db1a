/*
 * Holds the print settings that don't depend on the platform and moves them to and from a stream.
 * Reading accepts the present form and two older ones, checks each value against its range and
 * restores the stream position on failure; writing always uses the present form. The setters
 * ignore values that are out of range or unchanged. Most of them renew the key and set the
 * modified mark through Changed, while the printer name and page offset only set the mark.
 */
#include "Trellis/PrintSettingsCommon.h"

#include "Stratum/HBPosition.h"

#include <string>

namespace Vireo {

namespace {

// Versions 1 and 2 are the form before the platform half was stored; 2
// added the page-numbering offset.
constexpr uint8_t kVersion = 3;
constexpr int32_t kMaxNameBytes = 1024;
constexpr int16_t kMaxCopies = 9999;

bool RangeValid(int32_t first, int32_t last) { return first >= 1 && last >= first; }

// Reads a byte count and then that many bytes of UTF-8. The count is checked against the limit and
// against what the stream still holds before a buffer is made for it.
bool ReadName(HBCharIStream& stream, unistring& name)
{
    const int32_t bytes = stream.GetInt32();
    if (stream.Failed() || bytes < 0 || bytes > kMaxNameBytes || size_t(bytes) > stream.Remaining())
        return false;
    std::string utf8(size_t(bytes), '\0');
    stream.Read(utf8.data(), utf8.size());
    name = unistring::FromUTF8(utf8);
    return true;
}

}

PrintSettingsCommon::PrintSettingsCommon(HBCharIStream& stream)
{
    // The result isn't looked at: after a failed read the members keep their initial values.
    Read(stream);
}

// Returns false and puts the stream back where it began when the data can't be read. The values go
// into locals first and are stored only after every check has passed, so a failure leaves the
// object as it was.
bool PrintSettingsCommon::Read(HBCharIStream& stream)
{
    if (!stream.Exists())
        return false;
    const size_t start = stream.Tell();
    const uint8_t version = stream.GetByte();
    if (version == 1 || version == 2) {
        if (ReadOlderForm(stream, version))
            return true;
        stream.Seek(start);
        return false;
    }
    const int16_t copies = stream.GetInt16();
    const int32_t first = stream.GetInt32();
    const int32_t last = stream.GetInt32();
    const uint8_t all = stream.GetByte(), collate = stream.GetByte(), toFile = stream.GetByte();
    const int16_t offset = stream.GetInt16();
    unistring printer;
    const bool named = ReadName(stream, printer);
    const auto key = CommonPrintDataModKey::FromValue(uint64_t(stream.GetInt64()));
    // A version other than 1, 2 or 3 also ends here, after its bytes were read in the present
    // layout.
    if (version != kVersion || !named || stream.Failed() || !key.IsValid() || copies < 1 || copies > kMaxCopies
        || !RangeValid(first, last) || all > 1 || collate > 1 || toFile > 1 || offset < 0
        || offset > kMaxPageNumberingOffset) {
        stream.Seek(start);
        return false;
    }
    m_copies = copies;
    m_firstPage = first;
    m_lastPage = last;
    m_allPages = all != 0;
    m_collate = collate != 0;
    m_toFile = toFile != 0;
    m_offset = offset;
    m_printerName = printer;
    m_key = key;
    m_olderForm = false;
    m_olderJobName.clear();
    return true;
}

bool PrintSettingsCommon::ReadOlderForm(HBCharIStream& stream, uint8_t version)
{
    // Copies, first and last page with 0 for no limit, collation, the job
    // name, and from version 2 the offset.
    const int16_t copies = stream.GetInt16();
    int32_t first = stream.GetInt32();
    int32_t last = stream.GetInt32();
    const uint8_t collate = stream.GetByte();
    unistring jobName;
    if (!ReadName(stream, jobName))
        return false;
    const int16_t offset = version >= 2 ? stream.GetInt16() : 0;
    if (stream.Failed() || offset < 0 || offset > kMaxPageNumberingOffset || copies < 1 || copies > kMaxCopies
        || first < 0 || last < 0 || (last != 0 && last < first) || collate > 1)
        return false;
    // First 0 and last 0 mean all pages and become 1 to kLastPageOfAll. First 3 and last 0 mean
    // from page 3 on: the range ends at kLastPageOfAll, but m_allPages is false.
    m_allPages = first <= 1 && last == 0;
    m_firstPage = first == 0 ? 1 : first;
    m_lastPage = last == 0 ? kLastPageOfAll : last;
    m_copies = copies;
    m_collate = collate != 0;
    m_toFile = false;
    m_offset = offset;
    m_printerName.clear();
    // The older form carries no key, so one is made here.
    m_key = CommonPrintDataModKey::New();
    m_olderForm = true;
    m_olderJobName = jobName;
    return true;
}

void PrintSettingsCommon::Write(HBCharOStream& stream)
{
    std::string printer = m_printerName.ToUTF8();
    // ReadName refuses a name of more than kMaxNameBytes and the whole record with it, so a longer
    // name is written as empty. m_printerName itself keeps it.
    if (printer.size() > size_t(kMaxNameBytes))
        printer.clear();
    stream.PutByte(kVersion);
    stream.PutInt16(m_copies);
    stream.PutInt32(m_firstPage);
    stream.PutInt32(m_lastPage);
    stream.PutByte(m_allPages ? 1 : 0);
    stream.PutByte(m_collate ? 1 : 0);
    stream.PutByte(m_toFile ? 1 : 0);
    stream.PutInt16(m_offset);
    stream.PutInt32(int32_t(printer.size()));
    stream.Write(printer.data(), printer.size());
    stream.PutInt64(int64_t(m_key.Value()));
    m_modified = false;
}

// The new key marks these settings as different from those stored under the old one, so call it
// only after a real change.
void PrintSettingsCommon::Changed()
{
    m_key = CommonPrintDataModKey::New();
    m_modified = true;
}

void PrintSettingsCommon::SetCopies(int16_t copies)
{
    if (copies < 1 || copies > kMaxCopies || copies == m_copies)
        return;
    m_copies = copies;
    Changed();
}

void PrintSettingsCommon::SetPageRange(int32_t first, int32_t last)
{
    if (!RangeValid(first, last) || (first == m_firstPage && last == m_lastPage))
        return;
    m_firstPage = first;
    m_lastPage = last;
    Changed();
}

void PrintSettingsCommon::SetPrintAllPages(bool all)
{
    if (all == m_allPages)
        return;
    m_allPages = all;
    Changed();
}

void PrintSettingsCommon::SetCollate(bool collate)
{
    if (collate == m_collate)
        return;
    m_collate = collate;
    Changed();
}

void PrintSettingsCommon::SetPrintToFile(bool toFile)
{
    if (toFile == m_toFile)
        return;
    m_toFile = toFile;
    Changed();
}

void PrintSettingsCommon::SetPrinterName(const unistring& name)
{
    if (name == m_printerName)
        return;
    m_printerName = name;
    // The key stays the same here, unlike in the setters that go through Changed.
    m_modified = true;
}

void PrintSettingsCommon::SetPageNumberingOffset(int16_t offset)
{
    if (offset < 0 || offset > kMaxPageNumberingOffset || offset == m_offset)
        return;
    m_offset = offset;
    m_modified = true;
}

}
