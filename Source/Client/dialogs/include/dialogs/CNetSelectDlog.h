#pragma once

#include "dialogs/CTNDialog.h"
#include "dialogs/DirectoryService.h"
#include "dialogs/GetHostFilesThread.h"

#include "framework/CMacPeriodical.h"

#include "Plinth/UniversalPath.h"
#include "Stratum/HostInfo.h"

#include <memory>
#include <vector>

struct MacNMHDR;
class TNHostInfoData;
class XListData;

// The open-remote dialog: a kind of host list, a host and one of its
// files, or a typed network address. Each host is listed by a worker of
// its own; the timer shows the results and answers the workers' questions.
class CNetSelectDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    enum HostType : int { kFavorites = 0, kLocalNetwork = 1, kLDAP = 2, kLastUsed = 3 };
    enum : int {
        kKindPopup = 100, kConfigure = 101, kHostList = 102, kFileList = 103, kSearch = 106, kAddFavoriteHost = 107,
        kAddFavoriteFile = 108, kAddHost = 109, kEditHost = 110, kRemoveHost = 111, kLDAPAddress = 112,
        kAddressLabel = 113, kAddress = 114, kAddressHint = 118
    };
    static constexpr uint32_t kTemplate = 5034;
    static constexpr unsigned kTimerID = 200;
    static constexpr unsigned long kTimerTicks = 15;
    static constexpr long kMaxAddressLength = 30000;

    CNetSelectDlog(int kind, int startHost, const Vireo::unistring* title, bool browseOnly);
    ~CNetSelectDlog() override;

    long DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(unsigned long id) override;
    void OnDestroy() override;

    void OnHostTypeViewMenu();
    void OnHostListHit();
    void OnFileListHit();
    void OnAddressEdited();
    void OnSearchEdited();
    void OnListDblClicked(MacNMHDR*, int64_t*);
    void OnFileListDblClicked(MacNMHDR*, int64_t*);
    void OnAddFavoriteButtonClick();
    void OnAddFavoriteFileButtonClick();
    void OnAddButtonClick();
    void OnEditButtonClick();
    void OnRemoveButtonClick();
    void OnConfigureButtonClick();

    const Vireo::UniversalPath& GetChosenPath() const { return m_chosenPath; }
    int GetKind() const { return m_kind; }
    const std::vector<Vireo::HostInfo>& GetHosts() const { return m_hosts; }
    std::vector<Vireo::unistring> GetFileRows() const;
    size_t GetWorkerCount() const { return m_workers.size(); }
    const LDAPServerInfo& GetLDAPInfo() const { return m_ldap; }

    // Makes the open panels' remote option run this dialog.
    static void Install();
    // True while the dialog runs modally: workers ask only then.
    static bool IsUp();
    // What a host's listing shows when the host cannot be listed.
    static Vireo::unistring ListFailedMessage();

private:
    struct WorkerEntry {
        std::unique_ptr<GetHostFilesThread> worker;
        bool unshown = true;
    };

    bool ParseChosenPath(const Vireo::unistring& text);
    void InitializeListByHostType();
    void AbleItems();
    void ShowLDAPAddress();
    int SelectedHost() const;
    int SelectedFile() const;
    void UpdateDialogWithGeneratedList(bool restart, bool force);
    void UpdateFileListWithHostInfo(const Vireo::HostInfo& host, bool pathsMode);
    Vireo::unistring PrefixOf(const Vireo::HostInfo& host) const;
    void StartWorker(WorkerEntry& entry, const Vireo::HostInfo& host, bool askLogin);
    void AnswerRequests(GetHostFilesThread& worker);
    void ReleaseWorkers();

    std::vector<Vireo::HostInfo> m_hosts;
    LDAPServerInfo m_ldap;
    std::unique_ptr<XListData> m_fileList;
    std::unique_ptr<TNHostInfoData> m_hostList;
    int m_kind = kFavorites;
    std::vector<Vireo::UniversalPath> m_allPaths;
    std::vector<Vireo::UniversalPath> m_shownPaths;
    Vireo::UniversalPath m_chosenPath;
    int m_constructKind;
    int m_startHost;
    const Vireo::unistring* m_title;
    bool m_browseOnly;
    CMacPeriodical m_timer;
    std::vector<WorkerEntry> m_workers;
};
