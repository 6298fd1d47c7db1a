#pragma once

#include <optional>
#include <string>

class NSObject;

// integerValue of a number or a string (a string's leading number, 0
// when it has none); 0 for other objects.
long TNXIntegerValue(NSObject* value);
// doubleValue likewise.
double TNXDoubleValue(NSObject* value);
// stringValue of a number or a string; none for other objects.
std::optional<std::string> TNXStringValue(NSObject* value);
