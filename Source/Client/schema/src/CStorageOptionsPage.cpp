/*
 * Shows and stores a field's storage settings: global storage, repetitions, indexing and index
 * language. OnInitDialog loads the field into the controls, AbleItems_Storage applies the rules
 * between them, and ReadItems_Storage writes them back when the page is left. The language popup
 * works through m_languages, whose current locale holds the choice until then. Container fields
 * show the external-storage group in place of the indexing controls.
 */
#include "schema/CStorageOptionsPage.h"

#include "schema/CDefFieldsOptionsSheet.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CTNWholeEditCtl.h"
#include "dialogs/TNError.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

#include "Stratum/DBField.h"

MAC_IMPLEMENT_DYNAMIC(CStorageOptionsPage, CTNPropertyPage)

namespace {

using Field = Vireo::DBField;

constexpr int32_t kMaxRepetitions = 32000;
constexpr int16_t kGlobalOfStoredField = 3206;

bool IsChecked(const XWndView& view, short id) { return view.GetCtlCheck(id) != 0; }

}

MAC_BEGIN_MESSAGE_MAP(CStorageOptionsPage, CTNPropertyPage)
MAC_ON_COMMAND_RANGE(CStorageOptionsPage::kIndexNone, CStorageOptionsPage::kIndexAll, OnRadioButton)
MAC_ON_CONTROL(1, CStorageOptionsPage::kLanguagePopup, OnLanguageMenu)
MAC_ON_COMMAND(CStorageOptionsPage::kGlobal, OnGlobalStorageCheckBox)
MAC_END_MESSAGE_MAP()

CStorageOptionsPage::CStorageOptionsPage(Field& field, bool, RemoteContainerChangeList* changes)
    : CTNPropertyPage(kTemplate), m_field(field), m_changes(changes)
{
    AddCtlDynamic(kLanguagePopup, MAC_RUNTIME_CLASS(CTNPopupCtl));
    AddCtlDynamic(kBaseDirPopup, MAC_RUNTIME_CLASS(CTNPopupCtl));
    AddCtlDynamic(kRepetitions, MAC_RUNTIME_CLASS(CTNWholeEditCtl));
    // The language items must be loaded before OnInitDialog builds the popup menu from them.
    m_languages.InitMenuDataFromResource();
}

bool CStorageOptionsPage::OnInitDialog()
{
    CTNPropertyPage::OnInitDialog();
    const int16_t repetitions = m_field.GetMaxRepetitions();
    DLOG_InstallWholeEdit(kRepetitions, repetitions, 1, kMaxRepetitions, 255);
    // The loaded choice is remembered so that ReadItems_Storage can tell a real change from an
    // untouched radio group.
    m_indexChoice = m_field.GetIndexingChoice();
    SetCtlRadioGroup(kIndexNone, m_indexChoice);
    // The locale must be set before the menu is built, because CreateAndAddItems compares the
    // items with it to find the selection.
    m_languages.m_currentLocale = int32_t(m_field.GetIndexLanguage());
    int16_t selection = 1;
    if (XMenu* menu = m_languages.CreateAndAddItems(selection))
        DLOG_InstallPopUp(kLanguagePopup, 0, selection, menu, 0, 0, 1, 0);
    const uint32_t options = m_field.GetOptions();
    // The option bit means that automatic indexing is off, so the box shows its opposite.
    SetCtlCheck(kAutoIndex, !(options & Field::kOptNoAutoIndex));
    SetCtlCheck(kGlobal, (options & Field::kOptGlobal) != 0);
    SetCtlCheck(kExternal, (options & Field::kOptExternalStorage) != 0);
    SetCtlRadioGroup(kSecureStorage, (options & Field::kOptOpenStorage) ? 1 : 0);
    AbleItems_Storage();
    // A field that already repeats starts with the focus in the repetitions edit, and false is
    // returned because the focus was set here.
    if (repetitions != 1) {
        DLOG_AbleEdit(kRepetitions, 1);
        SetCtlFocus(kRepetitions);
        return false;
    }
    return true;
}

bool CStorageOptionsPage::OnSetActive()
{
    const bool result = CTNPropertyPage::OnSetActive();
    CDefFieldsOptionsSheet::s_activePanelID = CDefFieldsOptionsSheet::kStoragePanel;
    // Enabling reads the state of the check boxes and radio buttons, so it waits until the page is
    // initialized.
    if (IsInitialized())
        AbleItems_Storage();
    return result;
}

// If the values cannot be accepted, the base class is not called and false keeps the page active.
bool CStorageOptionsPage::OnKillActive() { return ReadItems_Storage() && CTNPropertyPage::OnKillActive(); }

void CStorageOptionsPage::DoDataExchange(CMacDataExchange* exchange)
{
    CTNPropertyPage::DoDataExchange(exchange);
    // Only the direction from data to controls needs a refresh, as saving does not alter the
    // controls.
    if (!exchange->m_bSaveAndValidate && IsInitialized())
        AbleItems_Storage();
}

void CStorageOptionsPage::AbleItems_Storage()
{
    const bool container = m_field.GetDataType() == Vireo::DBDataType::kContainer;
    const bool shadow = m_field.IsShadow();
    const bool uniqueRules = m_field.GetValidationOptions() & (Field::kValidUnique | Field::kValidExisting);
    bool global = IsChecked(*this, kGlobal);
    // Global storage and the unique or existing-value rules exclude each other. Here the rules
    // win: the box is cleared, and below it is also disabled.
    if (global && uniqueRules) {
        SetCtlCheck(kGlobal, 0);
        global = false;
    }
    const bool indexable = !global && !container;
    // Automatic indexing is offered only while the index choice is below everything, that is, not
    // kIndexAll. For a field that cannot be indexed the radio group is not consulted.
    const bool notAll = indexable ? GetCtlRadioGroup(kIndexNone) != Field::kIndexAll : true;
    SetCtlEnable(kGlobalLabel, !shadow);
    SetCtlEnable(kGlobal, !uniqueRules && !shadow);
    for (short id : { kIndexLabel, kIndexFrame, kIndexNone, kIndexAll })
        SetCtlEnable(id, indexable && !shadow);
    // The minimal index is offered for text fields alone; a number field, for example, can only
    // pick none or all.
    SetCtlEnable(kIndexMinimal, indexable && !shadow && m_field.GetDataType() == Vireo::DBDataType::kText);
    SetCtlEnable(kAutoIndex, notAll && indexable && !shadow);
    SetCtlEnable(kRepetitionsLabel, !shadow);
    SetCtlEnable(kRepetitions, !shadow);
    for (short id : { kLanguagePopup, kLanguageLabel, kLanguageNote })
        SetCtlEnable(id, !container);
    for (short id : { kIndexNone, kIndexMinimal, kIndexAll, kAutoIndex, kLanguagePopup, kLanguageLabel, kIndexLabel,
             kIndexFrame, kLanguageNote })
        ShowCtl(id, !container, 0);
    // The whole ID range from kExternal to kContainerNote appears for containers but stays
    // disabled, matching ReadItems_Storage, which leaves those options alone.
    for (short id = kExternal; id <= kContainerNote; ++id) {
        ShowCtl(id, container, 0);
        SetCtlEnable(id, 0);
    }
}

void CStorageOptionsPage::OnLanguageMenu()
{
    // Only the locale in m_languages changes here; the field itself receives it in
    // ReadItems_Storage.
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kLanguagePopup)))
        m_languages.SetCountryFromMenuSelection(popup->GetMenuSelection());
}

void CStorageOptionsPage::OnGlobalStorageCheckBox()
{
    const bool checked = IsChecked(*this, kGlobal);
    const bool stored = m_field.GetOptions() & Field::kOptGlobal;
    // The message comes up only if the box now differs from the stored option on a normal field
    // that already exists. Going back to the stored state passes without a question.
    if (checked != stored && m_field.GetKind() == Vireo::DBFieldDefinition::kNormal && m_field.Exists()) {
        Vireo::unistring name;
        m_field.GetName(name);
        TNError error(kGlobalOfStoredField);
        TNError::HandleFieldDefinitionError(error, name, {}, false);
        // An error that is still set after the handler has run means the change was not accepted,
        // so the box returns to its former state.
        if (error)
            SetCtlCheck(kGlobal, !checked);
    }
    AbleItems_Storage();
}

bool CStorageOptionsPage::ReadItems_Storage()
{
    uint32_t options = m_field.GetOptions();
    options = IsChecked(*this, kAutoIndex) ? (options & ~uint32_t(Field::kOptNoAutoIndex)) : (options | Field::kOptNoAutoIndex);
    if (IsChecked(*this, kGlobal)) {
        options |= Field::kOptGlobal;
        const uint32_t rules = m_field.GetValidationOptions();
        // Global storage cannot keep the unique and existing-value rules, so both bits are removed
        // while the other validation options stay.
        if (rules & (Field::kValidUnique | Field::kValidExisting))
            m_field.SetValidationOptions(rules & ~uint32_t(Field::kValidUnique | Field::kValidExisting));
    } else {
        options &= ~uint32_t(Field::kOptGlobal);
    }
    // The external-storage settings are shown but not edited here: they stay.
    m_field.SetOptions(options);
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kRepetitions)))
        m_field.SetMaxRepetitions(int16_t(edit->GetValue()));
    m_field.SetIndexLanguage(uint32_t(m_languages.m_currentLocale));
    // For container and global fields the index radio buttons are disabled, so the loaded choice
    // is kept instead of reading them.
    const int32_t choice = m_field.GetDataType() == Vireo::DBDataType::kContainer || IsChecked(*this, kGlobal)
        ? m_indexChoice
        : GetCtlRadioGroup(kIndexNone);
    if (choice != m_indexChoice)
        m_field.SetIndexingChoice(choice);
    // Validation comes last because it has to judge the combination of all values set above. Its
    // failure is reported with the field's name and makes OnKillActive refuse to leave the page.
    TNError error(m_field.Validate());
    if (error) {
        Vireo::unistring name;
        m_field.GetName(name);
        TNError::HandleFieldDefinitionError(error, name, {}, false);
    }
    return !error;
}
