/*
 * Stands between a document window and the display of its status toolbar, so that the display
 * needs no direct access to the window. Control comes in through the setters, several of which
 * have a matching GetAllow query to ask first. News goes the other way: a call to one of the
 * Changed methods names a group of values and carries none, and the attached receiver reads what
 * it needs through the getters. The layout and find lists are handed out as keyed collections that
 * belong to the model.
 */
#pragma once

#include "docwindow/IDocWindowStatusModel.h"
#include "docwindow/LayoutKeyCollection.h"
#include "docwindow/SavedFindKeyCollection.h"

#include "Plinth/NotificationSubject.h"

#include <memory>
#include <string>
#include <vector>

class FormattingStatusModel;
class TNDocWindow;

// The model behind a window's status toolbar and status area. It keeps
// almost nothing: every value is read from the window when asked, and the
// one receiver hears which group of values changed.
class DocWindowStatusModel : public IDocWindowStatusModel, private Vireo::NotificationObserver {
public:
    explicit DocWindowStatusModel(TNDocWindow& window);
    // Defined out of line because m_formatting owns a type that is only forward-declared here;
    // deleting it needs the complete type.
    ~DocWindowStatusModel() override;
    // A copy would hold the same receiver pointer, and two models would then report to one
    // display.
    DocWindowStatusModel(const DocWindowStatusModel&) = delete;
    DocWindowStatusModel& operator=(const DocWindowStatusModel&) = delete;

    // The receiver is kept as a plain pointer, so one that is destroyed while still attached would
    // leave it dangling; Detach has to come first.
    bool Attach(IDocWindowStatusReceiver* receiver) override;
    bool Detach(IDocWindowStatusReceiver* receiver) override;
    IDocWindowStatusReceiver* GetReceiver() const { return m_receiver; }

    int32_t GetUserMode() const override;
    bool IsDeveloperMode() const override;
    int32_t GetMenuState() const override;
    Vireo::unistring GetCommandLabel(uint32_t command) const override;
    Vireo::unistring GetCommandTooltip(uint32_t command) const override;
    IFormattingStatusModel* GetFormattingStatusModel() override;

    // The collection is a member of the model: the caller must not delete it or use it after the
    // model is gone.
    IKeyedObjectCollection* GetLayouts() override { return &m_layouts; }
    Vireo::unistring GetCurrentLayoutName() const override;
    uint64_t GetCurrentLayoutKey() const override;
    bool GetAllowSetLayout() const override;
    // Returns nothing, so a caller can't tell from the call whether the layout changed. Ask
    // GetAllowSetLayout before, or read GetCurrentLayoutKey after.
    void SetCurrentLayoutKey(uint64_t key) override;

    int64_t GetCurrentNavIndex() const override;
    bool GetAllowSetNavIndex() const override;
    void SetCurrentNavIndex(int64_t index, bool flag) override;
    bool GetMaxNavIndexValid() const override;
    int64_t GetMaxNavIndex(bool force) override;

    bool GetTextFormattingToolbarEnabled() const override;
    bool GetObjectInfoPalletteEnabled() const override;
    bool ShowDeviceGuides() const override;
    bool ShowFieldPicker() const override { return false; }

    Vireo::unistring GetSortStatus() const override;
    int64_t GetCountOfAllRecords() const override;
    bool GetHasFoundSet() const override;
    int64_t GetCountOfFoundSet() const override;
    float GetPercentageFound() const override;
    // Found of all as a percentage, in single precision; 0 without records.
    static float Percentage(int64_t found, int64_t all);
    bool GetOmitFindRequest() const override;
    void SetOmitFindRequest(bool omit) override;
    IKeyedObjectCollection* GetSavedFinds() override { return &m_savedFinds; }
    IKeyedObjectCollection* GetRecentFinds() override { return &m_recentFinds; }

    int32_t GetViewMode() const override;
    bool GetAllowSetViewMode(int32_t mode) const override;
    void SetViewMode(int32_t mode) override;

    bool GetScriptPaused() const override;
    bool GetEnableContinueCancel() const override;
    bool GetAllowScriptAbort() const override;

    bool CanActivateQuickFind() const override;
    bool IsQuickFindControlEnabled() const override;
    // This is a reference to the stored text, so it shows the next SetQuickFindControlText too;
    // copy it to keep the old value.
    const Vireo::unistring& GetQuickFindControlText() const override { return m_quickFindText; }
    // Only stores the text: no receiver is told from here.
    void SetQuickFindControlText(const Vireo::unistring& text) override { m_quickFindText = text; }
    // The field holds more than white space: only then is there a find to run.
    bool HasQuickFindText() const;
    int64_t GetCountOfQuickFindHistory() const override;
    Vireo::unistring GetQuickFindHistoryAt(int64_t index) const override;
    void AddToQuickFindHistory(const Vireo::unistring& text) override;
    void ClearQuickFindHistory() override;

    Vireo::unistring GetLayoutTableName() const override;
    Vireo::unistring GetLayoutThemeName() const override;

    // The control manager keeps the tools; this model reports none.
    // The window's control manager keeps the tool.
    int32_t GetCurrentTool() const override;
    void SetCurrentTool(int32_t tool) override;
    int32_t GetCurrentFieldToolMode() const override;
    void SetCurrentFieldToolMode(int32_t mode) override;
    int32_t GetCurrentPanelToolMode() const override;
    void SetCurrentPanelToolMode(int32_t mode) override;
    int32_t GetCurrentButtonToolMode() const override;
    void SetCurrentButtonToolMode(int32_t mode) override;
    int32_t GetCurrentShapeToolMode() const override;
    void SetCurrentShapeToolMode(int32_t mode) override;
    bool GetIsCurrentToolLocked() const override;
    void SetIsCurrentToolLocked(bool locked) override;

    void EntireModelChanged() override;
    void MenuSetChanged() override;
    void ShowHideStateChanged() override;
    void LayoutsChanged() override;
    void CurrentLayoutChanged() override;
    void NavigationPropertiesChanged() override;
    void CurrentViewChanged() override;
    void QuickFindPropertiesChanged() override;
    void SavedFindsChanged() override;
    void RecentFindsChanged() override;
    void FontPropertiesChanged() override;
    void ShapePropertiesChanged() override;
    void ScriptStatusChanged() override;
    void LayoutToolChanged() override;
    void DeviceGuidesChanged() override;

    // When set, construction and destruction are noted here.
    static std::vector<std::string>* sLifeLog;

private:
    // Without a body in this header, it can be instantiated only where its definition is visible.
    template <class Change> void Tell(Change update);
    // The inspector changed state.
    void Update(Vireo::NotificationSubject* subject, void* data) override;

    // Held by reference, so the window must outlive the model.
    TNDocWindow& m_window;
    // Null until a receiver attaches, a state in which changes can already be reported.
    IDocWindowStatusReceiver* m_receiver = nullptr;
    LayoutKeyCollection m_layouts;
    SavedFindKeyCollection m_savedFinds;
    // Same class as m_savedFinds but a separate object, so the two lists hold their state apart.
    SavedFindKeyCollection m_recentFinds;
    Vireo::unistring m_quickFindText;
    std::unique_ptr<FormattingStatusModel> m_formatting;
};
