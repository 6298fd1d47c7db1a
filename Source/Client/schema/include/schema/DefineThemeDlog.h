#pragma once

#include "dialogs/CTNDialog.h"
#include "framework/XListItemCountDisplay.h"
#include "schema/DefineThemeBehavior.h"
#include "schema/TNThemeListData.h"

#include "Stratum/HBAbstractKey.h"

class DSFileUser;
namespace Vireo {
class TNThemeCatalog;
}

// Manage Themes: the themes of a file with the layouts using each;
// duplicates and deletions are kept together by OK or dropped by Cancel.
class DefineThemeDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8262;
    enum : short { kImport = 100, kEdit = 101, kDelete = 102, kDuplicate = 103, kList = 104, kCount = 105 };

    DefineThemeDlog(Vireo::TNThemeCatalog& themes, DSFileUser& file, const Vireo::HBAbstractKey& selection);
    ~DefineThemeDlog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool IsWPF() const override { return false; }

    // The one theme selected; KNull for none or several.
    Vireo::HBAbstractKey GetSelection() const;
    const Vireo::HBAbstractKey& GetSelectionResult() const { return m_selection; }
    // Custom themes selected, in developer mode only.
    bool IsCopyEnabled() const;

private:
    void OnUpdateCopy(CMacCmdUI* ui);
    void OnCopy();
    void OnUpdatePaste(CMacCmdUI* ui);
    void OnPaste();

    Vireo::TNThemeCatalog& m_themes;
    DSFileUser& m_file;
    Vireo::HBAbstractKey m_selection;
    bool m_wasDirect;
    TNThemeListData m_listData;
    DefineThemeBehavior m_behavior;
    XListItemCountDisplay m_count;
};

// The Manage Themes command and script step: error 3 without full access.
Vireo::Error DoManageThemesDialog(DSFileUser& file);
