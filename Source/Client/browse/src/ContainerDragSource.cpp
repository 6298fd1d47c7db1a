/*
 * Drags container content out of a window in two ways. DragOut offers the active field's value:
 * PrepareDragData declares the flavours, for streams as promises without bytes, and
 * SupplyDraggedFlavor delivers one on request by reading the field again. DragOutContent works
 * from content it is given, so AddContentFlavors puts the bytes in at the start. sSource is set
 * only while DragOut's loop runs; it names the field being dragged and keeps a second DragOut from
 * starting inside the first.
 */
#include "browse/ContainerDragSource.h"

#include "docwindow/ContainerData.h"
#include "browse/NovaDropTargetSupport.h"
#include "cocoa/XDrag.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TopLevelViewMac.h"

#include "DesignSurface/ContainerImageView.h"
#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/IEvent.h"
#include "Lattice/IImage.h"
#include "Lattice/ViewsImage.h"
#include "Stratum/DBBinaryData.h"
#include "Stratum/DBData.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNFileUser.h"
#include "text/XGraphicsTextEmulation.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Vireo::DBBinaryData;
using Vireo::QuadChar;

constexpr QuadChar kList { 'L', 'I', 'S', 'T' }, kJPEG { 'J', 'P', 'E', 'G' }, kGIF { 'G', 'I', 'F', 'f' },
    kUtxt { 'u', 't', 'x', 't' }, kText { 'T', 'E', 'X', 'T' }, kFilePath { 'F', 'P', 't', 'h' },
    kMP3Request { 'M', 'P', 'G', '3' }, kMP3 { 'M', 'P', '3', ' ' }, kMain { 'm', 'a', 'i', 'n' },
    kMAIN { 'M', 'A', 'I', 'N' };

// The field a running drag left: a record of the drag, never a pointer into it.
struct Source {
    const Vireo::TNWindowModel* window;
    uint32_t key;
    int16_t repetition;
};
std::optional<Source> sSource;

// Streams that stay with the value: where it is kept and how it is sealed.
bool IsOffered(const DBBinaryData::StreamType& type)
{
    const QuadChar t = DBBinaryData::Quad(type);
    return t != QuadChar('R', 'E', 'M', 'O') && t != QuadChar('E', 'N', 'C', 'R');
}

// Runs the drag loop with the picture of the view's content (of the view
// without one) under the pointer, where it lay when the drag began.
void RunDrag(TopLevelViewMac& root, LayoutObjectView& view, XInternalDragReference& drag, const IMouseDragEvent* event,
    double scale)
{
    IViewReference keep(&root);
    auto* container = dynamic_cast<ContainerLayoutObjectView*>(&view);
    IView* shown = container && container->GetContentView() ? static_cast<IView*>(container->GetContentView()) : &view;
    const Vireo::CoordRect frame = shown->ConvertRectToView(shown->GetBounds(), &view);
    const Vireo::CoordPoint start = event ? event->downLocation : Vireo::CoordPoint {};
    // A scale of zero or less counts as 1, as it would otherwise leave the picture without a size.
    scale = scale > 0 ? scale : 1;
    XGraphicsTextEmulation text;
    drag.SetDragImage(CreateImageFromViews({ shown }, view, frame, scale, NovaDropTargetSupport::kDragImageAlpha, &text));
    // The offset runs from the pressed point to the picture's corner, in scaled units: a left edge
    // at 20, a press at 32 and a scale of 2 give -24.
    root.BeginDragForView(&view, nullptr, drag, { (frame.left - start.x) * scale, (frame.top - start.y) * scale },
        { frame.width * scale, frame.height * scale });
    // The picture is needed only for the loop, while the drag object lives on in the caller.
    drag.SetDragImage(nullptr);
}

void AddText(XInternalDragReference& drag, const Vireo::unistring& text)
{
    const std::u16string& units = text.str();
    // Lengths are in bytes, so five UTF-16 units count as 10. No terminator is included, unlike in
    // the file path flavour.
    drag.AddDragItemFlavor(1, kUtxt, units.data(), long(units.size() * 2), 0);
    const std::string utf8 = text.ToUTF8();
    drag.AddDragItemFlavor(1, kText, utf8.data(), long(utf8.size()), 0);
}

}

bool ContainerDragSource::PrepareDragData(XInternalDragReference& drag, Vireo::DBData& value)
{
    ContainerData container(value, nullptr);
    if (container.GetKind() == ContainerData::kKind_Empty)
        return false;
    const DBBinaryData& binary = value.GetBinary();
    if (binary.GetStreamCount() > 0) {
        std::vector<QuadChar> types;
        for (const DBBinaryData::StreamType& t : binary.GetStreamOrder())
            if (IsOffered(t))
                types.push_back(DBBinaryData::Quad(t));
        bool jpegPromised = false;
        std::string list;
        for (QuadChar t : types) {
            // Null data makes this a promise: SupplyFlavor sets the bytes when the type is asked
            // for, so large streams aren't copied for a drag that comes to nothing.
            drag.AddDragItemFlavor(1, t, nullptr, 0, 0);
            jpegPromised = jpegPromised || t == kJPEG;
            // The list is the four characters of the types run together: JPEG and GIFf give the 8
            // bytes "JPEGGIFf".
            for (int i = 0; i < 4; ++i)
                list.push_back(char(t.At(i)));
        }
        // A picture can always be had as JPEG.
        if (!jpegPromised && std::find(types.begin(), types.end(), kGIF) != types.end())
            drag.AddDragItemFlavor(1, kJPEG, nullptr, 0, 0);
        // The type list goes last, as on the clipboard: the first flavour declares the drag's types.
        return drag.AddDragItemFlavor(1, kList, list.data(), long(list.size()), 0) == kXDragNoErr;
    }
    if (container.GetKind() == ContainerData::kKind_Text) {
        // Text goes in complete, in both encodings, so nothing is left to supply later.
        AddText(drag, value.GetText());
        return true;
    }
    if (container.GetType() == ContainerData::kContent_Picture)
        drag.AddDragItemFlavor(1, kJPEG, nullptr, 0, 0);
    std::u16string path = value.GetText().str();
    // The terminator is part of the flavour and counts in its length: a path of 10 units takes 22
    // bytes.
    path.push_back(u'\0');
    drag.AddDragItemFlavor(1, kFilePath, path.data(), long(path.size() * 2), 0);
    return true;
}

bool ContainerDragSource::SupplyFlavor(XInternalDragReference& drag, Vireo::DBData& value, QuadChar type,
    const std::string& base)
{
    ContainerData container(value, nullptr);
    const std::vector<uint8_t>* bytes = nullptr;
    DBBinaryData loaded;
    if (container.GetKind() == ContainerData::kKind_Reference) {
        // A file kept outside gives only its picture, read now.
        Vireo::UniversalPath path;
        // Both calls return non-zero on failure, and the order matters: the path must be resolved
        // before the picture can be loaded from it.
        if (type != kJPEG || container.GetAbsolutePath(base, path, ContainerData::kTestIfFileExists)
            || ContainerData::LoadFileIntoBinaryData(loaded, path.GetPath(), ContainerData::kInsertAsPicture, false,
                false, nullptr))
            return false;
        bytes = loaded.GetStream(DBBinaryData::Type(kJPEG));
    } else {
        const DBBinaryData& binary = value.GetBinary();
        QuadChar from = type == kMP3Request ? kMP3 : type;
        if (!IsOffered(DBBinaryData::Type(from)))
            return false;
        // A request for 'main' means the master stream whatever its type. 'MAIN' means it only
        // when the value has no stream of that very name.
        if (from == kMain || (from == kMAIN && !binary.HasStream(DBBinaryData::Type(kMAIN))))
            from = binary.GetMasterType();
        bytes = binary.GetStream(DBBinaryData::Type(from));
    }
    if (!bytes || bytes->empty())
        return false;
    // A copy, because FlipContainerData works on the bytes in place and the field's value must
    // keep its own.
    std::vector<uint8_t> data = *bytes;
    ContainerData::FlipContainerData(type, &data, false);
    // MP3 is asked for by the name receivers give it; the promise stands under the stream's.
    const QuadChar flavour = type == kMP3Request ? kMP3 : type;
    return drag.SetDragItemFlavorData(1, flavour, data.data(), long(data.size()), 0) == kXDragNoErr;
}

bool ContainerDragSource::SupplyDraggedFlavor(Vireo::TNWindowModel& model, XInternalDragReference& drag, QuadChar type)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    Vireo::ActiveObjectBase* active = window ? window->GetDataEntryModel().GetActiveObject() : nullptr;
    // Promises are kept only while DragOut runs; at other times there is no dragged field to read.
    if (!active || !sSource)
        return false;
    Vireo::DBData value = active->GetData();
    // The file's path goes along as the base from which a reference's own path is resolved.
    return SupplyFlavor(drag, value, type, window->GetFileUser().GetFile().GetPath().string());
}

bool ContainerDragSource::DragOut(Vireo::TNWindowModel& model, LayoutObjectView& view, const IMouseDragEvent* event)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    Vireo::ActiveObjectBase* active = window ? window->GetDataEntryModel().GetActiveObject() : nullptr;
    auto* root = dynamic_cast<TopLevelViewMac*>(view.GetRootView());
    if (!active || !root || sSource)
        return false;
    Vireo::DBData value = active->GetData();
    std::shared_ptr<XInternalDragReference> drag = root->CreateDragObjectForView(&view);
    if (!drag || !PrepareDragData(*drag, value)) {
        // The drag object may exist although the value had nothing to offer, and then it has to be
        // disposed of here.
        if (drag)
            XDrag::DisposeDrag(drag.get());
        return false;
    }
    // Set before the loop, because receivers ask for the promised flavours while it runs and
    // SupplyDraggedFlavor refuses without it. It must be reset afterwards, or later drags would be
    // turned away.
    sSource = Source { &model, active->GetObjectKey(), active->GetRepetition() };
    RunDrag(*root, view, *drag, event, window->GetDataEntryScaleFactor());
    sSource.reset();
    XDrag::DisposeDrag(drag.get());
    return true;
}

bool ContainerDragSource::AddContentFlavors(XInternalDragReference& drag, const Vireo::DBData& content)
{
    const DBBinaryData& binary = content.GetBinary();
    bool added = false;
    for (const DBBinaryData::StreamType& t : binary.GetStreamOrder()) {
        const std::vector<uint8_t>* bytes = binary.GetStream(t);
        if (!IsOffered(t) || !bytes)
            continue;
        // The call stands left of the || so that it runs for each offered stream; the other way
        // round, the first success would skip the rest. One added flavour is enough for true.
        added = drag.AddDragItemFlavor(1, DBBinaryData::Quad(t), bytes->data(), long(bytes->size()), 0) == kXDragNoErr
            || added;
    }
    return added;
}

bool ContainerDragSource::DragOutContent(Vireo::TNWindowModel&, LayoutObjectView& view, Vireo::DBData& content,
    const IMouseDragEvent* event)
{
    auto* root = dynamic_cast<TopLevelViewMac*>(view.GetRootView());
    if (!root)
        return false;
    std::shared_ptr<XInternalDragReference> drag = root->CreateDragObjectForView(&view);
    if (!drag)
        return false;
    // Without a single flavour there is nothing to drop, so the loop isn't started.
    if (!AddContentFlavors(*drag, content)) {
        XDrag::DisposeDrag(drag.get());
        return false;
    }
    RunDrag(*root, view, *drag, event, 1);
    XDrag::DisposeDrag(drag.get());
    return true;
}

bool ContainerDragSource::IsDraggingFrom(const Vireo::TNWindowModel& window, uint32_t key, int16_t repetition)
{
    // All three must match: the same field in another repetition or another window is not the
    // source. The window is compared by address only.
    return sSource && sSource->window == &window && sSource->key == key && sSource->repetition == repetition;
}
