#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The flat XML property lists the print objects are stored as: one
// dictionary of integers, reals, strings and booleans.
namespace PropertyList {

using Value = std::variant<int64_t, double, std::string, bool>;
using Dict = std::map<std::string, Value>;

std::vector<uint8_t> Write(const Dict& dict);
// False for anything but one such dictionary within the size limits.
bool Read(const std::vector<uint8_t>& data, Dict& dict);

template <class T>
bool Get(const Dict& dict, const char* key, T& out)
{
    auto it = dict.find(key);
    if (it == dict.end() || !std::holds_alternative<T>(it->second))
        return false;
    out = std::get<T>(it->second);
    return true;
}

}
