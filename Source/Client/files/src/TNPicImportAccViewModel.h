/*
 * Ties a pop-up's action to the controller it should inform.
 */
#pragma once

#include "AppKit/NSObject.h"

class CPicImportAccViewModel;

// The target of the insert panel's type pop-up.
class TNPicImportAccViewModel : public NSObject {
    NS_DECLARE_CLASS(TNPicImportAccViewModel)
public:
    TNPicImportAccViewModel() = default;
    // The pointer is not owned, so the controller must outlive its use here.
    void SetController(CPicImportAccViewModel* controller) { m_controller = controller; }

    void selectType(NSObject* sender);

private:
    CPicImportAccViewModel* m_controller = nullptr;
};
