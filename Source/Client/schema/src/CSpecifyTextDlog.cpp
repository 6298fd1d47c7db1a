/*
 * Asks for a text that ends up either in the m_text string or in the data of an active layout
 * object. m_literal selects the path both when the edit is filled and when OK stores the result.
 */
#include "schema/CSpecifyTextDlog.h"

#include "dialogs/TNError.h"
#include "framework/CMacEdit.h"
#include "framework/XResString.h"

#include "Stratum/DBData.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/FieldLayoutObject.h"

namespace {

constexpr int16_t kLiteralTitle = 574;

}

CSpecifyTextDlog::CSpecifyTextDlog(bool literal, Vireo::unistring& text, Vireo::ActiveObjectBase* active)
    : CTNDialog(kTemplate)
    , m_literal(literal)
    , m_text(text)
    , m_active(active)
{
}

long CSpecifyTextDlog::DoModal()
{
    // Write access is obtained before the dialog appears, so nobody types text that could not be
    // stored. A refusal is reported and ends with result 2.
    if (m_active)
        if (Vireo::Error e = m_active->GrabWriteAccess(false, false)) {
            TNError::HandleError(TNError(e));
            return 2;
        }
    return CTNDialog::DoModal();
}

bool CSpecifyTextDlog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    SetEditTextLimit(kTextEdit, kMaxLength);
    if (m_literal) {
        Vireo::unistring title = XGetResString(129, kLiteralTitle);
        // The resource string may carry more after a NUL, and only the part before it becomes the
        // title.
        if (size_t nul = title.find(u'\0'); nul != Vireo::unistring::npos)
            title = title.substr(0, nul);
        SetWindowText(title);
        SetCtlText(kTextEdit, m_text);
    } else if (m_active) {
        SetCtlText(kTextEdit, m_active->GetData().GetAsText());
    }
    SetCtlFocus(kTextEdit);
    const Vireo::FieldLayoutObject* f = m_active ? m_active->GetFieldLayoutObject() : nullptr;
    // The range 0 to -1 selects the whole text. Without the field's select-on-entry flag, equal
    // start and end positions put the caret behind the last character.
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kTextEdit))) {
        if (f && (f->GetFieldFlags() & Vireo::FieldLayoutObject::kSelectAllOnEntry))
            edit->SetSel(0, -1);
        else
            edit->SetSel(int(GetCtlTextLen(kTextEdit)), int(GetCtlTextLen(kTextEdit)));
    }
    return false;
}

void CSpecifyTextDlog::OnOK()
{
    Vireo::unistring typed;
    GetCtlText(kTextEdit, typed);
    if (m_literal) {
        m_text = typed;
    } else if (m_active) {
        Vireo::DBData value;
        value.SetAsText(typed, Vireo::DBDataType::kText);
        if (Vireo::Error e = m_active->PutValueListEntry(value, true, true, false))
            TNError::HandleError(TNError(e));
    }
    CTNDialog::OnOK();
}
