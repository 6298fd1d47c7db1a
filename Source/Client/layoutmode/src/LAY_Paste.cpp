#include "layoutmode/LAY_Paste.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_NewObject.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TSelectionAttrs.h"
#include "layoutmode/TextObjectUpdater.h"
#include "text/XScrap.h"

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
#include <map>
#include <set>
#include <string>

namespace {

using LO = Vireo::LayoutObject;

Vireo::CoordRect ToCoord(const Vireo::XRect& r)
{
    return { double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top) };
}

// The picture on the clipboard, PNG before JPEG; empty without one.
Vireo::DBBinaryData ScrapPicture()
{
    Vireo::DBBinaryData picture;
    for (uint32_t type : { kScrapTypePNG, kScrapTypeJPEG }) {
        const std::string bytes = XScrap::GetScrapBytes(type);
        if (bytes.empty())
            continue;
        const Vireo::QuadChar quad(char(type >> 24), char(type >> 16), char(type >> 8), char(type));
        picture.SetStream(Vireo::DBBinaryData::Type(quad), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        break;
    }
    return picture;
}

}

bool LAY_CanPaste()
{
    return XScrap::TestScrap(kScrapTypeLayoutXML) || XScrap::TestScrap(kScrapTypePNG)
        || XScrap::TestScrap(kScrapTypeJPEG) || XScrap::TestScrap(XScrap::kType_utxt)
        || XScrap::TestScrap(XScrap::kType_TEXT);
}

bool LAY_PasteObjects(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    SelectionViewManager* selection = window.GetSelectionViewManager();
    if (!layout || !selection)
        return false;
    const std::string xml = XScrap::GetScrapBytes(kScrapTypeLayoutXML);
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
    // Pasting again without moving cascades.
    Vireo::CoordRect moved = enclosing;
    const Vireo::CoordPoint cascade = selection->GetCascadingPasteOffset(enclosing);
    moved.Offset(cascade.x, cascade.y);
    if (!LAY_FitRectInLayout(window, moved, { moved.left, moved.top }, false, false, true))
        return false;
    const int dx = int(std::floor(moved.left - enclosing.left)), dy = int(std::floor(moved.top - enclosing.top));

    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // The pasted objects take keys the layout has not used.
    std::map<LO::Key, LO::Key> keys;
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
        rekeyed.push_back({ std::move(copy), keys[original.GetKey()],
            container == keys.end() ? LO::kNoObjectKey : container->second });
    }
    Vireo::LayoutObjectStore& incoming = pasted.GetObjectStore();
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
        copy->SetFlags(copy->GetFlags() & ~uint32_t(LO::kLocked | LO::kSelected));
        copy->SetName(names.MakeName(copy->GetName(), true, false));
        LO::Key key = LO::kNoObjectKey;
        failed = store.AddObject(std::move(copy), original.GetContainer(), &key) || !key;
        if (!failed)
            added.insert(key);
    }
    // A popover button opens its own pasted popover.
    for (LO::Key key : added)
        if (auto* button = dynamic_cast<Vireo::ButtonLayoutObject*>(store.GetObject(key)); button && button->GetPopoverKey()) {
            const auto popover = keys.find(button->GetPopoverKey());
            button->SetPopoverKey(popover == keys.end() ? LO::kNoObjectKey : popover->second);
        }
    if (failed) {
        for (LO::Key key : added)
            if (store.GetObject(key))
                store.RemoveObject(key);
        LayoutCommands::FinishCommand(window);
        return false;
    }
    std::set<LO::Key> roots;
    for (LO::Key key : added)
        if (const LO* object = store.GetObject(key); object && object->IsTopLevelObject() && object->GetKind() != LO::kPopover)
            roots.insert(key);
    selection->SetSelection(roots);
    selection->ReparentSelection();
    LayoutCommands::FinishCommand(window);
    return !added.empty();
}

bool LAY_PasteText(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    LAY_Deselect(window, true, true);
    Vireo::unistring text;
    if (!XScrap::GetText(text) || text.empty())
        return false;
    text.ReduceCRLFtoCR();
    text.ReplaceAll(u"\n", u"\r");
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    const Vireo::CoordPoint anchor = selection ? selection->GetLastMouseDown() : Vireo::CoordPoint {};

    auto object = std::make_unique<Vireo::TextLayoutObject>();
    TSelectionAttrs attrs;
    LAY_InitObject(window, LO::kText, { 0, 0, 1, 1 }, *object, attrs);
    object->GetBaseExtendedAttrs() = attrs.GetExtendedAttrs();
    TextObjectUpdater updater(*layout, *object);
    updater.SetText(text);
    updater.RecalcBounds(true, false, false);
    updater.SaveTextData();
    Vireo::CoordRect rect = ToCoord(object->GetBounds());
    if (!LAY_FitRectInLayout(window, rect, anchor, true, true, true))
        return false;
    return LAY_AddNewObjectToHierachy(window, std::move(object), rect) != LO::kNoObjectKey;
}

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

Vireo::Error LAY_PastePict(TNDocWindow& window, const Vireo::DBBinaryData& picture)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(1);
    Vireo::CoordRect rect;
    if (Vireo::Error e = GetPictBounds(picture, rect))
        return e;
    LAY_Deselect(window, true, true);
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    const Vireo::CoordPoint anchor = selection ? selection->GetLastMouseDown() : Vireo::CoordPoint {};
    if (!LAY_FitRectInLayout(window, rect, anchor, true, true, true))
        return Vireo::Error(1);
    SnapRect(rect);
    auto graphic = std::make_unique<Vireo::GraphicLayoutObject>();
    TSelectionAttrs attrs;
    LAY_InitObject(window, LO::kGraphic, rect, *graphic, attrs);
    graphic->SetPicture(picture);
    return LAY_AddNewObjectToHierachy(window, std::move(graphic), rect) != LO::kNoObjectKey ? Vireo::Error() : Vireo::Error(1);
}

LMU_DropItemsCommand::LMU_DropItemsCommand(TNDocWindow& window)
    : LMU_Command(window, Vireo::kUndoInsert, Vireo::kSnapshotPlain, true, true)
{
}

Vireo::Error LMU_DropItemsCommand::DropItems(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_DropItemsCommand>(window));
}

Vireo::Error LMU_DropItemsCommand::ExecuteCommand()
{
    if (XScrap::TestScrap(kScrapTypeLayoutXML))
        return LAY_PasteObjects(GetWindow()) ? Vireo::Error() : Vireo::Error(1);
    if (const Vireo::DBBinaryData picture = ScrapPicture(); !picture.IsEmpty())
        return LAY_PastePict(GetWindow(), picture);
    return LAY_PasteText(GetWindow()) ? Vireo::Error() : Vireo::Error(1);
}
