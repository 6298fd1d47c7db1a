/*
 * Ties a button's action to the controller that carries out the check.
 */
#pragma once

#include "AppKit/NSObject.h"

class CSelectDamagedAccViewModel;

// The target of the damaged-file panel's check button.
class TNSelectDamagedAccViewModel : public NSObject {
    NS_DECLARE_CLASS(TNSelectDamagedAccViewModel)
public:
    TNSelectDamagedAccViewModel() = default;
    // The pointer is not owned, so the controller must outlive its use here.
    void SetController(CSelectDamagedAccViewModel* controller) { m_controller = controller; }

    void performCheckConsistencyAction(NSObject* sender);

private:
    CSelectDamagedAccViewModel* m_controller = nullptr;
};
