#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"
#include "Trellis/LayoutObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class TNDocWindow;
namespace Vireo {
class LayoutObjectStore;
class TabLayoutObject;
}

// Tab and slide controls in layout mode: new controls with their first
// panels, panels added, moved, renamed and deleted, and Tab Control Setup
// applied. Each runs inside the undoable command or snapshot of its caller.

// One panel edit recorded by Tab Control Setup and run after OK. Indices
// are positions in the panel list as it stands when the edit runs.
class TabPanelEditOp {
public:
    virtual ~TabPanelEditOp() = default;
    virtual bool DoOperation(TNDocWindow& window, Vireo::LayoutObject::Key tabControl) = 0;
};

class TabPanelInsert : public TabPanelEditOp {
public:
    TabPanelInsert(int32_t index, Vireo::unistring name) : m_index(index), m_name(std::move(name)) {}
    bool DoOperation(TNDocWindow& window, Vireo::LayoutObject::Key tabControl) override;

private:
    int32_t m_index;
    Vireo::unistring m_name;
};

class TabPanelMove : public TabPanelEditOp {
public:
    TabPanelMove(int32_t from, int32_t to) : m_from(from), m_to(to) {}
    bool DoOperation(TNDocWindow& window, Vireo::LayoutObject::Key tabControl) override;

private:
    int32_t m_from;
    int32_t m_to;
};

class TabPanelRename : public TabPanelEditOp {
public:
    TabPanelRename(int32_t index, Vireo::unistring name) : m_index(index), m_name(std::move(name)) {}
    bool DoOperation(TNDocWindow& window, Vireo::LayoutObject::Key tabControl) override;

private:
    int32_t m_index;
    Vireo::unistring m_name;
};

// Deletes the panel with everything on it; false without the control or
// the panel.
class TabPanelDelete : public TabPanelEditOp {
public:
    explicit TabPanelDelete(int32_t index) : m_index(index) {}
    bool DoOperation(TNDocWindow& window, Vireo::LayoutObject::Key tabControl) override;

private:
    int32_t m_index;
};

using TabPanelEditOps = std::vector<std::unique_ptr<TabPanelEditOp>>;

// The default size of a new tab or slide control.
constexpr double kNewPanelContainerWidth = 290, kNewPanelContainerHeight = 170;

// Inserts a new tab control (kind 11) or slide control (kind 16) at the
// window's last mouse-down point, fitted into the layout and snapped to the
// grid where that keeps it inside. False when nothing stays.
bool LAY_InsertNewPanelContainer(TNDocWindow& window, uint8_t kind);
// Adds the control at rect and sets it up: a tab control through Tab
// Control Setup (removed again when that is cancelled), a slide control
// with three panels. Its key, or no key when nothing stays.
Vireo::LayoutObject::Key LAY_InsertNewPanelContainerImpl(TNDocWindow& window, const Vireo::CoordRect& rect, uint8_t kind);
// Gives a new tab control its first panel, named by its default tab name.
void LAY_SpecifyTabControl(TNDocWindow& window, Vireo::LayoutObject::Key key);
// Gives a new slide control its three unnamed panels, each as large as it.
void LAY_SpecifySlideControl(TNDocWindow& window, Vireo::LayoutObject::Key key);
// Adds a panel named by the formula at index (clamped to the panels), with
// the style and anchors of the panel before it.
void LAY_TabPanelAdd(TNDocWindow& window, Vireo::LayoutObject::Key key, int32_t index, const Vireo::unistring& name);
// Runs Tab Control Setup over the tab control with the key (or the one it
// lies in, or the selected one) and applies what was confirmed. An existing
// control's changes are one undo step; a new one's belong to the command
// that made it. False when there is no tab control or it was cancelled.
bool LAY_TabControlSetupDialog(TNDocWindow& window, Vireo::LayoutObject::Key key, bool isNew);
// The first selected tab control, or the control of the first selected tab
// panel; null when none.
Vireo::TabLayoutObject* FindSelectedTabControl(const Vireo::LayoutObjectStore& store);
// The tab control's panels in order.
std::vector<Vireo::LayoutObject::Key> LAY_GetPanels(const Vireo::LayoutObjectStore& store, Vireo::LayoutObject::Key control);
// Brings every tab or slide panel the object lies on to the front, inner
// first, so that it can be seen and entered; the window's views of the
// panels are told.
void LAY_SwitchPanelsAndPopoversAsNeededToShowObj(TNDocWindow& window, Vireo::LayoutObject::Key key);
// The default tab name as a formula: the text in double quotes.
Vireo::unistring LAY_DefaultTabName();
