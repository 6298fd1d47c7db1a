#pragma once

#include "docwindow/TNToolbar.h"
#include "docwindow/TNToolbarManager.h"
#include "cocoa/TNXManagedFocusTextField.h"


#include "AppKit/NSSegmentedControl.h"
#include "AppKit/NSSlider.h"

#include <string>
#include <vector>

class TNDocWindowControllerCocoa;
class TNDocWindowStatusController;
class TNDocWindowStatusModel;
class TNNavigationView;

// The status toolbar of one mode: describes its items to a toolbar manager,
// builds the toolbar on first request and keeps its record navigation (the
// number field, the record slider and the previous/next control) in step
// with the window's status model and controller.
class TNStatusToolbar : public TNXManagedFocusTextFieldDelegate {
public:
    // The views of a toolbar's nib, by tag.
    enum NibTag : NSInteger {
        kNavigationViewTag = 1,
        kNavigationFieldTag,
        kNavigationSliderTag,
        kNavigationSegmentsTag,
        kSearchViewTag,
        kSearchFieldTag,
    };

    virtual ~TNStatusToolbar();
    TNStatusToolbar(const TNStatusToolbar&) = delete;
    TNStatusToolbar& operator=(const TNStatusToolbar&) = delete;

    NSToolbar* toolbar();
    NSRef<NSToolbar> toolbarRef();
    TNToolbarManager& toolbarManager() { return m_manager; }
    void ConnectToDocWindowControllerCocoa(TNDocWindowControllerCocoa* controller);
    TNDocWindowControllerCocoa* controller() const { return m_windowController; }
    // Breaks every observation; actions then do nothing.
    virtual void disconnect();
    TNDocWindowStatusModel* model() const { return m_model; }
    TNDocWindowStatusController* statusController() const { return m_controller; }

    TNNavigationView* navigationView() const { return m_navigationView.get(); }
    TNXManagedFocusTextField* navigationField() const { return m_navigationField.get(); }
    NSSegmentedControl* navigationSegmentedControl() const { return m_navigationSegments.get(); }
    NSSlider* navigationSlider() const { return m_navigationSlider.get(); }
    // The previous/next control: segment 0 goes back, any other forward.
    void navigate(NSInteger segment);
    // The number field's action: go to the typed number.
    virtual void navigationControlAction();
    // The slider's action, sent on press, drag and release: the target
    // follows the knob and the window moves when it is let go.
    void navigationSliderAction();
    // The number field asks for the keys; the window's command grants them.
    void fieldDoesWantFocus(TNXManagedFocusTextField& field) override;
    // Lets the number field take the keys once, with its text selected.
    void focusNavigationControl();

protected:
    struct Navigation {
        const char* previousAction;
        const char* nextAction;
        const char* previousKey;
        const char* nextKey;
        int16_t previousDescription;
        int16_t nextDescription;
    };
    // Loads the nib of that name; without its views the toolbar has no items.
    TNStatusToolbar(const char* nib, TNDocWindowStatusModel* model, TNDocWindowStatusController* controller,
        Navigation navigation);
    // A view of the nib by tag, for the outlets a mode adds.
    NSView* nibView(NSInteger tag) const;
    // Describes the items and creates the toolbar.
    virtual NSRef<TNToolbar> setupToolbar() = 0;
    void addImageItem(const char* identifier, unsigned command, const char* image, const char* action, bool isDefault,
        NSInteger priority);
    void addNavigationItem(const char* identifier, unsigned command);
    // A button that opens a menu through its target.
    void addMenuButtonItem(const char* identifier, unsigned command, const char* image, const char* menuAction,
        bool isDefault, NSInteger priority);
    void allowSpaces();
    void observe(bool fromModel, const char* key, std::function<void()> then);
    void updateNavigationSegments();
    void updateNavigationSlider();

private:
    TNDocWindowStatusModel* m_model;
    TNDocWindowStatusController* m_controller;
    Navigation m_navigation;
    TNToolbarManager m_manager;
    NSRef<TNToolbar> m_toolbar;
    TNDocWindowControllerCocoa* m_windowController = nullptr;
    NSRef<TNNavigationView> m_navigationView;
    NSRef<TNXManagedFocusTextField> m_navigationField;
    NSRef<NSSegmentedControl> m_navigationSegments;
    NSRef<NSSlider> m_navigationSlider;
    std::vector<std::pair<bool, int>> m_observations;
    std::vector<NSRef<NSView>> m_nibViews;
    bool m_loaded = false;
};
