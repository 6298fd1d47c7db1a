#include "layoutmode/LayoutCommands.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "app/AppUpdateCommand.h"
#include "app/MenuState.h"
#include "layoutmode/GuideViewManager.h"
#include "LAY_AlignSelection_EnvRec.h"
#include "LAY_DuplicateSelection.h"
#include "layoutmode/LAY_GroupSelection.h"
#include "layoutmode/LMU_LAY_GroupSelectionCommand.h"
#include "LMU_AlignDistributeCommand.h"
#include "LMU_FormattingCommand.h"
#include "LMU_LockSelectionCommand.h"
#include "LayoutObjectFormatter.h"
#include "LMU_ReorderSelectionCommand.h"
#include "LMU_ResizeSelectionCommand.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/LMU_DeleteSelectionCommand.h"
#include "LMU_DuplicateSelectionCommand.h"
#include "LMU_ApplyDefaultStyleCommand.h"
#include "LMU_PasteObjectStyleCommand.h"
#include "LMU_PasteObjectStyleStateCommand.h"
#include "LMU_RevertLocalStylesCommand.h"
#include "LMU_StyleChangeCommand.h"
#include "framework/XIndexedCmd.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LAY_Paste.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/SelectionViewManager.h"

#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/SegmentedBarLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutXML.h"
#include "text/XScrap.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using Key = Vireo::LayoutObject::Key;
using Kind = Vireo::LayoutObject::Kind;

constexpr uint32_t kNamedStyleGroup = 28;

// A style operation as one undo step; its error is shown.
void RunStyleCommand(TNDocWindow& window, LMU_StyleChangeCommand::Operation operation)
{
    if (Vireo::Error e = window.GetCommandManager().DoCommand(
            std::make_unique<LMU_StyleChangeCommand>(window, std::move(operation))))
        TNError::HandleError(TNError(e));
}
constexpr int16_t kDeleteFilledPanels = 3417;
// The farthest a layout reaches in either direction.
constexpr int kLayoutLimit = 32000;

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
        const Vireo::LayoutObject* control = LAY_IsPanel(*object) ? object->GetContainerObject() : nullptr;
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

// A tab or slide control is selected through its panel and stands for it.
Vireo::LayoutObject& StandIn(Vireo::LayoutObject& object)
{
    Vireo::LayoutObject* control = LAY_IsPanel(object) ? object.GetContainerObject() : nullptr;
    return control ? *control : object;
}

bool IsSegment(const Vireo::LayoutObject& object)
{
    const Vireo::LayoutObject* bar = object.GetContainerObject();
    return bar && bar->GetKind() == Kind::kSegmentedBar;
}

// What the arrange commands are enabled by.
struct SelectionCounts {
    size_t selected = 0;
    size_t topLevel = 0;
    size_t segments = 0;
    size_t ungroupedSegments = 0;
    size_t bars = 0;
    bool rotatable = false;
    bool unlocked = false;
    bool locked = false;
    bool popovers = false;
    bool groups = false;
};

// A field, text, graphic, shape, button or popover button, or a group
// holding one.
bool IsRotatable(const Vireo::LayoutObjectStore& store, const Vireo::LayoutObject& object)
{
    constexpr uint32_t kRotatableKinds = 0x44FE;
    if ((kRotatableKinds >> object.GetKind()) & 1)
        return true;
    if (object.GetKind() != Kind::kGroup)
        return false;
    for (Key child : store.GetChildren(object.GetKey()))
        if (IsRotatable(store, *store.GetObject(child)))
            return true;
    return false;
}

SelectionCounts CountSelection(const Vireo::LayoutObjectStore& store)
{
    SelectionCounts counts;
    for (size_t i = 0; i < store.Count(); ++i) {
        Vireo::LayoutObject& object = *store.GetObject(store.GetObjectAt(i).GetKey());
        if (!object.HasFlag(Vireo::LayoutObject::kSelected))
            continue;
        ++counts.selected;
        const bool grouped = object.GetOwningGroup() != nullptr;
        if (!grouped && !LAY_IsPanelContainer(object))
            ++counts.topLevel;
        if (IsSegment(object)) {
            ++counts.segments;
            counts.ungroupedSegments += grouped ? 0 : 1;
        }
        (StandIn(object).HasFlag(Vireo::LayoutObject::kLocked) ? counts.locked : counts.unlocked) = true;
        counts.popovers = counts.popovers || object.GetKind() == Kind::kPopover;
        counts.bars += object.GetKind() == Kind::kSegmentedBar ? 1 : 0;
        counts.rotatable = counts.rotatable || IsRotatable(store, object);
        counts.groups = counts.groups || object.GetKind() == Kind::kGroup;
    }
    return counts;
}

const std::pair<TAlignFlags, TAlignFlags> kAlignModes[] = {
    { kAlignLeading, kAlignNone }, { kAlignCentre, kAlignNone }, { kAlignTrailing, kAlignNone },
    { kAlignNone, kAlignLeading }, { kAlignNone, kAlignCentre }, { kAlignNone, kAlignTrailing },
    { kDistribute, kAlignNone }, { kAlignNone, kDistribute },
};

// Which sizes an object has: a line lying flat has no height.
void HasWidthOrHeight(const Vireo::LayoutObject& object, bool& hasWidth, bool& hasHeight)
{
    const bool line = object.GetKind() == Kind::kLine;
    hasWidth = !line || object.GetBounds().Width() != 0;
    hasHeight = !line || object.GetBounds().Height() != 0;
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
    if (id == cmd::kSelectAll)
        return true;
    if (id == cmd::kPaste)
        return window.GetSelectionViewManager() && LAY_FileCanTakeWrites(window) && LAY_CanPaste();
    if (id >= cmd::kGlobalGuide && id <= cmd::kRemoveGuide) {
        bool checked = false;
        GuideViewManager* guides = window.GetGuideViewManager();
        return guides && guides->IsCommandEnabled(id, checked);
    }
    if (id != cmd::kDuplicate && id != cmd::kClear && id != cmd::kCopy && id != cmd::kCut)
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
    if (IsArrangeCommand(id) && !IsArrangeEnabled(window, id))
        return;
    if (XIndexedCmd_IsIndexed(id) && XIndexedCmd_Group(id) == kNamedStyleGroup) {
        window.GetCommandManager().DoCommand(std::make_unique<LMU_StyleChangeCommand>(
            window, [id](TNDocWindow& w) { return ApplyStyleToSelection(w, id); }));
        return;
    }
    switch (id) {
    case cmd::kGroup:
    case cmd::kUngroup:
        LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(window, id == cmd::kGroup, true);
        return;
    case cmd::kLock:
    case cmd::kUnlock:
        LMU_LockSelectionCommand::LockSelection(window, id == cmd::kLock);
        return;
    case cmd::kRotate:
        LMU_FormattingCommand::FormatSelection(window, LayoutObjectFormatter::kRotate, true, nullptr, true);
        return;
    case cmd::kSendBackward:
    case cmd::kBringForward:
    case cmd::kSendToBack:
    case cmd::kBringToFront:
        LMU_ReorderSelectionCommand::ReorderSelection(window, id);
        return;
    case cmd::kGlobalGuide:
    case cmd::kLockGuide:
    case cmd::kRemoveGuide:
        if (GuideViewManager* guides = window.GetGuideViewManager())
            guides->HandleCommand(id);
        return;
    case cmd::kDuplicate:
        LMU_DuplicateSelectionCommand::DuplicateSelection(window);
        return;
    case cmd::kPaste:
        if (IsEditCommandEnabled(window, id))
            LMU_DropItemsCommand::DropItems(window);
        return;
    case cmd::kCopyStyle:
    case cmd::kCopyState:
        if (!IsStyleCommandEnabled(window, id))
            return;
        if (Vireo::Error e = CopyObjectStyle(window,
                id == cmd::kCopyState ? window.GetSelectionViewManager() : nullptr))
            TNError::HandleError(TNError(e));
        return;
    case cmd::kPasteStyle:
    case cmd::kPasteState: {
        if (!IsStyleCommandEnabled(window, id))
            return;
        // The edited text keeps its own undo step.
        Vireo::Error e;
        if (window.GetSelectionPropMgr().IsEditingText())
            e = id == cmd::kPasteState ? PasteObjectStyleState(window) : PasteObjectStyle(window);
        else
            e = id == cmd::kPasteState ? LMU_PasteObjectStyleStateCommand::PasteObjectStyleState(window)
                                       : LMU_PasteObjectStyleCommand::PasteObjectStyle(window);
        if (e)
            TNError::HandleError(TNError(e));
        return;
    }
    case cmd::kRevertStyle:
        if (IsStyleCommandEnabled(window, id))
            LMU_RevertLocalStylesCommand::RevertLocalStyles(window);
        return;
    case cmd::kDefaultStyle:
        if (IsStyleCommandEnabled(window, id))
            LMU_ApplyDefaultStyleCommand::ApplyDefaultStyle(window);
        return;
    case cmd::kClear:
        LMU_DeleteSelectionCommand::DeleteSelection(window, true);
        return;
    case cmd::kDeleteStyle:
        if (IsStyleCommandEnabled(window, id))
            RunStyleCommand(window, [](TNDocWindow& w) { return DeleteStyle(w, std::string(), Vireo::TNStyle::kUnknown); });
        return;
    case cmd::kRedefineStyle:
        if (IsStyleCommandEnabled(window, id))
            RunStyleCommand(window, [](TNDocWindow& w) { return RedefineStyle(w); });
        return;
    case cmd::kRevertTheme:
        if (IsStyleCommandEnabled(window, id))
            RunStyleCommand(window, [](TNDocWindow& w) { return RevertTheme(w); });
        return;
    case cmd::kSaveTheme:
        if (IsStyleCommandEnabled(window, id)) {
            SaveTheme(window);
            FinishCommand(window);
        }
        return;
    case cmd::kExportGraphic:
    case cmd::kExportGraphicFill:
        if (Vireo::Error e = id == cmd::kExportGraphic ? ExportGraphic(window) : ExportGraphicFill(window))
            TNError::HandleError(TNError(e));
        return;
    case cmd::kCopy:
        if (IsEditCommandEnabled(window, id))
            CopySelection(window);
        return;
    case cmd::kCut:
        // The objects are on the clipboard, so a filled panel goes unasked.
        if (IsEditCommandEnabled(window, id) && CopySelection(window, true))
            LMU_DeleteSelectionCommand::DeleteSelection(window, false);
        return;
    case cmd::kSelectAll:
        if (SelectionViewManager* selection = window.GetSelectionViewManager())
            selection->SelectAll();
        return;
    default:
        if (id >= cmd::kLeftEdges && id <= cmd::kDistributeVertically)
            LMU_AlignDistributeCommand::AlignDistribute(window, id);
        else if (id >= cmd::kSmallestWidth && id <= cmd::kLargestWidthAndHeight)
            LMU_ResizeSelectionCommand::ResizeSelection(window, id);
        return;
    }
}

bool LayoutCommands::DuplicateSelection(TNDocWindow& window, const Vireo::CoordPoint* offset)
{
    return LAY_DuplicateSelection(window, offset);
}

bool LayoutCommands::CopySelection(TNDocWindow& window, bool cut)
{
    SelectionViewManager* selection = window.GetSelectionViewManager();
    Vireo::CoordRect covered;
    const std::string xml = selection ? GetSelectionAsLayoutXML(window, covered) : std::string();
    if (xml.empty())
        return false;
    if (!XScrap::Clear() || !XScrap::PutScrap(kScrapTypeLayoutXML, xml.data(), int64_t(xml.size())))
        return false;
    selection->SetCopySelectionPoint(covered, !cut);
    return true;
}

std::string LayoutCommands::GetSelectionAsLayoutXML(TNDocWindow& window, Vireo::CoordRect& covered)
{
    SelectionViewManager* selection = window.GetSelectionViewManager();
    const auto& layout = window.GetLayout();
    if (!selection || !layout)
        return {};
    const Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    std::set<Key> copied;
    std::vector<Key> pending = OutermostSelection(store, selection->GetSelectedKeys());
    if (pending.empty())
        return {};
    while (!pending.empty()) {
        const Key key = pending.back();
        pending.pop_back();
        const Vireo::LayoutObject* object = store.GetObject(key);
        if (!object || !copied.insert(key).second)
            continue;
        for (Key child : store.GetChildren(key))
            pending.push_back(child);
        if (const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(object); button && button->GetPopoverKey())
            pending.push_back(button->GetPopoverKey());
    }
    // Bounds are layout coordinates, so an object whose container stays
    // behind lies on the copied layout itself.
    std::vector<Vireo::LayoutObjectStore::Placed> placed;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (!copied.count(object.GetKey()))
            continue;
        const Key container = copied.count(object.GetContainer()) ? object.GetContainer() : Vireo::LayoutObject::kNoObjectKey;
        placed.push_back({ object.Clone(), object.GetKey(), container });
    }
    Vireo::TNLayout clip;
    if (clip.GetObjectStore().AdoptAll(std::move(placed)))
        return {};
    covered = {};
    for (Key key : clip.GetObjectStore().GetTopLevelObjects()) {
        const Vireo::XRect& b = clip.GetObjectStore().GetObject(key)->GetBounds();
        covered = covered.Union({ double(b.left), double(b.top), double(b.Width()), double(b.Height()) });
    }
    return Vireo::TNLayoutXML::Write(clip);
}

namespace {

void MarkDeleted(Vireo::LayoutObjectStore& store, Vireo::LayoutObject& object)
{
    store.SetFlags(object.GetKey(), object.GetFlags() | Vireo::LayoutObject::kDeleted);
}

std::vector<Key> SelectedSegmentsOf(const Vireo::LayoutObjectStore& store, Key bar)
{
    std::vector<Key> selected;
    for (Key segment : store.GetChildren(bar))
        if (const Vireo::LayoutObject* o = store.GetObject(segment); o->IsSelected() && !o->IsDeleted())
            selected.push_back(segment);
    return selected;
}

// A segment of a bar that stays: the bar no longer shows it as active,
// and when none of its segments is left selected a neighbour is.
void LeaveBar(Vireo::LayoutObjectStore& store, const Vireo::LayoutObject& segment)
{
    auto* bar = dynamic_cast<Vireo::SegmentedBarLayoutObject*>(segment.GetContainerObject());
    if (!bar || bar->IsDeleted())
        return;
    const std::vector<Key> segments = store.GetChildren(bar->GetKey());
    const auto at = std::find(segments.begin(), segments.end(), segment.GetKey());
    const size_t i = at == segments.end() ? 0 : size_t(at - segments.begin());
    // The active segment counts places as they are once the marked
    // segments are gone.
    const int16_t place = int16_t(std::count_if(segments.begin(), segments.begin() + i,
        [&store](Key k) { return !store.GetObject(k)->IsDeleted(); }));
    if (at != segments.end() && bar->GetActiveSegment() == place)
        bar->SetActiveSegment(-1);
    else if (at != segments.end() && bar->GetActiveSegment() > place)
        bar->SetActiveSegment(int16_t(bar->GetActiveSegment() - 1));
    if (!SelectedSegmentsOf(store, bar->GetKey()).empty())
        return;
    if (i + 1 == segments.size() && i == 0)
        return;
    for (size_t j = i + 1 == segments.size() ? i - 1 : i + 1;; --j) {
        if (Vireo::LayoutObject* next = store.GetObject(segments[j]); next && !next->IsDeleted()) {
            store.SetFlags(next->GetKey(), next->GetFlags() | Vireo::LayoutObject::kSelected);
            return;
        }
        if (j == 0)
            return;
    }
}

}

void LayoutCommands::DeleteObjectsInList(const std::vector<Key>& keys, TNDocWindow& window, bool force)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    for (Key key : keys) {
        Vireo::LayoutObject* object = store.GetObject(key);
        if (!object || (!force && object->HasFlag(Vireo::LayoutObject::kLocked)))
            continue;
        const uint8_t kind = object->GetKind();
        if (kind == Kind::kSegmentedBar) {
            const std::vector<Key> segments = store.GetChildren(key);
            const std::vector<Key> selected = SelectedSegmentsOf(store, key);
            // Some of its segments chosen: only those go.
            if (!selected.empty() && selected.size() < segments.size()) {
                DeleteObjectsInList(selected, window, true);
                continue;
            }
            MarkDeleted(store, *object);
            DeleteObjectsInList(segments, window, true);
            continue;
        }
        MarkDeleted(store, *object);
        if (IsSegment(*object))
            LeaveBar(store, *object);
        Vireo::LayoutObject* contents = object;
        // A panel does not stand alone: its control goes with it, and the
        // popovers of buttons on its other panels too.
        if (LAY_IsPanel(*object) && object->GetContainerObject()) {
            contents = object->GetContainerObject();
            MarkDeleted(store, *contents);
        } else if (kind == Kind::kField) {
            // The new-field attributes may copy this field.
            window.GetSelectionPropMgr().GetSelectionAttrs().SetFieldObject(std::make_unique<Vireo::FieldLayoutObject>());
        } else if (const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(object);
                   kind == Kind::kPopoverButton && button) {
            contents = store.GetObject(button->GetPopoverKey());
            if (contents)
                MarkDeleted(store, *contents);
        }
        if (!contents)
            continue;
        // Popover buttons inside go with their popovers.
        std::vector<Key> buttons;
        std::vector<Key> pending = store.GetChildren(contents->GetKey());
        while (!pending.empty()) {
            const Key inside = pending.back();
            pending.pop_back();
            if (store.GetObject(inside)->GetKind() == Kind::kPopoverButton)
                buttons.push_back(inside);
            for (Key child : store.GetChildren(inside))
                pending.push_back(child);
        }
        DeleteObjectsInList(buttons, window, true);
    }
}

bool LayoutCommands::DeleteSelection(TNDocWindow& window, bool confirm)
{
    SelectionViewManager* selection = window.GetSelectionViewManager();
    const auto& layout = window.GetLayout();
    if (!selection || !layout)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    // A selected segment is deleted through its bar, which takes only its
    // selected segments.
    std::vector<Key> keys;
    for (Key key : OutermostSelection(store, selection->GetSelectedKeys())) {
        const Vireo::LayoutObject* object = store.GetObject(key);
        const Key bar = IsSegment(*object) ? object->GetContainer() : key;
        if (std::find(keys.begin(), keys.end(), bar) == keys.end())
            keys.push_back(bar);
    }
    if (confirm) {
        for (Key key : keys) {
            const Vireo::LayoutObject* object = store.GetObject(key);
            if (object && LAY_IsPanelContainer(*object) && PanelsHoldObjects(store, key)) {
                if (TNError::ConfirmAlert(TNError(Vireo::Error(kDeleteFilledPanels))) != 1) {
                    FinishCommand(window);
                    return false;
                }
                break;
            }
        }
    }
    const size_t before = store.Count();
    DeleteObjectsInList(keys, window, false);
    store.PurgeDeleted(true);
    // What stays selected: locked objects, a segment beside a deleted one.
    selection->SelectionRestored();
    selection->UpdateKnobs();
    window.GetSelectionPropMgr().AnalyzeSelection(false);
    FinishCommand(window);
    return store.Count() != before;
}

bool LayoutCommands::IsArrangeCommand(unsigned int id)
{
    return (id >= cmd::kGroup && id <= cmd::kUnlock) || id == cmd::kRotate
        || (id >= cmd::kSendBackward && id <= cmd::kBringToFront)
        || (id >= cmd::kLeftEdges && id <= cmd::kLargestWidthAndHeight);
}

bool LayoutCommands::IsArrangeEnabled(TNDocWindow& window, unsigned int id)
{
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetLayoutAccess() != Vireo::TNLayout::kFullAccess
        || window.GetUserMode() != Vireo::DataEntryView::kLayoutMode || MENU::gCurMenuKind != 3
        || IsUserSelectionWhileScriptRunning())
        return false;
    const SelectionCounts counts = CountSelection(layout->GetObjectStore());
    if (id == cmd::kGroup)
        return !counts.popovers && LAY_CanGroupSelection(window);
    if (id == cmd::kUngroup)
        return counts.groups;
    if (id == cmd::kLock)
        return counts.unlocked;
    if (id == cmd::kUnlock)
        return counts.locked;
    if (id == cmd::kRotate)
        return counts.rotatable && counts.topLevel != counts.segments + counts.bars;
    if (id >= cmd::kSendBackward && id <= cmd::kBringToFront)
        return counts.selected > counts.segments;
    if (id >= cmd::kLeftEdges && id <= cmd::kLargestWidthAndHeight)
        return counts.topLevel - std::min(counts.topLevel, counts.ungroupedSegments) > 1;
    return false;
}

bool LayoutCommands::HitDetect(const Vireo::LayoutObject& a, const Vireo::LayoutObject& b)
{
    if (&a == &b)
        return false;
    const Vireo::XRect& r = a.GetBounds();
    const Vireo::XRect& s = b.GetBounds();
    if (r.left < s.right && r.top < s.bottom && s.left < r.right && s.top < r.bottom)
        return true;
    // Objects without area, such as lines, lying inside the other.
    if (s.left >= r.left && s.top >= r.top && s.right < r.right && s.bottom < r.bottom)
        return true;
    return r.left >= s.left && r.top >= s.top && s.right > r.right && s.bottom > r.bottom;
}

bool LayoutCommands::SwithSelectedObject(Vireo::LayoutObjectStore& store, const std::set<Key>& selected, Key key,
    unsigned int id)
{
    const Vireo::LayoutObject* object = store.GetObject(key);
    if (!object)
        return false;
    // Later in the container's list is further in front.
    const std::vector<Key> siblings = store.GetChildren(object->GetContainer());
    const size_t at = size_t(std::find(siblings.begin(), siblings.end(), key) - siblings.begin());
    const auto hits = [&](size_t i) { return HitDetect(*object, *store.GetObject(siblings[i])); };
    Key target = Vireo::LayoutObject::kNoObjectKey;
    bool before = true, stopAtSelected = true;
    switch (id) {
    case cmd::kSendBackward:
        if (at == 0)
            return false;
        target = siblings[at - 1];
        for (size_t i = at; i-- > 0;)
            if (hits(i)) {
                target = siblings[i];
                break;
            }
        break;
    case cmd::kBringForward:
        if (at + 1 >= siblings.size())
            return false;
        target = siblings[at + 1];
        for (size_t i = at + 1; i < siblings.size(); ++i)
            if (hits(i)) {
                target = siblings[i];
                break;
            }
        before = false;
        break;
    case cmd::kSendToBack:
        target = siblings.front();
        stopAtSelected = false;
        break;
    case cmd::kBringToFront:
        target = siblings.back();
        before = false;
        stopAtSelected = false;
        break;
    default:
        return false;
    }
    if (target == key || (stopAtSelected && selected.count(target)))
        return false;
    return store.Reorder(key, target, before);
}

bool LayoutCommands::ReorderSelection(TNDocWindow& window, unsigned int id)
{
    SelectionViewManager* selection = window.GetSelectionViewManager();
    const auto& layout = window.GetLayout();
    if (!selection || !layout)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    std::vector<Key> objects = OutermostSelection(store, selection->GetSelectedKeys());
    const std::set<Key> selected(objects.begin(), objects.end());
    // Visited so that the selected objects keep their order among themselves.
    if (id == cmd::kBringForward || id == cmd::kSendToBack)
        std::reverse(objects.begin(), objects.end());
    bool changed = false;
    for (Key key : objects)
        changed = SwithSelectedObject(store, selected, key, id) || changed;
    FinishCommand(window);
    return changed;
}

bool LayoutCommands::LockSelection(TNDocWindow& window, bool lock)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    bool changed = false;
    for (const Vireo::LayoutObject* selected : store.GetAllObjects()) {
        if (!selected->HasFlag(Vireo::LayoutObject::kSelected))
            continue;
        Vireo::LayoutObject& object = StandIn(*store.GetObject(selected->GetKey()));
        const uint32_t flags = object.GetFlags();
        const uint32_t now = lock ? flags | Vireo::LayoutObject::kLocked : flags & ~uint32_t(Vireo::LayoutObject::kLocked);
        if (now == flags)
            continue;
        store.SetFlags(object.GetKey(), now);
        changed = true;
    }
    FinishCommand(window);
    return changed;
}

bool LayoutCommands::AlignDistribute(TNDocWindow& window, unsigned int id)
{
    if (id < cmd::kLeftEdges || id > cmd::kDistributeVertically)
        return false;
    const auto [horizontal, vertical] = kAlignModes[id - cmd::kLeftEdges];
    const bool moved = horizontal == kDistribute || vertical == kDistribute
        ? LAY_DistributeSelection(window, horizontal, vertical)
        : LAY_AlignSelection(window, horizontal, vertical);
    FinishCommand(window);
    return moved;
}

bool LayoutCommands::ResizeSelection(TNDocWindow& window, unsigned int id)
{
    const auto& layout = window.GetLayout();
    if (!layout || id < cmd::kSmallestWidth || id > cmd::kLargestWidthAndHeight)
        return false;
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    std::vector<Vireo::LayoutObject*> selected;
    for (Vireo::LayoutObject* object : store.GetAllObjects())
        if (object->HasFlag(Vireo::LayoutObject::kSelected))
            selected.push_back(object);
    if (selected.size() < 2)
        return false;
    const unsigned int which = (id - cmd::kSmallestWidth) % 3;
    const bool largest = id >= cmd::kSmallestWidth + 3;
    const bool changeWidth = which != 1, changeHeight = which != 0;
    int refWidth = largest ? 0 : kLayoutLimit, refHeight = largest ? 0 : kLayoutLimit;
    for (Vireo::LayoutObject* object : selected) {
        const Vireo::LayoutObject& measured = IsSegment(*object) ? *object->GetContainerObject() : *object;
        if (measured.GetOwningGroup())
            continue;
        bool hasWidth = false, hasHeight = false;
        HasWidthOrHeight(measured, hasWidth, hasHeight);
        const int w = std::abs(measured.GetBounds().Width()), h = std::abs(measured.GetBounds().Height());
        if (changeWidth && hasWidth)
            refWidth = largest ? std::max(refWidth, w) : std::min(refWidth, w);
        if (changeHeight && hasHeight)
            refHeight = largest ? std::max(refHeight, h) : std::min(refHeight, h);
    }
    bool changed = false;
    for (Vireo::LayoutObject* object : selected) {
        if (object->HasFlag(Vireo::LayoutObject::kLocked) || object->GetOwningGroup())
            continue;
        bool hasWidth = false, hasHeight = false;
        HasWidthOrHeight(*object, hasWidth, hasHeight);
        const Vireo::XRect& b = object->GetBounds();
        const int w = changeWidth && hasWidth ? refWidth : b.Width();
        int h = changeHeight && hasHeight ? refHeight : b.Height();
        // A text keeps the height its text takes.
        if (object->GetKind() == Kind::kText && changeHeight)
            h = std::max(h, b.Height());
        const Vireo::XRect r { b.top, b.left, int16_t(std::min(b.top + h, kLayoutLimit)),
            int16_t(std::min(b.left + w, kLayoutLimit)) };
        if (r == b)
            continue;
        store.SetBounds(object->GetKey(), r);
        changed = true;
    }
    FinishCommand(window);
    return changed;
}
