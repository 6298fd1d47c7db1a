#pragma once

#include "text/SpellManager.h"

#include "DesignSurface/DSFileUser.h"
#include "Trellis/TNDevToolNode.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class NSWindow;
class PageFormat;
class PrintSettings;
class ClientUserDataObjectManagerBase;
class TNAppSession;
class XMenu;
namespace Vireo {
class TNLayout;
class TNWindowModel;
}

// The application's object for one open database file: its layouts and
// scripts menus, options and quick-find history.
class TNAppFileUser : public DSFileUser {
public:
    using HostPackage = Vireo::DBHostPackage;
    // Host requests: 48 sets the idle time-out (none for an account that is
    // never disconnected when idle), 64 asks to close this file, 80 every
    // file on the same host, others are messages.
    void OnCloseRequest(int kind, const HostPackage& package) override;
    // The host disconnected the file: error 821 is shown with the host's
    // message; for kind 112 (connection lost) the files on the same host
    // connection are noted as lost and may not reconnect.
    Vireo::DBError OnDisconnect(int kind, const HostPackage& package) override;
    // Another client's committed records: windows on their table show the
    // records anew, windows with a portal on it refresh.
    void OnRecordsChanged(uint64_t table, const std::vector<uint64_t>& records) override;
    // After a change of a catalog: the scripts menu, the custom menus, the
    // windows and the listeners of the change learn of it.
    void OnCatalogChange(const Vireo::HBAbstractKey& key, const Vireo::HBAbstractKey& memberKey) override;
    // The environment values the program answers (screen, window, zoom,
    // modifier keys, quick-find text); the others go to the base.
    Vireo::DBError GetValue(int32_t functionID, Vireo::DBCursor* cursor, int16_t repetition,
        Vireo::DBData& result) override;
    // Stores a changed page format and print settings in the file and the
    // current window's state, for a writable local file.
    void SaveState() override;
    static constexpr size_t kMaxQuickFindHistory = 10;

    TNAppFileUser(TNAppSession& session, Vireo::DBFile* file, Vireo::HBFile* storage, bool shareRestricted);
    ~TNAppFileUser() override;

    // The file's scripts menu, refilled when the script catalog changed or
    // the shortcut request differs from the last fill; kept by the file user.
    XMenu* GetScriptsMenu(bool assignShortcuts);
    // Fills menu (a new menu 10202 when null) with the file's layouts; null
    // when a new menu cannot be made.
    XMenu* CreateLayoutsMenu(bool showHidden, bool addManageItem, bool, const Vireo::TNLayout* current, XMenu* menu);
    // The layout of the layouts menu's item index (its separators counted as
    // the menu counts them); 0x7FFF is the last layout; 0 when none.
    uint32_t LayoutKeyAtMenuIndex(int index, bool showHidden);
    // The current bar's layouts menu (161), emptied when asked and, with
    // fill, filled with the layouts; null when the bar has none.
    XMenu* GetViewLayoutMenu(bool showHidden, const Vireo::TNLayout* current, bool deleteItems, bool fill);
    // Read from the file on first use; kept by the file user.
    PageFormat* GetPageFormat();
    PrintSettings* GetPrintSettings();
    // Which records print and how, 1 to 5; 1 prints the records being browsed.
    uint16_t GetDocPrintType() const { return m_docPrintType; }
    void SetDocPrintType(uint16_t type) { m_docPrintType = type >= 1 && type <= 5 ? type : 1; }

    // Sharing: error 3 for a hosted file, 4000 when network sharing is off
    // and a restricted file has network privileges, 1 when the user kept
    // the guests connected; the engine's errors otherwise.
    Vireo::DBError SetShareable(bool shareable) override;

    void CloseAllCatalogWindows(bool keepLayoutDefinitions);

    // The file preferences dialog; OK stores what changed and tells the
    // file's windows.
    void EditPreferences();
    // Bit 0x08 of the file's options.
    bool GetSmartQuotesOption() const { return (m_fileOptions & 0x08) != 0; }
    static Vireo::unistring GetAppVersion();

    bool GetVisualSpellingOption() const { return m_visualSpelling; }
    void SetVisualSpellingOption(bool on) { m_visualSpelling = on; }
    // The file's spelling mode and options word, as the file preferences edit them.
    int16_t& SpellingMode() { return m_spellSettings.Options(); }
    SpellManager& GetSpellManager() { return m_spellSettings; }
    uint16_t& FileOptions() { return m_fileOptions; }
    uint16_t GetFileOptions() const { return m_fileOptions; }
    // The options word is kept in the file; reading it (when the file
    // opens) also sets the visual spelling option from bit 0x10. A file
    // that stores none keeps the defaults; a damaged record is ignored.
    void ReadPreferences();
    Vireo::DBError SavePreferences() override;
    // The file's runtime settings (solution identifier, primary-file
    // flag), read when the file opens.
    Vireo::TNDevToolNode& GetDevToolNode() { return m_devToolNode; }
    const Vireo::unistring& GetSolutionIdentifier() const { return m_devToolNode.GetSolutionIdentifier(); }
    bool IsPrimaryFile() const { return m_devToolNode.IsPrimaryFile(); }
    int32_t GetIdleTimeoutSeconds() const { return m_idleTimeoutSeconds; }
    void SetIdleTimeoutSeconds(int32_t s) { m_idleTimeoutSeconds = s; }
    bool IsShareRestricted() const { return m_shareRestricted; }

    size_t GetCountOfQuickFindHistory() const { return m_quickFindHistory.size(); }
    Vireo::unistring GetQuickFindHistoryAt(size_t index) const { return m_quickFindHistory.at(index); }
    void AddToQuickFindHistory(const Vireo::unistring& text);
    void ClearQuickFindHistory();
    void InvalAllWindows();
    void LayoutViewNeedsUpdatesInAllWindows() override;

    // The file's state may be written back into it: a local file open for
    // writing whose storage is open.
    bool MayWriteBack() const;
    // Where the file's status data is kept while it is open: a private copy
    // of the file's client user data, written back at close when allowed.
    // Null when it cannot be made.
    Vireo::HBFile* GetStatusStore();
    // The recent finds of the file (null when the finds layer is not installed).
    ClientUserDataObjectManagerBase* GetRecentFindsManager() const { return m_recentFinds.get(); }
    // Those of the window's file (null without a window).
    static ClientUserDataObjectManagerBase* RecentFindsOf(Vireo::TNWindowModel* window);
    using UserDataManagerFactory = std::function<std::unique_ptr<ClientUserDataObjectManagerBase>()>;
    static void SetRecentFindsFactory(UserDataManagerFactory factory);
    // The current user's saved finds of the file, likewise.
    ClientUserDataObjectManagerBase* GetSavedFindsManager() const { return m_savedFinds.get(); }
    static ClientUserDataObjectManagerBase* SavedFindsOf(Vireo::TNWindowModel* window);
    static void SetSavedFindsFactory(UserDataManagerFactory factory);
    // The file is open: its managers read their data. Closing hands it
    // back once; later calls do nothing.
    void OpenUserData();
    void CloseUserData();
    // A window of the file performed its find requests.
    void OnFindPerformed(Vireo::TNWindowModel& window);

private:
    XMenu* m_scriptsMenu = nullptr;
    std::unique_ptr<PageFormat> m_pageFormat;
    std::unique_ptr<PrintSettings> m_printSettings;
    uint16_t m_docPrintType = 1;
    bool m_visualSpelling = false;
    // Spelling off until the file's preferences choose a mode.
    SpellManager m_spellSettings;
    uint16_t m_fileOptions = 0;
    Vireo::TNDevToolNode m_devToolNode;
    int32_t m_idleTimeoutSeconds = 0;
    std::vector<Vireo::unistring> m_quickFindHistory;
    bool m_shareRestricted = false;
    std::unique_ptr<ClientUserDataObjectManagerBase> m_recentFinds;
    std::unique_ptr<ClientUserDataObjectManagerBase> m_savedFinds;
    std::unique_ptr<Vireo::HBFile> m_statusStore;
    std::filesystem::path m_statusFolder;
    bool m_userDataOpen = false;
};
