#pragma once

#include "AppKit/NSObject.h"

class CSaveExcelAccViewModel;

// The target of the Save as Excel panel's scope pop-up and options button.
class TNSaveExcelAccViewModel : public NSObject {
    NS_DECLARE_CLASS(TNSaveExcelAccViewModel)
public:
    TNSaveExcelAccViewModel() = default;
    void SetController(CSaveExcelAccViewModel* controller) { m_controller = controller; }

    void selectScope(NSObject* sender);
    void performSpecifyOptionsAction(NSObject* sender);

private:
    CSaveExcelAccViewModel* m_controller = nullptr;
};
