#pragma once

#include "Plinth/Error.h"
#include "Trellis/FlagLayoutObjectVisitor.h"
#include "Trellis/LayoutObject.h"

#include <vector>

class TNDocWindow;

// Collects what Group wraps while it walks the selection: the selected
// objects of one container, a panel standing for its control, leaving
// out popovers and objects whose container is selected too. Takes none.
class GroupSelectionVisitor : public Vireo::FlagLayoutObjectVisitor {
public:
    GroupSelectionVisitor() { SetFlag(Vireo::LayoutObject::kSelected, true); }
    bool ShouldIncludeObject(const Vireo::LayoutObject& object) override;
    // The selection spans containers.
    bool IsMixed() const { return m_mixed; }
    // Empty once the containers are mixed.
    const std::vector<const Vireo::LayoutObject*>& GetCollected() const { return m_collected; }

private:
    bool m_seen = false;
    Vireo::LayoutObject::Key m_container = Vireo::LayoutObject::kNoObjectKey;
    bool m_mixed = false;
    std::vector<const Vireo::LayoutObject*> m_collected;
};

// Takes the selected groups that are not locked and not inside another
// group, and notes whether it met a locked one.
class UngroupSelectionVisitor : public Vireo::ILayoutObjectVisitor {
public:
    bool ShouldIncludeObject(const Vireo::LayoutObject& object) override;
    bool SawLocked() const { return m_sawLocked; }

private:
    bool m_sawLocked = false;
};

// The selection can be grouped: objects of one container, not one group alone.
constexpr int16_t kCannotGroup = 3418;

// Groups the selected objects of one container into a new group (its key
// in newGroup when asked), or dissolves the selected groups. Error 3418
// when the selection spans containers or holds nothing to group, 3312
// when a locked group was met, 1 when nothing changed; with showErrors
// 3418 and 3312 are shown.
Vireo::Error LAY_GroupSelection(TNDocWindow& window, bool group, bool showErrors, Vireo::LayoutObject::Key* newGroup);
// Whether grouping would make a group now.
bool LAY_CanGroupSelection(const TNDocWindow& window);
