/*
 * Gives the program a flat set of drag calls, each taking the reference to work on as its first
 * argument. A source makes a drag with NewDragForNSView, adds flavours and perhaps a send
 * procedure, and then tracks it; a receiver counts items and reads their flavours, bounds and
 * modifiers. The current drag is recorded separately through a weak pointer, so code without a
 * reference at hand can find it.
 */
#pragma once

#include "cocoa/XCocoaDragReference.h"

class NSView;

// The drag calls of the program; each forwards to the reference.
namespace XDrag {

std::shared_ptr<XInternalDragReference> NewDragForNSView(NSView* view);
// Takes a plain pointer and so cannot reset the caller's shared pointer; the caller still has to
// let go of its own copy.
int16_t DisposeDrag(XInternalDragReference* drag);
int16_t AddDragItemFlavor(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type, const void* data,
    long size, uint32_t flags);
int16_t SetDragItemFlavorData(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type,
    const void* data, long size, uint32_t flags);
int16_t SetDragSendProc(XInternalDragReference* drag, XDragSendProc proc, void* context);
int16_t TrackDragWithNSEvent(XInternalDragReference* drag, NSEvent* event, Vireo::CoordPoint offset,
    Vireo::CoordPoint imageSize);
int16_t CountDragItems(XInternalDragReference* drag, uint16_t* count);
bool HasFilePromise(XInternalDragReference* drag);
bool GetUseFilePromise(XInternalDragReference* drag);
void SetUseFilePromise(XInternalDragReference* drag, bool use);
// The path has no setter among these calls; it is set on the reference itself with
// SetFilePromisePath.
std::filesystem::path GetFilePromisePath(XInternalDragReference* drag);
int16_t GetDragItemReferenceNumber(XInternalDragReference* drag, uint16_t index, unsigned long* item);
int16_t GetFlavorFlags(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type, uint32_t* flags);
int16_t GetFlavorDataSize(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type, long* size);
int16_t GetFlavorData(XInternalDragReference* drag, unsigned long item, Vireo::QuadChar type, void* buffer,
    long* length, unsigned long offset);
int16_t GetDragItemBounds(XInternalDragReference* drag, unsigned long item, Vireo::CoordRect& rect);
int16_t GetDragItemDropBounds(XInternalDragReference* drag, unsigned long item, Vireo::CoordRect& rect);
int16_t SetDragItemDropBounds(XInternalDragReference* drag, unsigned long item, const Vireo::CoordRect& rect);
int16_t GetDragAttributes(XInternalDragReference* drag, uint32_t* attributes);
int16_t GetDragMouse(XInternalDragReference* drag, Vireo::CoordPoint* current, Vireo::CoordPoint* pinned);
int16_t GetDragModifiers(XInternalDragReference* drag, uint16_t* current, uint16_t* atStart, uint16_t* atDrop);
int16_t GetDragDropAction(XInternalDragReference* drag, unsigned long* action);
int16_t SetDragDropAction(XInternalDragReference* drag, unsigned long action);

// The drag being tracked now.
std::weak_ptr<XInternalDragReference> GetCurrentDragReference();
// Registering a drag this way does not prolong its life, so a reader has to lock the pointer and
// test it before use. An empty pointer leaves no current drag.
void SetCurrentDragReference(std::weak_ptr<XInternalDragReference> drag);

}
