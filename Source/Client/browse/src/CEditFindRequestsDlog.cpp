/*
 * Edits the criteria of one find request, along with its find or omit state. Selecting a criterion
 * runs AbleItems, which copies it into the text, field and repetition controls; editing those
 * controls runs UpdateAddChangeRemoveButtons, which compares them with the selected criterion to
 * decide which buttons apply. Add and Change both write through AddModifyCriteria, and each write
 * goes to m_set at once rather than waiting for the dialog to close. Closing with save therefore
 * has just one thing left to settle: an edit typed but not yet added or changed, which SaveChanges
 * finds from the enabled buttons.
 */
#include "browse/CEditFindRequestsDlog.h"

#include "browse/SavedFindsManager.h"
#include "dialogs/CTNEditCtl.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "docwindow/DocWindowStatusController.h"
#include "framework/CMacCocoaKeyDownEvent.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XKeyState.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBField.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/HBAbstractKey.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kListKeyDown = -155;
constexpr int16_t kActionStrings = 129, kFindText = 575, kOmitText = 576;
constexpr int16_t kFindExplanation = 2379, kFieldTitle = 1400, kCriteriaTitle = 1399, kFirstSymbol = 2314;
constexpr int16_t kFieldInRequest = 3054, kPendingCriterion = 3201;
// The group sits in the high 16 bits of a command and the item in the low 16. Find and omit use
// items 0 and 1, table occurrences start at 0x100, so the two menus do not collide.
constexpr uint32_t kActionGroup = 40u << 16;

Vireo::unistring Text(int16_t index) { return XGetResString(SavedFindsManager::kStrings, index); }

// Starts the search at -1, before the first row, and ends at the first negative answer. No list or
// no selection gives an empty vector.
std::vector<long> SelectedRows(const CMacListCtrl* list)
{
    std::vector<long> rows;
    if (!list)
        return rows;
    for (long row = list->GetNextSelection(-1); row >= 0; row = list->GetNextSelection(row))
        rows.push_back(row);
    return rows;
}

}

MAC_BEGIN_MESSAGE_MAP(CEditFindRequestsDlog, CTNDialog)
MAC_ON_COMMAND(CEditFindRequestsDlog::kSymbols, OnSymbolBtnHit)
MAC_ON_COMMAND(CEditFindRequestsDlog::kAdd, OnAdd)
MAC_ON_COMMAND(CEditFindRequestsDlog::kChange, OnChange)
MAC_ON_COMMAND(CEditFindRequestsDlog::kRemove, OnRemove)
MAC_ON_CONTROL(1, CEditFindRequestsDlog::kActionPopup, OnActionSel)
MAC_ON_CONTROL(1, CEditFindRequestsDlog::kTablePopup, DoRelationsMenu)
MAC_ON_LIST_SELCHANGE(CEditFindRequestsDlog::kCriteriaList, OnCriteriaListClicked)
MAC_ON_LIST_SELCHANGE(CEditFindRequestsDlog::kFieldList, OnFieldListSel)
MAC_ON_CONTROL(0x300, CEditFindRequestsDlog::kCriterion, OnCriteriaEdited)
MAC_ON_CONTROL(0x300, CEditFindRequestsDlog::kRepetition, OnCriteriaEdited)
MAC_ON_NOTIFY(kListKeyDown, CEditFindRequestsDlog::kCriteriaList, OnCriteriaListKeydown)
MAC_END_MESSAGE_MAP()

CEditFindRequestsDlog::CEditFindRequestsDlog(Vireo::DBFileUser& user, Vireo::DBRequestCursor& set, size_t request,
    uint64_t alias)
    : CTNDialog(kTemplate)
    , m_user(user)
    , m_set(set)
    , m_request(request)
    , m_alias(alias)
    , m_fieldAlias(alias)
    , m_catalog(std::make_unique<Vireo::DBFieldCatalog>(user.GetFile(), user.GetSchema().GetAliasTable(alias)))
    , m_fieldListData(std::make_unique<TNFieldListData>(nullptr, nullptr, false, true))
    , m_criteriaListData(user, set, request, alias)
{
}

CEditFindRequestsDlog::~CEditFindRequestsDlog()
{
    // The list data objects are members and are destroyed once this body ends, so the lists must
    // let go of them first.
    for (CMacListCtrl* list : { FieldList(), CriteriaList() })
        if (list)
            list->SetListData(nullptr);
    for (XMenu* menu : { m_actionMenu, m_tableMenu })
        if (menu)
            menu->ForceDestroy();
}

CMacListCtrl* CEditFindRequestsDlog::FieldList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFieldList));
}

CMacListCtrl* CEditFindRequestsDlog::CriteriaList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kCriteriaList));
}

long CEditFindRequestsDlog::DoModal()
{
    // The controls are added before the modal loop so that OnInitDialog can find them. A missing
    // request or a control that cannot be added gives 2 without showing the dialog.
    if (!m_set.GetRequest(m_request) || !AddCtlDynamic(kCriteriaList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kFieldList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kCriterion, MAC_RUNTIME_CLASS(CTNEditCtl)))
        return 2;
    return CTNDialog::DoModal();
}

bool CEditFindRequestsDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    SetEditTextLimit(kCriterion, kCriterionLimit);
    // The exclusions are in place before SetCatalog below hands the fields to the list.
    m_fieldListData->mExcludedDataType = Vireo::DBDataType::kContainer;
    m_fieldListData->mExcludedFieldKinds = { Vireo::DBFieldDefinition::kSummary };

    // The set's own table occurrence, then those a criterion can reach
    // through relationships.
    Vireo::DBSchema& schema = m_user.GetSchema();
    Vireo::DBCatalog& aliases = schema.GetTableAliasCatalog();
    // The position in m_occurrences is the menu position: item n stands for m_occurrences[n - 1].
    // ShowOccurrence and DoRelationsMenu both rely on this, so the vector must keep its order once
    // the menu is built.
    m_occurrences = { m_alias };
    auto it = aliases.MakeIterator(Vireo::DBCatalog::kByCreation);
    Vireo::HBAbstractKey key;
    while (it->Next(key))
        if (key.GetSerialKeyValue() != m_alias && !schema.RelationshipPath(m_alias, key.GetSerialKeyValue()).empty())
            m_occurrences.push_back(key.GetSerialKeyValue());
    m_tableMenu = XMenu::Create(kTablePopup, Vireo::unistring());
    if (m_tableMenu) {
        for (size_t i = 0; i < m_occurrences.size(); ++i) {
            Vireo::unistring aliasName;
            aliases.GetMemberName(Vireo::HBAbstractKey::Serial(m_occurrences[i]), aliasName);
            m_tableMenu->InsertCommand(aliasName, kActionGroup + 0x100 + uint32_t(i), short(i));
        }
        DLOG_InstallPopUp(kTablePopup, kTablePopup, 1, m_tableMenu, 0, 0, 1, 0);
    }

    const bool omit = m_set.GetOmitState(m_request);
    m_actionMenu = XMenu::Create(kActionMenu, Vireo::unistring());
    if (m_actionMenu) {
        m_actionMenu->InsertCommand(XGetResString(kActionStrings, kFindText), kActionGroup + 0, 0);
        m_actionMenu->InsertCommand(XGetResString(kActionStrings, kOmitText), kActionGroup + 1, 1);
        DLOG_InstallPopUp(kActionPopup, kActionMenu, short(omit ? 2 : 1), m_actionMenu, 0, 0, 1, 0);
    }
    // The omit explanation directly follows the find one: 2379 for find, 2380 for omit.
    SetCtlText(kActionText, Text(int16_t(kFindExplanation + (omit ? 1 : 0))));

    if (CMacListCtrl* fields = FieldList()) {
        fields->InsertColumn(0, {}, kListAlignLeft, 200, 0, 0);
        fields->SetFillerColumn(0);
        m_fieldListData->AddListCtrl(fields);
        m_fieldListData->SetCatalog(m_catalog.get());
        fields->EnableReorder(0, 0, CMacListCtrl::kReorderByInsert, 0);
        if (m_fieldListData->GetItemCount() > 0)
            fields->SelectItem(0, 1, 0, 1);
    }
    if (CMacListCtrl* criteria = CriteriaList()) {
        m_criteriaListData.AddListCtrl(criteria);
        criteria->InsertColumn(0, {}, kListAlignLeft, 60, 0, 0);
        criteria->InsertColumn(1, Text(kFieldTitle), kListAlignLeft, 120, 1, 0);
        criteria->InsertColumn(2, Text(kCriteriaTitle), kListAlignLeft, 120, 2, 0);
        criteria->SetFillerColumn(2);
        m_criteriaListData.SetNumberOfCriteria();
    }
    // Repetition starts at 1 and is limited to 1 through 32000, which fits the int16_t of a field
    // spec.
    DLOG_InstallWholeEdit(kRepetition, 1, 1, 32000, 255);
    SetCtlEnable(kSymbols, 1);
    SetCtlEnable(kAdd, 0);
    SetCtlEnable(kChange, 0);
    SetCtlEnable(kRemove, 0);
    SetCtlFocus(kCriterion);
    SelectDialogItemText(kCriterion, 0, 0);
    return result;
}

// Any error from the access check counts as denied. Change and Remove stay disabled then, and
// AbleItems does not load the selected criterion.
bool CEditFindRequestsDlog::AccessDenied() const { return bool(SavedFindsManager::AccessError(m_user)); }

// Switches the field list and the table pop-up to another occurrence and selects its first field.
// The current occurrence, or one absent from m_occurrences, leaves everything as it is, including
// the field selection.
void CEditFindRequestsDlog::ShowOccurrence(uint64_t alias)
{
    if (alias == m_fieldAlias)
        return;
    const auto at = std::find(m_occurrences.begin(), m_occurrences.end(), alias);
    if (at == m_occurrences.end())
        return;
    m_fieldAlias = alias;
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kTablePopup)))
        popup->SetMenuSelection(short(at - m_occurrences.begin() + 1));
    auto catalog = std::make_unique<Vireo::DBFieldCatalog>(m_user.GetFile(), m_user.GetSchema().GetAliasTable(alias));
    // The list data gets the new catalog before the move below frees the old one, so it is not
    // left pointing at a destroyed catalog.
    m_fieldListData->SetCatalog(catalog.get());
    m_catalog = std::move(catalog);
    if (CMacListCtrl* fields = FieldList()) {
        fields->SelectNone();
        if (m_fieldListData->GetItemCount() > 0)
            fields->SelectItem(0, 1, 0, 1);
    }
}

void CEditFindRequestsDlog::DoRelationsMenu()
{
    const auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kTablePopup));
    const short item = popup ? popup->GetMenuSelection() : 0;
    // Item 0 means no selection. Choosing the occurrence already shown is ignored too, which keeps
    // the selected field.
    if (item < 1 || size_t(item) > m_occurrences.size() || m_occurrences[size_t(item - 1)] == m_fieldAlias)
        return;
    ShowOccurrence(m_occurrences[size_t(item - 1)]);
    SetCtlFocus(kFieldList);
    UpdateAddChangeRemoveButtons();
}

// Builds the spec the user is composing from the occurrence, the selected field and the repetition
// text. Field 0 means that there is not exactly one usable field selected; repetition 0 means that
// the number cannot be used. Callers test for both.
Vireo::DBFieldSpec CEditFindRequestsDlog::GetFieldSpecFromFieldList() const
{
    Vireo::DBFieldSpec spec { m_fieldAlias, 0, 1 };
    const CMacListCtrl* fields = FieldList();
    Vireo::HBAbstractKey key;
    if (!fields || fields->GetSelectedCount() != 1 || !m_fieldListData->GetItemKey(int(fields->GetNextSelection(-1)), key))
        return spec;
    spec.field = key.GetSerialKeyValue();
    Vireo::unistring repetition;
    GetCtlText(kRepetition, repetition);
    const std::string digits = repetition.ToUTF8();
    long value = 0;
    for (char c : digits) {
        // Reading stops at the first character that is not a digit, so "3a" gives 3 and empty text
        // gives 0. Stopping once the value passes 32767 keeps it at 327679 or less, which cannot
        // overflow a long; "40000" ends up as 0 below.
        if (c < '0' || c > '9' || value > 32767)
            break;
        value = value * 10 + (c - '0');
    }
    spec.repetition = int16_t(value > 32767 ? 0 : value);
    return spec;
}

// Gives the spec of the one selected criterion, with field 0 when none or several are selected. A
// list row is used directly as the index into request->criteria, so both must keep the same order.
Vireo::DBFieldSpec CEditFindRequestsDlog::GetFieldSpecFromCriteriaList() const
{
    Vireo::DBFieldSpec spec { m_alias, 0, 1 };
    const CMacListCtrl* criteria = CriteriaList();
    const Vireo::DBFindRequest* request = m_set.GetRequest(m_request);
    if (!criteria || !request || criteria->GetSelectedCount() != 1)
        return spec;
    const long row = criteria->GetNextSelection(-1);
    if (row < 0 || size_t(row) >= request->criteria.size())
        return spec;
    const Vireo::DBFindRequest::Criterion& criterion = request->criteria[size_t(row)];
    // A stored occurrence of 0 means the set's own table, so it is replaced by m_alias to compare
    // equal with specs from the field list.
    spec.alias = criterion.occurrence ? criterion.occurrence : m_alias;
    spec.field = criterion.field;
    spec.repetition = criterion.repetition;
    return spec;
}

// Returns -1 without a usable field, 0 when it matches the selected criterion and 1 when it
// differs. With no single criterion selected the other spec has field 0, so any chosen field gives
// 1.
int CEditFindRequestsDlog::HasFieldSpecChanged() const
{
    const Vireo::DBFieldSpec list = GetFieldSpecFromFieldList();
    if (!list.field)
        return -1;
    return list == GetFieldSpecFromCriteriaList() ? 0 : 1;
}

// Returns -1 for empty text, 0 when it equals the text last loaded or written, and 1 otherwise.
int CEditFindRequestsDlog::HasCriteriaChanged() const
{
    Vireo::unistring text;
    GetCtlText(kCriterion, text);
    if (text.empty())
        return -1;
    return text == m_savedCriterion ? 0 : 1;
}

// Leaves just this row selected; a row out of range, such as -1, leaves none selected.
void CEditFindRequestsDlog::SelectCriterion(int row)
{
    CMacListCtrl* criteria = CriteriaList();
    if (!criteria)
        return;
    criteria->SelectNone();
    if (row >= 0 && row < m_criteriaListData.GetItemCount())
        criteria->SelectItem(row, 1, 0, 1);
}

// Makes the editing controls follow the selection in the criteria list. One accessible criterion
// is loaded into them; no selection, several rows or denied access clears the text and the field
// selection.
void CEditFindRequestsDlog::AbleItems()
{
    const CMacListCtrl* criteria = CriteriaList();
    const long n = criteria ? criteria->GetSelectedCount() : 0;
    const Vireo::DBFieldSpec spec = GetFieldSpecFromCriteriaList();
    const bool denied = AccessDenied();
    const Vireo::DBFindRequest* request = m_set.GetRequest(m_request);
    const int at = spec.field ? m_set.FindCriterion(m_request, spec.field, spec.repetition, Occurrence(spec)) : -1;
    if (n == 1 && !denied && request && at >= 0) {
        m_savedCriterion = request->criteria[size_t(at)].text;
        SetCtlText(kCriterion, m_savedCriterion);
        // The occurrence has to be switched first, because the row looked up below is an index
        // into the catalog on show.
        ShowOccurrence(spec.alias);
        if (CMacListCtrl* fields = FieldList()) {
            fields->SelectNone();
            const int row = m_fieldListData->GetItemIndex(Vireo::HBAbstractKey::Serial(spec.field));
            if (row >= 0)
                fields->SelectItem(row, 1, 0, 1);
        }
        SetCtlText(kRepetition, Vireo::unistring::FromASCII(std::to_string(spec.repetition)));
    } else {
        m_savedCriterion.clear();
        SetCtlText(kCriterion, {});
        if (CMacListCtrl* fields = FieldList())
            fields->SelectNone();
    }
    // The controls now mirror the criterion or are cleared, so there is no edit to add or change.
    // Remove also works on several rows.
    SetCtlEnable(kAdd, 0);
    SetCtlEnable(kChange, 0);
    SetCtlEnable(kRemove, n != 0 && !denied);
}

// Suppose one criterion is selected. Editing just its text enables Change alone, since its field
// already has a criterion. Picking a field without a criterion enables both Add and Change: the
// text can become a new criterion or the old one can move there.
void CEditFindRequestsDlog::UpdateAddChangeRemoveButtons()
{
    const int fieldChanged = HasFieldSpecChanged();
    const Vireo::DBFieldSpec list = GetFieldSpecFromFieldList();
    const CMacListCtrl* criteria = CriteriaList();
    const long n = criteria ? criteria->GetSelectedCount() : 0;
    const bool denied = AccessDenied();
    SetCtlEnable(kRemove, n >= 1 && !denied);
    if (fieldChanged == -1 || list.repetition == 0) {
        SetCtlEnable(kAdd, 0);
        SetCtlEnable(kChange, 0);
        DLOG_SetDefaultButtons(1, 2);
        return;
    }
    Vireo::unistring text;
    GetCtlText(kCriterion, text);
    // The row of a criterion already on this field, repetition and occurrence, or -1 when there is
    // none.
    const int index = m_criteriaListData.GetIndexOfFieldSpec(list.field, list.repetition, Occurrence(list));
    short defaultButton = 1;
    const bool add = !text.empty() && (index == -1 || n != 1);
    SetCtlEnable(kAdd, add);
    if (add)
        defaultButton = kAdd;
    bool change = false;
    // Change needs exactly one selected row, some text and a difference from that row. It is
    // refused when the new field already has a criterion, because moving there would overwrite it.
    if (fieldChanged == 1 || HasCriteriaChanged() != 0)
        change = n == 1 && !text.empty() && !(index != -1 && fieldChanged == 1) && !denied;
    SetCtlEnable(kChange, change);
    // Tested after Add, so Change becomes the default button when both are enabled.
    if (change)
        defaultButton = kChange;
    DLOG_SetDefaultButtons(defaultButton, 2);
}

// Writes the composed criterion for both Add and Change, then selects its row and reloads the
// controls from it. An error returns at once, before the list is refreshed.
Vireo::DBError CEditFindRequestsDlog::AddModifyCriteria(const Vireo::unistring& text, bool adding)
{
    // Both specs are read before anything is written, since the second depends on the rows of the
    // request, which a write can alter.
    const Vireo::DBFieldSpec specNew = GetFieldSpecFromFieldList();
    const Vireo::DBFieldSpec specOld = GetFieldSpecFromCriteriaList();
    // The new criterion is written before the old one is cleared, so a failure here leaves the old
    // one in place.
    if (Vireo::DBError e = m_set.SetCriterion(m_request, specNew.field, specNew.repetition, text, Occurrence(specNew)))
        return e;
    // Changed onto another field: the criterion moves there.
    if (!adding && specOld.field && !(specOld == specNew))
        if (Vireo::DBError e = m_set.SetCriterion(m_request, specOld.field, specOld.repetition, {}, Occurrence(specOld)))
            return e;
    m_savedCriterion = text;
    // The list must learn the new number of criteria before the row is looked up and selected.
    m_criteriaListData.SetNumberOfCriteria();
    const int row = m_criteriaListData.GetIndexOfFieldSpec(specNew.field, specNew.repetition, Occurrence(specNew));
    if (row >= 0) {
        SelectCriterion(row);
        AbleItems();
    }
    return {};
}

// Adds the text as a new criterion, or reports an error and writes nothing when the field,
// repetition and occurrence already have one. The error is also returned, so that SaveChanges can
// keep the dialog open.
Vireo::DBError CEditFindRequestsDlog::DoAdd()
{
    const Vireo::DBFieldSpec list = GetFieldSpecFromFieldList();
    Vireo::DBError e;
    if (m_criteriaListData.GetIndexOfFieldSpec(list.field, list.repetition, Occurrence(list)) == -1) {
        Vireo::unistring text;
        GetCtlText(kCriterion, text);
        e = AddModifyCriteria(text, true);
        TNError::HandleError(TNError(Vireo::Error(e)));
    } else {
        e = Vireo::DBError(kFieldInRequest);
        TNError shown { Vireo::Error(e) };
        TNError::HandleFieldDefinitionError(shown, SavedFindsManager::GetFieldName(m_user, list, false), {}, true);
    }
    UpdateAddChangeRemoveButtons();
    SetCtlFocus(kCriterion);
    return e;
}

Vireo::DBError CEditFindRequestsDlog::DoChange()
{
    Vireo::DBError e;
    // Testing for 1 leaves out the -1 results, so a missing field or empty text does not count as
    // a change by itself.
    if (HasFieldSpecChanged() == 1 || HasCriteriaChanged() == 1) {
        Vireo::unistring text;
        GetCtlText(kCriterion, text);
        e = AddModifyCriteria(text, false);
        TNError::HandleError(TNError(Vireo::Error(e)));
    }
    UpdateAddChangeRemoveButtons();
    SetCtlFocus(kCriterion);
    return e;
}

bool CEditFindRequestsDlog::FocusCriterion()
{
    // Focusing the field again would select all of its text.
    if (GetCtlFocus() != kCriterion)
        SetCtlFocus(kCriterion);
    // The focus is read back because the move may not succeed; the button handlers go on only when
    // this is true.
    return GetCtlFocus() == kCriterion;
}

void CEditFindRequestsDlog::OnAdd()
{
    if (FocusCriterion())
        DoAdd();
}

void CEditFindRequestsDlog::OnChange()
{
    if (FocusCriterion())
        DoChange();
}

void CEditFindRequestsDlog::OnRemove()
{
    if (!FocusCriterion())
        return;
    RemoveSelectedCriterias();
    UpdateAddChangeRemoveButtons();
    SelectDialogItemText(kCriterion, 0, 0);
}

// Removes the selected criteria by setting each to empty text, then selects a neighbouring row so
// that Remove can be used again.
void CEditFindRequestsDlog::RemoveSelectedCriterias()
{
    const Vireo::DBFindRequest* request = m_set.GetRequest(m_request);
    const std::vector<long> rows = SelectedRows(CriteriaList());
    if (!request || rows.empty())
        return;
    // The criteria are copied first, because each removal can shift the rows and make the
    // collected indexes point at others.
    std::vector<Vireo::DBFindRequest::Criterion> removed;
    for (long row : rows)
        if (size_t(row) < request->criteria.size())
            removed.push_back(request->criteria[size_t(row)]);
    Vireo::DBError e;
    // Stops at the first failure. Criteria already cleared stay cleared, and the list is refreshed
    // in either case.
    for (const auto& criterion : removed)
        if ((e = m_set.SetCriterion(m_request, criterion.field, criterion.repetition, {}, criterion.occurrence)))
            break;
    TNError::HandleError(TNError(Vireo::Error(e)));
    m_criteriaListData.SetNumberOfCriteria();
    const int count = m_criteriaListData.GetItemCount();
    // Finds where the row after the last removed one has moved to. Removing rows 1 and 3 of 0 to 4
    // gives 3 - 2 + 1 = 2, which is old row 4. If nothing followed, the last remaining row is
    // taken instead.
    const long last = rows.back() - long(removed.size()) + 1;
    SelectCriterion(count == 0 ? -1 : int(last < count ? last : count - 1));
    AbleItems();
    DLOG_SetDefaultButtons(1, 2);
}

void CEditFindRequestsDlog::OnActionSel()
{
    const auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kActionPopup));
    if (!popup)
        return;
    const short item = popup->GetMenuSelection();
    m_set.SetOmitState(m_request, item == 2);
    // Item 1 gives string 2379 and item 2 gives 2380, the same pair OnInitDialog uses.
    SetCtlText(kActionText, Text(int16_t(kFindExplanation - 1 + item)));
}

void CEditFindRequestsDlog::OnCriteriaListClicked()
{
    AbleItems();
    // AbleItems has just disabled Add and Change, so neither may remain the default button.
    DLOG_SetDefaultButtons(1, 2);
}

void CEditFindRequestsDlog::OnFieldListSel() { UpdateAddChangeRemoveButtons(); }

void CEditFindRequestsDlog::OnCriteriaEdited() { UpdateAddChangeRemoveButtons(); }

void CEditFindRequestsDlog::OnCriteriaListKeydown(MacNMHDR* header, int64_t*)
{
    if (!header || !header->data1)
        return;
    CMacCocoaKeyDownEvent key(reinterpret_cast<NSEvent*>(header->data1));
    const unsigned type = XGetKeyDownType(key);
    // This is a range test: every key type numbered from kXKeyForwardDelete through kXKeyClear
    // removes the selection, so the order of those values matters.
    if (type >= kXKeyForwardDelete && type <= kXKeyClear) {
        RemoveSelectedCriterias();
        AbleItems();
    } else if (type == kXKeyUpArrow || type == kXKeyDownArrow) {
        AbleItems();
    }
}

void CEditFindRequestsDlog::OnSymbolBtnHit()
{
    if (!FocusCriterion())
        return;
    XMenu* menu = DocWindowStatusController::BuildOperatorsMenu(kSymbolsMenu);
    if (!menu)
        return;
    Vireo::XRect bounds;
    GetCtlBounds(kSymbols, bounds);
    // The chosen operator is held here rather than sent to a window.
    XMenu::HoldContextCommand(nullptr);
    menu->TrackPopupMenu(bounds.left, bounds.bottom, nullptr, GetNativeDialogWindowPtr());
    // The held command must be read before it is discharged; 0 means nothing was chosen.
    const unsigned int chosen = XMenu::ReleaseContextCommand();
    XMenu::DischargeContextCommand();
    menu->Destroy();
    if (chosen)
        InsertSymbol(short((chosen & 0xFFFF) + 1));
    FocusCriterion();
}

// Inserts operator n, counted from 1, into the criterion text; string 2314 + n holds it. The
// symbol is the part before the first space, or the whole string when there is no space.
void CEditFindRequestsDlog::InsertSymbol(short n)
{
    const Vireo::unistring entry = Text(int16_t(kFirstSymbol + n));
    const size_t space = entry.find(u' ');
    const Vireo::unistring symbol = space == Vireo::unistring::npos ? entry : entry.substr(0, space);
    if (symbol.empty() || !FocusCriterion())
        return;
    // The start position is taken before the insertion, since the caret is worked out from it
    // afterwards.
    unsigned short start = 0, end = 0;
    DLOG_GetTextLen(kCriterion, start, end);
    InsertCtlText(kCriterion, symbol);
    // A symbol ending in a quote puts the caret before that quote, ready for typing inside. Two
    // quotes inserted at 4 give 4 + 2 - 1 = 5, between them.
    const int caret = int(start) + int(symbol.size()) - (symbol.data()[symbol.size() - 1] == u'"' ? 1 : 0);
    SelectDialogItemText(kCriterion, caret, caret);
    UpdateAddChangeRemoveButtons();
}

// Settles an edit that has not been applied yet and returns whether the dialog may close. An
// enabled Add or Change button is the sign of such an edit, so the button states must be current;
// Change takes precedence when both are enabled.
bool CEditFindRequestsDlog::SaveChanges()
{
    const bool change = IsCtlEnabled(kChange), add = IsCtlEnabled(kAdd);
    if (!change && !add)
        return true;
    // The alert names the criterion being changed, or the field about to be added.
    const Vireo::DBFieldSpec pending = change ? GetFieldSpecFromCriteriaList() : GetFieldSpecFromFieldList();
    TNError::ErrorParamText({}, SavedFindsManager::GetFieldName(m_user, pending, false), {}, {});
    switch (TNError::ConfirmAlert(TNError(Vireo::Error(kPendingCriterion)))) {
    case 1:
        // Applies the edit and allows closing only if that gave no error.
        return !(change ? DoChange() : DoAdd());
    case 2:
        return false;
    default:
        // Any other answer drops the pending edit and lets the dialog close; criteria written
        // earlier stay in m_set.
        return true;
    }
}

void CEditFindRequestsDlog::DoDataExchange(CMacDataExchange* exchange)
{
    CTNDialog::DoDataExchange(exchange);
    // Loading skips this step; on saving, a refusal from SaveChanges is passed to the exchange as
    // a failure.
    if (exchange && exchange->m_bSaveAndValidate && !SaveChanges())
        DVError(exchange, false);
}
