/*
 * Builds the toolbar of browse mode and runs its quick find field with the history menu. The
 * search field and the menu items send their actions to a small target object, which passes them
 * to the toolbar; the toolbar stores the text in the status model and then asks the status
 * controller to search. Scroll wheel notifications from the navigation view take a similar path
 * and become record steps. The toolbar also works without a model or controller: labels are then
 * empty and the quick find actions do nothing. The observers capture the toolbar, so disconnect
 * has to run before it goes away.
 */
#include "docwindow/TNBrowseToolbar.h"

#include "docwindow/TNDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "cocoa/TNNavigationView.h"
#include "cocoa/TNXSplitMenuButton.h"
#include "framework/XResString.h"

#include "AppKit/NSMenu.h"
#include "AppKit/NSWindow.h"
#include "Plinth/CommandIds.h"

namespace {

std::string Res(int16_t index)
{
    return XGetResString(329, index).ToUTF8();
}

}

// The target of the search field and of its history menu's items.
class TNQuickFindHistoryTarget : public NSObject {
    NS_DECLARE_CLASS(TNQuickFindHistoryTarget)
public:
    explicit TNQuickFindHistoryTarget(TNBrowseToolbar* toolbar) : m_toolbar(toolbar) {}
    // A plain pointer: the toolbar holds this target, so an owning pointer back would keep both
    // alive for good.
    TNBrowseToolbar* m_toolbar;
};

namespace {

// Registers the selectors that the toolbar assigns to the field and the menu items. The names here
// must match those given to setAction and to the items, or a click reaches no handler.
void AddHistoryActions(NSClass& cls)
{
    cls.addAction(SEL("quickFindControlAction:"), [](NSObject& self, NSObject*) {
        static_cast<TNQuickFindHistoryTarget&>(self).m_toolbar->quickFindControlAction();
    });
    cls.addAction(SEL("quickFindExecHistory:"), [](NSObject& self, NSObject* sender) {
        auto* item = NSDynamicCast<NSMenuItem>(sender);
        // The item's tag carries the history index, so a sender that is not a menu item has
        // nothing to offer and is ignored.
        if (item)
            static_cast<TNQuickFindHistoryTarget&>(self).m_toolbar->quickFindExecHistory(item->tag());
    });
    cls.addAction(SEL("quickFindClearHistory:"), [](NSObject& self, NSObject*) {
        static_cast<TNQuickFindHistoryTarget&>(self).m_toolbar->quickFindClearHistory();
    });
}

}

NS_DEFINE_CLASS(TNQuickFindHistoryTarget, NSObject, AddHistoryActions)

TNBrowseToolbar::TNBrowseToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller)
    : TNStatusToolbar("BrowseToolbar", model, controller, { "prevRecord:", "nextRecord:", "allowPrevRecord", "allowNextRecord", 703, 702 })
{
    // Both views are looked up in the nib by tag. If one is missing or of another class, both are
    // made anew, so the rest of the class can use m_searchField without testing it.
    m_searchView = NSRef<TNSearchView>(NSDynamicCast<TNSearchView>(nibView(kSearchViewTag)));
    m_searchField = NSRef<TNXManagedFocusSearchField>(NSDynamicCast<TNXManagedFocusSearchField>(nibView(kSearchFieldTag)));
    if (!m_searchView || !m_searchField) {
        m_searchView = NSMake<TNSearchView>();
        m_searchField = NSMake<TNXManagedFocusSearchField>();
    }
    m_searchField->setSearchDelegate(this);
    m_historyTarget = NSMake<TNQuickFindHistoryTarget>(this);
    // The field then sends its action when the whole text is submitted, not after each key, so
    // typing "Smith" starts one search and not five.
    m_searchField->setSendsWholeSearchString(true);
    m_searchField->setTarget(m_historyTarget.get());
    m_searchField->setAction(SEL("quickFindControlAction:"));
    // Without a model or controller the field stays wired to its target, but there is no history
    // to watch and no record to step to.
    if (!model || !controller)
        return;
    observe(true, "quickFindHistory", [this] { rebuildQuickFindHistoryMenu(); });
    // The observer rebuilds the menu on later changes; this call fills it for the history that is
    // already there.
    rebuildQuickFindHistoryMenu();
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // Limited to this toolbar's own navigation view as the sender, so the wheel in another window
    // moves no records here. The tokens are kept because disconnect needs them to remove the
    // blocks.
    m_wheelObservers.push_back(center.addObserverForName(TNNavigatePrevRecordNotification, navigationView(),
        [this](NSNotification&) { wheel(false); }));
    m_wheelObservers.push_back(center.addObserverForName(TNNavigateNextRecordNotification, navigationView(),
        [this](NSNotification&) { wheel(true); }));
}

TNBrowseToolbar::~TNBrowseToolbar()
{
    // The registered blocks capture this object, so they must be gone before its members are
    // destroyed.
    disconnect();
}

// Undoes the constructor's wiring: first the wheel blocks, then the field's links back to the
// toolbar, since others may still hold the field, and last what the base class set up.
void TNBrowseToolbar::disconnect()
{
    for (const auto& observer : m_wheelObservers)
        NSNotificationCenter::defaultCenter().removeObserver(observer.get());
    // Emptied so that a later call, such as the one from the destructor, does not remove the same
    // tokens again.
    m_wheelObservers.clear();
    m_searchField->setSearchDelegate(nullptr);
    m_searchField->setTarget(nullptr);
    TNStatusToolbar::disconnect();
}

// Registers the items one after another with the toolbar manager and then has the toolbar made
// from them. Buttons whose views need more than an image hand over a function that makes the view.
NSRef<TNToolbar> TNBrowseToolbar::setupToolbar()
{
    TNToolbarManager& m = toolbarManager();
    addNavigationItem("RecordNavigationToolbarItemIdentifier", 11077);
    addImageItem("ShowAllToolbarItemIdentifier", cmd::kShowAllRecords, "ShowAllRecordsTemplate",
        "showAllRecords:", true, 0);
    m.addToolbarSpace();
    addImageItem("NewRecordToolbarItemIdentifier", cmd::kNewRecord, "NewRecordTemplate", "newRecord:", true, 1095);
    addImageItem("DeleteRecordToolbarItemIdentifier", cmd::kDelete, "DeleteRecordTemplate", "deleteRecord:", true,
        1095);
    m.addToolbarSpace();
    NSObject* target = statusController();
    // Label and tip come from the model's command texts; without a model they are empty and the
    // item is still registered.
    const std::string findLabel = model() ? model()->commandLabel(cmd::kFindMode) : std::string();
    const std::string findTip = model() ? model()->commandTooltip(cmd::kFindMode) : std::string();
    // The split button has two actions on one target: the button itself starts a find, and its
    // menu part opens the find menu. The function captures the target by value, as it may run
    // after this method has returned.
    m.addAutoValidatingToolbarItemWithIdentifier("FindDropdownToolbarItemIdentifier", findLabel, findLabel, findTip,
        target, SEL("find:"), true, 1099, [target] {
            auto button = NSMake<TNXSplitMenuButton>(CGRect { { 0, 0 }, { 32, 32 } });
            button->setImage("FindTemplate");
            button->setTarget(target);
            button->setAction(SEL("find:"));
            button->setMenuTarget(target);
            button->setMenuAction(SEL("displayFindMenu:"));
            return NSRef<NSView>(button);
        });
    addImageItem("SortToolbarItemIdentifier", cmd::kSortRecords, "SortTemplate", "sort:", true, 1098);
    m.addToolbarFlexibleSpace();
    const std::string quickFind = model() ? model()->commandLabel(cmd::kRunQuickFind) : std::string();
    const std::string quickFindTip = model() ? model()->commandTooltip(cmd::kRunQuickFind) : std::string();
    // A counted reference of its own, so the function below keeps the search view alive without
    // capturing the toolbar.
    NSRef<TNSearchView> search = m_searchView;
    m.addToolbarItemWithIdentifier(kQuickFindItem, {}, quickFind, quickFindTip, nullptr, SEL(), true, 1100, Res(779),
        [search] { return NSRef<NSView>(search); });
    addImageItem("DuplicateRecordToolbarItemIdentifier", cmd::kDuplicateRecord, "DuplicateRecordTemplate",
        "duplicateRecord:", false, 0);
    addImageItem("SaveAsExcelToolbarItemIdentifier", cmd::kSaveRecordsAsExcel, "SaveAsXLSTemplate",
        "saveAsExcel:", false, 0);
    addMenuButtonItem("ImportToolbarItemIdentifier", 1115, "ImportTemplate", "import:", false, 0);
    addImageItem("ExportToolbarItemIdentifier", cmd::kExportRecords, "ExportTemplate", "export:", false, 0);
    addImageItem("PrintToolbarItemIdentifier", cmd::kPrint, "PrintTemplate", "print:", false, 0);
    addImageItem("PageSetupToolbarItemIdentifier", cmd::kPageSetup, "PageSetupTemplate", "pageSetup:", false, 0);
    addImageItem("SendMailToolbarItemIdentifier", cmd::kSendMail, "SendMailTemplate", "sendMail:", false, 0);
    addImageItem("OmitRecordToolbarItemIdentifier", cmd::kExcludeSeveralRecords, "OmitRecordTemplate",
        "omitRecord:", false, 0);
    addImageItem("ShowOmittedToolbarItemIdentifier", cmd::kShowExcludedRecords, "ShowOmittedTemplate",
        "findOmitted:", false, 0);
    addImageItem("NewWindowToolbarItemIdentifier", cmd::kNewWindow, "NewWindowTemplate", "newWindow:", false, 0);
    addMenuButtonItem("SavedFindToolbarItemIdentifier", 1117, "SavedFindTemplate", "displaySavedFindsMenu:", false, 0);
    allowSpaces();
    return m.createToolbarWithIdentifier("mainToolbar", true);
}

// Makes a fresh menu each time and hands it to the field, so no old items have to be matched with
// the history. With the entries a, b, c the result reads: heading, c, b, a, separator, clear item.
void TNBrowseToolbar::rebuildQuickFindHistoryMenu()
{
    auto menu = NSMake<NSMenu>("Search Menu");
    const int64_t count = model() ? model()->countOfQuickFindHistory() : 0;
    // With no history the menu holds one line without an action, and no clear item.
    if (count == 0) {
        menu->addItem(NSMake<NSMenuItem>(Res(562), SEL(), ""));
        m_searchField->setSearchMenu(menu);
        return;
    }
    menu->addItem(NSMake<NSMenuItem>(Res(563), SEL(), ""));
    menu->addItem(NSMenuItem::separatorItem());
    auto clear = NSMake<NSMenuItem>(Res(564), SEL("quickFindClearHistory:"), "");
    clear->setTarget(m_historyTarget.get());
    menu->addItem(clear);
    // The newest (highest index) ends up first, just below the heading.
    for (int64_t j = 0; j < count; ++j) {
        auto item = NSMake<NSMenuItem>(model()->objectInQuickFindHistoryAtIndex(j), SEL("quickFindExecHistory:"), "");
        // The tag is the index in the model, not the place in the menu, as the two run in opposite
        // directions: with three entries the first one shown has tag 2.
        item->setTag(NSInteger(j));
        item->setTarget(m_historyTarget.get());
        menu->insertItemAtIndex(item, 1);
    }
    m_searchField->setSearchMenu(menu);
}

void TNBrowseToolbar::showOmitted()
{
    if (statusController())
        statusController()->performSelector(SEL("showOmittedRecords:"));
}

// The text goes into the model first, because quickFind is given just the window and not the text.
void TNBrowseToolbar::quickFindControlAction()
{
    if (!model() || !statusController())
        return;
    model()->setCurrentQuickFindControlText(m_searchField->stringValue());
    statusController()->quickFind(m_searchField->window());
}

void TNBrowseToolbar::focusQuickFindControl()
{
    m_searchField->selectText();
}

// Repeats an earlier search. The index is the tag set in rebuildQuickFindHistoryMenu. The model
// and the field both get the text, so what is shown agrees with what is searched for.
void TNBrowseToolbar::quickFindExecHistory(NSInteger index)
{
    if (!model() || !statusController())
        return;
    const std::string text = model()->objectInQuickFindHistoryAtIndex(index);
    model()->setCurrentQuickFindControlText(text);
    m_searchField->setStringValue(text);
    statusController()->quickFind(navigationView()->window());
}

void TNBrowseToolbar::quickFindClearHistory()
{
    if (model())
        model()->clearQuickFindHistory();
    // Rebuilt here directly, so the menu is brought up to date even when there is no model to
    // report a change.
    rebuildQuickFindHistoryMenu();
}

void TNBrowseToolbar::searchDoesWantFocus(TNXManagedFocusSearchField& field)
{
    // The field does not take the focus by itself; it asks through this delegate call, and the
    // controller gets the field as the sender.
    if (statusController())
        statusController()->performSelector(SEL("quickFindKeyboardActivate:"), &field);
}

bool TNBrowseToolbar::canActivateQuickFind()
{
    return model() && model()->canActivateQuickFind();
}

// Clears the field and the model's copy together; otherwise the old text would live on in one of
// them.
void TNBrowseToolbar::clearQuickFindControlText()
{
    m_searchField->setStringValue({});
    if (model())
        model()->setCurrentQuickFindControlText({});
}

size_t TNBrowseToolbar::countOfQuickFindHistory()
{
    return model() ? size_t(model()->countOfQuickFindHistory()) : 0;
}

// Both wheel observers end here, with true for the next record and false for the previous one. The
// controller can refuse the step even in a form.
void TNBrowseToolbar::wheel(bool next)
{
    // In list and table view the wheel scrolls; only a form moves records.
    if (!model() || !statusController() || !model()->viewAsForm() || !statusController()->allowMouseWheel())
        return;
    statusController()->performSelector(SEL(next ? "nextRecord:" : "prevRecord:"));
}
