#pragma once

#include "Trellis/TNImportTranslator.h"

#include <string>

namespace Vireo {

// The first worksheet of an Excel 2007 workbook (.xlsx): each row a record,
// shared and inline strings as text, numbers as written, cells styled as
// dates or times as the engine's date and time texts. A damaged archive,
// an entry larger than its limit or XML with a document type is refused.
class TNImportExcel2007Translator : public TNImportTranslator {
public:
    static constexpr size_t kMaxFileSize = size_t(512) << 20;
    static constexpr size_t kMaxEntries = 10000;
    static constexpr size_t kMaxEntrySize = size_t(256) << 20;
    static constexpr size_t kMaxCells = size_t(50) << 20;

    QuadChar GetFileType() const override;
    Error Open(const std::filesystem::path& path) override;
    Error OpenBytes(std::string bytes, const std::filesystem::path& name);
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    int64_t GetProgress() const override { return int64_t(m_next); }
    int64_t GetProgressEnd() const override { return int64_t(m_rows.size()); }
    // The worksheet's name.
    const unistring& GetSheetName() const { return m_sheetName; }

private:
    Error Load(const std::string& bytes);

    std::filesystem::path m_path;
    std::vector<std::vector<unistring>> m_rows;
    std::vector<int64_t> m_rowNumbers;
    size_t m_next = 0;
    unistring m_sheetName;
};

}
