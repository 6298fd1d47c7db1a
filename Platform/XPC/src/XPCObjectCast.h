#pragma once

#include "XPC/xpc.h"

namespace XPC {

// Hands out the first reference of a newly made object.
template <typename T>
xpc_object_t Adopt(T* object)
{
    object->Retain();
    return object;
}

template <typename T>
T* As(xpc_object_t object, xpc_type_t type)
{
    return object && object->Type() == type ? static_cast<T*>(object) : nullptr;
}

}
