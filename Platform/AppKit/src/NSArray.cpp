#include "AppKit/NSArray.h"

#include "AppKit/NSSortDescriptor.h"

#include <algorithm>

NS_DEFINE_CLASS(NSArray, NSObject, nullptr)

void NSArray::sortUsingDescriptors(const NSArray& descriptors)
{
    std::vector<const NSSortDescriptor*> by;
    for (const NSRef<NSObject>& d : descriptors.objects())
        if (auto* descriptor = NSDynamicCast<NSSortDescriptor>(d.get()))
            by.push_back(descriptor);
    std::stable_sort(m_objects.begin(), m_objects.end(), [&by](const NSRef<NSObject>& a, const NSRef<NSObject>& b) {
        for (const NSSortDescriptor* d : by)
            if (const int order = d->compareObjectToObject(a.get(), b.get()))
                return order < 0;
        return false;
    });
}
