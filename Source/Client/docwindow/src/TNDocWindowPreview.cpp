/*
 * Runs the preview mode of a document window, arranging pages on demand and keeping the display
 * and the status area in step. Preview_Enter installs the page callbacks, creates the controller
 * and sets up page 1. Reset and page setup do nothing useful unless the window is already in
 * preview mode, so the mode must be set before entering. The display view is made separately and
 * found again by its view ID, so it may be missing at any point. Preview_SetupPage changes its
 * argument to the page really shown.
 */
#include "docwindow/TNDocWindow.h"

#include "dialogs/CursorStack.h"
#include "dialogs/UserCancel.h"
#include "docwindow/CVPreviewDisplay.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/NovaDocPreviewControllerMac.h"
#include "app/MenuState.h"
#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "Lattice/ViewSystem.h"
#include "Plinth/RefCountedObj.h"
#include "Plinth/CommandIds.h"

#include <algorithm>

namespace {

constexpr long long kLastBookPage = 99999999;
constexpr short kContextMenuID = 39;
constexpr int16_t kStrings = 329, kCopyPageString = 1038;

// The status area asks the window's preview for its pages, unless other
// pages are installed.
void InstallPreviewPages()
{
    // The currentPage callback marks the whole set as installed. The set is shared by all windows,
    // so each callback gets its window as an argument and copes with one that has no preview.
    if (ControlMgr::GetPreviewPages().currentPage)
        return;
    ControlMgr::PreviewPages pages;
    pages.currentPage = [](const TNDocWindow& w) -> long long {
        return w.GetPreviewController() ? w.GetPreviewController()->GetCurrentPageNumber() : 0;
    };
    // Exact, or with one more page while more may follow.
    pages.lastCachedPage = [](const TNDocWindow& w, bool exact) -> long long {
        return w.GetPreviewController() ? (long long)w.GetPreviewController()->GetLastCachedPage(exact) : 0;
    };
    pages.allPagesKnown = [](const TNDocWindow& w) {
        return !w.GetPreviewController()
            || w.GetPreviewController()->HasPreviewFlags(IDocPreviewController::kAllPagesArranged);
    };
    pages.setupPage = [](TNDocWindow& w, long long page) -> Vireo::Error {
        w.Preview_SetupPage(page);
        return {};
    };
    ControlMgr::SetPreviewPages(std::move(pages));
}

}

CVPreviewDisplay* Preview_CreateAndInstallDisplayView(IView* parent, TNDocWindow& window)
{
    auto display = Vireo::MakeRefCounted<CVPreviewDisplay>(window);
    window.SetPreviewDisplay(display.get());
    ViewSystem::AutoReleaseView(display.get());
    display->Init();
    if (parent)
        parent->AddChild(display.get());
    return display.get();
}

CVPreviewDisplay* TNDocWindow::GetPreviewDisplay() const
{
    // The ID is looked up on each call, so a view that is gone or orphaned gives null, not a stale
    // pointer.
    return dynamic_cast<CVPreviewDisplay*>(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(m_previewDisplay));
}

void TNDocWindow::Preview_Enter()
{
    InstallPreviewPages();
    m_preview = std::make_unique<NovaDocPreviewControllerMac>(*this);
    Preview_Reset();
    long long first = 1;
    Preview_SetupPage(first);
}

void TNDocWindow::Preview_Exit()
{
    Preview_Reset();
    m_preview.reset();
    m_previewDisplay = IView::kNullViewID;
}

void TNDocWindow::Preview_Restart()
{
    // Unlike Preview_Exit, this keeps the ID of the display view, so the new controller goes on
    // with the same display.
    Preview_Reset();
    m_preview.reset();
    Preview_Enter();
}

void TNDocWindow::Preview_Reset()
{
    if (GetUserMode() != kPreviewMode || !m_preview)
        return;
    m_preview->Reset(true);
    MarkStatusArea();
    if (CVPreviewDisplay* display = GetPreviewDisplay())
        display->UpdateDisplay();
}

void TNDocWindow::Preview_SetupPage(long long& page)
{
    if (GetUserMode() != kPreviewMode || !m_preview) {
        page = 0;
        return;
    }
    PushCursor(kCursorBusy);
    m_preview->ResetCachedPicture();
    const long long last = (long long)m_preview->GetLastCachedPage(true);
    if (m_preview->HasPreviewFlags(IDocPreviewController::kAllPagesArranged)) {
        // With all pages known the request is forced into range: of 8 pages, 12 becomes 8 and 0
        // becomes 1. An empty book counts as one page.
        page = std::clamp(page, 1LL, std::max(1LL, last));
        m_preview->SetCurrentPageNumber(int32_t(page));
    } else {
        // The end is not known yet, so the upper limit only keeps the number within int32_t.
        const long long wanted = std::clamp(page, 1LL, kLastBookPage);
        m_preview->SetCurrentPageNumber(int32_t(wanted));
        if (wanted > last) {
            // Laying out up to the page images it too; the cancel key stops
            // a long run at the page it reached.
            m_preview->SetRenderTargetPageNumber(int32_t(wanted));
            m_preview->ModifyPreviewFlags(0, IDocPreviewController::kArrangeToTarget);
            // Going one page ahead cannot be cancelled. With 3 pages arranged, page 4 runs without
            // the check and page 5 with it.
            if (wanted > last + 1)
                m_preview->SetArrangeCancelCheck(&CheckEventQueueForUserCancel);
            m_preview->EnsureCachedPicture();
            m_preview->SetArrangeCancelCheck(nullptr);
        }
        if (m_preview->HasPreviewFlags(IDocPreviewController::kAllPagesArranged)) {
            const long long count = std::max(1LL, (long long)m_preview->GetLastCachedPage(true));
            m_preview->SetMaxPageNumber(int32_t(count), true);
            // The book ended early: asked for 10 and finding 7, the preview shows 7, and the
            // cached picture is dropped because the current page changed.
            if (wanted > count) {
                m_preview->SetCurrentPageNumber(int32_t(count));
                m_preview->ResetCachedPicture();
            }
        } else if (const long long reached = (long long)m_preview->GetLastCachedPage(true); wanted > reached) {
            // Stopped before the page: show the last one arranged.
            m_preview->SetCurrentPageNumber(int32_t(std::max(1LL, reached)));
            m_preview->ResetCachedPicture();
        }
        page = m_preview->GetCurrentPageNumber();
    }
    MarkStatusArea();
    if (CVPreviewDisplay* display = GetPreviewDisplay())
        display->UpdateDisplay();
    PopCursor();
}

void TNDocWindow::Preview_TrackContextMenu(const Vireo::CoordPoint& point)
{
    XMenu* menu = XMenu::Create(kContextMenuID, u"Context");
    if (!menu)
        return;
    const Vireo::unistring copy = XGetResString(kStrings, kCopyPageString);
    MENU::AppendContextMenuItem(*menu, cmd::kCopy, &copy);
    MENU::AppendSeparator(*menu);
    MENU::AppendContextMenuItem(*menu, cmd::kPageSetup);
    MENU::AppendContextMenuItem(*menu, cmd::kPrint);
    MENU::RemoveExtraSeparators(*menu);
    CMacWnd* target = gCMacApp ? gCMacApp->GetMainFrame() : nullptr;
    // The target is held for as long as the menu is tracked and must be discharged before the menu
    // is destroyed.
    XMenu::HoldContextCommand(target);
    menu->TrackContextMenu(point.x + 2, point.y + 2, target, nullptr, -1);
    XMenu::DischargeContextCommand();
    menu->Destroy();
}
