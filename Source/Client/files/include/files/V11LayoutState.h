#pragma once

#include "files/Nova11Attrs.h"
#include "files/Nova11LayoutObject.h"

#include "Plinth/CoordGeometry.h"
#include "Plinth/Error.h"
#include "Plinth/SwapIStream.h"
#include "Trellis/TNScript.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo {

class DBFileUser;
class HBPosition;
class ImageMemoryManager;
class LayoutObject;
class LayoutObjectStore;
class TNLayout;

// One record of an older layout's flat object list while it is rebuilt.
struct V11ObjectState {
    Nova11::LayoutObject record { Nova11::LayoutObject::kRecordSet };
    bool attrsRead = false;
    Nova11::TLayoutObjectAttrs attrs;
    LayoutObject* newObject = nullptr; // owned by the object store once added
    int16_t match = -1;  // an opening record's closing record and back
    int16_t parent = -1; // -1 at the top of the layout
    int16_t children = 0;
    bool skip = false; // makes no new object
    bool needsGroupBounds = false;
    bool valid = true;
    bool keyAllocated = false;
};

// An older layout's records: groups, tab controls and tab panels are
// bracketed by opening (9, 14, 16) and closing (8, 15, 17) records.
class V11LayoutState {
public:
    std::vector<V11ObjectState> objects;
    // Serial values of the last object key stored and of the last one given out.
    uint64_t lastKey = 0;
    uint64_t nextKey = 0;

    // Parents and matching brackets; false, marking the record invalid,
    // for a closing record without its opening one. Objects in a tab
    // control outside every panel belong to the tab control's parent; a
    // group's members to its closing record, which becomes the group.
    bool ValidateHierarchy();
    // A 16-bit count, then that many records, read for conversion; a
    // stream that fails leaves the list empty.
    bool LoadLayoutObjectList(SwapIStream& in);
    // Records that lie in a portal become its children, unless the portal
    // lies in them; what cannot lie in a portal moves beside it. Counts children; empty groups make nothing.
    bool ComputePortalChildren();
    // The n-th (from 0) tab-panel record of the tab control; -1 when none.
    int16_t FindChildTabPanel(int16_t tab, int n) const;
    // A line's bounds inside its stroke: shrunk by the width over the
    // square root of 2 on each side (odd and thin widths half a point
    // first), in single precision.
    static CoordRect SubLineWidths(const CoordRect& bounds, double width);

    // Makes the new object of every record not skipped and places it in
    // its parent's object (beside it where the parent made no container),
    // keeping the record's key where it is free; objects already in the
    // store stay. Groups marked for it take their members' bounds.
    Error CreateDestObjects(LayoutObjectStore& store);
    // The records' text attributes and pen and fill values as the new
    // objects' styles. Without a layout (the relationship graph), text
    // objects draw their fill solid; pattern pictures go through images
    // when given, else into the file.
    void ConvertStylesAndAttrs(LayoutObjectStore& store, DBFileUser& user, ImageMemoryManager* images, bool inLayout);

    // Records without a key take the serial keys after the last one stored
    // under the layout's items; false for a stored value that is no serial key.
    bool AllocMissingDataKeys(const HBPosition& layout);
    // The last key given out, stored where it changed.
    Error UpdateLastDataKey(HBPosition& layout) const;
    // The item data of records that made no object.
    Error DeleteUnusedDataKeys(HBPosition& layout) const;
    // The base width: the right edge of the outermost objects, else the
    // default; left alone while the table variant loads.
    void UpdateLayoutBaseWidth(TNLayout& layout) const;

    // The new object of a record of each type; null for the types that
    // make none.
    std::unique_ptr<LayoutObject> ConvertOldLayoutObject(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldField(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldText(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldGraphic(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldShape(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldGroup(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldPortal(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldTab(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldTabPanel(int16_t i) const;
    std::unique_ptr<LayoutObject> ConvertOldExternal(int16_t i) const;

    // A group's closing record keeps the step the group runs as a button:
    // its id (16-bit signed, 0 for none) at 14, main option (16-bit) at 16,
    // option bits (32-bit) at 18, and at 0 a flag byte. Its settings are
    // the option words the group's item keeps at KDescription, in the form
    // the scripts of those versions kept them.
    static constexpr size_t kGroupStepFlags = 0, kGroupStepID = 14, kGroupStepOption = 16, kGroupStepOptionBits = 18;
    static constexpr uint8_t kGroupStepDisabled = 0x80, kGroupStepStateOn = 0x01;
    // The step of the record without its settings; id 0 for none or for an
    // id that names no step.
    static TNScriptStep GroupStepOf(const Nova11::LayoutObject& record);

private:
    uint8_t TypeOf(int16_t i) const { return objects[size_t(i)].record.GetType(); }
    bool IsIndex(int i) const { return i >= 0 && size_t(i) < objects.size(); }
    // Whether the record lies, at any depth, in the container.
    bool Contains(int16_t container, int16_t record) const;
    // Key, masked flags and bounds (x and y at least 0) of the record.
    void SetCommon(int16_t i, LayoutObject& object) const;
    // The nearest record from the record's parent up that made a
    // container object; -1 for the layout.
    int16_t ContainerOf(int16_t i) const;
    // On a failed creation no record keeps an object the store never took.
    Error DropNewObjects(Error e);
};

}
