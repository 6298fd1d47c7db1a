#pragma once

#include "XPCDictionary.h"

namespace XPC {

// The fixed error events; they are never freed.
class ErrorEvent final : public Dictionary {
public:
    explicit ErrorEvent(const char* description);
    xpc_type_t Type() const override { return XPC_TYPE_ERROR; }
};

}
