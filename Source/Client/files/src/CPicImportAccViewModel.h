#pragma once

#include "files/IXMacAccessoryViewModel.h"
#include "Plinth/unistring.h"

#include <string>
#include <vector>

class NSButton;
class NSMenu;
class TNPicImportAccViewModel;

// The open panel that inserts a file into a container: a pop-up of file
// types (the chosen title goes to the caller, and the panel filters again)
// and, when offered, whether only a reference to the file is stored.
class CPicImportAccViewModel : public IXMacAccessoryViewModel {
public:
    CPicImportAccViewModel(bool noReferenceOption, bool& storeReferenceOnly, NSMenu* typeMenu,
        Vireo::unistring& filterName);
    ~CPicImportAccViewModel() override;

    NSRef<NSView> MakeAccessoryView(NSSavePanel& panel) override;
    const char* GetCocoaNibName() const override { return "IDD_MAC_NAV_IMPORT_PICTURE"; }

    // The pop-up chose another item.
    void SetSelectedTypeIndex(int index);
    int GetSelectedTypeIndex() const { return m_selected; }
    // Stores the title as the filter name when it differs.
    void ChangeFilter(const Vireo::unistring& title);
    // Takes the check box into the caller's choice (after OK).
    void ReadChoices();

private:
    NSRef<TNPicImportAccViewModel> m_cocoaModel;
    bool m_noReferenceOption;
    bool& m_storeReferenceOnly;
    Vireo::unistring& m_filterName;
    std::vector<std::string> m_titles;
    int m_selected = 0;
    NSSavePanel* m_panel = nullptr;
    NSRef<NSButton> m_reference;
};
