#pragma once

#include "Plinth/unistring.h"
#include "Trellis/CommonPrintDataModKey.h"

#include <cstdint>

namespace Vireo {

class HBCharIStream;
class HBCharOStream;

// The half of a file's print settings that every platform shares: copies,
// page range, collation, print to file, the printer's name and the number
// of the first page. Kept in step with a platform half by the modification
// key, as the page format is.
class PrintSettingsCommon {
public:
    static constexpr int32_t kLastPageOfAll = 0x7FFFFFFF;
    // The first page is numbered offset + 1, at most 32768.
    static constexpr int16_t kMaxPageNumberingOffset = 32767;

    PrintSettingsCommon() = default;
    explicit PrintSettingsCommon(HBCharIStream& stream);
    virtual ~PrintSettingsCommon() = default;

    // False, changing nothing, for a missing or damaged block.
    virtual bool Read(HBCharIStream& stream);
    virtual void Write(HBCharOStream& stream);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    const CommonPrintDataModKey& GetModKey() const { return m_key; }
    bool WasReadFromOlderForm() const { return m_olderForm; }
    // The job name older files kept here; the platform half holds it now.
    const unistring& GetOlderFormJobName() const { return m_olderJobName; }

    int16_t GetCopies() const { return m_copies; }
    void SetCopies(int16_t copies);
    int32_t GetFirstPage() const { return m_firstPage; }
    int32_t GetLastPage() const { return m_lastPage; }
    void SetPageRange(int32_t first, int32_t last);
    bool IsPrintAllPages() const { return m_allPages; }
    void SetPrintAllPages(bool all);
    bool GetCollate() const { return m_collate; }
    void SetCollate(bool collate);
    bool IsPrintToFile() const { return m_toFile; }
    void SetPrintToFile(bool toFile);
    const unistring& GetPrinterName() const { return m_printerName; }
    void SetPrinterName(const unistring& name);
    int16_t GetPageNumberingOffset() const { return m_offset; }
    void SetPageNumberingOffset(int16_t offset);

private:
    bool ReadOlderForm(HBCharIStream& stream, uint8_t version);
    void Changed();

    int16_t m_copies = 1;
    int32_t m_firstPage = 1;
    int32_t m_lastPage = kLastPageOfAll;
    bool m_allPages = true;
    bool m_collate = true;
    bool m_toFile = false;
    unistring m_printerName;
    int16_t m_offset = 0;
    CommonPrintDataModKey m_key = CommonPrintDataModKey::New();
    bool m_modified = false;
    bool m_olderForm = false;
    unistring m_olderJobName;
};

}
