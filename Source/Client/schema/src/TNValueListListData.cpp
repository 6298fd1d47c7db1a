/*
 * Produces the type and options texts for the rows of a value list catalog. Each call builds a
 * DBValueList from the row's key, so the texts follow the schema and nothing is cached here. The
 * options text depends on the list's type: field names, the names of a list and its file, or the
 * custom values themselves.
 */
#include "schema/TNValueListListData.h"

#include "schema/EditValueListDlog.h"

#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBValueList.h"

namespace {

constexpr short kStrings = 329, kTaskStrings = 129;
constexpr short kTypeTexts = 1410, kUnknownType = 700;
constexpr short kValuesOpen = 1018, kValuesClose = 1019, kValueSeparator = 1417;
constexpr short kRelatedOnly = 1413, kOneField = 1414, kTwoFields = 1415, kOtherFileList = 1416;

}

TNValueListListData::TNValueListListData(Vireo::DBValueListCatalog& lists, Vireo::DBTableAliasCatalog* aliases,
    CMacListCtrl* control)
    : TNCatalogListData(&lists, control), m_lists(lists), m_aliases(aliases)
{
    SetCatalog(&lists);
}

Vireo::unistring TNValueListListData::GetTypeText(const Vireo::HBAbstractKey& member) const
{
    const int16_t type = Vireo::DBValueList(m_lists.GetSchema(), member).GetType();
    // The type is added to kTypeTexts to find its string, so a value outside the enum's range has
    // to be caught first or it would pick an unrelated string.
    if (type < Vireo::DBValueList::kCustomValues || type > Vireo::DBValueList::kExternal)
        return XGetResString(kStrings, kUnknownType);
    return XGetResString(kStrings, short(kTypeTexts + type));
}

Vireo::unistring TNValueListListData::GetOptionsText(const Vireo::HBAbstractKey& member) const
{
    const Vireo::DBValueList list(m_lists.GetSchema(), member);
    if (list.GetType() == Vireo::DBValueList::kFieldValues) {
        // HasSecondaryField picks the template here and the second argument below; the two tests
        // must agree, or a field name would be missing.
        Vireo::unistring text = XGetResString(kStrings, list.HasSecondaryField() ? kTwoFields : kOneField);
        Vireo::Unicode::ParamText(text, GetFieldName(m_aliases, list.GetPrimaryField()),
            list.HasSecondaryField() ? GetFieldName(m_aliases, list.GetSecondaryField()) : Vireo::unistring(), {}, {});
        if (list.GetOptions() & Vireo::DBValueList::kOnlyRelated)
            text += XGetResString(kStrings, kRelatedOnly);
        return text;
    }
    if (list.GetType() == Vireo::DBValueList::kExternal) {
        // Named only while the other file is open: the list opens no file.
        Vireo::unistring listName = XGetResString(kStrings, kUnknownType), fileName = listName;
        // Both names start as the unknown text, so a name that the lookup does not fill in still
        // shows something.
        GetExternalValueListNames(list, listName, fileName);
        Vireo::unistring text = XGetResString(kStrings, kOtherFileList);
        // The list name is the first argument and the file name the third, so the resource string
        // has to refer to them by those positions.
        Vireo::Unicode::ParamText(text, listName, {}, fileName, {});
        return text;
    }
    // A custom list without data gives an empty text, not an empty pair of opening and closing
    // strings.
    if (list.GetType() != Vireo::DBValueList::kCustomValues || !list.HasCustomListData())
        return {};
    Vireo::unistring text;
    list.GetCustomListData(text);
    std::u16string out = XGetResString(kTaskStrings, kValuesOpen).str();
    const std::u16string separator = XGetResString(kStrings, kValueSeparator).str();
    // A flag is needed because the output already holds the opening text and so cannot be tested
    // for emptiness. Values a, b and c become the opening text, a, separator, b, separator, c,
    // then the closing text.
    bool first = true;
    for (const Vireo::unistring& value : Vireo::DBSchema::SplitValueListText(text)) {
        if (!first)
            out += separator;
        out += value.str();
        first = false;
    }
    return Vireo::unistring(out + XGetResString(kTaskStrings, kValuesClose).str());
}
