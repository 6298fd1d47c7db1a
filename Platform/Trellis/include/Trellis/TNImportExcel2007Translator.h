#pragma once

#include "Trellis/TNExcelProfile.h"
#include "Trellis/TNImportTranslator.h"

#include <string>

namespace Vireo {

// A worksheet or a named range of an Excel 2007 workbook (.xlsx): each row
// a record, shared and inline strings as text, numbers as written, cells
// styled as dates or times as the engine's date and time texts. A damaged
// archive, an entry larger than its limit or XML with a document type is
// refused.
class TNImportExcel2007Translator : public TNImportTranslator {
public:
    static constexpr size_t kMaxFileSize = size_t(512) << 20;
    static constexpr size_t kMaxEntries = 10000;
    static constexpr size_t kMaxEntrySize = size_t(256) << 20;
    static constexpr size_t kMaxCells = size_t(50) << 20;
    // Sheet and name indexes stay below the named-range bit.
    static constexpr size_t kMaxWorksheets = TNExcelProfile::kNamedRange - 1;
    static constexpr size_t kMaxNames = TNExcelProfile::kNamedRange - 1;
    static constexpr int64_t kMaxRow = 1048576, kMaxColumn = 16384;

    struct Worksheet {
        unistring name;
        std::string part;
    };
    // An entry of the workbook's name table. A named range names a block of
    // cells of one worksheet (sheet, from 0); its worksheet (scope) is the
    // one it belongs to, or the one its cells are on for a workbook name.
    struct DefinedName {
        unistring name;
        int16_t worksheet = -1;
        bool range = false;
        int16_t sheet = -1;
        int64_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    };

    QuadChar GetFileType() const override;
    Error Open(const std::filesystem::path& path) override;
    Error OpenBytes(std::string bytes, const std::filesystem::path& name);
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    int64_t GetProgress() const override { return int64_t(m_next); }
    int64_t GetProgressEnd() const override { return int64_t(m_rows.size()); }
    // The name of the worksheet or range read.
    const unistring& GetSheetName() const { return m_sheetName; }

    // The choice kept between runs; after Open, the one read.
    TNExcelProfile& GetProfile() { return m_profile; }
    const std::vector<Worksheet>& GetWorksheets() const { return m_sheets; }
    const std::vector<DefinedName>& GetDefinedNames() const { return m_names; }
    size_t GetNamedRangeCount() const;
    // The workbook's name, shown when asking for a sheet.
    unistring GetWorkbookName() const;

protected:
    // Asked when the workbook has more than one sheet or a named range and
    // no choice is kept, or the import asks: the chosen sheet index, or
    // name index with kNamedRange, plus 1; -1 cancels. This one answers the
    // stored choice when valid, else the first sheet.
    virtual int16_t SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid);

private:
    Error Load(const std::string& bytes);
    // The kept choice as a sheet or name index; false when it names none.
    bool ResolveProfile(int16_t& choice) const;

    std::filesystem::path m_path;
    std::vector<std::vector<unistring>> m_rows;
    std::vector<int64_t> m_rowNumbers;
    size_t m_next = 0;
    unistring m_sheetName;
    TNExcelProfile m_profile;
    std::vector<Worksheet> m_sheets;
    std::vector<DefinedName> m_names;
};

}
