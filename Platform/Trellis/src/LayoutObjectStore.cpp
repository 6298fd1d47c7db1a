/*
 * Owns the objects of a layout in one list and finds them through an index of plain pointers by
 * key. List order is stacking order, with the front at the end, and also the order among siblings.
 * The tree is not stored as such: each object names its container by key, and walks gather the
 * children from that. Changes made through the store are marked per key, while volatile flags and
 * the active popover and panels are kept apart from the objects. Whatever alters the list must
 * keep the index in step.
 */
#include "Trellis/LayoutObjectStore.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TabLayoutObject.h"

#include <algorithm>
#include <set>
#include "Stratum/DBError.h"

namespace Vireo {

LayoutObjectStore::LayoutObjectStore(const LayoutObjectStore& o)
{
    *this = o;
}

LayoutObjectStore& LayoutObjectStore::operator=(const LayoutObjectStore& o)
{
    // Without this test, clearing the list below would destroy the objects about to be copied.
    if (this == &o)
        return *this;
    m_order.clear();
    m_byKey.clear();
    // Volatile flags are not taken over; the copy starts with none.
    m_volatile.clear();
    for (const auto& obj : o.m_order) {
        m_order.push_back(obj->Clone());
        // The clones must point to this store and the index to the clones, or lookups would lead
        // into the other store.
        m_order.back()->m_store = this;
        m_byKey[m_order.back()->GetKey()] = m_order.back().get();
    }
    m_changes = o.m_changes;
    m_nextKey = o.m_nextKey;
    m_activePopover = o.m_activePopover;
    m_activePanels = o.m_activePanels;
    return *this;
}

LayoutObject* LayoutObjectStore::GetObject(LayoutObject::Key key) const
{
    auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second;
}

LayoutObject* LayoutObjectStore::FindObjectByName(const unistring& name) const
{
    // An empty name means no name, so many objects may have it and none is found by it.
    if (name.empty())
        return nullptr;
    for (const auto& obj : m_order)
        if (obj->GetName() == name)
            return obj.get();
    return nullptr;
}

bool LayoutObjectStore::IsObjectNameUnique(const unistring& name, LayoutObject::Key except) const
{
    LayoutObject* o = FindObjectByName(name);
    // The exception lets an object keep its own name.
    return !o || o->GetKey() == except;
}

std::vector<LayoutObject::Key> LayoutObjectStore::GetChildren(LayoutObject::Key container) const
{
    std::vector<LayoutObject::Key> out;
    // The children come in list order, which GetActivePanel relies on when it picks a panel by
    // index.
    for (const auto& obj : m_order)
        if (obj->GetContainer() == container)
            out.push_back(obj->GetKey());
    return out;
}

Error LayoutObjectStore::AddObject(std::unique_ptr<LayoutObject> obj, LayoutObject::Key container,
    LayoutObject::Key* outKey)
{
    // The tests come before the first change to the store, so a refusal leaves it as it was. The
    // object was handed over, however, and is destroyed with the parameter.
    if (!obj)
        return Error(DBErr::kCancelled);
    if (container != LayoutObject::kNoObjectKey && !GetObject(container))
        return Error(DBErr::kCancelled);
    if (obj->m_key != LayoutObject::kNoObjectKey && GetObject(obj->m_key))
        return Error(DBErr::kCancelled);
    if (!obj->GetName().empty() && FindObjectByName(obj->GetName()))
        return Error(DBErr::kCancelled);
    if (obj->m_key == LayoutObject::kNoObjectKey)
        obj->m_key = m_nextKey;
    // The highest key is refused because adding 1 to it would wrap m_nextKey to 0.
    if (obj->m_key == UINT32_MAX)
        return Error(DBErr::kCancelled);
    // An object that brings its own key pushes the counter past it: with m_nextKey at 3, key 7
    // makes the next one 8.
    m_nextKey = std::max(m_nextKey, obj->m_key + 1);
    obj->m_container = container;
    obj->m_store = this;
    // Key and pointer are taken before the move, which leaves obj empty.
    LayoutObject::Key key = obj->m_key;
    m_byKey[key] = obj.get();
    m_order.push_back(std::move(obj));
    m_changes[key] |= kAdded;
    if (outKey)
        *outKey = key;
    return {};
}

Error LayoutObjectStore::CloneObject(LayoutObject::Key source, LayoutObject::Key container, unistring name,
    LayoutObject::Key* outKey)
{
    const LayoutObject* original = GetObject(source);
    if (!original)
        return Error(DBErr::kCancelled);
    std::unique_ptr<LayoutObject> copy = original->Clone();
    // Without a key, AddObject assigns a new one; keeping the original's would get the copy
    // refused. Objects inside the source are not copied, and a name already in use makes AddObject
    // fail.
    copy->m_key = LayoutObject::kNoObjectKey;
    copy->m_store = nullptr;
    copy->SetName(std::move(name));
    return AddObject(std::move(copy), container, outKey);
}

void LayoutObjectStore::AdjustObjectLabelKey(const std::map<LayoutObject::Key, LayoutObject::Key>& copies)
{
    for (const auto& [source, copy] : copies) {
        auto* field = dynamic_cast<FieldLayoutObject*>(GetObject(copy));
        if (!field)
            continue;
        // If field 5 with label 4 was copied as 9 and 8, field 9 still refers to 4 and is moved to
        // 8 here. A label that was not among the copied objects stays as it is.
        const auto label = copies.find(field->GetLabelKey());
        if (label != copies.end())
            field->SetLabelKey(label->second);
    }
}

Error LayoutObjectStore::AdoptAll(std::vector<Placed> placed)
{
    // Everything is checked before the old contents are cleared, so refused input leaves the store
    // unchanged.
    std::map<LayoutObject::Key, LayoutObject::Key> containerOf;
    std::set<unistring> names;
    for (const auto& p : placed) {
        if (!p.object || p.key == LayoutObject::kNoObjectKey || p.key == UINT32_MAX
            || !containerOf.emplace(p.key, p.container).second)
            return Error(DBErr::kCancelled);
        if (!p.object->GetName().empty() && !names.insert(p.object->GetName()).second)
            return Error(DBErr::kCancelled);
    }
    // Each chain of containers is walked once: keys found to reach the
    // layout are remembered, so hostile deep chains stay linear.
    std::set<LayoutObject::Key> reaches;
    for (const auto& p : placed) {
        std::vector<LayoutObject::Key> path { p.key };
        std::set<LayoutObject::Key> onPath { p.key };
        LayoutObject::Key k = p.container;
        while (k != LayoutObject::kNoObjectKey && !reaches.count(k)) {
            auto it = containerOf.find(k);
            // A container that is not in the input, or one met twice on the same path, is refused.
            // With 1 inside 2 and 2 inside 1, the walk from 1 passes 2 and meets 1 again.
            if (it == containerOf.end() || !onPath.insert(k).second)
                return Error(DBErr::kCancelled);
            path.push_back(k);
            k = it->second;
        }
        reaches.insert(path.begin(), path.end());
    }
    m_order.clear();
    m_byKey.clear();
    m_changes.clear();
    m_volatile.clear();
    m_activePopover = LayoutObject::kNoObjectKey;
    m_activePanels.clear();
    m_nextKey = 1;
    for (auto& p : placed) {
        p.object->m_key = p.key;
        p.object->m_container = p.container;
        p.object->m_store = this;
        // Ends one above the highest adopted key, so later objects can't collide with these.
        m_nextKey = std::max(m_nextKey, p.key + 1);
        m_changes[p.key] |= kAdded;
        m_byKey[p.key] = p.object.get();
        m_order.push_back(std::move(p.object));
    }
    return {};
}

void LayoutObjectStore::RemoveObject(LayoutObject::Key key)
{
    if (!GetObject(key))
        return;
    std::set<LayoutObject::Key> doomed { key };
    // Containers precede their contents in no particular order, so repeat
    // until no further object is found inside a doomed one.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& obj : m_order)
            if (doomed.count(obj->GetContainer()) && doomed.insert(obj->GetKey()).second)
                grew = true;
    }
    // The side tables drop their entries too, so no change mark reports the removal. A shown panel
    // may stay recorded in m_activePanels; GetActivePanel passes over it when it is no longer in
    // the control.
    for (auto k : doomed) {
        m_byKey.erase(k);
        m_changes.erase(k);
        m_volatile.erase(k);
        if (m_activePopover == k)
            m_activePopover = LayoutObject::kNoObjectKey;
    }
    // The index entries are already gone, so no pointer to a destroyed object is left in it.
    std::erase_if(m_order, [&](const auto& o) { return doomed.count(o->GetKey()) != 0; });
    // A field whose label went has none.
    for (const auto& obj : m_order)
        if (auto* field = dynamic_cast<FieldLayoutObject*>(obj.get()); field && doomed.count(field->GetLabelKey()))
            field->SetLabelKey(LayoutObject::kNoObjectKey);
}

size_t LayoutObjectStore::PurgeDeleted(bool withContents)
{
    const size_t before = m_order.size();
    // The keys are gathered first because RemoveObject changes the list that is being walked.
    std::vector<LayoutObject::Key> marked;
    for (const auto& obj : m_order)
        if (obj->IsDeleted())
            marked.push_back(obj->GetKey());
    for (LayoutObject::Key key : marked) {
        // The object may have gone already, together with a marked container around it.
        if (!GetObject(key))
            continue;
        if (!withContents) {
            // Looks for an unmarked object at any depth; the lambda receives itself so that it can
            // recurse. A marked group whose marked subgroup holds a live field is kept, and so is
            // the subgroup.
            const auto live = [this](LayoutObject::Key k, const auto& self) -> bool {
                for (LayoutObject::Key child : GetChildren(k))
                    if (!GetObject(child)->IsDeleted() || self(child, self))
                        return true;
                return false;
            };
            if (live(key, live))
                continue;
        }
        RemoveObject(key);
    }
    return before - m_order.size();
}

void LayoutObjectStore::SetBounds(LayoutObject::Key key, const XRect& r)
{
    // Setting the same value again leaves no change mark. SetFlags follows the same rule.
    if (LayoutObject* o = GetObject(key); o && !(o->GetBounds() == r)) {
        o->SetBounds(r);
        m_changes[key] |= kChangedBounds;
    }
}

void LayoutObjectStore::SetFlags(LayoutObject::Key key, uint32_t flags)
{
    if (LayoutObject* o = GetObject(key); o && o->GetFlags() != flags) {
        o->SetFlags(flags);
        m_changes[key] |= kChangedFlags;
    }
}

void LayoutObjectStore::MarkChanged(LayoutObject::Key key, uint32_t flags)
{
    // Unknown keys are ignored, so m_changes gains no entry for an object that isn't here.
    if (GetObject(key))
        m_changes[key] |= flags;
}

void LayoutObjectStore::BringToFront(LayoutObject::Key key)
{
    auto it = std::find_if(m_order.begin(), m_order.end(), [&](const auto& o) { return o->GetKey() == key; });
    if (it == m_order.end())
        return;
    // Moves the object to the end and keeps the order of the others: A B C becomes B C A for A.
    std::rotate(it, it + 1, m_order.end());
    m_changes[key] |= kChangedOrder;
}

uint32_t LayoutObjectStore::GetChangeFlags(LayoutObject::Key key) const
{
    auto it = m_changes.find(key);
    return it == m_changes.end() ? 0 : it->second;
}

bool LayoutObjectStore::SameAs(const LayoutObjectStore& o) const
{
    // The open popover and the shown panels are a window's state, not the layout's.
    if (m_order.size() != o.m_order.size())
        return false;
    // Objects are compared position by position, so the same objects in another order make a
    // different layout.
    for (size_t i = 0; i < m_order.size(); ++i)
        if (!m_order[i]->SameAs(*o.m_order[i]))
            return false;
    return true;
}

}

namespace Vireo {

namespace {

// The kind of the panels inside a tab or slide control; 0 for other objects.
uint8_t PanelKindOf(const LayoutObject* control)
{
    if (!control)
        return 0;
    if (control->GetKind() == LayoutObject::kTabControl)
        return LayoutObject::kTabPanel;
    return control->GetKind() == LayoutObject::kSlideControl ? LayoutObject::kSlidePanel : 0;
}

}

LayoutObject::Key LayoutObjectStore::GetActivePanel(LayoutObject::Key tabControl) const
{
    const LayoutObject* tab = GetObject(tabControl);
    const uint8_t panelKind = PanelKindOf(tab);
    if (!panelKind)
        return LayoutObject::kNoObjectKey;
    std::vector<LayoutObject::Key> panels;
    for (LayoutObject::Key k : GetChildren(tabControl))
        if (const LayoutObject* o = GetObject(k); o && o->GetKind() == panelKind)
            panels.push_back(k);
    if (panels.empty())
        return LayoutObject::kNoObjectKey;
    // The recorded panel counts while it is still in the control. After that comes the default
    // panel, counted from 0, and then the first one if the index is out of range.
    if (auto it = m_activePanels.find(tabControl);
        it != m_activePanels.end() && std::find(panels.begin(), panels.end(), it->second) != panels.end())
        return it->second;
    const auto* t = dynamic_cast<const TabLayoutObject*>(tab);
    const int16_t index = t ? t->GetDefaultPanel() : 0;
    return index >= 0 && size_t(index) < panels.size() ? panels[size_t(index)] : panels.front();
}

bool LayoutObjectStore::SetActivePanel(LayoutObject::Key tabControl, LayoutObject::Key panel)
{
    const LayoutObject* p = GetObject(panel);
    const uint8_t panelKind = PanelKindOf(GetObject(tabControl));
    // The panel must lie directly in the control and be of its kind: a slide panel is refused for
    // a tab control.
    if (!p || !panelKind || p->GetKind() != panelKind || p->GetContainer() != tabControl)
        return false;
    m_activePanels[tabControl] = panel;
    return true;
}


namespace {

void Walk(LayoutObject::Key container, const std::map<LayoutObject::Key, std::vector<LayoutObject*>>& children, ILayoutObjectVisitor* visitor,
    bool outermost, LayoutObjectList& out)
{
    auto it = children.find(container);
    if (it == children.end())
        return;
    for (LayoutObject* object : it->second) {
        const bool take = !visitor || (*visitor)(*object);
        if (take)
            out.push_back(object);
        // An outermost walk skips the contents of an object it took. Otherwise the visitor decides
        // about the contents, even for an object it did not take.
        if ((take && outermost) || (visitor && !visitor->ShouldVisitChildren(*object)))
            continue;
        Walk(object->GetKey(), children, visitor, outermost, out);
    }
}

}

LayoutObjectList LayoutObjectStore::WalkTree(ILayoutObjectVisitor* visitor, bool outermost) const
{
    // Grouping the children once spares a scan of the whole list at each level of the walk.
    std::map<LayoutObject::Key, std::vector<LayoutObject*>> children;
    for (const auto& obj : m_order)
        children[obj->GetContainer()].push_back(obj.get());
    LayoutObjectList out;
    Walk(LayoutObject::kNoObjectKey, children, visitor, outermost, out);
    return out;
}

LayoutObjectList LayoutObjectStore::GetAllObjects() const { return WalkTree(nullptr, false); }

LayoutObjectList LayoutObjectStore::GetObjects(ILayoutObjectVisitor& visitor) const { return WalkTree(&visitor, false); }

LayoutObjectList LayoutObjectStore::GetOutermostObjects(ILayoutObjectVisitor& visitor) const
{
    return WalkTree(&visitor, true);
}

size_t LayoutObjectStore::GetSelectedCount() const
{
    return size_t(std::count_if(m_order.begin(), m_order.end(),
        [](const auto& o) { return o->HasFlag(LayoutObject::kSelected); }));
}

uint32_t LayoutObjectStore::GetVolatileFlags(LayoutObject::Key key) const
{
    auto it = m_volatile.find(key);
    return it == m_volatile.end() ? 0 : it->second;
}

void LayoutObjectStore::SetVolatileFlag(LayoutObject::Key key, uint32_t flag, bool on)
{
    if (!GetObject(key))
        return;
    // Volatile flags leave no change mark.
    uint32_t& flags = m_volatile[key];
    flags = on ? (flags | flag) : (flags & ~flag);
}

void LayoutObjectStore::SetVolatileFlagAllObjects(uint32_t flag, bool on)
{
    for (const auto& obj : m_order)
        SetVolatileFlag(obj->GetKey(), flag, on);
}

bool LayoutObjectStore::Reorder(LayoutObject::Key key, LayoutObject::Key target, bool before)
{
    const LayoutObject* object = GetObject(key);
    const LayoutObject* other = GetObject(target);
    if (!object || !other || key == target || object->GetContainer() != other->GetContainer())
        return false;
    const auto find = [this](LayoutObject::Key k) {
        return std::find_if(m_order.begin(), m_order.end(), [k](const auto& o) { return o->GetKey() == k; });
    };
    const std::vector<LayoutObject::Key> siblings = GetChildren(object->GetContainer());
    const auto from = find(key);
    std::unique_ptr<LayoutObject> moving = std::move(*from);
    // The emptied slot must go before the next search, which dereferences the entries it passes.
    // Erasing also invalidates iterators, so the target is looked up afterwards.
    m_order.erase(from);
    auto at = find(target);
    m_order.insert(before ? at : at + 1, std::move(moving));
    m_changes[key] |= kChangedOrder;
    // True if the order among the siblings really changed: moving A before B when it is already
    // there gives false, though the change mark is set.
    return GetChildren(object->GetContainer()) != siblings;
}


Error LayoutObjectStore::MoveToContainer(LayoutObject::Key key, LayoutObject::Key container)
{
    LayoutObject* object = GetObject(key);
    if (!object || (container != LayoutObject::kNoObjectKey && !GetObject(container)))
        return Error(DBErr::kCancelled);
    // Walks up from the new container; meeting the object there means it would end up inside
    // itself.
    for (const LayoutObject* c = GetObject(container); c; c = c->GetContainerObject())
        if (c == object)
            return Error(DBErr::kCancelled);
    // The place in the list stays, so it also decides where the object stands among its new
    // siblings.
    object->m_container = container;
    m_changes[key] |= kChangedOrder;
    return {};
}

}
