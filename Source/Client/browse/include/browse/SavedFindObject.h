#pragma once

#include "browse/FindObject.h"

#include "Stratum/DBRequestCursor.h"

// One saved find of an account: its key in the account's storage, its
// request set as last read (held for someone else), the tables it refers
// to, and whether the user gave its name.
class SavedFindObject : public FindObject<25, 26> {
public:
    enum : uint32_t { kCachedRequests = 27, kNameIsUserSpecified = 28 };

    SavedFindObject();
    SavedFindObject& operator=(const SavedFindObject& o);

    void RegenerateID() override;
    bool RemoveExtendedProperty(PropertyMap::iterator& it) override;

    void SetNameIsUserSpecified(const bool* specified) { SetFlagProperty(kNameIsUserSpecified, specified); }
    bool GetNameIsUserSpecified() const { return GetFlagProperty(kNameIsUserSpecified); }
    // Holds requests without owning them; null lets go of them.
    void SetCachedTempPtr(Vireo::DBRequestCursor* requests);
    Vireo::DBRequestCursor* GetCachedTempPtr() const { return Property<Vireo::DBRequestCursor>(kCachedRequests); }
    DisplayFilter* GetDisplayFilterPtr() const { return Property<DisplayFilter>(kDisplayFilter); }

private:
    void AddAllBasicExtendedProperties();
};
