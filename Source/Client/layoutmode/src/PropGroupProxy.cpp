/*
 * Keeps one lasting set of proxies, keyed like a group definition, while the real group behind
 * them is swapped. SetPropGroup points each proxy at the property of the same key, or at nothing
 * when there is no group.
 */
#include "layoutmode/PropGroupProxy.h"

#include "layoutmode/PropGroup.h"
#include "layoutmode/PropGroupDefinition.h"

PropGroupProxy::PropGroupProxy(const PropGroupDefinition& definition)
{
    for (const auto& entry : definition.Entries())
        mProps.emplace(entry->mKey, std::make_unique<PropProxy>());
}

PropGroupProxy& PropGroupProxy::GetSelectionPropsProxy()
{
    // Built on first use and never deleted, so references to it hold until the process ends.
    static PropGroupProxy* proxy = new PropGroupProxy(PropGroupDefinition::GetSelectionPropsGroupDefinition());
    return *proxy;
}

PropGroupProxy& PropGroupProxy::GetDocWindowPropsProxy()
{
    static PropGroupProxy* proxy = new PropGroupProxy(PropGroupDefinition::GetDocWindowPropsGroupDefinition());
    return *proxy;
}

void PropGroupProxy::SetPropGroup(PropGroup* group)
{
    if (group == mPropGroup)
        return;
    for (auto& [key, proxy] : mProps)
        static_cast<PropProxy*>(proxy.get())->SetProp(group ? group->GetProp(key) : nullptr);
    mPropGroup = group;
}

void PropGroupProxy::StopUsingPropGroup(PropGroup* group)
{
    // Only the group in use can detach itself; a late call from one already replaced leaves its
    // successor connected.
    if (group == mPropGroup)
        SetPropGroup(nullptr);
}
