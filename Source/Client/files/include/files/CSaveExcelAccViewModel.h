#pragma once

#include "files/IXMacAccessoryViewModel.h"

#include <functional>
#include <string>
#include <vector>

namespace Vireo {
struct ExcelOptions;
}
class NSButton;
class NSPopUpButton;
class TNSaveExcelAccViewModel;

// The Save as Excel panel's controls: with options, which records are
// saved and a button for the workbook's options; always whether the
// workbook is opened and mailed afterwards.
class CSaveExcelAccViewModel : public IXMacAccessoryViewModel {
public:
    CSaveExcelAccViewModel();
    explicit CSaveExcelAccViewModel(Vireo::ExcelOptions& options);
    ~CSaveExcelAccViewModel() override;

    NSRef<NSView> MakeAccessoryView(NSSavePanel& panel) override;
    const char* GetCocoaNibName() const override;

    // The scope as a pop-up position from 0.
    int GetSelectedScopeIndex() const;
    void SetSelectedScopeIndex(int index);
    // The options button runs this on the options (the dialog lives above
    // the panels).
    void SetSpecifyOptions(std::function<void(Vireo::ExcelOptions&)> run) { m_specify = std::move(run); }
    void PerformSpecifyOptionsAction();
    // Takes the check boxes into the flags below (after OK).
    void ReadChoices();

    // Remembered from one panel to the next.
    static bool s_autoOpen;
    static bool s_createEmail;

private:
    NSRef<TNSaveExcelAccViewModel> m_cocoaModel;
    Vireo::ExcelOptions* m_options = nullptr;
    bool m_showOptions = true;
    bool m_withScope = false;
    std::vector<std::string> m_scopeTitles;
    std::function<void(Vireo::ExcelOptions&)> m_specify;
    NSRef<NSButton> m_openAutomatically;
    NSRef<NSButton> m_createEmail;
};
