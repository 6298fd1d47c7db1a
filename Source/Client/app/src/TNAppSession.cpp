/*
 * Runs the application's side of a Vireo session: it finishes and closes file users, asks for
 * accounts and passwords, reports errors, warns about and disconnects idle files, and brings lost
 * files back. Dialogs and window creation go through the replaceable m_ui object, while general
 * session work is left to the base class. A login can take several calls to Authenticate, with
 * gAuthState carrying its step from one to the next. Other threads hand work to the main thread
 * through a queue that is emptied at idle, after notifications and at destruction, so the main
 * thread must keep reaching those points.
 */
#include "app/TNAppSession.h"

#include "app/CNotifyCloseDlog.h"
#include "app/CReceiveMsgDlg.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "DesignSurface/ScriptState.h"
#include "app/TNAppFileUser.h"
#include "files/NetworkResilienceModel.h"
#include "framework/MFAppDelegate.h"
#include "framework/XKeyState.h"
#include "scripts/ScriptRuntime.h"
#include "framework/XResString.h"
#include "text/SPELL.h"
#include "Plinth/ParamText.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/HBFile.h"

#include "AppKit/NSClock.h"

#include <algorithm>
#include "Stratum/DBError.h"

// The step Authenticate goes on from when it is called again with kLoginRetry; a call without that
// flag sets it back to 0. It is one global, so one login has to finish or be given up before the
// next begins.
int32_t gAuthState = 0;

namespace {

constexpr size_t kMaxCredentialLength = 100;

// Raises gSuppressUpdates for one scope.
class SuppressUpdates {
public:
    SuppressUpdates() { ++gSuppressUpdates; }
    ~SuppressUpdates() { --gSuppressUpdates; }
    SuppressUpdates(const SuppressUpdates&) = delete;
    SuppressUpdates& operator=(const SuppressUpdates&) = delete;
};

// A text of 130 units comes back as its first 100; one of 100 or fewer is returned whole.
Vireo::unistring Cut(const Vireo::unistring& s)
{
    return s.size() > kMaxCredentialLength ? s.substr(0, kMaxCredentialLength) : s;
}

// Overwrites a text that held a secret before it is let go.
void Wipe(Vireo::unistring& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0;
    s.clear();
}

CTNNovaApp* App() { return dynamic_cast<CTNNovaApp*>(gCMacApp); }

}

// The thread that constructs the session is the one later treated as the main thread, so the
// object must be created there. Activity starts at the current time, which makes a new session
// begin with no idle time.
TNAppSession::TNAppSession()
    : Vireo::TNSession(Vireo::DBAuthenticationInfo::sEmptyInfo)
    , m_ui(std::make_unique<TNAppSessionUI>())
    , m_mainThread(std::this_thread::get_id())
    , m_lastActivity(NSClock::Current().now())
{
}

// Work still queued is run here, which releases the threads that are blocked until their item is
// done.
TNAppSession::~TNAppSession() { DrainRenderQueue(); }

// A null argument installs the default object instead of clearing the member, so m_ui can be used
// throughout without a null check.
void TNAppSession::SetUI(std::unique_ptr<TNAppSessionUI> ui)
{
    m_ui = ui ? std::move(ui) : std::make_unique<TNAppSessionUI>();
}

int16_t TNAppSession::CloseAllFilesForQuit()
{
    CloseAllFileUsers();
    return 0;
}

std::unique_ptr<Vireo::ScriptRuntimeBase> TNAppSession::CreateScriptRuntime()
{
    return std::make_unique<ScriptRuntime>(*this);
}

// Queued work goes first, so threads waiting on the main thread are released before the base class
// does its idle tasks.
void TNAppSession::OnIdle(bool debuggerOnly)
{
    DrainRenderQueue();
    Vireo::TNSession::OnIdle(debuggerOnly);
}

double TNAppSession::SecondsIdle() const { return NSClock::Current().now() - m_lastActivity; }

void TNAppSession::NoteUserActivity()
{
    IndicateNotIdle();
    m_lastActivity = NSClock::Current().now();
}

// Reports damage once for each file that still carries the unreported flag. A file whose check is
// pending is passed over with its flag left on, so a later call looks at it again.
void TNAppSession::ReportDamageFoundSinceOpen()
{
    std::vector<Vireo::DBFileUserPtr> users;
    GetFileUserListCopy(users);
    for (auto& u : users) {
        auto* user = dynamic_cast<TNAppFileUser*>(u.get());
        if (!user || !user->HasStateFlag(TNAppFileUser::kStateDamageUnreported) || user->GetHBFile().CheckPending())
            continue;
        // The flag goes off before the error is shown and whether or not damage was found, so this
        // file is not reported a second time.
        user->ClearStateFlags(TNAppFileUser::kStateDamageUnreported);
        if (user->GetHBFile().DamageFound())
            HandleError(Vireo::DBFileError::Make(Vireo::DBErr::kDamaged,
                Vireo::DBFileError(Vireo::DBErr::kDamaged, Vireo::unistring::FromUTF8(user->GetHBFile().GetPath().string()))));
    }
}

// Deals with damage and idle files first, then lets the base class process notifications and
// messages, and opens the message and close dialogs last, so that texts posted by the earlier
// steps are shown in the same call.
void TNAppSession::ProcessNotificationsWithDialogs()
{
    ReportDamageFoundSinceOpen();
    double idle = SecondsIdle();
    if (idle >= kIdleScanFrom) {
        std::vector<Vireo::DBFileUserPtr> users;
        GetFileUserListCopy(users);
        // Plain pointers are enough here because the copied list in users holds the files until
        // the block ends.
        std::vector<TNAppFileUser*> lost;
        for (auto& u : users) {
            auto* user = dynamic_cast<TNAppFileUser*>(u.get());
            if (!user || user->HasStateFlag(Vireo::TNFileUser::kStateDisconnected))
                continue;
            int32_t timeout = user->GetIdleTimeoutSeconds();
            if (timeout <= 0)
                continue;
            // A hosted file counts only while its host is there to time it.
            Vireo::DBHostConnection* connection = user->GetHostConnection();
            if (connection && (!connection->connected || !connection->hasHostSession))
                continue;
            // Local files have no host of their own: this computer stands for it.
            const Vireo::unistring host = connection ? connection->hostName : Vireo::unistring(u"localhost");
            // With a timeout T and a warning period W, a file is asked about once idle time passes
            // T - W, and is dropped once it passes T + W. The later limit is tested first, since a
            // time beyond it meets both conditions.
            if (idle > timeout + kIdleWarningSeconds) {
                // Only the first file dropped in a pass posts a message, so several timeouts
                // together give one text, naming the first file's host.
                if (lost.empty()) {
                    Vireo::unistring text = XGetResString(329, 648);
                    Vireo::Unicode::ParamText(text, {}, host, {}, {});
                    CReceiveMsgDlg::Attention(text, host);
                }
                user->SetStateFlags(TNAppFileUser::kStateIdleDisconnected);
                lost.push_back(user);
            } else if (idle + kIdleWarningSeconds > timeout && !user->HasStateFlag(0x4)) {
                Vireo::unistring text = XGetResString(329, 852);
                Vireo::Unicode::ParamText(
                    text, Vireo::unistring::FromUTF8(user->GetFile().GetPath().string()), {}, {}, {});
                CNotifyCloseDlog::AskCloseFile(*user, host, text);
            }
        }
        // Disconnecting waits until the scan is over, so every file is judged before any of them
        // changes state.
        for (TNAppFileUser* user : lost)
            user->Disconnect(false, Vireo::unistring(), false);
    }
    ProcessNotifications();
    ProcessMessages();
    DrainRenderQueue();
    CReceiveMsgDlg::DoDialogIfNeeded(*this);
    CNotifyCloseDlog::DoDialogIfNeeded(*this);
}

// Returns false on the main thread without running anything: the caller must then do the work
// itself. On another thread it blocks until the main thread has run the work, and returns true. A
// caller that holds a lock the main thread needs would therefore stop both.
bool TNAppSession::PerformFunctionOnRenderThreadIfNeeded(const std::function<void()>& work)
{
    if (std::this_thread::get_id() == m_mainThread)
        return false;
    // The queue holds only a pointer to this local item. It stays valid because the function does
    // not return until done is set.
    Work item { work };
    std::unique_lock lock(m_queueLock);
    m_queue.push_back(&item);
    m_queueDone.wait(lock, [&] { return item.done; });
    return true;
}

size_t TNAppSession::QueuedRenderWork() const
{
    std::lock_guard lock(m_queueLock);
    return m_queue.size();
}

// Runs items in the order they were queued until none is left, including those added meanwhile.
void TNAppSession::DrainRenderQueue()
{
    for (;;) {
        Work* item = nullptr;
        {
            std::lock_guard lock(m_queueLock);
            if (m_queue.empty())
                return;
            item = m_queue.front();
            m_queue.pop_front();
        }
        {
            // The work runs with the queue unlocked, so other threads can go on adding items while
            // it lasts. Window updates are suppressed for just this one item.
            SuppressUpdates suppress;
            item->fn();
        }
        {
            std::lock_guard lock(m_queueLock);
            // Once done is set and the lock released, the waiting thread may return and its item
            // cease to exist, so the item must not be touched after this block.
            item->done = true;
        }
        m_queueDone.notify_all();
    }
}

Vireo::DBError TNAppSession::CreateFileUserObject(Vireo::DBFile* file, Vireo::HBFile* storage,
    Vireo::DBFileUserPtr& out)
{
    IndicateNotIdle();
    out = Vireo::MakeRefCounted<TNAppFileUser>(*this, file, storage, false);
    return {};
}

// Completes an opened file user after the base class has done its part; a base error ends it at
// once. A new file is refused with 2022 when the application allows no new databases.
// LoginFinished is told of success only at the end, so neither failure reaches it.
Vireo::DBError TNAppSession::FinishFileUserObject(Vireo::DBFileUser& fileUser, bool newFile)
{
    if (Vireo::DBError e = Vireo::TNSession::FinishFileUserObject(fileUser, newFile))
        return e;
    CTNNovaApp* app = App();
    if (newFile && app && app->GetNoNewDatabases())
        return Vireo::DBError(2022);
    if (newFile) {
        // A new file starts with one table; failing that is not an error of the open.
        Vireo::DBSchema& schema = fileUser.GetSchema();
        if (!schema.CreateDefaultTable())
            schema.Commit();
    }
    if (auto* user = dynamic_cast<TNAppFileUser*>(&fileUser)) {
        // Visual spelling is switched on before the preferences are read, and the option is read
        // back afterwards for SPELL_Install, so the order matters. Hosted files skip the
        // preferences and pass no local storage to the spelling setup.
        user->SetVisualSpellingOption(true);
        if (!fileUser.GetFile().IsHosted())
            user->ReadPreferences();
        SPELL_Install(user->GetSpellManager(), fileUser.GetFile().IsHosted() ? nullptr : &fileUser.GetHBFile(),
            user->GetVisualSpellingOption());
        user->OpenUserData();
    }
    m_ui->LoginFinished(fileUser.GetFile().GetPath(), true);
    return {};
}

// Drops this session's own references to the file, in the lost list and in the cached primary
// file, before the base class closes it, so neither is left pointing at a closed file.
Vireo::DBError TNAppSession::CloseFileUser(Vireo::DBFileUserPtr& fileUser)
{
    std::erase_if(m_lostFiles, [&](const auto& f) { return f.get() == fileUser.get(); });
    if (auto* user = dynamic_cast<TNAppFileUser*>(fileUser.get()))
        user->CloseUserData();
    if (gLastCachedPrimaryFile == fileUser.get())
        gLastCachedPrimaryFile = nullptr;
    Vireo::DBError error = Vireo::TNSession::CloseFileUser(fileUser);
    // The last file gone: the application quits at the next idle.
    if (!error && GetFileUserCount() == 0)
        OnWindowListChange();
    return error;
}

void TNAppSession::CloseAllDeadFileUsers() { Vireo::TNSession::CloseAllDeadFileUsers(); }

// While the key with code 58 is down, a new login skips the stored password: Authenticate goes
// from state 0 to 5 instead of 3.
bool TNAppSession::OverrideDefaultAuthentication() { return XKeyState(58); }

// Works as a state machine that stops whenever it has credentials to try. A usual login runs 0, 3
// and, if the keychain has an entry, returns in state 4. If that login fails, the retry goes 4, 5,
// 6, shows the password dialog and returns in state 7. A further retry starts at 7, shows the
// error and asks again through 6. Each return without an error means that info is ready for
// another attempt.
Vireo::DBError TNAppSession::Authenticate(const Vireo::DBError& error, LoginFlags flags,
    const std::filesystem::path& path, Vireo::DBAuthenticationInfo& info, Vireo::unistring*& newPassword,
    int connectionType)
{
    SuppressUpdates suppress;
    // A stored password never goes over a connection that is not verified
    // to be the host's (1 insecure, 2 unverified) without the dialog.
    if (connectionType == 1 || connectionType == 2)
        flags &= ~LoginFlags(kUseKeychain);
    if (!(flags & kLoginRetry))
        gAuthState = 0;
    for (;;) {
        switch (gAuthState) {
        case 0:
            // Predefined credentials with this kind bit go straight to the dialog, keeping the
            // name and password already in info; state 5 would replace them with the user name and
            // an empty password.
            if (info.IsPredefined() && (info.GetKind() & 1))
                gAuthState = 6;
            else
                gAuthState = OverrideDefaultAuthentication() ? 5 : 3;
            break;
        case 1:
        case 2:
        case 4:
            gAuthState = gAuthState == 4 ? 5 : 3;
            break;
        case 3: {
            if (!(flags & kUseKeychain)) {
                gAuthState = 5;
                break;
            }
            Vireo::unistring name, password;
            if (!m_ui->CheckKeyChain(path, name, password)) {
                gAuthState = 5;
                break;
            }
            // The guest account is recognised by its name and becomes the predefined guest login,
            // with the stored password ignored.
            if (name == Vireo::DBUserAccount::sGuestAccountName)
                info.SetToPredefined(Vireo::DBAuthenticationInfo::kGuest);
            else
                info.SetToUserNamePassword(name, password);
            Wipe(password);
            gAuthState = 4;
            return {};
        }
        case 5:
            info.SetToUserNamePassword(m_userName, Vireo::unistring());
            gAuthState = 6;
            break;
        case 6: {
            Vireo::unistring name = Cut(info.GetAccountName());
            Vireo::unistring password = Cut(info.GetPassword());
            // The state moves on before the dialog is considered, so a retry after any outcome, a
            // cancelled dialog included, enters at the error step.
            gAuthState = 7;
            if (flags & kNoDialog)
                return Vireo::DBError(Vireo::DBErr::kCancelled);
            // Both bits are tested together: 0x10 alone gives true, while 0x14 or 0 gives false.
            bool keychain = (flags & 0x14) == 0x10;
            std::unique_ptr<Vireo::unistring> changed;
            bool ok = m_ui->AskPassword(path, name, password, !(flags & kNoGuest), keychain, changed);
            if (ok && name == Vireo::DBUserAccount::sGuestAccountName)
                info.SetToPredefined(Vireo::DBAuthenticationInfo::kGuest);
            else if (ok)
                info.SetToUserNamePassword(name, password);
            // The new password leaves as a raw pointer released from its owner, so the caller has
            // to delete it. Without a changed password newPassword is left as it was.
            if (ok && changed)
                newPassword = changed.release();
            Wipe(password);
            return ok ? Vireo::DBError() : Vireo::DBError(Vireo::DBErr::kCancelled);
        }
        case 7:
        default: {
            m_ui->LoginFinished(path, false);
            // Any other error is shown and leads back to the password dialog within the same call.
            // A password that must change gets its own dialog instead.
            if (error.Code() != Vireo::DBErr::kPasswordMustChange) {
                HandleError(error);
                gAuthState = 6;
                break;
            }
            Vireo::unistring oldPassword = info.GetPassword();
            Vireo::unistring fresh;
            if (!m_ui->ChangePassword(info.GetAccountName(), oldPassword, fresh)) {
                Wipe(oldPassword);
                gAuthState = 6;
                return {};
            }
            newPassword = new Vireo::unistring(fresh);
            Wipe(fresh);
            // The name is copied out first because SecureClear empties info. The old password then
            // goes back in, as the login still has to be made with it, while the new one travels
            // separately in newPassword.
            Vireo::unistring account = info.GetAccountName();
            info.SecureClear();
            info.SetToUserNamePassword(account, oldPassword);
            Wipe(oldPassword);
            return {};
        }
        }
    }
}

// Asks again for the account of a file that is already open, after showing the error that led
// here, if there is one. Cancelling returns kCancelled and leaves info unchanged.
Vireo::DBError TNAppSession::Reauthenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path& path,
    Vireo::DBAuthenticationInfo& info)
{
    if (error)
        HandleError(error);
    // A hosted file's dialog shows how its connection is secured.
    int connectionType = 0;
    Vireo::DBFileUserPtr user;
    // FindFileUser returns an error when it fails, so the negation means that the file was found.
    // A local file, or one without a connection, keeps type 0.
    if (!FindFileUser(user, Vireo::unistring::FromUTF8(path.string())) && user && user->IsRemote()
        && user->GetHostConnection())
        connectionType = int(user->GetHostConnection()->connectionType);
    Vireo::unistring name, password;
    if (!m_ui->AskReauthenticate(Vireo::unistring::FromUTF8(path.string()), connectionType, name, password))
        return Vireo::DBError(Vireo::DBErr::kCancelled);
    info.SetToUserNamePassword(name, password);
    Wipe(password);
    return {};
}

// Gives the user a chance to locate a file that would not open. Error 825 is only recorded for the
// script and returned, with no message. Other errors are shown, and the panel then follows unless
// the code is 1, 816 or 20604 or the running script suppresses error dialogs.
Vireo::DBError TNAppSession::OpenFileUserFailed(const Vireo::DBError& error, const Vireo::HBAbstractKey&,
    const Vireo::DBFileUser& fromFile, Vireo::DBFileUserPtr& out)
{
    constexpr int16_t kScriptOnlyError = 825;
    constexpr int kLocatePanel = 134;
    SuppressUpdates suppress;
    Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime();
    if (error.Code() == kScriptOnlyError) {
        if (runtime)
            runtime->SetLastError(error);
        return error;
    }
    HandleError(error);
    int16_t code = error.Code();
    if (code == 1 || code == 816 || code == 20604)
        return error;
    if (runtime && runtime->SuppressesErrorDialogs())
        return error;
    std::filesystem::path chosen;
    if (!m_ui->AskOpenFilePath(kLocatePanel, chosen))
        return Vireo::DBError(Vireo::DBErr::kFileMissing);
    Vireo::DBError result = OpenFileUser(out, { chosen }, const_cast<Vireo::DBFileUser*>(&fromFile));
    if (result && result.Code() != kScriptOnlyError)
        HandleError(result);
    // The outcome is recorded for the script even when the second open succeeds, so the script
    // does not go on seeing an older error.
    if (runtime)
        runtime->SetLastError(result);
    return result;
}

// An empty error is ignored, so a result can be passed in without testing it first.
void TNAppSession::HandleError(const Vireo::DBError& error)
{
    if (!error)
        return;
    m_ui->ShowError(error);
}

void TNAppSession::ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2,
    const Vireo::unistring& p3, const Vireo::unistring& p4)
{
    m_ui->ErrorParamText(p1, p2, p3, p4);
}

int TNAppSession::ConfirmAction(const Vireo::DBError& error) { return m_ui->ConfirmAlert(error); }

Vireo::RefCountedObjPtr<Vireo::TNWindowModel> TNAppSession::CreateWindowObject(const Vireo::TNFileUser& fileUser,
    const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame, int flags)
{
    // A null layout key is passed on as 0.
    uint32_t key = layout.IsNull() ? 0 : uint32_t(layout.GetSerialKeyValue());
    return m_ui->CreateDocWindow(fileUser, key, name, frame, flags);
}

Vireo::RefCountedObjPtr<Vireo::TNWindowModel> TNAppSession::CreateWindowObject(const Vireo::TNWindowModel& source,
    const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame, int flags)
{
    uint32_t key = layout.IsNull() ? 0 : uint32_t(layout.GetSerialKeyValue());
    return m_ui->CreateDocWindowLike(source, key, name, frame, flags);
}

// Keeps the window order steady around modal windows. The snapshot is taken before the deletion,
// because the base class changes the order. Without one, RestoreWindowsOrder returns at once.
void TNAppSession::DeleteWindow(Vireo::TNWindowModel& window)
{
    if (window.HasFlag(Vireo::TNWindowModel::kFlagModal) || GetModalDocWndCount() > 0)
        TakeWindowsOrderSnapshot();
    Vireo::TNSession::DeleteWindow(window);
    RestoreWindowsOrder(true);
    // While modal windows remain, a new snapshot replaces the one that still lists the deleted
    // window; with the last of them gone it is dropped.
    if (GetModalDocWndCount() > 0)
        TakeWindowsOrderSnapshot();
    else
        ClearWindowsOrderSnapshot();
}

// The library has rebuilt the order lists (under its sharing lock) and the
// file users' lists when it calls this.
void TNAppSession::OnWindowListChange()
{
    bool scripting = SCRIPT_IsRunning() || SCRIPT_IsPaused();
    // In the background with no script running or paused nothing is marked, and gNeedToExit stays
    // as it was even when no file is open.
    if (!gAppInForeground && !scripting)
        return;
    GlobalNeeds |= 0x08 | 0x20;
    if (GetFileUserCount() == 0)
        gNeedToExit = true;
}

// Puts windows back in the snapshot's order by moving one misplaced window at a time. The order is
// rebuilt after each move because the next comparison depends on it.
void TNAppSession::RestoreWindowsOrder(bool modalOnly)
{
    if (GetWindowsOrderSnapshot().empty())
        return;
    RebuildWindowOrder();
    Vireo::TNWindowModel* a = nullptr;
    Vireo::TNWindowModel* b = nullptr;
    // The number of shown windows limits the passes, so an order that never settles cannot loop
    // forever: with four windows at most four moves are made.
    for (size_t pass = 0; pass < GetShownWindows().size() && FindWrongOrder(a, b, modalOnly); ++pass) {
        OrderWindowBehind(*a, *b);
        RebuildWindowOrder();
    }
}

namespace {

// The connection-lost dialog's tries go to the session.
class SessionResilienceModel : public NetworkResilienceModel {
public:
    explicit SessionResilienceModel(TNAppSession& session) : m_session(session) {}

    bool AttemptReconnect(bool interactive) override
    {
        m_reconnected = !m_session.ReconnectDeadFiles(interactive);
        return m_reconnected;
    }
    bool AttemptReauthenticateIfNeeded() override
    {
        m_reauthenticated = m_session.ReauthenticateIfNeeded(double(GetElapsedTime()));
        return NoteReauthenticateResult(m_reauthenticated.Code());
    }
    Vireo::unistring GetDeadFileName() const override
    {
        const auto& lost = m_session.GetLostFiles();
        return lost.empty() ? Vireo::unistring()
                            : Vireo::unistring::FromUTF8(lost.front()->GetFile().GetPath().filename().string());
    }
    // The dialog's own retry reconnected, with the re-login's outcome.
    bool Reconnected() const { return m_reconnected; }
    const Vireo::DBError& Reauthenticated() const { return m_reauthenticated; }

private:
    TNAppSession& m_session;
    bool m_reconnected = false;
    Vireo::DBError m_reauthenticated;
};

}

// Returns true when the files are back and the login checks out. It tries quietly first and opens
// the dialog only if that fails. If the dialog ends without a reconnection, the first error stands
// and the result is false.
bool TNAppSession::HandleReconnect()
{
    // A call that arrives while a reconnection is under way, for example from within the dialog,
    // returns at once instead of starting a second one.
    if (m_reconnecting)
        return true;
    m_reconnecting = true;
    SessionResilienceModel model(*this);
    // The first try goes at once: the main thread is not put to sleep
    // waiting for the network to come back.
    Vireo::DBError error = ReconnectDeadFiles(false);
    if (!error) {
        error = ReauthenticateIfNeeded(double(model.GetElapsedTime()));
    } else {
        m_ui->AskReconnect(model);
        // A positive result asks for one more, interactive try from here. Otherwise the dialog may
        // have reconnected by itself, and the outcome kept in the model is used.
        if (model.GetResult()) {
            Vireo::DBError retry = ReconnectDeadFiles(true);
            if (retry)
                HandleError(retry);
            else
                retry = ReauthenticateIfNeeded(double(model.GetElapsedTime()));
            error = retry;
        } else if (model.Reconnected()) {
            // A retry of the dialog's own brought the files back.
            error = model.Reauthenticated();
        }
    }
    m_reconnecting = false;
    return !error;
}

// Returns true at once if the file is already open with full access. Otherwise the user has three
// tries to name an account that has it, and cancelling the dialog ends them with false.
bool TNAppSession::ConfirmFullAccess(const Vireo::DBFileUser& fileUser, Vireo::unistring& accountName)
{
    if (fileUser.HasGlobalAccess()) {
        accountName = fileUser.GetAccountName();
        return true;
    }
    constexpr int kAttempts = 3;
    Vireo::unistring base = Vireo::unistring::FromUTF8(fileUser.GetFile().GetPath().stem().string());
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        Vireo::unistring first = XGetResString(329, 40);
        Vireo::unistring second = XGetResString(329, 41);
        Vireo::Unicode::ParamText(first, base, {}, {}, {});
        Vireo::Unicode::ParamText(second, base, {}, {}, {});
        Vireo::unistring password;
        if (!m_ui->AskUserNamePassword(first, second, accountName, password))
            return false;
        Vireo::DBAuthenticationInfo info(accountName, password);
        Wipe(password);
        Vireo::HBAbstractKey privileges;
        Vireo::DBUserAccountCatalog accounts(fileUser.GetFile());
        if (Vireo::DBError error = accounts.LoginValid(info, privileges)) {
            // On the third failure the too-many-logins error takes the place of the real one.
            // LoginDelay follows every failed login.
            HandleError(attempt == kAttempts ? Vireo::DBError(Vireo::DBErr::kTooManyLogins) : error);
            LoginDelay();
            continue;
        }
        if (privileges == Vireo::KIndex)
            return true;
        // The login was valid but the account lacks full access. This uses up a try as well.
        HandleError(Vireo::DBError(714));
    }
    return false;
}

// Checks the files against the longer of the two absences: 30 seconds elapsed and 600 asleep count
// as 600, which is 10 minutes. The sleep time is set to 0, so it counts for one check only.
Vireo::DBError TNAppSession::ReauthenticateIfNeeded(double elapsedSeconds)
{
    double seconds = std::max(elapsedSeconds, double(m_secondsAsleep));
    m_secondsAsleep = 0;
    m_lastCheckMinutes = seconds / 60.0;
    Vireo::DBError error = CheckFilesAndAuthentication(m_lastCheckMinutes);
    // Code 20400 is returned to the caller without being shown.
    if (error && error.Code() != 20400)
        HandleError(error);
    return error;
}

// Files are compared by address, so one that is lost twice is listed once.
void TNAppSession::AddLostFile(Vireo::TNFileUser& fileUser)
{
    for (const auto& f : m_lostFiles)
        if (f.get() == &fileUser)
            return;
    m_lostFiles.emplace_back(&fileUser);
}
