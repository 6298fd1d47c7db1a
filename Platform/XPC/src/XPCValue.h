/*
 * Defines the string and data objects, with Adopt to take the first reference to a new one and As
 * to get from a general object back to its concrete class.
 */
#pragma once

#include "XPC/xpc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace XPC {

class String final : public xpc_object {
public:
    explicit String(std::string value) : m_value(std::move(value)) {}
    xpc_type_t Type() const override { return XPC_TYPE_STRING; }
    const std::string& Value() const { return m_value; }

private:
    std::string m_value;
};

class Data final : public xpc_object {
public:
    // Copies the range, so the caller's buffer need not outlive the object.
    Data(const void* bytes, size_t length)
        : m_bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length) {}
    explicit Data(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    xpc_type_t Type() const override { return XPC_TYPE_DATA; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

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
    // The static_cast checks nothing itself, so type must be the tag that T's Type() returns.
    return object && object->Type() == type ? static_cast<T*>(object) : nullptr;
}

}
