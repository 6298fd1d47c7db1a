#pragma once

#include "AppKit/NSMenu.h"
#include "AppKit/NSTextField.h"

#include <cstddef>

class TNXManagedFocusSearchField;

// What the quick-find field asks of the status toolbar.
class TNXManagedFocusSearchFieldDelegate {
public:
    virtual void searchDoesWantFocus(TNXManagedFocusSearchField& field) = 0;
    virtual bool canActivateQuickFind() = 0;
    virtual void clearQuickFindControlText() = 0;
    virtual size_t countOfQuickFindHistory() = 0;

protected:
    ~TNXManagedFocusSearchFieldDelegate() = default;
};

// The quick-find field of the status toolbar. It takes the focus only
// through its delegate, holds at most 1024 characters, clears on Escape,
// and opens its history menu on the up and down arrows when there is one.
class TNXManagedFocusSearchField : public NSTextField {
    NS_DECLARE_CLASS(TNXManagedFocusSearchField)
public:
    static constexpr size_t kMaxLength = 1024;

    TNXManagedFocusSearchField() = default;
    explicit TNXManagedFocusSearchField(CGRect frame) : NSTextField(frame) {}

    TNXManagedFocusSearchFieldDelegate* searchDelegate() const { return m_delegate; }
    void setSearchDelegate(TNXManagedFocusSearchFieldDelegate* delegate) { m_delegate = delegate; }
    // The menu of the search button (the history).
    NSMenu* searchMenu() const { return m_searchMenu.get(); }
    void setSearchMenu(NSRef<NSMenu> menu) { m_searchMenu = std::move(menu); }

    bool acceptsFirstResponder() const override { return false; }
    void mouseDown(NSEvent& event) override;
    bool textShouldChangeInRange(NSRange range, const std::u16string& replacement) override;
    bool doCommandBySelector(SEL command) override;

private:
    TNXManagedFocusSearchFieldDelegate* m_delegate = nullptr;
    NSRef<NSMenu> m_searchMenu;
};

// The plain view that holds the quick-find field in the status toolbar.
class TNSearchView : public NSView {
    NS_DECLARE_CLASS(TNSearchView)
public:
    TNSearchView() = default;
    explicit TNSearchView(CGRect frame) : NSView(frame) {}
};
