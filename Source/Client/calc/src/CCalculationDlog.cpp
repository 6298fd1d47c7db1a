/*
 * Runs the calculation dialog: it fills the field, operator and function lists, puts
 * double-clicked entries and button titles into the formula text, and hands back the formula with
 * its context occurrence. The list data objects and the mediator are members which the controls
 * point to, so they are attached in OnInitDialog and detached in the destructor. The inserting
 * handlers all go through InsertText, which decides what is replaced and where the caret lands. A
 * caller runs CallDoModal and, when it returns true, GetCalculation. Derived dialogs hook in
 * through SetItems and ReadItems, and ReadItems can keep the dialog open.
 */
#include "calc/CCalculationDlog.h"

#include "dialogs/CHelpLinkControl.h"
#include "dialogs/CTNEditCtl.h"
#include "dialogs/CTNPopupCtl.h"
#include "dialogs/CursorStack.h"
#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListLayoutMediator.h"
#include "dialogs/TNStringListData.h"
#include "dialogs/TNTableAliasLayoutPopup.h"
#include "dialogs/TNTableAliasPopup.h"
#include "dialogs/TNUserFieldListData.h"
#include "framework/CMacEdit.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBFunction.h"
#include "Stratum/DBNameIterator.h"
#include "Stratum/DBPlugIn.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

using Vireo::unistring;

namespace {

constexpr int16_t kTextList = 329;
constexpr int16_t kFirstOperator = 2336, kLastOperator = 2346, kParagraphTitle = 2699, kLearnMore = 3179;
constexpr int kListDoubleClick = -3;
constexpr int kColumnWidth = 180;
// As the end of a selection this stands for the end of the text; InsertText replaces it with the
// real length before it computes with it.
constexpr int kSelectAllEnd = 32767;
constexpr short kOK = 1, kCancel = 2;
constexpr int16_t kCategoryList = Vireo::DBResource::kCalcCategoryList;
constexpr int16_t kNoPlugInTable = 130, kNoPlugInRow = 244, kNoPlugInHeader = 20;
constexpr CMacListCtrlStyle kHeaderStyle { 256, 0 }, kUnderHeaderStyle { 0, 10 }, kPlainStyle { 0, 0 };

// Category c of the dialog is the engine's category c + 1.
constexpr int EngineCategory(int category) { return category + 1; }

// Unpacks the id from the high byte down, so 0x41424344 gives "ABCD". The unsigned cast keeps the
// sign bit of a negative id out of the shift.
std::string FourChars(int32_t id)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(char((uint32_t(id) >> shift) & 0xFF));
    return s;
}

// The no-break space counts too, so it is trimmed like a blank around a prototype's parameters.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x00A0; }

// Orders by UTF-8 bytes after lowering them one at a time. In the C locale that changes A to Z
// alone, so accented letters sort after z and keep their case difference. The lambda takes
// unsigned char because tolower must not get a negative value.
int CaseCompare(const unistring& a, const unistring& b)
{
    std::string x = a.ToUTF8(), y = b.ToUTF8();
    for (auto* s : { &x, &y })
        std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return x.compare(y);
}

}

// Counts the dialog objects alive, from constructor to destructor; the destructor uses it to find
// out who is last.
int CCalculationDlog::sNestedCount = 0;
// Counts the dialogs inside DoModal, so an object that is made but not run is not included.
int CCalculationDlog::sCalcDlgCount = 0;

MAC_BEGIN_MESSAGE_MAP(CCalculationDlog, CTNDialog)
MAC_ON_CONTROL(1, CCalculationDlog::kTablePopup, OnRelationshipMenu)
MAC_ON_CONTROL(1, CCalculationDlog::kContextPopup, OnEvaluateFromMenu)
MAC_ON_COMMAND_RANGE(CCalculationDlog::kFirstButton, CCalculationDlog::kLastButton, OnButtonHit)
MAC_ON_NOTIFY(kListDoubleClick, CCalculationDlog::kFieldList, OnFieldListDblClick)
MAC_ON_NOTIFY(kListDoubleClick, CCalculationDlog::kOperatorList, OnOperatorDblClick)
MAC_ON_NOTIFY(kListDoubleClick, CCalculationDlog::kFunctionList, OnFunctionListDblClick)
MAC_ON_CONTROL(1, CCalculationDlog::kFunctionPopup, OnFunctionMenu)
MAC_END_MESSAGE_MAP()

CCalculationDlog::CCalculationDlog(Vireo::DBTableAliasCatalog& catalog, bool baseTableDisplay, const unistring& formula,
    uint64_t contextAlias, const Vireo::TNLayout* layout, bool parseOption)
    : CTNDialog(kTemplate)
    , m_scan(catalog.GetFileUser().GetLocale(), &catalog.GetSchema())
    , m_catalog(&catalog)
    , m_formula(formula)
    , m_context(contextAlias)
    , m_fields(std::make_unique<TNFieldListData>(nullptr, nullptr, false, false))
    , m_operators(std::make_unique<TNStringListData>())
    , m_functions(std::make_unique<TNStringListData>())
    , m_baseTableDisplay(baseTableDisplay)
    , m_layout(layout)
    , m_parseOption(parseOption)
{
    // Must stay paired with the decrement in the destructor, or the shared category menu is
    // destroyed too early or not at all.
    ++sNestedCount;
}

// The list data are members and are destroyed before the base dialog, so lists and popups have to
// let go of their pointers here first.
CCalculationDlog::~CCalculationDlog()
{
    for (short id : { kFieldList, kOperatorList, kFunctionList })
        if (CMacListCtrl* list = List(id))
            list->SetListData(nullptr);
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(TNTableAliasLayoutPopup, GetDlgItem(kTablePopup))) {
        popup->SetLayout(nullptr);
        popup->SetTableAliasCatalog(nullptr);
    }
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kContextPopup)))
        popup->SetTableAliasCatalog(nullptr);
    // The category menu is shared by every calculation dialog alive.
    if (m_categoryMenu && sNestedCount == 1)
        m_categoryMenu->ForceDestroy();
    // Lowered after the test above, so a count of 1 there means that this dialog is the last one.
    --sNestedCount;
}

// Null when the item is missing or has another class. Callers test for it unless a row number has
// already proved that the list exists.
CMacListCtrl* CCalculationDlog::List(short id) const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(unsigned(id)));
}

// Walks the whole catalog on each call; without an iterator the count is 0. Callers enable the
// context popup above 1, since a single occurrence leaves nothing to choose.
int CCalculationDlog::OccurrenceCount() const
{
    int count = 0;
    Vireo::HBAbstractKey key;
    for (auto it = m_catalog->MakeTableIterator(); it && it->Next(key);)
        ++count;
    return count;
}

// Returns -1 both when nothing is selected and when the list does not exist, so one test for a
// negative row covers both.
long CCalculationDlog::FirstSelectedRow(short id) const
{
    CMacListCtrl* list = List(id);
    return list ? list->GetNextSelection(-1) : -1;
}

// The control classes are registered before DoModal because the rest of the dialog finds its items
// by downcasting to exactly these classes. False means cancelled or that a control could not be
// added; the two are not told apart.
bool CCalculationDlog::CallDoModal()
{
    const std::pair<short, CMacRuntimeClass*> controls[] = {
        { kFieldList, MAC_RUNTIME_CLASS(CMacListCtrl) },
        { kOperatorList, MAC_RUNTIME_CLASS(CMacListCtrl) },
        { kFunctionList, MAC_RUNTIME_CLASS(CMacListCtrl) },
        { kTablePopup, MAC_RUNTIME_CLASS(TNTableAliasLayoutPopup) },
        { kContextPopup, MAC_RUNTIME_CLASS(TNTableAliasPopup) },
        { kFormula, MAC_RUNTIME_CLASS(CTNEditCtl) },
        { kUnusedEdit, MAC_RUNTIME_CLASS(CTNEditCtl) },
        { kHelpLink, MAC_RUNTIME_CLASS(CHelpLinkControl) },
    };
    // A failure leaves before sCalcDlgCount is raised, which keeps that count balanced.
    for (const auto& control : controls)
        if (!AddCtlDynamic(unsigned(control.first), control.second))
            return false;
    ++sCalcDlgCount;
    const long result = CTNDialog::DoModal();
    --sCalcDlgCount;
    return result == kOK;
}

// ReadItems refreshes both values, so until it has run they are still the ones given to the
// constructor.
void CCalculationDlog::GetCalculation(unistring& formula, uint64_t& contextAlias) const
{
    formula = m_formula;
    contextAlias = m_context;
}

// The order matters: the popups get their catalog and selection first, then the mediator is built
// on them, then the lists and the text are filled, and SetItems comes after that. There is a
// single return, so the busy cursor is always popped.
bool CCalculationDlog::OnInitDialog()
{
    PushCursor(kCursorBusy);
    const bool result = CTNDialog::OnInitDialog();
    m_categoryMenu = XMenu::Create(kFunctionMenuID);
    if (m_categoryMenu)
        DLOG_InstallPopUp(kFunctionPopup, kFunctionMenuID, 1, m_categoryMenu, 0, 0, 1, 0);

    CMacListCtrl* fieldList = List(kFieldList);
    if (fieldList) {
        fieldList->InsertColumn(0, {}, kListAlignLeft, kColumnWidth, 0, 0);
        fieldList->SetFillerColumn(0);
        m_fields->AddListCtrl(fieldList);
    }

    Vireo::DBFileUser& user = m_catalog->GetFileUser();
    auto* context = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kContextPopup));
    auto* table = MAC_DYNAMIC_DOWNCAST(TNTableAliasLayoutPopup, GetDlgItem(kTablePopup));
    const int occurrences = OccurrenceCount();
    if (context) {
        context->SetTableAliasCatalog(m_catalog);
        context->SetSelectByTableKey(m_context);
        SetCtlEnable(kContextPopup, occurrences > 1);
    }
    // Null when the user is not a TNFileUser; then the default window and the layout's fields are
    // left out below.
    auto* tnUser = dynamic_cast<Vireo::TNFileUser*>(&user);
    // Taken before the fallback below fills in a key, so the popup is told whether the context was
    // given or merely derived from a window.
    const bool knownContext = m_context != 0;
    if (table) {
        table->SetTableAliasCatalog(m_catalog);
        uint64_t shown = m_context;
        // Without a context: the occurrence of the layout the file's window shows.
        if (!shown && tnUser)
            if (Vireo::TNWindowModel* window = tnUser->GetDefaultWindow())
                if (const auto& layout = window->GetLayout(); layout && layout->GetKey())
                    shown = user.GetSchema().FindTableAlias(layout->GetTableAliasKey());
        table->SetCurTableAliasKey(shown, false, false, knownContext);
        table->SetSelectByTableKey(shown);
        // When the key selects no entry, the first one is taken if the menu has any, so the field
        // list has a table to start with. The change handler is called by hand after the selection
        // is set in code.
        if (!table->GetSelectedTableKey() && table->GetMenu() && table->GetMenu()->GetItemCount() > 0) {
            table->SetMenuSelection(1);
            table->OnMenuChanged();
        }
    }
    if (m_baseTableDisplay && context)
        context->SetDisplayBaseKey(m_catalog->GetBaseTable(m_context), 0);
    // Without a layout, a table popup or a TNFileUser, m_layoutFields stays null, and the mediator
    // below is built with that null.
    if (m_layout && table && tnUser) {
        table->SetLayout(m_layout);
        m_layoutFields = std::make_unique<TNUserFieldListData>(
            tnUser, nullptr, user.GetSchema().FindTableAlias(m_layout->GetTableAliasKey()));
        m_layoutFields->SetLayout(m_layout);
    }
    // Built after the popup and both field lists are ready, because it receives plain pointers to
    // them. They stay owned by the dialog.
    m_mediator = std::make_unique<TNFieldListLayoutMediator>(table, m_fields.get(), m_layoutFields.get());
    m_mediator->SetTableAliasPopup(table);
    if (m_layoutFields)
        m_mediator->SelectLayoutMenuItem(fieldList);

    // The operators are consecutive strings: 2336 to 2346 inclusive gives eleven rows.
    if (CMacListCtrl* operators = List(kOperatorList)) {
        for (int16_t index = kFirstOperator; index <= kLastOperator; ++index)
            m_operators->InsertItem(m_operators->GetItemCount(), XGetResString(kTextList, index));
        operators->InsertColumn(0, {}, kListAlignLeft, kColumnWidth, 0, 0);
        operators->SetFillerColumn(0);
        m_operators->AddListCtrl(operators);
    }
    SetCtlText(kParagraphButton, XGetResString(kTextList, kParagraphTitle));
    if (CMacListCtrl* functions = List(kFunctionList)) {
        functions->InsertColumn(0, {}, kListAlignLeft, kColumnWidth, 0, 0);
        functions->SetFillerColumn(0);
        // Category 0 is the flat list of all functions. The rows are made before the control is
        // attached.
        SetFunctionList(0);
        m_functions->AddListCtrl(functions);
    }
    if (auto* link = MAC_DYNAMIC_DOWNCAST(CHelpLinkControl, GetDlgItem(kHelpLink))) {
        unistring title = XGetResString(kTextList, kLearnMore);
        link->SetText(title);
        link->mHelpTopic = u"HID_CalcDialog_LearnMore";
    }
    SetCtlText(kFormula, m_formula);
    SetEditTextLimit(kFormula, kTextLimit);

    // Virtual, and called once the controls are filled, so a derived dialog can still change what
    // is shown or enabled.
    SetItems();
    // The same call that OnRelationshipMenu makes, run once here so that the field list matches
    // the popup's starting choice.
    if (m_mediator)
        m_mediator->OnMenuChanged(fieldList);
    SetCtlEnable(kOK, true);
    SetCtlEnable(kOKCompanion, true);
    DLOG_SetDefaultButtons(kOK, kCancel);
    SetCtlFocus(kFormula);
    SelectDialogItemText(kFormula, 0, kSelectAllEnd);
    PopCursor();
    return result;
}

// Appends the table's rows for one category and never clears the list, so callers can join several
// tables. The number is shifted by one on the way: 16 here asks the engine for 17.
void CCalculationDlog::AddTableRows(int16_t table, int category)
{
    std::vector<unistring> rows;
    Vireo::DBResource::GetSortedStringsByCategory(table, int16_t(EngineCategory(category)), 2, 0, rows, true);
    for (const unistring& row : rows)
        m_functions->InsertItem(m_functions->GetItemCount(), row);
}

// Rebuilds the rows from empty for a zero-based category. Both callers here run it while the list
// control is detached, so the control does not see a half-built list.
void CCalculationDlog::SetFunctionList(int category)
{
    TNStringListData& list = *m_functions;
    list.DeleteAllItems();
    // Headers are disabled rows; OnFunctionListDblClick tests for that, which keeps a header's
    // name out of the formula.
    auto header = [&](const unistring& text) {
        const int row = list.InsertItem(list.GetItemCount(), text);
        list.SetItemStyle(row, kHeaderStyle, 1);
        list.EnableItem(row, false);
    };
    switch (category) {
    case 0: {
        std::vector<Vireo::DBCalcFunctStrings> all;
        Vireo::DBResource::GetAllCalcFunctStrings(all);
        std::vector<unistring> prototypes;
        for (const auto& function : all)
            prototypes.push_back(function.prototype);
        // Must use the same comparison as AddCustomFunctions, which merges its rows into this
        // order and would otherwise stop at the wrong place.
        std::sort(prototypes.begin(), prototypes.end(),
            [](const unistring& a, const unistring& b) { return CaseCompare(a, b) < 0; });
        for (const unistring& prototype : prototypes)
            list.InsertItem(list.GetItemCount(), prototype);
        AddCustomFunctions();
        break;
    }
    // The grouped view: categories 3 to 19 follow one another under their headers, and the
    // plug-ins come last.
    case 1:
        for (int c = 3; c <= 19; ++c) {
            header(Vireo::DBResource::GetCategoryName(kCategoryList, 1, int16_t(c)));
            // The first row below the header. Custom functions are sorted in from here on, so they
            // cannot land above their header or in an earlier group.
            const int first = list.GetItemCount();
            if (c == 16)
                AddTableRows(Vireo::DBResource::kGetParameterTable, c);
            else if (c == 17)
                AddTableRows(134, c);
            else if (c == 18)
                AddTableRows(156, c);
            else if (c == 19)
                AddCustomFunctions(first);
            else
                for (int16_t table : { 130, 139, 140, 142, 143, 144, 145, 141 })
                    AddTableRows(table, c);
            // An empty category keeps its header but has no rows to style. With first at 41 and 46
            // rows in the list, the five rows 41 to 45 get the style.
            if (list.GetItemCount() > first)
                list.SetItemStyle(first, kUnderHeaderStyle, list.GetItemCount() - first);
        }
        AddExternals(true);
        break;
    case 16: AddTableRows(Vireo::DBResource::kGetParameterTable, category); break;
    case 17: AddTableRows(134, category); break;
    case 18: AddTableRows(156, category); break;
    case 19: AddCustomFunctions(); break;
    case 20: AddExternals(false); break;
    default:
        // A category without a case of its own is looked up in these eight tables in turn. The
        // joined rows are not sorted again, so their order follows the order of the tables.
        for (int16_t table : { 130, 139, 140, 142, 143, 144, 145, 141 })
            AddTableRows(table, category);
        break;
    }
}

// Inserts each prototype at its sorted place between fromRow and the end of the list; that range
// must already be in CaseCompare order. A negative fromRow counts as 0. With Abs, Max and Sum in
// the list, left goes past Abs, stops at Max and becomes row 1.
void CCalculationDlog::AddCustomFunctions(int fromRow)
{
    Vireo::DBFileUser& user = m_catalog->GetFileUser();
    Vireo::DBCatalog catalog(user.GetFile(), Vireo::DBCatalogKeys::kCustomFunctions);
    Vireo::DBNameIterator it(catalog);
    Vireo::HBAbstractKey key;
    unistring name;
    TNStringListData& list = *m_functions;
    while (it.Next(key, name)) {
        Vireo::DBFunction function(user.GetFile(), key);
        // A function not available to users is still listed for a user with global access.
        if (!function.GetIsAvailableToUser() && !user.HasGlobalAccess())
            continue;
        const unistring prototype = function.GetPrototype();
        int row = std::max(0, fromRow);
        // Read again for each function, because the insert before it made the list longer.
        const int count = list.GetItemCount();
        while (row < count && CaseCompare(list.GetItemText(row, 0), prototype) < 0)
            ++row;
        list.InsertItem(row, prototype);
    }
}

// Lists the external functions under one header per plug-in, whatever the parameter says. The
// parameter matters only when nothing was added: then it decides whether the substitute row gets a
// header of its own.
void CCalculationDlog::AddExternals(bool headers)
{
    TNStringListData& list = *m_functions;
    const int before = list.GetItemCount();
    for (const auto& plugIn : Vireo::DBPlugIn::sPlugIns) {
        if (plugIn->GetStatus() != Vireo::DBPlugIn::kOn)
            continue;
        std::vector<std::pair<unistring, unistring>> pairs;
        m_scan.GetAllExternalPrototypes(FourChars(plugIn->GetID()), GetDialogUsage(), pairs);
        // Tested before the header is inserted, so a plug-in without functions leaves no bare
        // header behind.
        if (pairs.empty())
            continue;
        const int header = list.InsertItem(list.GetItemCount(), plugIn->GetName());
        list.SetItemStyle(header, kHeaderStyle, 1);
        list.EnableItem(header, false);
        for (const auto& pair : pairs)
            list.InsertItem(list.GetItemCount(), pair.first);
    }
    if (list.GetItemCount() > before)
        return;
    if (headers) {
        const int header
            = list.InsertItem(list.GetItemCount(), Vireo::DBResource::GetCategoryName(kCategoryList, 1, kNoPlugInHeader));
        list.SetItemStyle(header, kHeaderStyle, 1);
        list.EnableItem(header, false);
    }
    const int row = list.InsertItem(
        list.GetItemCount(), Vireo::DBResource::GetResourceString(kNoPlugInTable, kNoPlugInRow, 2));
    list.SetItemStyle(row, kPlainStyle, 1);
}

// Replaces the selection with the text, then selects what stands between the last opening
// parenthesis and the next closing one, ready to be typed over. For "Left ( text ; n )" inserted
// at 20, the offsets 7 to 15 in the text become the selection 27 to 35, which is "text ; n".
void CCalculationDlog::InsertText(const unistring& text)
{
    auto* edit = MAC_DYNAMIC_DOWNCAST(CMacEdit, GetDlgItem(kFormula));
    if (!edit)
        return;
    unsigned short start = 0, end = 0;
    const long length = DLOG_GetTextLen(kFormula, start, end);
    // Brings the end back into the text, since it may be the select-all value; substr below would
    // throw on a position past the end.
    if (end == kSelectAllEnd || end > length)
        end = (unsigned short)length;
    start = std::min<unsigned short>(start, end);
    // A double click or a button can leave the focus elsewhere. The selection read above is set
    // again once the focus is back.
    if (GetCtlFocus() != kFormula) {
        SetCtlFocus(kFormula);
        edit->SetSel(start, end);
    }
    // The replaced part does not count: 100 characters with 10 to 15 selected and 8 inserted make
    // 103. Above the limit the text stays as it is.
    if (length + long(text.size()) - long(end - start) > kInsertLimit)
        return;
    unistring formula = GetCtlText(kFormula);
    formula = formula.substr(0, start) + text + formula.substr(end);
    SetCtlText(kFormula, formula);
    const size_t open = text.rfind(u'(');
    // With no parenthesis there is nothing to fill in, so the caret goes behind the inserted text.
    if (open == unistring::npos) {
        edit->SetSel(int(start + text.size()), int(start + text.size()));
        return;
    }
    size_t first = open + 1;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    // The search starts after the blanks, so "Get ( )" gives an empty range and the caret lands
    // right before the closing parenthesis. Without a closing one the range runs to the end of the
    // text.
    size_t close = text.find(u')', first);
    size_t last = close == unistring::npos ? text.size() : close;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    edit->SetSel(int(start + first), int(start + std::max(first, last)));
}

void CCalculationDlog::OnFieldListDblClick(MacNMHDR*, int64_t*)
{
    const long row = FirstSelectedRow(kFieldList);
    Vireo::DBFieldSpec spec;
    if (row < 0 || !m_mediator || !m_mediator->GetItem(int(row), spec))
        return;
    uint64_t context = 0;
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kContextPopup)))
        context = popup->GetSelectedTableKey();
    // A field of the occurrence chosen as context goes in without its table name; one from another
    // occurrence keeps it, so the formula stays unambiguous.
    const uint32_t options = spec.alias == context ? Vireo::DBFieldSpec::kUnqualifiedInContext : 0;
    InsertText(spec.GetName(m_catalog->GetSchema(), options, context));
    // No null test is needed: a row of 0 or more can only have come from an existing list.
    List(kFieldList)->SelectNone();
}

void CCalculationDlog::OnOperatorDblClick(MacNMHDR*, int64_t*)
{
    const long row = FirstSelectedRow(kOperatorList);
    if (row < 0)
        return;
    // The blanks keep the operator apart from its neighbours, so "+" goes in as three characters.
    InsertText(u" " + m_operators->GetItemText(int(row), 0) + u" ");
    List(kOperatorList)->SelectNone();
}

void CCalculationDlog::OnFunctionListDblClick(MacNMHDR*, int64_t*)
{
    const long row = FirstSelectedRow(kFunctionList);
    if (row < 0 || !m_functions->IsItemEnabled(int(row)))
        return;
    // The whole prototype goes in, and InsertText then selects its parameters.
    InsertText(m_functions->GetItemText(int(row), 0));
    List(kFunctionList)->SelectNone();
}

void CCalculationDlog::OnButtonHit(uint32_t id)
{
    // The title is the text inserted, so changing a button's title also changes what it writes
    // into the formula.
    InsertText(GetCtlText(int(id)));
    // InsertText leaves the caret behind the title; one step back puts it in front of the closing
    // quote, so typing goes between the quotes.
    if (id == kQuotesButton) {
        auto* edit = MAC_DYNAMIC_DOWNCAST(CMacEdit, GetDlgItem(kFormula));
        const int caret = int(edit->GetSel() & 0xFFFF);
        if (caret > 0)
            edit->SetSel(caret - 1, caret - 1);
    }
}

// Changes which fields are listed but sets no new context key. The occurrences are counted again
// and the context menu rebuilt, so both follow the catalog's present state.
void CCalculationDlog::OnRelationshipMenu()
{
    if (m_mediator)
        m_mediator->OnMenuChanged(List(kFieldList));
    SetCtlEnable(kContextPopup, OccurrenceCount() > 1);
    if (auto* context = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kContextPopup)))
        context->BuildMenu();
}

// A new context also moves the table popup to the same occurrence, and the field list follows. The
// context popup handles its change first because its key is read right after.
void CCalculationDlog::OnEvaluateFromMenu()
{
    auto* context = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kContextPopup));
    if (!context)
        return;
    context->OnMenuChanged();
    auto* table = MAC_DYNAMIC_DOWNCAST(TNTableAliasLayoutPopup, GetDlgItem(kTablePopup));
    if (!table || !m_mediator)
        return;
    table->SetSelectByTableKey(context->GetSelectedTableKey());
    table->OnMenuChanged();
    m_mediator->OnMenuChanged(List(kFieldList));
}

void CCalculationDlog::OnFunctionMenu()
{
    CMacListCtrl* list = List(kFunctionList);
    auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kFunctionPopup));
    if (!list || !popup)
        return;
    // The control is detached before the rows are rebuilt and attached again afterwards.
    list->SetListData(nullptr);
    m_functions->RemoveListCtrl(list);
    // Menu items count from 1 and categories from 0: item 1 is the flat list, item 2 the grouped
    // one.
    SetFunctionList(popup->GetMenuSelection() - 1);
    m_functions->AddListCtrl(list);
    list->SelectNone();
}

// Hides the items that not all calculation dialogs use, such as the type labels and the prompt of
// SpecifyCalculationDlog. An override that wants one has to show it after this has run.
void CCalculationDlog::SetItems()
{
    for (short id : { 136, 121, 130, 109, 110, 122, 129, 132, 131, 126, 108, 105, 125, 127 })
        ShowCtl(id, false, false);
}

// The dialog closes only when ReadItems agrees, so an override can return false to keep it open,
// for instance after a formula that does not parse.
void CCalculationDlog::OnOK()
{
    if (ReadItems())
        CTNDialog::OnOK();
}

// Takes the text as typed, without parsing it. If the context popup is missing, the old context
// stays.
bool CCalculationDlog::ReadItems()
{
    m_formula = GetCtlText(kFormula);
    if (auto* context = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kContextPopup)))
        m_context = context->GetSelectedTableKey();
    return true;
}

// Shows the alert for a formula that did not parse and marks the faulty part. An error that
// carries no range leaves the selection alone.
void CCalculationDlog::HandleParseError(const Vireo::DBError& error, const unistring& name)
{
    Vireo::DBScanError range;
    // Marked before the alert, so the place is already selected when the message appears.
    if (Vireo::DBScanError::Retrieve(error, range))
        SelectDialogItemText(kFormula, range.start, range.end);
    TNError shown(error);
    TNError::HandleFieldDefinitionError(shown, name, unistring(), false);
    SetCtlFocus(kFormula);
    // Selected a second time because the alert and the focus change come in between and may
    // disturb the selection.
    if (Vireo::DBScanError::Retrieve(error, range))
        SelectDialogItemText(kFormula, range.start, range.end);
}
