/*
 * Brings clipboard or drag content into the layout as objects, pictures or text.
 * LMU_DropItemsCommand chooses among them: the window's own dragged selection is duplicated,
 * otherwise layout XML comes before a picture and a picture before text. The reading helpers take
 * the drag as a pointer, where null stands for the clipboard, so both sources share one path. Each
 * paste function clears the selection, works out a rectangle that fits the layout, and then adds
 * its objects; pictures and text go through LAY_InitObject and LAY_AddNewObjectToHierachy like
 * other new objects.
 */
#include "layoutmode/LAY_Paste.h"

#include "cocoa/XDrag.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TSelectionAttrs.h"
#include "layoutmode/TextObjectUpdater.h"
#include "text/XScrap.h"

#include "Plinth/EightBitText.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBBinaryData.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/GraphicLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/LayoutObjectUniqueName.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutXML.h"
#include "Trellis/TextLayoutObject.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include "Stratum/DBError.h"

namespace {

using LO = Vireo::LayoutObject;

// An XRect stores edges and a CoordRect stores a size, so right and bottom become differences:
// left 20 and right 70 give width 50.
Vireo::CoordRect ToCoord(const Vireo::XRect& r)
{
    return { double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top) };
}

// The bytes of a type in the drag's item or, without a drag, on the
// clipboard; empty when absent, unreadable or too large.
std::string ReadData(XInternalDragReference* drag, unsigned long item, uint32_t type)
{
    if (!drag) {
        std::string bytes = XScrap::GetScrapBytes(type);
        return int64_t(bytes.size()) > kMaxPastedBytes ? std::string() : bytes;
    }
    const Vireo::QuadChar quad(type);
    long size = 0;
    // The size is checked before the buffer is allocated, so an oversized item is never copied.
    // Empty data is treated like data that isn't there.
    if (XDrag::GetFlavorDataSize(drag, item, quad, &size) || size <= 0 || size > kMaxPastedBytes)
        return {};
    std::string bytes(size_t(size), '\0');
    long length = size;
    // The drag may deliver fewer bytes than it announced; a length beyond the buffer is rejected
    // and a shorter one trims the string below.
    if (XDrag::GetFlavorData(drag, item, quad, bytes.data(), &length, 0) || length < 0 || length > size)
        return {};
    bytes.resize(size_t(length));
    return bytes;
}

// Tests only whether the type is offered. ReadData can still come back empty afterwards, for
// instance when the data exceeds the limit.
bool HasData(XInternalDragReference* drag, unsigned long item, uint32_t type)
{
    if (!drag)
        return XScrap::TestScrap(type);
    uint32_t flags = 0;
    return XDrag::GetFlavorFlags(drag, item, Vireo::QuadChar(type), &flags) == kXDragNoErr;
}

// Where a drop lands, in layout coordinates: the item's drop bounds when
// they have a size, else the pointer.
Vireo::CoordRect DropBounds(XInternalDragReference& drag, unsigned long item)
{
    Vireo::CoordRect bounds;
    if (XDrag::GetDragItemDropBounds(&drag, item, bounds) == kXDragNoErr && bounds.width > 0 && bounds.height > 0)
        return bounds;
    Vireo::CoordPoint mouse;
    XDrag::GetDragMouse(&drag, &mouse, nullptr);
    // The zero size tells callers that this is a pointer position and not the item's bounds;
    // ExecuteCommand relies on the difference.
    return { mouse.x, mouse.y, 0, 0 };
}

// The picture of the clipboard or the drag, PNG before JPEG, then a
// picture file the drag names; empty without one.
Vireo::DBBinaryData Picture(XInternalDragReference* drag, unsigned long item)
{
    Vireo::DBBinaryData picture;
    // The order sets the preference: the first type that yields bytes wins and the other is not
    // read.
    for (uint32_t type : { kScrapTypePNG, kScrapTypeJPEG }) {
        const std::string bytes = ReadData(drag, item, type);
        if (bytes.empty())
            continue;
        picture.SetStream(Vireo::DBBinaryData::Type(Vireo::QuadChar(type)), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return picture;
    }
    if (!drag)
        return picture;
    const std::string url = ReadData(drag, item, kScrapTypeFileURL);
    const std::string path = url.empty() ? std::string() : Vireo::UniversalPath::PathOfFileURL(url);
    Vireo::CoordRect bounds;
    // The bounds are thrown away here, since LAY_PastePict measures the picture again.
    if (path.empty() || LAY_ReadPictureFile(path, picture, bounds))
        return Vireo::DBBinaryData();
    return picture;
}

// Text of the drag's item: UTF-16 before 8-bit text; false without either.
bool DraggedText(XInternalDragReference& drag, unsigned long item, Vireo::unistring& text)
{
    if (const std::string utf16 = ReadData(&drag, item, XScrap::kType_utxt); !utf16.empty()) {
        // Halving the byte count drops an odd last byte, so 7 bytes give 3 units. The bytes are
        // copied as they are, in the machine's own byte order.
        std::u16string units(utf16.size() / 2, u'\0');
        std::memcpy(units.data(), utf16.data(), units.size() * 2);
        text = Vireo::unistring(std::move(units));
        return true;
    }
    const std::string bytes = ReadData(&drag, item, XScrap::kType_TEXT);
    if (bytes.empty())
        return false;
    text = Vireo::EightBitText::Decode(bytes);
    return true;
}

}

// Answers from the offered types without reading any data, so a true result doesn't promise that
// the paste will succeed.
bool LAY_CanPaste(XInternalDragReference* drag, unsigned long item)
{
    for (uint32_t type : { kScrapTypeLayoutXML, kScrapTypePNG, kScrapTypeJPEG, XScrap::kType_utxt, XScrap::kType_TEXT })
        if (HasData(drag, item, type))
            return true;
    // Whether a dropped file is a picture is known once it is read.
    return drag && HasData(drag, item, kScrapTypeFileURL);
}

// Pastes in two passes: the objects are first renumbered inside the pasted layout, then cloned
// into the window's layout. Either all of them arrive or none stay.
bool LAY_PasteObjects(TNDocWindow& window, XInternalDragReference* drag, unsigned long item)
{
    const auto& layout = window.GetLayout();
    SelectionViewManager* selection = window.GetSelectionViewManager();
    if (!layout || !selection)
        return false;
    const std::string xml = ReadData(drag, item, kScrapTypeLayoutXML);
    const bool layoutDrag = drag && HasData(drag, item, kScrapTypeLayoutDrag);
    LAY_Deselect(window, true, true);
    Vireo::TNLayout pasted;
    if (xml.empty() || Vireo::TNLayoutXML::Read(xml, pasted))
        return false;
    const Vireo::LayoutObjectStore& source = pasted.GetObjectStore();
    Vireo::CoordRect enclosing;
    for (LO::Key key : source.GetTopLevelObjects())
        enclosing = enclosing.Union(ToCoord(source.GetObject(key)->GetBounds()));
    if (source.Count() == 0)
        return false;
    // Pasting again without moving cascades; a drop goes where it lands.
    Vireo::CoordRect moved = enclosing;
    if (drag) {
        const Vireo::CoordRect at = DropBounds(*drag, item);
        if (!LAY_FitRectInLayout(window, moved, { at.left, at.top }, false, true, !layoutDrag))
            return false;
    } else {
        const Vireo::CoordPoint cascade = selection->GetCascadingPasteOffset(enclosing);
        moved.Offset(cascade.x, cascade.y);
        if (!LAY_FitRectInLayout(window, moved, { moved.left, moved.top }, false, false, true))
            return false;
    }
    // One whole-number offset is used for all the objects, which keeps their distances to each
    // other. Rounding down also holds for negative moves, so -2.5 becomes -3.
    const int dx = int(std::floor(moved.left - enclosing.left)), dy = int(std::floor(moved.top - enclosing.top));

    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // The pasted objects take keys the layout has not used.
    std::map<LO::Key, LO::Key> keys;
    // The map from old to new keys is completed before any object is copied, because an object can
    // refer to a container or label that comes later in the list.
    LO::Key next = store.GetNextKey();
    for (size_t i = 0; i < source.Count(); ++i)
        keys[source.GetObjectAt(i).GetKey()] = next++;
    std::vector<Vireo::LayoutObjectStore::Placed> rekeyed;
    for (size_t i = 0; i < source.Count(); ++i) {
        const LO& original = source.GetObjectAt(i);
        const auto container = keys.find(original.GetContainer());
        std::unique_ptr<LO> copy = original.Clone();
        // A label that came along stays the field's label; no other object
        // of this layout is.
        if (auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(copy.get())) {
            const auto label = keys.find(field->GetLabelKey());
            field->SetLabelKey(label == keys.end() ? LO::kNoObjectKey : label->second);
        }
        // A container that was not copied along has no entry in the map, so its former child is
        // pasted at the top level.
        rekeyed.push_back({ std::move(copy), keys[original.GetKey()],
            container == keys.end() ? LO::kNoObjectKey : container->second });
    }
    Vireo::LayoutObjectStore& incoming = pasted.GetObjectStore();
    // After this the pasted store holds the renumbered objects, and the containers read from it
    // below are in the new numbering.
    if (incoming.AdoptAll(std::move(rekeyed)))
        return false;
    std::set<LO::Key> added;
    Vireo::LayoutObjectUniqueName names(store);
    bool failed = false;
    for (size_t i = 0; i < incoming.Count() && !failed; ++i) {
        const LO& original = incoming.GetObjectAt(i);
        std::unique_ptr<LO> copy = original.Clone();
        Vireo::XRect b = copy->GetBounds();
        b = { int16_t(b.top + dy), int16_t(b.left + dx), int16_t(b.bottom + dy), int16_t(b.right + dx) };
        copy->SetBounds(b);
        // A copy of a locked object arrives unlocked, and the selected state is dropped because
        // the selection is set anew at the end.
        copy->SetFlags(copy->GetFlags() & ~uint32_t(LO::kLocked | LO::kSelected));
        // Names are made unique against the receiving layout, which may already contain the
        // original.
        copy->SetName(names.MakeName(copy->GetName(), true, false));
        LO::Key key = LO::kNoObjectKey;
        failed = store.AddObject(std::move(copy), original.GetContainer(), &key) || !key;
        if (!failed)
            added.insert(key);
    }
    // A popover button opens its own pasted popover.
    for (LO::Key key : added)
        if (auto* button = dynamic_cast<Vireo::ButtonLayoutObject*>(store.GetObject(key)); button && button->GetPopoverKey()) {
            // Only label keys were translated in the first pass, so the button still holds the
            // popover's old key and the map applies. If the popover did not come along, the button
            // is left without one.
            const auto popover = keys.find(button->GetPopoverKey());
            button->SetPopoverKey(popover == keys.end() ? LO::kNoObjectKey : popover->second);
        }
    // Takes back the objects added before the failure. Each key is looked up first, so one that
    // has already left the store is skipped.
    if (failed) {
        for (LO::Key key : added)
            if (store.GetObject(key))
                store.RemoveObject(key);
        LayoutCommands::FinishCommand(window);
        return false;
    }
    // Labels dragged from another layout fit their text again.
    if (layoutDrag)
        for (LO::Key key : added) {
            auto* text = dynamic_cast<Vireo::TextLayoutObject*>(store.GetObject(key));
            double width = 0;
            if (!text || !CalculateTextLabelWidth(window, *text, width))
                continue;
            Vireo::XRect b = text->GetBounds();
            // For justification 3 the right edge stays and the left one moves; otherwise it is the
            // other way round. With bounds from 100 to 150 and a width of 30, the text then runs
            // from 120 to 150 or from 100 to 130.
            if (TextObjectUpdater(*layout, *text).GetJustification() == 3)
                b.left = int16_t(b.right - width);
            else
                b.right = int16_t(b.left + width);
            store.SetBounds(key, b);
        }
    std::set<LO::Key> roots;
    // Popovers are pasted but not selected, although they are top-level objects. Contained objects
    // are left out as well, so reparenting moves only the outermost ones.
    for (LO::Key key : added)
        if (const LO* object = store.GetObject(key); object && object->IsTopLevelObject() && object->GetKind() != LO::kPopover)
            roots.insert(key);
    selection->SetSelection(roots);
    selection->ReparentSelection();
    LayoutCommands::FinishCommand(window);
    return !added.empty();
}

bool LAY_PasteText(TNDocWindow& window, XInternalDragReference* drag, unsigned long item)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    LAY_Deselect(window, true, true);
    Vireo::unistring text;
    if (!(drag ? DraggedText(*drag, item, text) : XScrap::GetText(text)) || text.empty())
        return false;
    text.ReduceCRLFtoCR();
    // Must come after CRLF was reduced. The other way round, each CRLF would turn into two returns
    // and leave an empty line between the lines.
    text.ReplaceAll(u"\n", u"\r");
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    // A drop grows from where it lands; a paste is centred on the last press.
    const Vireo::CoordRect dropped = drag ? DropBounds(*drag, item) : Vireo::CoordRect {};
    const Vireo::CoordPoint anchor = drag ? Vireo::CoordPoint { dropped.left, dropped.top }
        : selection ? selection->GetLastMouseDown() : Vireo::CoordPoint {};

    auto object = std::make_unique<Vireo::TextLayoutObject>();
    TSelectionAttrs attrs;
    // The 1 by 1 rectangle is a placeholder. The attributes have to be in the object before the
    // updater measures the text, and RecalcBounds then supplies the real size.
    LAY_InitObject(window, LO::kText, { 0, 0, 1, 1 }, *object, attrs);
    object->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    TextObjectUpdater updater(*layout, *object);
    updater.SetText(text);
    updater.RecalcBounds(true, false, false);
    updater.SaveTextData();
    Vireo::CoordRect rect = ToCoord(object->GetBounds());
    if (!LAY_FitRectInLayout(window, rect, anchor, !drag, true, true))
        return false;
    return LAY_AddNewObjectToHierachy(window, std::move(object), rect) != LO::kNoObjectKey;
}

// Adds 5 to the measured text and rounds up, so 41.3 gives 47. For an empty text the result is
// false and width is left untouched.
bool CalculateTextLabelWidth(TNDocWindow& window, Vireo::TextLayoutObject& text, double& width)
{
    const auto& layout = window.GetLayout();
    if (!layout || text.GetText().empty())
        return false;
    width = std::ceil(TextObjectUpdater(*layout, text).GetTextWidth() + 5);
    return true;
}

// Yields the picture's size in units of 72 to the inch, each direction by its own resolution: 300
// pixels at 144 dpi become 150. A picture without usable dimensions is an error, and rect is then
// unchanged.
Vireo::Error GetPictBounds(const Vireo::DBBinaryData& picture, Vireo::CoordRect& rect)
{
    constexpr int16_t kNoPicture = 734;
    double width = 0, height = 0, h = 72, v = 72;
    picture.GetImageDimensions(width, height);
    if (picture.GetDPI(h, v)) {
        if (h != 72 && h > 0)
            width = width * 72 / h;
        if (v != 72 && v > 0)
            height = height * 72 / v;
    }
    if (width <= 0 || height <= 0)
        return Vireo::Error(kNoPicture);
    rect = { 0, 0, std::round(width), std::round(height) };
    return {};
}

// Loads a picture file and measures it. On any error the caller's picture and bounds keep their
// values, since the file is read into a local object that is moved out at the end.
Vireo::Error LAY_ReadPictureFile(const std::string& path, Vireo::DBBinaryData& picture, Vireo::CoordRect& bounds)
{
    constexpr int16_t kNoPicture = 734;
    std::error_code ec;
    const std::filesystem::path file(path);
    // The error_code forms report problems without throwing. Size and file type are settled before
    // the contents are loaded, which keeps folders, empty files and oversized files out.
    const bool regular = !path.empty() && std::filesystem::is_regular_file(std::filesystem::status(file, ec)) && !ec;
    const uintmax_t size = regular ? std::filesystem::file_size(file, ec) : 0;
    if (!regular || ec || size == 0 || size > uintmax_t(kMaxPastedBytes))
        return Vireo::Error(kNoPicture);
    Vireo::DBBinaryData read;
    if (Vireo::Error e = read.LoadFromFile(file.string(), false))
        return e;
    if (Vireo::Error e = GetPictBounds(read, bounds))
        return e;
    picture = std::move(read);
    return {};
}

Vireo::Error LAY_PastePict(TNDocWindow& window, const Vireo::DBBinaryData& picture, XInternalDragReference* drag,
    unsigned long item)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    Vireo::CoordRect rect;
    // The picture is measured before the selection is cleared, so one that can't be measured
    // leaves the selection alone.
    if (Vireo::Error e = GetPictBounds(picture, rect))
        return e;
    LAY_Deselect(window, true, true);
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    const Vireo::CoordRect dropped = drag ? DropBounds(*drag, item) : Vireo::CoordRect {};
    const Vireo::CoordPoint anchor = drag ? Vireo::CoordPoint { dropped.left, dropped.top }
        : selection ? selection->GetLastMouseDown() : Vireo::CoordPoint {};
    if (!LAY_FitRectInLayout(window, rect, anchor, !drag, true, true))
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // Whole numbers here mean that the bounds stored for the object match the rectangle that was
    // fitted.
    SnapRect(rect);
    auto graphic = std::make_unique<Vireo::GraphicLayoutObject>();
    TSelectionAttrs attrs;
    LAY_InitObject(window, LO::kGraphic, rect, *graphic, attrs);
    graphic->SetPicture(picture);
    return LAY_AddNewObjectToHierachy(window, std::move(graphic), rect) != LO::kNoObjectKey ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

// Keeps the bare drag pointer without owning it, so the drag must still exist when the command
// executes. A null drag makes the command take the clipboard.
LMU_DropItemsCommand::LMU_DropItemsCommand(TNDocWindow& window, XInternalDragReference* drag, unsigned long item,
    Vireo::UndoOperations operation)
    : LMU_Command(window, operation, Vireo::kSnapshotPlain, true, true), m_drag(drag), m_item(item)
{
}

// Runs the drop through the window's command manager instead of changing the layout directly, so
// that it is carried out as a command under the given undo operation.
Vireo::Error LMU_DropItemsCommand::DropItems(TNDocWindow& window, XInternalDragReference* drag, unsigned long item,
    Vireo::UndoOperations operation)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_DropItemsCommand>(window, drag, item, operation));
}

Vireo::Error LMU_DropItemsCommand::ExecuteCommand()
{
    TNDocWindow& window = GetWindow();
    SelectionViewManager* selection = window.GetSelectionViewManager();
    // The window's own selection dragged onto its layout is copied there.
    if (m_drag && selection && selection->IsSystemDragging()) {
        // Without drop bounds the copy keeps its place under the pointer.
        const Vireo::CoordRect at = DropBounds(*m_drag, m_item);
        const Vireo::CoordRect from = selection->GetSelectionBoundingRect(false);
        const Vireo::CoordPoint& start = selection->GetMoveStartPoint();
        // With drop bounds the offset is the distance from the selection's old corner, so 100 to
        // 150 moves by 50. Without them it is how far the pointer has travelled since the move
        // started.
        const Vireo::CoordPoint offset = at.width > 0 ? Vireo::CoordPoint { std::round(at.left - from.left), std::round(at.top - from.top) }
                                                      : Vireo::CoordPoint { std::round(at.left - start.x), std::round(at.top - start.y) };
        return LayoutCommands::DuplicateSelection(window, &offset) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
    }
    // The presence of layout XML settles the choice. If it can't be read or placed, the command is
    // cancelled and does not go on to a picture or text.
    if (HasData(m_drag, m_item, kScrapTypeLayoutXML))
        return LAY_PasteObjects(window, m_drag, m_item) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
    if (const Vireo::DBBinaryData picture = Picture(m_drag, m_item); !picture.IsEmpty())
        return LAY_PastePict(window, picture, m_drag, m_item);
    return LAY_PasteText(window, m_drag, m_item) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
