/*
 * Holds one recent find as a set of extended properties on top of ClientUserDataObject: key, time
 * stamp, custom name flag and display filter. The constructor creates them, and assignment copies
 * them one by one.
 */
#include "browse/RecentFindObject.h"

RecentFindObject::RecentFindObject()
{
    AddAllBasicExtendedProperties();
}

void RecentFindObject::AddAllBasicExtendedProperties()
{
    AddExtendedProperty(kKey, std::make_shared<FindKey>(Vireo::KNull), 0);
    AddExtendedProperty(kTimeStamp, std::make_shared<Vireo::FixPt>(), 0);
    AddExtendedProperty(kCustomNameEnabled, std::make_shared<bool>(false), 0);
    AddExtendedProperty(kDisplayFilter, std::make_shared<DisplayFilter>(), 0);
}

RecentFindObject& RecentFindObject::operator=(const RecentFindObject& o)
{
    if (this == &o)
        return *this;
    ClientUserDataObject::operator=(o);
    // The base assignment comes first; a property added to this class needs its own line here too.
    CopyProperty<FindKey>(o, kKey);
    CopyProperty<Vireo::FixPt>(o, kTimeStamp);
    CopyProperty<bool>(o, kCustomNameEnabled);
    CopyProperty<DisplayFilter>(o, kDisplayFilter);
    return *this;
}

void RecentFindObject::RegenerateID()
{
    // The ID depends on the flag and the key, so call this after changing either.
    SetID(DigestOf(kCustomNameEnabled, kKey));
}

bool RecentFindObject::RemoveExtendedProperty(PropertyMap::iterator& it)
{
    return RemoveOwnProperty(it, kKey, kCustomNameEnabled);
}

void RecentFindObject::SetTimeStamp(const Vireo::FixPt* stamp)
{
    Vireo::FixPt* mine = Property<Vireo::FixPt>(kTimeStamp);
    // A null stamp keeps the old time.
    if (stamp && mine)
        *mine = *stamp;
}
