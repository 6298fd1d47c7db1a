/*
 * Ties a document window to its Cocoa window and lays out the bands at its top: toolbar, status
 * area and formatting bar, with the top-level view below them. The constructor links the two sides
 * and the destructor unlinks them, so Cocoa objects do not keep pointers to a dead controller.
 * ReconfigureWindowViews is the central layout pass; it brings the toolbar up to date first and
 * then stacks whatever is visible. Other methods decide whether the window may become key, convert
 * between Cocoa's bottom-up coordinates and top-down ones, or present the window as a card sheet.
 * Many of them check for a missing native window and then do nothing or return a plain default.
 */
#include "docwindow/DocWinControllerMac.h"

#include "docwindow/CardWindowCloseButtonView.h"
#include "docwindow/FormattingViewControllerMac.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/StatusViewControllerMac.h"
#include "docwindow/TNBrowseToolbar.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "cocoa/TNXWindowAdditions.h"
#include "docwindow/TNOuterStatusViewCocoa.h"
#include "framework/ScreenConversions.h"
#include "framework/ShellGlobals.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNSession.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSView.h"

#include <algorithm>
#include <limits>

std::vector<std::string>* DocWinControllerMac::sLifeLog = nullptr;

namespace {

// The Cocoa controller of the window that is application-modal now.
TNDocWindowControllerCocoa* sModalCocoaWindowController = nullptr;

// The right and upper edges are outside: with x = 0 and width 100, 99.9 is inside and 100 is not.
// Two frames that touch therefore never both contain a point on their shared edge.
bool Contains(const CGRect& r, CGPoint p)
{
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}

}

DocWinControllerMac::DocWinControllerMac(TNDocWindow& window, const Vireo::unistring& title, bool closeButton,
    bool kiosk)
    : DocWindowController(window), m_kiosk(kiosk)
{
    NoteLife("new DocWinControllerMac");
    // These are static settings of the window class rather than arguments, so they are made before
    // the nib controller is set up.
    TNDocWindowCocoa::SetDefaultHasGoAwayButtonMakeKioskStyle(closeButton, kiosk);
    auto cocoa = NSMake<TNDocWindowControllerCocoa>();
    cocoa->initWithWindowNibName("DocWindow");
    m_native = cocoa;
    cocoa->ConnectToDocWinControllerMac(this);
    SetWindowTitle(title);
    // Kiosk windows and cards keep a fixed size.
    SetResizable(!kiosk && !window.HasFlag(Vireo::TNWindowModel::kFlagCard));
    m_status = std::make_unique<StatusViewControllerMac>(window, cocoa->GetOuterStatusView(), kiosk);
    m_formatting = std::make_unique<FormattingViewControllerMac>(window, cocoa->GetFormattingBarView());
    if (TNDocWindowTopLevelView* top = cocoa->getTopLevelCocoaView())
        top->setDocumentWindow(&window);
    SetTopLevelView(cocoa->getTopLevelView(), kiosk);
}

DocWinControllerMac::~DocWinControllerMac()
{
    TNDocWindowControllerCocoa* cocoa = GetCocoaController();
    // The modal pointer does not own its controller. Left alone, it would dangle and still be
    // returned by GetAppModalCocoaController.
    if (cocoa && sModalCocoaWindowController == cocoa)
        sModalCocoaWindowController = nullptr;
    if (cocoa) {
        // The view forgets the document window before anything is closed, so that drawing or
        // events during the close do not reach a window being torn down.
        if (TNDocWindowTopLevelView* top = cocoa->getTopLevelCocoaView())
            top->setDocumentWindow(nullptr);
        if (NSWindow* w = GetNativeWindowPtr()) {
            // A card leaves its parent's window first; the parent's own
            // sheets go with it.
            if (NSWindow* parent = w->sheetParent())
                parent->endSheet(w, NSModalResponseAbort);
            // A loop, because ending one sheet can bring up the next one in the queue.
            while (NSWindow* sheet = w->attachedSheet())
                w->endSheet(sheet, NSModalResponseAbort);
            w->orderOut();
        }
        cocoa->close();
        // The link back to this object is cut only after close(), so it is still in place while
        // the window closes.
        cocoa->ConnectToDocWinControllerMac(nullptr);
        cocoa->disconnectTopLevelView();
    }
    m_status.reset();
    m_formatting.reset();
    // The scroller view controller goes now, while the window still exists.
    SetTopLevelView(nullptr, false);
    NoteLife("delete DocWinControllerMac");
}

TNDocWindowControllerCocoa* DocWinControllerMac::GetCocoaController() const
{
    // The constructor stores a TNDocWindowControllerCocoa in m_native, and the unchecked cast
    // depends on that.
    return static_cast<TNDocWindowControllerCocoa*>(m_native.get());
}

TNDocWindowCocoa* DocWinControllerMac::GetTNDocWindowCocoa() const
{
    return dynamic_cast<TNDocWindowCocoa*>(GetNativeWindowPtr());
}

void DocWinControllerMac::UserModeHasChangedNotification()
{
    const int16_t mode = m_window.GetUserMode();
    if (m_status)
        m_status->UserModeHasChangedNotification(mode);
    if (m_formatting)
        m_formatting->UserModeHasChangedNotification(mode);
    DocWindowController::UserModeHasChangedNotification();
}

void DocWinControllerMac::DoFocusNavigation()
{
    if (TNDocWindowControllerCocoa* cocoa = GetCocoaController())
        cocoa->focusNavigation();
}

void DocWinControllerMac::DoCustomizeStatusArea()
{
    if (TNDocWindowControllerCocoa* cocoa = GetCocoaController())
        cocoa->customizeStatusArea();
}

bool DocWinControllerMac::CanCustomizeStatusArea() const
{
    NSWindow* w = GetNativeWindowPtr();
    return GetCocoaController() && w && w->toolbar() && w->toolbar()->allowsUserCustomization();
}

bool DocWinControllerMac::IsQuickFindControlVisible() const
{
    NSWindow* w = GetNativeWindowPtr();
    if (!GetCocoaController() || !w || !w->toolbar() || !w->toolbar()->isVisible())
        return false;
    const auto& items = w->toolbar()->visibleItemIdentifiers();
    // An item pushed into the toolbar's overflow menu is not among the visible ones, so it does
    // not count.
    return std::find(items.begin(), items.end(), TNBrowseToolbar::kQuickFindItem) != items.end();
}

float DocWinControllerMac::GetStatusViewHeight() const
{
    // A hidden status area reports 0, though its view may still have a frame with a height.
    if (!m_status || !m_window.IsStatusAreaVisible())
        return 0;
    return float(m_status->GetFrame().height);
}

float DocWinControllerMac::GetFormattingBarHeight() const
{
    // Unlike the status height, this does not ask whether the bar is shown; a caller has to check
    // IsFormattingBarVisible, as SetWindowBoundsWithLegacyContentRect does.
    return m_formatting ? float(m_formatting->GetFrame().height) : 0;
}

float DocWinControllerMac::GetStatusToolbarHeight() const
{
    TNDocWindowControllerCocoa* cocoa = GetCocoaController();
    return cocoa ? cocoa->statusToolbarHeight() : 0;
}

bool DocWinControllerMac::IsFullScreen() const
{
    NSWindow* w = GetNativeWindowPtr();
    return w && isFullScreen(*w);
}

void DocWinControllerMac::ToggleFullScreen()
{
    if (NSWindow* w = GetNativeWindowPtr())
        w->toggleFullScreen();
}

bool DocWinControllerMac::IsStatusAreaCustomizing() const
{
    NSWindow* w = GetNativeWindowPtr();
    return w && w->toolbar() && w->toolbar()->customizationPaletteIsRunning();
}

void DocWinControllerMac::DismissAttachedSheet()
{
    NSWindow* w = GetNativeWindowPtr();
    while (w && w->attachedSheet())
        w->endSheet(w->attachedSheet(), NSModalResponseAbort);
}

bool DocWinControllerMac::ShouldMiniaturize() const
{
    return m_window.OKToMiniaturize();
}

bool DocWinControllerMac::EventBelongsToDocWindow() const
{
    NSWindow* own = GetNativeWindowPtr();
    if (!own)
        return false;
    const CGPoint at = NSEvent::mouseLocation();
    if (!Contains(own->frame(), at))
        return false;
    // A visible document window listed before this one that also lies under the mouse takes the
    // event. Windows of other kinds, such as panels, do not count.
    for (NSWindow* w : NSWindow::allWindows()) {
        if (w == own)
            break;
        if (w->isVisible() && Contains(w->frame(), at) && dynamic_cast<TNDocWindowCocoa*>(w))
            return false;
    }
    return true;
}

Vireo::CoordPoint DocWinControllerMac::ConvertPointToDeskTop(const Vireo::CoordPoint& point) const
{
    NSWindow* w = GetNativeWindowPtr();
    if (!w)
        return point;
    const double contentHeight = w->contentView() ? w->contentView()->frame().size.height : w->frame().size.height;
    const double x = w->frame().origin.x + int16_t(point.x);
    // Cocoa measures y from the bottom. With a frame origin of 100, a content height of 600 and a
    // point at y = 50 this gives 100 + (600 - 50) = 650, which is then flipped to a top-down
    // value. The point is cut to whole units first, so 50.7 counts as 50.
    const double y = w->frame().origin.y + (contentHeight - int16_t(point.y));
    Vireo::CoordPoint result { x, FlipScreenY(float(y)) };
    // Outside full screen, y counts from the top of the area below the menu bar: if that starts 24
    // below the top of the screen, 24 is taken off.
    if (!IsFullScreen())
        result.y -= GetMenuScreenVisibleFrame().top - GetMainScreenFrame().top;
    return result;
}

void DocWinControllerMac::CreateCardStyleWindow(TNDocWindow* parent)
{
    DocWinControllerMac* parentController = parent ? parent->GetWindowController() : nullptr;
    NSWindow* sheet = GetNativeWindowPtr();
    NSWindow* document = parentController ? parentController->GetNativeWindowPtr() : nullptr;
    // Calling this again for the same parent does nothing, since the window is already its sheet.
    if (!sheet || !document || sheet->sheetParent() == document)
        return;
    CreateCloseButtonForCardWindow();
    document->beginSheet(sheet);
}

void DocWinControllerMac::CreateCloseButtonForCardWindow()
{
    if (m_cardCloseButtonCreated || m_window.HasFlag(Vireo::TNWindowModel::kFlagNoClose))
        return;
    TNDocWindowControllerCocoa* cocoa = GetCocoaController();
    TNDocWindowTopLevelView* top = cocoa ? cocoa->getTopLevelCocoaView() : nullptr;
    if (!top)
        return;
    top->addSubview(NSMake<CardWindowCloseButtonView>(CGRect { { 8, 8 }, { 17, 17 } }));
    // Set only once the button has been added, so a call made before the top-level view exists can
    // be repeated later.
    m_cardCloseButtonCreated = true;
}

void DocWinControllerMac::DoQuickFindKeyboardActivate()
{
    if (TNDocWindowControllerCocoa* cocoa = GetCocoaController())
        cocoa->focusQuickFind();
}

void DocWinControllerMac::DoQuickFindMouseActivate()
{
    if (TNDocWindowControllerCocoa* cocoa = GetCocoaController())
        cocoa->focusQuickFind();
}

DocWinControllerMac* DocWinControllerMac::GetMainWindowController()
{
    // The cast gives null if the main window is not a document window, and the method then returns
    // null.
    auto* w = NSApp ? dynamic_cast<TNDocWindowCocoa*>(NSApp->mainWindow()) : nullptr;
    TNDocWindowControllerCocoa* cocoa = w ? w->docWindowControllerCocoa() : nullptr;
    return cocoa ? cocoa->GetDocWinControllerMac() : nullptr;
}

void DocWinControllerMac::SetAppModalWindowController(DocWinControllerMac* controller)
{
    // What is kept is the Cocoa controller, not this object. Passing null ends the modal state.
    sModalCocoaWindowController = controller ? controller->GetCocoaController() : nullptr;
}

TNDocWindowControllerCocoa* DocWinControllerMac::GetAppModalCocoaController()
{
    return sModalCocoaWindowController;
}

bool DocWinControllerMac::InDocumentModalState() const
{
    TNDocWindowCocoa* w = GetTNDocWindowCocoa();
    return w && w->isModal();
}

// The order of the tests matters. A modal window limits even a running script; a running script
// passes the two later tests; a paused one is judged by the key window alone; the
// application-modal window counts only when no script is running or paused.
bool DocWinControllerMac::OKToBecomeKeyWindow() const
{
    // Only the last modal window, or the card shown over it, may come forward.
    if (Vireo::TNWindowModel* modal = m_window.GetSession().GetLastModalDocWnd())
        if (modal != &m_window && modal->GetCardChild() != &m_window)
            return false;
    Vireo::ScriptRuntimeBase* runtime = m_window.GetScriptRuntime();
    if (runtime && runtime->IsScriptRunning())
        return true;
    if (runtime && runtime->IsScriptPaused()) {
        // Only the window in front may take the keyboard while a script waits.
        NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
        // If no window is key, or the key window is not a document window, this one may take the
        // keyboard.
        return !dynamic_cast<TNDocWindowCocoa*>(key) || key == GetNativeWindowPtr();
    }
    return !sModalCocoaWindowController || sModalCocoaWindowController == GetCocoaController();
}

bool DocWinControllerMac::OnWindowShouldClose() const
{
    return m_window.OnCloseWindow();
}

void DocWinControllerMac::OnActivate(bool active) const
{
    GlobalNeeds |= kNeedsMenuUpdate;
    m_window.Activate(active);
}

void DocWinControllerMac::OnContentViewFrameDidChange() const
{
    // Controls are resized before the trigger fires, so a script it starts finds the new sizes.
    m_window.ResizeControlsToWindow();
    m_window.FireLayoutTrigger(Vireo::ScriptTrigger::kOnLayoutSizeChange);
}

void DocWinControllerMac::RestoreWindowPosition()
{
    // The window that may not come forward goes back behind the key window.
    NSWindow* w = GetNativeWindowPtr();
    NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
    if (w && key && key != w)
        key->orderFront();
}

bool DocWinControllerMac::SyncStatusAreaToolbar()
{
    TNDocWindowControllerCocoa* cocoa = GetCocoaController();
    NSWindow* w = GetNativeWindowPtr();
    // While the status area is hidden the request for a new toolbar is left standing, and is met
    // by a call made after the area is shown.
    if (!cocoa || !w || !m_window.IsStatusAreaVisible() || !cocoa->needNewToolbar())
        return false;
    NSToolbar* old = w->toolbar();
    // The old toolbar's visibility carries over, and a window without a toolbar counts as hidden.
    // UpdateStatusAreaToolbar then makes the new toolbar visible if it should be.
    const bool wasShown = old && old->isVisible();
    NSRef<NSToolbar> toolbar = cocoa->createToolbar();
    if (toolbar && !wasShown)
        toolbar->setVisible(false);
    // Cleared before the toolbar is swapped, so a call that comes back in during the swap finds
    // nothing to do.
    cocoa->setNeedNewToolbar(false);
    // The qualified names call the base class versions directly, bypassing any override; the two
    // calls must stay paired around the swap.
    m_window.Vireo::TNWindowModel::BeginUpdate();
    w->setToolbar(toolbar);
    if (NSToolbarView* strip = cocoa->GetToolbarView(); strip && !strip->isHidden())
        strip->setToolbar(toolbar);
    m_window.Vireo::TNWindowModel::EndUpdate();
    m_window.MarkStatusArea();
    return true;
}

void DocWinControllerMac::UpdateStatusAreaToolbar()
{
    // Changing the toolbar or the frame can lead back here through a resize, and the nested call
    // then returns at once. The code below must not return early, or the depth would stay raised
    // and block all later updates.
    if (m_toolbarUpdateDepth > 0)
        return;
    ++m_toolbarUpdateDepth;
    SyncStatusAreaToolbar();
    NSWindow* w = GetNativeWindowPtr();
    const bool shown = m_window.IsStatusAreaVisible();
    if (w && w->toolbar() && w->toolbar()->isVisible() != shown) {
        const float toolbarHeight = TNDocWindowControllerCocoa::kToolbarHeight;
        CGRect f = w->frame();
        // Hiding the toolbar could leave too little of a very low window, so it grows first. The
        // origin drops by the same amount to keep the upper edge in place: with a toolbar height
        // of 40, y = 200 and height 30 become 160 and 70, and the top stays at 230.
        if (!shown && f.size.height < toolbarHeight) {
            f.origin.y -= toolbarHeight;
            f.size.height += toolbarHeight;
            w->setFrame(f);
        }
        w->toolbar()->setVisible(shown);
    }
    --m_toolbarUpdateDepth;
}

void DocWinControllerMac::UpdateTitlebarButtons()
{
    using WM = Vireo::TNWindowModel;
    // A card is skipped, as it gets its own close button from CreateCloseButtonForCardWindow.
    if (m_window.HasFlag(WM::kFlagCard))
        return;
    // All three buttons stay off while a card is open, so this has to run again after the card has
    // gone.
    if (m_window.GetCardChild()) {
        for (int button = 0; button < 3; ++button)
            EnableButton(button, false);
        return;
    }
    EnableButton(0, !m_window.HasFlag(WM::kFlagNoClose));
    EnableButton(1, true);
    EnableButton(2, true);
}

void DocWinControllerMac::ValidateVisibleToolbarItems() const
{
    NSWindow* w = GetNativeWindowPtr();
    if (w && w->toolbar())
        w->toolbar()->validateVisibleItems();
}

void DocWinControllerMac::ReconfigureWindowViews()
{
    TNDocWindowControllerCocoa* cocoa = GetCocoaController();
    NSWindow* w = GetNativeWindowPtr();
    if (!cocoa || !w || !w->contentView())
        return;
    const bool statusShown = m_window.IsStatusAreaVisible();
    const bool barShown = m_window.IsFormattingBarVisible();
    UpdateStatusAreaToolbar();
    if (m_status)
        m_status->SetIsHidden(!statusShown);
    if (m_formatting)
        m_formatting->SetIsHidden(!barShown);

    // From the top of the content: toolbar, status area, formatting bar,
    // top-level view.
    const CGRect content = w->contentView()->bounds();
    // Here y is the height used up from the top and height is what remains. With content 600 high,
    // a toolbar of 40, a status area of 60 and a formatting bar of 30, the Cocoa origins are 560
    // for the toolbar and 500 for the status area. The formatting bar gets y = 100 from the top,
    // and the top-level view is left with 470 at origin 0.
    double y = 0;
    double height = content.size.height;
    if (NSToolbarView* strip = cocoa->GetToolbarView()) {
        NSToolbar* toolbar = w->toolbar();
        const bool toolbarShown = statusShown && toolbar && toolbar->isVisible();
        strip->setHidden(!toolbarShown);
        if (toolbarShown) {
            const double bar = TNDocWindowControllerCocoa::kToolbarHeight;
            strip->setFrame({ { 0, content.size.height - bar }, { content.size.width, bar } });
            strip->setToolbar(NSRef<NSToolbar>(toolbar));
            y += bar;
            height -= bar;
        }
    }
    if (statusShown && m_status) {
        const Vireo::CoordRect status = m_status->GetFrame();
        if (TNOuterStatusViewCocoa* view = cocoa->GetOuterStatusView()) {
            view->setFrame({ { 0, content.size.height - y - status.height }, { content.size.width, status.height } });
            view->layoutCurrentView();
        }
        y += status.height;
        height -= status.height;
    }
    if (barShown && m_formatting) {
        const double bar = m_formatting->GetFrame().height;
        // From the top of the content view.
        m_formatting->SetFrame({ 0, y, content.size.width, bar });
        m_formatting->InvalViewBounds();
        y += bar;
        height -= bar;
    }
    // Bands taller than the content would make this negative; the top-level view then gets no
    // height.
    height = std::max(0.0, height);
    TNDocWindowTopLevelView* top = cocoa->getTopLevelCocoaView();
    if (!top)
        return;
    const CGRect wanted { { 0, content.size.height - (y + height) }, { content.size.width, height } };
    const CGRect now = top->frame();
    // An unchanged frame ends the pass here, so the scroller is not laid out again for nothing.
    if (now.origin.x == wanted.origin.x && now.origin.y == wanted.origin.y && now.size.width == wanted.size.width
        && now.size.height == wanted.size.height)
        return;
    top->setFrame(wanted);
    top->ourFrameDidChange();
    // The scroller's frame starts at 0, 0 because it is given relative to the top-level view.
    if (ScrollerViewController* scroller = GetScrollerViewController())
        scroller->SetFrame({ 0, 0, wanted.size.width, wanted.size.height });
}

// The rectangle describes the area below the bands, so its top is moved up by whatever is shown
// above it. A top of 200 with a toolbar of 40, status area of 60, formatting bar of 30 and title
// bar of 22 becomes 48. The other three sides stay the same.
void DocWinControllerMac::SetWindowBoundsWithLegacyContentRect(const Vireo::XRect& rect)
{
    Vireo::XRect r = rect;
    if (m_window.IsStatusAreaVisible())
        r.top = int16_t(r.top - int16_t(GetStatusToolbarHeight()) - int16_t(GetStatusViewHeight()));
    if (m_window.IsFormattingBarVisible())
        r.top = int16_t(r.top - int16_t(GetFormattingBarHeight()));
    r.top = int16_t(r.top - int16_t(TitleBarInFrame()));
    SetWindowBounds(r, false);
}

double DocWinControllerMac::TitleBarInFrame() const
{
    NSWindow* window = GetNativeWindowPtr();
    NSView* content = window ? window->contentView() : nullptr;
    // What the frame has beyond the content view; 0 if there is no content view or it fills the
    // frame.
    return content ? std::max(0.0, window->frame().size.height - content->frame().size.height) : 0;
}

Vireo::XRect DocWinControllerMac::GetLegacyContentBounds() const
{
    ScrollerViewController* scroller = GetScrollerViewController();
    Vireo::XRect r;
    // Without a scroller the caller gets a default-constructed rectangle.
    if (!scroller)
        return r;
    const Vireo::CoordRect local = scroller->GetScrollView()->GetBounds();
    const Vireo::CoordRect screen = scroller->GetScrollView()->GetScreenBoundingRectFromLocal(local);
    r.top = int16_t(screen.top);
    r.left = int16_t(screen.left);
    // Cut to whole units after adding, not before: a top of 10.6 and a height of 20.6 give 10 and
    // 31, a height of 21.
    r.bottom = int16_t(screen.top + screen.height);
    r.right = int16_t(screen.left + screen.width);
    return r;
}
