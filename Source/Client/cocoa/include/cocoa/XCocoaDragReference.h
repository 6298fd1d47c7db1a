/*
 * Presents an AppKit pasteboard drag through the classic drag interface of XInternalDragReference.
 * References come from Create and are shared. The view, pasteboard and dragging info sit as plain
 * pointers in one COCOA_DRAG_REF_DATA, so whoever supplies them must keep them alive while the
 * drag uses them. During an update the drop view pushes the pointer position, modifiers and target
 * flags in through the setters, and the overridden getters give callers of the base interface
 * their view of the drag. Running the drag itself is left to an installed XCocoaDragLoop.
 */
#pragma once

#include "cocoa/XInternalDragReference.h"

#include "CoreGraphics/CGGeometry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class NSDraggingInfo;
class NSEvent;
class NSImage;
class NSObject;
class NSPasteboard;
class NSView;
class XCocoaDragReference;

// What the drag hands the system for one flavour.
struct XDragItemInfo {
    std::string pasteboardUTI;
    // An empty optional means no bytes are held, which is different from a flavour whose data is
    // an empty string.
    std::optional<std::string> pasteboardData;
    std::string pasteboardCarbonFlavorType;
    std::string promiseFileExtension;
};

// A native view that starts drags whose items may promise files.
class XCocoaDragSourceView {
public:
    virtual void dragImageWithDragInfo(NSImage* image, CGPoint at, CGSize offset, NSEvent* event,
        NSPasteboard& pasteboard, NSObject* source, bool slideBack, const std::vector<XDragItemInfo>& items) = 0;

protected:
    // Protected and not virtual, so a view cannot be deleted through this interface; its lifetime
    // follows its own ownership.
    ~XCocoaDragSourceView() = default;
};

struct COCOA_DRAG_REF_DATA {
    NSView* view = nullptr;             // not retained
    NSPasteboard* pasteboard = nullptr; // not retained
    NSDraggingInfo* draggingInfo = nullptr; // not retained
    // A map holds one value per key, so a pasteboard type string leads to a single four-character
    // type.
    std::map<std::string, Vireo::QuadChar> typeMap;
    std::vector<XDragItemInfo> items;
};

// The system drag loop: runs the drag of the reference to its end. The
// stand-in has none of its own; the view system (or a test) installs one.
using XCocoaDragLoop = std::function<void(XCocoaDragReference& drag, bool withDragInfo)>;

// A drag over an AppKit pasteboard (the drag pasteboard unless another is
// given). A receiving reference reads an incoming drag.
class XCocoaDragReference : public XInternalDragReference {
public:
    // The constructor is private, so this is how a reference is made. Shared ownership lets
    // others, such as the current-drag record of XDrag, watch it through a weak pointer.
    static std::shared_ptr<XCocoaDragReference> Create(NSView* view, NSPasteboard* pasteboard, bool receiving);
    ~XCocoaDragReference() override;

    // The dragging information of the update under way.
    void SetCocoaDraggingInfoObject(NSDraggingInfo* info);
    NSDraggingInfo* DraggingInfo() const;
    NSPasteboard* Pasteboard() const;
    const std::vector<XDragItemInfo>& Items() const;
    const std::map<std::string, Vireo::QuadChar>& TypeMap() const;
    // Calls the send procedure for a promised flavour the pasteboard asks for.
    int16_t SendFlavor(Vireo::QuadChar type);

    // Per-update state, set by the drop view.
    void SetDragMousePoint(Vireo::CoordPoint mouse) { m_dragMouse = mouse; }
    void SetInsideSenderWindow(bool inside) { m_insideSenderWindow = inside; }
    void SetTargetIsTrash(bool trash) { m_targetIsTrash = trash; }
    void SetModifiers(uint16_t modifiers) { m_modifiers = modifiers; }

    // Static, so the loop belongs to no single reference; the loop is told which drag to run by
    // its argument.
    static void SetDragLoop(XCocoaDragLoop loop);

    int16_t Finalise() override;
    int16_t AddDragItemFlavor(unsigned long item, Vireo::QuadChar type, const void* data, long size, uint32_t flags) override;
    int16_t SetDragItemFlavorData(unsigned long item, Vireo::QuadChar type, const void* data, long size,
        uint32_t flags) override;
    int16_t TrackDragWithNSEvent(NSEvent* event, Vireo::CoordPoint offset, Vireo::CoordPoint imageSize) override;
    int16_t SetDragSendProc(XDragSendProc proc, void* context) override;
    int16_t CountDragItems(uint16_t* count) override;
    bool HasFilePromise() override;
    // Reads the stored flag alone, false until SetUseFilePromise changes it, and leaves the last
    // error as it was.
    bool GetUseFilePromise() override { return m_useFilePromise; }
    void SetUseFilePromise(bool use) override { m_useFilePromise = use; }
    std::filesystem::path GetFilePromisePath() override { return m_filePromisePath; }
    void SetFilePromisePath(const std::filesystem::path& path) override { m_filePromisePath = path; }
    int16_t GetDragItemReferenceNumber(uint16_t index, unsigned long* item) override;
    int16_t GetFlavorFlags(unsigned long item, Vireo::QuadChar type, uint32_t* flags) override;
    int16_t GetFlavorDataSize(unsigned long item, Vireo::QuadChar type, long* size) override;
    int16_t GetFlavorData(unsigned long item, Vireo::QuadChar type, void* buffer, long* length,
        unsigned long offset) override;
    int16_t GetDragItemBounds(unsigned long item, Vireo::CoordRect& rect) override;
    // Ignores its arguments and records success, which also replaces any earlier last error by 0.
    int16_t SetDragItemBounds(unsigned long, const Vireo::CoordRect&) override { return Result(kXDragNoErr); }
    int16_t GetDragItemDropBounds(unsigned long item, Vireo::CoordRect& rect) override;
    int16_t SetDragItemDropBounds(unsigned long item, const Vireo::CoordRect& rect) override;
    int16_t GetDragAttributes(uint32_t* attributes) override;
    int16_t GetDragMouse(Vireo::CoordPoint* current, Vireo::CoordPoint* pinned) override;
    // The position passed here is dropped; m_dragMouse is set through SetDragMousePoint instead.
    int16_t SetDragMouse(const Vireo::CoordPoint&) override { return Result(kXDragNoErr); }
    int16_t GetDragModifiers(uint16_t* current, uint16_t* atStart, uint16_t* atDrop) override;
    bool IsToolbarDrag() override { return false; }
    // Reports what SetTargetIsTrash last stored, false before the first update.
    bool DragTargetIsTrash() override { return m_targetIsTrash; }
    int16_t GetDragDropAction(unsigned long* action) override;
    int16_t SetDragDropAction(unsigned long action) override;

private:
    XCocoaDragReference(NSView* view, NSPasteboard* pasteboard, bool receiving);

    // AppKit clears a pasteboard when types are declared but keeps its contents when types are
    // added, so the two are not interchangeable once a flavour has been written.
    void DeclareOrAdd(const std::string& type);
    void WriteRawFlavor(Vireo::QuadChar type, const void* data, long size, bool adding);
    std::optional<std::string> BestType(Vireo::QuadChar type) const;
    // The optional lets a caller tell a flavour that is absent from one that is present with zero
    // bytes.
    std::optional<std::string> BestData(Vireo::QuadChar type) const;
    bool HasFlavor(Vireo::QuadChar type) const;

    // The block is owned here, but the AppKit objects it points to are not.
    std::unique_ptr<COCOA_DRAG_REF_DATA> m_data;
    bool m_typesDeclared = false;
    XDragSendProc m_sendProc;
    // Untyped and not owned: whoever passes it to SetDragSendProc keeps it valid for as long as
    // the procedure may run.
    void* m_sendContext = nullptr;
    Vireo::CoordPoint m_dragMouse;
    bool m_insideSenderWindow = false;
    bool m_targetIsTrash = false;
    uint16_t m_modifiers = 0;
    unsigned long m_dropAction = 0;
    // The one plain flag with no default value, so a constructor has to initialise it.
    bool m_receiving;
    Vireo::CoordRect m_dropBounds;
    std::filesystem::path m_filePromisePath;
    bool m_useFilePromise = false;
};
