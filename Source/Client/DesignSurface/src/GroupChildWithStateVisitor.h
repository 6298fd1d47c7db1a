#pragma once

#include "Trellis/ILayoutObjectVisitor.h"
#include "Trellis/TNStyle.h"

namespace Vireo {
class TNLayout;
}

// Takes the objects whose style (theme, named and own values) sets
// anything for the state.
class GroupChildWithStateVisitor : public Vireo::ILayoutObjectVisitor {
public:
    GroupChildWithStateVisitor(const Vireo::TNLayout& layout, Vireo::TNStyle::State state)
        : m_layout(layout), m_state(state) {}
    bool ShouldIncludeObject(const Vireo::LayoutObject& object) override;

private:
    const Vireo::TNLayout& m_layout;
    Vireo::TNStyle::State m_state;
};
