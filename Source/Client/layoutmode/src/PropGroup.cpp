/*
 * Builds a keyed set of Prop objects from a group definition, picking the concrete class by a
 * numeric type code, and brackets a refresh of their values. The constructor turns each definition
 * entry into an owned Prop through Create, then adds the entry's default value and never-mixed
 * flag. PrepareForUpdate and FinalizeAfterUpdate walk the same map and take the same kind of
 * exception list, so a caller that passes one list to both leaves those props out of the whole
 * cycle.
 */
#include "layoutmode/PropGroup.h"

#include "layoutmode/PropGroupDefinition.h"
#include "layoutmode/PropTypes.h"

#include <algorithm>
#include <cstring>

PropGroup::PropGroup(const PropGroupDefinition& definition, const TNDocWindow& window) : m_window(window)
{
    for (const auto& entry : definition.Entries()) {
        std::unique_ptr<Prop> prop
            = Create(entry->mType, entry->mKey, entry->mFormatter, entry->mMinValue, entry->mMaxValue, window);
        // Create gives null for a type code it does not know. Such an entry is dropped, so a later
        // lookup of its key finds no property.
        if (!prop)
            continue;
        prop->SetForceNeverMixed(entry->mForceNeverMixed);
        prop->SetDefaultValue(entry->mDefaultValue);
        mProps.emplace(entry->mKey, std::move(prop));
    }
}

std::unique_ptr<Prop> PropGroup::Create(int32_t type, PropBase::Key key, const PropFormatter* f, double lo, double hi,
    const TNDocWindow& window)
{
    switch (type) {
    case 1: return std::make_unique<PropBool>(key, f);
    case 2: return std::make_unique<PropEnablement>(key, f);
    case 3: return std::make_unique<PropChar>(key, f, lo, hi);
    case 4: return std::make_unique<PropUChar>(key, f, lo, hi);
    case 5:
        // The comparison is by text, not by pointer, so a key with the same characters from
        // another place matches too. This class takes no range: the entry's minimum and maximum
        // are not used for this key.
        if (std::strcmp(key, PropBase::kFieldRepetitionsMax) == 0)
            return std::make_unique<PropFieldRepetitionsMax>(key, f);
        return std::make_unique<PropShort>(key, f, lo, hi);
    case 6: return std::make_unique<PropUShort>(key, f, lo, hi);
    case 7: return std::make_unique<PropInt>(key, f, lo, hi);
    case 8: return std::make_unique<PropUInt>(key, f, lo, hi);
    case 9: return std::make_unique<PropFloat>(key, f, lo, hi);
    case 10: return std::make_unique<PropDouble>(key, f, lo, hi);
    case 11: return std::make_unique<PropUnistring>(key, f);
    case 12: return std::make_unique<PropTabInfo>(key, f, lo, hi, window);
    case 13: return std::make_unique<PropUnistringVector>(key, f);
    case 14: return std::make_unique<PropUnistringKeyVector>(key, f);
    case 15: return std::make_unique<PropCatalogMemberVector>(key, f);
    case 16: return std::make_unique<PropFieldSpec>(key, f);
    // The range is fixed at 0, 0 here; the entry's own minimum and maximum are ignored, as they
    // are for the colour in case 19.
    case 17: return std::make_unique<PropValueListKey>(key, f, 0, 0, Vireo::KUnknown);
    case 18: return std::make_unique<PropOldColor>(key, f);
    case 19: {
        Vireo::TNStyle::Color black;
        black.alpha = 1;
        return std::make_unique<PropColor>(key, f, 0, 0, black);
    }
    case 20: return std::make_unique<PropCoord>(key, f);
    case 21: return std::make_unique<PropGradient>(key, f);
    case 22: return std::make_unique<PropImage>(key, f);
    case 23: return std::make_unique<PropState>(key, f);
    case 24: return std::make_unique<PropBorderImageInfo>(key, f);
    case 25: return std::make_unique<PropUnichar>(key, f);
    case 26: return std::make_unique<PropCalcValidatorModel>(key, f);
    case 27: return std::make_unique<PropCustomStyleModel>(key, f);
    case 28: return std::make_unique<PropComponent>(key, f);
    default: return nullptr;
    }
}

namespace {

bool Excluded(const std::vector<Prop*>* except, const Prop* prop)
{
    // A null list excludes nothing. Props are matched by address, so the list must hold this
    // group's own objects; a prop with the same key from another group does not count.
    return except && std::find(except->begin(), except->end(), prop) != except->end();
}

}

void PropGroup::PrepareForUpdate(const std::vector<Prop*>* except)
{
    for (auto& [key, base] : mProps) {
        // The map stores PropBase pointers. The downcast holds because the constructor puts in
        // nothing but what Create returns, which is a Prop.
        auto* prop = static_cast<Prop*>(base.get());
        if (!Excluded(except, prop))
            prop->PrepareForUpdate();
    }
}

void PropGroup::FinalizeAfterUpdate(const std::vector<Prop*>* except)
{
    for (auto& [key, base] : mProps) {
        auto* prop = static_cast<Prop*>(base.get());
        if (!Excluded(except, prop))
            prop->FinalizeAfterUpdate();
    }
}
