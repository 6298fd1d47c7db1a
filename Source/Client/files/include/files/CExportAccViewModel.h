#pragma once

#include "files/IXMacAccessoryViewModel.h"
#include "Plinth/QuadChar.h"

#include <cstdint>
#include <string>
#include <vector>

class NSButton;
class TNExportAccViewModel;

// The export panel's type pop-up (menu 36): choosing a type gives the
// name in the panel that type's extension.
class CExportAccViewModel : public IXMacAccessoryViewModel {
public:
    explicit CExportAccViewModel(Vireo::QuadChar& type);
    ~CExportAccViewModel() override;

    NSRef<NSView> MakeAccessoryView(NSSavePanel& panel) override;
    const char* GetCocoaNibName() const override { return "IDD_OPEN_TYPE"; }

    // Position from 1; false for a position without a type.
    bool UpdateFilterSelection(uint32_t position);
    // The extension id of the chosen item (1 for none).
    uint32_t GetFilterExtension() const;
    uint32_t GetSelectedItem() const { return m_selected; }

    // Takes the panel's check boxes into the values below (after OK).
    void ReadChoices();

    // Remembered from one export panel to the next.
    static bool s_openAutomaticallyValue;
    static bool s_createEmailValue;

    // The export types by pop-up position (from 1).
    static Vireo::QuadChar ExpMenuToType(uint32_t position);
    static uint32_t ExpTypeToMenu(Vireo::QuadChar type);
    // The name with its extension replaced by that of the extension id.
    static std::string FilenameWithReplacedExtensionID(const std::string& name, uint32_t id);

private:
    NSRef<TNExportAccViewModel> m_cocoaModel;
    Vireo::QuadChar* m_type;
    uint32_t m_selected;
    std::vector<std::string> m_titles;
    std::vector<uint32_t> m_extensions;
    NSRef<NSButton> m_openAutomatically;
    NSRef<NSButton> m_createEmail;
};
