/*
 * Lets the user pick a file on a network host, found among favourites, the local network or an
 * LDAP directory, or typed as an address. Choosing a host starts a background worker, and a timer
 * on the main thread collects its file names and answers its certificate and login questions. File
 * clicks and typing both end in the address field, which OnAddressEdited parses into m_chosenPath,
 * the value OnOK checks. DoModal prepares the controls and network stack first and releases the
 * workers afterwards.
 */
#include "dialogs/CNetSelectDlog.h"

#include "dialogs/CertInfo.h"
#include "dialogs/CTNEditCtl.h"
#include "dialogs/CursorStack.h"
#include "dialogs/FavoriteHostsSingleton.h"
#include "files/ManageFavoritesSingleton.h"
#include "dialogs/TNError.h"
#include "TNHostInfoData.h"
#include "dialogs/TNRemoteFavoriteDlg.h"
#include "dialogs/TNSpecifyLDAPDlg.h"
#include "files/OpenMgr.h"
#include "files/ServerLoginDialogUI.h"
#include "framework/CMacApp.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XApp.h"
#include "framework/XListDataSpec.h"
#include "framework/XRegistry.h"
#include "framework/XResString.h"

#include "AppKit/NSPopUpButton.h"
#include "Stratum/DBSession.h"
#include "Stratum/RCNetworkStack.h"

#include <atomic>

namespace {

constexpr int kTextChanged = 0x300;
constexpr int kPopupChanged = 1;
constexpr int kListDoubleClick = -3;
constexpr int16_t kNetworkStackRunning = 20601;
constexpr int16_t kNotANetworkPath = 826;
constexpr int16_t kChooseTitle = 121;
// In the order of the kind values, because a kind is also used as the index of its menu item.
constexpr int16_t kKindTitles[] = { 907, 908, 911 };
constexpr int16_t kListFailed = 1222;
const Vireo::unistring kSummary = u"FavHostInfo\\Summary";
const Vireo::unistring kLastViewType = u"LastViewType";

std::atomic<bool> sIsOpenRemoteDlgUp { false };

Vireo::DBSession* Session() { return gCMacApp ? gCMacApp->GetDBSession() : nullptr; }

CertificateAlert* Alert() { return gCMacApp ? gCMacApp->GetCertificateAlert() : nullptr; }

// Folds A to Z only and leaves other characters alone. It serves both for comparing host addresses
// and for matching the search text.
Vireo::unistring Lower(const Vireo::unistring& text)
{
    Vireo::unistring out = text;
    for (char16_t& ch : out.str())
        if (ch >= u'A' && ch <= u'Z')
            ch = char16_t(ch - u'A' + u'a');
    return out;
}

// The pieces of a file-names text, cut at each carriage return.
std::vector<Vireo::unistring> SplitNames(const Vireo::unistring& names)
{
    std::vector<Vireo::unistring> out;
    size_t start = 0;
    // A trailing return adds no empty piece: for "a\r" the first cut gives "a", start becomes 2,
    // the size, and the loop ends. Two returns in a row do give an empty piece between them.
    while (start < names.size()) {
        size_t cr = names.find(u'\r', start);
        if (cr == Vireo::unistring::npos)
            cr = names.size();
        out.push_back(names.substr(start, cr - start));
        start = cr + 1;
    }
    return out;
}

}

MAC_BEGIN_MESSAGE_MAP(CNetSelectDlog, CTNDialog)
    MAC_ON_CONTROL(kPopupChanged, CNetSelectDlog::kKindPopup, OnHostTypeViewMenu)
    MAC_ON_LIST_SELCHANGE(CNetSelectDlog::kFileList, OnFileListHit)
    MAC_ON_LIST_SELCHANGE(CNetSelectDlog::kHostList, OnHostListHit)
    MAC_ON_NOTIFY(kListDoubleClick, CNetSelectDlog::kHostList, OnListDblClicked)
    MAC_ON_NOTIFY(kListDoubleClick, CNetSelectDlog::kFileList, OnFileListDblClicked)
    MAC_ON_COMMAND(CNetSelectDlog::kAddFavoriteHost, OnAddFavoriteButtonClick)
    MAC_ON_COMMAND(CNetSelectDlog::kAddFavoriteFile, OnAddFavoriteFileButtonClick)
    MAC_ON_COMMAND(CNetSelectDlog::kAddHost, OnAddButtonClick)
    MAC_ON_COMMAND(CNetSelectDlog::kEditHost, OnEditButtonClick)
    MAC_ON_COMMAND(CNetSelectDlog::kRemoveHost, OnRemoveButtonClick)
    MAC_ON_COMMAND(CNetSelectDlog::kConfigure, OnConfigureButtonClick)
    MAC_ON_CONTROL(kTextChanged, CNetSelectDlog::kAddress, OnAddressEdited)
    MAC_ON_CONTROL(kTextChanged, CNetSelectDlog::kSearch, OnSearchEdited)
MAC_END_MESSAGE_MAP()

CNetSelectDlog::CNetSelectDlog(int kind, int startHost, const Vireo::unistring* title, bool browseOnly)
    : CTNDialog(kTemplate)
    , m_constructKind(kind)
    , m_startHost(startHost)
    , m_title(title)
    , m_browseOnly(browseOnly)
{
    // The list data works directly on m_hosts. Code that changes the vector itself must call
    // SyncRowCount afterwards, or the control shows a stale number of rows.
    m_hostList = std::make_unique<TNHostInfoData>(m_hosts);
}

CNetSelectDlog::~CNetSelectDlog()
{
    m_timer.Stop();
    ReleaseWorkers();
}

// Registers the dialog as the way OpenMgr asks for a remote file. The hook opens with the last
// used kind and touches the caller's path only when the dialog ends with 1.
void CNetSelectDlog::Install()
{
    OpenMgr::sRunOpenRemoteDialog = [](std::filesystem::path& chosen) {
        CNetSelectDlog dialog(kLastUsed, -1, nullptr, false);
        if (dialog.DoModal() != 1)
            return false;
        chosen = dialog.GetChosenPath().GetUserEntryText().ToUTF8();
        return true;
    };
}

bool CNetSelectDlog::IsUp() { return sIsOpenRemoteDlgUp.load(std::memory_order_acquire); }

Vireo::unistring CNetSelectDlog::ListFailedMessage()
{
    // Read once on the main thread (DoModal asks first); workers only copy it.
    static const Vireo::unistring message = XGetResString(129, kListFailed);
    return message;
}

// Returns 2 when a control or the network stack cannot be set up, which callers testing for 1 take
// as nothing chosen. The custom controls are added before the base class runs the dialog, since
// OnInitDialog looks them up.
long CNetSelectDlog::DoModal()
{
    for (int id : { kHostList, kFileList })
        if (!AddCtlDynamic(unsigned(id), MAC_RUNTIME_CLASS(CMacListCtrl)))
            return 2;
    for (int id : { kSearch, kAddress })
        if (!AddCtlDynamic(unsigned(id), MAC_RUNTIME_CLASS(CTNEditCtl)))
            return 2;
    const Vireo::DBError error = Vireo::RCNetworkStack::Instance().Initialize(false);
    // Code 20601 is let through as no obstacle; other errors are reported and end the attempt.
    if (error && error.Code() != kNetworkStackRunning) {
        TNError::HandleError(TNError(error));
        return 2;
    }
    GetHostFilesThread::ReapReleased();
    ListFailedMessage();
    // The flag brackets the modal run. OnTimer reads it before starting the timer again, so a tick
    // arriving after the dialog has closed does not revive it.
    sIsOpenRemoteDlgUp.store(true, std::memory_order_release);
    const long result = CTNDialog::DoModal();
    sIsOpenRemoteDlgUp.store(false, std::memory_order_release);
    OnDestroy();
    return result;
}

bool CNetSelectDlog::OnInitDialog()
{
    CTNDialog::OnInitDialog();
    if (auto* edit = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetDlgItem(kAddress)))
        edit->SetLimitText(kMaxAddressLength);
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFileList))) {
        list->SingleColumn({}, kListAlignLeft, 250, 0, false);
        m_fileList = std::make_unique<XListData>(list);
    }
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kHostList))) {
        list->SingleColumn({}, kListAlignLeft, 250, 0, false);
        m_hostList->AddListCtrl(list);
    }

    m_kind = m_constructKind;
    // The stored kind is read only for kLastUsed, with the local network as the default when there
    // is no registry or value. The test below then turns an unknown number into favourites, so the
    // menu index stays valid.
    if (m_kind == kLastUsed) {
        int32_t stored = kLocalNetwork;
        if (XRegistry* registry = XGetAppRegistry())
            registry->Read(kSummary, kLastViewType, stored, kLocalNetwork);
        m_kind = stored;
    }
    if (m_kind != kLocalNetwork && m_kind != kLDAP)
        m_kind = kFavorites;
    if (auto* popup = NSDynamicCast<NSPopUpButton>(GetCocoaControl(kKindPopup, "NSPopUpButton"))) {
        popup->removeAllItems();
        for (int16_t title : kKindTitles)
            popup->addItemWithTitle(XGetResString(329, title).ToUTF8());
        popup->selectItemAtIndex(m_kind);
    }
    InitializeListByHostType();
    if (m_startHost >= 0)
        if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kHostList)))
            list->SelectItem(m_startHost, true, false, 1);
    AbleItems();
    m_timer.Start(*this, kTimerID, kTimerTicks);
    if (m_title)
        SetWindowText(*m_title);
    // Browsing has no path to confirm: button 1 gets another title, button 2 disappears and the
    // address can be seen but not edited.
    if (m_browseOnly) {
        SetCtlText(1, XGetResString(329, kChooseTitle));
        ShowCtl(2, false, false);
        SetCtlEnable(kAddress, false);
    }
    return true;
}

void CNetSelectDlog::InitializeListByHostType()
{
    CAWaitCursor wait;
    m_hosts.clear();
    if (m_kind == kLDAP) {
        ReadLDAPInfoFromRegistry(m_ldap);
        ShowLDAPAddress();
        GetLDAPHostList(m_hosts, m_ldap);
    } else if (m_kind == kFavorites) {
        for (const FavoriteHost& host : FavoriteHostsSingleton::Instance().GetHosts())
            m_hosts.push_back(host);
    } else {
        Vireo::RCNetworkStack::Instance().GetLocalHostList(m_hosts);
    }
    // The vector was refilled behind the list data's back.
    m_hostList->SyncRowCount();
    // The new host entries lack the names fetched earlier. Marking the workers unshown makes the
    // timer copy a finished list again once its host is selected.
    for (WorkerEntry& entry : m_workers)
        entry.unshown = true;
}

void CNetSelectDlog::ShowLDAPAddress()
{
    SetCtlText(kLDAPAddress, m_ldap.serverAddress);
    const bool shown = !m_ldap.serverAddress.empty();
    ShowCtl(kLDAPAddress, shown, shown);
}

// Sets visibility by kind first and then disables what needs a selected row, so the second step
// has the last word. It ends in OnAddressEdited, which brings m_chosenPath and the OK button in
// line with the address field; handlers that change the field rely on that.
void CNetSelectDlog::AbleItems()
{
    const bool favorites = m_kind == kFavorites;
    for (int id : { kAddHost, kEditHost, kRemoveHost })
        ShowCtl(id, favorites, favorites);
    const bool ldap = m_kind == kLDAP;
    ShowCtl(kAddFavoriteHost, !favorites, !favorites);
    ShowCtl(kConfigure, ldap, ldap);
    if (!ldap)
        ShowCtl(kLDAPAddress, false, false);
    for (int id : { kAddressLabel, kAddress, kAddressHint })
        ShowCtl(id, true, !(id == kAddress && m_browseOnly));
    if (SelectedHost() < 0)
        for (int id : { kEditHost, kRemoveHost, kAddFavoriteHost })
            SetCtlEnable(id, false);
    SetCtlEnable(kAddFavoriteFile, SelectedFile() >= 0);
    OnAddressEdited();
}

int CNetSelectDlog::SelectedHost() const
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kHostList));
    const long row = list ? list->GetNextSelection(-1) : -1;
    // The row is checked against m_hosts as well, so callers may index the vector with a result of
    // 0 or more.
    return row >= 0 && size_t(row) < m_hosts.size() ? int(row) : -1;
}

// A disabled row counts as no selection. That keeps the message row, which
// UpdateFileListWithHostInfo inserts disabled, from being taken for a file.
int CNetSelectDlog::SelectedFile() const
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFileList));
    const long row = list ? list->GetNextSelection(-1) : -1;
    return row >= 0 && m_fileList && m_fileList->IsItemEnabled(int(row)) ? int(row) : -1;
}

std::vector<Vireo::unistring> CNetSelectDlog::GetFileRows() const
{
    std::vector<Vireo::unistring> rows;
    for (int r = 0; m_fileList && r < m_fileList->GetItemCount(); ++r)
        rows.push_back(m_fileList->GetItemText(r, 0));
    return rows;
}

void CNetSelectDlog::OnHostTypeViewMenu()
{
    auto* popup = NSDynamicCast<NSPopUpButton>(GetCocoaControl(kKindPopup, "NSPopUpButton"));
    const int chosen = popup ? int(popup->indexOfSelectedItem()) : m_kind;
    // Choosing the current kind again does not reload the hosts. On a real change the old files
    // and selection go before the new hosts are read, as they belong to the previous list.
    if (chosen != m_kind && chosen >= kFavorites && chosen <= kLDAP) {
        m_kind = chosen;
        if (m_fileList)
            m_fileList->DeleteAllItems();
        if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kHostList)))
            list->SelectNone();
        InitializeListByHostType();
    }
    AbleItems();
}

void CNetSelectDlog::OnHostListHit()
{
    const int row = SelectedHost();
    if (row < 0) {
        if (m_fileList)
            m_fileList->DeleteAllItems();
        m_allPaths.clear();
        SetCtlText(kAddress, {});
    } else {
        // The search text and filtered paths belong to the previous host; left in place, they
        // would match the new rows to the wrong files.
        SetCtlText(kSearch, {});
        m_shownPaths.clear();
        Vireo::DBSession* session = Session();
        const bool askLogin = session && session->OverrideDefaultAuthentication();
        // Forced, so a finished list appears at once and a fresh one is requested. With login
        // override on, the existing worker is replaced by one that asks for the login.
        if (askLogin || m_hosts[size_t(row)].listFromHost)
            UpdateDialogWithGeneratedList(askLogin, true);
        // Also covers hosts with a stored list, and shows whatever names are known while a worker
        // is still busy.
        UpdateFileListWithHostInfo(m_hosts[size_t(row)], false);
    }
    AbleItems();
}

void CNetSelectDlog::StartWorker(WorkerEntry& entry, const Vireo::HostInfo& host, bool askLogin)
{
    entry.worker = std::make_unique<GetHostFilesThread>(host, askLogin);
    entry.worker->Start();
    entry.unshown = true;
}

// Keeps one worker for each host address and moves its result into the selected host. With restart
// the worker is replaced; with force a finished result is shown again and a refresh begins. The
// timer passes false for both, so it shows a finished list once and otherwise leaves things alone.
void CNetSelectDlog::UpdateDialogWithGeneratedList(bool restart, bool force)
{
    const int row = SelectedHost();
    if (row < 0)
        return;
    Vireo::HostInfo& host = m_hosts[size_t(row)];
    // Workers are matched by address and port without regard to case, so two entries for the same
    // host share one worker.
    const Vireo::unistring key = Lower(host.address.GetAddressAndPortText());
    WorkerEntry* found = nullptr;
    for (WorkerEntry& entry : m_workers)
        if (entry.worker && Lower(entry.worker->GetHost().address.GetAddressAndPortText()) == key)
            found = &entry;
    if (!found) {
        m_workers.emplace_back();
        StartWorker(m_workers.back(), host, restart);
        return;
    }
    if (restart) {
        GetHostFilesThread::Release(std::move(found->worker));
        StartWorker(*found, host, true);
        return;
    }
    // An unfinished worker is simply left for a later tick. A host with a fixed list must not have
    // its names overwritten by a fetched one.
    if (!found->worker->IsDone() || !host.listFromHost)
        return;
    if (!found->unshown && !force)
        return;
    found->unshown = false;
    host.fileNames = found->worker->GetHost().fileNames;
    // The certificate decision travels back with the names, so the next worker started from this
    // host begins with it.
    host.acceptCertificate = found->worker->GetHost().acceptCertificate;
    host.acceptedFingerprint = found->worker->GetHost().acceptedFingerprint;
    UpdateFileListWithHostInfo(host, false);
    if (force) {
        GetHostFilesThread::Release(std::move(found->worker));
        // StartWorker sets unshown again, which is how the refreshed list gets displayed by a
        // later tick.
        StartWorker(*found, host, false);
    }
}

// Builds the front part of a network path: the type name, then ":/", the address and "/". A file
// name can be appended directly, and ParseChosenPath finds the host as element 1.
Vireo::unistring CNetSelectDlog::PrefixOf(const Vireo::HostInfo& host) const
{
    Vireo::unistring prefix = Vireo::UniversalPath::kType_TNNet;
    prefix.append(u":/");
    prefix.append(host.address.GetAddressAndPortText().str());
    prefix.append(u"/");
    return prefix;
}

// Reads the host's names in one of two ways: as rows for the file list, or with pathsMode as full
// paths in m_allPaths for the search. The second leaves the rows and the address alone, because
// OnSearchEdited rebuilds the rows itself.
void CNetSelectDlog::UpdateFileListWithHostInfo(const Vireo::HostInfo& host, bool pathsMode)
{
    const Vireo::unistring prefix = PrefixOf(host);
    if (pathsMode) {
        m_allPaths.clear();
    } else {
        // A list arriving on a timer tick must not replace an address the user is typing.
        if (GetCtlFocus() != kAddress)
            SetCtlText(kAddress, prefix);
        if (m_fileList)
            m_fileList->DeleteAllItems();
    }
    const Vireo::unistring& names = host.fileNames;
    // A leading return marks a message instead of file names. It is shown as one disabled row; in
    // pathsMode m_allPaths stays empty, so a search returns early and the message remains.
    if (!names.empty() && names[0] == u'\r') {
        if (!pathsMode && m_fileList) {
            m_fileList->InsertItem(0, names.substr(1), -1, {}, false);
            m_fileList->EnableItem(0, false);
        }
        return;
    }
    for (const Vireo::unistring& name : SplitNames(names)) {
        if (!pathsMode) {
            if (m_fileList)
                m_fileList->InsertItem(m_fileList->GetItemCount(), name, -1, {}, false);
            continue;
        }
        Vireo::unistring text = prefix;
        text.append(name.str());
        Vireo::UniversalPath path;
        if (path.SetUserEntryFormat(text))
            m_allPaths.push_back(path);
    }
}

// Turns the clicked file into a full address. With no usable file the text is empty, which clears
// the field. AbleItems then parses the result into m_chosenPath.
void CNetSelectDlog::OnFileListHit()
{
    const int host = SelectedHost();
    const int file = SelectedFile();
    Vireo::unistring text;
    if (host >= 0 && file >= 0) {
        text = PrefixOf(m_hosts[size_t(host)]);
        text.append(m_fileList->GetItemText(file, 0).str());
    }
    SetCtlText(kAddress, text);
    AbleItems();
}

// Stores the parsed text in m_chosenPath as a side effect. Paths of another kind pass here without
// a host check; OnOK refuses them when a file is to be opened.
bool CNetSelectDlog::ParseChosenPath(const Vireo::unistring& text)
{
    if (!m_chosenPath.SetUserEntryFormat(text))
        return false;
    if (!m_chosenPath.IsOfKind(Vireo::UniversalPath::kType_TNNet))
        return true;
    // The host element must be an address the network stack can use.
    Vireo::RCNetAddress address;
    if (address.SetAddress(Vireo::unistring::FromUTF8(m_chosenPath.GetPathElement(1))))
        return true;
    m_chosenPath.Clear();
    return false;
}

void CNetSelectDlog::OnAddressEdited()
{
    Vireo::unistring text;
    GetCtlText(kAddress, text);
    const bool parsed = ParseChosenPath(text);
    // OK needs a file name, so an address that stops after the host leaves it disabled. When
    // browsing, the button is left alone, though the path is still parsed for adding favourites.
    if (!m_browseOnly)
        SetCtlEnable(1, parsed && !m_chosenPath.GetFileName().empty());
}

// Filters the file rows by the search text, ignoring case for A to Z; an empty text shows all
// paths. m_shownPaths runs parallel to the rows, so a row number can be turned back into a path.
void CNetSelectDlog::OnSearchEdited()
{
    const int host = SelectedHost();
    if (host >= 0)
        UpdateFileListWithHostInfo(m_hosts[size_t(host)], true);
    if (m_allPaths.empty())
        return;
    // Before the first search the list shows the full set, so the rows are matched against
    // m_allPaths.
    if (m_shownPaths.empty())
        m_shownPaths = m_allPaths;
    // The selection is kept as a path because row numbers change. If the third of three files is
    // selected and only it matches, it moves from row 2 to row 0 and is selected there. It has to
    // be read before the rows and m_shownPaths are cleared.
    Vireo::UniversalPath remembered;
    const int file = SelectedFile();
    if (file >= 0 && size_t(file) < m_shownPaths.size())
        remembered = m_shownPaths[size_t(file)];
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFileList)))
        list->SelectNone();
    Vireo::unistring query;
    GetCtlText(kSearch, query);
    query = Lower(query);
    if (m_fileList)
        m_fileList->DeleteAllItems();
    m_shownPaths.clear();
    for (const Vireo::UniversalPath& path : m_allPaths) {
        const Vireo::unistring base = Vireo::unistring::FromUTF8(path.GetFileName());
        if (!query.empty() && (base.empty() || Lower(base).find(query.str()) == Vireo::unistring::npos))
            continue;
        m_shownPaths.push_back(path);
        if (!m_fileList)
            continue;
        const int row = m_fileList->GetItemCount();
        m_fileList->InsertItem(row, base, -1, {}, false);
        if (!remembered.IsEmpty() && path == remembered)
            if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFileList)))
                list->SelectItem(row, true, false, 1);
    }
}

void CNetSelectDlog::OnListDblClicked(MacNMHDR*, int64_t*)
{
    if (m_kind == kFavorites)
        OnEditButtonClick();
}

void CNetSelectDlog::OnFileListDblClicked(MacNMHDR*, int64_t*)
{
    if (SelectedFile() < 0)
        return;
    // When browsing, a double click adds the file to the favourites through the button; otherwise
    // it accepts the file like OK.
    if (m_browseOnly)
        ClickButton(kAddFavoriteFile);
    else
        OnOK();
}

// Offered for the local network and LDAP kinds only, so the new favourite needs no row in the
// current host list.
void CNetSelectDlog::OnAddFavoriteButtonClick()
{
    const int row = SelectedHost();
    TNRemoteFavoriteDlg dialog(row >= 0 ? m_hosts[size_t(row)] : Vireo::HostInfo(), TNRemoteFavoriteDlg::kKeepTitle);
    if (dialog.DoModal() == 1)
        FavoriteHostsSingleton::Instance().AddFavoriteHost(dialog.GetHost(), FavoriteHostsSingleton::kAddLast);
}

void CNetSelectDlog::OnConfigureButtonClick()
{
    TNSpecifyLDAPDlg dialog;
    if (dialog.DoModal() != 1)
        return;
    m_ldap = dialog.GetInfo();
    ShowLDAPAddress();
    {
        CAWaitCursor wait;
        GetLDAPHostList(m_hosts, m_ldap);
    }
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kHostList)))
        list->SelectNone();
    if (m_fileList)
        m_fileList->DeleteAllItems();
    m_hostList->SyncRowCount();
    AbleItems();
}

// Adds the host to both the visible list and the stored favourites, at the end of each. The two
// must keep the same order, because editing and removing address the stored entry by row number.
void CNetSelectDlog::OnAddButtonClick()
{
    if (m_kind != kFavorites)
        return;
    Vireo::HostInfo fresh;
    fresh.listFromHost = true;
    TNRemoteFavoriteDlg dialog(fresh, TNRemoteFavoriteDlg::kKeepTitle);
    if (dialog.DoModal() != 1)
        return;
    // Taken before the insertion, so it is the index of the new row: with 3 hosts, the new one is
    // row 3.
    const int row = int(m_hosts.size());
    m_hostList->InsertItemData(row, dialog.GetHost());
    if (auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kHostList))) {
        list->SelectNone();
        list->SelectItem(row, true, false, 1);
    }
    FavoriteHostsSingleton::Instance().AddFavoriteHost(dialog.GetHost(), FavoriteHostsSingleton::kAddLast);
    OnHostListHit();
}

void CNetSelectDlog::OnEditButtonClick()
{
    const int row = SelectedHost();
    if (row < 0 || m_kind != kFavorites)
        return;
    TNRemoteFavoriteDlg dialog(m_hosts[size_t(row)], TNRemoteFavoriteDlg::kKeepTitle);
    if (dialog.DoModal() != 1)
        return;
    const Vireo::HostInfo& host = dialog.GetHost();
    m_hostList->SetItemData(row, host);
    FavoriteHostsSingleton::Instance().EditFavoriteHostByIndex(size_t(row), host);
    // The row now holds the dialog's data, so a list already fetched for this address counts as
    // not yet shown.
    if (host.listFromHost) {
        const Vireo::unistring key = Lower(host.address.GetAddressAndPortText());
        for (WorkerEntry& entry : m_workers)
            if (entry.worker && Lower(entry.worker->GetHost().address.GetAddressAndPortText()) == key)
                entry.unshown = true;
    }
    OnHostListHit();
}

void CNetSelectDlog::OnAddFavoriteFileButtonClick()
{
    if (SelectedFile() < 0)
        return;
    ManageFavoritesSingleton::Instance().AddFavorite(m_chosenPath, false);
}

void CNetSelectDlog::OnRemoveButtonClick()
{
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kHostList));
    const int first = SelectedHost();
    if (!list || first < 0 || m_kind != kFavorites)
        return;
    m_hostList->DeleteSelectedItems(*list);
    // Keeps a selection near the removed row. Removing row 2 of 3 leaves 2 hosts, and the smaller
    // of 2 and 1 selects the new last row. An emptied list selects nothing.
    if (!m_hosts.empty())
        list->SelectItem(std::min(first, int(m_hosts.size()) - 1), true, false, 1);
    SetCtlFocus(kHostList);
    if (m_fileList)
        m_fileList->DeleteAllItems();
    // Uses the row read before the deletion, since the selection has moved by now.
    FavoriteHostsSingleton::Instance().DeleteByIndex(size_t(first));
    AbleItems();
}

void CNetSelectDlog::OnOK()
{
    // Typed text may parse as a path that is not on the network; the dialog then stays open.
    // Browsing returns no path, so the test is skipped.
    if (!m_browseOnly && (!m_chosenPath.IsValid() || !m_chosenPath.IsOfKind(Vireo::UniversalPath::kType_TNNet))) {
        TNError::HandleError(TNError(kNotANetworkPath));
        return;
    }
    // The view kind is remembered on OK only; cancelling keeps the earlier one.
    if (XRegistry* registry = XGetAppRegistry())
        registry->Write(kSummary, kLastViewType, int32_t(m_kind));
    m_timer.Stop();
    CTNDialog::OnOK();
}

void CNetSelectDlog::OnCancel()
{
    m_timer.Stop();
    CTNDialog::OnCancel();
}

void CNetSelectDlog::OnDestroy()
{
    m_timer.Stop();
    ReleaseWorkers();
}

// Hands ownership to Release instead of destroying the workers here; ReapReleased is called for
// them on timer ticks and at the next DoModal. Both OnDestroy and the destructor come here, and
// the second call finds the vector empty.
void CNetSelectDlog::ReleaseWorkers()
{
    for (WorkerEntry& entry : m_workers)
        GetHostFilesThread::Release(std::move(entry.worker));
    m_workers.clear();
}

void CNetSelectDlog::OnTimer(unsigned long id)
{
    if (id != kTimerID) {
        CTNDialog::OnTimer(id);
        return;
    }
    // A question shown below runs its own modal loop: no tick inside it.
    m_timer.Stop();
    UpdateDialogWithGeneratedList(false, false);
    // All workers are asked, not just the selected host's, because one started for an earlier
    // selection may still be waiting for an answer.
    for (WorkerEntry& entry : m_workers)
        if (entry.worker)
            AnswerRequests(*entry.worker);
    GetHostFilesThread::ReapReleased();
    if (IsUp())
        m_timer.Start(*this, kTimerID, kTimerTicks);
}

// Answers a worker's questions on the main thread, where dialogs can run. The worker sets pending;
// this writes the answer first and clears pending last with release order, so a worker that sees
// the flag cleared with acquire order also sees the answer.
void CNetSelectDlog::AnswerRequests(GetHostFilesThread& worker)
{
    Vireo::DBSession* session = Session();
    CertificateAlert* alert = Alert();
    const Vireo::unistring host = worker.GetHost().address.GetAddressAndPortText();
    GetHostFilesThread::SrvSSLVerifyRequest& certificate = worker.GetCertificateRequest();
    if (certificate.pending.load(std::memory_order_acquire)) {
        Vireo::DBCertificateError info;
        // Refusal is the default: without an alert object or readable certificate details nobody
        // is asked and the answer is 0.
        bool permitted = false;
        if (alert && Vireo::DBCertificateError::Retrieve(certificate.error, info)) {
            CertInfo cert(*alert);
            cert.SetCertVerifyError(info.verifyCode, info.text.ToUTF8());
            cert.SetPeerCert(host, info.certificate);
            permitted = cert.Verify();
        }
        certificate.answer = permitted ? 1 : 0;
        certificate.pending.store(false, std::memory_order_release);
    }
    GetHostFilesThread::SrvLogonDlgRequest& login = worker.GetLoginRequest();
    if (login.pending.load(std::memory_order_acquire)) {
        const Vireo::unistring defaultAccount = session ? session->GetDefaultInfo().GetAccountName() : Vireo::unistring();
        login.accepted = ServerLoginDialogUI::OpenServerLoginDialogDialog(login.accountName, login.password, host,
            login.guest, login.attempt == 0, login.connectionType, defaultAccount);
        // Cleared after a cancelled login too, with accepted telling the outcome, so the request
        // does not stay open and bring the dialog back on the next tick.
        login.pending.store(false, std::memory_order_release);
    }
}
