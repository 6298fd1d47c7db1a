/*
 * Holds a run of bytes as an XPC object, filled once at construction and only readable afterwards.
 */
#pragma once

#include "XPC/xpc.h"

#include <cstdint>
#include <vector>

namespace XPC {

class Data final : public xpc_object {
public:
    /* Copies the bytes; a null pointer needs length 0, as xpc_data_create ensures. */
    Data(const void* bytes, size_t length)
        : m_bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length) {}
    explicit Data(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    xpc_type_t Type() const override { return XPC_TYPE_DATA; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

}
