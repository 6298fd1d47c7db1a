#include "schema/TNValueListListData.h"

#include "framework/XResString.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBValueList.h"

namespace {

constexpr short kStrings = 329, kTaskStrings = 129;
constexpr short kTypeTexts = 1410, kUnknownType = 700;
constexpr short kValuesOpen = 1018, kValuesClose = 1019, kValueSeparator = 1417;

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
    if (type < Vireo::DBValueList::kCustomValues || type > Vireo::DBValueList::kExternal)
        return XGetResString(kStrings, kUnknownType);
    return XGetResString(kStrings, short(kTypeTexts + type));
}

Vireo::unistring TNValueListListData::GetOptionsText(const Vireo::HBAbstractKey& member) const
{
    const Vireo::DBValueList list(m_lists.GetSchema(), member);
    if (list.GetType() != Vireo::DBValueList::kCustomValues || !list.HasCustomListData())
        return {};
    Vireo::unistring text;
    list.GetCustomListData(text);
    std::u16string out = XGetResString(kTaskStrings, kValuesOpen).str();
    const std::u16string separator = XGetResString(kStrings, kValueSeparator).str();
    bool first = true;
    for (const Vireo::unistring& value : Vireo::DBSchema::SplitValueListText(text)) {
        if (!first)
            out += separator;
        out += value.str();
        first = false;
    }
    return Vireo::unistring(out + XGetResString(kTaskStrings, kValuesClose).str());
}
