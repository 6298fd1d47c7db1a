#pragma once

#include "files/IXMacAccessoryViewModel.h"

#include <cstdint>
#include <string>
#include <vector>

class NSButton;
class NSPopUpButton;

// The Save a Copy panel's controls: the kind of copy (menu 53) and whether
// the copy is opened and mailed afterwards.
class CSaveCopyAccViewModel : public IXMacAccessoryViewModel {
public:
    explicit CSaveCopyAccViewModel(int32_t kind);
    ~CSaveCopyAccViewModel() override;

    NSRef<NSView> MakeAccessoryView(NSSavePanel& panel) override;
    const char* GetCocoaNibName() const override { return "IDD_SAVE_COPY"; }

    // Takes the controls' choices (after OK).
    void ReadChoices();
    int32_t GetKind() const { return m_kind; }

    // Remembered from one panel to the next.
    static bool s_openAutomaticallyValue;
    static bool s_createEmailValue;

private:
    int32_t m_kind;
    std::vector<std::string> m_titles;
    NSRef<NSPopUpButton> m_kinds;
    NSRef<NSButton> m_openAutomatically;
    NSRef<NSButton> m_createEmail;
};
