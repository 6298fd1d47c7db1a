#pragma once

namespace Vireo {
class HBAbstractKey;
class TNFileUser;
}

// An object that shows or caches members of a catalogue and must hear
// when one of them changes.
class ICatalogChangeListener {
public:
    virtual ~ICatalogChangeListener() = default;
    virtual void OnCatalogChange(const Vireo::TNFileUser& file, const Vireo::HBAbstractKey& catalog,
        const Vireo::HBAbstractKey& member) = 0;
};
