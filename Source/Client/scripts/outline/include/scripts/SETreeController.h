#pragma once

#include "scripts/SEItem.h"

#include <functional>

// The tree of an outline and the filter that hides its leaves: a leaf is
// shown when the predicate holds (every leaf without a predicate), and an
// item is hidden when nothing below it is shown.
class SETreeController : public NSObject {
    NS_DECLARE_CLASS(SETreeController)
public:
    using Predicate = std::function<bool(const SEItem&)>;

    SETreeController();

    SEItem* rootNode() const { return m_root.get(); }
    // A new predicate (none: show all) and filters at once.
    void setPredicate(Predicate predicate);
    bool hasPredicate() const { return bool(m_predicate); }
    void rearrangeObjects();

private:
    bool filterNode(SEItem& item);

    NSRef<SEItem> m_root;
    Predicate m_predicate;
};
