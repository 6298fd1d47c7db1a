/*
 * Runs a dialog made of pages, either as a sheet with OK and Cancel or as a wizard with Back, Next
 * and Finish. AddPage collects the pages, and OnInitDialog makes their native panes and brings up
 * the initial page. A page whose pane can't be made becomes a null entry in m_pages, so the other
 * indexes hold and loops over the pages must skip nulls. The X classes add the view side and
 * access to the model.
 */
#include "framework/CMacPropertySheet.h"

#include "framework/CocoaBridge.h"

MAC_IMPLEMENT_DYNAMIC(CMacPropertySheet, CMacDialog)
MAC_IMPLEMENT_DYNAMIC(XPropertySheet, CMacPropertySheet)
MAC_IMPLEMENT_DYNAMIC(XPropertyPage, CMacPropertyPage)
MAC_IMPLEMENT_DYNAMIC(XWizardPage, XPropertyPage)
MAC_IMPLEMENT_DYNAMIC(XWizard, XPropertySheet)

MAC_BEGIN_MESSAGE_MAP(CMacPropertySheet, CMacDialog)
    MAC_ON_COMMAND(1, DoOK)
    MAC_ON_COMMAND(2, DoCancel)
    MAC_ON_COMMAND(12323, DoWizardBack)
    MAC_ON_COMMAND(12324, DoWizardNext)
    MAC_ON_COMMAND(12325, DoWizardFinish)
    MAC_ON_COMMAND(869, DoCommandHelpCmd)
MAC_END_MESSAGE_MAP()

CMacPropertySheet::CMacPropertySheet(Vireo::unistring caption, CMacCmdTarget* parent, unsigned initialPage,
    unsigned templateId, signed char)
    : CMacDialog(templateId, parent)
    , m_caption(std::move(caption))
    , m_initialPage(int(initialPage))
{
}

bool CMacPropertySheet::PreTranslateKeyDownEvent(CMacKeyDownEvent* event)
{
    CMacPropertyPage* page = GetActivePage();
    return page && page->PreTranslateKeyDownEvent(event);
}

CMacPropertyPage* CMacPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[size_t(index)] : nullptr;
}

int CMacPropertySheet::IndexOf(const CMacPropertyPage* page) const
{
    // The test of page ends the loop at once for null, which would otherwise match an entry nulled
    // after a failed pane.
    for (size_t i = 0; page && i < m_pages.size(); ++i) {
        if (m_pages[i] == page)
            return int(i);
    }
    return -1;
}

bool CMacPropertySheet::CreatePane(CMacPropertyPage* page)
{
    NSView* pane = nullptr;
    if (!CocoaPaneCreate(GetCocoaDialog(), page, pane, page->GetTemplateID()))
        return false;
    page->SetPaneView(pane);
    return true;
}

void CMacPropertySheet::AddPage(CMacPropertyPage* page)
{
    if (!page)
        return;
    if (XWndView* view = page->GetWndView())
        view->SetDialog(this);
    m_pages.push_back(page);
    // Before OnInitDialog the page is only collected, and its pane is made there with the rest. A
    // page added later needs its pane at once.
    if (m_panesCreated && !CreatePane(page))
        m_pages.back() = nullptr;
}

bool CMacPropertySheet::OnInitDialog()
{
    if (!m_caption.empty())
        SetWindowText(m_caption);
    CMacDialog::OnInitDialog();
    // Each entry is taken by reference so that a failed page can be nulled in place.
    for (CMacPropertyPage*& page : m_pages) {
        if (page && !CreatePane(page))
            page = nullptr;
    }
    m_panesCreated = true;
    CMacPropertyPage* initial = GetPage(m_initialPage);
    if (!initial)
        return true;
    // If the initial pane is already the active one, no switch is requested and its calls are made
    // here by hand. OnInitDialog must precede OnSetActive, which moves data into the controls that
    // OnInitDialog sets up.
    if (GetActivePage() != initial) {
        SetActivePage(m_initialPage);
    } else {
        if (!initial->IsInitialized())
            initial->OnInitDialog();
        initial->OnSetActive();
    }
    return true;
}

void CMacPropertySheet::OnDestroy()
{
    // Pages that were never initialised have no controls to take down, so they are passed over.
    for (CMacPropertyPage* page : m_pages) {
        if (page && page->IsInitialized())
            page->OnDestroy();
    }
    m_panesCreated = false;
    CMacDialog::OnDestroy();
}

int CMacPropertySheet::SetActivePage(int index)
{
    CMacPropertyPage* page = GetPage(index);
    // Panes are selected by template id, not by index, so two pages with the same template id
    // could not be told apart here. A bad index or a missing dialog leaves the active page as it
    // is.
    if (page && GetCocoaDialog())
        CocoaSetPaneByIdent(GetCocoaDialog(), page->GetTemplateID());
    return 0;
}

CMacPropertyPage* CMacPropertySheet::GetActivePage() const
{
    return GetCocoaDialog() ? CocoaGetActivePane(GetCocoaDialog()) : nullptr;
}

void CMacPropertySheet::SetDialogCaption(const Vireo::unistring& caption)
{
    m_caption = caption;
    SetWindowText(caption);
}

void CMacPropertySheet::DoOK()
{
    CMacPropertyPage* active = GetActivePage();
    // The active page must agree to be left, and ConfirmOK must agree too, before any page is told
    // to commit.
    if (!active || !active->OnKillActive() || !ConfirmOK())
        return;
    // Each page is read back and told OnOK before the next one is read. If a later page fails, the
    // sheet stays open after earlier pages have had OnOK, so that call can reach a page more than
    // once.
    for (CMacPropertyPage* page : m_pages) {
        if (!page || !page->IsInitialized())
            continue;
        if (page->GetWndView() && !page->GetWndView()->UpdateData(true))
            return;
        page->OnOK();
    }
    OnOK();
    // The dialog results equal the command ids in the message map: 1 for OK, 2 for Cancel and
    // 12325 for Finish.
    EndDialog(1);
}

void CMacPropertySheet::DoCancel()
{
    if (!ConfirmCancel())
        return;
    // Unlike DoOK, this also reaches pages that were never initialised, so their OnCancel must not
    // rely on controls.
    for (CMacPropertyPage* page : m_pages) {
        if (page)
            page->OnCancel();
    }
    OnCancel();
    EndDialog(2);
}

void CMacPropertySheet::DoWizardBack()
{
    CMacPropertyPage* active = GetActivePage();
    int index = IndexOf(active);
    // The page's hook runs before the index is checked, so it is called on the first page too. A
    // nonzero answer, or a nulled neighbour, keeps the wizard where it is.
    if (!active || active->OnWizardBack() != 0 || index <= 0 || !m_pages[size_t(index - 1)])
        return;
    SetActivePage(index - 1);
}

void CMacPropertySheet::DoWizardNext()
{
    CMacPropertyPage* active = GetActivePage();
    int index = IndexOf(active);
    // With 3 pages, index 2 fails the range test, so Next on the last page does nothing.
    if (!active || active->OnWizardNext() != 0 || index < 0 || index + 1 >= GetPageCount()
        || !m_pages[size_t(index + 1)])
        return;
    SetActivePage(index + 1);
}

void CMacPropertySheet::DoWizardFinish()
{
    CMacPropertyPage* active = GetActivePage();
    if (active && active->OnWizardFinish())
        EndDialog(12325);
}

XPropertySheet::XPropertySheet(const Vireo::unistring& caption, XModel* model, CMacWnd*, unsigned initialPage,
    unsigned templateId, signed char unused)
    : CMacPropertySheet(caption, nullptr, initialPage, templateId, unused)
    , XWndView(static_cast<CMacDialog*>(this))
    , m_model(model)
{
}

XPropertyPage::XPropertyPage(unsigned templateId)
    : CMacPropertyPage(templateId)
    , XWndView(static_cast<CMacPropertyPage*>(this))
{
}

bool XPropertyPage::OnInitDialog()
{
    // OnInitWnd runs first, so what it prepares is ready before the base class sets up the
    // controls and moves data into them.
    OnInitWnd();
    CMacPropertyPage::OnInitDialog();
    return true;
}

bool XPropertyPage::OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info)
{
    // The view side sees the command first, but the result returned comes from the page's own
    // routing alone.
    OnWndCmdMsg(id, code, extra, info);
    return CMacPropertyPage::OnCmdMsg(id, code, extra, info);
}

XModel* XPropertyPage::GetModel() const
{
    // A page outside an XPropertySheet has no model, and the cast then gives null.
    auto* sheet = dynamic_cast<XPropertySheet*>(GetDialog());
    return sheet ? sheet->GetModel() : nullptr;
}
