#pragma once

// The parsed form of a formula, private to the engine.

#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo::calc {

struct Function;

struct Node {
    enum Kind : int16_t { kNumber, kText, kField, kParam, kUnary, kBinary, kCall, kCustom, kGet, kConstant, kVariable };
    Kind kind = kNumber;
    int32_t start = 0;
    int32_t end = 0;
    double number = 0;
    unistring text;   // text value, operator, function, Get parameter, constant or variable name
    uint64_t alias = 0;
    uint64_t field = 0;
    int16_t repetition = 1;
    bool qualified = false;    // written with its occurrence
    bool repeatGiven = false;  // written with [n]
    int32_t param = 0;         // for kParam: index into the custom function's arguments
    const Function* function = nullptr;
    std::shared_ptr<const Node> body; // for kCustom: the function's parsed formula
    std::vector<unistring> paramNames; // for kCustom
    std::vector<std::shared_ptr<const Node>> kids;
};

using NodePtr = std::shared_ptr<const Node>;

}
