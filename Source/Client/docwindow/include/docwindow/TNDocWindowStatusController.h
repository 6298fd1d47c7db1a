#pragma once

#include "docwindow/IDocWindowStatusControllerReceiver.h"

#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSObject.h"
#include "AppKit/NSToolbar.h"

#include <memory>
#include <string_view>
#include <vector>

class IDocWindowStatusController;
class NSTimer;
class NSView;
class NSWindow;
class TNDocWindowStatusModel;

// The target of the status toolbars' and status area's controls: each
// action sends a command through the window's status controller, and each
// button has an enabling key ("allow" and its name) and a toolbar validation.
class TNDocWindowStatusController : public NSObject, public NSKeyValueObservable, public NSToolbarItemValidation {
    NS_DECLARE_CLASS(TNDocWindowStatusController)
public:
    TNDocWindowStatusController(TNDocWindowStatusModel* model, IDocWindowStatusController* controller);
    ~TNDocWindowStatusController() override;
    void stopListeningToController();
    TNDocWindowStatusModel* model() const { return m_model; }

    // The command of an action selector, 0 for actions that are no command.
    static unsigned CommandOfAction(std::string_view selector);
    bool performCommand(unsigned command);
    // The value of an enabling key such as "allowNextRecord"; false for
    // keys it does not know.
    bool allowKey(std::string_view key) const;
    bool allowMouseWheel() const;
    // The model's display keys, announced again as this object's own.
    bool textFormattingToolbarActive() const;
    bool objectInfoPalletteActive() const;
    bool deviceGuideToggleActive() const;
    bool hideEditLayout() const { return true; }
    int fieldControlMenuFontSize() const { return 11; }

    // The quick-find field's action: nothing for only white space;
    // otherwise the field gives up the keyboard and the find runs.
    void quickFind(NSWindow* window);
    void scriptContinue();

    bool validateToolbarItem(NSToolbarItem& item) override;

    // Pops up a menu under the view: a copy of it when clean (menus 18, 20,
    // 181, 182 and 184 open at the view's origin instead).
    void doPopup(NSView* view, int16_t menuID, bool clean);
    // The find and saved-finds menus at the pointer of the current event.
    void displayFindMenu(NSView* sender);
    void displaySavedFindsMenu(NSView* sender);
    // Under the sender.
    void displayDeviceGuideMenu(NSView* sender);
    // From the press on the sender, while a field may be inserted.
    void insertField(NSView* sender);
    // The part tool: a drag that places a new part.
    void insertPart();
    // The layouts menu at the sender's origin, at least as wide as it.
    void displayLayoutsMenu(NSView* sender);
    // The upload menu at the pointer of the current event.
    void uploadServer(NSView* sender);
    // The find operators under the sender.
    void onOperatorInsert(NSView* sender);
    // The new-layout command once the toolbar's event is over.
    void newLayoutAnyMode();

    // Polls the current layout's save and revert states every 0.1 s.
    void startLayoutWatcher();
    void stopLayoutWatcher();
    bool isLayoutWatcherRunning() const { return m_layoutWatcher != nullptr; }
    void refreshAllowSaveRevert();

    // Tooltips are hidden before anything pops up; counted.
    void killTooltips() { ++m_tooltipsKilled; }
    int tooltipsKilled() const { return m_tooltipsKilled; }

private:
    class Receiver : public IDocWindowStatusControllerReceiver {
    public:
        explicit Receiver(TNDocWindowStatusController* owner) : m_owner(owner) {}
        void UpdateCommandEnabling(IDocWindowStatusController*) override;
        void UpdateNavCommandEnabling(IDocWindowStatusController*) override;

    private:
        TNDocWindowStatusController* m_owner;
    };

    TNDocWindowStatusModel* m_model;
    IDocWindowStatusController* m_controller;
    std::unique_ptr<Receiver> m_receiver;
    std::vector<int> m_modelObservations;
    NSRef<NSTimer> m_layoutWatcher;
    bool m_listening = true;
    int m_tooltipsKilled = 0;
};
