/*
 * Offers the drag operations as free functions that check the drag pointer and forward to the
 * reference's virtual-style interface. A null drag yields kXDragParamErr, or false or an empty
 * path where no error code is returned, and output arguments stay untouched. The current drag
 * lives in one shared slot, which the tracking code fills and clears and which readers use to
 * reach the source.
 */
#include "cocoa/XDrag.h"

namespace {

// The drag being tracked: the view system's drag registry takes this over
// when it exists.
std::weak_ptr<XInternalDragReference>& Tracked()
{
    // Held weakly, so registering a drag does not keep it alive; once the drag is destroyed,
    // locking this gives null.
    static std::weak_ptr<XInternalDragReference> tracked;
    return tracked;
}

} // namespace

namespace XDrag {

// The null pasteboard selects the shared drag pasteboard, and false makes this the sending side,
// which does not hide the drag source flavour. A null view gives an empty pointer.
std::shared_ptr<XInternalDragReference> NewDragForNSView(NSView* view)
{
    if (!view)
        return {};
    return XCocoaDragReference::Create(view, nullptr, false);
}

// Finalises the drag without deleting it; the object goes when its last shared owner does.
int16_t DisposeDrag(XInternalDragReference* drag)
{
    return drag ? drag->Finalise() : kXDragParamErr;
}

// Null data promises the flavour, to be delivered on request through the send procedure.
int16_t AddDragItemFlavor(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type, const void* data,
    long size, uint32_t flags)
{
    return drag ? drag->AddDragItemFlavor(item, type, data, size, flags) : kXDragParamErr;
}

int16_t SetDragItemFlavorData(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type,
    const void* data, long size, uint32_t flags)
{
    return drag ? drag->SetDragItemFlavorData(item, type, data, size, flags) : kXDragParamErr;
}

// The procedure arrives by value, so moving it on leaves the caller's own copy intact.
int16_t SetDragSendProc(XInternalDragReference* drag, XDragSendProc proc, void* context)
{
    return drag ? drag->SetDragSendProc(std::move(proc), context) : kXDragParamErr;
}

int16_t TrackDragWithNSEvent(XInternalDragReference* drag, NSEvent* event, Vireo::CoordPoint offset,
    Vireo::CoordPoint imageSize)
{
    return drag ? drag->TrackDragWithNSEvent(event, offset, imageSize) : kXDragParamErr;
}

int16_t CountDragItems(XInternalDragReference* drag, uint16_t* count)
{
    return drag ? drag->CountDragItems(count) : kXDragParamErr;
}

// False covers both a null drag and a drag without a promise.
bool HasFilePromise(XInternalDragReference* drag)
{
    return drag && drag->HasFilePromise();
}

bool GetUseFilePromise(XInternalDragReference* drag)
{
    return drag && drag->GetUseFilePromise();
}

// A null drag is ignored without any report.
void SetUseFilePromise(XInternalDragReference* drag, bool use)
{
    if (drag)
        drag->SetUseFilePromise(use);
}

std::filesystem::path GetFilePromisePath(XInternalDragReference* drag)
{
    return drag ? drag->GetFilePromisePath() : std::filesystem::path();
}

int16_t GetDragItemReferenceNumber(XInternalDragReference* drag, uint16_t index, unsigned long* item)
{
    return drag ? drag->GetDragItemReferenceNumber(index, item) : kXDragParamErr;
}

int16_t GetFlavorFlags(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type, uint32_t* flags)
{
    return drag ? drag->GetFlavorFlags(item, type, flags) : kXDragParamErr;
}

int16_t GetFlavorDataSize(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type, long* size)
{
    return drag ? drag->GetFlavorDataSize(item, type, size) : kXDragParamErr;
}

// The length goes in as capacity and comes back as the count copied; raising the offset by that
// count reads long data in pieces.
int16_t GetFlavorData(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type, void* buffer,
    long* length, unsigned long offset)
{
    return drag ? drag->GetFlavorData(item, type, buffer, length, offset) : kXDragParamErr;
}

int16_t GetDragItemBounds(XInternalDragReference* drag, unsigned long item, Vireo::CoordRect& rect)
{
    return drag ? drag->GetDragItemBounds(item, rect) : kXDragParamErr;
}

int16_t GetDragItemDropBounds(XInternalDragReference* drag, unsigned long item, Vireo::CoordRect& rect)
{
    return drag ? drag->GetDragItemDropBounds(item, rect) : kXDragParamErr;
}

int16_t SetDragItemDropBounds(XInternalDragReference* drag, unsigned long item, const Vireo::CoordRect& rect)
{
    return drag ? drag->SetDragItemDropBounds(item, rect) : kXDragParamErr;
}

int16_t GetDragAttributes(XInternalDragReference* drag, uint32_t* attributes)
{
    return drag ? drag->GetDragAttributes(attributes) : kXDragParamErr;
}

int16_t GetDragMouse(XInternalDragReference* drag, Vireo::CoordPoint* current, Vireo::CoordPoint* pinned)
{
    return drag ? drag->GetDragMouse(current, pinned) : kXDragParamErr;
}

int16_t GetDragModifiers(XInternalDragReference* drag, uint16_t* current, uint16_t* atStart, uint16_t* atDrop)
{
    return drag ? drag->GetDragModifiers(current, atStart, atDrop) : kXDragParamErr;
}

int16_t GetDragDropAction(XInternalDragReference* drag, unsigned long* action)
{
    return drag ? drag->GetDragDropAction(action) : kXDragParamErr;
}

int16_t SetDragDropAction(XInternalDragReference* drag, unsigned long action)
{
    return drag ? drag->SetDragDropAction(action) : kXDragParamErr;
}

// Returns a copy of the weak reference, so callers must lock it and test the result before use.
std::weak_ptr<XInternalDragReference> GetCurrentDragReference()
{
    return Tracked();
}

// An empty reference clears the slot. There is no stack: a new drag replaces the earlier one,
// which is not restored afterwards.
void SetCurrentDragReference(std::weak_ptr<XInternalDragReference> drag)
{
    Tracked() = std::move(drag);
}

}
