#pragma once

#include "dialogs/CTNDialog.h"

namespace Vireo {
struct ExcelOptions;
}
class XMenu;

// The workbook options of Save as Excel: field names as column names, the
// sheet's name, title, subject and author.
class CExcelOptionsRuntimeBase : public CTNDialog {
public:
    static constexpr int kFieldNames = 101, kWorksheet = 106, kTitle = 107, kSubject = 108, kAuthor = 109;

    CExcelOptionsRuntimeBase(unsigned templateID, Vireo::ExcelOptions& options, bool saveTitle);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    virtual void SetItems();
    virtual void ReadItems();

    Vireo::ExcelOptions& m_options;
    bool m_saveTitle;
};

class CExcelOptionsRuntime : public CExcelOptionsRuntimeBase {
public:
    static constexpr unsigned kTemplate = 8900;
    CExcelOptionsRuntime(Vireo::ExcelOptions& options, bool saveTitle)
        : CExcelOptionsRuntimeBase(kTemplate, options, saveTitle)
    {
    }
};

// The same with the scope: the records being browsed or the current record.
class CExcelOptionsRuntime_WithPopup : public CExcelOptionsRuntimeBase {
public:
    static constexpr unsigned kTemplate = 8920;
    static constexpr int kScope = 100;
    explicit CExcelOptionsRuntime_WithPopup(Vireo::ExcelOptions& options);
    ~CExcelOptionsRuntime_WithPopup() override;

protected:
    void SetItems() override;
    void ReadItems() override;

private:
    XMenu* m_scopeMenu = nullptr;
};
