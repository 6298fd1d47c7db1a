#pragma once

#include "Trellis/TNExcelProfile.h"
#include "Trellis/TNImportRowTranslator.h"
#include "Trellis/TNWorkbookContents.h"

#include <string>

namespace Vireo {

// A worksheet of an Excel 97–2003 workbook (.xls), read with libfreexl in
// a process of its own: each row with a value a record, texts and numbers
// as written, cells formatted as dates or times as the engine's date and
// time texts. The reader gives no names, so only worksheets are offered. A
// damaged or protected workbook, one beyond the limits, or one the reading
// process does not finish is refused.
class TNImportExcel : public TNImportRowTranslator, public TNWorkbookContents {
public:
    static constexpr size_t kMaxFileSize = size_t(256) << 20;
    static constexpr size_t kMaxWorksheets = TNExcelProfile::kNamedRange - 1;
    static constexpr size_t kMaxCells = size_t(50) << 20;
    // Bytes of one cell's text.
    static constexpr size_t kMaxText = size_t(1) << 20;

    QuadChar GetFileType() const override;
    Error Open(const std::filesystem::path& path) override;
    // The name of the worksheet read.
    const unistring& GetSheetName() const { return m_sheetName; }

    // The choice kept between runs; after Open, the one read.
    TNExcelProfile& GetProfile() { return m_profile; }
    std::vector<unistring> GetWorksheetNames() const override { return m_sheets; }
    const std::vector<Name>& GetDefinedNames() const override { return m_names; }
    unistring GetWorkbookName() const override;

protected:
    // As the Excel 2007 reader asks: the chosen sheet plus 1, -1 to cancel.
    virtual int16_t SpecifyWorksheet(int16_t storedIndex, bool storedIndexValid);

private:
    Error Load();
    bool ResolveProfile(int16_t& choice) const;

    std::filesystem::path m_path;
    unistring m_sheetName;
    TNExcelProfile m_profile;
    std::vector<unistring> m_sheets;
    std::vector<Name> m_names;
};

}
