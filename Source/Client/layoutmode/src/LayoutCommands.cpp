#include "layoutmode/LayoutCommands.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/LMU_DeleteSelectionCommand.h"
#include "layoutmode/LMU_DuplicateSelectionCommand.h"
#include "layoutmode/SelectionViewManager.h"

#include "Trellis/ActiveObjectBase.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <map>
#include <set>
#include <string>

namespace {

using Key = Vireo::LayoutObject::Key;
using Kind = Vireo::LayoutObject::Kind;

constexpr unsigned int kDuplicate = 49182, kClear = 57632, kSelectAll = 57642;
constexpr int16_t kDeleteFilledPanels = 3417;
// The farthest a layout reaches in either direction.
constexpr int kLayoutLimit = 32000;

bool IsPanel(const Vireo::LayoutObject& object)
{
    return object.GetKind() == Kind::kTabPanel || object.GetKind() == Kind::kSlidePanel;
}

bool IsPanelContainer(const Vireo::LayoutObject& object)
{
    return object.GetKind() == Kind::kTabControl || object.GetKind() == Kind::kSlideControl;
}

bool HasSelectedAncestor(const Vireo::LayoutObject& object, const std::set<Key>& selected)
{
    for (const Vireo::LayoutObject* c = object.GetContainerObject(); c; c = c->GetContainerObject())
        if (selected.count(c->GetKey()))
            return true;
    return false;
}

// The outermost selected objects in drawing order; a selected panel stands
// for its control. Popovers are never taken on their own.
std::vector<Key> OutermostSelection(const Vireo::LayoutObjectStore& store, const std::set<Key>& selection)
{
    std::set<Key> selected;
    for (Key key : selection) {
        const Vireo::LayoutObject* object = store.GetObject(key);
        if (!object || object->GetKind() == Kind::kPopover)
            continue;
        const Vireo::LayoutObject* control = IsPanel(*object) ? object->GetContainerObject() : nullptr;
        selected.insert(control ? control->GetKey() : key);
    }
    std::vector<Key> outermost;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (selected.count(object.GetKey()) && !HasSelectedAncestor(object, selected))
            outermost.push_back(object.GetKey());
    }
    return outermost;
}

// The name, or with a number after it that no other object has: a copy of
// "Name 2" is "Name 3".
Vireo::unistring UniqueName(const Vireo::LayoutObjectStore& store, const Vireo::unistring& name)
{
    if (name.empty() || store.IsObjectNameUnique(name))
        return name;
    std::string base = name.ToUTF8();
    const size_t digits = base.find_last_not_of("0123456789");
    if (digits != std::string::npos && digits + 1 < base.size() && base[digits] == ' ' && digits > 0)
        base.resize(digits);
    for (int n = 2;; ++n) {
        const Vireo::unistring candidate = Vireo::unistring::FromUTF8(base + " " + std::to_string(n));
        if (store.IsObjectNameUnique(candidate))
            return candidate;
    }
}

bool Offset(Vireo::XRect& r, int dx, int dy)
{
    const int top = r.top + dy, left = r.left + dx, bottom = r.bottom + dy, right = r.right + dx;
    for (int v : { top, left, bottom, right })
        if (v < -kLayoutLimit || v > kLayoutLimit)
            return false;
    r = { int16_t(top), int16_t(left), int16_t(bottom), int16_t(right) };
    return true;
}

// Copies source and everything inside it into container, moved by the
// offset; copies maps each source key to its copy. False when a copy
// would leave the layout or cannot be added.
bool CopyTree(Vireo::LayoutObjectStore& store, Key source, Key container, int dx, int dy, std::map<Key, Key>& copies)
{
    const Vireo::LayoutObject* original = store.GetObject(source);
    if (!original)
        return false;
    Vireo::XRect bounds = original->GetBounds();
    if (!Offset(bounds, dx, dy))
        return false;
    Key copy = Vireo::LayoutObject::kNoObjectKey;
    if (store.CloneObject(source, container, UniqueName(store, original->GetName()), &copy))
        return false;
    copies[source] = copy;
    store.SetBounds(copy, bounds);
    const uint32_t flags = store.GetObject(copy)->GetFlags();
    store.SetFlags(copy, flags & ~uint32_t(Vireo::LayoutObject::kSelected | Vireo::LayoutObject::kLocked));
    for (Key child : store.GetChildren(source))
        if (!copies.count(child) && !CopyTree(store, child, copy, dx, dy, copies))
            return false;
    // A popover button's popover goes with it.
    auto* button = dynamic_cast<Vireo::ButtonLayoutObject*>(store.GetObject(copy));
    if (!button || !button->GetPopoverKey())
        return true;
    const Vireo::LayoutObject* popover = store.GetObject(button->GetPopoverKey());
    if (!popover)
        return true;
    if (!copies.count(popover->GetKey())
        && !CopyTree(store, popover->GetKey(), popover->GetContainer(), dx, dy, copies))
        return false;
    button->SetPopoverKey(copies[popover->GetKey()]);
    return true;
}

bool PanelsHoldObjects(const Vireo::LayoutObjectStore& store, Key control)
{
    for (Key panel : store.GetChildren(control)) {
        const Vireo::LayoutObject* object = store.GetObject(panel);
        if (object && !object->HasFlag(Vireo::LayoutObject::kLocked) && !store.GetChildren(panel).empty())
            return true;
    }
    return false;
}

}

void LayoutCommands::FinishCommand(TNDocWindow& window)
{
    window.MarkLayoutViewForRebuild();
    if (SelectionViewManager* selection = window.GetSelectionViewManager())
        selection->UpdateKnobs();
}

bool LayoutCommands::IsEditCommandEnabled(TNDocWindow& window, unsigned int id)
{
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess)
        return false;
    if (id == kSelectAll)
        return true;
    if (id >= GuideViewManager::kGlobalGuide && id <= GuideViewManager::kRemoveGuide) {
        bool checked = false;
        GuideViewManager* guides = window.GetGuideViewManager();
        return guides && guides->IsCommandEnabled(id, checked);
    }
    if (id != kDuplicate && id != kClear)
        return false;
    SelectionViewManager* selection = window.GetSelectionViewManager();
    if (!selection)
        return false;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (Key key : selection->GetSelectedKeys())
        if (const Vireo::LayoutObject* object = store.GetObject(key); object && object->GetKind() != Kind::kPopover)
            return true;
    return false;
}

void LayoutCommands::Handle(TNDocWindow& window, unsigned int id)
{
    // Edits need the layout open for editing.
    if (window.OpenLayout(true))
        return;
    switch (id) {
    case GuideViewManager::kGlobalGuide:
    case GuideViewManager::kLockGuide:
    case GuideViewManager::kRemoveGuide:
        if (GuideViewManager* guides = window.GetGuideViewManager())
            guides->HandleCommand(id);
        return;
    case kDuplicate:
        LMU_DuplicateSelectionCommand::DuplicateSelection(window);
        return;
    case kClear:
        LMU_DeleteSelectionCommand::DeleteSelection(window, true);
        return;
    case kSelectAll:
        if (SelectionViewManager* selection = window.GetSelectionViewManager())
            selection->SelectAll();
        return;
    default:
        return;
    }
}

bool LayoutCommands::DuplicateSelection(TNDocWindow& window, const Vireo::CoordPoint* offset)
{
    if (Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject(); active && active->ExitNonDataEntry())
        return false;
    SelectionViewManager* selection = window.GetSelectionViewManager();
    const auto& layout = window.GetLayout();
    if (!selection || !layout)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const std::vector<Key> sources = OutermostSelection(store, selection->GetSelectedKeys());
    if (sources.empty()) {
        FinishCommand(window);
        return false;
    }
    const Vireo::CoordRect rect = selection->GetSelectionBoundingRect();
    const Vireo::CoordPoint d = offset ? *offset : selection->GetCascadingDuplicateOffset(rect);
    const int dx = int(std::lround(d.x)), dy = int(std::lround(d.y));
    std::map<Key, Key> copies;
    std::set<Key> copiedRoots;
    bool fits = true;
    for (Key source : sources) {
        if (copies.count(source))
            continue;
        const Vireo::LayoutObject* object = store.GetObject(source);
        if (!object || !CopyTree(store, source, object->GetContainer(), dx, dy, copies)) {
            fits = false;
            break;
        }
        copiedRoots.insert(copies[source]);
    }
    if (!fits) {
        // Nothing of a duplicate that leaves the layout stays.
        for (const auto& [source, copy] : copies)
            if (store.GetObject(copy))
                store.RemoveObject(copy);
        FinishCommand(window);
        return false;
    }
    selection->UpdateCascadingDuplicateLastSelection(rect);
    selection->SetSelection(copiedRoots);
    FinishCommand(window);
    return true;
}

void LayoutCommands::DeleteObjectsInList(const std::vector<Key>& keys, TNDocWindow& window, bool force)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (Key key : keys) {
        const Vireo::LayoutObject* object = store.GetObject(key);
        if (!object || (!force && object->HasFlag(Vireo::LayoutObject::kLocked)))
            continue;
        Key gone = key;
        // A panel does not stand alone: its control goes with it.
        if (IsPanel(*object) && object->GetContainerObject())
            gone = object->GetContainer();
        Key popover = Vireo::LayoutObject::kNoObjectKey;
        if (const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(object))
            popover = button->GetPopoverKey();
        store.RemoveObject(gone);
        if (popover && store.GetObject(popover))
            store.RemoveObject(popover);
    }
}

bool LayoutCommands::DeleteSelection(TNDocWindow& window, bool confirm)
{
    SelectionViewManager* selection = window.GetSelectionViewManager();
    const auto& layout = window.GetLayout();
    if (!selection || !layout)
        return false;
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    const std::vector<Key> keys = OutermostSelection(store, selection->GetSelectedKeys());
    if (confirm) {
        for (Key key : keys) {
            const Vireo::LayoutObject* object = store.GetObject(key);
            if (object && IsPanelContainer(*object) && PanelsHoldObjects(store, key)) {
                if (TNError::ConfirmAlert(TNError(Vireo::Error(kDeleteFilledPanels))) != 1) {
                    FinishCommand(window);
                    return false;
                }
                break;
            }
        }
    }
    // The kept ones stay selected.
    std::set<Key> kept;
    for (Key key : keys)
        if (const Vireo::LayoutObject* object = store.GetObject(key); object && object->HasFlag(Vireo::LayoutObject::kLocked))
            kept.insert(key);
    selection->SetSelection(kept);
    const size_t before = store.Count();
    DeleteObjectsInList(keys, window, false);
    FinishCommand(window);
    return store.Count() != before;
}
