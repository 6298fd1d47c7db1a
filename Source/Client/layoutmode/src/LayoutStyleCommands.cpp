#include "layoutmode/LayoutCommands.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LMU_PasteObjectStyleCommand.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/TextObjectUpdater.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/ObjectStyle.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <vector>

namespace {

using LO = Vireo::LayoutObject;

constexpr unsigned int kCopyStyle = 51407, kPasteStyle = 51408, kRevertLocalStyles = 51409, kDefaultStyle = 51420;
constexpr int16_t kLockedObjectsSkipped = 3312;

struct CopiedObjectStyle {
    bool hasStyle = false;
    Vireo::ObjectStyle style;
    void Clear() { *this = {}; }
    void Copy(const Vireo::ObjectStyle& from)
    {
        style = from;
        hasStyle = true;
    }
};

CopiedObjectStyle& CopiedStyle()
{
    static CopiedObjectStyle copied;
    return copied;
}

// A button bar's first segment's style, for the segments of the bars the
// style is pasted into.
CopiedObjectStyle& SubObjectCopiedStyle()
{
    static CopiedObjectStyle copied;
    return copied;
}

bool IsSegment(const LO& object)
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(&object);
    return button && button->IsSegment();
}

// The selected objects the style commands act on: not groups, tab
// controls or slide panels.
std::vector<LO*> StyleTargets(const Vireo::LayoutObjectStore& store)
{
    std::vector<LO*> targets;
    for (LO* object : store.GetAllObjects()) {
        const uint8_t kind = object->GetKind();
        if (object->HasFlag(LO::kSelected) && kind != LO::kGroup && kind != LO::kTabControl && kind != LO::kSlidePanel)
            targets.push_back(object);
    }
    return targets;
}

// Drops the values set on the object, or with named also its named style.
void ResetStyle(Vireo::LayoutObjectStore& store, LO& object, bool named)
{
    Vireo::ObjectStyle& style = object.GetStyle();
    if (style.local.IsEmpty() && (!named || style.styleName.empty()))
        return;
    style.local = {};
    if (named)
        style.styleName.clear();
    store.MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
}

// A button bar's segments go with it.
void ResetWithSegments(Vireo::LayoutObjectStore& store, LO& object, bool named)
{
    ResetStyle(store, object, named);
    if (object.GetKind() != LO::kSegmentedBar)
        return;
    for (LO::Key key : store.GetChildren(object.GetKey()))
        if (LO* segment = store.GetObject(key))
            ResetStyle(store, *segment, named);
}

// What the default style reaches: every selected object but a slide
// panel, a lone segment through its bar, each object once.
std::vector<LO*> DefaultStyleTargets(const Vireo::LayoutObjectStore& store)
{
    std::vector<LO*> targets;
    for (LO* object : store.GetAllObjects()) {
        if (!object->HasFlag(LO::kSelected) || object->GetKind() == LO::kSlidePanel)
            continue;
        LO* target = object;
        if (IsSegment(*object)) {
            LO* bar = object->GetContainerObject();
            if (!bar || bar->HasFlag(LO::kSelected))
                continue;
            target = bar;
        }
        if (std::find(targets.begin(), targets.end(), target) == targets.end())
            targets.push_back(target);
    }
    return targets;
}

bool HasOwnValues(const LO& object, bool named)
{
    return !object.GetStyle().local.IsEmpty() || (named && !object.GetStyle().styleName.empty());
}

// Whether one of the objects, or a segment of a bar among them, has values
// of its own (or with named a named style).
bool AnyStyleToReset(const Vireo::LayoutObjectStore& store, const std::vector<LO*>& objects, bool named)
{
    for (const LO* object : objects) {
        if (HasOwnValues(*object, named))
            return true;
        if (object->GetKind() == LO::kSegmentedBar)
            for (LO::Key key : store.GetChildren(object->GetKey()))
                if (const LO* segment = store.GetObject(key); segment && HasOwnValues(*segment, named))
                    return true;
    }
    return false;
}

std::vector<LO*> SelectedObjects(const Vireo::LayoutObjectStore& store)
{
    std::vector<LO*> selected;
    for (LO* object : store.GetAllObjects())
        if (object->HasFlag(LO::kSelected))
            selected.push_back(object);
    return selected;
}

}

bool LayoutCommands::HasCopiedStyle() { return CopiedStyle().hasStyle; }

Vireo::Error LayoutCommands::RevertLocalStyles(TNDocWindow& window, bool)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(1);
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (LO* object : SelectedObjects(store))
        ResetWithSegments(store, *object, false);
    FinishCommand(window);
    return {};
}

Vireo::Error LayoutCommands::ApplyDefaultStyle(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(1);
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (LO* object : DefaultStyleTargets(store))
        ResetWithSegments(store, *object, true);
    FinishCommand(window);
    return {};
}

bool LayoutCommands::IsStyleCommandEnabled(TNDocWindow& window, unsigned int id)
{
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess || window.GetSelectedPartIndex() >= 0)
        return false;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const size_t selected = store.GetSelectedCount();
    if (id == kCopyStyle)
        return selected == 1;
    if (id == kRevertLocalStyles)
        return AnyStyleToReset(store, SelectedObjects(store), false);
    if (id == kDefaultStyle)
        return AnyStyleToReset(store, DefaultStyleTargets(store), true);
    return id == kPasteStyle && selected > 0 && HasCopiedStyle();
}

Vireo::Error LayoutCommands::CopyObjectStyle(TNDocWindow& window, SelectionViewManager*)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(1);
    CopiedStyle().Clear();
    SubObjectCopiedStyle().Clear();
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    std::vector<LO*> found = StyleTargets(store);
    // A bar selected with its segments stands for them.
    bool barsAndSegments = !found.empty();
    LO* bar = nullptr;
    for (LO* object : found) {
        barsAndSegments = barsAndSegments && (object->GetKind() == LO::kSegmentedBar || IsSegment(*object));
        if (!bar && object->GetKind() == LO::kSegmentedBar)
            bar = object;
    }
    if (found.size() != 1 && !barsAndSegments)
        return {};
    LO* source = barsAndSegments && bar ? bar : found.front();
    CopiedStyle().Copy(source->GetStyle());
    if (source->GetKind() == LO::kSegmentedBar) {
        const std::vector<LO::Key> segments = store.GetChildren(source->GetKey());
        if (const LO* first = segments.empty() ? nullptr : store.GetObject(segments.front()))
            SubObjectCopiedStyle().Copy(first->GetStyle());
    }
    return {};
}

void LayoutCommands::DoPasteObjectStyle(LO& object, TNDocWindow& window, SelectionViewManager* manager)
{
    const auto& layout = window.GetLayout();
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const bool segment = IsSegment(object);
    if (segment && !SubObjectCopiedStyle().hasStyle)
        return;
    if (object.GetKind() == LO::kSegmentedBar && SubObjectCopiedStyle().hasStyle)
        for (LO::Key key : store.GetChildren(object.GetKey()))
            if (LO* child = store.GetObject(key); child && IsSegment(*child))
                DoPasteObjectStyle(*child, window, manager);
    object.GetStyle() = segment ? SubObjectCopiedStyle().style : CopiedStyle().style;
    store.MarkChanged(object.GetKey(), Vireo::LayoutObjectStore::kChangedStyle);
    // A text takes the size its text needs in the new style.
    if (object.GetKind() == LO::kText) {
        TextObjectUpdater updater(*layout, object);
        updater.RecalcBounds(true, false, false);
        updater.SaveTextData();
    }
}

Vireo::Error LayoutCommands::PasteObjectStyle(TNDocWindow& window, SelectionViewManager* manager)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(1);
    if (!HasCopiedStyle())
        return {};
    bool skipped = false;
    for (LO* object : StyleTargets(layout->GetObjectStore())) {
        if (IsSegment(*object))
            continue;
        if (object->HasFlag(LO::kLocked)) {
            skipped = true;
            continue;
        }
        DoPasteObjectStyle(*object, window, manager);
    }
    if (skipped)
        TNError::HandleError(TNError(Vireo::Error(kLockedObjectsSkipped)));
    FinishCommand(window);
    return {};
}
