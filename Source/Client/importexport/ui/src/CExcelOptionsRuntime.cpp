/*
 * Runs an Excel options dialog over the caller's ExcelOptions, which it holds by reference.
 * OnInitDialog calls SetItems to load the controls and OnOK calls ReadItems to write them back, so
 * nothing reaches the options before OK. The popup variant extends both steps, calling the base
 * first, to add a choice of scope.
 */
#include "importexport/CExcelOptionsRuntime.h"

#include "dialogs/CTNPopupCtl.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Trellis/ExcelOptions.h"

namespace {

constexpr short kScopeMenu = 10220;

}

CExcelOptionsRuntimeBase::CExcelOptionsRuntimeBase(unsigned templateID, Vireo::ExcelOptions& options, bool saveTitle)
    : CTNDialog(templateID), m_options(options), m_saveTitle(saveTitle)
{
}

bool CExcelOptionsRuntimeBase::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    SetItems();
    return true;
}

void CExcelOptionsRuntimeBase::SetItems()
{
    const struct {
        int id;
        const Vireo::unistring& text;
        long limit;
    } edits[] = {
        { kWorksheet, m_options.worksheetName, Vireo::ExcelOptions::kWorksheetNameLimit },
        { kTitle, m_options.title, Vireo::ExcelOptions::kTextLimit },
        { kSubject, m_options.subject, Vireo::ExcelOptions::kTextLimit },
        { kAuthor, m_options.author, Vireo::ExcelOptions::kTextLimit },
    };
    for (const auto& edit : edits) {
        SetEditTextLimit(short(edit.id), edit.limit);
        // The stored text is cut to the same limit as its edit, so a longer string loses its tail
        // here and OK then writes the shortened text back.
        SetCtlText(edit.id, Vireo::unistring(edit.text.str().substr(0, size_t(edit.limit))));
    }
    // The box is the inverse of the option: omitFieldNames set shows it unticked, and ReadItems
    // turns it round again.
    SetCtlCheck(kFieldNames, m_options.omitFieldNames ? 0 : 1);
    if (m_saveTitle)
        SetCtlText(1, XGetResString(329, 1320));
    SetCtlFocus(kWorksheet);
}

void CExcelOptionsRuntimeBase::ReadItems()
{
    m_options.omitFieldNames = GetCtlCheck(kFieldNames) == 0;
    GetCtlText(kWorksheet, m_options.worksheetName);
    GetCtlText(kTitle, m_options.title);
    GetCtlText(kSubject, m_options.subject);
    GetCtlText(kAuthor, m_options.author);
}

void CExcelOptionsRuntimeBase::OnOK()
{
    ReadItems();
    CTNDialog::OnOK();
}

CExcelOptionsRuntime_WithPopup::CExcelOptionsRuntime_WithPopup(Vireo::ExcelOptions& options)
    : CExcelOptionsRuntimeBase(kTemplate, options, false)
{
}

CExcelOptionsRuntime_WithPopup::~CExcelOptionsRuntime_WithPopup()
{
    if (m_scopeMenu)
        m_scopeMenu->ForceDestroy();
}

void CExcelOptionsRuntime_WithPopup::SetItems()
{
    CExcelOptionsRuntimeBase::SetItems();
    m_scopeMenu = XMenu::Create(kScopeMenu, u"X", nullptr);
    if (!m_scopeMenu)
        return;
    m_scopeMenu->InsertCommand(XGetResString(129, 819), 1, 0);
    m_scopeMenu->InsertCommand(XGetResString(129, 820), 2, 1);
    DLOG_InstallPopUp(kScope, kScopeMenu, short(m_options.scope), m_scopeMenu, 0, 0, 1, 0);
}

void CExcelOptionsRuntime_WithPopup::ReadItems()
{
    CExcelOptionsRuntimeBase::ReadItems();
    // Selection 2 is the item inserted at position 1 and gives kCurrentRecord; any other selection
    // gives kFoundSet. If the popup control is absent, the scope keeps its value.
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kScope)))
        m_options.scope = popup->GetMenuSelection() == 2 ? Vireo::ExcelOptions::kCurrentRecord
                                                         : Vireo::ExcelOptions::kFoundSet;
}
