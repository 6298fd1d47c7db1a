#pragma once

#include "Plinth/Error.h"
#include "Stratum/HBPosition.h"

#include <cstdint>

namespace Vireo {

class DBFileUser;
class DBLogger;
class TNLayout;
class TaskHandler;
class V11LayoutState;

// Rebuilds the layouts of a file of version 1204 or older, kept as flat
// lists of older records under KLayoutDefs, as current layouts: reads the
// old file's tree, cleans the copy's tree and stores the layouts in their
// current form in the copy. Results: 0, 1 when cancelled, -1 for older
// data that is missing or inconsistent, or the engine's error.
class DBLayoutRefactorConv {
public:
    // source: the root of the old file; dest: the copy being converted,
    // whose stored version is storedVersion.
    DBLayoutRefactorConv(const HBPosition& source, DBFileUser& dest, int16_t storedVersion, DBLogger* log = nullptr,
        TaskHandler* handler = nullptr);

    Error Convert();

    // True unless the layout has its definition, object list and parts.
    static bool ShouldSkipLayout(const HBPosition& layout);
    // Drops the older index lists of a layout of the copy.
    static Error CleanIndexLists(HBPosition& layout);
    // The layout definition's table occurrence, flag word and frame line.
    Error ConvertLayoutDef(const HBPosition& source, TNLayout& layout) const;
    // The parts, their heights and fills.
    Error ConvertPartDefs(const HBPosition& source, TNLayout& layout) const;
    // The objects of the old list into the layout's store.
    Error ConvertLayoutObjects(const HBPosition& source, HBPosition& dest, TNLayout& layout) const;
    // The relationship graph's object list, read and checked.
    Error ConvertRelationshipGraph(const HBPosition& source, HBPosition& dest) const;

private:
    // The list, text attributes and keys of the records; false for a list
    // or last key that does not read.
    static bool LoadRecords(const HBPosition& source, V11LayoutState& state);
    // Field names and conditional formats of the new objects.
    void ConvertFieldsAndConditions(const HBPosition& source, V11LayoutState& state) const;
    void Log(int16_t index, int32_t code = 0, std::initializer_list<unistring> params = {}) const;

    HBPosition m_source;
    DBFileUser& m_user;
    int16_t m_version;
    DBLogger* m_log;
    TaskHandler* m_handler;
};

}
