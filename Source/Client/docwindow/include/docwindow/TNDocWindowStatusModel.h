#pragma once

#include "docwindow/IDocWindowStatusModel.h"
#include "docwindow/TNDocWindowStatusReceiver.h"
#include "docwindow/TNFormattingStatusModel.h"

#include "AppKit/NSKeyValueObservable.h"

#include <memory>
#include <string>
#include <vector>

// The observable face of a window's status model that the toolbars and the
// status area bind to. Values are read from the model at each call; only
// the layouts list and the record-slider target are kept.
class TNDocWindowStatusModel : public NSKeyValueObservable {
public:
    struct KeyedObject {
        std::string name;
        uint64_t key = 0;
    };

    explicit TNDocWindowStatusModel(IDocWindowStatusModel* model);
    ~TNDocWindowStatusModel();
    TNDocWindowStatusModel(const TNDocWindowStatusModel&) = delete;
    TNDocWindowStatusModel& operator=(const TNDocWindowStatusModel&) = delete;
    // Detaches from the model, which may then go.
    void stopListeningToModel();
    IDocWindowStatusModel* model() const { return m_model; }
    TNFormattingStatusModel* formattingStatusModel() const { return m_formatting.get(); }

    int userMode() const { return m_model->GetUserMode(); }
    bool isDeveloperMode() const { return m_model->IsDeveloperMode(); }
    int menuState() const { return m_model->GetMenuState(); }
    // The menu states the three modes keep for their controls.
    int browseMenuState() const { return m_browseMenuState; }
    void setBrowseMenuState(int state) { m_browseMenuState = state; }
    int findMenuState() const { return m_findMenuState; }
    void setFindMenuState(int state) { m_findMenuState = state; }
    int previewMenuState() const { return m_previewMenuState; }
    void setPreviewMenuState(int state) { m_previewMenuState = state; }
    std::string commandLabel(uint32_t command) const { return m_model->GetCommandLabel(command).ToUTF8(); }
    std::string commandTooltip(uint32_t command) const { return m_model->GetCommandTooltip(command).ToUTF8(); }

    const std::vector<KeyedObject>& layouts();
    void setLayoutsDirty() { m_layoutsDirty = true; }
    int currentTool() const { return m_model->GetCurrentTool(); }
    void setCurrentTool(int tool) { m_model->SetCurrentTool(tool); }
    bool isCurrentToolLocked() const { return m_model->GetIsCurrentToolLocked(); }
    void setIsCurrentToolLocked(bool locked) { m_model->SetIsCurrentToolLocked(locked); }
    int currentFieldToolMode() const { return m_model->GetCurrentFieldToolMode(); }
    void setCurrentFieldToolMode(int mode) { m_model->SetCurrentFieldToolMode(mode); }
    int currentPanelToolMode() const { return m_model->GetCurrentPanelToolMode(); }
    void setCurrentPanelToolMode(int mode) { m_model->SetCurrentPanelToolMode(mode); }
    int currentButtonToolMode() const { return m_model->GetCurrentButtonToolMode(); }
    void setCurrentButtonToolMode(int mode) { m_model->SetCurrentButtonToolMode(mode); }
    int currentShapeToolMode() const { return m_model->GetCurrentShapeToolMode(); }
    void setCurrentShapeToolMode(int mode) { m_model->SetCurrentShapeToolMode(mode); }
    std::string currentLayoutName() const { return m_model->GetCurrentLayoutName().ToUTF8(); }
    uint64_t currentLayoutKey() const { return m_model->GetCurrentLayoutKey(); }
    void setCurrentLayoutKey(uint64_t key) { m_model->SetCurrentLayoutKey(key); }
    std::string layoutTableName() const { return m_model->GetLayoutTableName().ToUTF8(); }
    std::string layoutThemeName() const { return m_model->GetLayoutThemeName().ToUTF8(); }
    bool allowSetLayout() const { return m_model->GetAllowSetLayout(); }

    std::string currentQuickFindControlText() const { return m_model->GetQuickFindControlText().ToUTF8(); }
    void setCurrentQuickFindControlText(const std::string& text);
    bool canActivateQuickFind() const { return m_model->CanActivateQuickFind(); }
    bool isQuickFindControlEnabled() const { return m_model->IsQuickFindControlEnabled(); }
    int64_t countOfQuickFindHistory() const { return m_model->GetCountOfQuickFindHistory(); }
    std::string objectInQuickFindHistoryAtIndex(int64_t index) const;
    void addToQuickFindHistory(const std::string& text);
    void clearQuickFindHistory() { m_model->ClearQuickFindHistory(); }

    int64_t currentNavIndex() const { return m_model->GetCurrentNavIndex(); }
    // What a typed record number becomes: text and 0 keep the current
    // index; others are held to 1 and, where known, the count.
    int64_t validateCurrentNavIndex(const std::string& typed) const;
    void setCurrentNavIndex(int64_t index);
    bool allowSetNavIndex() const { return m_model->GetAllowSetNavIndex(); }
    bool maxNavIndexValid() const { return m_model->GetMaxNavIndexValid(); }
    int64_t maxNavIndex() const { return m_model->GetMaxNavIndex(false); }
    int64_t countOfAllRecords() const { return m_model->GetCountOfAllRecords(); }
    std::string sortStatus() const { return m_model->GetSortStatus().ToUTF8(); }
    bool hasFoundSet() const { return m_model->GetHasFoundSet(); }
    int64_t countOfFoundSet() const { return hasFoundSet() ? m_model->GetCountOfFoundSet() : 0; }
    int percentageFound() const { return PercentShown(m_model->GetPercentageFound()); }
    // The name of the pie image for the percentage.
    std::string imageNameForPercentageFound() const;
    // The whole percentage shown: rounded up, and 100 only for every record.
    static int PercentShown(float percentage);
    // The pie image's part: the percentage in steps of 5 (1 to 4 count as 5);
    // without a found set "0" for an empty table, else "none".
    static std::string PieImagePart(bool hasFoundSet, int percent, int64_t countOfAll);
    bool recordsFound() const { return hasFoundSet() && percentageFound() != 0; }
    std::string stringForPercentageFound() const;
    bool omitFindRequest() const { return m_model->GetOmitFindRequest(); }
    // Only a change passes validation.
    bool validateOmitFindRequest(bool omit) const { return omit != omitFindRequest(); }
    void setOmitFindRequest(bool omit) { m_model->SetOmitFindRequest(omit); }
    std::string browseNavTextFirstLine() const;
    std::string browseNavTextSecondLine() const;

    // The record slider: while it is held the target follows it and the
    // window moves when it is let go.
    int64_t targetRecordIndex();
    // Announced, as through the key.
    void setTargetRecordIndex(int64_t index);
    bool isTargetRecordBeingTracked() const { return m_tracking; }
    bool targetRecordIndexChanged() const { return m_targetChanged; }
    // The target a slider value names, rounded and held like a typed number.
    int64_t validateTargetRecordIndex(double value) const;
    void sliderPressed(double value);
    void sliderReleased();
    // The slider's action, by the current event: a press starts tracking at
    // the slider's value, a release moves the window there and answers true.
    bool navigationSliderAction(NSObject* slider);
    bool isPrevTargetRecordNavigable() const;
    bool isNextTargetRecordNavigable() const;

    bool textFormattingToolbarActive() const { return m_model->GetTextFormattingToolbarEnabled(); }
    bool objectInfoPalletteActive() const { return m_model->GetObjectInfoPalletteEnabled(); }
    bool deviceGuideToggleActive() const { return m_model->ShowDeviceGuides(); }
    // There is no field picker in this build.
    bool fieldPickerActive() const { return m_model->ShowFieldPicker(); }

    int viewMode() const { return m_model->GetViewMode(); }
    void setViewMode(int mode);
    bool viewAsForm() const { return viewMode() == IDocWindowStatusModel::kFormView; }
    bool viewAsList() const { return viewMode() == IDocWindowStatusModel::kListView; }
    bool viewAsTable() const { return viewMode() == IDocWindowStatusModel::kTableView; }
    // Setting one to YES switches to it; NO does nothing.
    void setViewAs(int mode, bool on);
    bool allowSetViewMode(int mode) const { return m_model->GetAllowSetViewMode(mode); }

    bool scriptPaused() const { return m_model->GetScriptPaused(); }
    bool allowScriptAbort() const { return m_model->GetAllowScriptAbort(); }

    // Moves the window to the target when it differs from the current index.
    void applyTargetToNavIndex();

    // Key-value coding of the keys above.
    std::vector<std::string> keyPathsForValuesAffectingValueForKey(const std::string& key) const override;
    bool automaticallyNotifiesObserversForKey(const std::string& key) const override;
    NSRef<NSObject> valueForKey(const std::string& key) override;
    bool validateValueForKey(NSRef<NSObject>& value, const std::string& key, std::string* error) override;

protected:
    bool storeValueForKey(const NSRef<NSObject>& value, const std::string& key) override;

private:
    void updateTargetFromNavIndex();

    IDocWindowStatusModel* m_model;
    std::unique_ptr<TNDocWindowStatusReceiver> m_receiver;
    std::unique_ptr<TNFormattingStatusModel> m_formatting;
    bool m_listening = true;
    bool m_layoutsDirty = true;
    std::vector<KeyedObject> m_layouts;
    int m_browseMenuState = 0;
    int m_findMenuState = 0;
    int m_previewMenuState = 0;
    int64_t m_target = 0;
    bool m_tracking = false;
    bool m_targetChanged = false;
};
