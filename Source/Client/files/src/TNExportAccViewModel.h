#pragma once

#include "AppKit/NSObject.h"

class CExportAccViewModel;
class NSSavePanel;

// The target of the export panel's type pop-up.
class TNExportAccViewModel : public NSObject {
    NS_DECLARE_CLASS(TNExportAccViewModel)
public:
    TNExportAccViewModel() = default;
    void SetController(CExportAccViewModel* controller) { m_controller = controller; }
    void SetPanel(NSSavePanel* panel) { m_panel = panel; }

    // The pop-up's action.
    void selectType(NSObject* sender);
    // Gives the panel's name and allowed types those of the chosen type.
    void adjustSaveFilename();

private:
    CExportAccViewModel* m_controller = nullptr;
    NSSavePanel* m_panel = nullptr;
};
