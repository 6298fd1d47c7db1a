#pragma once

#include "Carbon/AppleEvents.h"

#include <cstdint>
#include <string>
#include <vector>

// The scripting terminology in the published Apple Event Terminology
// layout (big-endian), read to answer get event info and get class info.

// Event-info mode (classInfo false): a list of the events of class code.
// Class-info mode: the record of class code, empty when no suite has it.
// Damaged or cut-off bytes give errAECorruptData and leave result as it was.
OSErr ParseAETEResource(const void* resource, size_t size, unsigned int& code, bool classInfo, AEDesc& result);
// Removes from a class description the key forms of one element class
// whose bits ("indx" 1, "rele" 2, "test" 4, "rang" 8, "prop" 16, "name" 32,
// "ID  " 64) are in mask. errAEDescNotFound without an element list.
OSErr DeleteKeyFormsInClassInfo(AEDesc& classInfo, unsigned int elementClass, unsigned int mask);

constexpr OSErr errAECorruptData = -1702;

// The terminology as data, and its writer.
struct AETEParameter {
    std::string name;
    OSType keyword;
    OSType type;
    uint16_t flags;
};
struct AETEEvent {
    std::string name;
    OSType eventClass;
    OSType eventID;
    OSType replyType;
    uint16_t replyFlags;
    OSType directType;
    uint16_t directFlags;
    std::vector<AETEParameter> parameters;
};
struct AETEProperty {
    std::string name;
    OSType id;
    OSType propertyClass;
    uint16_t flags;
};
struct AETEElement {
    OSType elementClass;
    std::vector<OSType> keyForms;
};
struct AETEClass {
    std::string name;
    OSType id;
    std::vector<AETEProperty> properties;
    std::vector<AETEElement> elements;
};
struct AETESuite {
    std::string name;
    OSType id;
    std::vector<AETEEvent> events;
    std::vector<AETEClass> classes;
};
std::vector<uint8_t> WriteAETE(const std::vector<AETESuite>& suites);
