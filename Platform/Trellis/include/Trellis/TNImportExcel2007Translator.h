#pragma once

#include "Trellis/TNExcelProfile.h"
#include "Trellis/TNImportRowTranslator.h"
#include "Trellis/TNWorkbookContents.h"

#include <string>

namespace Vireo {

// A worksheet or a named range of an Excel 2007 workbook (.xlsx): each row
// a record, shared and inline strings as text, numbers as written, cells
// styled as dates or times as the engine's date and time texts. A damaged
// archive, an entry larger than its limit or XML with a document type is
// refused.
class TNImportExcel2007Translator : public TNImportRowTranslator, public TNWorkbookContents {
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
    using DefinedName = TNWorkbookContents::Name;

    QuadChar GetFileType() const override;
    Error Open(const std::filesystem::path& path) override;
    Error OpenBytes(std::string bytes, const std::filesystem::path& name);
    // The name of the worksheet or range read.
    const unistring& GetSheetName() const { return m_sheetName; }

    // The choice kept between runs; after Open, the one read.
    TNExcelProfile& GetProfile() { return m_profile; }
    const std::vector<Worksheet>& GetWorksheets() const { return m_sheets; }
    std::vector<unistring> GetWorksheetNames() const override;
    const std::vector<DefinedName>& GetDefinedNames() const override { return m_names; }
    unistring GetWorkbookName() const override;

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
    unistring m_sheetName;
    TNExcelProfile m_profile;
    std::vector<Worksheet> m_sheets;
    std::vector<DefinedName> m_names;
};

}
