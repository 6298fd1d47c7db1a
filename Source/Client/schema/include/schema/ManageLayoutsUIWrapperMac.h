#pragma once

#include "schema/ManageLayoutsUI.h"

#include "AppKit/NSObject.h"

class TNManageLayoutsControllerMac;

// The Manage Layouts window from its nib, its controller driving the model.
class ManageLayoutsUIWrapperMac : public ManageLayoutsUI {
public:
    explicit ManageLayoutsUIWrapperMac(ManageLayoutsModel& model);
    ~ManageLayoutsUIWrapperMac() override;
    bool IsValid() const;
    void Show() override;
    void Close() override;
    NSWindow* GetWindow() const override;
    TNManageLayoutsControllerMac* GetController() const { return m_controller.get(); }

private:
    NSRef<TNManageLayoutsControllerMac> m_controller;
};
