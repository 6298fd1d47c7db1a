#pragma once

#include "docwindow/TNStatusToolbar.h"
#include "cocoa/TNXManagedFocusSearchField.h"

#include "AppKit/NSNotificationCenter.h"

// The status toolbar of browse mode, with the quick-find field and its
// history menu; a scroll over the navigation moves records in form view.
class TNBrowseToolbar : public TNStatusToolbar, public TNXManagedFocusSearchFieldDelegate {
public:
    static constexpr const char* kQuickFindItem = "QuickFindToolbarItemIdentifier";
    TNBrowseToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller);
    ~TNBrowseToolbar() override;
    void disconnect() override;

    TNXManagedFocusSearchField* searchField() const { return m_searchField.get(); }
    // The field takes the keys with its text selected.
    void focusQuickFindControl();
    // The search field's action, on Return.
    void quickFindControlAction();
    // A history item: its text becomes the field's and is found.
    void quickFindExecHistory(NSInteger index);
    void quickFindClearHistory();
    void rebuildQuickFindHistoryMenu();
    void showOmitted();

    void searchDoesWantFocus(TNXManagedFocusSearchField& field) override;
    bool canActivateQuickFind() override;
    void clearQuickFindControlText() override;
    size_t countOfQuickFindHistory() override;

private:
    NSRef<TNToolbar> setupToolbar() override;
    void wheel(bool next);

    NSRef<TNSearchView> m_searchView;
    NSRef<TNXManagedFocusSearchField> m_searchField;
    NSRef<NSObject> m_historyTarget;
    std::vector<NSRef<NSObject>> m_wheelObservers;
};
