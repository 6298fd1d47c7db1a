#include "schema/CCalcStorageOptionsDlog.h"
#include "FieldEditBracket.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

#include "Stratum/DBField.h"

namespace {

using Field = Vireo::DBField;

constexpr int16_t kMustBeUnstored = 1222;
constexpr unsigned char kBusyCursor = 4;

bool IsChecked(const XWndView& view, short id) { return view.GetCtlCheck(id) != 0; }

}

MAC_BEGIN_MESSAGE_MAP(CCalcStorageOptionsDlog, CTNDialog)
MAC_ON_COMMAND_RANGE(CCalcStorageOptionsDlog::kIndexNone, CCalcStorageOptionsDlog::kIndexAll, OnRadioButton)
MAC_ON_COMMAND(CCalcStorageOptionsDlog::kUnstored, OnStorageCheckBox)
MAC_ON_COMMAND(CCalcStorageOptionsDlog::kGlobal, OnGlobalCheckBox)
MAC_ON_CONTROL(1, CCalcStorageOptionsDlog::kLanguagePopup, OnLanguageMenu)
MAC_END_MESSAGE_MAP()

CCalcStorageOptionsDlog::CCalcStorageOptionsDlog(Field& field, bool mustBeUnstored, bool option)
    : CTNDialog(kTemplate), m_field(field), m_mustBeUnstored(mustBeUnstored), m_option(option)
{
    m_languages.InitMenuDataFromResource();
}

long CCalcStorageOptionsDlog::DoModal()
{
    if (!AddCtlDynamic(kLanguagePopup, MAC_RUNTIME_CLASS(CTNPopupCtl)))
        return kCancel;
    return CTNDialog::DoModal();
}

bool CCalcStorageOptionsDlog::OnInitDialog()
{
    if (!OpenFieldForDialog(m_field, *this))
        return true;
    m_opened = true;
    Vireo::unistring name;
    m_field.GetName(name);
    ParamText(name, {}, {}, {});
    m_indexChoice = m_field.GetIndexingChoice();
    const bool result = CTNDialog::OnInitDialog();
    SetItems();
    AbleItems();
    return result;
}

void CCalcStorageOptionsDlog::SetItems()
{
    PushCursor(kBusyCursor);
    SetCtlRadioGroup(kIndexNone, m_indexChoice);
    const int type = int(m_field.GetDataType());
    if (type >= 1 && type <= 6)
        m_languages.m_currentLocale = int32_t(m_field.GetIndexLanguage());
    int16_t selection = 1;
    if (XMenu* menu = m_languages.CreateAndAddItems(selection))
        DLOG_InstallPopUp(kLanguagePopup, 0, selection, menu, 0, 0, 1, 0);
    const uint32_t options = m_field.GetOptions();
    SetCtlCheck(kAutoIndex, !(options & Field::kOptNoAutoIndex));
    SetCtlCheck(kUnstored, (options & Field::kOptUnstored) != 0);
    SetCtlCheck(kGlobal, (options & Field::kOptGlobal) != 0);
    PopCursor();
}

void CCalcStorageOptionsDlog::AbleItems()
{
    const uint32_t options = m_field.GetOptions();
    const bool blocked = options & Field::kOptExternalShadow;
    SetCtlEnable(kLanguagePopup, 1);
    SetCtlEnable(kLanguageLabel, 1);
    SetCtlEnable(kUnstored, !blocked);
    bool indexing = m_field.GetDataType() != Vireo::DBDataType::kContainer && !blocked;
    if (IsChecked(*this, kGlobal) || IsChecked(*this, kUnstored)) {
        SetCtlRadioGroup(kIndexNone, 0);
        indexing = false;
    }
    for (short id : { kIndexLabel, kIndexNone, kIndexAll })
        SetCtlEnable(id, indexing);
    SetCtlEnable(kIndexMinimal, indexing && m_field.GetDataType() == Vireo::DBDataType::kText);
    SetCtlEnable(kAutoIndex, indexing && !IsChecked(*this, kUnstored) && GetCtlRadioGroup(kIndexNone) != Field::kIndexAll);
}

void CCalcStorageOptionsDlog::OnStorageCheckBox()
{
    if (IsChecked(*this, kUnstored)) {
        SetCtlCheck(kGlobal, 0);
    } else if (m_mustBeUnstored) {
        Vireo::unistring name;
        m_field.GetName(name);
        TNError error(kMustBeUnstored);
        TNError::HandleFieldDefinitionError(error, name, {}, false);
        SetCtlCheck(kUnstored, 1);
    }
    AbleItems();
}

void CCalcStorageOptionsDlog::OnGlobalCheckBox()
{
    if (m_mustBeUnstored && !IsChecked(*this, kGlobal))
        SetCtlCheck(kUnstored, 1);
    else
        SetCtlCheck(kUnstored, (m_field.GetOptions() & Field::kOptExternalShadow) != 0);
    AbleItems();
}

void CCalcStorageOptionsDlog::OnLanguageMenu()
{
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kLanguagePopup)))
        m_languages.SetCountryFromMenuSelection(popup->GetMenuSelection());
}

void CCalcStorageOptionsDlog::ReadItems()
{
    uint32_t options = m_field.GetOptions();
    auto put = [&](bool on, uint32_t bit) { options = on ? (options | bit) : (options & ~bit); };
    put(IsChecked(*this, kUnstored), Field::kOptUnstored);
    put(!IsChecked(*this, kAutoIndex), Field::kOptNoAutoIndex);
    put(IsChecked(*this, kGlobal), Field::kOptGlobal);
    m_field.SetOptions(options);
    m_field.SetIndexLanguage(uint32_t(m_languages.m_currentLocale));
    const int32_t choice = GetCtlRadioGroup(kIndexNone);
    if (choice != m_indexChoice)
        m_field.SetIndexingChoice(choice);
}

void CCalcStorageOptionsDlog::OnOK()
{
    ReadItems();
    CommitFieldForDialog(m_field, *this, m_opened);
}

void CCalcStorageOptionsDlog::OnCancel() { AbortFieldForDialog(m_field, *this, m_opened); }
