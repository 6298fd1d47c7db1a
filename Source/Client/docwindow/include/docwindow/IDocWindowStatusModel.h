/*
 * Defines a pull model between a window and its toolbar: a change notice carries no value, and the
 * attached receiver reads what it needs through the getters. Settings that may be refused come
 * with a separate question, such as GetAllowSetLayout beside SetCurrentLayoutKey, and the setters
 * return nothing, so a caller has to ask first or read back afterwards. Lists are handed out as
 * keyed collections, and text and shape formatting is delegated to a formatting model of its own.
 */
#pragma once

#include "docwindow/IKeyedObjectCollection.h"
#include "Plinth/unistring.h"

#include <cstdint>

class IDocWindowStatusReceiver;
class IFormattingStatusModel;

// The values a window's status toolbar and status area show, read from the
// window at each call.
class IDocWindowStatusModel {
public:
    // GetUserMode.
    enum UserMode : int32_t { kBrowse = 0, kFind = 1, kLayout = 2, kPreview = 3 };
    // GetMenuState.
    enum MenuState : int32_t { kStandardMenuSet = 1, kCustomMenuSet = 2 };
    // GetViewMode.
    enum ViewMode : int32_t { kFormView = 0, kListView = 1, kTableView = 2 };

    virtual ~IDocWindowStatusModel() = default;
    // One receiver at a time: false when one is attached, or (Detach) when
    // it is not the one given.
    virtual bool Attach(IDocWindowStatusReceiver* receiver) = 0;
    // Takes the receiver itself, so a stale owner cannot remove the one that replaced it.
    virtual bool Detach(IDocWindowStatusReceiver* receiver) = 0;

    // The mode getters answer plain integers and the enums are unscoped, so the compiler does not
    // catch a mix-up: kFind and kListView are both 1, and comparing this answer with kListView
    // would be true in find mode.
    virtual int32_t GetUserMode() const = 0;
    virtual bool IsDeveloperMode() const = 0;
    // The values start at 1, so 0 is neither menu set.
    virtual int32_t GetMenuState() const = 0;
    virtual Vireo::unistring GetCommandLabel(uint32_t command) const = 0;
    virtual Vireo::unistring GetCommandTooltip(uint32_t command) const = 0;
    virtual IFormattingStatusModel* GetFormattingStatusModel() = 0;

    // A plain pointer to a collection that is read through an iterator, whose Next has to be
    // called before the first name or key.
    virtual IKeyedObjectCollection* GetLayouts() = 0;
    virtual Vireo::unistring GetCurrentLayoutName() const = 0;
    virtual uint64_t GetCurrentLayoutKey() const = 0;
    virtual bool GetAllowSetLayout() const = 0;
    // The key has the same type as an iterator's CurrentItemKey; it is not a position in the list.
    virtual void SetCurrentLayoutKey(uint64_t key) = 0;

    virtual int64_t GetCurrentNavIndex() const = 0;
    virtual bool GetAllowSetNavIndex() const = 0;
    virtual void SetCurrentNavIndex(int64_t index, bool flag) = 0;
    virtual bool GetMaxNavIndexValid() const = 0;
    // With force, preview lays out every page first.
    virtual int64_t GetMaxNavIndex(bool force) = 0;

    virtual bool GetTextFormattingToolbarEnabled() const = 0;
    virtual bool GetObjectInfoPalletteEnabled() const = 0;
    virtual bool ShowDeviceGuides() const = 0;
    virtual bool ShowFieldPicker() const = 0;

    virtual Vireo::unistring GetSortStatus() const = 0;
    virtual int64_t GetCountOfAllRecords() const = 0;
    virtual bool GetHasFoundSet() const = 0;
    virtual int64_t GetCountOfFoundSet() const = 0;
    virtual float GetPercentageFound() const = 0;
    virtual bool GetOmitFindRequest() const = 0;
    virtual void SetOmitFindRequest(bool omit) = 0;
    virtual IKeyedObjectCollection* GetSavedFinds() = 0;
    virtual IKeyedObjectCollection* GetRecentFinds() = 0;

    virtual int32_t GetViewMode() const = 0;
    // Asked for one mode at a time, so form, list and table view can each be enabled separately.
    virtual bool GetAllowSetViewMode(int32_t mode) const = 0;
    virtual void SetViewMode(int32_t mode) = 0;

    virtual bool GetScriptPaused() const = 0;
    virtual bool GetEnableContinueCancel() const = 0;
    virtual bool GetAllowScriptAbort() const = 0;

    virtual bool CanActivateQuickFind() const = 0;
    virtual bool IsQuickFindControlEnabled() const = 0;
    // Answers a reference where the other text getters answer a copy, so copy the text if it must
    // survive a later SetQuickFindControlText.
    virtual const Vireo::unistring& GetQuickFindControlText() const = 0;
    virtual void SetQuickFindControlText(const Vireo::unistring& text) = 0;
    virtual int64_t GetCountOfQuickFindHistory() const = 0;
    virtual Vireo::unistring GetQuickFindHistoryAt(int64_t index) const = 0;
    virtual void AddToQuickFindHistory(const Vireo::unistring& text) = 0;
    virtual void ClearQuickFindHistory() = 0;

    virtual Vireo::unistring GetLayoutTableName() const = 0;
    virtual Vireo::unistring GetLayoutThemeName() const = 0;

    virtual int32_t GetCurrentTool() const = 0;
    virtual void SetCurrentTool(int32_t tool) = 0;
    // The field, panel, button and shape tools each have their own mode, apart from the number of
    // the current tool.
    virtual int32_t GetCurrentFieldToolMode() const = 0;
    virtual void SetCurrentFieldToolMode(int32_t mode) = 0;
    virtual int32_t GetCurrentPanelToolMode() const = 0;
    virtual void SetCurrentPanelToolMode(int32_t mode) = 0;
    virtual int32_t GetCurrentButtonToolMode() const = 0;
    virtual void SetCurrentButtonToolMode(int32_t mode) = 0;
    virtual int32_t GetCurrentShapeToolMode() const = 0;
    virtual void SetCurrentShapeToolMode(int32_t mode) = 0;
    virtual bool GetIsCurrentToolLocked() const = 0;
    virtual void SetIsCurrentToolLocked(bool locked) = 0;

    // Change notices, passed on to the receiver.
    virtual void EntireModelChanged() = 0;
    virtual void MenuSetChanged() = 0;
    virtual void ShowHideStateChanged() = 0;
    virtual void LayoutsChanged() = 0;
    virtual void CurrentLayoutChanged() = 0;
    virtual void NavigationPropertiesChanged() = 0;
    virtual void CurrentViewChanged() = 0;
    virtual void QuickFindPropertiesChanged() = 0;
    virtual void SavedFindsChanged() = 0;
    virtual void RecentFindsChanged() = 0;
    virtual void FontPropertiesChanged() = 0;
    virtual void ShapePropertiesChanged() = 0;
    virtual void ScriptStatusChanged() = 0;
    virtual void LayoutToolChanged() = 0;
    virtual void DeviceGuidesChanged() = 0;
};
