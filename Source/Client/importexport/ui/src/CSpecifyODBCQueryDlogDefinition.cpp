/*
 * Adds the choice between a calculation and typed query text to the base ODBC query dialog. The
 * radio handlers change the inherited m_kind, which the base class reads when OK is pressed, and
 * they keep the builder button enabled for text only.
 */
#include "importexport/CSpecifyODBCQueryDlogDefinition.h"

#include "calc/LaunchCalcDialog.h"
#include "calc/SpecifyCalcModel.h"

#include "Trellis/TNODBCConnProfile.h"

namespace {

constexpr int kTextResult = 1;

}

CSpecifyODBCQueryDlogDefinition::CSpecifyODBCQueryDlogDefinition(Vireo::TNImportODBC& translator,
    Vireo::DBFileUser& fileUser)
    : CSpecifyODBCQueryDlogBase(kTemplate, translator),
      m_calcObserver(kCalcRadio, kCalcRadio, kTextRadio, kCalcButton, kCalcText, XWndObserver::kEnableTargets),
      m_textObserver(kTextRadio, kCalcRadio, kTextRadio, kQuery, kQuery,
          XWndObserver::kEnableTargets | XWndObserver::kFocusEnabledEdits),
      m_fileUser(fileUser)
{
    AddObserver(&m_calcObserver);
    AddObserver(&m_textObserver);
}

CSpecifyODBCQueryDlogDefinition::~CSpecifyODBCQueryDlogDefinition()
{
    // The observers are members of this object, so they are unregistered before they are
    // destroyed.
    RemoveObserver(&m_calcObserver);
    RemoveObserver(&m_textObserver);
}

void CSpecifyODBCQueryDlogDefinition::On_ODBCCalcButtonHit()
{
    SpecifyCalcModel model(m_fileUser, m_calcText, kTextResult, 0, nullptr, false);
    if (LaunchCalcDialog(m_calcText, model))
        SetCtlText(kCalcText, m_calcText);
    SetCtlEnable(kBuilder, false);
}

void CSpecifyODBCQueryDlogDefinition::On_ODBCCalcRadioHit()
{
    m_kind = Vireo::TNODBCConnProfile::kCalculation;
    // The calculation editor opens straight away when the radio is really on. The builder is
    // disabled either way.
    if (GetCtlCheck(kCalcRadio))
        On_ODBCCalcButtonHit();
    SetCtlEnable(kBuilder, false);
}

void CSpecifyODBCQueryDlogDefinition::OnUseTextRadioHit()
{
    m_kind = Vireo::TNODBCConnProfile::kText;
    SetCtlEnable(kBuilder, true);
}
