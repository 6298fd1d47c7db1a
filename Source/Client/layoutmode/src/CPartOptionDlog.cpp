/*
 * Runs the dialog that sets a layout part's type, page breaks and break field, for a part that is
 * edited, new or dropped at a place. Set_DlogItems and Set_AllowItems fill and enable the controls
 * from the part and from m_radio, the chosen type; m_aliasKey and m_fieldKey follow the field
 * list. On saving, Set_PartOptions first gets the type from Get_PartType, which may ask the user
 * or refuse, and only then changes m_part. The layout's own part list is updated only for an edit.
 */
#include "layoutmode/CPartOptionDlog.h"

#include "layoutmode/PartManager.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "dialogs/CTNWholeEditCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListMediator.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"

#include <algorithm>

namespace {

using Part = Vireo::LayoutPart;
using Type = Part::PartType;

constexpr short kOK = 1;
constexpr int kListDoubleClick = -3;
constexpr int kTextChanged = 0x300;
constexpr int16_t kErrEveryNotAllowed = 3753;
constexpr int16_t kErrBadBreakField = 3058;
constexpr int16_t kAlertLeadOrTrail = 3426;
constexpr int32_t kMaxEvery = 32767;
constexpr long kNumberLength = 255;

// Indexed by part type. Entries 3 and 5 share radio 105, so the radio alone does not tell the
// type; entries 9 to 11 have no radio and give 0.
constexpr short kRadioOfType[] = { 101, 102, 103, 105, 104, 105, 106, 107, 108, 0, 0, 0, 100, 109 };
// The types a radio other than the sub-summary's stands for.
constexpr std::pair<short, Type> kRadioTypes[] = { { 100, Part::kTopNavigation }, { 101, Part::kTitleHeader },
    { 102, Part::kHeader }, { 103, Part::kLeadingGrandSummary }, { 104, Part::kBody },
    { 106, Part::kTrailingGrandSummary }, { 107, Part::kFooter }, { 108, Part::kTitleFooter },
    { 109, Part::kBottomNavigation } };

bool IsSubSummary(int t) { return t == Part::kLeadingSubSummary || t == Part::kTrailingSubSummary; }

// Where a type stands in the vertical order of a layout.
int Position(int t)
{
    if (t == Part::kTopNavigation)
        return 0;
    if (t == Part::kBottomNavigation)
        return 10;
    return t + 1;
}

bool Checked(const XWndView& view, int id) { return view.GetCtlCheck(id) != 0; }

}

MAC_BEGIN_MESSAGE_MAP(CPartOptionDlog, CTNDialog)
MAC_ON_COMMAND_RANGE(CPartOptionDlog::kTopNavigation, CPartOptionDlog::kBottomNavigation, OnTypeClicked)
MAC_ON_COMMAND(CPartOptionDlog::kBreakBefore, OnBreakBeforeClick)
MAC_ON_COMMAND(CPartOptionDlog::kBreakAfter, OnBreakAfterClick)
MAC_ON_COMMAND(CPartOptionDlog::kAllowBreak, OnBreakClick)
MAC_ON_LIST_SELCHANGE(CPartOptionDlog::kFieldList, OnListClick)
MAC_ON_NOTIFY(kListDoubleClick, CPartOptionDlog::kFieldList, OnListDoubleClick)
MAC_ON_CONTROL(1, CPartOptionDlog::kTablePopup, Hit_RelationMenu)
MAC_ON_CONTROL(kTextChanged, CPartOptionDlog::kEveryCount, Hit_Edit)
MAC_END_MESSAGE_MAP()

short CPartOptionDlog::RadioOfType(Type type)
{
    return size_t(type) < std::size(kRadioOfType) ? kRadioOfType[type] : 0;
}

// m_mediator is built from *m_fields, so m_fields has to be declared before it in the class.
CPartOptionDlog::CPartOptionDlog(TNDocWindow& window, TPartMode mode, Part& part, int16_t index)
    : CTNDialog(kTemplate), m_window(window), m_mode(mode),
      m_fields(std::make_unique<TNFieldListData>(nullptr, nullptr, false, false)),
      m_mediator(std::make_unique<TNFieldListMediator>(window.GetFileUser(), *m_fields)), m_index(index), m_part(part)
{
    // The break field, "occurrence::field"; without an occurrence the
    // layout's own.
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    const std::u16string& name = part.GetBreakField().str();
    const size_t colons = name.find(u"::");
    const auto& layout = window.GetLayout();
    // "Orders::Date" splits at 6 into the occurrence "Orders" and, from 6 + 2, the field "Date".
    // An occurrence that is not found also falls back to the layout's, and the field is then
    // looked up in that one's table.
    m_aliasKey = colons == std::u16string::npos ? 0 : schema.FindTableAlias(Vireo::unistring(name.substr(0, colons)));
    if (!m_aliasKey && layout)
        m_aliasKey = schema.FindTableAlias(layout->GetTableAliasKey());
    const uint64_t table = m_aliasKey ? schema.GetAliasTable(m_aliasKey) : 0;
    if (table && colons != std::u16string::npos)
        m_fieldKey = schema.FindField(table, Vireo::unistring(name.substr(colons + 2)));
}

CPartOptionDlog::~CPartOptionDlog()
{
    // The list shows data held by m_fields, which is destroyed after this body, so the list is
    // detached first.
    if (CMacListCtrl* list = FieldList())
        list->SetListData(nullptr);
}

CMacListCtrl* CPartOptionDlog::FieldList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFieldList));
}

long CPartOptionDlog::DoModal()
{
    // If either control cannot be added the result is 2, not kOK, and the dialog does not open.
    if (!AddCtlDynamic(kFieldList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kEveryCount, MAC_RUNTIME_CLASS(CTNWholeEditCtl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CPartOptionDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    // The order matters: Set_DlogItems picks m_radio and the field, Set_AllowItems may drop the
    // field to suit that radio, and EnableOK judges the outcome.
    Set_DlogItems();
    Set_AllowItems();
    EnableOK();
    if (m_part.GetFlags() & Part::kPageBreakAfter)
        SetCtlFocus(kEveryCount);
    return result;
}

void CPartOptionDlog::Set_DlogItems()
{
    Vireo::TNFileUser& file = m_window.GetFileUser();
    const auto& layout = m_window.GetLayout();
    const uint64_t layoutAlias = layout ? file.GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
    m_mediator->Install(*this, kTablePopup, kTableMenu, layoutAlias);
    if (CMacListCtrl* list = FieldList()) {
        list->InsertColumn(0, {}, kListAlignLeft, 260, 0, 0);
        list->SetFillerColumn(0);
        m_fields->AddListCtrl(list);
    }
    // If the break field's occurrence is not listed, the layout's own is shown. m_aliasKey is then
    // read back so that it matches the list on display.
    m_mediator->ShowOccurrence(m_mediator->Lists(m_aliasKey) ? m_aliasKey : layoutAlias, false);
    m_aliasKey = m_mediator->GetShownAlias();
    m_mediator->SelectField(m_aliasKey, m_fieldKey);
    // A field that could not be selected is forgotten, so a sub-summary cannot be confirmed until
    // the user picks one.
    if (const CMacListCtrl* list = FieldList(); !list || list->GetSelectedCount() == 0)
        m_fieldKey = 0;

    if (auto* every = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kEveryCount))) {
        every->SetMinMax(1, kMaxEvery);
        every->SetLimitText(kNumberLength);
        every->SetValue(1);
        if (m_part.GetFlags() & Part::kPageBreakAfter) {
            every->SetValue(std::max<int32_t>(1, m_part.GetPageBreakEvery()));
            every->SetSel(0, -1);
        }
    }
    const uint32_t flags = m_part.GetFlags();
    const std::pair<int, uint32_t> boxes[] = { { kBreakBefore, Part::kPageBreakBefore },
        { kBreakAfter, Part::kPageBreakAfter }, { kRestartPages, Part::kRestartPageNumbers },
        { kAllowBreak, Part::kAllowBreakAcrossPages }, { kDiscardRest, Part::kDiscardRestAfterBreak },
        { kAltRows, Part::kAlternateRows } };
    for (const auto& [id, bit] : boxes)
        SetCtlCheck(id, (flags & bit) ? 1 : 0);

    m_radio = 0;
    for (int id = kTopNavigation; id <= kBottomNavigation; ++id)
        SetCtlCheck(id, 0);
    // A new part may only have a type the layout does not have yet. The sub-summary is not in
    // kRadioTypes, so its radio is left alone here: a layout can have several.
    if (m_mode == kPartModeNew) {
        for (const auto& [radio, type] : kRadioTypes) {
            int16_t unused = 0;
            SetCtlEnable(radio, !PART_Get(m_window, type, kPartInfoNone, unused));
        }
    } else {
        AllowPartSelection();
    }
    if (m_mode == kPartModeEdit) {
        m_radio = RadioOfType(m_part.GetType());
    } else {
        // Takes the first enabled radio in id order. If none is enabled m_radio stays 0, which
        // keeps OK off.
        for (int id = kTopNavigation; id <= kBottomNavigation && !m_radio; ++id)
            if (IsCtlEnabled(id))
                m_radio = short(id);
    }
    if (m_radio)
        SetCtlCheck(m_radio, 1);
}

// Finds the type of the part before or after index, stepping past one removed part. Without a
// neighbour it returns false and gives -1 or, with adjust, the title footer or title header as the
// outer limit. With adjust, a neighbour other than a sub-summary is moved one type value towards
// index, so the caller gets the nearest type that could still stand between them.
bool CPartOptionDlog::Get_NextPart(int16_t index, bool forward, bool adjust, int& type) const
{
    type = -1;
    const auto& layout = m_window.GetLayout();
    const Vireo::LayoutPartList* parts = layout ? &layout->GetPartList() : nullptr;
    const int step = forward ? 1 : -1;
    int at = index + step;
    if (parts && at >= 0 && size_t(at) < parts->Count() && parts->GetPart(size_t(at)).IsRemoved())
        at += step;
    if (!parts || at < 0 || size_t(at) >= parts->Count()) {
        if (adjust)
            type = forward ? Part::kTitleFooter : Part::kTitleHeader;
        return false;
    }
    type = parts->GetPart(size_t(at)).GetType();
    if (adjust && !IsSubSummary(type))
        type += forward ? -1 : 1;
    return true;
}

// Enables the types that fit strictly between the neighbours; -1 stands for no neighbour and sets
// no limit. Between a header and a footer, for example, the grand summaries and the body are on,
// while the header, the footer and the types beyond them are off.
void CPartOptionDlog::AllowPartSelection()
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return;
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    int previous = -1, next = -1;
    if (m_index >= 0) {
        Get_NextPart(m_index, false, false, previous);
        // A drop goes in front of the part at m_index, so that part is the next one. An edited
        // part holds the place itself, and its next one comes after it.
        if (m_mode == kPartModeDrop)
            next = size_t(m_index) < parts.Count() ? parts.GetPart(size_t(m_index)).GetType() : -1;
        else
            Get_NextPart(m_index, true, false, next);
    } else {
        // With a negative index the place is the end of the layout, below its last part.
        const int16_t last = PART_GetLastIndex(*layout);
        previous = last >= 0 ? parts.GetPart(size_t(last)).GetType() : -1;
    }
    for (const auto& [radio, type] : kRadioTypes) {
        const int at = Position(type);
        const bool abovePrevious = previous >= 0 && at <= Position(previous);
        const bool belowNext = next >= 0 && at >= Position(next);
        SetCtlEnable(radio, !abovePrevious && !belowNext);
    }
    // Sub-summaries may repeat, so a neighbour of the same type does not rule them out. They are
    // barred only below a trailing grand summary or a footer, and above a header or a leading
    // grand summary.
    const bool subSummary = !(previous >= Part::kTrailingGrandSummary && previous <= Part::kTitleFooter)
        && !(next >= Part::kTitleHeader && next <= Part::kLeadingGrandSummary);
    SetCtlEnable(kSubSummary, subSummary);
}

void CPartOptionDlog::Set_AllowItems()
{
    const short r = m_radio;
    const bool nav = r == kTopNavigation || r == kBottomNavigation;
    // Disabling also clears the check, so an option that does not suit the type is not saved as
    // on. The three ids left out have no check to clear.
    auto enable = [&](int id, bool on) {
        SetCtlEnable(id, on);
        if (!on && id != kEveryCount && id != kEveryLabel && id != kTablePopup)
            SetCtlCheck(id, 0);
    };
    const bool grandOrSub = r >= kLeadingGrand && r <= kTrailingGrand;
    enable(kAllowBreak, !nav && (r == 0 || grandOrSub || r > kTitleFooter));
    // This reads the check that the line above may just have cleared, so the two must stay in this
    // order. The same goes for kBreakAfter and kEveryCount below.
    enable(kDiscardRest, !nav && Checked(*this, kAllowBreak));
    enable(kRestartPages, !nav && r != kTrailingGrand && r != kTitleFooter);
    enable(kBreakBefore, r >= kBody && r <= kTrailingGrand);
    enable(kBreakAfter, grandOrSub);
    SetCtlEnable(kEveryLabel, grandOrSub);
    SetCtlEnable(kEveryCount, !nav && Checked(*this, kBreakAfter));
    SetCtlEnable(kTablePopup, r == kSubSummary);
    enable(kAltRows, r == kBody);
    // Nothing shows a body's current row apart yet.
    enable(kCurrentRow, false);
    if (r == kBody && m_part.GetType() == Part::kBody)
        SetCtlCheck(kAltRows, (m_part.GetFlags() & Part::kAlternateRows) ? 1 : 0);
    if (CMacListCtrl* list = FieldList()) {
        // Leaving the sub-summary drops its field, so coming back needs a new choice before OK is
        // enabled.
        if (r != kSubSummary) {
            list->SelectNone();
            m_fieldKey = 0;
        }
        list->EnableListItems(r == kSubSummary);
    }
}

void CPartOptionDlog::EnableOK()
{
    SetCtlEnable(kOK, m_radio != 0 && (m_radio != kSubSummary || m_fieldKey != 0));
}

void CPartOptionDlog::OnTypeClicked(unsigned id) { Hit_Radios(short(id)); }

void CPartOptionDlog::Hit_Radios(short id)
{
    // A second click on the chosen radio only restores its mark; the options already entered are
    // not worked out anew.
    if (id == m_radio) {
        SetCtlCheck(id, 1);
        return;
    }
    m_radio = id;
    for (int r = kTopNavigation; r <= kBottomNavigation; ++r)
        SetCtlCheck(r, r == id ? 1 : 0);
    Set_AllowItems();
    EnableOK();
}

void CPartOptionDlog::OnBreakBeforeClick()
{
    if (!Checked(*this, kBreakBefore))
        return;
    // The two page breaks exclude each other; OnBreakAfterClick does the same the other way round.
    SetCtlCheck(kBreakAfter, 0);
    SetCtlEnable(kEveryCount, 0);
}

void CPartOptionDlog::OnBreakAfterClick()
{
    const bool on = Checked(*this, kBreakAfter);
    SetCtlEnable(kEveryCount, on);
    if (!on)
        return;
    SetCtlCheck(kBreakBefore, 0);
    if (auto* every = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kEveryCount)))
        every->SetSel(0, -1);
}

void CPartOptionDlog::OnBreakClick() { Set_AllowItems(); }

void CPartOptionDlog::Hit_Edit()
{
    auto* every = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kEveryCount));
    // Only the grand summaries are held to a count of 1. The corrected value is below 2, so a
    // change message raised by SetValue would end here.
    if (!every || (m_radio != kLeadingGrand && m_radio != kTrailingGrand) || every->GetEnteredValue() < 2)
        return;
    every->SetValue(1);
    every->SetSel(0, -1);
    const Part named(m_radio == kLeadingGrand ? Part::kLeadingGrandSummary : Part::kTrailingGrandSummary, 0);
    TNError::ErrorParamText(named.GetName());
    TNError::HandleError(TNError(kErrEveryNotAllowed));
}

void CPartOptionDlog::OnListClick()
{
    const CMacListCtrl* list = FieldList();
    const long row = list ? list->GetNextSelection(-1) : -1;
    Vireo::HBAbstractKey key;
    if (row < 0 || !m_fields->GetItemKey(int(row), key)) {
        m_fieldKey = 0;
        EnableOK();
        return;
    }
    // A field key is looked up within its table, so the occurrence on display is taken along with
    // it.
    m_aliasKey = m_mediator->GetShownAlias();
    m_fieldKey = key.GetSerialKeyValue();
    EnableOK();
}

void CPartOptionDlog::OnListDoubleClick(MacNMHDR*, int64_t*)
{
    const CMacListCtrl* list = FieldList();
    if (list && list->GetSelectedCount() > 0 && IsCtlEnabled(kOK))
        ClickButton(kOK);
}

void CPartOptionDlog::Hit_RelationMenu()
{
    // The list may now show another occurrence, so the selection is read again instead of keeping
    // a key from the former one.
    m_mediator->OnMenuChanged();
    OnListClick();
}

void CPartOptionDlog::ClearBreakField()
{
    if (CMacListCtrl* list = FieldList())
        list->SelectNone();
    m_fieldKey = 0;
    EnableOK();
}

// Builds the "occurrence::field" form that the constructor takes apart. If either name is missing
// the result is empty, not half a name.
Vireo::unistring CPartOptionDlog::BreakFieldName() const
{
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    Vireo::unistring alias, field;
    schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(m_aliasKey), alias);
    schema.GetFieldCatalog(schema.GetAliasTable(m_aliasKey)).GetMemberName(Vireo::HBAbstractKey::Serial(m_fieldKey), field);
    return alias.empty() || field.empty() ? Vireo::unistring() : alias + u"::" + field.str();
}

bool CPartOptionDlog::Get_ValidFieldType()
{
    Vireo::DBSchema& schema = m_window.GetFileUser().GetSchema();
    Vireo::DBFieldDefinition definition;
    const uint64_t table = m_aliasKey ? schema.GetAliasTable(m_aliasKey) : 0;
    // A non-zero result from GetFieldDefinition is taken as a failure. These cases refuse without
    // a message; a summary or container field gets one below.
    if (!m_fieldKey || !table || schema.GetFieldDefinition(table, m_fieldKey, definition))
        return false;
    if (definition.kind != Vireo::DBFieldDefinition::kSummary && definition.dataType != Vireo::DBDataType::kContainer)
        return true;
    Vireo::unistring name;
    // The name has to be fetched before ClearBreakField sets m_fieldKey to 0.
    schema.GetFieldCatalog(table).GetMemberName(Vireo::HBAbstractKey::Serial(m_fieldKey), name);
    TNError error(kErrBadBreakField);
    TNError::HandleFieldDefinitionError(error, {}, name, true);
    SetCtlFocus(kFieldList);
    ClearBreakField();
    return false;
}

// Type and field must both match, so a leading and a trailing sub-summary may share one field. An
// edited part is not compared with itself.
bool CPartOptionDlog::Get_DuplicatedField(Type type) const
{
    const auto& layout = m_window.GetLayout();
    if (!layout)
        return false;
    const Vireo::unistring field = BreakFieldName();
    const Vireo::LayoutPartList& parts = layout->GetPartList();
    for (size_t i = 0; i < parts.Count(); ++i) {
        const Part& other = parts.GetPart(i);
        if (other.IsRemoved() || other.GetType() != type || (m_mode == kPartModeEdit && int(i) == m_index))
            continue;
        if (other.GetBreakField() == field)
            return true;
    }
    return false;
}

bool CPartOptionDlog::HasBody() const
{
    int16_t unused = 0;
    return PART_Get(m_window, Part::kBody, kPartInfoNone, unused);
}

// Any answer other than 1 or 3 gives -1, which Get_PartType takes as a refusal.
int CPartOptionDlog::Get_SubSumChoice() const
{
    switch (TNError::ConfirmAlert(TNError(kAlertLeadOrTrail))) {
    case 1: return Part::kTrailingSubSummary;
    case 3: return Part::kLeadingSubSummary;
    default: return -1;
    }
}

// With a body in the layout, the part's side of it decides: types above it become leading, those
// below trailing, and only the body itself makes the dialog ask. Without one, a trailing
// sub-summary above or a leading one below settles the matter, since the new part then has to be
// on the same side; otherwise the user is asked.
int CPartOptionDlog::ResolveEditSubSum() const
{
    const Type type = m_part.GetType();
    if (HasBody()) {
        if (type == Part::kBody)
            return Get_SubSumChoice();
        if (type < Part::kBody || type == Part::kTopNavigation)
            return Part::kLeadingSubSummary;
        return Part::kTrailingSubSummary;
    }
    int neighbour = -1;
    Get_NextPart(m_index, false, true, neighbour);
    if (neighbour == Part::kTrailingSubSummary)
        return Part::kTrailingSubSummary;
    Get_NextPart(m_index, true, true, neighbour);
    if (neighbour == Part::kLeadingSubSummary)
        return Part::kLeadingSubSummary;
    return Get_SubSumChoice();
}

int CPartOptionDlog::ResolveDragSubSum() const
{
    const auto& layout = m_window.GetLayout();
    const Vireo::LayoutPartList* parts = layout ? &layout->GetPartList() : nullptr;
    const bool atPart = parts && m_index >= 0 && size_t(m_index) < parts->Count();
    const int typeAt = atPart ? parts->GetPart(size_t(m_index)).GetType() : -1;
    // The drop goes in front of the part at m_index, so dropping on the body still lands above it
    // and gives a leading sub-summary. Past the last part it is a trailing one.
    if (HasBody())
        return atPart && typeAt <= Part::kBody ? Part::kLeadingSubSummary : Part::kTrailingSubSummary;
    int neighbour = -1;
    if (!atPart) {
        const int count = parts ? int(parts->Count()) : 0;
        // Starting from count - 2 makes the forward step look at the last part: with 3 parts it
        // starts at 1 and reads 2.
        if (count > 0)
            Get_NextPart(int16_t(count - 2), true, true, neighbour);
        return neighbour == Part::kTrailingSubSummary ? Part::kTrailingSubSummary : Get_SubSumChoice();
    }
    if (typeAt <= Part::kLeadingSubSummary)
        return Part::kLeadingSubSummary;
    Get_NextPart(m_index, false, true, neighbour);
    return neighbour == Part::kTrailingSubSummary ? Part::kTrailingSubSummary : Get_SubSumChoice();
}

// The caller may use type only when this returns true; for a duplicated sub-summary it has been
// written although the result is false.
bool CPartOptionDlog::Get_PartType(Type& type)
{
    if (m_radio != kSubSummary) {
        for (const auto& [radio, t] : kRadioTypes)
            if (radio == m_radio) {
                type = t;
                return true;
            }
        return false;
    }
    if (!Get_ValidFieldType())
        return false;
    int resolved = -1;
    switch (m_mode) {
    case kPartModeEdit: resolved = ResolveEditSubSum(); break;
    case kPartModeNew: resolved = Get_SubSumChoice(); break;
    case kPartModeDrop: resolved = ResolveDragSubSum(); break;
    }
    if (resolved < 0)
        return false;
    type = Type(resolved);
    if (Get_DuplicatedField(type)) {
        ClearBreakField();
        TNError::HandleError(TNError(kSubSummaryConflictError));
        return false;
    }
    return true;
}

void CPartOptionDlog::DoDataExchange(CMacDataExchange* exchange)
{
    if (exchange->m_bSaveAndValidate && !Set_PartOptions())
        exchange->Fail();
}

// Each refusal comes before the first write to m_part, so a save that fails leaves the part as it
// was.
bool CPartOptionDlog::Set_PartOptions()
{
    Type type = Part::kBody;
    if (!Get_PartType(type))
        return false;
    const auto* every = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kEveryCount));
    const bool grand = type == Part::kLeadingGrandSummary || type == Part::kTrailingGrandSummary;
    if (grand && Checked(*this, kBreakAfter) && every && every->GetEnteredValue() >= 2) {
        Hit_Edit();
        return false;
    }
    if (type != m_part.GetType()) {
        // A sliced background without its image goes; a body's row
        // styling does not pass to another type.
        using S = Vireo::TNStyle;
        S& own = m_part.GetStyle().local;
        const S::Value* image = own.Get(S::kSelf, S::kNormal, S::kBackgroundImage);
        if (image && std::holds_alternative<S::Image>(*image) && std::get<S::Image>(*image).scaling == S::Image::kSlice
            && std::get<S::Image>(*image).name.empty())
            own.Clear(S::kSelf, S::kNormal, S::kBackgroundImage);
        // GetType still gives the old type here, because SetType comes after this.
        if (m_part.GetType() == Part::kBody) {
            own.Clear(S::kSelf, S::kNormal, S::kPortalAltBackground);
            m_part.SetFlags(m_part.GetFlags() & ~uint32_t(Part::kAlternateRows));
        }
        m_part.SetType(type);
    }
    // Read only after the type change; an earlier copy would bring back the alternate row bit just
    // cleared.
    uint32_t flags = m_part.GetFlags();
    const bool edit = m_mode == kPartModeEdit;
    const std::pair<int, uint32_t> boxes[] = { { kRestartPages, Part::kRestartPageNumbers },
        { kBreakBefore, Part::kPageBreakBefore }, { kAllowBreak, Part::kAllowBreakAcrossPages },
        { kDiscardRest, Part::kDiscardRestAfterBreak } };
    // For a new or dropped part an unchecked box leaves a bit the part already had; only an edit
    // clears it.
    for (const auto& [id, bit] : boxes) {
        if (Checked(*this, id))
            flags |= bit;
        else if (edit)
            flags &= ~bit;
    }
    if (Checked(*this, kBreakAfter)) {
        flags |= Part::kPageBreakAfter;
        // The clamp keeps the count within 16 bits: 40000 is stored as 32767, and 0 as 1.
        m_part.SetPageBreakEvery(int16_t(every ? std::clamp<int32_t>(every->GetEnteredValue(), 1, kMaxEvery) : 1));
    } else if (edit) {
        flags &= ~uint32_t(Part::kPageBreakAfter);
        m_part.SetPageBreakEvery(0);
    }
    if (type == Part::kBody) {
        if (Checked(*this, kAltRows))
            flags |= Part::kAlternateRows;
        else
            flags &= ~uint32_t(Part::kAlternateRows);
    }
    m_part.SetFlags(flags);
    m_part.SetBreakField(IsSubSummary(type) ? BreakFieldName() : Vireo::unistring());
    if (!edit)
        return true;
    const auto& layout = m_window.GetLayout();
    if (!layout || m_index < 0 || size_t(m_index) >= layout->GetPartList().Count())
        return true;
    Part& listed = layout->GetPartList().GetPart(size_t(m_index));
    // If m_part is a separate object, its changes have to reach the list before RecalcOffsets
    // works on it.
    if (&listed != &m_part)
        listed = m_part;
    layout->GetPartList().RecalcOffsets();
    const uint32_t layoutFlags = layout->GetPrintFlags();
    if (layoutFlags != 0 && !(layoutFlags & Vireo::TNLayout::kPartLabelColumn))
        if (SelectionViewManager* selection = m_window.GetSelectionViewManager())
            selection->GetPartManager().ForgetLabelRects();
    m_window.GetSelectionPropMgr().PropertiesMayHaveChanged(false);
    return true;
}
