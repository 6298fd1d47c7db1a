/*
 * Hides a formula behind a placeholder text while m_formula holds the real one. ShowFormula() puts
 * the formula into the field for editing, and Validate() checks it, stores it, tells the dialog
 * and hides it again. Whether the formula is hidden is judged purely by comparing the field's text
 * with the placeholder.
 */
#include "dialogs/CTNPasswordCalculationEditCtl.h"

#include "dialogs/NamingHelpers.h"
#include "framework/CMacDialog.h"
#include "framework/XResString.h"
#include "framework/XWndView.h"

MAC_IMPLEMENT_DYNCREATE(CTNPasswordCalculationEditCtl, CTNCalculationEditCtl)

namespace {

constexpr unsigned kTextChangedCommand = 273u << 16 | 768u;

Vireo::unistring Placeholder()
{
    return XGetResString(329, 1585);
}

}

bool CTNPasswordCalculationEditCtl::IsClickToEditString() const
{
    XWndView* view = GetView();
    if (!view)
        return false;
    Vireo::unistring text;
    view->GetCtlText(int(GetDlgCtrlID()), text);
    return text == Placeholder();
}

void CTNPasswordCalculationEditCtl::SetClickToEditString()
{
    if (XWndView* view = GetView())
        view->SetCtlText(int(GetDlgCtrlID()), Placeholder());
}

void CTNPasswordCalculationEditCtl::SetFormula(const Vireo::unistring& formula)
{
    // The formula is stored as given. The cleaned copy serves only to decide whether there is
    // anything to hide, and an empty one leaves the field's text alone.
    m_formula = formula;
    Vireo::unistring shown = formula;
    CleanName(shown);
    if (!shown.empty())
        SetClickToEditString();
}

void CTNPasswordCalculationEditCtl::ShowFormula()
{
    if (XWndView* view = GetView(); view && IsClickToEditString())
        view->SetCtlText(int(GetDlgCtrlID()), m_formula);
}

bool CTNPasswordCalculationEditCtl::Validate()
{
    XWndView* view = GetView();
    // The placeholder is not a formula and must not be checked or stored over m_formula.
    if (m_validationOff || !view || IsClickToEditString())
        return true;
    if (!CTNCalculationEditCtl::Validate())
        return false;
    const int id = int(GetDlgCtrlID());
    // Read after the base class check, since that writes the text back to the field when it
    // passes.
    view->GetCtlText(id, m_formula);
    // The dialog is told while the field still shows the formula; SetFormula() then replaces it
    // with the placeholder.
    if (CMacDialog* dialog = view->GetDialog())
        dialog->OnCmdMsg(unsigned(id), int(kTextChangedCommand), nullptr, nullptr);
    SetFormula(m_formula);
    return true;
}
