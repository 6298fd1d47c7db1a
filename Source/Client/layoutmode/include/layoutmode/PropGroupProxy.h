#pragma once

#include "layoutmode/PropGroupBase.h"
#include "layoutmode/PropProxy.h"

class PropGroup;
class PropGroupDefinition;

// One proxy per key of a definition, bound together to one window's group
// or to none. Two live for the whole process: the selection's and the
// document window's, which menu updates bind to the window they update.
class PropGroupProxy : public PropGroupBase {
public:
    explicit PropGroupProxy(const PropGroupDefinition& definition);

    static PropGroupProxy& GetSelectionPropsProxy();
    static PropGroupProxy& GetDocWindowPropsProxy();

    PropProxy* GetProxy(const std::string& key) const { return static_cast<PropProxy*>(GetPropBase(key)); }
    PropGroup* GetPropGroup() const { return mPropGroup; }
    // Nothing happens when the group is already bound.
    void SetPropGroup(PropGroup* group);
    // Unbinds only when that group is bound.
    void StopUsingPropGroup(PropGroup* group);

private:
    PropGroup* mPropGroup = nullptr;
};
