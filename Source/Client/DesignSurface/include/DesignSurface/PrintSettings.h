#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {
class HBCharIStream;
class HBCharOStream;
}

// The copies, page range, job name and page-numbering offset a file prints with. Read from a
// stored stream: a missing or damaged one gives the defaults (one copy,
// all pages, collated, no job name).
class PrintSettings {
public:
    static constexpr int32_t kAllPages = 0;
    // The first page is numbered offset + 1, at most 32768.
    static constexpr int16_t kMaxPageNumberingOffset = 32767;

    PrintSettings() = default;
    explicit PrintSettings(Vireo::HBCharIStream& stream);
    virtual ~PrintSettings() = default;
    void Write(Vireo::HBCharOStream& stream);

    bool IsModified() const { return m_modified; }

    int16_t GetCopies() const { return m_copies; }
    void SetCopies(int16_t copies);
    // Pages from 1; kAllPages for no limit.
    int32_t GetFirstPage() const { return m_firstPage; }
    int32_t GetLastPage() const { return m_lastPage; }
    void SetPageRange(int32_t first, int32_t last);
    bool GetCollate() const { return m_collate; }
    void SetCollate(bool on);
    const Vireo::unistring& GetJobName() const { return m_jobName; }
    void SetJobName(const Vireo::unistring& name);
    int16_t GetPageNumberingOffset() const { return m_offset; }
    void SetPageNumberingOffset(int16_t offset);

private:
    int16_t m_copies = 1;
    int32_t m_firstPage = kAllPages;
    int32_t m_lastPage = kAllPages;
    bool m_collate = true;
    Vireo::unistring m_jobName;
    int16_t m_offset = 0;
    bool m_modified = false;
};
