#pragma once

#include "AppKit/NSObject.h"

#include <cstddef>
#include <utility>
#include <vector>

// An ordered list of objects (key-value answers that hold several values).
class NSArray : public NSObject {
    NS_DECLARE_CLASS(NSArray)
public:
    static NSRef<NSArray> array() { return NSMake<NSArray>(); }

    size_t count() const { return m_objects.size(); }
    // Null past the end.
    NSObject* objectAtIndex(size_t index) const { return index < m_objects.size() ? m_objects[index].get() : nullptr; }
    void addObject(NSRef<NSObject> object) { m_objects.push_back(std::move(object)); }
    void removeObjectAtIndex(size_t index)
    {
        if (index < m_objects.size())
            m_objects.erase(m_objects.begin() + std::ptrdiff_t(index));
    }
    void removeAllObjects() { m_objects.clear(); }
    std::vector<NSRef<NSObject>>& objects() { return m_objects; }
    const std::vector<NSRef<NSObject>>& objects() const { return m_objects; }
    // Orders the objects by the sort descriptors of the list, the first
    // deciding first; equal objects keep their order. Objects of the list
    // that are no sort descriptors are passed over.
    void sortUsingDescriptors(const NSArray& descriptors);

private:
    std::vector<NSRef<NSObject>> m_objects;
};

using NSMutableArray = NSArray;
