#pragma once

#include "browse/FindObject.h"
#include "Stratum/FixPt.h"

// One of the file's recent finds: the find's key in the file, when it was
// made, whether it carries a name of its own, and the tables it refers to.
class RecentFindObject : public FindObject<0, 2> {
public:
    enum : uint32_t { kTimeStamp = 1, kCustomNameEnabled = 3 };

    RecentFindObject();
    RecentFindObject& operator=(const RecentFindObject& o);

    void RegenerateID() override;
    bool RemoveExtendedProperty(PropertyMap::iterator& it) override;

    void SetTimeStamp(const Vireo::FixPt* stamp);
    bool GetCustomNameEnabled() const { return GetFlagProperty(kCustomNameEnabled); }
    void SetCustomNameEnabled(const bool* enabled) { SetFlagProperty(kCustomNameEnabled, enabled); }
    DisplayFilter* GetDisplayFilterPtr() const { return Property<DisplayFilter>(kDisplayFilter); }

private:
    void AddAllBasicExtendedProperties();
};
