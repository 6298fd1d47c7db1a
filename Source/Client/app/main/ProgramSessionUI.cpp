/*
 * Carries out what the session layer asks of the user interface: password and file dialogs,
 * document windows, printing, menu commands and the state behind the menus. Window calls arrive
 * with a plain window model, which is cast to TNDocWindow first; a model of another kind falls
 * back to the base class, a refusal or no action. A menu command runs through a chain of handlers
 * in DoDocWindowCommand, where the first one that knows the id ends the search. Text formatting
 * goes through the window's SelectionPropMgr, whose properties are read from the selection before
 * one is set. A password to be kept waits in m_pendingKeychainItem between AskPassword and
 * LoginFinished.
 */
#include "ProgramSessionUI.h"

#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "docwindow/DocWindowPrinting.h"

#include "app/AppCommand.h"
#include "scripts/ScriptPickerManager.h"
#include "docwindow/UserCommandEvent.h"
#include "app/BatchOpenDialog.h"
#include "app/CNotifyCloseDlog.h"
#include "app/CTNNovaApp.h"
#include "app/MenuState.h"
#include "app/PreferenceUserName.h"
#include "app/CReceiveMsgDlg.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "app/SystemFormats.h"

#include "browse/FRMT.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/ContainerFileCommands.h"
#include "browse/CFindReplace.h"
#include "browse/CFindReplaceDlog.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "browse/NovaInsertFromIndexModel.h"
#include "cocoa/GenericListMessageBox.h"
#include "text/SPELL.h"
#include "text/XInteractiveText.h"

#include "app/CConversionDlog.h"
#include "dialogs/CursorStack.h"
#include "dialogs/EAROpenModel.h"
#include "dialogs/TNError.h"
#include "files/OpenMgr.h"
#include "framework/CMacCmdUI.h"
#include "framework/XDoColorDialog.h"
#include "framework/XFontMenu.h"
#include "framework/XIndexedCmd.h"
#include "framework/XMenu.h"
#include "framework/XResString.h"
#include "framework/XSound.h"
#include "framework/XKeyState.h"
#include "importexport/IMPEXP.h"
#include "browse/SCRAPEdit.h"
#include "importexport/TNImportManagerUI.h"
#include "Trellis/TNTranslationData.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DeviceGuideManager.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DragSystem.h"
#include "docwindow/ControlMgr.h"
#include "AppKit/NSWindow.h"
#include "docwindow/TNDocWindow.h"
#include "Trellis/TNLayout.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/RULER.h"
#include "layoutmode/LAY.h"
#include "layoutmode/LMU_ButtonActionCommand.h"
#include "layoutmode/LAY_SpecifyField.h"
#include "layoutmode/LAY_TabOrder.h"
#include "layoutmode/LAY_TextObject.h"
#include "layoutmode/LayoutCommands.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/SelectionPropMgr.h"
#include "schema/CAskPasswordDlog.h"
#include "schema/CChangePasswordDlog.h"
#include "files/NetworkResilienceModel.h"
#include "files/NetworkResilienceUI.h"
#include "files/ReauthenticateModel.h"
#include "files/ReauthenticateUI.h"
#include "schema/CUserNamePasswordDlog.h"
#include "Stratum/DBUserAccountCatalog.h"

#include "Stratum/DBFontManager.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBError.h"
#include "Trellis/TNEngineRowSet.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <ctime>
#include <functional>

// Gives the application's key providers the dialog that asks for a key. With no CTNNovaApp behind
// gCMacApp nothing is registered.
ProgramSessionUI::ProgramSessionUI()
{
    if (auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp))
        app->GetKeyProviders().SetUIProvider(&EAROpenModel::AskForKey, nullptr);
}

// Takes the key dialog back out, so that the providers do not go on calling it once this object is
// gone.
ProgramSessionUI::~ProgramSessionUI()
{
    if (auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp))
        app->GetKeyProviders().SetUIProvider(nullptr, nullptr);
}

void ProgramSessionUI::ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2,
    const Vireo::unistring& p3, const Vireo::unistring& p4)
{
    // The session layer and TNError each get the parameters, so a message finds them whichever of
    // the two words it.
    TNAppSessionUI::ErrorParamText(p1, p2, p3, p4);
    TNError::ErrorParamText(p1, p2, p3, p4);
}

void ProgramSessionUI::ShowError(const Vireo::DBError& error)
{
    TNError::DisplayAlert(TNError(error));
}

int ProgramSessionUI::ConfirmAlert(const Vireo::DBError& error)
{
    return TNError::ConfirmAlert(TNError(error));
}

namespace {

// The keychain did not take a password the user asked it to keep.
constexpr int16_t kErrKeychainStore = 4577;

}

// For callers with no use for a new password: one that the dialog hands back is wiped here instead
// of being returned.
bool ProgramSessionUI::AskPassword(const std::filesystem::path& path, Vireo::unistring& name,
    Vireo::unistring& password, bool allowGuest, bool keychain)
{
    std::unique_ptr<Vireo::unistring> newPassword;
    const bool ok = AskPassword(path, name, password, allowGuest, keychain, newPassword);
    if (newPassword)
        newPassword->SecureClear();
    return ok;
}

// Asks for the name and password of a file. A password to be kept in the keychain is only noted
// here; LoginFinished stores it once the login has worked, so a mistyped password is never kept.
bool ProgramSessionUI::AskPassword(const std::filesystem::path& path, Vireo::unistring& name,
    Vireo::unistring& password, bool allowGuest, bool keychain, std::unique_ptr<Vireo::unistring>& newPassword)
{
    // An item left from an earlier question must go first, or a later login could store the wrong
    // password.
    m_pendingKeychainItem.reset();
    CAskPasswordDlog dialog(path, name, password, newPassword, allowGuest, keychain, CAskPasswordDlog::kLocal);
    if (dialog.DoModal() != 1) {
        // After a cancel the caller's password holds nothing typed or passed in before.
        password.SecureClear();
        return false;
    }
    if (dialog.WantsKeyChain()) {
        m_pendingKeychainItem = std::make_unique<KeychainItem>();
        m_pendingKeychainItem->path = path;
        m_pendingKeychainItem->account = name;
        // The password to keep is asked of the dialog itself and not copied from the password
        // argument.
        m_pendingKeychainItem->password.Assign(dialog.KeyChainPassword().str());
    }
    return true;
}

// Ends what AskPassword began: stores the noted password when the login succeeded and was for the
// same file. The caller must report failed logins too, as that is what drops the item.
void ProgramSessionUI::LoginFinished(const std::filesystem::path& path, bool succeeded)
{
    // The item is moved out before any test, so each way out of this method forgets it and a
    // second call finds nothing to store.
    std::unique_ptr<KeychainItem> item = std::move(m_pendingKeychainItem);
    if (!item || !succeeded)
        return;
    std::error_code ec;
    // The two paths may spell one file differently, for example through a symbolic link or a
    // \"..\" step, so their resolved forms are compared. weakly_canonical also takes a path whose
    // last parts do not exist.
    if (std::filesystem::weakly_canonical(item->path, ec) != std::filesystem::weakly_canonical(path, ec))
        return;
    // The login itself stands when the keychain refuses; the user only gets a message.
    if (!CAskPasswordDlog::AddToKeyChain(item->path, item->account, item->password))
        TNError::HandleError(TNError(kErrKeychainStore));
}

// Looks for a stored password without asking the user. When none is found the caller's password
// stays as it was.
bool ProgramSessionUI::CheckKeyChain(const std::filesystem::path& path, Vireo::unistring& name,
    Vireo::unistring& password)
{
    Vireo::unistringSecure stored;
    if (!CAskPasswordDlog::CheckKeyChain(path, name, stored))
        return false;
    // The old content is wiped before the assignment, which by itself need not overwrite it.
    password.SecureClear();
    password = Vireo::unistring(stored.str());
    return true;
}

bool ProgramSessionUI::ChangePassword(const Vireo::unistring& account, Vireo::unistring& oldPassword,
    Vireo::unistring& newPassword)
{
    CChangePasswordDlog dialog(account, oldPassword, newPassword, true);
    return dialog.DoModal() == 1;
}

// Lets the signed-in user change the password of the file's account: asks for the old and the new
// one, checks the old one against the file's accounts and stores the new one. The result goes to
// the user and to the caller.
Vireo::DBError ProgramSessionUI::ChangeAccountPassword(Vireo::DBFileUser& file)
{
    const Vireo::unistring account = file.GetAccountName();
    // No account name, or the guest account, means there is no password to change. This return and
    // the one for a cancel show no message.
    if (account.empty() || account == Vireo::DBUserAccount::sGuestAccountName)
        return Vireo::DBError(Vireo::DBErr::kUnsupported);
    Vireo::unistring old, fresh;
    CChangePasswordDlog dialog(account, old, fresh, false);
    if (dialog.DoModal() != 1)
        return Vireo::DBError(Vireo::DBErr::kCancelled);
    // Checked and stored while the dialog still stands, so that a refused
    // password is worded as a failed change.
    Vireo::DBUserAccountCatalog accounts(file.GetFile());
    Vireo::HBAbstractKey set;
    // The old password is proved by a login check on the file's own accounts; the key set it fills
    // is not used further.
    const int16_t valid = accounts.LoginValid(Vireo::DBAuthenticationInfo(account, old), set).Code();
    Vireo::DBError error;
    // An account whose password must be changed still passes, since changing it is just what is
    // being done. Any other nonzero code counts as a wrong old password and SetPassword is not
    // reached.
    if (valid != 0 && valid != Vireo::DBErr::kPasswordMustChange)
        error = Vireo::DBError(213);
    else
        error = accounts.SetPassword(account, fresh);
    // Both passwords are wiped before the message is shown, so they do not stay in memory while an
    // alert waits for the user.
    old.SecureClear();
    fresh.SecureClear();
    TNError::HandleError(TNError(error));
    return error;
}

bool ProgramSessionUI::AskUserNamePassword(const Vireo::unistring& title, const Vireo::unistring& message,
    Vireo::unistring& name, Vireo::unistring& password)
{
    CUserNamePasswordDlog dialog(title, message, name, password);
    if (dialog.DoModal() == 1)
        return true;
    // A cancel leaves no typed password with the caller, as in AskPassword.
    password.SecureClear();
    return false;
}

bool ProgramSessionUI::AskReauthenticate(const Vireo::unistring& path, int connectionType, Vireo::unistring& name,
    Vireo::unistring& password)
{
    ReauthenticateModel model(path, connectionType);
    ReauthenticateUI::Create(model)->DoModal();
    // The model carries the answer out of the dialog. Without a result the caller's name and
    // password are not touched.
    if (!model.GetResult())
        return false;
    name = model.GetUsername();
    password = model.GetPassword();
    return true;
}

void ProgramSessionUI::AskReconnect(NetworkResilienceModel& model) { NetworkResilienceUI::Create(model)->DoModal(); }

Vireo::RefCountedObjPtr<Vireo::TNWindowModel> ProgramSessionUI::CreateDocWindow(const Vireo::TNFileUser& fileUser,
    uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame, int flags)
{
    return Vireo::MakeRefCounted<TNDocWindow>(fileUser, layoutKey, name, frame, flags);
}

// Makes a new window from an existing one. The source must be a TNDocWindow, as the constructor
// used here takes its settings from one; for any other model the result is null, which callers
// must test.
Vireo::RefCountedObjPtr<Vireo::TNWindowModel> ProgramSessionUI::CreateDocWindowLike(
    const Vireo::TNWindowModel& source, uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame,
    int flags)
{
    auto* window = dynamic_cast<const TNDocWindow*>(&source);
    if (!window)
        return nullptr;
    return Vireo::MakeRefCounted<TNDocWindow>(*window, layoutKey, name, frame, flags);
}

bool ProgramSessionUI::AskOpenFilePath(int options, std::filesystem::path& path)
{
    // The type and the created flag are needed for the call but do not go back to the caller. The
    // options are cut to their low 16 bits, so a flag above them would be lost.
    Vireo::QuadChar type = Vireo::TNTranslationData::FTTNNova;
    bool created = false;
    return OpenMgr::AskOpenFilePath(path, type, created, uint16_t(options), 0, {});
}

bool ProgramSessionUI::AskOpenFilePaths(int options, std::vector<std::filesystem::path>& paths)
{
    Vireo::QuadChar type = Vireo::TNTranslationData::FTTNNova;
    bool created = false;
    // True promises at least one path: an accepted dialog with an empty list counts as a cancel.
    return OpenMgr::AskOpenFilePaths(paths, type, created, uint16_t(options), 0, {}, true) && !paths.empty();
}

bool ProgramSessionUI::AskAcceptCertificate(const Vireo::Error& error, const Vireo::unistring& host,
    const Vireo::Certificate& certificate, bool& alwaysTrust)
{
    // Only the result 1 accepts the certificate; any other way of leaving the alert refuses it.
    return TNError::ShowCertificateAlert(error, host, certificate, alwaysTrust) == 1;
}

bool ProgramSessionUI::AskConversionDestination(std::filesystem::path& source, std::filesystem::path& dest)
{
    CConversionDlog dialog(source, dest);
    if (dialog.DoModal() != 1)
        return false;
    // The user may have picked another source in the dialog, so it is read back, but only after
    // OK.
    source = dialog.GetOldFileLocation();
    return true;
}

// Asks where a batch of files is to go. The dialog needs a session; without one the answer is the
// same as for a cancel.
bool ProgramSessionUI::AskBatchOpen(bool& sameFolder, std::filesystem::path& folder)
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    TNAppSession* session = app ? app->GetSession() : nullptr;
    if (!session)
        return false;
    BatchOpenDialog dialog(*session, folder);
    if (dialog.DoModal() != 1)
        return false;
    sameFolder = dialog.IsSameFolder();
    folder = dialog.GetFolder();
    return true;
}

void ProgramSessionUI::RunHostMessage(TNAppSession& session)
{
    // Each PushCursor needs its PopCursor after the dialog, or the cursor stack would stay one
    // deeper for the rest of the run.
    PushCursor(0);
    CReceiveMsgDlg(session).DoModal();
    PopCursor();
}

bool ProgramSessionUI::RunCloseRequest(TNAppSession& session)
{
    PushCursor(0);
    // OK and the end of the count-down close the files; Cancel keeps them.
    bool close = CNotifyCloseDlog(session).DoModal() == 1;
    PopCursor();
    return close;
}

Vireo::unistring ProgramSessionUI::PreferenceUserName(const GenPrefsType* prefs) const
{
    return GetPreferenceUserName(prefs);
}

Vireo::TNWindowModel* ProgramSessionUI::WindowModelOf(TNDocWindow* window) { return window; }

TNDocWindow* ProgramSessionUI::DocWindowOf(Vireo::TNWindowModel* model) { return dynamic_cast<TNDocWindow*>(model); }

void ProgramSessionUI::SelectDocWindow(Vireo::TNWindowModel& model)
{
    if (auto* window = dynamic_cast<TNDocWindow*>(&model))
        window->SelectWindow(true);
}

void ProgramSessionUI::ShowDocWindow(Vireo::TNWindowModel& model, bool visible)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    // Before the window has its native controller there is nothing to show or hide on screen, so
    // the base class deals with the request.
    if (!window || !window->GetWindowController()) {
        TNAppSessionUI::ShowDocWindow(model, visible);
        return;
    }
    if (visible)
        window->ShowWindow();
    else
        window->HideWindow();
}

// Sets the level on the window's controller and does nothing while there is none. The last
// argument is ignored: the controller is told true in every case.
void ProgramSessionUI::SetDocWindowLevel(Vireo::TNWindowModel& model, int level, bool)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (DocWinControllerMac* controller = window ? window->GetWindowController() : nullptr)
        controller->SetDisplayLevel(level, true);
}

void ProgramSessionUI::OrderDocWindowFront(Vireo::TNWindowModel& model)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    DocWinControllerMac* controller = window ? window->GetWindowController() : nullptr;
    // Only a window already on screen is brought forward, because orderFront would also show a
    // hidden one.
    if (NSWindow* native = controller ? controller->GetNativeWindowPtr() : nullptr; native && native->isVisible())
        native->orderFront(nullptr);
}

bool ProgramSessionUI::IsTrackingDrag() { return DragSystem::DefinitelyInsideTrackDrag(); }

void ProgramSessionUI::ShutdownDocWindowControls() { ControlMgr::Shutdown(); }

void ProgramSessionUI::FlushPendingDisplay(Vireo::TNWindowModel& model, bool scriptFlush)
{
    if (auto* window = dynamic_cast<TNDocWindow*>(&model))
        window->FlushPendingDisplay(scriptFlush);
}

// A window counts as zoomed when its present frame equals the controller's standard frame on all
// four edges. One unit of difference on one edge is enough for false, as is a window without a
// controller.
bool ProgramSessionUI::IsDocWindowZoomed(Vireo::TNWindowModel& model)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    DocWinControllerMac* controller = window ? window->GetWindowController() : nullptr;
    if (!controller)
        return false;
    Vireo::XRect userState, standard;
    window->GetWindowZoomState(userState, standard, false);
    // The comparison uses the controller's rectangle; the standard one filled in by the call above
    // only completes that call.
    const Vireo::XRect& zoomed = controller->StandardRect();
    return userState.top == zoomed.top && userState.left == zoomed.left && userState.bottom == zoomed.bottom
        && userState.right == zoomed.right;
}

void ProgramSessionUI::ZoomDocWindow(Vireo::TNWindowModel& model)
{
    if (auto* window = dynamic_cast<TNDocWindow*>(&model))
        window->ZoomWindow(0, false);
}

Vireo::XRect ProgramSessionUI::GetDocWindowContentBounds(Vireo::TNWindowModel& model)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    DocWinControllerMac* controller = window ? window->GetWindowController() : nullptr;
    return controller ? controller->GetLegacyContentBounds() : TNAppSessionUI::GetDocWindowContentBounds(model);
}

// Goes to the native window where there is one, else to the base class, the same split as in
// GetDocWindowContentBounds. The two must agree, or bounds set on one side would be read from the
// other.
void ProgramSessionUI::SetDocWindowContentBounds(Vireo::TNWindowModel& model, const Vireo::XRect& rect)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (DocWinControllerMac* controller = window ? window->GetWindowController() : nullptr)
        controller->SetWindowBoundsWithLegacyContentRect(rect);
    else
        TNAppSessionUI::SetDocWindowContentBounds(model, rect);
}

void ProgramSessionUI::ChangeWindowStyle(Vireo::TNWindowModel& model, int appearance)
{
    if (auto* window = dynamic_cast<TNDocWindow*>(&model))
        window->ChangeWindowStyle(appearance);
}

namespace {

// The Size menu (20) and the largest size it gives.
constexpr short kSizeMenuID = 20;
constexpr int kLargestTextSize = 500;

// Cut, copy, paste, clear and select all on the field being edited.
bool DoEdit(TNDocWindow& window, unsigned int id)
{
    // With no object being edited the command belongs to the layout's selected objects or to the
    // whole record; the two branches below settle that before the field commands are looked at.
    ActiveObject* active = BRWS_GetActive(window);
    if (!active && window.GetUserMode() == Vireo::DataEntryView::kLayoutMode) {
        if (id == cmd::kDuplicate || id == cmd::kClear || id == cmd::kCopy || id == cmd::kCut || id == cmd::kPaste
            || id == cmd::kSelectAll) {
            LayoutCommands::Handle(window, id);
            return true;
        }
        // Returning false passes the command on to the next handler in DoDocWindowCommand.
        if (id != cmd::kUndoOrRedo && id != cmd::kUndo && id != cmd::kRedo)
            return false;
        // Only cmd::kRedo asks for a redo here; undo and the combined item both pass false.
        window.DoUndo(id == cmd::kRedo);
        return true;
    }
    const bool option = (GetCurrentModifierKeys() & kXOptionKey) != 0;
    if (!active) {
        const int16_t mode = window.GetUserMode();
        if (id == cmd::kCopy || id == cmd::kCopyAll) {
            // Without an active field, Copy works in browse, find and preview mode, but Copy All
            // only in browse and find. In preview mode kCopy gets past this test and kCopyAll
            // returns false.
            if (mode != Vireo::DataEntryView::kBrowseMode && mode != Vireo::DataEntryView::kFindMode
                && (id == cmd::kCopyAll || mode != Vireo::DataEntryView::kPreviewMode))
                return false;
            // With the option key held, Copy does what Copy All does.
            SCRAP::DoCopy(window, id == cmd::kCopyAll || option);
            return true;
        }
        return false;
    }
    switch (id) {
    case cmd::kCut:
        SCRAP::DoCut(window);
        return true;
    case cmd::kCopy:
        SCRAP::DoCopy(window, option);
        return true;
    case cmd::kPaste:
    case cmd::kPasteTextOnly:
        // The option key turns a plain paste into a text-only one.
        SCRAP::DoPaste(window, id == cmd::kPasteTextOnly || option);
        return true;
    default:
        break;
    }
    // Clearing is done as a paste of this text. It is static because its address is handed to the
    // field.
    static const Vireo::unistring kNothing;
    Vireo::Error error;
    switch (id) {
    case cmd::kSelectAllText:
    case cmd::kSelectAll:
        error = active->DoSelectAll();
        break;
    case cmd::kCutContent:
        error = active->DoCut();
        break;
    case cmd::kCopyContent:
        error = active->DoCopy();
        break;
    case cmd::kPasteContent:
        error = active->DoPaste(false);
        break;
    case cmd::kClear:
    case cmd::kClearContent:
        error = active->DoPaste(true, &kNothing);
        break;
    // The field's steps: undo takes them back one by one, redo brings back
    // those undone; the one item undoes, or redoes when nothing is left.
    case cmd::kUndo:
    case cmd::kUndoOrRedo:
        // An undo with nothing to take back does nothing but still counts as handled, so no later
        // handler acts on it.
        if (active->CanUndo() || (id == cmd::kUndoOrRedo && active->CanRedo()))
            error = active->DoUndo();
        break;
    case cmd::kRedo:
        if (active->CanRedo())
            error = active->DoRedo();
        break;
    // An id that is no edit command leaves before the error check and stays open for the other
    // handlers.
    default:
        return false;
    }
    if (error)
        TNError::DisplayAlert(TNError(error));
    return true;
}

// The active field's value in the record created last.
Vireo::Error LastRecordValue(TNDocWindow& window, ActiveObject& active, Vireo::unistring& text)
{
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    // An ID of 0 means that there is no last record to read from.
    uint64_t last = window.GetDataEntryModel().GetLastRecordID();
    if (!rows || !last)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    Vireo::DBData value;
    // The same field and the same repetition are read as are being edited, so the value of the
    // third repetition goes into the third repetition.
    if (Vireo::Error error = rows->GetProxy().GetField(last, active.GetField(), active.GetRepetition(), value))
        return error;
    text = value.GetAsText();
    return {};
}

// The custom size of the Size menu: the size in the title of its custom
// item, asked for first with cmd::kCustomSize; 0 when not given.
int16_t CustomTextSize(unsigned int id)
{
    auto* sizes = dynamic_cast<XMenu*>(MENU::GetMenuByIDWithItemsDeleted(kSizeMenuID, false, 0));
    // A missing menu and a missing item both end up as -1, and the test below stops before sizes
    // is used when it is null.
    const int position = sizes ? sizes->GetCommandList().Find(cmd::kOtherSize) : -1;
    Vireo::unistring text;
    if (position < 0 || !sizes->GetItemText(short(position), text))
        return 0;
    // The dialog starts from the item's present title and puts the new size into the same text; a
    // cancel gives 0, which DoTextSize takes as no change.
    if (id == cmd::kCustomSize && !FRMT_SetCustomPtSize(text))
        return 0;
    // atoi reads the leading digits only: \"14 pt\" gives 14, and a title that starts with a word
    // gives 0 and is refused below. The upper limit keeps the cast to int16_t from changing the
    // value.
    const int size = std::atoi(text.ToUTF8().c_str());
    if (size < 1 || size > INT16_MAX)
        return 0;
    // A standard size has its own menu item, so only a size outside that list is remembered and
    // written into the custom item.
    if (!MENU::IsStandardPointSize(size)) {
        CTNNovaApp::sCustomTextSize = int16_t(size);
        sizes->SetCmdString(cmd::kOtherSize, text);
    }
    return int16_t(size);
}

// The Size menu: a point larger or smaller, the next standard size up or
// down, a standard size or the custom one, for the edited text.
bool DoTextSize(TNDocWindow& window, unsigned int id)
{
    // An index of 1 or more marks a standard size. The four relative commands are tested as a
    // range, so their ids must stay consecutive from kLarger to kNextStandardSizeDown.
    const int standardIndex = CmdToPtSizeIndex(id);
    if (standardIndex < 1 && !(id >= cmd::kLarger && id <= cmd::kNextStandardSizeDown) && id != cmd::kCustomSize
        && id != cmd::kOtherSize)
        return false;
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    // The properties are filled from the edited text first; without this, current would be the
    // size of an earlier selection.
    props.ReadTextProperties();
    Prop* prop = props.GetPropGroup().GetProp(PropBase::kTextSize);
    const int current = prop->GetValueShort();
    int size = 0;
    switch (id) {
    case cmd::kLarger:
        // One point up, held at 500: 499 gives 500, and 500 stays 500. Going down stops at 1 in
        // the same way.
        size = std::min(current + 1, kLargestTextSize);
        break;
    case cmd::kSmaller:
        size = std::max(current - 1, 1);
        break;
    case cmd::kNextStandardSizeUp:
        // The largest standard size is the answer when none is above the current one. Otherwise
        // the first larger one wins: were the standard sizes 12, 14 and 18, then 13 would go to
        // 14, and 14 to 18.
        size = MENU::GetPointSize(MENU::kStandardPointSizes);
        for (int i = 1; i <= MENU::kStandardPointSizes; ++i)
            if (MENU::GetPointSize(i) > current) {
                size = MENU::GetPointSize(i);
                break;
            }
        break;
    case cmd::kNextStandardSizeDown:
        size = MENU::GetPointSize(1);
        // The same search from the top downwards, so the first smaller size found is the nearest.
        // With sizes 12, 14 and 18, 17 would go to 14, and 12 or less would stay at or return to
        // the smallest.
        for (int i = MENU::kStandardPointSizes; i >= 1; --i)
            if (MENU::GetPointSize(i) < current) {
                size = MENU::GetPointSize(i);
                break;
            }
        break;
    case cmd::kCustomSize:
    case cmd::kOtherSize:
        size = CustomTextSize(id);
        break;
    default:
        size = MENU::GetPointSize(standardIndex);
        break;
    }
    // A size of 0 means that none was given. The same size is set again only for a mixed
    // selection, where the value read does not hold for the whole text and the rest still has to
    // change.
    if (size > 0 && (size != current || prop->GetMixed()))
        prop->SetValueShort(int16_t(size));
    // Also true when the user cancelled the custom size: the command was one of this function's,
    // and no other handler should try it.
    return true;
}

// View > Text Ruler: the window's layout shows the text ruler while a text
// is edited in browse and find mode, or no longer.
void ToggleTextRuler(TNDocWindow& window)
{
    const auto& layout = window.GetLayout();
    if (!layout)
        return;
    // Exclusive-or flips the ruler bit and keeps the other flags. The effective flags are the
    // starting point, so the flags written are those in force with that one bit changed.
    layout->SetPrintFlags(layout->GetEffectiveLayoutFlags() ^ Vireo::TNLayout::kTextRuler);
    // The flag alone changes nothing on screen: the ruler is marked for redrawing and the scroller
    // fits its rulers to the new state.
    RULER_InvalTextRuler(window, true);
    if (ScrollerViewController* scroller = window.GetScrollerViewController())
        scroller->ReinstallRulersIfNeeded();
}

// The edited text's selection takes the colour.
void DoTextColorRef(TNDocWindow& window, uint32_t colorRef)
{
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    props.ReadTextProperties();
    props.GetPropGroup().GetProp(PropBase::kTextColor)->SetValueColor(ColorRefToStyleColor(colorRef));
}

// The style toggles, plain text and the paragraph alignments, given to the
// selection of the text being edited through the window's properties.
// The font menu's font as the file's font number, for the edited text or
// in layout mode for the selected objects.
void AppChangeFont(TNDocWindow& window, Vireo::FontMenuFontID font)
{
    // A menu id with no font behind it gives an empty name, and the text keeps its font.
    const Vireo::unistring name = XFontMenu::FontName(font);
    if (name.empty())
        return;
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    // The properties describe either the edited text or the selected layout objects. They must be
    // read from the right one before the font is set, since setting it acts on what was read.
    if (BRWS_GetActive(window)) {
        props.ReadTextProperties();
    } else {
        // Outside layout mode there is nothing to format without an edited text. A layout that
        // cannot be opened for changes stops the command too.
        if (window.GetUserMode() != Vireo::DataEntryView::kLayoutMode || window.OpenLayout(true))
            return;
        props.AnalyzeSelectedObjects(Vireo::LayoutObject::kNoObjectKey, false);
    }
    // Font numbers belong to a file, so the name is mapped through this window's file. A negative
    // number, or one too large for the 16-bit property, is dropped.
    const int32_t number = Vireo::DBFontMapper(window.GetFileUser().GetFile()).GetFontID(name);
    if (number < 0 || number > INT16_MAX)
        return;
    props.GetPropGroup().GetProp(PropBase::kTextFont)->SetValueShort(int16_t(number));
}

// Font commands are indexed ids spread over these eight neighbouring groups.
constexpr uint32_t kFirstFontGroup = 52, kLastFontGroup = 59;

// Tries the id as a font, a size, a colour, a paragraph setting, an alignment and a style in turn,
// and returns false when it is none of them. DoDocWindowCommand calls it after the edit and insert
// handlers.
bool DoTextFormat(TNDocWindow& window, unsigned int id)
{
    if (XIndexedCmd_IsIndexed(id)) {
        const uint32_t group = XIndexedCmd_Group(id);
        if (group < kFirstFontGroup || group > kLastFontGroup)
            return false;
        // The distance from the base is the font's menu id. The base itself would be font 0: it is
        // taken as handled and changes nothing.
        if (id != XFontMenu::kFontCmdBase)
            AppChangeFont(window, id - XFontMenu::kFontCmdBase);
        return true;
    }
    if (DoTextSize(window, id))
        return true;
    if (id == cmd::kDefaultTextColour) {
        DoTextColorRef(window, MENU::gDefaultTextColorRef);
        return true;
    }
    if (id == cmd::kOtherTextColour) {
        SelectionPropMgr& props = window.GetSelectionPropMgr();
        props.ReadTextProperties();
        uint32_t chosen = 0;
        // The dialog opens on the present text colour, and the colour chosen is applied only when
        // it is accepted. The status area is redrawn either way.
        if (XDoColorDialog(StyleColorToColorRef(props.GetPropGroup().GetProp(PropBase::kTextColor)->GetValueColor()), chosen))
            DoTextColorRef(window, chosen);
        window.InvalStatusArea();
        return true;
    }
    // Each style command with the property it switches. A new style needs only a row here; the
    // alignments are worked out from their ids further down.
    static constexpr std::pair<unsigned int, PropBase::Key> kStyles[] = { { cmd::kPlain, PropBase::kTextStylePlain },
        { cmd::kBold, PropBase::kTextStyleBold }, { cmd::kItalic, PropBase::kTextStyleItalic },
        { cmd::kUnderline, PropBase::kTextStyleUnderline }, { cmd::kWordUnderline, PropBase::kTextStyleWordUnderline },
        { cmd::kDoubleUnderline, PropBase::kTextStyleDoubleUnderline },
        { cmd::kCondensed, PropBase::kTextStyleCondensed }, { cmd::kExtended, PropBase::kTextStyleExtended },
        { cmd::kStrikethrough, PropBase::kTextStyleStrikethru }, { cmd::kSmallCaps, PropBase::kTextStyleSmallCaps },
        { cmd::kUpperCase, PropBase::kTextStyleUpperCase }, { cmd::kLowerCase, PropBase::kTextStyleLowerCase },
        { cmd::kTitleCase, PropBase::kTextStyleTitleCase }, { cmd::kSuperscript, PropBase::kTextStyleSuperscript },
        { cmd::kSubscript, PropBase::kTextStyleSubscript }, { cmd::kHighlight, PropBase::kTextStyleHighlight } };
    if (id == cmd::kParagraph) {
        FRMT_SetParagraphFormat(window, false, true);
        return true;
    }
    // Single and double spacing, in lines.
    if (id == cmd::kSingleSpacing || id == cmd::kDoubleSpacing) {
        SelectionPropMgr& props = window.GetSelectionPropMgr();
        props.ReadTextProperties();
        // The style starts as a copy of the selection's own. The mask names line spacing as the
        // one part to apply, so the copied remainder is not spread over a selection of differing
        // paragraphs.
        Vireo::ParagraphStyle style = props.GetSelectionAttrs().GetParaStyle();
        style.lineSpacingUnits = Vireo::ParagraphStyle::kLines;
        style.lineSpacing = id == cmd::kSingleSpacing ? 1.0 : 2.0;
        style.mask = Vireo::ParagraphStyle::kMaskLineSpacing;
        props.ApplyStyle(style);
        return true;
    }
    // Top, middle and bottom: the selected objects' text in layout mode.
    if (id >= cmd::kAlignTop && id <= cmd::kAlignBottom) {
        window.GetSelectionPropMgr()
            .GetPropGroup()
            .GetProp(PropBase::kTextVertAlign)
            ->SetValueUInt(id - cmd::kAlignTop);
        return true;
    }
    const bool alignment = id >= cmd::kAlignLeft && id <= cmd::kJustify;
    const auto* style = std::find_if(std::begin(kStyles), std::end(kStyles), [id](const auto& s) { return s.first == id; });
    if (!alignment && style == std::end(kStyles))
        return false;
    SelectionPropMgr& props = window.GetSelectionPropMgr();
    props.ReadTextProperties();
    if (alignment) {
        // The alignment value is counted from kSubscript, not from kAlignLeft, so an id directly
        // after kSubscript gives 1. Moving any of these ids would change the alignment set.
        props.GetPropGroup().GetProp(PropBase::kPgfAlignment)->SetValueInt(int32_t(id - cmd::kSubscript));
        return true;
    }
    Prop* prop = props.GetPropGroup().GetProp(style->second);
    // Plain is always switched on. Any other style is switched on when the selection has it only
    // in part or not at all, and off when all of it has it: a half-bold text becomes bold at the
    // first command and loses it at the second.
    const bool on = style->second == PropBase::kTextStylePlain || prop->GetMixed() || !prop->GetValueBool();
    prop->SetValueBool(on);
    return true;
}

// Layout mode: a text object at the last click takes what is pasted,
// unless a text is edited already. One undo step with what is pasted.
ActiveObject* PrepTarget(TNDocWindow& window)
{
    ActiveObject* active = BRWS_GetActive(window);
    if (active || window.GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return active;
    const SelectionViewManager* selection = window.GetSelectionViewManager();
    const Vireo::CoordPoint at = selection ? selection->GetLastMouseDown() : Vireo::CoordPoint {};
    // A cancel is not reported, as the user caused it; other errors are shown here, so callers
    // need no message of their own for a null result.
    if (Vireo::Error e = LMU_LAY_TrackNewTextObjectCommand::LAY_TrackNewTextObject(window, at); e && e.Code() != Vireo::DBErr::kCancelled)
        TNError::HandleError(TNError(e));
    return BRWS_GetActive(window);
}

// Insert: the date, the time, the user name or the last record's value
// into the field being edited, or a value from its index.
bool DoInsert(TNDocWindow& window, unsigned int id)
{
    // Only the date, the time and the user name may create a text object for themselves. The other
    // insert commands, and ids that are no insert command at all, must not leave a new object
    // behind, so they only look at the active one.
    ActiveObject* active = id == cmd::kCurrentDate || id == cmd::kCurrentTime || id == cmd::kCurrentUserName
        ? PrepTarget(window)
        : BRWS_GetActive(window);
    if (!active)
        return false;
    Vireo::Error error;
    Vireo::unistring text;
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    switch (id) {
    case cmd::kFromLastVisitedRecord:
    case cmd::kFromLastRecord:
        error = LastRecordValue(window, *active, text);
        break;
    case cmd::kCurrentDate:
        // tm counts years from 1900 and months from 0, so 5 March 2024 arrives as 124, 2 and 5 and
        // is passed on as 2024, 3 and 5.
        text = Vireo::DBData::Date(Vireo::DBData::DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday))
                   .GetAsText();
        break;
    case cmd::kCurrentTime:
        // The time is given as seconds since midnight: 14:30:15 is 50400 + 1800 + 15 = 52215.
        text = Vireo::DBData::Time(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec).GetAsText();
        break;
    case cmd::kFromIndex:
        // The index dialog looks after its own insertion, so this case returns before the common
        // paste below.
        NovaInsertFromIndexModel::OpenInsertFromIndexDialog(*active);
        return true;
    case cmd::kCurrentUserName:
        if (auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp); app && app->GetSession())
            text = app->GetSession()->GetUserName();
        break;
    default:
        // Reached for any foreign command while a field is being edited; false lets the later
        // handlers have it.
        return false;
    }
    // Nothing is pasted when the value could not be read, so the field keeps its content and the
    // user sees the reading error.
    if (!error)
        error = active->DoPaste(true, &text);
    if (error)
        TNError::HandleError(TNError(error));
    return true;
}

// The symbols, merge field and merge variable of layout mode's Insert menu,
// pasted into the text being edited or a new text object at the last click.
bool DoMergeSymbol(TNDocWindow& window, unsigned int id)
{
    // Rows of the Get parameters that the symbol commands paste.
    static constexpr std::pair<unsigned int, int16_t> kSymbols[] = { { cmd::kTimestampSymbol, 2 },
        { cmd::kDateSymbol, 15 }, { cmd::kTimeSymbol, 20 }, { cmd::kAccountNameSymbol, 29 },
        { cmd::kPageNumberSymbol, 31 } };
    // String and table numbers for the pickers below; they must match the resources they are
    // looked up in.
    constexpr int16_t kStrings = 329, kOtherSymbolText = 821, kVariableTitle = 3051, kVariablePrompt = 3052;
    constexpr int16_t kMergeSymbolCategory = 3, kNameColumn = 1, kMostVariables = 16;
    constexpr uint32_t kMergeVariableHelp = 14059;
    const auto* symbol = std::find_if(std::begin(kSymbols), std::end(kSymbols), [id](const auto& s) { return s.first == id; });
    if (symbol == std::end(kSymbols) && id != cmd::kMergeField && id != cmd::kOtherSymbol && id != cmd::kMergeVariable)
        return false;
    // These commands belong to layout mode. Elsewhere, or when the layout cannot be opened for
    // changes, they count as handled and do nothing.
    if (window.GetUserMode() != Vireo::DataEntryView::kLayoutMode || window.OpenLayout(true))
        return true;
    const int16_t table = Vireo::DBResource::kGetParameterTable;
    Vireo::unistring text;
    if (symbol != std::end(kSymbols)) {
        // The symbol's name comes from the resource table, set between double braces: a name of
        // Abc would be pasted as {{Abc}}.
        text = Vireo::unistring(u"{{") + Vireo::DBResource::GetResourceString(table, symbol->second, kNameColumn).str() + u"}}";
    } else if (id == cmd::kMergeField) {
        if (!LAY_SpecifyMergeField(window, text))
            return true;
    } else if (id == cmd::kOtherSymbol) {
        text = XGetResString(kStrings, kOtherSymbolText);
    } else {
        std::vector<Vireo::unistring> names;
        Vireo::DBResource::GetSortedStringsByCategory(table, kMergeSymbolCategory, kNameColumn, kMostVariables, names, true);
        const int32_t chosen = SelectFromListDialog(XGetResString(kStrings, kVariableTitle),
            XGetResString(kStrings, kVariablePrompt), names, kMergeVariableHelp);
        // A cancelled list gives an index outside the names, which also guards the lookup below.
        if (chosen < 0 || chosen >= int32_t(names.size()))
            return true;
        text = Vireo::unistring(u"{{") + names[size_t(chosen)].str() + u"}}";
    }
    // The target is made only now, after the pickers: had it come first, a cancelled picker would
    // leave an empty text object in the layout.
    ActiveObject* active = PrepTarget(window);
    if (!active)
        return true;
    if (Vireo::Error error = active->DoPaste(true, &text)) {
        TNError::HandleError(TNError(error));
        return true;
    }
    // The name of the other symbol is selected, to be typed over.
    XInteractiveText* edited = active->GetText();
    const uint32_t caret = edited ? edited->GetAdjustedSelectionEnd() : 0;
    // The pasted text ends at the caret. The selection leaves out its first four characters and
    // its last two: ten characters pasted at 0 put the caret at 10 and select 4 to 8. The test
    // keeps the unsigned start from falling below zero.
    if (id == cmd::kOtherSymbol && edited && caret + 4 >= text.size())
        edited->SetSelection(uint32_t(caret - text.size() + 4), caret - 2);
    return true;
}

// Saving, reverting, deleting, duplicating and setting up the layout being edited;
// the field being edited is left first.
void DoLayout(TNDocWindow& window, unsigned int id)
{
    // Leaving the field can be refused, and then the layout is not touched, as the edited text
    // would not be part of what is saved or reverted.
    if (Vireo::ActiveObjectBase* active = window.GetDataEntryModel().GetActiveObject(); active && active->ExitNonDataEntry())
        return;
    if (id == cmd::kRevertLayout) {
        LAY_Revert(window, true, false);
        return;
    }
    if (id == cmd::kDeleteLayout) {
        LAY_Delete(window, true);
        return;
    }
    if (id == cmd::kDuplicateLayout) {
        LAY_Duplicate(window);
        return;
    }
    if (id == cmd::kLayoutSetup) {
        LAY_SetOptions(window);
        return;
    }
    if (id == cmd::kSetTabOrder) {
        LAY_SetTabOrder(&window);
        return;
    }
    if (id == cmd::kEditTheme) {
        LAY_ChangeTheme(window);
        return;
    }
    // What is left is the save. It asks no question and keeps the window in layout mode.
    if (Vireo::Error error = LAY_Commit(window, Ask::No, StayInLayoutMode::Yes))
        TNError::HandleError(TNError(error));
}

// Finds the quick-find field's text in the window's records.
void QuickFind(TNDocWindow& window)
{
    DocWindowStatusModel* status = window.GetStatusModel();
    if (!status || !status->HasQuickFindText())
        return;
    Vireo::unistring text = status->GetQuickFindControlText();
    if (auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser()))
        file->AddToQuickFindHistory(text);
    Vireo::Error error = window.GetDataEntryModel().QuickFind(text);
    // A deferred search is queued to run again as a command. It is no failure, so it must leave
    // before the error message.
    if (UserCommandEvent::QueueIfDeferred(&window, error, cmd::kRunQuickFind))
        return;
    if (error) {
        TNError::HandleError(TNError(error));
        // After a failed search the user is taken back to the quick-find field to change the text.
        AppExecuteCommand(&window, cmd::kQuickFindByKeyboard, Scripted::No, Confirm::Yes);
    }
    // The model is told to refresh as a whole, since the search may have changed more of what the
    // toolbar shows than its text.
    status->EntireModelChanged();
}

// Finds or replaces again with the application's settings: cmd::kReplaceAndFindAgain and cmd::kReplaceAndFindPrevious
// replace first, cmd::kFindPrevious, cmd::kReplaceAndFindPrevious and cmd::kFindSelectedTextBackwards search the other
// way for this one command, cmd::kFindSelectedText and cmd::kFindSelectedTextBackwards first take the selection as the
// text to find.
void FindReplaceAgain(TNDocWindow& window, unsigned int id)
{
    // These are the application's own settings, shared by its windows, and not a copy: what is
    // changed here stays changed unless it is put back.
    CFindReplaceData& settings = CFindReplaceData::Application();
    if (id == cmd::kFindSelectedText || id == cmd::kFindSelectedTextBackwards)
        settings.GetSelectedText(window);
    // The direction is noted before it is reversed and put back after the search. Otherwise each
    // Find Previous would turn the next Find Again round. The operation is not put back; each call
    // sets it afresh.
    const int32_t direction = settings.direction;
    if (id == cmd::kFindPrevious || id == cmd::kReplaceAndFindPrevious || id == cmd::kFindSelectedTextBackwards)
        settings.ReverseDirection();
    settings.operation = id == cmd::kReplaceAndFindAgain || id == cmd::kReplaceAndFindPrevious
        ? FindReplaceType::kReplaceAndFind
        : FindReplaceType::kFind;
    Vireo::Error error = CFindReplace(window, settings).DoFindReplace();
    settings.direction = direction;
    // A search that was deferred is queued under its own id, so the later run repeats the same
    // choice of direction and replacement.
    UserCommandEvent::QueueIfDeferred(&window, error, id);
}

// Imports records from a file the user picks (of the type: from an XML
// source or a folder of files) into the window's table.
void ImportRecords(TNDocWindow& window, Vireo::QuadChar type = Vireo::TNTranslationData::FTNone)
{
    TNImportManagerUI manager(window);
    Vireo::Error error = manager.Run(type);
    // Cancelling the import is no error to show.
    if (error && error != Vireo::Error(Vireo::TNImportManager::kCancelled)) {
        // The detail must be in place before the message is shown, as the message takes its
        // parameters from there.
        if (!manager.GetErrorDetail().empty())
            TNError::ErrorParamText(manager.GetErrorDetail(), {}, {}, {});
        TNError::HandleError(TNError(error));
    }
}

}

namespace {

// Prints the window's found set with its file's page format, print
// settings and print type through print; 3 where the window cannot print.
Vireo::Error PrintWindow(Vireo::TNWindowModel& model,
    const std::function<Vireo::Error(TNDocWindow&, const PageFormat&, const PrintSettings&, int16_t)>& print)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    // The page format and print settings belong to the file, not the window, so both casts have to
    // succeed before anything can be printed.
    auto* file = dynamic_cast<TNAppFileUser*>(&model.GetFileUser());
    PageFormat* format = file ? file->GetPageFormat() : nullptr;
    PrintSettings* settings = file ? file->GetPrintSettings() : nullptr;
    if (!window || !format || !settings)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    return print(*window, *format, *settings, int16_t(file->GetDocPrintType()));
}

}

Vireo::Error ProgramSessionUI::PrintToPDFFile(Vireo::TNWindowModel& model, const std::filesystem::path& path)
{
    // The path is captured by reference, which holds because PrintWindow calls the function before
    // it returns.
    return PrintWindow(model, [&](TNDocWindow& window, const PageFormat& format, const PrintSettings& settings,
                                  int16_t type) { return PrintDocWindowToPDFFile(window, path, format, settings, type); });
}

Vireo::Error ProgramSessionUI::PrintToPrinter(Vireo::TNWindowModel& model, const std::string& queue)
{
    return PrintWindow(model, [&](TNDocWindow& window, const PageFormat& format, const PrintSettings& settings,
                                  int16_t type) {
        // The printing call wants a place for its reason text. The text is not passed on; the
        // caller gets the error alone.
        std::string reason;
        return PrintDocWindowToPrinter(window, queue, format, settings, type, reason);
    });
}

// Prints with the file's settings, changed for this one job by the arguments above 0. An argument
// of 0 or less leaves the stored value in force.
Vireo::Error ProgramSessionUI::PrintWithoutDialog(Vireo::TNWindowModel& model, int16_t first, int16_t last,
    int16_t copies)
{
    return PrintWindow(model, [&](TNDocWindow& window, const PageFormat&, const PrintSettings& stored, int16_t) {
        // A copy is changed, so the page range and copies of this job do not end up in the file's
        // settings.
        PrintSettings settings = stored;
        // With pages 1 to 10 stored, first 3 and last 0 print pages 3 to 10. With both at 0 the
        // stored range is not touched.
        if (first > 0 || last > 0)
            settings.SetPageRange(first > 0 ? first : settings.GetFirstPage(),
                last > 0 ? last : settings.GetLastPage());
        if (copies > 0)
            settings.SetCopies(copies);
        std::string reason;
        return DoPlatformPrintJobForNovaDocWindowFromExternalSystem(window, settings, reason);
    });
}

// Runs one menu command on a document window. True means that the id was recognised here, not that
// something was done; false leaves it to the caller.
bool ProgramSessionUI::DoDocWindowCommand(Vireo::TNWindowModel& model, unsigned int id)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (!window)
        return false;
    // The order counts: editing comes first, so Clear or Copy acts on the text being edited before
    // any layout command sees it. Each function returns false for ids that are not its own, and
    // the first true ends the chain.
    if (DoEdit(*window, id) || DoInsert(*window, id) || DoMergeSymbol(*window, id) || DoTextFormat(*window, id))
        return true;
    if (LAY_IsSelectionCommand(id)) {
        LAY_HandleCommand(*window, id);
        return true;
    }
    if (id == cmd::kButtonNoAction || id == cmd::kButtonPerformScript) {
        LMU_ButtonActionCommand::LAY_SpecfiyButtonAction(*window, id, ScriptPickerManager::PickButtonScript);
        return true;
    }
    if (DeviceGuideManager::DoDeviceGuideCommand(id))
        return true;
    ControlMgr& controls = window->GetControlMgr();
    // A tool number of 0 means that the id is no tool command. Outside layout mode a tool command
    // is accepted and ignored.
    if (const int tool = ControlMgr::ToolOfCommand(id)) {
        if (window->GetUserMode() == Vireo::DataEntryView::kLayoutMode)
            controls.SetCurrentTool(tool);
        return true;
    }
    switch (id) {
    case cmd::kOpenURL:
    case cmd::kPlaySound:
    case cmd::kRedrawContainer:
        // These commands act on the object being edited; with none active they end here without
        // effect.
        if (ActiveObject* active = BRWS_GetActive(*window))
            active->HandleCommand(int(id));
        return true;
    case cmd::kTextRuler:
        ToggleTextRuler(*window);
        return true;
    case cmd::kImportRecords:
        ImportRecords(*window);
        return true;
    case cmd::kImportFromODBCSource:
        ImportRecords(*window, Vireo::TNTranslationData::FTODBC);
        return true;
    case cmd::kImportXML:
        ImportRecords(*window, Vireo::TNTranslationData::FTXML);
        return true;
    case cmd::kImportFilesFromFolder:
        ImportRecords(*window, Vireo::TNTranslationData::FTBatchFile);
        return true;
    case cmd::kExportRecords:
        IMPEXP_ExportRecords(*window);
        return true;
    case cmd::kSaveRecordsAsExcel:
        IMPEXP_SaveAsExcel(*window);
        return true;
    case cmd::kInsertFile:
    case cmd::kExportFieldContents:
    case cmd::kInsertPicture:
    case cmd::kInsertAudioOrVideo:
    case cmd::kInsertPDF:
        BRWS_DoFieldImportExport(*window, id);
        return true;
    case cmd::kCancel:
        controls.CancelButton(true);
        return true;
    case cmd::kRunQuickFind:
        QuickFind(*window);
        return true;
    case cmd::kCheckWord:
        SPELL_SpellWord(window);
        return true;
    case cmd::kCheckSelection:
        SPELL_CheckSelection(window);
        return true;
    case cmd::kCheckRecord:
    case cmd::kCheckAllRecords:
        // The record is checked only after the active field has been left; when that does not
        // succeed, the check does not start.
        if (UserCommandEvent::ExitActive(*window, id))
            SPELL_CheckRecord(window, id == cmd::kCheckAllRecords);
        return true;
    case cmd::kEditUserDictionary:
        SPELL_EditUserDict(window);
        return true;
    case cmd::kChooseDictionaries:
        SPELL_InstallDicts(window);
        return true;
    case cmd::kIgnoreWord:
    case cmd::kLearnWord:
    case cmd::kCheckSpelling:
        SPELL_HandleVSCMenu(window, id);
        return true;
    case cmd::kStatusToolbar:
    case cmd::kZoomWindow:
    case cmd::kCustomiseStatusToolbar:
    case cmd::kMoveFocusToToolbar:
    case cmd::kQuickFindByKeyboard:
    case cmd::kQuickFind:
    case cmd::kExcludeRequest:
    case cmd::kFormattingBar:
    case cmd::kFormattingBarControls:
        window->DoKeyMenu(id);
        return true;
    case cmd::kFindAndReplace:
        // The cast gives null for a window without a script runtime of this type, and the dialog
        // is opened with that.
        CFindReplaceDlog(*window, dynamic_cast<DSScriptRuntimeBase*>(window->GetScriptRuntime())).DoModal();
        return true;
    case cmd::kFindAgain:
    case cmd::kFindPrevious:
    case cmd::kReplaceAndFindAgain:
    case cmd::kReplaceAndFindPrevious:
    case cmd::kFindSelectedText:
    case cmd::kFindSelectedTextBackwards:
        FindReplaceAgain(*window, id);
        return true;
    case cmd::kNextRecord:
    case cmd::kNextRequest:
        controls.AdvanceBook(true);
        return true;
    case cmd::kPreviousRecord:
    case cmd::kPreviousRequest:
        controls.AdvanceBook(false);
        return true;
    case cmd::kZoomIn:
    case cmd::kZoomOut:
        controls.DoZoomCommand(id);
        return true;
    case cmd::kDeleteLayout:
    case cmd::kDuplicateLayout:
    case cmd::kLayoutSetup:
    case cmd::kSetTabOrder:
    case cmd::kSaveLayout:
    case cmd::kRevertLayout:
        // kSaveLayout has no branch of its own in DoLayout: it is what remains after the other ids
        // are tested.
        DoLayout(*window, id);
        return true;
    case cmd::kGlobalGuide:
    case cmd::kLockGuide:
    case cmd::kRemoveGuide:
        LayoutCommands::Handle(*window, id);
        return true;
    case cmd::kContinue:
    case cmd::kContinueAndCancel:
    case cmd::kCancelScriptPause:
        // Reports its own errors and keeps a trigger-deferred press.
        controls.ContinueButton(true, id == cmd::kContinueAndCancel, id == cmd::kCancelScriptPause);
        return true;
    default:
        // The arrange commands are known by a test and not by a list of cases, so they are tried
        // last.
        if (LayoutCommands::IsArrangeCommand(id)) {
            LayoutCommands::Handle(*window, id);
            return true;
        }
        return false;
    }
}

bool ProgramSessionUI::IsLayoutEditCommandEnabled(Vireo::TNWindowModel& model, unsigned int id)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (!window)
        return false;
    // Arrange commands have their own test. All other ids are taken for edit commands, so callers
    // should ask only about these two kinds.
    return LayoutCommands::IsArrangeCommand(id) ? LayoutCommands::IsArrangeEnabled(*window, id)
                                                : LayoutCommands::IsEditCommandEnabled(*window, id);
}

bool ProgramSessionUI::IsActiveObjectCommandEnabled(Vireo::TNWindowModel& model, unsigned int id)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    ActiveObject* active = window ? BRWS_GetActive(*window) : nullptr;
    // With nothing being edited the command is off; otherwise the active object decides.
    return active && active->UpdateCommand(int(id));
}

// Sets the menu state of a layout selection command. True means that the state was set here, even
// if it was set to disabled; false leaves the item to someone else.
bool ProgramSessionUI::UpdateLayoutSelectionCommand(Vireo::TNWindowModel& model, CMacCmdUI& ui)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (!window)
        return false;
    if (ui.m_nID == cmd::kButtonNoAction || ui.m_nID == cmd::kButtonPerformScript) {
        ui.Enable(LMU_ButtonActionCommand::IsEnabled(*window, ui.m_nID));
        return true;
    }
    if (!LAY_IsSelectionCommand(ui.m_nID))
        return false;
    LAY_UpdateCommand(window, &ui);
    return true;
}

void ProgramSessionUI::GetWindowEnvironment(Vireo::TNWindowModel& model, WindowEnvironment& env)
{
    // The base class fills the structure first and the window's own values then replace some of
    // them. The other order would lose them.
    TNAppSessionUI::GetWindowEnvironment(model, env);
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (!window)
        return;
    env.zoom = window->GetScaleSetting();
    if (DocWindowStatusModel* status = window->GetStatusModel())
        env.quickFindText = status->GetQuickFindControlText();
}

void ProgramSessionUI::GetCommandState(Vireo::TNWindowModel& model, CommandState& state)
{
    TNAppSessionUI::GetCommandState(model, state);
    // The text to find belongs to the application, so this is set before the cast and holds for
    // any kind of window.
    state.findTextSet = !CFindReplaceData::Application().findText.empty();
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (!window)
        return;
    state.statusToolbarShown = window->IsStatusAreaVisible();
    state.zoom = window->GetControlMgr().GetScaleSetting();
    state.previewPicture = window->GetPreviewController() && window->GetPreviewController()->HasCachedPicture();
    if (window->GetUserMode() != Vireo::DataEntryView::kLayoutMode) {
        // Outside layout mode the book values come from the window's controls. They start from 0,
        // so that what the base class put there does not show through; in layout mode the base
        // class values stay.
        state.bookCurrent = state.bookCount = 0;
        window->GetControlMgr().GetBookValues(state.bookCurrent, state.bookCount);
    }
    ActiveObject* active = BRWS_GetActive(*window);
    if (!active)
        return;
    // Reached only with an active object. Without one, the undo, redo and selection states keep
    // what the base class gave them.
    state.canUndo = active->CanUndo();
    state.canRedo = active->CanRedo();
    state.undoOperation = active->GetUndoOperation();
    state.redoOperation = active->GetRedoOperation();
    // A bare caret has equal start and end and does not count as a selection.
    if (XInteractiveText* text = active->GetText())
        state.textSelection = text->GetSelectionStart() != text->GetSelectionEnd();
}

void ProgramSessionUI::LayoutViewNeedsUpdate(Vireo::TNWindowModel& model)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    DocViewController* controller = window ? window->GetDocViewController() : nullptr;
    // A window whose view does not exist yet is left to the base class.
    if (!controller) {
        TNAppSessionUI::LayoutViewNeedsUpdate(model);
        return;
    }
    controller->LayoutViewNeedsUpdate(true);
}

// The file's options changed: the edited text takes its line breaking and
// quotes, the window its formats, and the spelling marks are redone.
void ProgramSessionUI::OnPreferencesChange(Vireo::TNWindowModel& model)
{
    auto* window = dynamic_cast<TNDocWindow*>(&model);
    if (!window) {
        TNAppSessionUI::OnPreferencesChange(model);
        return;
    }
    ActiveObject* active = BRWS_GetActive(*window);
    XInteractiveText* text = active ? active->GetText() : nullptr;
    // The text takes the new options before its spelling is marked again further down.
    if (text)
        active->TakeFileTextOptions();
    const auto* file = dynamic_cast<const TNAppFileUser*>(&window->GetFileUser());
    // A file of another type counts as having no options set, which below means that the window
    // does not use the system formats.
    const uint16_t options = file ? file->GetFileOptions() : 0;
    // When the file is set to ask, the window keeps the choice it already has.
    if (!(options & kFileOptionAskSystemFormats)) {
        const bool system = (options & kFileOptionUseSystemFormats) != 0;
        // The window is told only of a real change, so other option changes do not reset its
        // formats.
        if (system != window->UsesSystemFormats())
            window->SetUseSystemFormats(false, system);
    }
    if (text) {
        // Marks are made again only when visual checking is on and the text belongs to a field
        // object. In any other case old marks are removed, or they would stay after checking was
        // switched off.
        if (SPELL_VisualChecking(window) && active->GetFieldLayoutObject())
            text->SetUpdateVisualSpelling();
        else
            text->ClearMisspellings(false);
    }
    // The whole content is redrawn, edited text or not, as the formats also affect the fields that
    // are not being edited.
    window->InvalContentArea();
}
