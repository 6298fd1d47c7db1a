#pragma once

#include "Plinth/Error.h"
#include "Trellis/ILayoutObjectVisitor.h"
#include "Trellis/LayoutObject.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace Vireo {

// The objects of one layout, owned here, in drawing order (back to front),
// with a change-flag word per object that views read and clear.
class LayoutObjectStore {
public:
    enum ChangeFlags : uint32_t { kChangedBounds = 0x1, kChangedStyle = 0x2, kChangedContent = 0x4,
        kChangedFlags = 0x8, kAdded = 0x10, kChangedOrder = 0x20 };

    LayoutObjectStore() = default;
    LayoutObjectStore(const LayoutObjectStore& o);
    LayoutObjectStore& operator=(const LayoutObjectStore& o);

    size_t Count() const { return m_order.size(); }
    // Objects in drawing order.
    const LayoutObject& GetObjectAt(size_t i) const { return *m_order[i]; }
    LayoutObject* GetObject(LayoutObject::Key key) const;
    LayoutObject* FindObjectByName(const unistring& name) const;
    bool IsObjectNameUnique(const unistring& name, LayoutObject::Key except = LayoutObject::kNoObjectKey) const;
    std::vector<LayoutObject::Key> GetChildren(LayoutObject::Key container) const;
    std::vector<LayoutObject::Key> GetTopLevelObjects() const { return GetChildren(LayoutObject::kNoObjectKey); }

    // Adds an object inside container (none: on the layout). A key of 0 on
    // the object is replaced by a new one; a key in use, an unknown
    // container or a name already used is error 1.
    Error AddObject(std::unique_ptr<LayoutObject> obj, LayoutObject::Key container, LayoutObject::Key* outKey = nullptr);
    struct Placed {
        std::unique_ptr<LayoutObject> object;
        LayoutObject::Key key;
        LayoutObject::Key container;
    };
    // Replaces every object by objs, in that drawing order, after checking
    // that keys and names are unique, every container is among them and no
    // object contains itself; on error 1 nothing changes.
    Error AdoptAll(std::vector<Placed> objs);
    // Adds a copy of source (without what is inside it) into container
    // under a new key and the given name; error 1 as AddObject.
    Error CloneObject(LayoutObject::Key source, LayoutObject::Key container, unistring name,
        LayoutObject::Key* outKey = nullptr);
    // Every copy in copies (source key to copy key) whose label is a
    // copied object takes that object's copy as its label.
    void AdjustObjectLabelKey(const std::map<LayoutObject::Key, LayoutObject::Key>& copies);
    // Removes the object and everything inside it.
    void RemoveObject(LayoutObject::Key key);
    // Removes every object marked deleted. With withContents, what is
    // inside a marked object goes with it; without, a marked object that
    // still holds unmarked ones stays. Answers the number removed.
    size_t PurgeDeleted(bool withContents);
    void SetBounds(LayoutObject::Key key, const XRect& r);
    void SetFlags(LayoutObject::Key key, uint32_t flags);
    void MarkChanged(LayoutObject::Key key, uint32_t flags);
    void BringToFront(LayoutObject::Key key);

    uint32_t GetChangeFlags(LayoutObject::Key key) const;
    bool HasChanges() const { return !m_changes.empty(); }
    void ClearChangeFlags() { m_changes.clear(); }

    // The key the next added object gets.
    LayoutObject::Key GetNextKey() const { return m_nextKey; }
    void SetNextKey(LayoutObject::Key k) { m_nextKey = std::max(k, m_nextKey); }

    LayoutObject::Key GetActivePopover() const { return m_activePopover; }
    void SetActivePopover(LayoutObject::Key k) { m_activePopover = k; }
    // The panel a tab control shows: the one made active last, else its
    // default panel (by index among its panels), else its first.
    LayoutObject::Key GetActivePanel(LayoutObject::Key tabControl) const;
    // False when panel is not a panel of the tab control.
    bool SetActivePanel(LayoutObject::Key tabControl, LayoutObject::Key panel);

    // Walks of the object tree in preorder: a container before what is
    // inside it, siblings in drawing order. The list is the caller's.
    LayoutObjectList GetAllObjects() const;
    // Every object the visitor takes, at any depth; the walk goes below an
    // object only when the visitor lets it.
    LayoutObjectList GetObjects(ILayoutObjectVisitor& visitor) const;
    // The outermost objects the visitor takes: it goes no deeper than an
    // object taken.
    LayoutObjectList GetOutermostObjects(ILayoutObjectVisitor& visitor) const;
    size_t GetSelectedCount() const;
    // Marks a command sets for one run; never stored, copied or compared.
    uint32_t GetVolatileFlags(LayoutObject::Key key) const;
    void SetVolatileFlag(LayoutObject::Key key, uint32_t flag, bool on);
    void SetVolatileFlagAllObjects(uint32_t flag, bool on);
    // Puts the object inside container (none: on the layout), keeping its
    // bounds and its place in the drawing order; error 1 for an unknown
    // object or container, or a container inside the object.
    Error MoveToContainer(LayoutObject::Key key, LayoutObject::Key container);
    // Moves the object just before or after target, another object of the
    // same container; false when the order stays.
    bool Reorder(LayoutObject::Key key, LayoutObject::Key target, bool before);

    // The same objects in the same order.
    bool SameAs(const LayoutObjectStore& o) const;

private:
    LayoutObjectList WalkTree(ILayoutObjectVisitor* visitor, bool outermost) const;

    std::vector<std::unique_ptr<LayoutObject>> m_order;
    std::map<LayoutObject::Key, LayoutObject*> m_byKey;
    std::map<LayoutObject::Key, uint32_t> m_changes;
    LayoutObject::Key m_nextKey = 1;
    LayoutObject::Key m_activePopover = LayoutObject::kNoObjectKey;
    std::map<LayoutObject::Key, LayoutObject::Key> m_activePanels;
    std::map<LayoutObject::Key, uint32_t> m_volatile;
};

}
