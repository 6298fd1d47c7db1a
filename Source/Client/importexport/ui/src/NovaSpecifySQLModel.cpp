/*
 * Supplies a dialog for an SQL statement with its data source, query and calculation, and stores
 * what is chosen there. Given a profile, it works in runtime mode directly on that profile;
 * otherwise it reads the profile out of the script step, changes a local copy and writes it back.
 * m_calcText carries the calculation between GetSQLQuery, SpecifyCalc and SetSQLQuery.
 */
#include "importexport/NovaSpecifySQLModel.h"

#include "importexport/TNImportManagerUI.h"
#include "importexport/TNImportODBCUI.h"

#include "calc/LaunchCalcDialog.h"
#include "calc/SpecifyCalcModel.h"
#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNODBCConnProfile.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNTranslationData.h"

namespace {

constexpr int kTextResult = 1;
// The step's data source is chosen as an import step's, without its
// statement (that is this dialog's).
constexpr uint16_t kStepProfileFlags = 8 | 16 | 512;
// The two masks, 88 and 544, share no bit, so the order of the SetFlag calls in GetDSN does not
// matter.
constexpr uint32_t kRuntimeSetFlags = 8 | 64 | 16, kRuntimeClearFlags = 512 | 32;

}

// The pointer alone fixes the mode for the model's life. It is kept, not copied, so the profile
// must outlive the model.
NovaSpecifySQLModel::NovaSpecifySQLModel(TNDocWindow& window, Vireo::TNScriptStep& step,
    Vireo::TNODBCConnProfile* profile)
    : m_window(window), m_step(step), m_runtimeMode(profile != nullptr), m_profile(profile)
{
}

bool NovaSpecifySQLModel::GetSQLQuery(int& type, Vireo::unistring& dataSourceName, Vireo::unistring& query)
{
    // Runtime mode fills in the name and query but leaves type untouched and returns false, so the
    // caller must not take false to mean that nothing was read.
    if (m_runtimeMode) {
        dataSourceName = m_profile->GetDsn();
        if (m_profile->queryKind != Vireo::TNODBCConnProfile::kCalculation) {
            query = m_profile->GetQuery();
            return false;
        }
        query = TNImportManagerUI::SolveStepQuery();
        return false;
    }
    Vireo::TNODBCConnProfile profile;
    if (!TNImportManagerUI::GetStepODBCProfile(m_step, profile))
        return false;
    type = profile.queryKind;
    // The formula is also kept in m_calcText, because SetSQLQuery saves that member for a
    // calculation and ignores its query argument.
    if (type == Vireo::TNODBCConnProfile::kCalculation)
        query = m_calcText = profile.calcText;
    else
        query = profile.GetQuery();
    dataSourceName = profile.GetDsn();
    return true;
}

bool NovaSpecifySQLModel::SetSQLQuery(int type, const Vireo::unistring&, const Vireo::unistring& query)
{
    // Every type other than a calculation is stored as text.
    const uint8_t kind = type == Vireo::TNODBCConnProfile::kCalculation ? Vireo::TNODBCConnProfile::kCalculation
                                                                         : Vireo::TNODBCConnProfile::kText;
    if (m_runtimeMode) {
        m_resultText = query;
        m_profile->queryKind = kind;
        m_profile->SetQuery(query);
        return true;
    }
    // A step without a data source yet keeps its statement all the same.
    Vireo::TNODBCConnProfile profile;
    TNImportManagerUI::GetStepODBCProfile(m_step, profile);
    profile.queryKind = kind;
    if (kind == Vireo::TNODBCConnProfile::kCalculation)
        profile.calcText = m_calcText;
    else
        profile.SetQuery(query);
    TNImportManagerUI::SetStepODBCProfile(m_step, profile);
    return true;
}

bool NovaSpecifySQLModel::SpecifyDSN(Vireo::unistring& dataSourceName)
{
    if (m_runtimeMode)
        return !GetDSN(dataSourceName);
    // The editor works on the step itself, so the chosen name has to be read back from the step
    // afterwards.
    Vireo::Error e = TNImportManagerUI::EditProfile(
        m_window.GetFileUser(), Vireo::TNTranslationData::FTODBC, m_step, kStepProfileFlags);
    if (e) {
        TNError::HandleError(e);
        return false;
    }
    Vireo::TNODBCConnProfile profile;
    if (!TNImportManagerUI::GetStepODBCProfile(m_step, profile))
        return false;
    dataSourceName = profile.GetDsn();
    return true;
}

bool NovaSpecifySQLModel::SpecifyCalc(Vireo::unistring& text)
{
    SpecifyCalcModel model(m_window.GetFileUser(), m_calcText, kTextResult, m_contextKey, nullptr, false);
    // Until the dialog is accepted, the caller's text stays as it was.
    if (!LaunchCalcDialog(m_calcText, model))
        return false;
    text = m_calcText;
    return true;
}

bool NovaSpecifySQLModel::SaveSettings()
{
    // Nothing is left to save for a step, since SetSQLQuery writes to it at once and SpecifyDSN
    // edits it directly.
    if (!m_runtimeMode)
        return true;
    Vireo::unistring dataSourceName;
    // An Error converts to true on failure, hence the negation. The name is needed only for the
    // call.
    return !GetDSN(dataSourceName);
}

Vireo::Error NovaSpecifySQLModel::GetDSN(Vireo::unistring& dataSourceName)
{
    m_profile->SetFlag(kRuntimeSetFlags, true);
    m_profile->SetFlag(kRuntimeClearFlags, false);
    TNImportODBCUI translator;
    // Editing happens on the translator's own profile, which is copied back only on success, so a
    // failed or cancelled edit does not bring half-made changes into m_profile.
    translator.GetProfile().CopyFrom(*m_profile);
    Vireo::Error result = translator.EditOptions(m_window.GetFileUser());
    if (!result) {
        m_profile->CopyFrom(translator.GetProfile());
        dataSourceName = m_profile->GetDsn();
    } else {
        TNError::HandleError(result);
    }
    // Reached on success and failure alike, so the translator is closed either way.
    translator.CloseTranslator();
    return result;
}
