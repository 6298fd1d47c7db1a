/*
 * Opens database files into windows, and finds, selects and closes those windows.
 * OpenDatabaseWindow is the common path: it gets a file user from the session, for a hosted path
 * through OpenHostedFile, converts an old file if allowed, and then has the session make the
 * window. It reports failure through its error argument and leaves showing it to the caller. The
 * window lookups all rest on TopDocumentWindow, and without a session the functions do nothing or
 * return an empty result.
 */
#include "app/CTNNovaApp.h"

#include "dialogs/CertInfo.h"
#include "app/Globals.h"
#include "DesignSurface/ScriptState.h"
#include "app/ShellTrace.h"
#include "app/TNAppFileUser.h"
#include "Stratum/HBFile.h"
#include "app/TNAppSession.h"
#include "app/TNFileConverter.h"
#include "dialogs/TNTaskHandler.h"
#include "files/ManageFavoritesSingleton.h"
#include "files/StandByServerPaths.h"
#include "framework/CMacDialog.h"
#include "framework/XKeyState.h"
#include "framework/XResString.h"
#include "AppKit/NSBeep.h"
#include "AppKit/NSWindow.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/RCNetworkStack.h"
#include "Stratum/HBEngine.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include "Stratum/DBError.h"

std::filesystem::path CTNNovaApp::sApplicationFolder;

namespace {

constexpr int16_t kPrimaryMissingAlert = 4546;
constexpr int16_t kPrimaryOpenAlert = 4547;
constexpr int kOpenPanelOptions = 130;

CTNNovaApp* App() { return dynamic_cast<CTNNovaApp*>(gCMacApp); }

TNAppSession* Session()
{
    CTNNovaApp* app = App();
    return app ? app->GetSession() : nullptr;
}

Vireo::unistring PathText(const std::filesystem::path& p) { return Vireo::unistring::FromUTF8(p.string()); }

Vireo::unistring PrimaryFileName() { return XGetResString(329, 1937); }

constexpr int16_t kNotANetworkPath = 826;
constexpr int16_t kConversionLogName = 928;
// The engine's catalog repairs of a conversion a script step asked for.
constexpr uint32_t kConversionRecoverOption = 0x20000;
constexpr uint32_t kProgressDialogDelay = 2;
// A file up to this size is shown once the check of its pages has ended
// (waiting at most the time below); a larger one at once.
constexpr std::uintmax_t kCheckedBeforeShownUpTo = 32u << 20;
constexpr double kDamageCheckWaitSeconds = 5;

bool IsHostedPathText(const std::filesystem::path& path)
{
    Vireo::UniversalPath typed = Vireo::UniversalPath::FromText(Vireo::unistring::FromUTF8(path.string()));
    return typed.IsOfKind(Vireo::UniversalPath::kType_TNNet);
}

int ConnectionType(const Vireo::DBHostAddress& address)
{
    // Gives 3 for a verified certificate, 2 for an encrypted connection without that proof and 1
    // for the rest. "verify-full" gives 3, but once the user has accepted a fingerprint by hand it
    // gives 2, as "require" does.
    const bool verifies = address.sslMode == "verify-full" || address.sslMode == "verify-ca";
    if (verifies && address.acceptedFingerprint.empty())
        return 3;
    return verifies || address.sslMode == "require" ? 2 : 1;
}

// Opens "tnnet:/host[:port]/file": a certificate that did not verify goes
// to the user, a refused login to the session's login dialog.
Vireo::DBError OpenHostedFile(TNAppSession& session, const std::filesystem::path& path,
    const Vireo::unistring& account, const Vireo::unistring& password, Vireo::DBFileUserPtr& user)
{
    Vireo::UniversalPath typed;
    Vireo::HostInfo host;
    // The steps depend on each other: the text must parse before element 1 can be read as the
    // host, and the standby is looked up only in a parsed path.
    const bool parsed = typed.SetUserEntryFormat(Vireo::unistring::FromUTF8(path.string()))
        && host.address.SetAddress(Vireo::unistring::FromUTF8(typed.GetPathElement(1))) && !typed.GetFileName().empty();
    // The host, optionally its standby server, and the file.
    const Vireo::unistring standby = parsed ? FindStandByServerAddress(typed) : Vireo::unistring();
    Vireo::RCNetAddress standbyAddress;
    // Without a standby the path must have exactly 3 elements, with one exactly 4. Anything deeper
    // is turned down before the network is touched.
    if (!parsed || typed.CountPathElements() != (standby.empty() ? 3u : 4u)
        || (!standby.empty() && !standbyAddress.SetAddress(standby)))
        return Vireo::DBError(kNotANetworkPath);
    Vireo::DBHostAddress where = Vireo::RCNetworkStack::Instance().ToHostAddress(host);
    where.standby = standbyAddress.GetAddressAndPortText().ToUTF8();
    const Vireo::unistring file = Vireo::unistring::FromUTF8(typed.GetFileName());
    Vireo::DBAuthenticationInfo login;
    // Without an account login stays as constructed, and a refusal by the host brings up the login
    // dialog.
    if (!account.empty())
        login.SetToUserNamePassword(account, password);
    Vireo::DBSession::LoginFlags flags = 0;
    // Each round tries to open with what is known so far. It goes round again after an accepted
    // certificate or a new login, and both use up an attempt.
    for (int attempt = 0;; ++attempt) {
        Vireo::DBError error = session.OpenHostedFileUser(user, where, file, login);
        Vireo::DBCertificateError refused;
        // Asked once only: when a fingerprint has been accepted, a further certificate error falls
        // through and is returned to the caller.
        if (error.Code() == Vireo::DBErr::kCertificate && where.acceptedFingerprint.empty()
            && Vireo::DBCertificateError::Retrieve(error, refused)) {
            CertInfo cert(session.GetUI());
            cert.SetCertVerifyError(refused.verifyCode, refused.text.ToUTF8());
            cert.SetPeerCert(host.address.GetAddressAndPortText(), refused.certificate);
            if (!cert.Verify())
                return Vireo::DBError(Vireo::DBErr::kCancelled);
            where.acceptedFingerprint = refused.certificate.GetFingerprint();
            continue;
        }
        // Success leaves here too, as an error with code 0. Only a refused login stays in the
        // loop, and only until kMaxLoginAttempts is reached.
        if (error.Code() != Vireo::DBErr::kLoginInvalid || attempt >= Vireo::DBSession::kMaxLoginAttempts)
            return error;
        Vireo::unistring* newPassword = nullptr;
        // A true result means that the user gave up. Otherwise the next round tries login again,
        // and the retry flag tells the dialog that an earlier try was refused.
        if (session.Authenticate(error, flags, path, login, newPassword, ConnectionType(where)))
            return Vireo::DBError(Vireo::DBErr::kCancelled);
        flags |= Vireo::DBSession::kLoginRetry;
    }
}

// A card window stands for the window that shows it.
Vireo::TNWindowModel* WithCard(Vireo::TNWindowModel* w)
{
    return w && w->GetCardChild() ? w->GetCardChild() : w;
}

}

// Looks beside the application: in sApplicationFolder if that is set, otherwise in the folder of
// the running executable as Linux gives it. If the link cannot be read, the folder stays empty and
// the result is a bare file name, relative to the working directory.
std::filesystem::path CTNNovaApp::GetPrimaryFilePath()
{
    std::filesystem::path folder = sApplicationFolder;
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    }
    Vireo::unistring name = PrimaryFileName() + std::u16string_view(Vireo::HBEngine::sEngine.GetFileExtension().data(),
                                                   Vireo::HBEngine::sEngine.GetFileExtension().size());
    return folder / name.ToUTF8();
}

// Returns true only when the file has a window. The two launch flags are reset only at launch, so
// a later call does not lose what the launch recorded.
bool CTNNovaApp::OpenPrimaryFile(bool atLaunch)
{
    std::filesystem::path path = GetPrimaryFilePath();
    if (atLaunch) {
        gRuntimeOpenedAFile = false;
        gOpenedPrimaryFileOnLaunch = false;
    }
    TNAppSession* session = GetSession();
    if (!session)
        return false;
    TNAppSessionUI& ui = session->GetUI();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ui.ErrorParamText(PrimaryFileName());
        ui.ShowError(Vireo::DBError(kPrimaryMissingAlert));
        return false;
    }
    Vireo::DBError error;
    Vireo::TNWindowModel* window = OpenDatabaseWindow(path, error, {}, {}, false, false, nullptr);
    if (!window || error) {
        // Shown here because the branch below leaves without a message of its own.
        if (error.Code() == Vireo::DBErr::kTooManyLogins)
            ui.ShowError(error);
        int16_t code = error.Code();
        // These codes end the application instead of reporting a missing primary file.
        // gRuntimeOpenedAFile is set although nothing opened.
        if (code == Vireo::DBErr::kCancelled || code == Vireo::DBErr::kTooManyLogins || code == -1) {
            gRuntimeOpenedAFile = true;
            gNeedToExit = true;
            return false;
        }
        ui.ErrorParamText(PrimaryFileName());
        // Code 806 keeps its own error, which carries more detail; the others are replaced by the
        // general alert.
        ui.ShowError(code == 806 ? error : Vireo::DBError(kPrimaryOpenAlert));
        return false;
    }
    gRuntimeOpenedAFile = true;
    if (atLaunch)
        gOpenedPrimaryFileOnLaunch = true;
    return true;
}

void CTNNovaApp::AskOpenOrCreateDatabase()
{
    SHELL_Trace("AskOpenOrCreateDatabase");
    // With the primary file open from launch there is nothing to ask. Success below sets the same
    // flag, so the next call returns here.
    if (gOpenedPrimaryFileOnLaunch)
        return;
    TNAppSession* session = GetSession();
    if (!session)
        return;
    std::filesystem::path path;
    if (!session->GetUI().AskOpenFilePath(kOpenPanelOptions, path))
        return;
    Vireo::DBError error;
    if (OpenDatabaseWindow(path, error, {}, {}, false, true, nullptr))
        gOpenedPrimaryFileOnLaunch = true;
    else
        session->HandleError(error);
}

// error is reset first, so an old value in the caller's variable does no harm. A convertedPath
// skips the first opening and converts straight to that destination; it works only together with
// allowConversion. Otherwise conversion is tried only after the opening has failed with
// kNeedsConversion.
Vireo::TNWindowModel* CTNNovaApp::OpenDatabaseWindow(const std::filesystem::path& path, Vireo::DBError& error,
    const Vireo::unistring& account, const Vireo::unistring& password, bool hidden, bool allowConversion,
    const std::filesystem::path* convertedPath)
{
    error = Vireo::DBError();
    TNAppSession* session = Session();
    if (!session) {
        error = Vireo::DBError(2022);
        return nullptr;
    }
    // No account given: the session's login dialogue decides.
    Vireo::DBAuthenticationInfo info;
    if (!account.empty())
        info.SetToUserNamePassword(account, password);
    Vireo::DBFileUserPtr user;
    if (!convertedPath && IsHostedPathText(path)) {
        // A hosted file is never converted from here, whatever the caller allowed.
        allowConversion = false;
        error = OpenHostedFile(*session, path, account, password, user);
    } else if (!convertedPath) {
        CertInfo cert(session->GetUI());
        error = session->OpenFileUser(user, { path }, nullptr, info, 0, &cert);
    }
    if (allowConversion && (convertedPath || error.Code() == Vireo::DBErr::kNeedsConversion)) {
        std::filesystem::path converted = convertedPath ? *convertedPath : std::filesystem::path();
        // A destination left empty is chosen by AttemptFileConversion, which writes it back; that
        // new file, not the old one, is then opened with the same login.
        error = AttemptFileConversion(path, converted, false);
        if (!error) {
            CertInfo cert(session->GetUI());
            error = session->OpenFileUser(user, { converted }, nullptr, info, 0, &cert);
        }
    }
    Vireo::TNWindowModel* window = nullptr;
    if (error) {
        CTNNovaApp* app = App();
        // The caller did not allow conversion and new databases are barred, so the user is told
        // that instead of being pointed to a conversion.
        if (error.Code() == Vireo::DBErr::kNeedsConversion && !allowConversion && (!app || app->GetNoNewDatabases()))
            error = Vireo::DBError(2022);
    } else if (auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(user.get())) {
        // A file whose pages failed the engine's check is open read-only:
        // the user hears of the damage, and of Recover, before seeing it.
        // The check of a large file goes on beside its first screen, and
        // the session tells of damage it finds later.
        const Vireo::HBFile& file = fileUser->GetHBFile();
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(file.GetPath(), sizeError);
        // The limit is 33,554,432 bytes. A 20 MB file waits up to 5 seconds for its check, a 40 MB
        // file not at all. A file whose size cannot be read is treated as small.
        const bool large = !sizeError && size > kCheckedBeforeShownUpTo;
        if (!file.CheckEnded(large ? 0 : kDamageCheckWaitSeconds)) {
            // The check is still running, so the flag marks that any damage has yet to be told.
            if (auto* appUser = dynamic_cast<TNAppFileUser*>(fileUser))
                appUser->SetStateFlags(TNAppFileUser::kStateDamageUnreported);
        } else if (file.IsDamaged()) {
            session->HandleError(Vireo::DBFileError::Make(Vireo::DBErr::kDamaged,
                Vireo::DBFileError(Vireo::DBErr::kDamaged, PathText(path))));
        }
        window = session->OpenWindow(*fileUser, hidden, true);
        // No window without a reason given counts as a cancel, so that callers do not take it for
        // success.
        if (!window)
            error = Vireo::DBError(Vireo::DBErr::kCancelled);
        else
            ManageFavoritesSingleton::Instance().UpdateFavoriteWithStandbyInformation(fileUser);
    }
    // Cleared so that the caller reports nothing; it gets a null window and no error.
    if (error.Code() == Vireo::DBErr::kNotUnique)
        error = Vireo::DBError();
    // Sets the path for the message the caller will show.
    if (error)
        session->ErrorParamText(PathText(path), {}, {}, {});
    return window;
}

Vireo::TNWindowModel* CTNNovaApp::OpenDatabaseWindow(Vireo::TNFileUser& fileUser, bool hidden)
{
    TNAppSession* session = Session();
    return session ? session->OpenWindow(fileUser, hidden, true) : nullptr;
}

// Converts source into a new file. An empty destination is filled in, from the batch's folder if
// the user has chosen one, and the caller reads the new path from it. A destination already given
// is used without asking.
Vireo::DBError CTNNovaApp::AttemptFileConversion(const std::filesystem::path& source,
    std::filesystem::path& destination, bool option)
{
    std::filesystem::path old = source;
    if (destination.empty()) {
        // BatchOpenHaveData is tested first because BatchOpenGetData would otherwise put the batch
        // question to the user here.
        const BatchOpenData* batch = BatchOpenHaveData() ? BatchOpenGetData(source) : nullptr;
        const std::filesystem::path* batchFolder = batch && !batch->folder.empty() ? &batch->folder : nullptr;
        if (!TNFileConverter::GetDestinationPath(old, destination, batchFolder))
            return Vireo::DBError(Vireo::DBErr::kCancelled);
    }
    // The conversion log lies beside the new file.
    TNTaskHandler& handler = TNTaskHandler::GetDefaultHandler();
    Vireo::DBFileConverter::AppInterface app(destination.parent_path() / XGetResString(129, kConversionLogName).ToUTF8(),
        false, &handler);
    if (option)
        app.GetRecoverInfo().options |= kConversionRecoverOption;
    TNFileConverter converter(old, destination, app);
    // No delay while converting, so the progress dialog can show at once; the usual delay is put
    // back straight after, because the handler is the shared default one.
    handler.SetDialogDelay(0);
    Vireo::DBError error = converter.Convert();
    handler.SetDialogDelay(kProgressDialogDelay);
    // The converter's own codes are translated for the caller: 1 becomes kAlreadyExists and 805
    // becomes 2000. 806 and 807 keep their number but gain the path of the old file, and 806 the
    // version description too. Others pass unchanged.
    switch (error.Code()) {
    case 0:
        return {};
    case 1:
        return Vireo::DBError(Vireo::DBErr::kAlreadyExists);
    case 805:
        return Vireo::DBError(2000);
    case 806:
        return Vireo::DBFileError::Make(806, Vireo::DBFileError(806, PathText(old), converter.GetVersionDescription()));
    case 807:
        return Vireo::DBFileError::Make(807, Vireo::DBFileError(807, PathText(old), {}));
    default:
        return error;
    }
}

// The first visible window in the shown list wins. With includeHidden the search goes on to the
// first shown window even if it is not visible, then to the first hidden one. The result may be a
// card and not the listed window itself.
Vireo::TNWindowModel* CTNNovaApp::TopDocumentWindow(bool includeHidden, bool mainOnly)
{
    TNAppSession* session = Session();
    if (!session)
        return nullptr;
    (void)mainOnly; // the front shown window is the main one
    for (Vireo::TNWindowModel* w : session->GetShownWindows())
        if (w->IsVisible())
            return WithCard(w);
    if (!includeHidden)
        return nullptr;
    if (!session->GetShownWindows().empty())
        return WithCard(session->GetShownWindows().front());
    const auto& hidden = session->GetHiddenWindows();
    return hidden.empty() ? nullptr : WithCard(hidden.front());
}

Vireo::TNWindowModel* CTNNovaApp::TopWindow(bool) { return TopDocumentWindow(false, true); }

Vireo::TNWindowModel* CTNNovaApp::TopWindowWithFocus() { return TopDocumentWindow(false, true); }

Vireo::TNWindowModel* CTNNovaApp::WindowHead() { return TopDocumentWindow(true, false); }

Vireo::TNWindowModel* CTNNovaApp::ContextDocumentWindow()
{
    if (Vireo::TNWindowModel* w = TopDocumentWindow(false, true))
        return w;
    return TopDocumentWindow(true, false);
}

Vireo::TNWindowModel* CTNNovaApp::GetDatabaseWindowByName(const Vireo::unistring& name)
{
    TNAppSession* session = Session();
    return session ? session->GetWindowByName(name) : nullptr;
}

void CTNNovaApp::CloseWindow(Vireo::TNWindowModel& window)
{
    if (TNAppSession* session = Session())
        session->CloseWindow(window, true);
    GlobalNeeds |= 0x08;
}

void CTNNovaApp::SendCloseMessageToDialogWindow(NSWindow* window)
{
    if (!window)
        return;
    // A known dialog gets a command, so that its own code ends it; only a window with no dialog
    // behind it is closed directly.
    if (CMacDialog* dialog = CMacDialog::LookupDialogByWindowRef(window))
        dialog->SendCommandMsg(2, 0);
    else
        window->close();
}

void CTNNovaApp::SelectWindow(Vireo::TNWindowModel* window)
{
    TNAppSession* session = Session();
    if (!window || !session)
        return;
    session->GetUI().SelectDocWindow(*window);
    session->SetWindowVisible(*window, true);
    session->BringToFront(*window);
}

void CTNNovaApp::OnWindowCloseButton(Vireo::TNWindowModel& window)
{
    // Closing under a running script, a pending trigger or a script dialog would take the window
    // away from them, so the click only beeps.
    if (SCRIPT_IsRunning() || !SCRIPT_IsUserAbortAllowed() || SCRIPT_IsTriggerPending() || SCRIPT_IsDialogMode()) {
        NSBeep();
        return;
    }
    if (XKeyState(58))
        CloseAllDocWindows(2);
    else
        CloseWindow(window);
}

// Bit 0x01 limits the work to catalog windows, and bit 0x02 is handed on to CloseAllWindows. With
// 2, modal windows go first, then each file's catalogs and windows; with 1 or 3, only catalogs.
// Returns 3000 if a modal window stops it, otherwise 0, which does not promise that every window
// closed.
int16_t CTNNovaApp::CloseAllDocWindows(int options)
{
    TNAppSession* session = Session();
    if (!session)
        return 0;
    std::vector<Vireo::DBFileUserPtr> users;
    // A copy, because CloseFileUser is called while the list is walked.
    session->GetFileUserListCopy(users);
    const bool catalogsOnly = options & 0x01;
    Vireo::TNWindowModel* last = nullptr;
    while (!catalogsOnly && session->GetModalDocWndCount() > 0) {
        Vireo::TNWindowModel* modal = WithCard(session->GetLastModalDocWnd());
        // A modal window that is still last after its close would keep the loop going forever;
        // meeting the same one twice ends it.
        if (!modal || modal == last)
            break;
        last = modal;
        if (modal->CloseWindow().Code() == 3000)
            return 3000;
    }
    for (auto& u : users) {
        auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(u.get());
        if (!fileUser)
            continue;
        if (auto* appUser = dynamic_cast<TNAppFileUser*>(fileUser))
            appUser->CloseAllCatalogWindows(catalogsOnly);
        if (catalogsOnly)
            continue;
        // A file that does not close all its windows is left open, and the next one is still
        // tried.
        if (!fileUser->CloseAllWindows((options & 0x02) != 0))
            continue;
        // The file user is closed only when none of its windows remain, since they still refer to
        // it.
        if (fileUser->GetWindows().empty())
            session->CloseFileUser(u);
    }
    return 0;
}
