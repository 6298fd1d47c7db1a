/*
 * Defines the abstract drag that the rest of the program works with, together with its result
 * codes, modifier bits and the callback for promised data. A concrete subclass implements the
 * operations and passes each outcome through Result, which both stores and returns it, so a caller
 * may test the return value or ask LastError afterwards. Data can be given at once with
 * AddDragItemFlavor or supplied later by the send procedure. The base itself holds just the drag
 * picture, the last error and a weak pointer to itself.
 */
#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/QuadChar.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class IImage;
class NSEvent;
class XInternalDragReference;

// Results of the drag operations.
inline constexpr int16_t kXDragNoErr = 0;
// The failures are negative and success is 0, so a caller can compare with kXDragNoErr without
// knowing which code to expect.
inline constexpr int16_t kXDragParamErr = -50;
inline constexpr int16_t kXDragBadDragRefErr = -1850;
inline constexpr int16_t kXDragBadDragItemErr = -1851;
inline constexpr int16_t kXDragBadDragFlavorErr = -1852;
inline constexpr int16_t kXDragCantGetFlavorErr = -1854;

// Modifier bits of a drag, the classic event layout.
enum : uint16_t { kXDragCmdKey = 0x100, kXDragShiftKey = 0x200, kXDragOptionKey = 0x800 };
// Attribute of a drag inside the sender's window.
constexpr uint32_t kXDragInsideSenderWindow = 4;

// Supplies promised flavour data: (type, context, item, drag) → result.
using XDragSendProc = std::function<int16_t(uint32_t type, void* context, unsigned long item, XInternalDragReference& drag)>;

// A drag in the classic model: one item of flavours, each a four-character
// type with bytes. Every operation stores its result as the last error.
class XInternalDragReference {
public:
    // Virtual, so a concrete drag is destroyed properly when it is deleted through a pointer to
    // this base.
    virtual ~XInternalDragReference() = default;

    virtual int16_t Finalise() = 0;
    virtual int16_t AddDragItemFlavor(unsigned long item, Vireo::QuadChar type, const void* data, long size,
        uint32_t flags) = 0;
    virtual int16_t SetDragItemFlavorData(unsigned long item, Vireo::QuadChar type, const void* data, long size,
        uint32_t flags) = 0;
    virtual int16_t TrackDragWithNSEvent(NSEvent* event, Vireo::CoordPoint offset, Vireo::CoordPoint imageSize) = 0;
    // The context is an opaque pointer meant for the procedure, which takes it as its second
    // argument.
    virtual int16_t SetDragSendProc(XDragSendProc proc, void* context) = 0;
    virtual int16_t CountDragItems(uint16_t* count) = 0;
    virtual bool HasFilePromise() = 0;
    virtual bool GetUseFilePromise() = 0;
    virtual void SetUseFilePromise(bool use) = 0;
    virtual std::filesystem::path GetFilePromisePath() = 0;
    virtual void SetFilePromisePath(const std::filesystem::path& path) = 0;
    virtual int16_t GetDragItemReferenceNumber(uint16_t index, unsigned long* item) = 0;
    virtual int16_t GetFlavorFlags(unsigned long item, Vireo::QuadChar type, uint32_t* flags) = 0;
    virtual int16_t GetFlavorDataSize(unsigned long item, Vireo::QuadChar type, long* size) = 0;
    virtual int16_t GetFlavorData(unsigned long item, Vireo::QuadChar type, void* buffer, long* length,
        unsigned long offset) = 0;
    virtual int16_t GetDragItemBounds(unsigned long item, Vireo::CoordRect& rect) = 0;
    virtual int16_t SetDragItemBounds(unsigned long item, const Vireo::CoordRect& rect) = 0;
    virtual int16_t GetDragItemDropBounds(unsigned long item, Vireo::CoordRect& rect) = 0;
    virtual int16_t SetDragItemDropBounds(unsigned long item, const Vireo::CoordRect& rect) = 0;
    virtual int16_t GetDragAttributes(uint32_t* attributes) = 0;
    virtual int16_t GetDragMouse(Vireo::CoordPoint* current, Vireo::CoordPoint* pinned) = 0;
    virtual int16_t SetDragMouse(const Vireo::CoordPoint& mouse) = 0;
    virtual int16_t GetDragModifiers(uint16_t* current, uint16_t* atStart, uint16_t* atDrop) = 0;
    virtual bool IsToolbarDrag() = 0;
    virtual bool DragTargetIsTrash() = 0;
    virtual int16_t GetDragDropAction(unsigned long* action) = 0;
    virtual int16_t SetDragDropAction(unsigned long action) = 0;
    // Unlike the operations above, this pair has default bodies: without an override the setter
    // does nothing and this keeps answering false.
    virtual bool MouseCursorMoveOverride() { return false; }
    virtual void SetMouseCursorMoveOverride(bool) {}

    int16_t LastError() const { return m_lastError; }
    // The picture that follows the pointer, when the source made one.
    void SetDragImage(std::shared_ptr<const IImage> image) { m_image = std::move(image); }
    // Borrowed from m_image and null when no picture was set; it may dangle once SetDragImage
    // replaces the picture or the drag is destroyed.
    const IImage* GetDragImage() const { return m_image.get(); }

protected:
    // An assignment yields the value assigned, so one expression records and returns it: return
    // Result(kXDragBadDragItemErr) hands back -1851 and leaves -1851 for LastError.
    int16_t Result(int16_t err) { return m_lastError = err; }

    // Weak, because a shared pointer to itself would keep the object from ever being destroyed.
    std::weak_ptr<XInternalDragReference> m_self;
    std::shared_ptr<const IImage> m_image;
    int16_t m_lastError = 0;
};
