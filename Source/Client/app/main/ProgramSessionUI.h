/*
 * Answers a session's requests for alerts, password and file dialogs, and document windows. The
 * application object in main makes one while creating its session and passes it over by unique_ptr
 * before InitOM runs, so the session side owns it. Questions to the user hand their answers back
 * through the result or through reference parameters, while window operations name their window by
 * its Vireo::TNWindowModel, never by the TNDocWindow that shows it. The one piece of state held
 * here is a keychain item that waits between a password prompt and the LoginFinished for the same
 * login.
 */
#pragma once

#include "app/TNAppSessionUI.h"
#include "Plinth/unistringSecure.h"

#include <filesystem>
#include <memory>

// The program's answers to the session: engine errors and confirmations as
// the application's alerts, and document windows for opened files. It lives
// with the program because the alert and window layers build on the shell.
class ProgramSessionUI : public TNAppSessionUI {
public:
    // The password of an encrypted file is asked through its dialog while
    // this lives.
    ProgramSessionUI();
    ~ProgramSessionUI() override;
    void ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2, const Vireo::unistring& p3,
        const Vireo::unistring& p4) override;
    void ShowError(const Vireo::DBError& error) override;
    int ConfirmAlert(const Vireo::DBError& error) override;
    // Name and password are plain references, so the caller's strings carry the answer out. The
    // path names the file here and again in LoginFinished, which is how a prompt and its outcome
    // can be matched.
    bool AskPassword(const std::filesystem::path& path, Vireo::unistring& name, Vireo::unistring& password,
        bool allowGuest, bool keychain) override;
    // The extra unique_ptr can stay null, so a caller can tell "no new password" from a new
    // password that is empty.
    bool AskPassword(const std::filesystem::path& path, Vireo::unistring& name, Vireo::unistring& password,
        bool allowGuest, bool keychain, std::unique_ptr<Vireo::unistring>& newPassword) override;
    // The keychain keeps a password only once the login with it succeeded.
    void LoginFinished(const std::filesystem::path& path, bool succeeded) override;
    bool CheckKeyChain(const std::filesystem::path& path, Vireo::unistring& name, Vireo::unistring& password) override;
    bool ChangePassword(const Vireo::unistring& account, Vireo::unistring& oldPassword,
        Vireo::unistring& newPassword) override;
    Vireo::DBError ChangeAccountPassword(Vireo::DBFileUser& file) override;
    bool AskUserNamePassword(const Vireo::unistring& title, const Vireo::unistring& message, Vireo::unistring& name,
        Vireo::unistring& password) override;
    bool AskReauthenticate(const Vireo::unistring& path, int connectionType, Vireo::unistring& name,
        Vireo::unistring& password) override;
    void AskReconnect(NetworkResilienceModel& model) override;

    // The window's model comes back counted: the caller holds a reference for as long as it keeps
    // the returned pointer.
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateDocWindow(const Vireo::TNFileUser& fileUser,
        uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override;
    // Takes an open window's model in place of a file user; the other parameters are those of
    // CreateDocWindow.
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateDocWindowLike(const Vireo::TNWindowModel& source,
        uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override;

    // The desktop's file chooser, showing database files first.
    bool AskOpenFilePath(int options, std::filesystem::path& path) override;
    bool AskOpenFilePaths(int options, std::vector<std::filesystem::path>& paths) override;
    // Two separate answers: the result speaks for this connection, alwaysTrust for later ones.
    // Accepting just once is true with alwaysTrust false.
    bool AskAcceptCertificate(const Vireo::Error& error, const Vireo::unistring& host,
        const Vireo::Certificate& certificate, bool& alwaysTrust) override;
    bool AskBatchOpen(bool& sameFolder, std::filesystem::path& folder) override;
    bool AskConversionDestination(std::filesystem::path& source, std::filesystem::path& dest) override;
    void RunHostMessage(TNAppSession& session) override;
    bool RunCloseRequest(TNAppSession& session) override;
    Vireo::unistring PreferenceUserName(const GenPrefsType* prefs) const override;
    // This and DocWindowOf are the two directions between a window and its model. Both return raw
    // pointers, which hold no reference, so neither result keeps its object alive.
    Vireo::TNWindowModel* WindowModelOf(TNDocWindow* window) override;
    TNDocWindow* DocWindowOf(Vireo::TNWindowModel* model) override;
    bool DoDocWindowCommand(Vireo::TNWindowModel& model, unsigned int id) override;
    bool IsLayoutEditCommandEnabled(Vireo::TNWindowModel& model, unsigned int id) override;
    bool IsActiveObjectCommandEnabled(Vireo::TNWindowModel& model, unsigned int id) override;
    bool UpdateLayoutSelectionCommand(Vireo::TNWindowModel& model, CMacCmdUI& ui) override;
    // The print calls return their error to the caller, who decides whether it goes on to
    // ShowError.
    Vireo::Error PrintToPDFFile(Vireo::TNWindowModel& model, const std::filesystem::path& path) override;
    Vireo::Error PrintToPrinter(Vireo::TNWindowModel& model, const std::string& queue) override;
    Vireo::Error PrintWithoutDialog(Vireo::TNWindowModel& model, int16_t first, int16_t last, int16_t copies) override;
    void SelectDocWindow(Vireo::TNWindowModel& model) override;
    void ShowDocWindow(Vireo::TNWindowModel& model, bool visible) override;
    void SetDocWindowLevel(Vireo::TNWindowModel& model, int level, bool floating) override;
    void OrderDocWindowFront(Vireo::TNWindowModel& model) override;
    bool IsTrackingDrag() override;
    void ShutdownDocWindowControls() override;
    void FlushPendingDisplay(Vireo::TNWindowModel& model, bool scriptFlush) override;
    bool IsDocWindowZoomed(Vireo::TNWindowModel& model) override;
    void ZoomDocWindow(Vireo::TNWindowModel& model) override;
    Vireo::XRect GetDocWindowContentBounds(Vireo::TNWindowModel& model) override;
    void SetDocWindowContentBounds(Vireo::TNWindowModel& model, const Vireo::XRect& rect) override;
    void GetWindowEnvironment(Vireo::TNWindowModel& model, WindowEnvironment& env) override;
    void GetCommandState(Vireo::TNWindowModel& model, CommandState& state) override;
    void LayoutViewNeedsUpdate(Vireo::TNWindowModel& model) override;
    void OnPreferencesChange(Vireo::TNWindowModel& model) override;
    void ChangeWindowStyle(Vireo::TNWindowModel& model, int appearance) override;

private:
    // One login's keychain entry. The password sits in a unistringSecure, unlike the path and
    // account, so avoid copying it into an ordinary string.
    struct KeychainItem {
        std::filesystem::path path;
        Vireo::unistring account;
        Vireo::unistringSecure password;
    };
    // Null while no login is waiting. There is room for one item, so storing another destroys the
    // one before it.
    std::unique_ptr<KeychainItem> m_pendingKeychainItem;
};
