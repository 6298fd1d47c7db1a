/*
 * Wraps a string as an XPC object whose value is set once, at construction, and then only read.
 */
#pragma once

#include "XPC/xpc.h"

#include <string>

namespace XPC {

class String final : public xpc_object {
public:
    explicit String(std::string value) : m_value(std::move(value)) {}
    xpc_type_t Type() const override { return XPC_TYPE_STRING; }
    const std::string& Value() const { return m_value; }

private:
    std::string m_value;
};

}
