#include "schema/CAutoEnterOptionsPage.h"

#include "calc/FieldCalcModel.h"
#include "calc/LaunchCalcDialog.h"
#include "schema/CDefFieldsOptionsSheet.h"
#include "CLookupDlog.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CTNWholeEditCtl.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"

MAC_IMPLEMENT_DYNAMIC(CAutoEnterOptionsPage, CTNPropertyPage)

namespace {

using Field = Vireo::DBField;

constexpr int16_t kStrings = 329, kFirstValue = 2304, kLastValue = 2308;
constexpr uint32_t kNoCommand = 0x80280000;
constexpr short kValueMenuID = 5001;
constexpr int32_t kMaxIncrement = 32767;
constexpr long kTextLimit = 255;
constexpr uint32_t kPageBits = 0x79F;

bool IsChecked(const XWndView& view, short id) { return view.GetCtlCheck(id) != 0; }

}

MAC_BEGIN_MESSAGE_MAP(CAutoEnterOptionsPage, CTNPropertyPage)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kCreation, OnCreationCheckbox)
MAC_ON_CONTROL(1, CAutoEnterOptionsPage::kCreationMenu, OnCreationMenu)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kModification, OnModificationCheckbox)
MAC_ON_CONTROL(1, CAutoEnterOptionsPage::kModificationMenu, OnModificationMenu)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kSerial, OnSerialCheckbox)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kPrevious, OnPreviousCheckbox)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kData, OnDataCheckbox)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kCalc, OnCalcCheckBox)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kCalcButton, OnCalcButton)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kLookup, OnLookUpCheckBox)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kLookupButton, OnLookUpButton)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kDontReplace, OnRefresh)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kOnCreation, OnRefresh)
MAC_ON_COMMAND(CAutoEnterOptionsPage::kOnCommit, OnRefresh)
MAC_END_MESSAGE_MAP()

CAutoEnterOptionsPage::CAutoEnterOptionsPage(Field& field) : CTNPropertyPage(kTemplate), m_field(field)
{
    AddCtlDynamic(kCreationMenu, MAC_RUNTIME_CLASS(CTNPopupCtl));
    AddCtlDynamic(kModificationMenu, MAC_RUNTIME_CLASS(CTNPopupCtl));
    AddCtlDynamic(kIncrement, MAC_RUNTIME_CLASS(CTNWholeEditCtl));
}

CAutoEnterOptionsPage::~CAutoEnterOptionsPage() { DestroyMenus(); }

void CAutoEnterOptionsPage::DestroyMenus()
{
    for (XMenu** menu : { &m_creationMenu, &m_modificationMenu })
        if (*menu) {
            (*menu)->ForceDestroy();
            *menu = nullptr;
        }
}

XMenu* CAutoEnterOptionsPage::BuildValueMenu(int firstEntryVariable)
{
    XMenu* menu = XMenu::Create(kValueMenuID, Vireo::unistring());
    if (!menu)
        return nullptr;
    menu->BuildMenuFromStringList(kStrings, kFirstValue, kLastValue, kNoCommand, kXCleanupDisplay);
    for (int i = 0; i <= kLastValue - kFirstValue; ++i)
        menu->EnableItem(short(i), m_field.IsValid(int8_t(firstEntryVariable + i)) ? 1 : 0);
    return menu;
}

bool CAutoEnterOptionsPage::OnInitDialog()
{
    Vireo::unistring name;
    m_field.GetName(name);
    ParamText(name, {}, {}, {});
    CTNPropertyPage::OnInitDialog();
    m_valueGroup.Initialize(this);
    m_calcGroup.Initialize(this);

    const Vireo::DBDataType type = m_field.GetDataType();
    m_notContainer = type != Vireo::DBDataType::kContainer;
    m_serialAllowed = type == Vireo::DBDataType::kText || type == Vireo::DBDataType::kNumber;

    DestroyMenus();
    m_creationMenu = BuildValueMenu(Vireo::DBFieldDefinition::kCreationDate);
    m_modificationMenu = BuildValueMenu(Vireo::DBFieldDefinition::kModificationDate);
    DLOG_InstallPopUp(kCreationMenu, 0, 1, m_creationMenu, 0, 0, 1, 0);
    DLOG_InstallPopUp(kModificationMenu, 0, 1, m_modificationMenu, 0, 0, 1, 0);

    const Vireo::DBFieldDefinition& def = m_field.GetDefinition();
    const uint32_t options = m_field.GetOptions();
    DLOG_InstallWholeEdit(kIncrement, def.serialIncrement, 1, kMaxIncrement, kTextLimit);
    SetEditTextLimit(kNextValue, kTextLimit);
    SetEditTextLimit(kDataText, kTextLimit);

    const bool serial = options & (Field::kOptSerial | Field::kOptSerialOnCommit);
    SetCtlCheck(kSerial, serial);
    SetCtlCheck(kData, (options & Field::kOptAutoEnterData) != 0);
    SetCtlCheck(kPrevious, (options & Field::kOptPreviousValue) != 0);
    SetCtlCheck(kCalc, (options & Field::kOptAutoEnterCalc) != 0);
    SetCtlCheck(kLookup, (options & Field::kOptLookup) != 0);
    SetCtlCheck(kLocked, (options & Field::kOptAutoEnterLocked) != 0);
    SetCtlCheck(kDontReplace, !(options & Field::kOptCalcKeepsValue));
    SetCtlRadioGroup(kOnCreation, (options & Field::kOptSerialOnCommit) ? 1 : 0);

    const int ev = def.entryVariable;
    const bool value = options & Field::kOptAutoEnterValue;
    short selection = 1;
    if (ev <= Vireo::DBFieldDefinition::kCreationAccount) {
        SetCtlCheck(kCreation, value);
        selection = short(ev + 1);
    } else {
        SetCtlCheck(kModification, value);
        selection = short(ev - 4);
    }
    if (type == Vireo::DBDataType::kDate || type == Vireo::DBDataType::kTime || type == Vireo::DBDataType::kTimestamp)
        selection = short(int(type) - 2);
    for (short id : { kCreationMenu, kModificationMenu })
        if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(unsigned(id))))
            popup->SetMenuSelection(selection);

    SetCtlText(kNextValue, m_field.GetNextSerialValue());
    Vireo::unistring data;
    m_field.GetMemberData(Vireo::KAutoValue, data);
    SetCtlText(kDataText, data);
    AbleItems();
    if (serial) {
        DLOG_AbleEdit(kNextValue, 1);
        SetCtlFocus(kNextValue);
        return false;
    }
    if (options & Field::kOptAutoEnterData) {
        DLOG_AbleEdit(kDataText, 1);
        SetCtlFocus(kDataText);
        return false;
    }
    return true;
}

bool CAutoEnterOptionsPage::OnSetActive()
{
    const bool result = CTNPropertyPage::OnSetActive();
    CDefFieldsOptionsSheet::s_activePanelID = CDefFieldsOptionsSheet::kAutoEnterPanel;
    return result;
}

void CAutoEnterOptionsPage::OnDestroy()
{
    CTNPropertyPage::OnDestroy();
    DestroyMenus();
}

void CAutoEnterOptionsPage::DoDataExchange(CMacDataExchange* exchange)
{
    CTNPropertyPage::DoDataExchange(exchange);
    if (exchange->m_bSaveAndValidate)
        AutoEnterSave();
}

void CAutoEnterOptionsPage::AbleItems()
{
    for (short id : { kCreation, kCreationMenu, kModification, kModificationMenu, kData })
        SetCtlEnable(id, m_notContainer);
    SetCtlEnable(kSerial, m_serialAllowed);
    const bool data = IsChecked(*this, kData) && m_notContainer;
    SetCtlEnable(kDataText, data);
    const bool serial = IsChecked(*this, kSerial) && m_serialAllowed;
    for (short id : { kIncrement, kNextValue, kSerialLabel, kIncrementLabel, kGenerateLabel, kOnCreation })
        SetCtlEnable(id, serial);
    SetCtlEnable(kOnCommit, serial && !m_field.IsShadow());
    SetCtlEnable(kDontReplace, IsChecked(*this, kCalc));
    for (short id : { kPrevious, kCalc, kLookup, kCalcButton, kLookupButton, kLocked })
        SetCtlEnable(id, 1);
}

void CAutoEnterOptionsPage::Uncheck(std::initializer_list<short> ids)
{
    for (short id : ids)
        SetCtlCheck(id, 0);
}

void CAutoEnterOptionsPage::OnCreationCheckbox()
{
    Uncheck({ kModification, kSerial, kPrevious, kData });
    AbleItems();
    SetCtlFocus(kCreationMenu);
}

void CAutoEnterOptionsPage::OnCreationMenu()
{
    Uncheck({ kModification, kSerial, kPrevious, kData });
    SetCtlCheck(kCreation, 1);
    AbleItems();
}

void CAutoEnterOptionsPage::OnModificationCheckbox()
{
    Uncheck({ kCreation, kSerial, kPrevious, kData });
    AbleItems();
    SetCtlFocus(kModificationMenu);
}

void CAutoEnterOptionsPage::OnModificationMenu()
{
    Uncheck({ kCreation, kSerial, kPrevious, kData });
    SetCtlCheck(kModification, 1);
    AbleItems();
}

void CAutoEnterOptionsPage::OnSerialCheckbox()
{
    Uncheck({ kCreation, kModification, kPrevious, kData });
    AbleItems();
    SetCtlFocus(kNextValue);
}

void CAutoEnterOptionsPage::OnPreviousCheckbox()
{
    Uncheck({ kCreation, kModification, kSerial, kData });
    AbleItems();
}

void CAutoEnterOptionsPage::OnDataCheckbox()
{
    Uncheck({ kCreation, kModification, kSerial, kPrevious });
    AbleItems();
    SetCtlFocus(kDataText);
}

void CAutoEnterOptionsPage::AutoEnterSave()
{
    uint32_t options = m_field.GetOptions() & ~kPageBits;
    if (IsChecked(*this, kCreation) || IsChecked(*this, kModification))
        options |= Field::kOptAutoEnterValue;
    if (IsChecked(*this, kSerial))
        options |= GetCtlRadioGroup(kOnCreation) == 1 ? Field::kOptSerialOnCommit : Field::kOptSerial;
    if (IsChecked(*this, kPrevious))
        options |= Field::kOptPreviousValue;
    if (IsChecked(*this, kData))
        options |= Field::kOptAutoEnterData;
    if (IsChecked(*this, kLookup))
        options |= Field::kOptLookup;
    if (IsChecked(*this, kCalc))
        options |= Field::kOptAutoEnterCalc;
    if (IsChecked(*this, kLocked))
        options |= Field::kOptAutoEnterLocked;
    if (!IsChecked(*this, kDontReplace))
        options |= Field::kOptCalcKeepsValue;
    m_field.SetOptions(options);

    int32_t increment = 1;
    Vireo::unistring next = u"1";
    if (m_field.GetOptions() & (Field::kOptSerial | Field::kOptSerialOnCommit)) {
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kIncrement)))
            increment = edit->GetValue();
        GetCtlText(kNextValue, next);
    }
    m_field.SetSerialIncrement(increment);
    m_field.SetNextSerialValue(next);

    auto selection = [&](short id) {
        auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(unsigned(id)));
        return popup ? popup->GetMenuSelection() : short(1);
    };
    int ev = 0;
    if (IsChecked(*this, kCreation))
        ev = selection(kCreationMenu) - 1;
    else if (IsChecked(*this, kModification))
        ev = selection(kModificationMenu) + 4;
    m_field.SetEntryVariable(int8_t(ev));

    Vireo::unistring data;
    GetCtlText(kDataText, data);
    m_field.SetMemberData(Vireo::KAutoValue, data);
}

void CAutoEnterOptionsPage::AutoEnterCalc()
{
    Vireo::DBFileUser* user = m_field.GetFileUser();
    bool ok = false;
    if (user) {
        FieldCalcModel model(*user, m_field, Vireo::DBFieldDefinition::kAutoEnter);
        ok = LaunchCalcDialog(model);
    }
    if (ok)
        m_field.SetOptions(m_field.GetOptions() | Field::kOptAutoEnterCalc);
    else if (!(m_field.GetOptions() & Field::kOptAutoEnterCalc))
        SetCtlCheck(kCalc, 0);
}

void CAutoEnterOptionsPage::OnCalcCheckBox()
{
    if (IsChecked(*this, kCalc)) {
        SetCtlCheck(kLookup, 0);
        AbleItems();
        AutoEnterCalc();
    } else {
        m_field.SetOptions(m_field.GetOptions() & ~uint32_t(Field::kOptAutoEnterCalc));
    }
    AbleItems();
}

void CAutoEnterOptionsPage::OnCalcButton()
{
    SetCtlCheck(kCalc, 1);
    SetCtlCheck(kLookup, 0);
    AbleItems();
    AutoEnterCalc();
    AbleItems();
}

void CAutoEnterOptionsPage::RunLookup(bool restoreTo)
{
    CLookupDlog dialog(m_field);
    if (dialog.DoModal() == CLookupDlog::kCancel)
        SetCtlCheck(kLookup, restoreTo);
}

void CAutoEnterOptionsPage::OnLookUpCheckBox()
{
    if (IsChecked(*this, kLookup)) {
        SetCtlCheck(kCalc, 0);
        AbleItems();
        RunLookup(false);
    }
    AbleItems();
}

void CAutoEnterOptionsPage::OnLookUpButton()
{
    SetCtlCheck(kCalc, 0);
    AbleItems();
    const bool was = IsChecked(*this, kLookup);
    SetCtlCheck(kLookup, 1);
    RunLookup(was);
    AbleItems();
}
