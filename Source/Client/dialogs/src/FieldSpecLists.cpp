#include "dialogs/FieldSpecLists.h"

#include "Plinth/unistring.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

bool InPortal(const Vireo::LayoutObject& object)
{
    for (const Vireo::LayoutObject* up = object.GetContainerObject(); up; up = up->GetContainerObject())
        if (dynamic_cast<const Vireo::PortalLayoutObject*>(up))
            return true;
    return false;
}

}

void AppendToFieldList(const Vireo::TNLayout& layout, Vireo::DBSchema& schema, bool withPortals, bool eachRepetition,
    std::vector<Vireo::DBFieldSpec>& list)
{
    const Vireo::LayoutObjectStore& store = layout.GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto* object = dynamic_cast<const Vireo::FieldLayoutObject*>(&store.GetObjectAt(i));
        if (!object || (!withPortals && InPortal(*object)))
            continue;
        const std::u16string& name = object->GetFieldName().str();
        const size_t colons = name.find(u"::");
        Vireo::DBFieldSpec spec;
        if (colons != std::u16string::npos) {
            spec.alias = schema.FindTableAlias(Vireo::unistring(name.substr(0, colons)));
            if (spec.alias)
                spec.field = schema.FindField(schema.GetAliasTable(spec.alias), Vireo::unistring(name.substr(colons + 2)));
        }
        if (!spec.field)
            spec.alias = 0;
        const int shown = eachRepetition ? std::max(1, std::abs(int(object->GetRepetitionCount()))) : 1;
        const int first = eachRepetition ? std::max(1, int(object->GetFirstRepetition())) : 1;
        for (int repetition = first; repetition < first + shown; ++repetition) {
            spec.repetition = int16_t(repetition);
            list.push_back(spec);
        }
    }
}

void SortFieldSpecList(std::vector<Vireo::DBFieldSpec>& list, Vireo::DBSchema& schema, uint64_t context)
{
    // Names looked up once each.
    std::map<uint64_t, std::u16string> aliasNames;
    std::map<std::pair<uint64_t, uint64_t>, std::u16string> fieldNames;
    for (const Vireo::DBFieldSpec& spec : list) {
        if (!aliasNames.count(spec.alias)) {
            Vireo::unistring name;
            schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(spec.alias), name);
            aliasNames[spec.alias] = name.str();
        }
        const std::pair key { spec.alias, spec.field };
        if (!fieldNames.count(key)) {
            Vireo::unistring name;
            schema.GetFieldCatalog(schema.GetAliasTable(spec.alias))
                .GetMemberName(Vireo::HBAbstractKey::Serial(spec.field), name);
            fieldNames[key] = name.str();
        }
    }
    auto before = [&](const Vireo::DBFieldSpec& a, const Vireo::DBFieldSpec& b) {
        if ((a.alias == context) != (b.alias == context))
            return a.alias == context;
        if (a.alias != b.alias) {
            const int order = Vireo::StringCaseCompare(aliasNames[a.alias], aliasNames[b.alias]);
            return order != 0 ? order < 0 : a.alias < b.alias;
        }
        if (a.field != b.field) {
            const int order = Vireo::StringCaseCompare(fieldNames[{ a.alias, a.field }], fieldNames[{ b.alias, b.field }]);
            return order != 0 ? order < 0 : a.field < b.field;
        }
        return a.repetition < b.repetition;
    };
    std::stable_sort(list.begin(), list.end(), before);
}

void CleanSortedFieldSpecList(std::vector<Vireo::DBFieldSpec>& list)
{
    std::erase_if(list, [](const Vireo::DBFieldSpec& spec) { return !spec.alias || !spec.field; });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
