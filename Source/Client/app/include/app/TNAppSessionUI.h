#pragma once

#include "framework/CertificateAlert.h"

#include "Plinth/Certificate.h"
#include "Plinth/Geometry.h"
#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"
#include "Trellis/TNWindowModel.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CMacCmdUI;
class NSWindow;
class NetworkResilienceModel;
class TNAppSession;
class TNDocWindow;
struct GenPrefsType;
namespace Vireo {
class DBFileUser;
class TNFileUser;
}

// What the session asks of the user interface above the shell: alerts,
// the login dialogs, the open panel, the certificate alert and the
// document windows. The dialog and document-window layers build on the
// shell, so they install their own answers at start-up; this base answers
// as a program with no dialogs would (nothing chosen, nothing accepted).
class TNAppSessionUI : public CertificateAlert {
public:
    virtual ~TNAppSessionUI() = default;

    // The parameter texts of the next alert.
    virtual void ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2 = {},
        const Vireo::unistring& p3 = {}, const Vireo::unistring& p4 = {});
    const Vireo::unistring& GetParamText(int i) const { return m_params[i & 3]; }
    // Shows an engine error with the parameter texts set before.
    virtual void ShowError(const Vireo::DBError& error);
    // 1 to go ahead.
    virtual int ConfirmAlert(const Vireo::DBError&) { return 2; }
    // A stored entry for the file: false when there is none.
    virtual bool CheckKeyChain(const std::filesystem::path&, Vireo::unistring&, Vireo::unistring&) { return false; }
    // The password dialog: name and password in and out; false on cancel.
    virtual bool AskPassword(const std::filesystem::path&, Vireo::unistring&, Vireo::unistring&, bool, bool)
    {
        return false;
    }
    // The same with a password changed from the dialog handed out.
    virtual bool AskPassword(const std::filesystem::path& path, Vireo::unistring& name, Vireo::unistring& password,
        bool allowGuest, bool keychain, std::unique_ptr<Vireo::unistring>& newPassword)
    {
        (void)newPassword;
        return AskPassword(path, name, password, allowGuest, keychain);
    }
    // The engine accepted (or refused) the login of the file last asked for.
    virtual void LoginFinished(const std::filesystem::path& path, bool succeeded) { (void)path, (void)succeeded; }
    // The Change Password command for the account logged in to the file:
    // asks, checks the old password and stores the new one; the error of
    // the change (1 when cancelled).
    virtual Vireo::DBError ChangeAccountPassword(Vireo::DBFileUser& file) { (void)file; return Vireo::DBError(Vireo::DBErr::kUnsupported); }
    // The change-password dialog: false on cancel.
    virtual bool ChangePassword(const Vireo::unistring&, Vireo::unistring&, Vireo::unistring&) { return false; }
    // The account dialog that confirms full access, with its two texts.
    virtual bool AskUserNamePassword(const Vireo::unistring&, const Vireo::unistring&, Vireo::unistring&,
        Vireo::unistring&)
    {
        return false;
    }
    // The re-login dialog after a reconnect: false on cancel.
    virtual bool AskReauthenticate(const Vireo::unistring&, int, Vireo::unistring&, Vireo::unistring&)
    {
        return false;
    }
    // The connection-lost dialog over its model, which keeps the answer:
    // true to try again.
    virtual void AskReconnect(NetworkResilienceModel& model) { (void)model; }
    // The open panel for one database file: false on cancel.
    virtual bool AskOpenFilePath(int, std::filesystem::path&) { return false; }
    // The open panel for several files: false on cancel.
    virtual bool AskOpenFilePaths(int, std::vector<std::filesystem::path>&) { return false; }
    // The batch question for older files: same folder (they are skipped)
    // or the folder for the converted files, the path's folder given as
    // the default; false on cancel.
    virtual bool AskBatchOpen(bool& sameFolder, std::filesystem::path& folder)
    {
        (void)sameFolder;
        (void)folder;
        return false;
    }
    // Where an older file is converted to (dest), asked before the
    // conversion; source follows a rename of the old file. False on cancel.
    // Without a dialog: a new file beside the old one.
    virtual bool AskConversionDestination(std::filesystem::path& source, std::filesystem::path& dest);
    // The certificate alert for a certificate error of a host: true when
    // the user accepts the certificate, alwaysTrust then whether to trust
    // it from now on.
    bool AskAcceptCertificate(const Vireo::Error&, const Vireo::unistring&, const Vireo::Certificate&,
        bool& alwaysTrust) override
    {
        alwaysTrust = false;
        return false;
    }

    // The host-message and close-request count-down dialogs, run modally;
    // each reads what is pending as it counts down. The close dialog
    // answers true to close (OK or the count-down ran out).
    virtual void RunHostMessage(TNAppSession& session);
    virtual bool RunCloseRequest(TNAppSession&) { return true; }

    // The window of an opened file; this base makes the library's model.
    // Gives a document window the kiosk (1) or normal (0) appearance and
    // shows it; the document window layer makes the kiosk one a borderless
    // window filling its screen.
    virtual void ChangeWindowStyle(Vireo::TNWindowModel&, int appearance) { (void)appearance; }
    // Brings a document window to the front as the user's choice.
    virtual void SelectWindow(Vireo::TNWindowModel& window);
    virtual Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateDocWindow(const Vireo::TNFileUser& fileUser,
        uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame, int flags);
    virtual Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateDocWindowLike(const Vireo::TNWindowModel& source,
        uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame, int flags);

    // The user name of the general preferences: their stored name when they
    // say so, else the system account's full name (the base knows none).
    virtual Vireo::unistring PreferenceUserName(const GenPrefsType* prefs) const;

    // The document-window layer's side of a window: its model and back, and
    // the commands only a document window performs (the status area's book
    // and buttons, zoom). The base has no document windows and performs
    // nothing (false).
    virtual Vireo::TNWindowModel* WindowModelOf(TNDocWindow*) { return nullptr; }
    virtual TNDocWindow* DocWindowOf(Vireo::TNWindowModel*) { return nullptr; }
    virtual bool DoDocWindowCommand(Vireo::TNWindowModel&, unsigned int) { return false; }
    // Whether a layout-mode edit command (duplicate, clear, select all) can
    // act on the window's layout now.
    virtual bool IsLayoutEditCommandEnabled(Vireo::TNWindowModel&, unsigned int) { return false; }
    // Whether the window's active object offers one of its own commands
    // (open the URL, play, redraw) now.
    virtual bool IsActiveObjectCommandEnabled(Vireo::TNWindowModel&, unsigned int) { return false; }
    // Enables and marks the element of a layout-mode command of the
    // selection (the colours, line widths and chosen field); false
    // when the window has none, and the element is disabled.
    virtual bool UpdateLayoutSelectionCommand(Vireo::TNWindowModel&, CMacCmdUI&) { return false; }
    // What a document window shows that the menu rules read: the status
    // toolbar, its book (current from 1, and count), the zoom factor and
    // the undo of the window and of the field being edited. The base reads
    // the library's window model.
    struct CommandState {
        bool statusToolbarShown = true;
        long long bookCurrent = 0, bookCount = 0;
        double zoom = 1;
        bool canUndo = false, canRedo = false;
        // The operation numbers that name the undo and redo titles.
        int16_t undoOperation = 0, redoOperation = 0;
        // The active text has a selection that is not empty.
        bool textSelection = false;
        // The find/replace settings hold a text to find.
        bool findTextSet = false;
        // Preview mode has the current page's picture.
        bool previewPicture = false;
    };
    virtual void GetCommandState(Vireo::TNWindowModel& window, CommandState& state);
    // Prints the window's found set into a PDF file with its file's page
    // format, print settings and print type; 3 where windows cannot print.
    virtual Vireo::Error PrintToPDFFile(Vireo::TNWindowModel&, const std::filesystem::path&) { return Vireo::Error(Vireo::DBErr::kUnsupported); }
    // The same as one job to a printer queue.
    virtual Vireo::Error PrintToPrinter(Vireo::TNWindowModel&, const std::string&) { return Vireo::Error(Vireo::DBErr::kUnsupported); }
    // Prints the window with its file's settings to their printer, or the
    // first one, on pages first to last (0: the settings') in copies
    // (0: the settings'), without a dialog; 3 where nothing can print.
    virtual Vireo::Error PrintWithoutDialog(Vireo::TNWindowModel&, int16_t first, int16_t last, int16_t copies)
    {
        (void)first, (void)last, (void)copies;
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    }
    // Makes a document window visible and brings it to the front.
    virtual void SelectDocWindow(Vireo::TNWindowModel&) {}
    // A script's view of a document window: shown or hidden, zoomed to its
    // standard frame or not, and the rectangle of its content (top, left,
    // bottom, right). The base has the model alone: its visibility and
    // frame, and no zoom.
    virtual void ShowDocWindow(Vireo::TNWindowModel& window, bool visible);
    virtual bool IsDocWindowZoomed(Vireo::TNWindowModel&) { return false; }
    // Toggles between the user's frame and the standard frame.
    virtual void ZoomDocWindow(Vireo::TNWindowModel&) {}
    virtual Vireo::XRect GetDocWindowContentBounds(Vireo::TNWindowModel& window) { return window.GetFrame(); }
    virtual void SetDocWindowContentBounds(Vireo::TNWindowModel& window, const Vireo::XRect& rect)
    {
        window.SetFrame(rect);
    }
    // A document window's level above normal windows (0: among them), and
    // whether it floats; it keeps its place in the order.
    virtual void SetDocWindowLevel(Vireo::TNWindowModel&, int level, bool floating) { (void)level, (void)floating; }
    // The program ends: what document windows share is released.
    virtual void ShutdownDocWindowControls() {}
    // A drag is being tracked: the idle pass waits for it.
    virtual bool IsTrackingDrag() { return false; }
    // Brings a shown document window in front of the others, as it is.
    virtual void OrderDocWindowFront(Vireo::TNWindowModel&) {}
    // Draws what a document window has pending, at once while a script
    // runs with window updating on.
    virtual void FlushPendingDisplay(Vireo::TNWindowModel&, bool scriptFlush) { (void)scriptFlush; }
    // A document window's layout view is rebuilt on its next update.
    virtual void LayoutViewNeedsUpdate(Vireo::TNWindowModel& window) { window.RefreshWindow(); }
    // The file's preferences changed.
    virtual void OnPreferencesChange(Vireo::TNWindowModel& window) { window.RefreshWindow(); }
    // What a document window tells of itself for the environment values.
    struct WindowEnvironment {
        int32_t pageNumber = 1;
        double zoom = 1;
        // The content area available for the layout.
        Vireo::XRect displayRect;
        Vireo::unistring quickFindText;
        double screenScale = 1;
        // Its window, for the screen it is on; null for the main screen.
        NSWindow* window = nullptr;
    };
    // The base reads the library's window model.
    virtual void GetWindowEnvironment(Vireo::TNWindowModel& window, WindowEnvironment& env);
    // A document window's state (frame, mode, layout) goes to the file's
    // user model before the file closes.
    virtual void PushWindowStateToUserModel(Vireo::TNWindowModel&) {}

private:
    Vireo::unistring m_params[4];
};
