/*
 * Filters the tree depth first by setting its items' hidden flags; no item is removed. Setting a
 * predicate filters at once, but later changes to the tree show in the flags only after
 * rearrangeObjects.
 */
#include "scripts/SETreeController.h"

NS_DEFINE_CLASS_FACTORY(SETreeController, NSObject, nullptr)

SETreeController::SETreeController() : m_root(SEItem::itemWithType(SEItem::kRoot)) {}

void SETreeController::setPredicate(Predicate predicate)
{
    m_predicate = std::move(predicate);
    rearrangeObjects();
}

void SETreeController::rearrangeObjects() { m_root->setHidden(!filterNode(*m_root)); }

bool SETreeController::filterNode(SEItem& item)
{
    // The answer of the last subfolder stands; when it is false the leaves decide.
    bool answer = false, hasFolders = false;
    std::vector<SEItem*> leaves;
    for (SEItem* child : item.sortedChildren(true)) {
        // Hidden children count too, or a folder whose children an earlier pass hid would be taken
        // for a leaf.
        if (child->numberOfChildren(true) == 0) {
            leaves.push_back(child);
            continue;
        }
        hasFolders = true;
        answer = filterNode(*child);
        child->setHidden(!answer);
    }
    if (!hasFolders || !answer) {
        // Without a predicate even a childless root counts as shown.
        answer = !m_predicate;
        for (SEItem* leaf : leaves) {
            const bool shown = !m_predicate || m_predicate(*leaf);
            leaf->setHidden(!shown);
            answer = answer || shown;
        }
    }
    return answer;
}
