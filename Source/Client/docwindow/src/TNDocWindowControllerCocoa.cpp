/*
 * Runs the native side of a document window: it builds the content views, keeps the toolbar in
 * step with the user mode and passes AppKit's window events on to the owning DocWinControllerMac.
 * ConnectToDocWinControllerMac starts it off by storing the owner and the kiosk flag, loading the
 * window and observing the status model. Mode and menu changes raise m_needNewToolbar and ask the
 * owner to update its status area, while createToolbar builds the toolbar for the current mode.
 * Activation events go to the card over the window if there is one. Teardown runs the other way,
 * with toolbars released before the status controller and the model they refer to.
 */
#include "docwindow/TNDocWindowControllerCocoa.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/TNDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/TNBrowseToolbar.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNFormattingViewControllerCocoa.h"
#include "layoutmode/TNPropertyModelMac.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "TNFindToolbar.h"
#include "docwindow/TNLayoutToolbar.h"
#include "docwindow/TNOuterStatusViewCocoa.h"
#include "TNPreviewToolbar.h"
#include "cocoa/TNCommandBridge.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"

#include "Stratum/DBFile.h"
#include "Trellis/TNFileUser.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSView.h"
#include "Plinth/CommandIds.h"

#include <limits>
#include <string_view>

namespace {

// Layout-mode actions of the toolbars and menus and the commands they run.
struct LayoutAction {
    std::string_view selector;
    unsigned command;
};

// Read in two directions: AddActions registers a handler per row, and LayoutActionCommand searches
// the rows for a selector's command. A row added here therefore serves both, for example
// "groupSelectedObjects:" runs cmd::kGroup and is also reported as cmd::kGroup.
constexpr LayoutAction kLayoutActions[] = {
    { "alignSelectedObjectsOnLeftEdges:", cmd::kLeftEdges },
    { "alignSelectedObjectsOnHorizontalCenters:", cmd::kHorizontalCentres },
    { "alignSelectedObjectsOnRightEdges:", cmd::kRightEdges },
    { "alignSelectedObjectsOnTopEdges:", cmd::kTopEdges },
    { "alignSelectedObjectsOnVerticalCenters:", cmd::kVerticalCentres },
    { "alignSelectedObjectsOnBottomEdges:", cmd::kBottomEdges },
    { "evenlySpaceSelectedObjectsHorizontally:", cmd::kDistributeHorizontally },
    { "evenlySpaceSelectedObjectsVertically:", cmd::kDistributeVertically },
    { "resizeSelectedObjectsToSmallestWidth:", cmd::kSmallestWidth },
    { "resizeSelectedObjectsToSmallestHeight:", cmd::kSmallestHeight },
    { "resizeSelectedObjectsToSmallestWidthAndHeight:", cmd::kSmallestWidthAndHeight },
    { "resizeSelectedObjectsToLargestWidth:", cmd::kLargestWidth },
    { "resizeSelectedObjectsToLargestHeight:", cmd::kLargestHeight },
    { "resizeSelectedObjectsToLargestWidthAndHeight:", cmd::kLargestWidthAndHeight },
    { "groupSelectedObjects:", cmd::kGroup },
    { "ungroupSelectedObjects:", cmd::kUngroup },
    { "lockSelectedObjects:", cmd::kLock },
    { "unlockSelectedObjects:", cmd::kUnlock },
    { "moveSelectedObjectsBackward:", cmd::kSendBackward },
    { "moveSelectedObjectsForward:", cmd::kBringForward },
    { "moveSelectedObjectsToBack:", cmd::kSendToBack },
    { "moveSelectedObjectsToFront:", cmd::kBringToFront },
    { "specifyFieldForSelection:", cmd::kSpecifyField },
    { "manageValueLists:", cmd::kManageValueLists },
    { "cycleRulerUnits:", cmd::kCycleRulerUnits },
    { "copyState:", cmd::kCopyState },
    { "pasteState:", cmd::kPasteState },
    { "copyStyle:", cmd::kCopyStyle },
    { "pasteStyle:", cmd::kPasteStyle },
    { "revertStyle:", cmd::kRevertStyle },
    { "createStyle:", cmd::kCreateStyle },
    { "renameStyle:", cmd::kRenameStyle },
    { "deleteStyle:", cmd::kDeleteStyle },
    { "saveTheme:", cmd::kSaveTheme },
    { "saveNewTheme:", cmd::kSaveNewTheme },
    { "renameTheme:", cmd::kRenameTheme },
    { "revertTheme:", cmd::kRevertTheme },
    { "redefineStyle:", cmd::kRedefineStyle },
};

void AddActions(NSClass& cls)
{
    for (const LayoutAction& action : kLayoutActions) {
        // The lambda captures this copy by value, so the registered handler does not depend on the
        // loop variable.
        const unsigned command = action.command;
        cls.addAction(SEL(action.selector), [command](NSObject&, NSObject*) { TNCommandBridge::executeCommandID(command); });
    }
    // The toolbar row's own menu customises through the window.
    cls.addAction(SEL("runToolbarCustomizationPalette:"),
        [](NSObject& self, NSObject*) { static_cast<TNDocWindowControllerCocoa&>(self).customizeStatusArea(); });
}

// Null means that the mode has no toolbar. The -1 that currentMode gives without an owner ends up
// there too, so callers must test the result before comparing it.
const char* ToolbarIdentifier(int16_t mode)
{
    switch (mode) {
    case Vireo::DataEntryView::kBrowseMode:
        return "mainToolbar";
    case Vireo::DataEntryView::kFindMode:
        return "findToolbar";
    case Vireo::DataEntryView::kPreviewMode:
        return "previewToolbar";
    case Vireo::DataEntryView::kLayoutMode:
        return "layoutToolbar";
    default:
        return nullptr;
    }
}

}

NS_DEFINE_CLASS(TNDocWindowControllerCocoa, NSWindowController, AddActions)

TNDocWindowControllerCocoa::TNDocWindowControllerCocoa()
{
    DocWinControllerMac::NoteLife("new TNDocWindowControllerCocoa");
}

TNDocWindowControllerCocoa::~TNDocWindowControllerCocoa()
{
    // Asking isWindowLoaded first matters, because window() would load the nib for a controller
    // that is going away.
    if (auto* w = dynamic_cast<TNDocWindowCocoa*>(isWindowLoaded() ? window() : nullptr)) {
        w->stopObservingSheets();
        w->stopObservingActivation();
    }
    // The frame observer's block holds a bare this, so it must be unregistered before the object
    // is gone.
    if (m_contentFrameToken)
        NSNotificationCenter::defaultCenter().removeObserver(m_contentFrameToken.get());
    // stopListeningToModel releases the toolbars as well; by then the four pointers are empty and
    // its pass does nothing.
    releaseToolbars();
    stopListeningToModel();
    if (m_formattingController)
        m_formattingController->disconnect();
    DocWinControllerMac::NoteLife("delete TNDocWindowControllerCocoa");
}

// Searches the table from the top and gives 0 for an action that is not in it, so callers can take
// 0 as "not a layout action".
unsigned TNDocWindowControllerCocoa::LayoutActionCommand(SEL action)
{
    for (const LayoutAction& entry : kLayoutActions)
        if (SEL(entry.selector) == action)
            return entry.command;
    return 0;
}

// Goes through window(), so a call can load the nib. The result is null if the window is of
// another class.
TNDocWindowCocoa* TNDocWindowControllerCocoa::docWindow()
{
    return dynamic_cast<TNDocWindowCocoa*>(window());
}

void TNDocWindowControllerCocoa::customizeStatusArea()
{
    NSWindow* w = window();
    // Holds a strong reference, because the window may swap its toolbar while the palette runs and
    // the old one's identifier is still compared afterwards.
    NSRef<NSToolbar> toolbar(w ? w->toolbar() : nullptr);
    if (!toolbar || !toolbar->allowsUserCustomization())
        return;
    // A hidden toolbar shows while it is customised, and stays.
    if (!toolbar->isVisible())
        toolbar->setVisible(true);
    toolbar->runCustomizationPalette(this);
    // The menus changing while the palette ran build a new toolbar: it takes
    // what the palette stored.
    NSToolbar* now = w->toolbar();
    // The saved items are only taken over by a different toolbar object with the same identifier.
    // If the mode went from browse to layout meanwhile, "mainToolbar" no longer matches
    // "layoutToolbar" and the new toolbar keeps its own items.
    if (now && now != toolbar.get() && now->identifier() == toolbar->identifier() && now->autosavesConfiguration())
        now->setItemIdentifiers(NSToolbar::SavedItemIdentifiers(now->identifier()));
    // The row shows the items as they are now.
    if (m_toolbarView && now) {
        m_toolbarView->setToolbar(NSRef<NSToolbar>(now));
        m_toolbarView->setNeedsDisplay(true);
    }
}

// Can be called again for another owner, or with null to detach. Owner and kiosk flag must be set
// before the first window() call, because windowDidLoad reads both to decide which views to build.
// A kiosk window, or one without a status model, ends up with no observers and no status
// controller.
void TNDocWindowControllerCocoa::ConnectToDocWinControllerMac(DocWinControllerMac* controller)
{
    // Comes before the new owner is stored, so nothing built for the previous owner's status model
    // outlives the change.
    stopListeningToModel();
    m_owner = controller;
    if (!controller)
        return;
    m_kiosk = TNDocWindowCocoa::DefaultMakesKioskStyle();
    // The first access to the window loads the nib.
    window();
    setRepresentedFileIfWanted();
    determineCollectionBehavior();
    if (m_kiosk)
        return;
    DocWindowStatusModel* model = controller->GetDocWindow().GetStatusModel();
    if (!model)
        return;
    // The model comes first because the status controller is built with a raw pointer to it;
    // stopListeningToModel drops them in the opposite order.
    m_statusModel = std::make_unique<TNDocWindowStatusModel>(model);
    m_statusController = NSMake<TNDocWindowStatusController>(
        m_statusModel.get(), controller->GetDocWindow().GetStatusController());
    if (m_outerStatusView)
        m_outerStatusView->ConnectToStatusModel(m_statusModel.get(), m_statusController.get());
    // Stands for "no mode shown yet", the same value currentMode uses without an owner, so the
    // first mode announced counts as new.
    m_shownMode = -1;
    m_statusModel->addObserverForKeyPath("userMode", [this](const std::string&) {
        // Every full update announces the mode; only a new one matters here.
        if (m_statusModel->userMode() == m_shownMode)
            return;
        // Stored before userModeChanged runs, so if that call causes the same mode to be announced
        // again, the nested announcement returns at the test above.
        m_shownMode = m_statusModel->userMode();
        userModeChanged();
    });
    // Not filtered like the mode: each announcement asks for a new toolbar, even if the mode is
    // the same.
    m_statusModel->addObserverForKeyPath("menuState", [this](const std::string&) { menuStateChanged(); });
    m_statusModel->addObserverForKeyPath("scriptPaused", [this](const std::string&) {
        // The current status view shows whether a script waits.
        if (NSWindow* w = window())
            w->setViewsNeedDisplay(true);
    });
}

// Undoes the connection from the outside in: toolbars, status area, status controller, then the
// model. Each step copes with a null pointer, so the method may run before anything was connected
// and again from the destructor.
void TNDocWindowControllerCocoa::stopListeningToModel()
{
    // The toolbars and the status area refer to both.
    releaseToolbars();
    if (m_outerStatusView)
        m_outerStatusView->ConnectToStatusModel(nullptr, nullptr);
    // The watcher, the tooltips and the listening are stopped while the status model still exists,
    // since the controller was given a pointer to it.
    if (m_statusController) {
        m_statusController->stopLayoutWatcher();
        m_statusController->killTooltips();
        m_statusController->stopListeningToController();
    }
    m_statusController = nullptr;
    if (m_statusModel)
        m_statusModel->stopListeningToModel();
    m_statusModel.reset();
}

// Needs the user default to be on and the window to carry the file's own name. With a path ending
// in "Orders.db" the stem is "Orders": a window called "Orders" gets the file, one called "Orders
// - 2" does not. Only the last extension is cut off, so "a.b.db" has the stem "a.b".
void TNDocWindowControllerCocoa::setRepresentedFileIfWanted()
{
    NSWindow* w = window();
    if (!m_owner || !w || !NSUserDefaults::standardUserDefaults().boolForKey(kRepresentedFileDefault))
        return;
    TNDocWindow& doc = m_owner->GetDocWindow();
    const std::filesystem::path& path = doc.GetFileUser().GetFile().GetPath();
    if (path.empty() || path.stem().string() != doc.GetWindowName().ToUTF8())
        return;
    w->setRepresentedFilename(path.string());
}

// Decides how the window takes part in full screen. It becomes auxiliary at once; an ordinary
// window then gets its final choice through the session. Starting from a behaviour of 0, a plain
// document window goes to 0x102 now and to 0x80 once the function has run, while a card ends at
// 0x102 both times.
void TNDocWindowControllerCocoa::determineCollectionBehavior()
{
    constexpr NSUInteger kFullScreenPrimary = 0x80;
    constexpr NSUInteger kFullScreenAuxiliary = 0x100;
    constexpr NSUInteger kAuxiliaryOnActiveSpace = 0x102;
    NSWindow* w = window();
    if (!m_owner || !w)
        return;
    using WM = Vireo::TNWindowModel;
    TNDocWindow& doc = m_owner->GetDocWindow();
    // Both full-screen bits are taken out first, as a window may not be primary and auxiliary
    // together. Other bits the window already had are kept.
    const NSUInteger cleared = w->collectionBehavior() & ~(kFullScreenPrimary | kFullScreenAuxiliary);
    // Kiosk windows, modal windows and windows that cannot be closed skip this and stay auxiliary.
    if (!m_kiosk && !doc.HasFlag(WM::kFlagNoClose) && !doc.HasFlag(WM::kFlagModal)) {
        const NSUInteger choice = doc.HasFlag(WM::kFlagCard) ? kAuxiliaryOnActiveSpace : kFullScreenPrimary;
        // Found again by number: a window closed meanwhile is left alone.
        const NSInteger number = w->windowNumber();
        doc.GetSession().PerformFunction([number, cleared, choice] {
            if (NSWindow* later = NSWindow::windowWithNumber(number))
                later->setCollectionBehavior(cleared | choice);
        });
    }
    w->setCollectionBehavior(cleared | kAuxiliaryOnActiveSpace);
}

// Builds the views once the nib is loaded. The window learns of its controller before its defaults
// and observers are set up. A window of another class, or one without a content view, is left
// untouched, and the view members then stay null.
void TNDocWindowControllerCocoa::windowDidLoad()
{
    auto* w = dynamic_cast<TNDocWindowCocoa*>(window());
    if (!w || !w->contentView())
        return;
    w->setDocWindowControllerCocoa(this);
    w->initWithDefaults();
    w->observeSheets();
    w->observeActivation();
    NSView* content = w->contentView();
    m_outerStatusView = dynamic_cast<TNOuterStatusViewCocoa*>(content->viewWithTag(kOuterStatusViewTag));
    if (m_outerStatusView)
        m_outerStatusView->awakeFromNib();
    const CGRect bounds = content->bounds();
    const double statusHeight = m_outerStatusView ? m_outerStatusView->frame().size.height : 0;
    // Fills the content from its lower left corner up to the status area: content of 800 by 600
    // with a status view 40 high leaves 800 by 560. Without a status view it takes the full
    // height.
    m_topLevelView = TNDocWindowTopLevelView::create({ { 0, 0 }, { bounds.size.width, bounds.size.height - statusHeight } });
    content->addSubview(m_topLevelView);
    w->makeFirstResponder(m_topLevelView.get());
    // A resized window lays its toolbar, status area and layout out again.
    content->setPostsFrameChangedNotifications(true);
    // The token is kept so that the destructor can unregister the block.
    m_contentFrameToken = NSNotificationCenter::defaultCenter().addObserverForName(NSViewFrameDidChangeNotification,
        content, [this](NSNotification&) {
            // The views are laid out again; the layout's objects stay as they
            // are (an open calendar or list stays open).
            if (m_owner)
                m_owner->WindowViewChangeNotification(false);
        });
    // From here on nothing is built for a kiosk window, which leaves the toolbar view, the
    // formatting bar and the formatting controller null. Code that uses them has to test for that.
    if (m_kiosk)
        return;
    // The y axis points up, so subtracting the bar's height from the content's height puts the bar
    // along the top edge.
    const CGRect barFrame { { 0, bounds.size.height - kFormattingBarHeight }, { bounds.size.width, kFormattingBarHeight } };
    if (m_owner) {
        m_propertyModel = NSMake<TNPropertyModelMac>();
        m_propertyModel->setDocWindow(&m_owner->GetDocWindow());
        m_formattingController = TNFormattingViewControllerCocoa::initWithPropertyModel(m_propertyModel.get(), &m_owner->GetDocWindow());
    }
    // Without a formatting controller an empty view takes its place, so the frame, the hiding and
    // the adding below work the same way.
    if (m_formattingController)
        m_formattingBar = NSRef<NSView>(m_formattingController->view());
    else
        m_formattingBar = NSMake<NSView>(barFrame);
    m_formattingBar->setFrame(barFrame);
    m_formattingBar->setHidden(true);
    content->addSubview(m_formattingBar);
    m_toolbarView = NSMake<NSToolbarView>(
        CGRect { { 0, bounds.size.height - kToolbarHeight }, { bounds.size.width, kToolbarHeight } });
    m_toolbarView->setHidden(true);
    content->addSubview(m_toolbarView);
}

IView* TNDocWindowControllerCocoa::getTopLevelView() const
{
    return m_topLevelView ? m_topLevelView->getTopLevelView() : nullptr;
}

void TNDocWindowControllerCocoa::disconnectTopLevelView()
{
    if (m_topLevelView)
        m_topLevelView->disconnectTopLevelView();
}

// Reports the fixed kToolbarHeight for a visible toolbar, not a measured height, and 0 if the
// toolbar is missing or hidden.
float TNDocWindowControllerCocoa::statusToolbarHeight()
{
    NSWindow* w = window();
    if (!w || !w->toolbar() || !w->toolbar()->isVisible())
        return 0;
    return kToolbarHeight;
}

int16_t TNDocWindowControllerCocoa::currentMode() const
{
    return m_owner ? m_owner->GetDocWindow().GetUserMode() : int16_t(-1);
}

// Only ever raises the flag. A request still pending from menuStateChanged therefore leads to an
// update here even when the identifiers agree. A mode without a toolbar raises nothing by itself.
void TNDocWindowControllerCocoa::checkIfNeedNewToobar()
{
    const char* identifier = ToolbarIdentifier(currentMode());
    NSWindow* w = window();
    if (identifier && w && (!w->toolbar() || w->toolbar()->identifier() != identifier))
        m_needNewToolbar = true;
    if (m_needNewToolbar && m_owner)
        m_owner->UpdateStatusAreaToolbar();
}

// All existing toolbars are disconnected before the first is destroyed. The casts bring the four
// types to their common base so that one loop can handle them.
void TNDocWindowControllerCocoa::releaseToolbars()
{
    for (TNStatusToolbar* t : { static_cast<TNStatusToolbar*>(m_browse.get()), static_cast<TNStatusToolbar*>(m_find.get()),
             static_cast<TNStatusToolbar*>(m_preview.get()), static_cast<TNStatusToolbar*>(m_layout.get()) })
        if (t)
            t->disconnect();
    m_browse.reset();
    m_find.reset();
    m_preview.reset();
    m_layout.reset();
}

// Releases the old toolbar before looking at the mode, so at most one of the four members is set
// afterwards. A mode without a toolbar gives null and leaves all four empty.
NSRef<NSToolbar> TNDocWindowControllerCocoa::createToolbar()
{
    // Every call builds a fresh toolbar.
    releaseToolbars();
    if (m_statusController)
        m_statusController->stopLayoutWatcher();
    TNStatusToolbar* made = nullptr;
    switch (currentMode()) {
    case Vireo::DataEntryView::kPreviewMode:
        m_preview = std::make_unique<TNPreviewToolbar>(m_statusModel.get(), m_statusController.get());
        made = m_preview.get();
        break;
    case Vireo::DataEntryView::kFindMode:
        m_find = std::make_unique<TNFindToolbar>(m_statusModel.get(), m_statusController.get());
        made = m_find.get();
        break;
    case Vireo::DataEntryView::kBrowseMode:
        m_browse = std::make_unique<TNBrowseToolbar>(m_statusModel.get(), m_statusController.get());
        made = m_browse.get();
        break;
    case Vireo::DataEntryView::kLayoutMode:
        m_layout = std::make_unique<TNLayoutToolbar>(m_statusModel.get(), m_statusController.get());
        made = m_layout.get();
        break;
    default:
        return nullptr;
    }
    ++m_toolbarsBuilt;
    // The toolbar object gets its controller before its native toolbar is handed out. The
    // controller keeps owning the object; the caller only receives a reference to the native part.
    made->ConnectToDocWindowControllerCocoa(this);
    return made->toolbarRef();
}

// The toolbar is dealt with first, so the owner's mode notification goes out after the status area
// was asked to update.
void TNDocWindowControllerCocoa::userModeChanged()
{
    NSWindow* w = window();
    if (w && !w->toolbar() && ToolbarIdentifier(currentMode())) {
        m_needNewToolbar = true;
        if (m_owner)
            m_owner->UpdateStatusAreaToolbar();
    } else {
        checkIfNeedNewToobar();
    }
    if (m_owner)
        m_owner->UserModeHasChangedNotification();
}

// The identifier would not show a change of menus within one mode, so the flag is raised without
// comparing. Without an owner it stays raised for the next checkIfNeedNewToobar.
void TNDocWindowControllerCocoa::menuStateChanged()
{
    m_needNewToolbar = true;
    if (!m_owner)
        return;
    m_owner->UpdateStatusAreaToolbar();
    m_owner->UserModeHasChangedNotification();
    m_owner->UpdateTitlebarButtons();
}

// m_browse exists only while the browse toolbar is the current one, so in other modes this does
// nothing.
void TNDocWindowControllerCocoa::focusQuickFind()
{
    if (m_browse)
        m_browse->focusQuickFindControl();
}

// The mode can change before its toolbar has been built, hence the null test in each case. Layout
// mode has no case and leaves the focus alone.
void TNDocWindowControllerCocoa::focusNavigation()
{
    switch (currentMode()) {
    case Vireo::DataEntryView::kPreviewMode:
        if (m_preview)
            m_preview->focusNavigationControl();
        break;
    case Vireo::DataEntryView::kFindMode:
        if (m_find)
            m_find->focusNavigationControl();
        break;
    case Vireo::DataEntryView::kBrowseMode:
        if (m_browse)
            m_browse->focusNavigationControl();
        break;
    default:
        break;
    }
}

bool TNDocWindowControllerCocoa::windowShouldClose()
{
    // The document window closes itself through its own path.
    if (m_owner)
        m_owner->OnWindowShouldClose();
    return false;
}

// Marks the window closed, which windowDidResignKey and windowDidResignMain test so that a window
// losing its status while closing does not report a deactivation.
void TNDocWindowControllerCocoa::windowWillClose()
{
    if (m_formattingController)
        m_formattingController->disconnect();
    if (TNDocWindowCocoa* w = dynamic_cast<TNDocWindowCocoa*>(window())) {
        w->setViewsNeedDisplay(false);
        w->stopObservingSheets();
        w->setClosed(true);
    }
}

void TNDocWindowControllerCocoa::close()
{
    // Must precede the base class call, so that the closed mark is already set when closing makes
    // the window resign.
    windowWillClose();
    NSWindowController::close();
}

namespace {

// The controller of the card shown over the window, else the window's own.
DocWinControllerMac* ActivationTarget(DocWinControllerMac* owner)
{
    auto* card = dynamic_cast<TNDocWindow*>(owner->GetDocWindow().GetCardChild());
    DocWinControllerMac* cardController = card ? card->GetWindowController() : nullptr;
    return cardController ? cardController : owner;
}

}

// A window that is already main reports its activation here. A card that is not main makes its
// parent main instead; the parent's windowDidBecomeMain then activates the card through
// ActivationTarget.
void TNDocWindowControllerCocoa::windowDidBecomeKey()
{
    NSWindow* w = window();
    if (!m_owner || !w)
        return;
    TNDocWindow& doc = m_owner->GetDocWindow();
    doc.MarkStatusArea();
    if (NSApp && NSApp->mainWindow() == w) {
        m_owner->OnActivate(true);
        return;
    }
    // A card keeps its parent the main window.
    auto* parent = doc.HasFlag(Vireo::TNWindowModel::kFlagCard) ? dynamic_cast<TNDocWindow*>(doc.GetCardParent()) : nullptr;
    if (NSWindow* parentWindow = parent && parent->GetWindowController() ? parent->GetWindowController()->GetNativeWindowPtr() : nullptr)
        parentWindow->makeMainWindow();
}

// Losing key status alone deactivates only in two cases: the window has a card over it, or it is a
// card itself and another document window took over. Otherwise windowDidResignMain does the
// reporting.
void TNDocWindowControllerCocoa::windowDidResignKey()
{
    auto* w = dynamic_cast<TNDocWindowCocoa*>(window());
    if (!m_owner || !w || w->isClosed())
        return;
    TNDocWindow& doc = m_owner->GetDocWindow();
    if (doc.GetCardChild()) {
        m_owner->OnActivate(false);
        return;
    }
    // For a card, the new key window must belong to a document. If a panel, or no window of the
    // application, is key, the card stays active.
    auto* key = NSApp ? dynamic_cast<TNDocWindowCocoa*>(NSApp->keyWindow()) : nullptr;
    if (doc.HasFlag(Vireo::TNWindowModel::kFlagCard) && key && key->documentWindow())
        m_owner->OnActivate(false);
}

// The formatting controller is told on gaining and on losing main status alike, and even if there
// is no owner.
void TNDocWindowControllerCocoa::windowDidBecomeMain()
{
    if (m_formattingController)
        m_formattingController->mainStatusDidChange(window());
    if (m_owner)
        ActivationTarget(m_owner)->OnActivate(true);
}

void TNDocWindowControllerCocoa::windowDidResignMain()
{
    if (m_formattingController)
        m_formattingController->mainStatusDidChange(window());
    auto* w = dynamic_cast<TNDocWindowCocoa*>(window());
    if (m_owner && w && !w->isClosed())
        ActivationTarget(m_owner)->OnActivate(false);
}

void TNDocWindowControllerCocoa::windowWillStartLiveResize()
{
    m_liveResize = true;
}

void TNDocWindowControllerCocoa::windowDidEndLiveResize()
{
    m_liveResize = false;
}

// A popup left open by the keyboard owner is closed before the window starts to move.
void TNDocWindowControllerCocoa::windowWillMove()
{
    if (!m_owner)
        return;
    ITNKeyboardOwner* owner = m_owner->GetDocWindow().GetKeyboardOwner();
    if (owner && owner->IsPopupWindowOpen())
        owner->ClosePopupWindow();
}

void TNDocWindowControllerCocoa::windowDidMove()
{
    if (!m_owner)
        return;
    TNDocWindow& doc = m_owner->GetDocWindow();
    if (!doc.HasFlag(Vireo::TNWindowModel::kFlagCard))
        return;
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(doc.GetScriptRuntime());
    if (!runtime || !runtime->IsWaitingForCardMove())
        return;
    // Cleared before the script resumes, so a further move, even one the resumed script makes,
    // does not resume it a second time.
    runtime->SetWaitingForCardMove(false);
    runtime->ResumeScript();
}

// A side equal to the largest float means "leave as it is". For a window of 800 by 600, a proposal
// of 500 wide with the largest float as height becomes 500 by 600. The exact comparison works
// because a float converts to double without rounding.
CGSize TNDocWindowControllerCocoa::windowWillResizeToSize(CGSize proposed)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    NSWindow* w = window();
    if (!w)
        return proposed;
    if (proposed.width == kLargest)
        proposed.width = w->frame().size.width;
    if (proposed.height == kLargest)
        proposed.height = w->frame().size.height;
    return proposed;
}

void TNDocWindowControllerCocoa::windowDidMiniaturize()
{
    // The native window is down already; the model follows.
    if (m_owner)
        m_owner->GetDocWindow().SetStateFlag(Vireo::TNWindowModel::kStateMinimized, true);
}

// The minimized flag is cleared before ShowWindow, so the model no longer counts as minimized when
// it is shown.
void TNDocWindowControllerCocoa::windowDidDeminiaturize()
{
    if (!m_owner)
        return;
    TNDocWindow& doc = m_owner->GetDocWindow();
    if (NSWindow* w = window())
        w->setViewsNeedDisplay(true);
    doc.SetStateFlag(Vireo::TNWindowModel::kStateMinimized, false);
    m_owner->ValidateVisibleToolbarItems();
    Vireo::ScriptRuntimeBase* runtime = doc.GetScriptRuntime();
    const bool scriptActive = runtime && (runtime->IsScriptRunning() || runtime->IsScriptPaused());
    // While a script runs or is paused, the window is only shown from here if it has a card over
    // it.
    if (!scriptActive || doc.GetCardChild())
        doc.ShowWindow();
}

void TNDocWindowControllerCocoa::onZoom(bool full)
{
    if (m_owner)
        m_owner->GetDocWindow().ZoomWindow(0, full);
}

void TNDocWindowControllerCocoa::contentViewFrameDidChange()
{
    if (m_owner)
        m_owner->OnContentViewFrameDidChange();
}

// Keeps the position and width found for a child card but drops the height, leaving a line from
// which the sheet comes down.
CGRect TNDocWindowControllerCocoa::windowWillPositionSheetUsingRect(NSWindow*, CGRect rect)
{
    CGRect r = positionChildCardWindow(rect);
    r.size.height = 0;
    return r;
}

// Moves the proposal down below the visible bars; y grows upwards, so their heights are
// subtracted. With y at 600, a status area of 40 and a formatting bar of 30, the result is 530.
// Without a card child the proposal comes back unchanged.
CGRect TNDocWindowControllerCocoa::positionChildCardWindow(CGRect proposed)
{
    if (!m_owner || !m_owner->GetDocWindow().GetCardChild())
        return proposed;
    TNDocWindow& window = m_owner->GetDocWindow();
    // The qualified call asks the base model's own IsVisible, even if a derived class overrides
    // it. If the model is hidden while the native window is visible, showing it brings the two
    // together before the bars are measured.
    if (!window.Vireo::TNWindowModel::IsVisible() && m_owner->IsVisible())
        window.ShowWindow();
    if (window.IsStatusAreaVisible())
        proposed.origin.y -= m_owner->GetStatusViewHeight();
    if (window.IsFormattingBarVisible())
        proposed.origin.y -= m_owner->GetFormattingBarHeight();
    return proposed;
}
