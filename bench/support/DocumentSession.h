#pragma once

#include "PatientsFile.h"

#include "docwindow/TNDocWindow.h"

namespace tn::bench {

// A session whose windows are document windows (the benchmark links the
// document window's library).
class DocumentSession : public AdminSession {
public:
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateWindowObject(const Vireo::TNFileUser& fu,
        const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override
    {
        return Vireo::MakeRefCounted<TNDocWindow>(fu, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
    }
};

}
