#pragma once

#include "docwindow/CrudePushButtonLikeView.h"

// A button of the toggle area; also its filler and security indicator.
class CVToggleAreaPushButton : public CrudePushButtonLikeView {
public:
    std::string DebugStr() const override { return "CVToggleAreaPushButton"; }

    // Screen readers: a button titled by its tooltip, left out while it or
    // the area is hidden; invoking it acts as a click.
    bool Automation_IsIgnored() const override { return !IsVisibleInHierarchy(); }
    virtual std::string Automation_GetTitle() const { return GetToolTipUnistring({}).ToUTF8(); }
    virtual std::string Automation_GetAutomationIdentificationAsUTF8String() const { return "Toggle Area Push Button"; }
    int32_t Automation_GetViewType() const override { return kAutomationButton; }
    bool Automation_IsEnabled() const { return !IsDisabled(); }
    void Automation_Invoke();

    static constexpr int32_t kAutomationButton = 2, kInvokedNotice = 3;

protected:
    ~CVToggleAreaPushButton() override = default;
};
