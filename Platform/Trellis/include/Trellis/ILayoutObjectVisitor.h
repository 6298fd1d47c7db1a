#pragma once

#include "Trellis/LayoutObject.h"

#include <deque>

namespace Vireo {

// The objects a walk of a layout's object tree returns, in the walk's order.
using LayoutObjectList = std::deque<LayoutObject*>;

// Decides which objects a walk of the object tree takes and where it goes.
class ILayoutObjectVisitor {
public:
    virtual ~ILayoutObjectVisitor() = default;
    virtual bool operator()(const LayoutObject& object) { return ShouldIncludeObject(object); }
    virtual bool ShouldIncludeObject(const LayoutObject& object) = 0;
    virtual bool ShouldVisitChildren(const LayoutObject&) { return true; }
};

}
