/*
 * Edits the validation rules of one field on a page of the field options sheet. OnInitDialog
 * copies the field's option bits, range, message and length limit into the controls, and
 * ValidationSave, reached through DoDataExchange, writes them back. In between, the click handlers
 * change the controls and call AbleItems, which works out from the boxes what is enabled. The
 * value list key and the calculation rule do not wait for the save but go to the field as soon as
 * they are chosen.
 */
#include "schema/CValidationOptionsPage.h"

#include "calc/FieldCalcModel.h"
#include "calc/LaunchCalcDialog.h"
#include "schema/CDefFieldsOptionsSheet.h"

#include "dialogs/CTNWholeEditCtl.h"
#include "dialogs/TNError.h"
#include "schema/ValueListDefinePopup.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

#include "Stratum/DBField.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"

#include <algorithm>
#include <string>

MAC_IMPLEMENT_DYNAMIC(CValidationOptionsPage, CTNPropertyPage)

namespace {

using Field = Vireo::DBField;
using Type = Vireo::DBDataType;

constexpr int16_t kStrings = 329, kFirstRule = 530, kContainerMaxSize = 970;
constexpr uint32_t kNoCommand = 0x80280000;
constexpr short kDataTypeMenuID = 5000;
constexpr int16_t kNeedsIndex = 8207;
constexpr int32_t kMaxContainerK = 4000000, kMaxLength = 2147483647;
// The order matters: entry i belongs to menu item i + 1, both when the page is filled and when it
// is saved.
constexpr uint32_t kRules[] = { Field::kValidNumber, Field::kValidDate, Field::kValidTime };

bool IsChecked(const XWndView& view, short id) { return view.GetCtlCheck(id) != 0; }

// The number the digits of the text make, as far as 32 bits hold it.
Vireo::HBAbstractKey ValueListKey(uint64_t key) { return key ? Vireo::HBAbstractKey::Serial(key) : Vireo::KUnknown; }

}

// The kAlways radio group needs no entry, since no other control depends on it and ValidationSave
// reads its state.
MAC_BEGIN_MESSAGE_MAP(CValidationOptionsPage, CTNPropertyPage)
MAC_ON_COMMAND(CValidationOptionsPage::kDataType, OnDataTypeCheck)
MAC_ON_CONTROL(1, CValidationOptionsPage::kDataTypeMenu, OnDataTypeMenu)
MAC_ON_COMMAND(CValidationOptionsPage::kNotEmpty, OnNotEmptyCheck)
MAC_ON_COMMAND(CValidationOptionsPage::kUnique, OnUniqueCheck)
MAC_ON_COMMAND(CValidationOptionsPage::kExisting, OnExistingCheck)
MAC_ON_COMMAND(CValidationOptionsPage::kValueList, OnValueListCheck)
MAC_ON_CONTROL(1, CValidationOptionsPage::kValueListPopup, OnValueListMenu)
MAC_ON_COMMAND(CValidationOptionsPage::kRange, OnRangeCheck)
MAC_ON_COMMAND(CValidationOptionsPage::kCalc, OnValidCalcCheckBox)
MAC_ON_COMMAND(CValidationOptionsPage::kCalcButton, OnValidCalcButton)
MAC_ON_COMMAND(CValidationOptionsPage::kStrict, OnStrictCheck)
MAC_ON_COMMAND(CValidationOptionsPage::kMessage, OnMessageCheck)
MAC_ON_COMMAND(CValidationOptionsPage::kMaxSize, OnMaxSizeCheck)
MAC_END_MESSAGE_MAP()

CValidationOptionsPage::CValidationOptionsPage(Field& field) : CTNPropertyPage(kTemplate), m_field(field)
{
    // Later code downcasts the controls behind these three ids to these classes and skips work or
    // falls back when the cast fails, so ids and classes must stay paired.
    AddCtlDynamic(kValueListPopup, MAC_RUNTIME_CLASS(ValueListDefinePopup));
    AddCtlDynamic(kDataTypeMenu, MAC_RUNTIME_CLASS(CTNPopupCtl));
    AddCtlDynamic(kMaxSizeValue, MAC_RUNTIME_CLASS(CTNWholeEditCtl));
}

CValidationOptionsPage::~CValidationOptionsPage()
{
    // OnDestroy sets the pointer to null after destroying the menu, so this covers a page whose
    // OnDestroy did not run and does not destroy a menu twice.
    if (m_dataTypeMenu)
        m_dataTypeMenu->ForceDestroy();
}

ValueListDefinePopup* CValidationOptionsPage::ValueListPopup() const
{
    return MAC_DYNAMIC_DOWNCAST(ValueListDefinePopup, GetDlgItem(kValueListPopup));
}

bool CValidationOptionsPage::OnInitDialog()
{
    Vireo::unistring name;
    m_field.GetName(name);
    ParamText(name, {}, {}, {});
    CTNPropertyPage::OnInitDialog();
    const Type type = m_field.GetDataType();
    // Must be set before AbleItems runs, which reads this flag instead of the field's type.
    m_notContainer = type != Type::kContainer;
    m_uniqueGroup.Initialize(this);

    if (m_dataTypeMenu)
        m_dataTypeMenu->ForceDestroy();
    m_dataTypeMenu = XMenu::Create(kDataTypeMenuID, Vireo::unistring());
    if (m_dataTypeMenu) {
        m_dataTypeMenu->BuildMenuFromStringList(kStrings, kFirstRule, kFirstRule + 2, kNoCommand, kXCleanupDisplay);
        const bool textOrNumber = type == Type::kText || type == Type::kNumber;
        // Items count from 0 here but from 1 in the popup's selection. Text and number fields may
        // take all three rules, a timestamp just the date rule, and a container none.
        m_dataTypeMenu->EnableItem(0, textOrNumber);
        m_dataTypeMenu->EnableItem(1, textOrNumber || type == Type::kDate || type == Type::kTimestamp);
        m_dataTypeMenu->EnableItem(2, textOrNumber || type == Type::kTime);
    }
    DLOG_InstallPopUp(kDataTypeMenu, 0, 1, m_dataTypeMenu, 0, 0, 1, 0);

    if (ValueListDefinePopup* popup = ValueListPopup()) {
        // The popup receives a pointer into this schema's catalog, so the schema is kept in a
        // member and outlives this call.
        m_schema = std::make_unique<Vireo::DBSchema>(m_field.GetFile());
        popup->SetCatalog(&m_schema->GetValueListCatalog(), true);
        popup->SetSelectByKey(ValueListKey(m_field.GetValidValueListKey()));
    }

    const Vireo::DBFieldDefinition& def = m_field.GetDefinition();
    SetEditTextLimit(kMessageText, 255);
    const int32_t most = m_notContainer ? kMaxLength : kMaxContainerK;
    // Brings the stored length into 1 to most before the cast: 0 becomes 1, and 5000000 on a
    // container becomes 4000000. Comparing as unsigned keeps a value above the signed range from
    // turning negative.
    const int32_t length = int32_t(std::min<uint32_t>(std::max<uint32_t>(def.maxDataLength, 1), uint32_t(most)));
    DLOG_InstallWholeEdit(kMaxSizeValue, length, 1, most, 255);
    SetEditTextLimit(kRangeFrom, 100);
    SetEditTextLimit(kRangeTo, 100);

    const uint32_t rules = m_field.GetValidationOptions();
    // The starting item follows the field's type, and a stored rule overrides it. A date field
    // without a rule shows item 2; with kValidTime stored it shows item 3. If several bits are
    // set, the last one in kRules wins.
    short item = type == Type::kDate || type == Type::kTimestamp ? 2 : type == Type::kTime ? 3 : 1;
    for (short i = 0; i < 3; ++i)
        if (rules & kRules[i])
            item = short(i + 1);
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kDataTypeMenu)))
        popup->SetMenuSelection(item);

    SetCtlCheck(kDataType, (rules & 0x7000) != 0);
    SetCtlCheck(kNotEmpty, (rules & Field::kValidNotEmpty) != 0);
    SetCtlCheck(kUnique, (rules & Field::kValidUnique) != 0);
    SetCtlCheck(kExisting, (rules & Field::kValidExisting) != 0);
    SetCtlCheck(kRange, (rules & Field::kValidRange) != 0);
    SetCtlCheck(kCalc, (rules & Field::kValidCalc) != 0);
    SetCtlCheck(kValueList, (rules & Field::kValidValueList) != 0);
    // The option bit is the reverse of the box: a set kValidNotStrict leaves it unchecked.
    SetCtlCheck(kStrict, !(rules & Field::kValidNotStrict));
    SetCtlCheck(kMessage, (rules & Field::kValidMessage) != 0);
    SetCtlCheck(kMaxSize, (rules & Field::kValidMaxSize) != 0);
    SetCtlRadioGroup(kAlways, (rules & Field::kValidAlways) ? 0 : 1);

    Vireo::unistring text;
    m_field.GetMemberData(Vireo::KMessage, text);
    SetCtlText(kMessageText, text);
    if (rules & Field::kValidRange) {
        SetCtlText(kRangeFrom, def.minValue);
        SetCtlText(kRangeTo, def.maxValue);
    }
    if (rules & Field::kValidMaxSize)
        SetCtlText(kMaxSizeValue, Vireo::unistring::FromASCII(std::to_string(def.maxDataLength)));
    // Runs after the boxes are set, since it derives the enabled state from them. The lines below
    // settle the controls that AbleItems leaves alone.
    AbleItems(0);

    bool ruleAllowed = m_notContainer;
    if (m_field.IsShadow())
        ruleAllowed = type != Type::kNumber && type != Type::kTime;
    SetCtlEnable(kDataType, ruleAllowed);
    SetCtlEnable(kDataTypeMenu, ruleAllowed);
    SetCtlEnable(kValueListPopup, m_notContainer);
    // A field with a range or a message opens with the focus there, range first. False reports
    // that the focus is set; true leaves the choice to the framework.
    if (rules & Field::kValidRange) {
        SetCtlFocus(kRangeFrom);
        return false;
    }
    if (rules & Field::kValidMessage) {
        SetCtlFocus(kMessageText);
        return false;
    }
    return true;
}

bool CValidationOptionsPage::OnSetActive()
{
    const bool result = CTNPropertyPage::OnSetActive();
    // Belongs to the sheet class rather than to one sheet, so the value outlasts this page.
    CDefFieldsOptionsSheet::s_activePanelID = CDefFieldsOptionsSheet::kValidationPanel;
    if (IsInitialized())
        AbleItems(0);
    return result;
}

void CValidationOptionsPage::OnDestroy()
{
    CTNPropertyPage::OnDestroy();
    if (m_dataTypeMenu) {
        m_dataTypeMenu->ForceDestroy();
        m_dataTypeMenu = nullptr;
    }
}

void CValidationOptionsPage::DoDataExchange(CMacDataExchange* exchange)
{
    CTNPropertyPage::DoDataExchange(exchange);
    // Just the saving direction is handled, as OnInitDialog loads the controls.
    if (exchange->m_bSaveAndValidate)
        ValidationSave();
}

// Derives the enabled state of the dependent controls from the field and the boxes. The id is the
// control that was clicked, or 0 during set-up and activation; it matters just for kMessage, which
// switches the text edit through a different call.
void CValidationOptionsPage::AbleItems(short id)
{
    const bool shadow = m_field.IsShadow();
    if (!m_notContainer)
        SetCtlText(kMaxSize, Vireo::DBResource::GetResourceString(kStrings, kContainerMaxSize).CleanupString());
    SetCtlEnable(kMaxSize, !shadow);
    const bool global = m_field.GetOptions() & Field::kOptGlobal;
    for (short box : { kUnique, kExisting })
        SetCtlEnable(box, !global && m_notContainer && !shadow);
    SetCtlEnable(kValueList, m_notContainer);
    SetCtlEnable(kRange, m_notContainer);
    const bool range = IsChecked(*this, kRange) && m_notContainer;
    SetCtlEnable(kRangeTo, range);
    SetCtlEnable(kRangeLabel, range);
    DLOG_AbleEdit(kRangeFrom, range);
    const bool maxSize = IsChecked(*this, kMaxSize) && !shadow;
    DLOG_AbleEdit(kMaxSizeValue, maxSize);
    // kStrict and the kAlways group are not counted, as neither is a rule by itself. When the last
    // counted box is cleared, the message box is cleared with it, and ValidationSave then drops
    // kValidMessage.
    bool anyRule = false;
    for (short box : { kDataType, kNotEmpty, kUnique, kExisting, kValueList, kRange, kCalc, kMaxSize })
        anyRule = anyRule || IsChecked(*this, box);
    if (!anyRule)
        SetCtlCheck(kMessage, 0);
    SetCtlEnable(kMessage, anyRule);
    const bool message = anyRule && IsChecked(*this, kMessage);
    if (id == kMessage)
        DLOG_AbleEdit(kMessageText, message);
    else
        SetCtlEnable(kMessageText, message);
}

void CValidationOptionsPage::ValidationSave()
{
    // Starts from the field's present options so that bits without a control on this page survive.
    uint32_t rules = m_field.GetValidationOptions();
    auto put = [&](short box, uint32_t bit) { rules = IsChecked(*this, box) ? (rules | bit) : (rules & ~bit); };
    put(kNotEmpty, Field::kValidNotEmpty);
    put(kUnique, Field::kValidUnique);
    put(kExisting, Field::kValidExisting);
    put(kCalc, Field::kValidCalc);
    put(kRange, Field::kValidRange);
    put(kValueList, Field::kValidValueList);
    rules = IsChecked(*this, kStrict) ? (rules & ~uint32_t(Field::kValidNotStrict)) : (rules | Field::kValidNotStrict);
    // The text is stored just while the box is checked. Clearing the box drops the bit and leaves
    // the stored text alone.
    if (IsChecked(*this, kMessage)) {
        Vireo::unistring text;
        GetCtlText(kMessageText, text);
        m_field.SetMemberData(Vireo::KMessage, text);
        rules |= Field::kValidMessage;
    } else {
        rules &= ~uint32_t(Field::kValidMessage);
    }
    // std::max keeps a zero or negative value from reaching the unsigned cast, so the smallest
    // length stored is 1. With the box cleared, the field's length stays as it was.
    if (IsChecked(*this, kMaxSize)) {
        // The whole number the edit holds, within its range.
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kMaxSizeValue)))
            m_field.SetValidMaxDataLength(uint32_t(std::max(edit->GetValue(), 1)));
        rules |= Field::kValidMaxSize;
    } else {
        rules &= ~uint32_t(Field::kValidMaxSize);
    }
    rules = GetCtlRadioGroup(kAlways) == 0 ? (rules | Field::kValidAlways) : (rules & ~uint32_t(Field::kValidAlways));
    // The earlier type bits go first so that a changed choice replaces the old one. Item 2 then
    // adds kRules[1], which is kValidDate; a selection outside 1 to 3 adds nothing.
    rules &= ~uint32_t(0x7000);
    if (IsChecked(*this, kDataType)) {
        auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kDataTypeMenu));
        const short item = popup ? popup->GetMenuSelection() : 1;
        if (item >= 1 && item <= 3)
            rules |= kRules[item - 1];
    }
    m_field.SetValidationOptions(rules);
    Vireo::unistring low, high;
    GetCtlText(kRangeFrom, low);
    GetCtlText(kRangeTo, high);
    m_field.SetValidRangeValues(low, high);
}

void CValidationOptionsPage::OnDataTypeCheck()
{
    AbleItems(kDataType);
    SetCtlFocus(kDataTypeMenu);
}

// Choosing a type implies the rule, so the box is checked too. The field itself changes on save.
void CValidationOptionsPage::OnDataTypeMenu()
{
    SetCtlCheck(kDataType, 1);
    AbleItems(kDataType);
}

// Refuses a newly checked box, with an error, when the field has kOptNoAutoIndex without
// kOptUniqueWithoutIndex. Unchecking is not tested.
void CValidationOptionsPage::OnUniqueExistCheck(unsigned id)
{
    const uint32_t options = m_field.GetOptions();
    if (IsChecked(*this, short(id)) && (options & Field::kOptNoAutoIndex) && !(options & Field::kOptUniqueWithoutIndex)) {
        Vireo::unistring name;
        m_field.GetName(name);
        TNError error(kNeedsIndex);
        TNError::HandleFieldDefinitionError(error, name, {}, false);
        SetCtlCheck(int(id), 0);
    }
    // Comes after a refusal has cleared the box, so that the enabled state follows the final
    // setting.
    AbleItems(short(id));
}

void CValidationOptionsPage::OnValueListCheck()
{
    AbleItems(kValueList);
    SetCtlFocus(kValueListPopup);
}

void CValidationOptionsPage::OnValueListMenu()
{
    ValueListDefinePopup* popup = ValueListPopup();
    // The define item runs Manage Value Lists, which leaves the list chosen
    // there selected, or the one before.
    if (popup && popup->IsDefineSelected())
        popup->OnMenuChanged(ValueListKey(m_field.GetValidValueListKey()));
    Vireo::HBAbstractKey key;
    if (popup && !popup->IsDefineSelected() && popup->GetSelectedKey(key) && key != Vireo::KUnknown) {
        // Stored at once, whereas the kValidValueList bit waits for ValidationSave to read the box
        // checked here.
        m_field.SetValidValueListKey(key.GetSerialKeyValue());
        SetCtlCheck(kValueList, 1);
    } else {
        if (popup)
            popup->SetSelectByKey(ValueListKey(m_field.GetValidValueListKey()));
        // The box stays checked just if it was checked and a list is stored. With a stored key of
        // 0 it is cleared, since the rule would have no list to test against.
        SetCtlCheck(kValueList, m_field.GetValidValueListKey() != 0 && IsChecked(*this, kValueList));
    }
    AbleItems(kValueList);
}

void CValidationOptionsPage::OnRangeCheck()
{
    // Enables the edits before the focus moves to one of them; OnMessageCheck and OnMaxSizeCheck
    // keep the same order.
    AbleItems(kRange);
    if (IsChecked(*this, kRange))
        SetCtlFocus(kRangeFrom);
}

// Runs the calculation dialog and brings the option bit and the box into line with its outcome.
// Without a file user no dialog opens, which counts as a cancel.
void CValidationOptionsPage::ValidationCalc()
{
    bool ok = false;
    if (Vireo::DBFileUser* user = m_field.GetFileUser()) {
        FieldCalcModel model(*user, m_field, Vireo::DBFieldDefinition::kValidation);
        ok = LaunchCalcDialog(model);
    }
    // After a cancel the box is cleared just when the field has no calculation rule, so cancelling
    // a change to an existing rule leaves bit and box alone.
    if (ok)
        m_field.SetValidationOptions(m_field.GetValidationOptions() | Field::kValidCalc);
    else if (!(m_field.GetValidationOptions() & Field::kValidCalc))
        SetCtlCheck(kCalc, 0);
}

void CValidationOptionsPage::OnValidCalcCheckBox()
{
    if (IsChecked(*this, kCalc))
        ValidationCalc();
    else
        m_field.SetValidationOptions(m_field.GetValidationOptions() & ~uint32_t(Field::kValidCalc));
    AbleItems(kCalc);
}

void CValidationOptionsPage::OnValidCalcButton()
{
    // The button also turns the rule on. The box is checked before the dialog runs because
    // ValidationCalc clears it again when a new rule is cancelled.
    if (!IsChecked(*this, kCalc))
        SetCtlCheck(kCalc, 1);
    ValidationCalc();
    AbleItems(kCalcButton);
}

void CValidationOptionsPage::OnMessageCheck()
{
    AbleItems(kMessage);
    if (IsChecked(*this, kMessage))
        SetCtlFocus(kMessageText);
}

void CValidationOptionsPage::OnMaxSizeCheck()
{
    AbleItems(kMaxSize);
    if (IsChecked(*this, kMaxSize))
        SetCtlFocus(kMaxSizeValue);
}
