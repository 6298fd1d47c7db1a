#pragma once

#include "files/IXMacAccessoryViewModel.h"

#include <filesystem>

class NSButton;
class TNSelectDamagedAccViewModel;

// The open panel of a damaged file: a button checks the consistency of the
// one file chosen.
class CSelectDamagedAccViewModel : public IXMacAccessoryViewModel {
public:
    CSelectDamagedAccViewModel();
    ~CSelectDamagedAccViewModel() override;

    NSRef<NSView> MakeAccessoryView(NSSavePanel& panel) override;
    const char* GetCocoaNibName() const override { return "IDD_SELECT_DAMAGED"; }
    void PanelSelectionDidChange(NSSavePanel& panel) override;

    // A path with a name becomes the one to check.
    bool CheckNewSelection(const std::filesystem::path& path);
    void PerformCheckConsistencyAction();
    bool AllowsCheckConsistencyAction() const { return m_allow; }

    // Checks a file and tells the user the outcome; the application
    // installs it (the dialogs live above the panels).
    static void (*sCheckConsistency)(const std::filesystem::path& file);

private:
    NSRef<TNSelectDamagedAccViewModel> m_cocoaModel;
    std::filesystem::path m_selected;
    bool m_allow = false;
    NSRef<NSButton> m_check;
};
