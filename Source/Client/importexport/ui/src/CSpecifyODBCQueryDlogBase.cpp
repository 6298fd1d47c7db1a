/*
 * Runs the part of the ODBC query dialog that does not depend on where it is opened from.
 * CallDoModal adds the query edit control and starts the dialog, SetItems fills the controls from
 * the translator's profile, and OnOK closes only after ReadItems has written the profile back.
 * m_kind decides throughout whether a calculation or query text is in use, so it has to be loaded
 * before the focus or the builder button is set.
 */
#include "importexport/CSpecifyODBCQueryDlogBase.h"

#include "dialogs/CTNEditCtl.h"
#include "framework/CMacMessageMap.h"
#include "framework/ShellGlobals.h"

#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNImportODBC.h"
#include "Stratum/DBError.h"

MAC_BEGIN_MESSAGE_MAP(CSpecifyODBCQueryDlogBase, CTNDialog)
    MAC_ON_COMMAND(CSpecifyODBCQueryDlogBase::kBuilder, OnQueryBuilderButtonHit)
    MAC_ON_COMMAND(CSpecifyODBCQueryDlogBase::kCalcButton, On_ODBCCalcButtonHit)
    MAC_ON_COMMAND(CSpecifyODBCQueryDlogBase::kCalcRadio, On_ODBCCalcRadioHit)
    MAC_ON_COMMAND(CSpecifyODBCQueryDlogBase::kTextRadio, OnUseTextRadioHit)
MAC_END_MESSAGE_MAP()

CSpecifyODBCQueryDlogBase::CSpecifyODBCQueryDlogBase(unsigned templateId, Vireo::TNImportODBC& translator)
    : CTNDialog(templateId), m_translator(translator), m_templateId(templateId)
{
}

long CSpecifyODBCQueryDlogBase::CallDoModal(TNError& error)
{
    // The edit control has to exist before DoModal, because SetItems sets its limit and text while
    // the dialog opens.
    if (!AddCtlDynamic(kQuery, MAC_RUNTIME_CLASS(CTNEditCtl)))
        return 0;
    const long result = DoModal();
    if (result == 2)
        error = TNError(Vireo::DBErr::kCancelled);
    return result;
}

bool CSpecifyODBCQueryDlogBase::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    SetItems();
    // m_kind is valid here only because SetItems has just read it from the profile.
    if (m_kind == Vireo::TNODBCConnProfile::kText) {
        SetCtlFocus(kQuery);
        return false;
    }
    return true;
}

void CSpecifyODBCQueryDlogBase::SetItems()
{
    Vireo::TNODBCConnProfile& profile = m_translator.GetProfile();
    SetEditTextLimit(kQuery, kMaxQuery);
    m_kind = profile.queryKind;
    if (m_kind == Vireo::TNODBCConnProfile::kCalculation) {
        m_calcText = profile.calcText;
        SetCtlText(kCalcText, m_calcText);
    } else {
        // Kept as loaded, because the builder button and ReadItems overwrite the profile's query
        // before the user's edit is final.
        m_savedQuery = profile.GetQueryForDialog();
        SetCtlText(kQuery, m_savedQuery);
    }
    // Only this template lets the user switch kinds. Radio index 0 is the calculation and 1 the
    // text.
    if (m_templateId == 5506) {
        SetCtlRadioGroup(kCalcRadio, m_kind == Vireo::TNODBCConnProfile::kCalculation ? 0 : 1);
    } else {
        // A running import keeps the kind it was defined with.
        for (int id : { kCalcRadio, kTextRadio, kCalcButton })
            SetCtlEnable(id, false);
    }
    SetCtlEnable(kBuilder, m_kind == Vireo::TNODBCConnProfile::kText);
}

bool CSpecifyODBCQueryDlogBase::ReadItems()
{
    Vireo::TNODBCConnProfile& profile = m_translator.GetProfile();
    profile.queryKind = m_kind;
    if (m_kind == Vireo::TNODBCConnProfile::kCalculation) {
        profile.calcText = m_calcText;
        return true;
    }
    profile.SetQuery(GetCtlText(kQuery));
    const bool stepRunning = gpScriptRuntime && gpScriptRuntime->GetCurrentStepID() != 0;
    // Outside a running script step the statement must pass OpenQueryBuilder first. On failure the
    // loaded query goes back into the profile and the false result keeps the dialog open.
    if (!stepRunning && !m_translator.OpenQueryBuilder(true, true)) {
        profile.SetQuery(m_savedQuery);
        TNError::HandleError(TNError(kBadStatement));
        return false;
    }
    profile.SetQuery(GetCtlText(kQuery));
    return true;
}

void CSpecifyODBCQueryDlogBase::OnOK()
{
    if (ReadItems())
        CTNDialog::OnOK();
}

void CSpecifyODBCQueryDlogBase::OnQueryBuilderButtonHit()
{
    Vireo::TNODBCConnProfile& profile = m_translator.GetProfile();
    // OpenQueryBuilder takes no text argument, so the typed query travels through the profile in
    // both directions.
    profile.SetQuery(GetCtlText(kQuery));
    if (m_translator.OpenQueryBuilder(false, false))
        SetCtlText(kQuery, profile.GetQueryForDialog());
}

void CSpecifyODBCQueryDlogBase::OnCancel()
{
    m_translator.GetProfile().SetQuery(m_savedQuery);
    CTNDialog::OnCancel();
}
