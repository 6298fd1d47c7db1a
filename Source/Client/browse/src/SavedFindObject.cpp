/*
 * Keeps a saved find's key, name flag, table filter and a borrowed pointer to its requests as
 * extended properties. The constructor puts all four entries in place, and the code that later
 * sets or copies the requests pointer skips an entry that is absent.
 */
#include "browse/SavedFindObject.h"

namespace {

// An aliasing shared_ptr with an empty owner carries the address but has no control block, so the
// data are not deleted when the last copy goes. Whoever supplies them must keep them alive.
std::shared_ptr<void> Unowned(void* data)
{
    return std::shared_ptr<void>(std::shared_ptr<void>(), data);
}

}

SavedFindObject::SavedFindObject()
{
    AddAllBasicExtendedProperties();
}

void SavedFindObject::AddAllBasicExtendedProperties()
{
    AddExtendedProperty(kKey, std::make_shared<FindKey>(Vireo::KNull), 0);
    AddExtendedProperty(kCachedRequests, Unowned(nullptr), 0);
    AddExtendedProperty(kDisplayFilter, std::make_shared<DisplayFilter>(), 0);
    AddExtendedProperty(kNameIsUserSpecified, std::make_shared<bool>(false), 0);
}

SavedFindObject& SavedFindObject::operator=(const SavedFindObject& o)
{
    if (this == &o)
        return *this;
    ClientUserDataObject::operator=(o);
    CopyProperty<FindKey>(o, kKey);
    CopyProperty<bool>(o, kNameIsUserSpecified);
    auto mine = ExtendedProperties().find(kCachedRequests);
    auto theirs = o.ExtendedProperties().find(kCachedRequests);
    // Only the address is taken over, so both objects then point at the same requests.
    if (mine != ExtendedProperties().end() && theirs != o.ExtendedProperties().end())
        mine->second.data = Unowned(theirs->second.data.get());
    CopyProperty<DisplayFilter>(o, kDisplayFilter);
    return *this;
}

void SavedFindObject::RegenerateID()
{
    SetID(DigestOf(kNameIsUserSpecified, kKey));
}

bool SavedFindObject::RemoveExtendedProperty(PropertyMap::iterator& it)
{
    if (it != ExtendedProperties().end() && it->first == kCachedRequests) {
        ForgetExtendedProperty(it);
        return true;
    }
    return RemoveOwnProperty(it, kKey, kNameIsUserSpecified);
}

void SavedFindObject::SetCachedTempPtr(Vireo::DBRequestCursor* requests)
{
    auto it = ExtendedProperties().find(kCachedRequests);
    if (it != ExtendedProperties().end())
        it->second.data = Unowned(requests);
}
