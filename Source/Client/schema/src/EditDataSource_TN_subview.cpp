/*
 * Runs the pane that edits a data source given as a list of file paths, one to a line. The text
 * view itself holds the working list: it is filled from the model's reference on load, changed by
 * typing or by OnSpecifyFile, and read back in SyncChangesToModel. Lines are separated by a
 * carriage return throughout, so loading, line selection and saving must agree on it. The pane is
 * also the text view's delegate, which is how typing updates the OK button and the Enter key
 * confirms the dialog.
 */
#include "schema/EditDataSource_TN_subview.h"

#include "schema/CEditDataSourceModel.h"
#include "schema/TNEditDataSourceDialogMac.h"

#include "dialogs/NamingHelpers.h"
#include "files/OpenMgr.h"

#include "Plinth/UniversalPath.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/HBEngine.h"
#include "Trellis/TNTranslationData.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"

namespace {

// Other files hidden, only database files shown.
constexpr uint16_t kDatabaseFilesOnly = 132;
constexpr char16_t kReturn = u'\r';

void AddActions(NSClass& cls)
{
    cls.addMethod<EditDataSource_TN_subview>("OnSpecifyFile:", &EditDataSource_TN_subview::OnSpecifyFile);
}

}

NS_DEFINE_CLASS(EditDataSource_TN_subview, EditDataSource_BaseView, AddActions)

NSTextView* EditDataSource_TN_subview::pathList() const { return NSDynamicCast<NSTextView>(control(kPathListTag)); }

Vireo::unistring EditDataSource_TN_subview::PathListText() const
{
    NSTextView* view = pathList();
    return view ? Vireo::unistring(view->text()) : Vireo::unistring();
}

// The button is wired even without a model, and OnSpecifyFile checks for one itself. The list is
// filled only when the model's type is database files; for another type the view is left as the
// nib made it.
void EditDataSource_TN_subview::subviewDidLoad()
{
    if (auto* button = NSDynamicCast<NSControl>(control(kAddFileTag))) {
        button->setTarget(this);
        button->setAction("OnSpecifyFile:");
    }
    NSTextView* view = pathList();
    if (!view || !m_dataModel)
        return;
    view->setDelegate(this);
    if (m_dataModel->GetType() == CEditDataSourceModel::kDatabaseFiles)
        view->setString(m_dataModel->GetReference().GetUniversalPathListAsString(Vireo::unistring(u"\r")).ToUTF8());
}

// The text view can outlive this object and does not own its delegate, so the pointer has to be
// cleared before the pane goes away.
void EditDataSource_TN_subview::PrepareForDestruction()
{
    if (NSTextView* view = pathList())
        view->setDelegate(nullptr);
}

bool EditDataSource_TN_subview::GetCheckString(Vireo::unistring& out) const
{
    out = PathListText();
    return true;
}

void EditDataSource_TN_subview::textDidChange(NSTextView&)
{
    if (m_parentDialog)
        m_parentDialog->AbleOK();
}

// Returning false lets the text view carry out the command itself; true means it was handled here.
// Both keys arrive as insertNewline:, so the characters of the current key event have to tell them
// apart. A newline that comes from something other than a key press is left to the view.
bool EditDataSource_TN_subview::textViewDoCommandBySelector(NSTextView&, SEL command)
{
    if (command != SEL("insertNewline:"))
        return false;
    const NSEvent* event = NSApplication::sharedApplication().currentEvent();
    if (!event || event->type() != NSEventTypeKeyDown)
        return false;
    const std::string typed = event->characters();
    // Return breaks the line; Enter presses OK.
    if (!typed.empty() && typed[0] == '\r')
        return false;
    if (m_parentDialog)
        m_parentDialog->OnOK(nullptr);
    return true;
}

void EditDataSource_TN_subview::SelectLine(int line)
{
    NSTextView* view = pathList();
    if (!view)
        return;
    const std::u16string& text = view->text();
    size_t start = 0;
    for (int i = 0; i < line && start != std::u16string::npos; ++i) {
        start = text.find(kReturn, start);
        if (start != std::u16string::npos)
            ++start;
    }
    if (start == std::u16string::npos)
        return;
    size_t end = text.find(kReturn, start);
    // The last line has no separator after it, so it runs to the end of the text.
    if (end == std::u16string::npos)
        end = text.size();
    view->setSelectedRange({ NSUInteger(start), NSUInteger(end - start) });
}

// Checks the text in the view, not the model's stored list. A negative index from FindBadPathLine
// means every line passed.
Vireo::Error EditDataSource_TN_subview::ValidateFilePathList(bool selectBadLine)
{
    if (!m_dataModel)
        return {};
    const int bad = m_dataModel->FindBadPathLine(PathListText());
    if (bad < 0)
        return {};
    if (selectBadLine)
        SelectLine(bad);
    return Vireo::Error(CEditDataSourceModel::kErrBadPath);
}

Vireo::Error EditDataSource_TN_subview::SyncChangesToModel(int& tag)
{
    if (!m_dataModel)
        return {};
    NSTextView* view = pathList();
    const Vireo::unistring text = PathListText();
    const Vireo::unistring joined = CEditDataSourceModel::NormalizePathList(text);
    // The normalised text goes back into the view before validation, so that the index of a bad
    // line matches the lines the user sees.
    if (view && joined != text)
        view->setString(joined.ToUTF8());
    Vireo::Error e = ValidateFilePathList(true);
    const Vireo::unistring cut(joined.str().substr(0, CEditDataSourceModel::kMaxPathListLength));
    // The model is written only after validation passed, and a list the reference refuses is
    // reported as the same bad path error.
    if (!e && m_dataModel->GetReference().SetUniversalPathListFromString(cut, Vireo::unistring(u"\r")))
        e = Vireo::Error(CEditDataSourceModel::kErrBadPath);
    if (e.Code() == CEditDataSourceModel::kErrBadPath) {
        tag = kPathListTag;
        // The selection of the bad line is of use only when the view has the focus, so it becomes
        // first responder.
        if (view && view->window())
            view->window()->makeFirstResponder(view);
    }
    return e;
}

void EditDataSource_TN_subview::OnSpecifyFile(NSObject*)
{
    if (!m_dataModel)
        return;
    std::filesystem::path chosen;
    Vireo::QuadChar type = Vireo::TNTranslationData::FTTNNova;
    bool created = false;
    if (!OpenMgr::AskOpenFilePath(chosen, type, created, kDatabaseFilesOnly, 0, {}))
        return;
    Vireo::UniversalPath path(Vireo::UniversalPath::kType_File, chosen.string());
    // The path is made relative to the file that holds this catalogue.
    path.SetRelativeTo(m_dataModel->GetReference().GetCatalog().GetFile().GetPath().string());
    std::string stripped = path.GetPath();
    const std::string extension = Vireo::HBEngine::sEngine.GetFileExtension().ToUTF8();
    // Cuts the engine's extension from the end. The name must be longer than the extension, so a
    // path that consists of nothing else is not emptied; the comparison is case-sensitive.
    if (stripped.size() > extension.size() && stripped.compare(stripped.size() - extension.size(), extension.size(), extension) == 0)
        stripped.resize(stripped.size() - extension.size());
    path = Vireo::UniversalPath(path.GetPrefix(), stripped);
    NSTextView* view = pathList();
    if (!view)
        return;
    std::u16string text = view->text();
    // The cleaned copy serves only to see whether the list has any content; the user's text itself
    // is kept as typed.
    Vireo::unistring trimmed(text);
    CleanName(trimmed);
    if (!trimmed.empty())
        text.push_back(kReturn);
    // Taken after the separator, so that only the new path gets selected. With 5 characters
    // already there, the return goes to index 5 and start is 6.
    const size_t start = text.size();
    text += path.GetUserEntryText().str();
    view->setString(Vireo::unistring(text).ToUTF8());
    view->setSelectedRange({ NSUInteger(start), NSUInteger(text.size() - start) });
    if (m_parentDialog)
        m_parentDialog->SetNameIfNeeded(Vireo::unistring::FromUTF8(path.GetFileName()));
    if (view->window())
        view->window()->makeFirstResponder(view);
}
