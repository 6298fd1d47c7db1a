#pragma once

#include "browse/CFindReplace.h"

#include "dialogs/CTNDialog.h"

#include <memory>

class DSScriptRuntimeBase;
class TNDocWindow;

// The Find/Replace dialog of a document window: shows and changes the
// application's find/replace settings and runs one engine, which walks on
// from press to press while the dialog stays open. No script trigger runs
// while it is open.
class CFindReplaceDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 8886;

    CFindReplaceDlog(TNDocWindow& window, DSScriptRuntimeBase* runtime);
    ~CFindReplaceDlog() override;
    // The script step that shows the dialog in the step's window.
    static Vireo::Error DoScriptStep(DSScriptRuntimeBase& runtime, const Vireo::TNScriptStep& step);

    long DoModal() override;
    bool OnInitDialog() override;
    void OnCancel() override;

    void SaveState(FindReplaceType::Operation operation);
    void HandleButton(unsigned int id, FindReplaceType::Operation operation);
    void SetItems();
    unsigned int DisableEditTextItems();
    void RenableEditTextItems(unsigned int focus);
    void SetEditTextItem(unsigned int id, const Vireo::unistring& text);

    CFindReplace& GetEngine() { return *m_engine; }

private:
    void OnFindNextButtonClick() { HandleButton(118, FindReplaceType::kFind); }
    void OnReplaceAndFindButtonClick() { HandleButton(119, FindReplaceType::kReplaceAndFind); }
    void OnReplaceButtonClick() { HandleButton(120, FindReplaceType::kReplace); }
    void OnReplaceAllButtonClick() { HandleButton(121, FindReplaceType::kReplaceAll); }
    void OnControlClicked();
    void OnRadioClicked(uint32_t id);
    void OnFindWhatEditTextHit();

    TNDocWindow& m_window;
    DSScriptRuntimeBase* m_runtime;
    std::unique_ptr<CFindReplace> m_engine;
    CFindReplaceData* m_settings;
};
