#pragma once

#include "browse/ClientUserDataObject.h"

// What saved and recent finds share: the find's key and its display
// filter, under the class's own property numbers.
template <uint32_t KeyNumber, uint32_t FilterNumber>
class FindObject : public ClientUserDataObject {
public:
    static constexpr uint32_t kKey = KeyNumber;
    static constexpr uint32_t kDisplayFilter = FilterNumber;

    bool QueryExtendedPropertyData(uint32_t number, void*& data, uint32_t& size) const override
    {
        return QueryOwnProperty(number, data, size);
    }

    bool GetVRTMKey(FindKey& key) const { return GetKeyProperty(KeyNumber, key); }
    void SetVRTMKey(const FindKey* key) { SetKeyProperty(KeyNumber, key); }
    void CopyDisplayFilter(DisplayFilter& target) const { CopyFilterProperty(FilterNumber, target); }
};
