/*
 * Carries the spelling settings between the document preference model and the page's checkbox and
 * radio group, in the direction the exchange object asks for; ChoiceOfMode and ModeOfChoice undo
 * each other for the three modes.
 */
#include "app/CSpellPrefPage.h"

#include "app/CDocPrefModel.h"

MAC_IMPLEMENT_DYNAMIC(CSpellPrefPage, XPropertyPage)

int CSpellPrefPage::ChoiceOfMode(int16_t mode)
{
    // Each mode has its own choice, so an untouched page keeps the mode.
    switch (mode) {
    case CDocPrefModel::kSpellAsYouType:
        return 1;
    case CDocPrefModel::kSpellAsYouTypeMarked:
        return 2;
    default:
        return 0;
    }
}

int16_t CSpellPrefPage::ModeOfChoice(int choice)
{
    switch (choice) {
    case 1:
        return CDocPrefModel::kSpellAsYouType;
    case 2:
        return CDocPrefModel::kSpellAsYouTypeMarked;
    default:
        return CDocPrefModel::kSpellOff;
    }
}

void CSpellPrefPage::DoDataExchange(CMacDataExchange* exchange)
{
    // With another kind of model, or none, neither the controls nor the settings are touched.
    auto* model = dynamic_cast<CDocPrefModel*>(GetModel());
    if (!model)
        return;
    if (!exchange->m_bSaveAndValidate) {
        SetCtlCheck(103, model->m_visualSpelling ? 1 : 0);
        SetCtlRadioGroup(100, ChoiceOfMode(model->m_spellingMode));
        return;
    }
    model->m_visualSpelling = GetCtlCheck(103) == 1;
    model->m_spellingMode = ModeOfChoice(GetCtlRadioGroup(100));
}
