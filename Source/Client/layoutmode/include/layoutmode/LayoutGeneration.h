#pragma once

#include "Plinth/Error.h"
#include "Trellis/TNLayout.h"

#include <cstdint>
#include <functional>

class TNDocWindow;

namespace Vireo {
class DBFile;
class TNFileUser;
}

class CNewLayoutModel;

// Builds the layout as the kind (LayoutBuilder) with the fields of its
// table after the given one (0: every field) in creation order, or with
// the fields the model lists. A layout without a table-header size takes
// its new objects' text size + 5; table view's empty column is added when
// fields were placed or the window is not in layout mode. With commit the
// file's layouts are saved. True when fields were to be placed (or a
// model was given) and the save, when asked for, worked.
bool LAY_GenerateLayout(TNDocWindow& window, Vireo::TNLayout& layout, uint8_t kind, bool commit, bool fileFieldOrder,
    bool adjustWidth, uint64_t afterField, const CNewLayoutModel* model = nullptr);
bool LAY_GenerateLayout(Vireo::TNFileUser& file, Vireo::TNLayout& layout, uint8_t kind, bool commit,
    bool fileFieldOrder, bool adjustWidth, uint64_t afterField);

// Adds table view's empty column for a new field; set by the table view's
// owner at start-up, none until then.
using LAY_EmptyColumnAdder = std::function<Vireo::Error(Vireo::TNLayout&, Vireo::DBFile&)>;
void LAY_SetEmptyColumnAdder(LAY_EmptyColumnAdder adder);

// The first layout of a new table occurrence: named after it, in the
// classic theme, with a header, a body and a footer and every field placed;
// saved with the file's layouts. Its key, or 0 when none was made (the
// table has a layout already, or the name is taken).
Vireo::TNLayout::Key LAY_CreateTableLayout(TNDocWindow& window, uint64_t alias);
// The same for a file without a window (a new file made by an export).
Vireo::TNLayout::Key LAY_CreateTableLayout(Vireo::TNFileUser& file, uint64_t alias);
// A list of the occurrence's records: its fields in columns under their
// labels, shown as a list or table; named after the occurrence with
// " List" (a number added while the name is taken). 0 when none was made.
Vireo::TNLayout::Key LAY_CreateListLayout(Vireo::TNFileUser& file, uint64_t alias);
