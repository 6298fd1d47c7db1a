#pragma once

#include <string>

namespace Vireo {

// A locale by its ICU name ("" for the root order).
class Locale {
public:
    Locale() = default;
    explicit Locale(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

}
