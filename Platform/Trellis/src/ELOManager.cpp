/*
 * Keeps the embedded object instances of a window, each filed under its record and layout object,
 * and counts the uses of each row. The static methods reach the manager through the window and
 * then work on its maps.
 */
#include "Trellis/ELOManager.h"

#include "Trellis/TNWindowModel.h"

namespace Vireo {

ELOInstance* ELOManager::Find(uint64_t rid, LayoutObject::Key object) const
{
    auto it = m_instances.find({ rid, object });
    return it == m_instances.end() ? nullptr : it->second.get();
}

ELOInstance* ELOManager::Add(uint64_t rid, LayoutObject::Key object, std::unique_ptr<ELOInstance> instance)
{
    if (!instance)
        return nullptr;
    // An instance already filed under this record and object is destroyed here, so pointers to it
    // end.
    auto& slot = m_instances[{ rid, object }];
    slot = std::move(instance);
    return slot.get();
}

void ELOManager::Remove(uint64_t rid)
{
    // Record 0 stands for all records.
    if (rid == 0) {
        m_instances.clear();
        return;
    }
    std::erase_if(m_instances, [&](const auto& e) { return e.first.first == rid; });
}

ELOInstance* ELOManager::GetInstance(TNWindowModel& window, uint64_t rid, LayoutObject::Key object)
{
    return window.GetELOManager().Find(rid, object);
}

ELOInstance* ELOManager::CreateInstance(TNWindowModel& window, uint64_t rid, LayoutObject::Key object)
{
    if (ELOInstance* e = window.GetELOManager().Find(rid, object))
        return e;
    // If the window creates nothing, Add files nothing and null is returned.
    return window.GetELOManager().Add(rid, object, window.CreateELOInstance(object));
}

void ELOManager::MarkRowInUse(TNWindowModel& window, uint64_t rid, bool inUse)
{
    if (rid == 0)
        return;
    auto& rows = window.GetELOManager().m_rowsInUse;
    if (inUse) {
        ++rows[rid];
        return;
    }
    auto it = rows.find(rid);
    // Uses nest: two marks need two releases before the row leaves the map, and a release without
    // a mark does nothing.
    if (it != rows.end() && --it->second <= 0)
        rows.erase(it);
}

void ELOManager::Release(TNWindowModel& window, uint64_t rid)
{
    window.GetELOManager().Remove(rid);
}

}
