/*
 * Groups the selected objects or dissolves the selected groups. Two visitors choose the objects:
 * the grouping one gathers them in its own list and gives up when they lie in different
 * containers, while the ungrouping one lets the store return the matches and notes locked groups.
 * Both operations clear the selection before they move objects between containers and set a new
 * one at the end. The check that tells whether grouping is possible uses the same collection as
 * the command.
 */
#include "layoutmode/LAY_GroupSelection.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"
#include "LAY_DuplicateSelection.h"
#include "layoutmode/LayoutSelection.h"
#include "layoutmode/SelectionViewManager.h"

#include "Trellis/GroupLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <set>
#include <vector>
#include "Stratum/DBError.h"

namespace {

using Key = Vireo::LayoutObject::Key;
using Kind = Vireo::LayoutObject::Kind;

constexpr int16_t kLockedGroup = 3312;
constexpr int16_t kUngroupButton = 3416;
constexpr int16_t kUngroupHidden = 4804;
constexpr uint32_t kAttributeBits = 0xF0000000;
// Each pair holds two of the four attribute bits: 28 and 30 in the first, 29 and 31 in the second.
constexpr uint32_t kAttributePairs[] = { 0x50000000, 0xA0000000 };

// The selected objects of one container, a panel standing for its control;
// empty when the selection spans containers.
std::vector<const Vireo::LayoutObject*> CollectGroupable(const Vireo::LayoutObjectStore& store)
{
    // The visitor refuses every object it is shown, so the list returned by GetObjects is of no
    // use; the result is what it collected.
    GroupSelectionVisitor visitor;
    store.GetObjects(visitor);
    return visitor.GetCollected();
}

Vireo::Error Fail(int16_t code, bool show)
{
    if (show)
        TNError::HandleError(TNError(Vireo::Error(code)));
    return Vireo::Error(code);
}

Vireo::Error Group(TNDocWindow& window, Vireo::LayoutObjectStore& store, bool showErrors, Key* newGroup)
{
    if (store.GetSelectedCount() == 0)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    const std::vector<const Vireo::LayoutObject*> collected = CollectGroupable(store);
    // The count above was not zero, so an empty list here means that the selection could not be
    // reduced to objects of one container.
    if (collected.empty())
        return Fail(kCannotGroup, showErrors);
    // A group alone is not grouped again.
    if (collected.size() == 1 && collected.front()->GetKind() == Kind::kGroup)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    const Vireo::LayoutObject& last = *collected.back();
    Vireo::XRect r = last.GetBounds();
    uint32_t attributes = last.GetFlags() & kAttributeBits;
    bool lacks[2] = { false, false };
    bool locked = false;
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        const Vireo::LayoutObject& object = **it;
        const Vireo::XRect& b = object.GetBounds();
        // The group's bounds are the union of its members': top 10, left 10, bottom 50, right 50
        // with 30, 40, 90, 80 gives 10, 10, 90, 80.
        r = { std::min(r.top, b.top), std::min(r.left, b.left), std::max(r.bottom, b.bottom), std::max(r.right, b.right) };
        attributes |= object.GetFlags() & kAttributeBits;
        for (int i = 0; i < 2; ++i)
            lacks[i] = lacks[i] || !(object.GetFlags() & kAttributePairs[i]);
        locked = locked || object.HasFlag(Vireo::LayoutObject::kLocked);
    }
    // When some member has neither bit of a pair but another has one, the group gets both. Members
    // with 0x10000000 and 0 give 0x50000000; the second pair stays clear because no member has a
    // bit of it.
    for (int i = 0; i < 2; ++i)
        if (lacks[i] && (attributes & kAttributePairs[i]))
            attributes |= kAttributePairs[i];
    // The members' views drop their selection while they are still on their own.
    SelectionViewManager* selection = window.GetSelectionViewManager();
    if (selection)
        selection->SetSelection({});
    auto group = std::make_unique<Vireo::GroupLayoutObject>();
    group->SetBounds(r);
    // One locked member is enough to lock the group.
    group->SetFlags(attributes | (locked ? uint32_t(Vireo::LayoutObject::kLocked) : 0));
    Key key = Vireo::LayoutObject::kNoObjectKey;
    if (Vireo::Error e = store.AddObject(std::move(group), last.GetContainer(), &key))
        return e;
    // The group takes its place next to the last member while the two are still in the same
    // container, so this must come before the members move in.
    store.Reorder(key, last.GetKey(), true);
    for (const Vireo::LayoutObject* object : collected)
        store.MoveToContainer(object->GetKey(), key);
    if (newGroup)
        *newGroup = key;
    // Without a view manager the flag is set directly, so the new group ends up selected either
    // way.
    if (selection)
        selection->SetSelection({ key });
    else
        store.SetFlags(key, store.GetObject(key)->GetFlags() | Vireo::LayoutObject::kSelected);
    return {};
}

Vireo::Error Ungroup(TNDocWindow& window, Vireo::LayoutObjectStore& store, bool showErrors)
{
    UngroupSelectionVisitor visitor;
    // Keys are kept instead of pointers because the loop below removes objects from the store.
    std::vector<Key> groups;
    for (const Vireo::LayoutObject* object : store.GetObjects(visitor))
        groups.push_back(object->GetKey());
    const bool sawLocked = visitor.SawLocked();
    SelectionViewManager* selection = window.GetSelectionViewManager();
    if (selection && !groups.empty())
        selection->SetSelection({});
    std::set<Key> members;
    size_t dissolved = 0;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const auto* group = dynamic_cast<const Vireo::GroupLayoutObject*>(store.GetObject(*it));
        if (!group)
            continue;
        // Any answer but 1 ends the whole loop, not just this group. Groups dissolved before it
        // stay dissolved.
        if (group->IsButton() && TNError::ConfirmAlert(TNError(Vireo::Error(kUngroupButton))) != 1)
            break;
        if (!group->GetHideCondition().empty() && TNError::ConfirmAlert(TNError(Vireo::Error(kUngroupHidden))) != 1)
            break;
        // The children are moved out and ordered next to the group while it still exists as their
        // reference point; only then is it removed. Each child leaves with a width and height of
        // at least 1, unless it is a line.
        for (Key child : store.GetChildren(*it)) {
            store.MoveToContainer(child, group->GetContainer());
            store.Reorder(child, *it, true);
            LAY_SetConstrainedBounds(store, child, store.GetObject(child)->GetBounds());
            members.insert(child);
        }
        store.RemoveObject(*it);
        ++dissolved;
    }
    // If no group was dissolved, the original groups are selected again.
    if (selection && !groups.empty())
        selection->SetSelection(dissolved ? members : std::set<Key>(groups.begin(), groups.end()));
    // With showErrors the locked code is returned even if other groups were dissolved; without it,
    // locked groups do not affect the result.
    if (showErrors && sawLocked)
        return Fail(kLockedGroup, true);
    return dissolved ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

}

// Keeps state from one call to the next, so a visitor serves one pass. Once two containers have
// been seen, m_mixed empties the list and refuses whatever follows.
bool GroupSelectionVisitor::ShouldIncludeObject(const Vireo::LayoutObject& selected)
{
    if (m_mixed || !FlagLayoutObjectVisitor::ShouldIncludeObject(selected) || selected.GetKind() == Kind::kPopover)
        return false;
    const Vireo::LayoutObject* control = LAY_IsPanel(selected) ? selected.GetContainerObject() : nullptr;
    const Vireo::LayoutObject* object = control ? control : &selected;
    // Two selected panels of one control both lead to that control, which is collected once.
    if (std::find(m_collected.begin(), m_collected.end(), object) != m_collected.end())
        return false;
    const Vireo::LayoutObject* owner = object->GetContainerObject();
    // An object whose container is selected goes into the group with that container.
    if (owner && owner->HasFlag(Vireo::LayoutObject::kSelected))
        return false;
    // A flag of its own marks the first object, so m_container needs no reserved value for "not
    // yet set".
    if (!m_seen) {
        m_container = object->GetContainer();
        m_seen = true;
    }
    if (object->GetContainer() != m_container) {
        m_mixed = true;
        m_collected.clear();
        return false;
    }
    m_collected.push_back(object);
    return false;
}

bool UngroupSelectionVisitor::ShouldIncludeObject(const Vireo::LayoutObject& object)
{
    // A group inside another group is passed over, even when it is selected.
    if (object.GetKind() != Kind::kGroup || !object.HasFlag(Vireo::LayoutObject::kSelected) || object.GetOwningGroup())
        return false;
    if (object.HasFlag(Vireo::LayoutObject::kLocked)) {
        m_sawLocked = true;
        return false;
    }
    return true;
}

Vireo::Error LAY_GroupSelection(TNDocWindow& window, bool group, bool showErrors, Key* newGroup)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    Vireo::LayoutObjectStore& store = layout->GetObjectStore();
    return group ? Group(window, store, showErrors, newGroup) : Ungroup(window, store, showErrors);
}

// Gives no message and changes nothing. An empty selection collects nothing and so gives false.
bool LAY_CanGroupSelection(const TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return false;
    const std::vector<const Vireo::LayoutObject*> collected = CollectGroupable(layout->GetObjectStore());
    return !collected.empty() && !(collected.size() == 1 && collected.front()->GetKind() == Kind::kGroup);
}
