/*
 * Presents a drag of a single item on top of an NSPasteboard, translating four-character flavours
 * to pasteboard type names and back. When a drag is built, flavours are declared on the pasteboard
 * and recorded in the item list, with or without data; tracking then hands both to the view or the
 * drag loop. When a drag is read, the flavour is matched against the offered types, and a type
 * without data is requested from the running drag's send procedure. Both sides share the
 * pasteboard and the current drag reference in XDrag, which is set only while tracking runs. After
 * Finalise the object still answers calls, but it holds no data.
 */
#include "cocoa/XCocoaDragReference.h"

#include "cocoa/MacDD.h"
#include "cocoa/XDrag.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "Plinth/EightBitText.h"
#include "Plinth/unistring.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Vireo::QuadChar kUnicodeText { 'u', 't', 'x', 't' };
constexpr Vireo::QuadChar kMacText { 'T', 'E', 'X', 'T' };
constexpr Vireo::QuadChar kDragSource { 'T', 'N', 'd', 's' };
// The one item reference handed out; the flavour readers refuse any other number.
constexpr unsigned long kTheItem = 1;
constexpr char kUTF8TextType[] = "public.utf8-plain-text";

XCocoaDragLoop& DragLoop()
{
    static XCocoaDragLoop loop;
    return loop;
}

// Null data or a size of zero or less gives an empty string, not an absent one, so a caller that
// stores the result still writes data to the pasteboard.
std::string EightBitToUTF8(const void* data, long size)
{
    if (!data || size <= 0)
        return {};
    return Vireo::EightBitText::Decode(std::string_view(static_cast<const char*>(data), size_t(size))).ToUTF8();
}

// Null means the flavour gets no file extension; TrackDragWithNSEvent later takes a non-empty
// extension as the sign that the drag needs drag information.
const char* PromiseExtension(Vireo::QuadChar type)
{
    switch (type.Value()) {
    case Vireo::QuadChar('J', 'P', 'E', 'G').Value():
    case Vireo::QuadChar('j', 'p', 'e', 'g').Value():
        return "jpg";
    case Vireo::QuadChar('G', 'I', 'F', 'f').Value():
    case Vireo::QuadChar('g', 'i', 'f', 'F').Value():
        return "gif";
    case Vireo::QuadChar('P', 'N', 'G', ' ').Value():
    case Vireo::QuadChar('p', 'n', 'g', ' ').Value():
        return "png";
    case Vireo::QuadChar('B', 'M', 'P', ' ').Value():
    case Vireo::QuadChar('b', 'm', 'p', ' ').Value():
        return "bmp";
    case Vireo::QuadChar('T', 'I', 'F', 'F').Value():
    case Vireo::QuadChar('t', 'i', 'f', 'f').Value():
        return "tif";
    default:
        return nullptr;
    }
}

// Adds types to the pasteboard and keeps the data it holds already.
void AddTypes(NSPasteboard& pasteboard, const std::vector<std::string>& added)
{
    // Types and data are copied out first because declaring types anew drops what the pasteboard
    // holds. Existing types keep their order, and new ones go to the end unless already present.
    std::vector<std::string> types = pasteboard.types();
    std::vector<std::pair<std::string, std::string>> kept;
    for (const std::string& t : types) {
        if (const std::string* d = pasteboard.dataForType(t))
            kept.emplace_back(t, *d);
    }
    for (const std::string& t : added) {
        if (std::find(types.begin(), types.end(), t) == types.end())
            types.push_back(t);
    }
    pasteboard.declareTypes(types);
    for (auto& [t, d] : kept)
        pasteboard.setDataForType(std::move(d), t);
}

bool Offers(const NSPasteboard& pasteboard, const std::string& type)
{
    const std::vector<std::string>& types = pasteboard.types();
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

// The drag keeps a reference to itself so that TrackDragWithNSEvent can register it as the current
// drag.
std::shared_ptr<XCocoaDragReference> XCocoaDragReference::Create(NSView* view, NSPasteboard* pasteboard, bool receiving)
{
    std::shared_ptr<XCocoaDragReference> drag(new XCocoaDragReference(view, pasteboard, receiving));
    drag->m_self = drag;
    return drag;
}

XCocoaDragReference::XCocoaDragReference(NSView* view, NSPasteboard* pasteboard, bool receiving)
    : m_data(std::make_unique<COCOA_DRAG_REF_DATA>())
    , m_receiving(receiving)
{
    m_data->view = view;
    // Without a given pasteboard the drag uses the shared one named for dragging, so a source and
    // a receiver created this way meet on the same pasteboard.
    m_data->pasteboard = pasteboard ? pasteboard : &NSPasteboard::pasteboardWithName(NSDragPboard);
    m_data->items.reserve(1);
}

XCocoaDragReference::~XCocoaDragReference() = default;

// The loop is shared by all drag references, not kept per drag; an empty one leaves tracking to
// the view alone.
void XCocoaDragReference::SetDragLoop(XCocoaDragLoop loop)
{
    DragLoop() = std::move(loop);
}

void XCocoaDragReference::SetCocoaDraggingInfoObject(NSDraggingInfo* info)
{
    if (m_data)
        m_data->draggingInfo = info;
}

NSDraggingInfo* XCocoaDragReference::DraggingInfo() const { return m_data ? m_data->draggingInfo : nullptr; }

NSPasteboard* XCocoaDragReference::Pasteboard() const
{
    return m_data ? m_data->pasteboard : nullptr;
}

// After Finalise this is a static empty list, so the returned reference is valid. One obtained
// before Finalise must not be used after it.
const std::vector<XDragItemInfo>& XCocoaDragReference::Items() const
{
    static const std::vector<XDragItemInfo> none;
    return m_data ? m_data->items : none;
}

// Records which flavour last filled the string type, so that eight-bit text does not replace
// Unicode text.
const std::map<std::string, Vireo::QuadChar>& XCocoaDragReference::TypeMap() const
{
    static const std::map<std::string, Vireo::QuadChar> none;
    return m_data ? m_data->typeMap : none;
}

// Drops the view, pasteboard and item records but does not clear the pasteboard itself. Later
// additions succeed without effect, and flavour queries report the flavour as missing.
int16_t XCocoaDragReference::Finalise()
{
    m_data.reset();
    return Result(kXDragNoErr);
}

// Needs m_data, which callers check first. The first type declared for this drag replaces whatever
// an earlier drag left on the pasteboard; later types are added beside it.
void XCocoaDragReference::DeclareOrAdd(const std::string& type)
{
    NSPasteboard& pb = *m_data->pasteboard;
    if (!m_typesDeclared) {
        pb.declareTypes({ type });
        m_typesDeclared = true;
        return;
    }
    AddTypes(pb, { type });
}

// Writes a flavour under its private type name if it has one, otherwise under both its raw and its
// UTI name. With adding false it only sets data: nothing is declared and the item list stays as it
// is.
void XCocoaDragReference::WriteRawFlavor(Vireo::QuadChar type, const void* data, long size, bool adding)
{
    NSPasteboard& pb = *m_data->pasteboard;
    XDragItemInfo info;
    // No value marks a promise: the type is declared without data and BestData asks for it later.
    // Non-null data of size 0 is an empty value, not a promise.
    std::optional<std::string> bytes;
    if (data && size >= 0)
        bytes = std::string(static_cast<const char*>(data), size_t(size));

    if (const char* priv = GetUTIStringForTNOSType(type)) {
        if (adding) {
            // Declared like the others, so a later flavour does not wipe it.
            DeclareOrAdd(priv);
            info.pasteboardUTI = priv;
            info.pasteboardData = bytes;
            m_data->items.push_back(info);
        }
        if (bytes)
            pb.setDataForType(*bytes, priv);
        return;
    }

    std::string raw = MacDD_GetRawPasteboardType(type);
    if (adding) {
        DeclareOrAdd(raw);
        info.pasteboardCarbonFlavorType = raw;
    }
    // Data is set after its type is declared. The raw bytes written here survive the next
    // declaration because AddTypes saves and restores them.
    if (bytes)
        pb.setDataForType(*bytes, raw);
    std::string uti = MacDD_GetUTIPasteboardType(type);
    if (adding) {
        AddTypes(pb, { uti });
        info.pasteboardUTI = uti;
        info.pasteboardData = bytes;
        if (const char* ext = PromiseExtension(type))
            info.promiseFileExtension = ext;
        m_data->items.push_back(info);
    }
    if (bytes)
        pb.setDataForType(*bytes, uti);
}

// The item number and flags are ignored, as there is one item. Text flavours are also written as
// UTF-8 under the string type, so readers that know only that type can use them.
int16_t XCocoaDragReference::AddDragItemFlavor(unsigned long, Vireo::QuadChar type, const void* data, long size,
    uint32_t)
{
    if (!m_data)
        return Result(kXDragNoErr);
    if (type != kUnicodeText && type != kMacText) {
        WriteRawFlavor(type, data, size, true);
        return Result(kXDragNoErr);
    }

    std::optional<std::string> text;
    if (type == kUnicodeText) {
        if (data && size > 0) {
            // Counts whole UTF-16 units, so an odd last byte is dropped: 7 bytes give 3 units.
            // Copying the bytes also avoids reading the caller's buffer as aligned 16-bit values.
            size_t count = size_t(size) / 2;
            std::u16string units(count, u'\0');
            std::memcpy(units.data(), data, count * 2);
            text = Vireo::unistring(std::move(units)).ToUTF8();
        }
    } else {
        // Unicode text already added wins, and the eight-bit version is skipped entirely, raw
        // flavour included. In the other order, Unicode text replaces the string written from
        // eight-bit text.
        auto mapped = m_data->typeMap.find(NSStringPboardType);
        if (mapped != m_data->typeMap.end() && mapped->second == kUnicodeText)
            return Result(kXDragNoErr);
        if (data)
            text = EightBitToUTF8(data, size);
    }

    NSPasteboard& pb = *m_data->pasteboard;
    DeclareOrAdd(NSStringPboardType);
    if (text)
        pb.setDataForType(*text, NSStringPboardType);
    XDragItemInfo info;
    info.pasteboardUTI = NSStringPboardType;
    info.pasteboardData = text;
    m_data->items.push_back(info);
    // The raw flavour is cut to whole units too, 7 bytes to 6, so it matches the converted string.
    WriteRawFlavor(type, data, type == kUnicodeText ? size / 2 * 2 : size, true);
    m_data->typeMap[NSStringPboardType] = type;
    return Result(kXDragNoErr);
}

// Supplies or replaces data for a flavour added earlier, such as one promised with null data. The
// type must have been declared by then, as nothing is declared here.
int16_t XCocoaDragReference::SetDragItemFlavorData(unsigned long, Vireo::QuadChar type, const void* data, long size,
    uint32_t)
{
    if (m_data)
        WriteRawFlavor(type, data, size, false);
    return Result(kXDragNoErr);
}

// Asks the source to deliver a promised flavour. The procedure gets this drag so that it can put
// the data on it; success alone does not prove data arrived, so BestData looks again.
int16_t XCocoaDragReference::SendFlavor(Vireo::QuadChar type)
{
    if (!m_sendProc)
        return Result(kXDragCantGetFlavorErr);
    return Result(m_sendProc(type.Value(), m_sendContext, kTheItem, *this));
}

// Registers this drag as current for the length of the call, which lets BestData find the source
// of promised data. The second point is ignored.
int16_t XCocoaDragReference::TrackDragWithNSEvent(NSEvent* event, Vireo::CoordPoint point, Vireo::CoordPoint)
{
    if (!m_data)
        return Result(kXDragNoErr);
    bool withDragInfo = std::any_of(m_data->items.begin(), m_data->items.end(),
        [](const XDragItemInfo& i) { return !i.promiseFileExtension.empty(); });
    XDrag::SetCurrentDragReference(m_self);
    const XCocoaDragLoop& loop = DragLoop();
    NSView* view = m_data->view;
    if (view && m_data->pasteboard) {
        // A drag loop stands for the session the view's drag runs.
        if (loop)
            NSView::setDragRunner([this, &loop, withDragInfo](NSView&, NSPasteboard&, NSObject*) { loop(*this, withDragInfo); });
        // Holds the view for the length of the drag, since code run by the drag could release it.
        NSRef<NSView> keep(view);
        const CGPoint at { point.x, point.y };
        // A view that can be a drag source also receives the item records with their promise
        // extensions; any other view gets only the pasteboard.
        if (auto* source = dynamic_cast<XCocoaDragSourceView*>(view))
            source->dragImageWithDragInfo(nullptr, at, {}, event, *m_data->pasteboard, view, false, m_data->items);
        else
            view->dragImage(nullptr, at, {}, event, *m_data->pasteboard, view, false);
        // The runner captures this drag, so it must not stay installed for a later drag of another
        // view.
        NSView::setDragRunner({});
    } else if (loop) {
        loop(*this, withDragInfo);
    }
    XDrag::SetCurrentDragReference({});
    return Result(kXDragNoErr);
}

// The context is passed back to the procedure untouched, so it must stay valid as long as flavours
// may be requested.
int16_t XCocoaDragReference::SetDragSendProc(XDragSendProc proc, void* context)
{
    m_sendProc = std::move(proc);
    m_sendContext = context;
    return Result(kXDragNoErr);
}

int16_t XCocoaDragReference::CountDragItems(uint16_t* count)
{
    if (count)
        *count = 1;
    return Result(kXDragNoErr);
}

// Both types must be offered; a file promise type alone is not enough.
bool XCocoaDragReference::HasFilePromise()
{
    NSPasteboard* pb = Pasteboard();
    return pb && Offers(*pb, NSFilesPromisePboardType) && Offers(*pb, "com.apple.UXCollectionView.draggingitem");
}

// Indexes count from 1, so 0 is refused as well as 2.
int16_t XCocoaDragReference::GetDragItemReferenceNumber(uint16_t index, unsigned long* item)
{
    if (index != 1)
        return Result(kXDragBadDragItemErr);
    if (item)
        *item = kTheItem;
    return Result(kXDragNoErr);
}

// Returns the first candidate the pasteboard offers, whether or not it has data yet. A private
// type is the sole candidate from its branch; otherwise the raw name comes before the UTI, then
// the system's own type, as with NSPNGPboardType for 'PNG '.
std::optional<std::string> XCocoaDragReference::BestType(Vireo::QuadChar type) const
{
    NSPasteboard* pb = Pasteboard();
    if (!pb)
        return std::nullopt;
    std::vector<std::string> candidates;
    if (const char* priv = GetUTIStringForTNOSType(type)) {
        candidates.push_back(priv);
    } else {
        candidates.push_back(MacDD_GetRawPasteboardType(type));
        candidates.push_back(MacDD_GetUTIPasteboardType(type));
        if (type == Vireo::QuadChar('P', 'D', 'F', ' '))
            candidates.push_back(NSPDFPboardType);
        if (type == Vireo::QuadChar('P', 'N', 'G', ' ') || type == Vireo::QuadChar('P', 'N', 'G', 'f'))
            candidates.push_back(NSPNGPboardType);
        if (type == Vireo::QuadChar('T', 'I', 'F', 'F'))
            candidates.push_back(NSTIFFPboardType);
        if (type == Vireo::QuadChar('E', 'P', 'S', ' '))
            candidates.push_back(NSPostScriptPboardType);
    }
    for (const std::string& c : candidates) {
        if (Offers(*pb, c))
            return c;
    }
    // Text in UTF-8, by the system's name or the desktop's type.
    if (type == kUnicodeText) {
        for (const char* utf8 : { NSStringPboardType, kUTF8TextType })
            if (Offers(*pb, utf8))
                return std::string(utf8);
    }
    return std::nullopt;
}

// Returns a copy of the flavour's bytes, or nothing if it is not offered or its promise cannot be
// met.
std::optional<std::string> XCocoaDragReference::BestData(Vireo::QuadChar type) const
{
    std::optional<std::string> best = BestType(type);
    if (!best)
        return std::nullopt;
    const std::string* data = Pasteboard()->dataForType(*best);
    // A flavour promised by a drag of this program is asked of its source
    // while that drag runs.
    if (!data) {
        // Only a running drag on the same pasteboard is asked, because its answer has to land
        // where this one reads. The lookup is repeated afterwards as the earlier pointer was null.
        auto source = std::dynamic_pointer_cast<XCocoaDragReference>(XDrag::GetCurrentDragReference().lock());
        if (source && source->Pasteboard() == Pasteboard() && source->SendFlavor(type) == kXDragNoErr)
            data = Pasteboard()->dataForType(*best);
    }
    if (!data)
        return std::nullopt;
    // Callers of this flavour expect UTF-16, so UTF-8 text is converted: "abc" grows from 3 bytes
    // to 6. A match on the raw flavour is returned unchanged.
    if (type == kUnicodeText && (*best == NSStringPboardType || *best == kUTF8TextType)) {
        std::u16string units = Vireo::unistring::FromUTF8(*data).str();
        return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    }
    return *data;
}

// A receiving reference hides the drag source flavour even when the pasteboard offers it.
bool XCocoaDragReference::HasFlavor(Vireo::QuadChar type) const
{
    if (m_receiving && type == kDragSource)
        return false;
    return BestType(type).has_value();
}

int16_t XCocoaDragReference::GetFlavorFlags(unsigned long item, Vireo::QuadChar type, uint32_t* flags)
{
    if (item != kTheItem)
        return Result(kXDragBadDragRefErr);
    if (!HasFlavor(type))
        return Result(kXDragBadDragFlavorErr);
    if (flags)
        *flags = 0;
    return Result(kXDragNoErr);
}

// Measures the data after conversion, so the size agrees with what GetFlavorData copies. Asking
// for the size can already run the send procedure.
int16_t XCocoaDragReference::GetFlavorDataSize(unsigned long item, Vireo::QuadChar type, long* size)
{
    if (!size)
        return Result(kXDragParamErr);
    if (item != kTheItem)
        return Result(kXDragBadDragRefErr);
    if (!HasFlavor(type))
        return Result(kXDragBadDragFlavorErr);
    std::optional<std::string> data = BestData(type);
    if (!data) {
        *size = 0;
        return Result(kXDragCantGetFlavorErr);
    }
    *size = long(data->size());
    return Result(kXDragNoErr);
}

// The length is the buffer's capacity on entry and the number of bytes copied on return; on an
// error it is left alone.
int16_t XCocoaDragReference::GetFlavorData(unsigned long item, Vireo::QuadChar type, void* buffer, long* length,
    unsigned long offset)
{
    if (!buffer || !length)
        return Result(kXDragParamErr);
    if (item != kTheItem)
        return Result(kXDragBadDragRefErr);
    if (!HasFlavor(type))
        return Result(kXDragBadDragFlavorErr);
    std::optional<std::string> data = BestData(type);
    if (!data)
        return Result(kXDragCantGetFlavorErr);
    size_t count = 0;
    // The offset is tested before the unsigned subtraction, which would otherwise wrap. With 10
    // bytes of data, length 4 and offset 8 copy 2 bytes; offset 10 copies none and still succeeds.
    if (*length > 0 && offset < data->size())
        count = std::min(size_t(*length), data->size() - offset);
    if (count)
        std::memcpy(buffer, data->data() + offset, count);
    *length = long(count);
    return Result(kXDragNoErr);
}

int16_t XCocoaDragReference::GetDragItemBounds(unsigned long, Vireo::CoordRect&)
{
    // The dragged image's place comes from the incoming drag's information,
    // which the view system supplies; without it the rectangle stays.
    return Result(kXDragNoErr);
}

// Another item number also returns success but leaves the rectangle unchanged.
int16_t XCocoaDragReference::GetDragItemDropBounds(unsigned long item, Vireo::CoordRect& rect)
{
    if (item == kTheItem)
        rect = m_dropBounds;
    return Result(kXDragNoErr);
}

int16_t XCocoaDragReference::SetDragItemDropBounds(unsigned long, const Vireo::CoordRect& rect)
{
    m_dropBounds = rect;
    return Result(kXDragNoErr);
}

int16_t XCocoaDragReference::GetDragAttributes(uint32_t* attributes)
{
    if (attributes)
        *attributes = m_insideSenderWindow ? kXDragInsideSenderWindow : 0;
    return Result(kXDragNoErr);
}

// No pinning is applied: both results are the same stored point.
int16_t XCocoaDragReference::GetDragMouse(Vireo::CoordPoint* current, Vireo::CoordPoint* pinned)
{
    if (current)
        *current = m_dragMouse;
    if (pinned)
        *pinned = m_dragMouse;
    return Result(kXDragNoErr);
}

// Only the current modifiers are tracked; those at the start and at the drop are reported as 0.
int16_t XCocoaDragReference::GetDragModifiers(uint16_t* current, uint16_t* atStart, uint16_t* atDrop)
{
    if (current)
        *current = m_modifiers;
    if (atStart)
        *atStart = 0;
    if (atDrop)
        *atDrop = 0;
    return Result(kXDragNoErr);
}

int16_t XCocoaDragReference::GetDragDropAction(unsigned long* action)
{
    if (action)
        *action = m_dropAction;
    return Result(kXDragNoErr);
}

// The action is only stored here, for GetDragDropAction to return.
int16_t XCocoaDragReference::SetDragDropAction(unsigned long action)
{
    m_dropAction = action;
    return Result(kXDragNoErr);
}
