#pragma once

#include "AppKit/NSColor.h"
#include "AppKit/NSObject.h"

#include <functional>
#include <string>
#include <vector>

// An item of an outline's tree. It holds its children; its parent and
// represented object are not retained.
class SEItem : public NSObject {
    NS_DECLARE_CLASS(SEItem)
public:
    enum Type : NSInteger { kRoot = 0, kExpandable = 1, kCategory = 4, kNoIdentity = 5 };

    // A new item of the class and type, handed to configure first.
    template <class T = SEItem>
    static NSRef<T> itemWithType(NSInteger type, const std::function<void(T&)>& configure = {})
    {
        NSRef<T> item = NSMake<T>();
        item->m_type = type;
        if (configure)
            configure(*item);
        return item;
    }
    ~SEItem() override;

    // The children, hidden ones only with the flag; sorted by order.
    std::vector<SEItem*> children(bool includeHidden) const;
    std::vector<SEItem*> sortedChildren(bool includeHidden) const;
    size_t numberOfChildren(bool includeHidden) const { return children(includeHidden).size(); }
    void insertItem(NSRef<SEItem> item);
    // The item takes the index as its order; the children sorted at or after it move up one.
    void insertItemAtIndex(NSRef<SEItem> item, NSUInteger index);
    void removeItem(SEItem* item);
    void removeAllItems();
    void moveItemToIndex(SEItem*, NSUInteger) {}

    SEItem* parent() const { return m_parent; }
    // Made on first request; none for the root and type 5.
    const std::string& uuid();
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    NSColor* textColor() const { return m_textColor.get(); }
    void setTextColor(NSRef<NSColor> color) { m_textColor = std::move(color); }
    NSUInteger order() const { return m_order; }
    void setOrder(NSUInteger order) { m_order = order; }
    NSInteger type() const { return m_type; }
    bool state() const { return m_state; }
    void setState(bool state) { m_state = state; }
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    NSObject* representedObject() const { return m_representedObject; }
    void setRepresentedObject(NSObject* object) { m_representedObject = object; }

    // The name of the item's image; none for the base item.
    virtual std::string imageName() const { return {}; }
    virtual std::string description() const;

private:
    std::vector<NSRef<SEItem>> m_children;
    SEItem* m_parent = nullptr;
    std::string m_uuid;
    std::string m_label;
    NSRef<NSColor> m_textColor;
    NSUInteger m_order = 0;
    NSInteger m_type = kRoot;
    bool m_state = false;
    bool m_expanded = false;
    bool m_hidden = false;
    NSObject* m_representedObject = nullptr;
};
