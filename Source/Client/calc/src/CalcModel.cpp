/*
 * Keeps the state behind a formula editor: the text with its selection, two table pop-ups, and the
 * tables, fields and functions offered for completion. Init creates the pop-ups and fills the
 * lists, so it has to run before the table and field queries give useful results. Insertions go
 * through ReplaceSelection, which edits the text, and the inserting method then moves the
 * selection. m_context, the table the formula is evaluated from, decides which fields join the
 * completion list, and a new value shows there once LoadCalcList runs again. Changes in the file's
 * catalogs rebuild the lists before the observer is told.
 */
#include "calc/CalcModel.h"

#include "calc/ICalcUIObserver.h"
#include "calc/NativeCalcCompletionResult.h"
#include "calc/NativeFieldResult.h"
#include "calc/NativeScriptError.h"

#include "dialogs/TNError.h"
#include "framework/CMacApp.h"
#include "framework/FunctionFilterPreference.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"
#include "framework/XResString.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "schema/TableAliasLayoutPopupModel.h"
#include "schema/TableAliasPopupModel.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBError.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

using Vireo::unistring;

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kOperatorStrings = 129;

unistring Number(int n)
{
    return unistring::FromASCII(std::to_string(n));
}

// The registry of the application, or a store of the same domain when the
// application object does not exist yet.
template <typename Fn>
void WithRegistry(Fn&& fn)
{
    if (XRegistry* r = XGetAppRegistry())
        return fn(*r);
    // This store lives only until fn returns, so fn must not keep a reference to it.
    XRegistry local;
    fn(local);
}

}

CalcModel::CalcModel(Vireo::DBFileUser& user, uint64_t contextTable)
    : CalcModel(Vireo::DBTableAliasCatalog(user), contextTable)
{
}

CalcModel::CalcModel(const Vireo::DBTableAliasCatalog& catalog, uint64_t contextTable)
    : m_catalog(catalog), m_scanner(Vireo::DBLocale {}, &catalog.GetSchema()), m_context(contextTable)
{
    CatalogChangeBroadcaster::GetBroadcaster().AddListener(this);
}

CalcModel::~CalcModel()
{
    // The broadcaster was given this object's address in the constructor, so the model has to
    // leave the listener list before it is destroyed.
    CatalogChangeBroadcaster::GetBroadcaster().RemoveListener(this);
    m_observer = nullptr;
}

// The order matters. m_layoutItem must already be set, because it picks the pop-up class. Both
// pop-ups must exist before SetTablePopup, which uses them without a null check, and the custom
// and plug-in function rows are rebuilt before LoadCalcList copies them into the completion list.
void CalcModel::Init(bool group)
{
    // In a layout's context the layout leads the table pop-up.
    if (m_layoutItem && group)
        m_fieldsPopup = std::make_unique<TableAliasLayoutPopupModel>();
    else
        m_fieldsPopup = std::make_unique<TableAliasPopupModel>();
    m_contextPopup = std::make_unique<TableAliasPopupModel>();
    SetTablePopup(group);
    CalcFunctionCatalog::BuildAllFunctionRows();
    CalcFunctionCatalog::RebuildCustomFunctionRows(GetFileUser());
    CalcFunctionCatalog::RebuildPlugInFunctionRows();
    OverrideTableAliasKey();
    LoadCalcList();
    CalcFunctionCatalog::LoadCalcGetFunctions(m_getParameters);
}

void CalcModel::SetTablePopup(bool group)
{
    m_fieldsPopup->SetAliasCatalog(&m_catalog, true, false);
    uint64_t select = m_context;
    // Without a context table, the pop-up starts on the table of the layout shown in the default
    // window. If any link in that chain is missing, select stays 0. m_context is not changed by
    // this, so the evaluation context remains unset.
    if (select == 0) {
        if (auto* tn = dynamic_cast<Vireo::TNFileUser*>(&GetFileUser()))
            if (Vireo::TNWindowModel* window = tn->GetDefaultWindow())
                if (auto layout = tn->GetLayoutCatalog().GetLayout(window->GetLayoutKey()))
                    select = m_catalog.GetKeyByName(layout->GetTableAliasKey());
    }
    m_fieldsPopup->SetSelectByTableKey(select);
    m_fieldsPopup->SetCurTableAliasKey(m_context, false, group, true, false);
    m_fieldsPopup->RebuildMenu();
    m_fieldsPopup->SetSelectByTableKey(select);
    m_contextPopup->SetAliasCatalog(&m_catalog, false, true);
    m_contextPopup->SetSelectByTableKey(m_context);
    m_contextPopup->SetDisplayBaseKey(m_catalog.GetBaseTable(m_context), 0);
    // Selecting the layout entry comes last, after the table selections made above.
    if (m_layoutItem)
        m_fieldsPopup->SelectLayoutItem();
}

void CalcModel::GetCalcState(unistring& text, int32_t& start, int32_t& length) const
{
    text = m_editText;
    start = m_selStart;
    length = m_selLength;
}

// Stores the range as given, without checking it against the text. ReplaceSelection clamps its own
// copies of the two values when it edits.
void CalcModel::SetCalcState(const unistring& text, int32_t start, int32_t length)
{
    m_editText = text;
    m_selStart = start;
    m_selLength = length;
}

// Rebuilds the completion list from nothing, so it can be called again after any change of context
// or catalog. It also resets m_fieldEntries to the fields of the context table, through
// LoadFieldsList.
void CalcModel::LoadCalcList()
{
    m_calcList.clear();
    auto it = m_catalog.MakeTableIterator(Vireo::DBCatalog::kByName);
    Vireo::HBAbstractKey key;
    while (it->Next(key)) {
        CalcListData entry;
        entry.name = m_catalog.GetName(key.GetSerialKeyValue());
        entry.kind = kCalcTableOccurrence;
        m_calcList.push_back(std::move(entry));
    }
    // The empty name selects m_context and makes LoadFieldsList append to m_calcList as well. The
    // call therefore belongs after the clear and before the sort.
    LoadFieldsList({});
    for (int16_t table : Vireo::DBResource::kCalcFunctionTables)
        CalcFunctionCatalog::LoadCalcFunctionsFromTable(table, m_calcList, m_getName);
    CalcFunctionCatalog::ConvertStringsListToCalcResults(CalcFunctionCatalog::GetCustomFunctionRows(), m_calcList);
    CalcFunctionCatalog::ConvertStringsListToCalcResults(CalcFunctionCatalog::GetPlugInFunctionRows(false), m_calcList);
    // The sort is stable, so entries whose names collate as equal keep the order in which they
    // were added: a table occurrence stays ahead of a context field of the same name.
    std::stable_sort(m_calcList.begin(), m_calcList.end(), [](const CalcListData& a, const CalcListData& b) {
        return CalcFunctionCatalog::Collate(a.name, b.name) < 0;
    });
}

// Builds one line of type text, with the comment below it after a blank line. For field type 2,
// data type 1 and 3 repetitions, the line is the label, string 2264, an opening parenthesis,
// string 2257, "[3]" and the closing parenthesis.
unistring CalcModel::GetFieldDescription(int fieldType, int dataType, int repetitions, const unistring& comment)
{
    unistring out = XGetResString(kStrings, 330, kXCleanupAsStored) + u": ";
    const bool derived = fieldType == 2 || fieldType == 3;
    if (derived)
        out += XGetResString(kStrings, fieldType == 3 ? 2265 : 2264, kXCleanupDisplay) + u" (";
    // Data types 1 to 7 map to strings 2257 to 2263, so 3 gives 2259. Any other value falls back
    // to 2256.
    const int16_t index = int16_t(dataType >= 1 && dataType <= 7 ? 2256 + dataType : 2256);
    out += XGetResString(kStrings, index, kXCleanupDisplay);
    if (repetitions != 1)
        out += u"[" + Number(repetitions).str() + u"]";
    if (derived)
        out += u")";
    if (!comment.empty())
        out += u"\n\n" + comment.str();
    return out;
}

// Refills m_fieldEntries with the fields of the named table, or of m_context when the name is
// empty. In the empty case the fields are also added to m_calcList, which is not cleared here;
// calling it that way outside LoadCalcList would add them a second time and leave them unsorted.
void CalcModel::LoadFieldsList(const unistring& tableName)
{
    const uint64_t alias = tableName.empty() ? m_context : m_catalog.GetKeyByName(tableName);
    m_fieldEntries.clear();
    const uint64_t table = m_catalog.GetBaseTable(alias);
    // An alias without a base table leaves m_fieldEntries empty, so entries of the previous table
    // do not linger.
    if (table == 0)
        return;
    Vireo::DBFieldCatalog fields = m_catalog.GetFieldCatalog(alias);
    auto it = fields.MakeFieldIterator(Vireo::DBCatalog::kByName);
    Vireo::HBAbstractKey key;
    while (it->Next(key)) {
        Vireo::DBFieldDefinition def;
        // A non-zero result means the definition could not be read; that field is skipped and the
        // loop goes on.
        if (GetSchema().GetFieldDefinition(table, key.GetSerialKeyValue(), def))
            continue;
        CalcListData entry;
        fields.GetMemberName(key, entry.name);
        entry.SetDescription(GetFieldDescription(def.kind, int(def.dataType), def.repetitions, def.comment));
        if (tableName.empty()) {
            entry.kind = kCalcContextField;
            // This has to be a copy, because the same entry is changed below and then moved into
            // m_fieldEntries. The field and data types are set after this point, so the context
            // entry does not receive them here.
            m_calcList.push_back(entry);
        }
        entry.kind = kCalcField;
        entry.fieldType = def.kind;
        entry.dataType = int(def.dataType);
        m_fieldEntries.push_back(std::move(entry));
    }
}

// The returned pointers belong to m_functionResults. They become invalid at the next call, which
// clears that store, and when the model is destroyed.
std::vector<ICalcCompletionResult*> CalcModel::GetFunctionsList(unistring filterText, FunctionFilter filter)
{
    m_functionResults.clear();
    for (const CalcListData& entry : CalcFunctionCatalog::GetFunctionsList(filterText, filter, m_getName))
        m_functionResults.push_back(std::make_unique<NativeCalcCompletionResult>(entry, filterText));
    std::vector<ICalcCompletionResult*> out;
    for (const auto& r : m_functionResults)
        out.push_back(r.get());
    return out;
}

// Replaces the selected text but leaves m_selStart and m_selLength alone, so callers still know
// where the insertion began. They move the selection only after a true result, which means a
// refused insertion changes neither text nor selection.
bool CalcModel::ReplaceSelection(const unistring& text)
{
    // The limit applies to the resulting length, so the characters being replaced are deducted.
    // Putting "Sum" over the "b" of "a+b" counts as 3 + 3 - 1 = 5.
    if (m_editText.size() + text.size() - size_t(m_selLength) > kMaxFormulaLength)
        return false;
    // The start is clamped first because the room left for the length depends on it. With 5
    // characters of text, a start of 9 and a length of 2 become 5 and 0, and the new text is
    // appended.
    const size_t start = std::min(size_t(std::max(m_selStart, 0)), m_editText.size());
    const size_t length = std::min(size_t(std::max(m_selLength, 0)), m_editText.size() - start);
    m_editText.str().replace(start, length, text.str());
    return true;
}

bool CalcModel::InsertOperator(CalcOperators op)
{
    // These tables are indexed by the distance of op from the first enumerator of its group. The
    // enumerators in each group must stay contiguous and in the same order as the table; a
    // reordering would insert the wrong operator.
    static constexpr int16_t kComparisons[] = { 731, 732, 735, 733, 736, 734 };
    static constexpr int16_t kLogical[] = { 2345, 2342, 2343, 2344 };
    static constexpr const char16_t* kArithmetic[] = { u"+", u"-", u"/", u"*" };
    // The selected text is taken before the edit, since the quote and parenthesis cases wrap it.
    // The other operators replace it.
    const unistring selected = m_editText.substr(size_t(std::clamp<int32_t>(m_selStart, 0, int32_t(m_editText.size()))),
        size_t(std::max(m_selLength, 0)));
    unistring text;
    switch (op) {
    case kCalcQuote:
        text = u"\"" + selected.str() + u"\"";
        break;
    case kCalcParentheses:
        text = u"(" + selected.str() + u")";
        break;
    case kCalcConcatenate:
        text = u" & ";
        break;
    case kCalcPilcrow:
        text = u"\u00B6";
        break;
    case kCalcPower:
        text = u" ^ ";
        break;
    default:
        if (op >= kCalcEqual && op <= kCalcLessOrEqual)
            text = u" " + Vireo::DBResource::GetResourceString(kOperatorStrings, kComparisons[op - kCalcEqual], 1).str() + u" ";
        else if (op >= kCalcAdd && op <= kCalcMultiply)
            text = unistring(u" ") + kArithmetic[op - kCalcAdd] + u" ";
        else if (op >= kCalcNot && op <= kCalcXor)
            text = u" " + XGetResString(kStrings, kLogical[op - kCalcNot], kXCleanupAsStored).str() + u" ";
        else
            return false;
    }
    if (!ReplaceSelection(text))
        return false;
    // The selection moves past the opening character and keeps its length, so the wrapped text
    // stays selected. An "x" selected at 4 becomes "(x)" with the selection at 5, length 1. With
    // nothing selected, the caret ends up between the two characters.
    if (op == kCalcQuote || op == kCalcParentheses) {
        m_selStart += 1;
        return true;
    }
    m_selStart += int32_t(text.size());
    m_selLength = 0;
    return true;
}

// Inserts the field's name over the selection and puts the caret behind it. With a null field, or
// a spec whose field is 0, the name stays empty and the selected text is simply removed.
bool CalcModel::InsertField(const IFieldResult* field)
{
    unistring name;
    const Vireo::DBFieldSpec* spec = field ? field->GetFieldSpec() : nullptr;
    if (spec && spec->field != 0) {
        uint64_t selected = 0;
        if (m_contextPopup)
            m_contextPopup->GetSelectedKey(selected);
        uint32_t options = 2;
        // The table name may be dropped only when the field belongs to the table chosen in the
        // context pop-up. Dialog type 5 does not get this option even then.
        if (spec->alias == selected && GetDialogType() != 5)
            options |= Vireo::DBFieldSpec::kUnqualifiedInContext;
        name = spec->GetName(GetSchema(), options, selected);
    }
    if (!ReplaceSelection(name))
        return false;
    m_selStart += int32_t(name.size());
    m_selLength = 0;
    return true;
}

// On entry start is where the prototype was inserted; on return start and length cover its
// parameters. For "Left ( text ; n )" inserted at 10, the parenthesis is at 5, the first parameter
// at 7 and the end, without the trailing space, at 15. The result is start 17 and length 8, which
// selects "text ; n".
void CalcModel::ComputeHighlightInFunction(const unistring& prototype, int32_t& start, int32_t& length)
{
    // The search runs from the end, so in a prototype with nested calls the last opening
    // parenthesis decides what is highlighted.
    const size_t open = prototype.rfind(u'(');
    if (open == unistring::npos) {
        start += int32_t(prototype.size());
        length = 0;
        return;
    }
    size_t first = open + 1;
    while (first < prototype.size() && prototype[first] == u' ')
        ++first;
    // Handles a prototype without parameters. In "Foo ( )" first steps back from the closing
    // parenthesis at 6 to the space at 5, and trimming then gives length 0: a caret between the
    // parentheses.
    if (first < prototype.size() && prototype[first] == u')')
        --first;
    const size_t close = prototype.find(u')', first);
    // Without a closing parenthesis there is no parameter range to find, so the whole prototype is
    // selected and start stays put.
    if (close == unistring::npos || first >= prototype.size()) {
        length = int32_t(prototype.size());
        return;
    }
    size_t last = close;
    while (last > first && prototype[last - 1] == u' ')
        --last;
    start += int32_t(first);
    length = std::max<int32_t>(0, int32_t(last) - int32_t(first));
}

bool CalcModel::InsertFunction(const ICalcCompletionResult* function)
{
    if (!function)
        return false;
    const unistring name = function->GetName();
    const unistring prototype = function->GetPrototype();
    if (!ReplaceSelection(prototype))
        return false;
    // Get functions take the caret behind the whole prototype. For others, a prototype longer than
    // the name is taken to carry parameters, and these are selected so that typing replaces them.
    if (function->IsGetFunction()) {
        m_selStart += int32_t(prototype.size());
        m_selLength = 0;
    } else if (name.size() < prototype.size()) {
        // m_selStart still holds the insertion point here, as ComputeHighlightInFunction expects.
        ComputeHighlightInFunction(prototype, m_selStart, m_selLength);
    } else {
        m_selStart += int32_t(name.size());
        m_selLength = 0;
    }
    return true;
}

int CalcModel::GetSelectedTable() const
{
    return m_fieldsPopup ? m_fieldsPopup->GetSelectedItemIndex() - 1 : -1;
}

// The index counts the rows that GetListOfTables returns. The last row may open database
// management and row 0 may stand for the layout, so both are tested before the index is treated as
// a table.
void CalcModel::UpdateSelectedTable(int index)
{
    if (!m_fieldsPopup)
        return;
    m_layoutItem = false;
    uint64_t key = 0;
    // Read before the selection changes, so database management opens with the table that was
    // selected until now.
    m_fieldsPopup->GetSelectedKey(key);
    if (m_fieldsPopup->HasDefineItem() && index == int(m_fieldsPopup->GetItems().size()) - 1) {
        auto* tn = dynamic_cast<Vireo::TNFileUser*>(&GetFileUser());
        if (tn && m_fieldsPopup->LaunchManageDB(*tn, tn->GetDefaultWindow(), key, 0, -1, m_contextPopup.get())
            && !UpdateOverrideTableKey())
            LoadCalcList();
        return;
    }
    if (index == 0 && m_fieldsPopup->HasLayoutItem()) {
        // This flag makes GetListOfFields take its fields from the layout instead of from a table.
        // The table selection is reset to 0 to match.
        m_layoutItem = true;
        m_fieldsPopup->SelectLayoutItem();
        m_fieldsPopup->SetSelectByTableKey(0);
        return;
    }
    if (m_fieldsPopup->GetKeyFromIndex(index, key))
        m_fieldsPopup->SetSelectByKey(key);
    UpdateOverrideTableKey();
}

// Fills two parallel vectors. Separators and disabled items keep their rows, because
// UpdateSelectedTable uses the row number as an index into the same items.
void CalcModel::GetListOfTables(std::vector<unistring>& names, std::vector<bool>& enabled)
{
    names.clear();
    enabled.clear();
    if (!m_fieldsPopup)
        return;
    m_fieldsPopup->RebuildMenu();
    for (const auto& item : m_fieldsPopup->GetItems()) {
        names.push_back(item.separator ? unistring(u"-") : item.depth == 1 ? u"    " + item.name.str() : item.name);
        enabled.push_back(item.enabled);
    }
}

// The pointers returned belong to the model. Filtered and unfiltered results have separate stores,
// so typing a filter does not invalidate the full list; a further call of the same sort does.
std::vector<IFieldResult*> CalcModel::GetListOfFields(unistring filterText, FieldOrderingType ordering)
{
    auto& results = filterText.empty() ? m_fieldResults : m_filteredFieldResults;
    results.clear();
    const unistring filter = filterText.Lowercase();
    if (!m_layoutItem && m_fieldsPopup) {
        uint64_t alias = 0;
        m_fieldsPopup->GetSelectedKey(alias);
        // The requested order is also saved on the file user, where GetCurrentFieldOrdering reads
        // it back.
        SetCurrentFieldOrdering(ordering);
        const uint64_t current = m_fieldsPopup->GetCurTableAliasKey();
        // Names get a leading "::" when the pop-up is grouped and shows a table other than its
        // current one. The filter is tested before the prefix is added, so the colons do not take
        // part in matching.
        const bool prefix = m_fieldsPopup->IsGrouped() && current != 0 && alias != current;
        const uint64_t table = m_catalog.GetBaseTable(alias);
        if (table != 0) {
            Vireo::DBFieldCatalog fields = m_catalog.GetFieldCatalog(alias);
            auto it = fields.MakeFieldIterator(ordering);
            Vireo::HBAbstractKey key;
            while (it->Next(key)) {
                Vireo::DBFieldDefinition def;
                if (GetSchema().GetFieldDefinition(table, key.GetSerialKeyValue(), def))
                    continue;
                Vireo::DBFieldSpec spec { alias, key.GetSerialKeyValue(), 1 };
                unistring name = spec.GetName(GetSchema(), Vireo::DBFieldSpec::kUnqualifiedInContext, alias);
                if (!filter.empty() && name.Lowercase().find(filter.str()) == unistring::npos)
                    continue;
                if (prefix)
                    name = u"::" + name.str();
                Vireo::DBField field(GetFileUser().GetFile(), table, key);
                results.push_back(std::make_unique<NativeFieldResult>(name, def.kind, int(def.dataType), spec,
                    field.GetOptions(), false));
            }
        }
    } else if (m_fieldsPopup) {
        const std::u16string_view specials = u"_ \u2010()";
        // Layout names normally match from their beginning, ignoring case. A filter containing one
        // of these characters may also match anywhere, but with exact case: "e (" finds "Name
        // (old)", while a plain "me" does not.
        const bool exact = filterText.str().find_first_of(specials) != std::u16string::npos;
        for (int i = 0; i < m_fieldsPopup->GetFieldCount(); ++i) {
            Vireo::DBFieldSpec spec;
            if (!m_fieldsPopup->GetFieldSpec(i, spec))
                continue;
            uint32_t options = 4;
            if (spec.alias == m_fieldsPopup->GetLayoutTableKey())
                options |= Vireo::DBFieldSpec::kUnqualifiedInContext;
            const unistring name = spec.GetName(GetSchema(), options, m_fieldsPopup->GetLayoutTableKey());
            const bool keep = filterText.empty() || CalcFunctionCatalog::BeginsWithIgnoringCase(name, filterText)
                || (exact && name.find(filterText.str()) != unistring::npos);
            if (keep)
                results.push_back(std::make_unique<NativeFieldResult>(name, 0, 0, spec, 0, false));
        }
    }
    std::vector<IFieldResult*> out;
    for (const auto& r : results)
        out.push_back(r.get());
    return out;
}

FieldOrderingType CalcModel::GetCurrentFieldOrdering() const
{
    return GetFileUser().GetFieldOrdering();
}

void CalcModel::SetCurrentFieldOrdering(FieldOrderingType ordering)
{
    GetFileUser().SetFieldOrdering(ordering);
}

bool CalcModel::SetSelectedEvaluateFromTable(int index)
{
    uint64_t key = 0;
    if (!m_contextPopup || !m_contextPopup->GetKeyFromIndex(index, key))
        return false;
    m_contextPopup->SetSelectByKey(key);
    m_context = key;
    uint64_t selected = 0;
    // A table already chosen in the field pop-up is kept. Only when nothing is selected does it
    // follow the new context.
    if (!m_fieldsPopup->GetSelectedKey(selected))
        m_fieldsPopup->SetSelectByTableKey(m_context);
    return m_fieldsPopup->SetCurTableAliasKey(m_context, false, true, true, false);
}

int CalcModel::GetSelectedEvaluateFromTable() const
{
    uint64_t key = 0;
    if (!m_contextPopup || !m_contextPopup->GetSelectedKey(key))
        return -1;
    return m_contextPopup->GetIndexFromKey(key);
}

// Uses the same number mapping as GetFieldDescription, so the two have to change together.
unistring CalcModel::GetStringForDataType(int dataType) const
{
    return XGetResString(kStrings, int16_t(dataType >= 1 && dataType <= 7 ? 2256 + dataType : 2256), kXCleanupDisplay);
}

unistring CalcModel::GetDialogTitle() const
{
    const int type = GetDialogType();
    return type >= 0 && type <= 6 ? XGetResString(kStrings, 2347, kXCleanupDisplay) : unistring();
}

unistring CalcModel::GetPreambleText() const
{
    const int type = GetDialogType();
    return type == 0 || type == 5 ? XGetResString(kStrings, 2350, kXCleanupDisplay) : unistring();
}

FunctionFilter CalcModel::GetDefaultFunctionFilter() const
{
    return FunctionFilter(FunctionFilterPreference::Read());
}

// The filter is saved as its integer value, so renumbering the enumerators would change what a
// stored preference means.
void CalcModel::SetDefaultFunctionFilter(FunctionFilter filter)
{
    FunctionFilterPreference::Write(int(filter));
}

void CalcModel::SetPanelWidths(const std::vector<int>& widths)
{
    // Both widths are written or neither is: a shorter vector leaves the stored values alone.
    // Entries after the second are ignored.
    if (widths.size() < 2)
        return;
    WithRegistry([&](XRegistry& r) {
        r.Write(u"CalcDialog", u"LeftPanelWidth", int32_t(widths[0]));
        r.Write(u"CalcDialog", u"RightPanelWidth", int32_t(widths[1]));
    });
}

// Gives the left width, then the right. A width that cannot be read stays -1, independently of the
// other.
std::vector<int> CalcModel::GetPanelWidths() const
{
    std::vector<int> out(2, -1);
    WithRegistry([&](XRegistry& r) {
        int32_t value = -1;
        if (r.Read(u"CalcDialog", u"LeftPanelWidth", value, -1))
            out[0] = value;
        value = -1;
        if (r.Read(u"CalcDialog", u"RightPanelWidth", value, -1))
            out[1] = value;
    });
    return out;
}

bool CalcModel::HasDefineItem() const
{
    return m_fieldsPopup && m_fieldsPopup->HasDefineItem();
}

void CalcModel::ShowContextualHelp()
{
    if (gCMacApp)
        gCMacApp->ShowHelpFor(HelpContextID());
}

unistring CalcModel::HelpContextID() const
{
    return Vireo::DBResource::GetResourceString(kStrings, 3176, 1);
}

// Sets only the context, which becomes 0 when there is no pop-up. The lists still describe the old
// table until LoadCalcList runs, as it does in FollowFieldsPopup.
void CalcModel::TakeFieldsPopupSelection()
{
    uint64_t key = 0;
    if (m_fieldsPopup)
        m_fieldsPopup->GetSelectedKey(key);
    m_context = key;
}

bool CalcModel::FollowFieldsPopup()
{
    OverrideTableAliasKey();
    LoadCalcList();
    return true;
}

// Qualifies the name in place: with the context table "Orders", "Total" becomes "Orders::Total".
void CalcModel::PrefixContextTable(unistring& name) const
{
    name = m_catalog.GetName(m_context) + u"::" + name.str();
}

void CalcModel::GetContextPopupNames(std::vector<unistring>& out) const
{
    out.clear();
    if (!m_contextPopup)
        return;
    for (const auto& item : m_contextPopup->GetItems())
        out.push_back(item.name);
}

// Without out the text is only validated, on a local copy. With out it is parsed, and the caller
// receives ownership of the formula on success; after an error *out is left as it was.
Vireo::Error CalcModel::CheckFormula(const unistring& text, uint64_t context, uint32_t options,
    std::unique_ptr<Vireo::DBCalcFormula>* out) const
{
    if (!out) {
        unistring normalised = text;
        return Vireo::DBCalcFormula::IsValid(normalised, context, GetSchema(), GetScanner().GetLocale(), options);
    }
    auto formula = std::make_unique<Vireo::DBCalcFormula>();
    if (Vireo::DBError e = formula->Parse(text, context, GetSchema(), GetScanner().GetLocale()))
        return e;
    *out = std::move(formula);
    return {};
}

// Returns a result object even when there is no error. The error range is written only if the
// error carries a scan position, so callers should set both values beforehand. A range from 4 to 9
// gives start 4 and length 5.
std::unique_ptr<NativeScriptError> CalcModel::ReportFormulaError(const Vireo::Error& error, const unistring& name,
    int32_t& errorStart, int32_t& errorLength)
{
    if (error) {
        Vireo::DBScanError range;
        if (Vireo::DBScanError::Retrieve(error, range)) {
            errorStart = range.start;
            errorLength = range.end - range.start;
        }
        TNError shown(error);
        TNError::HandleFieldDefinitionError(shown, name, {}, false);
    }
    return std::make_unique<NativeScriptError>(error);
}

void CalcModel::OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
    const Vireo::HBAbstractKey&)
{
    // Notices about other open files are ignored; the file is identified by its address.
    if (static_cast<const Vireo::DBFileUser*>(&file) != &GetFileUser())
        return;
    // Only the fields of the context table and the custom functions can affect these lists here,
    // so other catalog changes do not cause a rebuild.
    if (!m_catalog.IsFieldCatalogOf(m_context, catalog) && !(catalog == Vireo::DBCatalogKeys::kCustomFunctions))
        return;
    CalcFunctionCatalog::RebuildCustomFunctionRows(GetFileUser());
    LoadCalcList();
    // The observer is told last, so it finds the rebuilt lists when it reads the model again. It
    // may be unset.
    if (m_observer)
        m_observer->HandleUpdate();
}
