#include "dialogs/TNFieldListData.h"

#include "framework/XResString.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSummaryDef.h"

namespace {

constexpr int16_t kTypeTexts = 2256;
constexpr int16_t kCalculationType = 2264;
constexpr int16_t kSummaryType = 2265;
constexpr int16_t kSummaryKinds = 2283;
constexpr int16_t kIndexedOption = 909;
constexpr int16_t kGlobalOption = 910;
constexpr int16_t kOptionSeparator = 935;
constexpr CMacListCtrlStyle kShadowStyle { 0x200, 0 };

const Vireo::DBFieldCatalog* AsFieldCatalog(const Vireo::DBCatalog* catalog)
{
    return dynamic_cast<const Vireo::DBFieldCatalog*>(catalog);
}

}

TNFieldListData::TNFieldListData(Vireo::DBFieldCatalog* catalog, CMacListCtrl* control, bool colonPrefix,
    bool markShadowFields)
    : TNCatalogListData(catalog, control), m_colonPrefix(colonPrefix), m_markShadowFields(markShadowFields)
{
    SetCatalog(catalog);
}

uint64_t TNFieldListData::GetTable() const
{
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
    if (column != 1000)
        return TNCatalogListData::Sort(column, ascending, redraw);
    m_showDescriptions = !m_showDescriptions;
    RebuildList();
    return false;
}

bool TNFieldListData::RebuildList()
{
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
    const bool markShadows = m_shadowCatalog && m_markShadowFields;
    for (int row = 0; row < GetItemCount(); ++row)
        SetItemStyle(row, markShadows ? kShadowStyle : CMacListCtrlStyle {}, 1);
    RedrawAllItems();
    return true;
}

bool TNFieldListData::GetDefinition(const Vireo::HBAbstractKey& member, Vireo::DBFieldDefinition& definition) const
{
    const uint64_t table = GetTable();
    return table && !Vireo::DBField(m_catalog->GetFile(), table, member).GetFieldDefinition(definition);
}

bool TNFieldListData::GetItemType(int row, int16_t& kind, Vireo::DBDataType& type, uint32_t& options) const
{
    Vireo::HBAbstractKey member;
    Vireo::DBFieldDefinition definition;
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
    Vireo::unistring text = m_colonPrefix ? Vireo::unistring(u"::") : Vireo::unistring();
    text += TNCatalogListData::GetItemText(row, column).str();
    return text;
}

bool TNFieldListData::IsItemEnabled(int row) const
{
    int16_t kind = 0;
    Vireo::DBDataType type {};
    uint32_t options = 0;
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
    if (definition.repetitions > 1)
        text += u" [" + std::u16string(Vireo::unistring::FromUTF8(std::to_string(definition.repetitions)).str()) + u"]";
    return text;
}

void TNFieldListData::AppendOption(Vireo::unistring& text, const Vireo::unistring& option)
{
    if (!text.empty())
        text += XGetResString(329, kOptionSeparator).str();
    text += option.str();
}

void TNFieldListData::StripNonPrintingChars(Vireo::unistring& text)
{
    std::u16string out;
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
    if (m_showDescriptions)
        return definition.comment;
    Vireo::unistring text;
    if (definition.options & Vireo::DBFieldDefinition::kGlobal)
        AppendOption(text, XGetResString(329, kGlobalOption));
    if (definition.IsIndexed())
        AppendOption(text, XGetResString(329, kIndexedOption));
    if (definition.kind == Vireo::DBFieldDefinition::kCalculation) {
        Vireo::unistring formula = definition.calculations[Vireo::DBFieldDefinition::kFormula];
        StripNonPrintingChars(formula);
        AppendOption(text, Vireo::unistring(u"= "));
        text += formula.str();
    } else if (definition.kind == Vireo::DBFieldDefinition::kSummary) {
        AppendOption(text, Vireo::unistring(u"= "));
        text += XGetResString(329, int16_t(kSummaryKinds + Vireo::DBSummaryDef::FromWord(definition.summaryOp).type)).str();
        Vireo::unistring name;
        if (!Vireo::DBField(m_catalog->GetFile(), GetTable(), Vireo::HBAbstractKey::Serial(definition.summaryField))
                 .GetName(name))
            text += name.str();
    }
    return text;
}
