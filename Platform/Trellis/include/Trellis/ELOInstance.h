#pragma once

#include <cstdint>

namespace Vireo {

// The live state of an external object (web viewer, plug-in object) of one
// record in one window.
class ELOInstance {
public:
    virtual ~ELOInstance() = default;
    // 0 when the operation (an edit of the object's field and others) is
    // allowed now; otherwise the error that refuses it.
    virtual int16_t TestOperation(int operation) const { (void)operation; return 0; }
};

}
