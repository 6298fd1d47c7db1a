/*
 * Supplies the rows of a field list with their name, type and options text, and decides which rows
 * are enabled. Type and options are read afresh from the field's definition through GetDefinition,
 * while naming, sorting and row handling rest on TNCatalogListData. RebuildList also counts the
 * occurrences of the table, and the text of a calculation depends on that count. The options text
 * is put together from general options first, then from one helper chosen by the field's kind.
 */
#include "dialogs/TNFieldListData.h"

#include "framework/XResString.h"

#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"

namespace {

constexpr int16_t kTypeTexts = 2256;
constexpr int16_t kCalculationType = 2264;
constexpr int16_t kSummaryType = 2265;
// Base index: the summary type is added to it to find the text, as with kSummaryQualifiers below.
constexpr int16_t kSummaryKinds = 2283;
constexpr int16_t kIndexedOption = 909;
constexpr int16_t kUnstoredOption = 910;
constexpr int16_t kGlobalOption = 2266;
constexpr int16_t kFuriganaOption = 534;
// Base index to which a field's entryVariable is added.
constexpr int16_t kEntryVariables = 2214;
constexpr int16_t kContextOption = 918;
constexpr int16_t kUnknownText = 154;
constexpr int16_t kSummaryQualifiers = 2292;
constexpr int16_t kByPopulationText = 2300;
constexpr int16_t kRestartText = 2301;
constexpr int16_t kNameFirstLocaleType = 31;
constexpr int16_t kOptionSeparator = 935;
// The validations a user may not override unless allowed to.
constexpr uint32_t kStrictValidations = 0x7379;
constexpr CMacListCtrlStyle kShadowStyle { 0x200, 0 };

// An option bit and the text that shows it.
struct OptionText {
    uint32_t bits;
    int16_t index;
};
constexpr OptionText kEntryOptionTexts[] = { { Vireo::DBField::kOptPreviousValue, 915 },
    { Vireo::DBField::kOptEvaluateWhenEmpty, 916 }, { Vireo::DBField::kOptAutoEnterLocked, 917 },
    { Vireo::DBField::kOptLookup, 919 } };
constexpr OptionText kValidationOptionTexts[] = { { Vireo::DBField::kValidAlways, 920 },
    { Vireo::DBField::kValidCalc, 921 }, { Vireo::DBField::kValidValueList, 922 },
    { Vireo::DBField::kValidNotEmpty, 924 }, { Vireo::DBField::kValidUnique, 925 },
    { Vireo::DBField::kValidExisting, 926 } };

Vireo::unistring Text(int16_t index)
{
    return XGetResString(329, index);
}

const Vireo::DBFieldCatalog* AsFieldCatalog(const Vireo::DBCatalog* catalog)
{
    return dynamic_cast<const Vireo::DBFieldCatalog*>(catalog);
}

}

TNFieldListData::TNFieldListData(Vireo::DBFieldCatalog* catalog, CMacListCtrl* control, bool colonPrefix,
    bool markShadowFields)
    : TNCatalogListData(catalog, control), m_colonPrefix(colonPrefix), m_markShadowFields(markShadowFields)
{
    // During construction this call reaches this class's SetCatalog, even if a derived class
    // overrides it.
    SetCatalog(catalog);
}

uint64_t TNFieldListData::GetTable() const
{
    // The cast gives null for a null catalogue as well as for one of another kind, so a nonzero
    // result also proves that m_catalog is set. Other methods rely on this before they dereference
    // it.
    const Vireo::DBFieldCatalog* fields = AsFieldCatalog(m_catalog);
    return fields ? fields->GetTable() : 0;
}

void TNFieldListData::AdoptStoredOrdering(Vireo::DBCatalog& catalog)
{
    int16_t ordering = 0;
    bool ascending = true;
    catalog.GetStoredViewOrdering(ordering, ascending);
    SetSortSubItem(ordering, false);
    SetSortAscending(ascending, false);
}

void TNFieldListData::SetCatalog(Vireo::DBCatalog* catalog)
{
    // Setting the same catalogue again only picks up its stored ordering; the base class is not
    // called and m_shadowCatalog keeps its value.
    if (catalog && catalog == m_catalog) {
        AdoptStoredOrdering(*catalog);
        return;
    }
    // The engine keeps no fields of other files' tables here: no shadow catalogues.
    m_shadowCatalog = false;
    TNCatalogListData::SetCatalog(catalog);
}

bool TNFieldListData::Sort(int column, signed char ascending, signed char redraw)
{
    // Column 1000 is not sorted. It switches the options text between options and field comments,
    // and the rebuild makes the rows show the change.
    if (column != 1000)
        return TNCatalogListData::Sort(column, ascending, redraw);
    m_showDescriptions = !m_showDescriptions;
    RebuildList();
    return false;
}

bool TNFieldListData::RebuildList()
{
    // Counted before the base class rebuilds, so that any calculation text requested from then on
    // uses the current number. It stays 0 when there is no table.
    m_localOccurrences = 0;
    if (const uint64_t table = GetTable()) {
        Vireo::DBSchema schema(m_catalog->GetFile());
        auto occurrences = schema.GetTableAliasCatalog().MakeIterator(Vireo::DBCatalog::kByCreation);
        Vireo::HBAbstractKey alias;
        while (occurrences->Next(alias))
            if (schema.GetAliasTable(alias.GetSerialKeyValue()) == table)
                ++m_localOccurrences;
    }
    if (!TNCatalogListData::RebuildList())
        return false;
    // Each row is given a style explicitly, the default one included, so a row that was marked
    // earlier loses its mark when marking no longer applies.
    const bool markShadows = m_shadowCatalog && m_markShadowFields;
    for (int row = 0; row < GetItemCount(); ++row)
        SetItemStyle(row, markShadows ? kShadowStyle : CMacListCtrlStyle {}, 1);
    RedrawAllItems();
    return true;
}

bool TNFieldListData::GetDefinition(const Vireo::HBAbstractKey& member, Vireo::DBFieldDefinition& definition) const
{
    const uint64_t table = GetTable();
    // GetFieldDefinition returns an error value, hence the negation: true here means that the
    // definition was filled. A zero table stops the expression before m_catalog is used.
    return table && !Vireo::DBField(m_catalog->GetFile(), table, member).GetFieldDefinition(definition);
}

bool TNFieldListData::GetItemType(int row, int16_t& kind, Vireo::DBDataType& type, uint32_t& options) const
{
    Vireo::HBAbstractKey member;
    Vireo::DBFieldDefinition definition;
    // On failure the three output parameters are left untouched, so callers must test the result
    // first.
    if (!GetItemKey(row, member) || !GetDefinition(member, definition))
        return false;
    kind = definition.kind;
    type = definition.dataType;
    options = definition.options;
    return true;
}

Vireo::unistring TNFieldListData::GetItemText(int row, int column) const
{
    if (!m_catalog)
        return {};
    // The prefix goes before the text of whatever column is asked for: "Price" becomes "::Price".
    Vireo::unistring text = m_colonPrefix ? Vireo::unistring(u"::") : Vireo::unistring();
    text += TNCatalogListData::GetItemText(row, column).str();
    return text;
}

bool TNFieldListData::IsItemEnabled(int row) const
{
    int16_t kind = 0;
    Vireo::DBDataType type {};
    uint32_t options = 0;
    // A row whose definition cannot be read counts as disabled. The exclusions by kind, global
    // storage and data type come next, and a row that passes them still needs the base class's
    // consent.
    if (!m_catalog || !GetItemType(row, kind, type, options))
        return false;
    for (int16_t excluded : mExcludedFieldKinds)
        if (kind == excluded)
            return false;
    if (mExcludeGlobalStorage && (options & Vireo::DBFieldDefinition::kGlobal))
        return false;
    if (type == mExcludedDataType)
        return false;
    return TNCatalogListData::IsItemEnabled(row);
}

int16_t TNFieldListData::GetFieldTypeStringID(const Vireo::DBFieldDefinition& definition)
{
    const int type = int(definition.dataType);
    switch (definition.kind) {
    // Data types 1 to 6 map to 2257 to 2262, so type 3 gives 2259. A type outside that range falls
    // back to 2256, as does an unlisted kind.
    case Vireo::DBFieldDefinition::kNormal: return type >= 1 && type <= 6 ? int16_t(kTypeTexts + type) : kTypeTexts;
    case Vireo::DBFieldDefinition::kCalculation: return kCalculationType;
    case Vireo::DBFieldDefinition::kSummary: return kSummaryType;
    default: return kTypeTexts;
    }
}

Vireo::unistring TNFieldListData::GetTypeText(const Vireo::HBAbstractKey& member) const
{
    Vireo::DBFieldDefinition definition;
    if (!GetDefinition(member, definition))
        return {};
    Vireo::unistring text = XGetResString(329, GetFieldTypeStringID(definition));
    // Only repeating fields get a suffix: three repetitions add " [3]".
    if (definition.repetitions > 1)
        text += u" [" + std::u16string(Vireo::unistring::FromUTF8(std::to_string(definition.repetitions)).str()) + u"]";
    return text;
}

// The separator is written only between options, never before the first. Callers that add to text
// directly with += are extending the last option instead of starting a new one.
void TNFieldListData::AppendOption(Vireo::unistring& text, const Vireo::unistring& option)
{
    if (!text.empty())
        text += XGetResString(329, kOptionSeparator).str();
    text += option.str();
}

void TNFieldListData::StripNonPrintingChars(Vireo::unistring& text)
{
    std::u16string out;
    // Keeps a formula on one line: a carriage return becomes a space and a line feed is dropped,
    // so a CR LF pair leaves a single space. Other control characters pass through.
    for (char16_t c : text.str())
        if (c != u'\n')
            out.push_back(c == u'\r' ? u' ' : c);
    text = Vireo::unistring(out);
}

Vireo::unistring TNFieldListData::GetOptionsText(const Vireo::HBAbstractKey& member) const
{
    Vireo::DBFieldDefinition definition;
    if (!GetDefinition(member, definition))
        return {};
    // In description mode the field's comment replaces the whole options text.
    if (m_showDescriptions)
        return definition.comment;
    const Vireo::DBField field(m_catalog->GetFile(), GetTable(), member);
    const uint32_t options = field.GetOptions();
    Vireo::unistring text;
    if (options & Vireo::DBField::kOptGlobal)
        AppendOption(text, Text(kGlobalOption));
    if (options & Vireo::DBField::kOptUnstored)
        AppendOption(text, Text(kUnstoredOption));
    if (field.GetIndexingChoice() != Vireo::DBField::kIndexNone)
        AppendOption(text, Text(kIndexedOption));
    switch (definition.kind) {
    case Vireo::DBFieldDefinition::kNormal: GetNormalFieldOptionsText(field, text); break;
    case Vireo::DBFieldDefinition::kSummary: GetSummaryFieldOptionsText(field, text); break;
    case Vireo::DBFieldDefinition::kCalculation: GetCalculatedFieldOptionsText(field, text); break;
    default: break;
    }
    return text;
}

void TNFieldListData::GetNormalFieldOptionsText(const Vireo::DBField& field, Vireo::unistring& text) const
{
    using F = Vireo::DBField;
    const uint32_t o = field.GetOptions();
    // Only the low 16 bits are tested below.
    const uint32_t v = field.GetValidationOptions() & 0xFFFF;
    if (o & F::kOptExternalStorage)
        AppendOption(text, Vireo::DBResource::GetResourceString(129, (o & F::kOptOpenStorage) ? 1231 : 1230));
    int16_t mode = 0;
    uint64_t source = 0;
    // The source field must be known, since its quoted name is part of the option.
    if ((o & F::kOptFurigana) && field.GetYomiganaInput(mode, source) && source) {
        Vireo::unistring name;
        F(field.GetFile(), field.GetTable(), Vireo::HBAbstractKey::Serial(source)).GetName(name);
        AppendOption(text, Vireo::unistring(Text(kFuriganaOption).str() + u" \"" + name.str() + u"\""));
    }
    if (o & F::kOptAutoEnterValue)
        AppendOption(text, Text(int16_t(kEntryVariables + field.GetDefinition().entryVariable)));
    if (o & (F::kOptSerial | F::kOptSerialOnCommit))
        AppendOption(text, Text(912));
    if (o & F::kOptAutoEnterData)
        AppendOption(text, Text(913));
    if (o & F::kOptAutoEnterCalc) {
        AppendOption(text, Text(914));
        // Added without a separator because it qualifies the calculation option just written.
        if (o & F::kOptCalcKeepsValue)
            text += Text(931).str();
    }
    for (const OptionText& option : kEntryOptionTexts)
        if (o & option.bits)
            AppendOption(text, Text(option.index));
    for (const OptionText& option : kValidationOptionTexts)
        if (v & option.bits)
            AppendOption(text, Text(option.index));
    // At most one type text appears: number wins over date, and date over time.
    if (v & (F::kValidNumber | F::kValidDate | F::kValidTime))
        AppendOption(text, Text((v & F::kValidNumber) ? 530 : (v & F::kValidDate) ? 531 : 532));
    if (v & F::kValidRange)
        AppendOption(text, Text(928));
    if (v & F::kValidMaxSize)
        AppendOption(text, Text(932));
    // The strict text needs a validation from the mask as well as a clear kValidNotStrict. A v of
    // 0x0002 shares no bit with 0x7379 and adds nothing.
    if (!(v & F::kValidNotStrict) && (v & kStrictValidations))
        AppendOption(text, Text(923));
    if (v & F::kValidMessage)
        AppendOption(text, Text(929));
}

void TNFieldListData::GetCalculatedFieldOptionsText(const Vireo::DBField& field, Vireo::unistring& text) const
{
    Vireo::unistring formula;
    uint64_t context = 0;
    // A true result is a failure; text then keeps the options gathered so far and gets no formula.
    if (field.GetCalculationText(Vireo::DBFieldDefinition::kFormula, formula, context))
        return;
    // A calculation without a context is marked with the unknown text. A known context is named
    // only if the table has two or more occurrences, because with a single one there is nothing to
    // tell apart.
    if (!context) {
        AppendOption(text, Text(kContextOption));
        text += XGetResString(129, kUnknownText).str();
    } else if (m_localOccurrences >= 2) {
        Vireo::unistring name;
        Vireo::DBSchema(field.GetFile()).GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(context), name);
        AppendOption(text, Text(kContextOption));
        text += name.str();
    }
    // The separator comes before "= ", and the formula then follows directly as part of the same
    // option.
    AppendOption(text, Vireo::unistring(u"= "));
    StripNonPrintingChars(formula);
    text += formula.str();
}

void TNFieldListData::GetSummaryFieldOptionsText(const Vireo::DBField& field, Vireo::unistring& text) const
{
    using S = Vireo::DBSummaryDef;
    if (field.GetKind() != Vireo::DBFieldDefinition::kSummary)
        return;
    const Vireo::DBField::SummaryDef def = field.GetSummaryDef();
    text += u"= ";
    Vireo::DBSchema schema(field.GetFile());
    // Without an alias the summarised field belongs to the summary field's own table.
    const uint64_t ofTable = def.ofAlias ? schema.GetAliasTable(def.ofAlias) : field.GetTable();
    Vireo::unistring of;
    Vireo::DBField(field.GetFile(), ofTable, Vireo::HBAbstractKey::Serial(def.ofField)).GetName(of);
    const Vireo::unistring kind = Text(int16_t(kSummaryKinds + def.type));
    // Word order depends on the resource language: for one locale type the field name comes before
    // the kind, for others after it.
    if (Vireo::DBResource::GetLocaleTypeOfResources() == kNameFirstLocaleType)
        text += of.str() + kind.str();
    else
        text += kind.str() + of.str();

    const bool byField = def.flags & S::kByField;
    // Lists stop here, as do summaries that neither run nor use a by-field; what follows only adds
    // a qualifier.
    if (def.type == S::kList || (!byField && !(def.flags & S::kRunning)))
        return;
    // Standard deviation has one fixed qualifier and never names a by-field.
    if (def.type == S::kStandardDeviation) {
        text += Text(kByPopulationText).str();
        return;
    }
    const bool restart = def.flags & S::kRestart;
    text += Text(restart ? kRestartText : int16_t(kSummaryQualifiers + def.type)).str();
    // Average and fraction of total name their by-field whenever they get this far; total and
    // count do so only with restart. A running total without restart therefore ends after its
    // qualifier, while a restarting count shows text 2301 followed by the by-field's name.
    const bool namesByField = def.type == S::kAverage || def.type == S::kFractionOfTotal
        || (restart && (def.type == S::kTotal || def.type == S::kCount));
    if (!namesByField)
        return;
    Vireo::unistring by;
    // A by-field reached through an alias is named through the schema; one without an alias is
    // looked up in the summary field's own table.
    if (def.byAlias)
        by = Vireo::DBFieldSpec { def.byAlias, def.byField, 1 }.GetName(schema, Vireo::DBFieldSpec::kPlainNames);
    else
        Vireo::DBField(field.GetFile(), field.GetTable(), Vireo::HBAbstractKey::Serial(def.byField)).GetName(by);
    text += by.str();
}
