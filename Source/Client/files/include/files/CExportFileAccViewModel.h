#pragma once

#include "files/IXMacAccessoryViewModel.h"

class NSButton;

// The save panel of a container field's export: whether the written file
// is opened and mailed afterwards.
class CExportFileAccViewModel : public IXMacAccessoryViewModel {
public:
    NSRef<NSView> MakeAccessoryView(NSSavePanel& panel) override;
    const char* GetCocoaNibName() const override { return "IDD_OPEN_OPTION"; }
    // Takes the check boxes into the values below (after OK).
    void ReadChoices();

    // Remembered from one panel to the next.
    static bool s_openAutomaticallyValue;
    static bool s_createEmailValue;

private:
    NSRef<NSButton> m_openAutomatically;
    NSRef<NSButton> m_createEmail;
};
