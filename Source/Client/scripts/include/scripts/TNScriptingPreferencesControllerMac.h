#pragma once

#include "cocoa/TNDialogControllerMac.h"
#include "Trellis/TNStyle.h"

class NSButton;
class NSColorWell;
class NSView;
class ScriptingPreferencesModel;

// The scripting preferences window: one colour well per colour of the
// script workspace that the user may choose, and whether new scripts are
// listed in the scripts menu. OK writes them into the model; Reset puts
// the default colours into the wells, which the model takes only on OK.
class TNScriptingPreferencesControllerMac : public TNDialogControllerMac {
    NS_DECLARE_CLASS(TNScriptingPreferencesControllerMac)
public:
    static constexpr const char* kNibName = "IDD_SCRIPTING_PREFERENCES";
    // The well of colour index i is tagged kFirstWellTag + i.
    static constexpr int kFirstWellTag = 100;
    static constexpr int kScriptsInMenuTag = 110;
    static constexpr int kResetTag = 111;
    static constexpr int kColorCount = 7;

    void setModel(void* model) override { mDataModel = static_cast<ScriptingPreferencesModel*>(model); }
    void windowDidLoad() override;

    // Null for an index without a well (regular steps keep their colour).
    NSColorWell* GetColorWell(int index) const;
    Vireo::TNStyle::Color GetColorWellColor(int index) const;
    void SetColorWellColor(int index, const Vireo::TNStyle::Color& color);
    NSButton* GetScriptsInMenuBox() const;
    void loadGeneralPreferences();
    void SyncColorWellsToModel();

    void OnReset(NSObject* sender);
    void OnCancel(NSObject* sender);
    void OnOK(NSObject* sender);

private:
    NSView* View(int tag) const;

    ScriptingPreferencesModel* mDataModel = nullptr;
};
