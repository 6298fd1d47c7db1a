#pragma once

#include "AppKit/NSObject.h"

#include <string>

// How a list is ordered by one key of its rows (dictionaries): numbers by
// value, texts by their UTF-8 bytes; a row without a value at the key, or
// with another kind of value, comes before those with one.
class NSSortDescriptor : public NSObject {
    NS_DECLARE_CLASS(NSSortDescriptor)
public:
    static NSRef<NSSortDescriptor> sortDescriptorWithKeyAscending(std::string key, bool ascending)
    {
        return NSRef<NSSortDescriptor>(new NSSortDescriptor(std::move(key), ascending));
    }

    const std::string& key() const { return m_key; }
    bool ascending() const { return m_ascending; }
    // -1 when a comes first, 1 when b does, 0 when the key does not tell them apart.
    int compareObjectToObject(const NSObject* a, const NSObject* b) const;

private:
    NSSortDescriptor(std::string key, bool ascending) : m_key(std::move(key)), m_ascending(ascending) {}
    std::string m_key;
    bool m_ascending;
};
