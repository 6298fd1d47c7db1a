/*
 * Supplies the session's user interface without any dialogs: errors and host messages go to
 * standard error, and questions are answered with a proposed value. The session calls it through a
 * pointer, so a derived object can put real alerts in its place. Window requests are passed back
 * to the session that owns the window, and the state queries only read from the window and its
 * file. The error texts set by ErrorParamText are kept here until ShowError uses them.
 */
#include "app/TNAppSessionUI.h"

#include "app/CReceiveMsgDlg.h"
#include "app/GenPrefsType.h"
#include "app/TNFileConverter.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <cstdio>

void TNAppSessionUI::ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2,
    const Vireo::unistring& p3, const Vireo::unistring& p4)
{
    m_params[0] = p1;
    m_params[1] = p2;
    m_params[2] = p3;
    m_params[3] = p4;
}

// The name counts only when option bit 0x0008 is set; without that bit, or without preferences,
// the result is empty.
Vireo::unistring TNAppSessionUI::PreferenceUserName(const GenPrefsType* prefs) const
{
    return prefs && (prefs->options & 0x0008) ? prefs->userName : Vireo::unistring();
}

// Accepts at once with a proposed name in the source's own folder, and leaves source unchanged.
bool TNAppSessionUI::AskConversionDestination(std::filesystem::path& source, std::filesystem::path& dest)
{
    dest = TNFileConverter::ProposeDestination(source, source.parent_path());
    return true;
}

void TNAppSessionUI::ShowError(const Vireo::DBError& error)
{
    Vireo::unistring message = Vireo::DBError::GetErrorString(error);
    // A code without a text of its own still gives a readable line: code 714 becomes "Error 714".
    if (message.empty())
        message = Vireo::unistring::FromUTF8("Error " + std::to_string(error.Code()));
    // Without the alert layer installed the message goes to standard error.
    std::string text = message.ToUTF8();
    // Only the first of the four texts is printed, in brackets after the message.
    if (!m_params[0].empty())
        text += " (" + m_params[0].ToUTF8() + ")";
    std::fprintf(stderr, "%s\n", text.c_str());
}

Vireo::RefCountedObjPtr<Vireo::TNWindowModel> TNAppSessionUI::CreateDocWindow(const Vireo::TNFileUser& fileUser,
    uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame, int flags)
{
    return Vireo::MakeRefCounted<Vireo::TNWindowModel>(fileUser, layoutKey, name, frame, flags);
}

Vireo::RefCountedObjPtr<Vireo::TNWindowModel> TNAppSessionUI::CreateDocWindowLike(const Vireo::TNWindowModel& source,
    uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame, int flags)
{
    return Vireo::MakeRefCounted<Vireo::TNWindowModel>(source, layoutKey, name, frame, flags);
}

void TNAppSessionUI::RunHostMessage(TNAppSession&)
{
    std::fprintf(stderr, "%s: %s\n", CReceiveMsgDlg::GetPendingSender().ToUTF8().c_str(),
        CReceiveMsgDlg::GetPendingMessage().ToUTF8().c_str());
}

void TNAppSessionUI::SelectWindow(Vireo::TNWindowModel& window)
{
    window.GetSession().BringToFront(window);
}

void TNAppSessionUI::ShowDocWindow(Vireo::TNWindowModel& window, bool visible)
{
    window.GetSession().SetWindowVisible(window, visible);
}

void TNAppSessionUI::GetWindowEnvironment(Vireo::TNWindowModel& window, WindowEnvironment& env)
{
    env.zoom = window.GetDataEntryScaleFactor();
    env.pageNumber = window.GetPageNumber();
    const Vireo::XRect& frame = window.GetFrame();
    // The rectangle starts at 0, 0 whatever the window's position, and height comes before width:
    // a frame 300 high and 500 wide gives 0, 0, 300, 500.
    env.displayRect = { 0, 0, int16_t(frame.Height()), int16_t(frame.Width()) };
}

// Fills in what the command display needs for the window's current mode. Outside layout mode the
// book goes through the rows.
void TNAppSessionUI::GetCommandState(Vireo::TNWindowModel& window, CommandState& state)
{
    if (window.GetUserMode() == Vireo::DataEntryView::kLayoutMode) {
        // Layout mode's book goes through the layouts.
        Vireo::TNLayoutCatalog& layouts = window.GetFileUser().GetLayoutCatalog();
        state.bookCount = static_cast<long long>(layouts.Count());
        state.bookCurrent = layouts.GetLayoutIndex(window.GetLayoutKey());
    } else {
        state.bookCount = window.GetRowCount();
        // The cursor counts from 0 and the book from 1, so the first row shows as 1.
        state.bookCurrent = window.GetCursor() + 1;
    }
    state.zoom = window.GetDataEntryScaleFactor();
    Vireo::CommandManagerBase& commands = window.GetCommandManager();
    state.canUndo = commands.CanUndo();
    state.canRedo = commands.CanRedo();
    state.undoOperation = int16_t(commands.GetUndoOperation());
    state.redoOperation = int16_t(commands.GetRedoOperation());
}
