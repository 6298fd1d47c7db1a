#pragma once

#include "Trellis/ELOInstance.h"
#include "Trellis/LayoutObject.h"

#include <map>
#include <memory>
#include <utility>

namespace Vireo {

class TNWindowModel;

// The external-object instances of a window, by record and object.
class ELOManager {
public:
    // The window's instance for the record and object, or null.
    static ELOInstance* GetInstance(TNWindowModel& window, uint64_t rid, LayoutObject::Key object);
    // Makes the instance through the window (CreateELOInstance) when there is none.
    static ELOInstance* CreateInstance(TNWindowModel& window, uint64_t rid, LayoutObject::Key object);
    // Drops the instances of a record (all when rid is 0).
    static void Release(TNWindowModel& window, uint64_t rid);
    // A record whose external objects are shown is in use until every view
    // that marked it has given its mark back.
    static void MarkRowInUse(TNWindowModel& window, uint64_t rid, bool inUse);
    bool IsRowInUse(uint64_t rid) const { return m_rowsInUse.count(rid) != 0; }

    ELOInstance* Find(uint64_t rid, LayoutObject::Key object) const;
    ELOInstance* Add(uint64_t rid, LayoutObject::Key object, std::unique_ptr<ELOInstance> instance);
    void Remove(uint64_t rid);

private:
    std::map<std::pair<uint64_t, LayoutObject::Key>, std::unique_ptr<ELOInstance>> m_instances;
    std::map<uint64_t, int> m_rowsInUse;
};

}
