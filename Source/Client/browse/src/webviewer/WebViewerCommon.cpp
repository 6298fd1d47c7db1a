/*
 * Creates web viewers for layout objects and puts dropped or linked content into the container
 * field that a viewer shows. A link is first downloaded to a temporary file and then takes the
 * same way as a local file: the field is checked, the window's open edits are committed, the file
 * is loaded, and the value is written in a transaction of its own. Results are integer codes, with
 * 0 when no error arose. The context menu builder and the status bar are also tied to the viewer
 * here.
 */
#include "browse/WebViewerCommon.h"
#include "browse/TNContainerContextMenuBuilder.h"

#include "browse/PlatformWebViewerMac.h"

#include "docwindow/ContainerData.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/TNDocWindow.h"
#include "Plinth/Task.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTransaction.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "framework/XKeyState.h"
#include "DesignSurface/WVStatusBar.h"
#include "Trellis/ExternalLayoutObject.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Lattice/IView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// The records access of a layout that lets every field change.
constexpr int32_t kLayoutFullAccess = 3;

bool CommandKeyDown()
{
    return XKeyState(55);
}

std::string LowerExtension(const std::string& url)
{
    // For "//host/a/Photo.JPG?s=2" the query is cut first, then the folders, and the result is
    // ".jpg" with its dot. A name that ends in a dot counts as having no extension.
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size())
        return {};
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// A private folder for fetched links, made once per run.
std::string FetchFolder()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tn-fetch-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern then holds the real path of a
        // folder that only this user can enter. A failure gives an empty string that is remembered
        // for the whole run, and later fetches are then refused.
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return folder;
}

}

// Held as a function pointer, so the key test used by FetchContentIntoWebContainerData can be
// exchanged.
bool (*WebViewerCommon::s_commandKeyDown)() = CommandKeyDown;

WebViewerCommon::~WebViewerCommon() = default;

std::unique_ptr<WebViewerCommon> WebViewerCommon::Create()
{
    return std::make_unique<PlatformWebViewerMac>();
}

std::unique_ptr<Vireo::ELO_Instance> WebViewerCommon::CreateForObject(TNDocWindow& window, Vireo::LayoutObject::Key key)
{
    const Vireo::TNLayout* layout = window.GetLayout().get();
    const Vireo::LayoutObject* object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    // A dynamic_cast of null gives null, so a missing layout, an unknown key and an object of
    // another kind all end in the same null result below.
    const auto* external = dynamic_cast<const Vireo::ExternalLayoutObject*>(object);
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(object);
    const bool webViewer = external && external->IsWebViewer();
    const bool container = field && field->ShowsInteractiveContent();
    if (!webViewer && !container)
        return nullptr;
    std::unique_ptr<WebViewerCommon> viewer = Create();
    Vireo::ELO_Param params;
    // Must be set before Init receives the parameters. The same field flag is recorded again below
    // as an extended attribute of the viewer.
    if (container)
        params.allowsInteraction = !(field->GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInBrowse);
    viewer->Init(Vireo::QuadChar('W', 'V', 'W', 'R'), 0, params);
    if (auto* platform = dynamic_cast<PlatformWebViewerMac*>(viewer.get()))
        platform->SetDocWindow(&window);
    if (container) {
        viewer->SetExtendedAttribute(kShowsContainer, 1);
        if (field->GetFieldFlags() & Vireo::FieldLayoutObject::kNoEntryInBrowse)
            viewer->SetExtendedAttribute(kNoBrowseEntry, 1);
    } else {
        // Containers get no status bar; it belongs to real web viewers and follows their options.
        viewer->SetOwnedStatusBar(std::make_unique<WVStatusBar>(WVStatusBar::FromOptions(external->GetOptions())));
    }
    return viewer;
}

Vireo::ELO_Instance* WebViewerCommon::ResetWVSource(Vireo::ELO_Instance* instance,
    std::unique_ptr<Vireo::ELO_DBDataSource> source, Vireo::ELO_NeedSourceLevel level, bool markChanged,
    const std::function<Vireo::ELO_Instance*()>& remake)
{
    // The value is taken out first, so a failing instance cannot lose it.
    const Vireo::DBData value = source ? source->GetData() : Vireo::DBData();
    auto apply = [&](Vireo::ELO_Instance& target) {
        // The level comes first because the next line reads it back from the target to choose how
        // the source is set.
        target.SetNeedSourceLevel(level, false);
        target.SetSource(value, target.GetNeedSourceLevel() > 1);
        if (markChanged)
            target.SetIsChanged(true);
    };
    if (!instance)
        return nullptr;
    try {
        // Any exception from the old instance leads to a fresh one from remake, which gets the
        // same value. An exception from the fresh one is passed on. The caller must go on with the
        // returned pointer, which can differ from the one given or be null.
        apply(*instance);
        return instance;
    } catch (...) {
    }
    Vireo::ELO_Instance* fresh = remake ? remake() : nullptr;
    if (fresh)
        apply(*fresh);
    return fresh;
}

void WebViewerCommon::SetContainerMenu(TNContainerContextMenuBuilder* builder, std::function<Vireo::DBData()> value)
{
    // The builder is kept as a plain pointer, so it must stay alive until null is set here. Null
    // also drops the value function and whatever it captured.
    m_containerMenu = builder;
    m_containerValue = builder ? std::move(value) : nullptr;
}

void WebViewerCommon::SetHostView(void* view)
{
    // The ID is kept instead of the pointer, so a lookup after the view is gone finds nothing
    // rather than a dangling address. The cast from void adjusts nothing, so the caller must have
    // passed an IView pointer.
    m_hostViewID = view ? static_cast<IView*>(view)->GetViewID() : 0;
}

Vireo::DBContainerContextMenuBuilderInterface* WebViewerCommon::PrepareContextMenu()
{
    TNDocWindow* window = GetDocWindow();
    if (m_containerMenu && window) {
        // Reset on each call, so the menu works on the field's present value; m_menu is the
        // fallback without a container builder or window.
        m_containerMenu->Reset(*window, m_containerValue ? m_containerValue() : Vireo::DBData(), true);
        return m_containerMenu;
    }
    return m_menu;
}

void WebViewerCommon::SetOwnedStatusBar(std::unique_ptr<Vireo::WVStatusBarBase> bar)
{
    // Frees the previous bar, so the plain pointer set on the next line must always change
    // together with it.
    m_ownedStatusBar = std::move(bar);
    SetWVStatusBar(m_ownedStatusBar.get());
}

void WebViewerCommon::SetIView(IView* view)
{
    m_view = view;
}

void WebViewerCommon::InternalSetVisible(bool visible)
{
    // A viewer without a source stays hidden even when it is asked to show.
    if (m_view)
        m_view->SetVisible(visible && !GetSourceText().empty());
}

int WebViewerCommon::LoadContentIntoWebContainerData(const Vireo::unistring& path)
{
    TNDocWindow* window = GetDocWindow();
    const Vireo::WebContainerContext* context = GetWebContainerContext();
    // With no window or no container there is nothing to store into. This too returns 0, so 0
    // alone does not prove that content was written.
    if (!window || !context)
        return 0;
    Vireo::DBSchema& schema = window->GetFileUser().GetSchema();
    const uint64_t table = schema.GetAliasTable(context->field.alias);
    Vireo::DBField field(window->GetFileUser(), table, Vireo::HBAbstractKey::Serial(context->field.field));
    // A field that is gone or may not change is an error, never a success.
    if (!table || !field.Exists())
        return Vireo::DBErr::kFieldMissing;
    if (Vireo::Error e = Vireo::DataEntryModel::CanModifyField(field, kLayoutFullAccess, false))
        return e.Code();
    const std::string file = path.ToUTF8();
    // The active object can refuse the file before the commit below, so a rejected file leaves the
    // user's unfinished edits uncommitted.
    if (const Vireo::ActiveObjectBase* active = window->GetDataEntryModel().GetActiveObject())
        if (Vireo::Error e = active->ValidateContainerFile(file, &field))
            return e.Code();
    // What is being edited in the window is kept first; the file goes in on its own.
    if (Vireo::Error e = window->GetDataEntryModel().CommitRecord())
        return e.Code();
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window->GetRowSet().get());
    if (!rows)
        return Vireo::DBErr::kFieldMissing;

    Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), 14113, true);
    task.Begin();
    task.Continue();
    Vireo::DBData value;
    // The container object writes its result into value, which is what SetField stores further
    // down.
    ContainerData container(value, nullptr);
    Vireo::Error error = container.LoadFile(*window, file, ContainerData::GetFileInsertType(file), false, &task);
    // On code 734 the user is told through error 735 and the file is loaded a second time as a
    // plain file. The value is emptied in between so that nothing of the first attempt remains.
    if (error.Code() == 734) {
        TNError::HandleError(TNError(Vireo::Error(735)));
        value = Vireo::DBData();
        error = container.LoadFile(*window, file, ContainerData::kInsertAsFile, false, &task);
    }
    // Ended before the error is looked at, so the progress task does not stay open after a failed
    // load.
    task.End();
    if (error)
        return error.Code();

    // Begun only after the file has been read, so a long load does not keep a transaction open.
    Vireo::DBTransaction transaction(window->GetFileUser());
    if (Vireo::Error e = transaction.Begin())
        return e.Code();
    Vireo::DBRecordCursor record(rows->GetDBRowSetPtr());
    // The record may have left the row set since the viewer was filled; the transaction is then
    // undone and 401 returned.
    if (!record.Set(Vireo::DBRowKey(context->rowKey))) {
        transaction.Abort();
        return 401;
    }
    error = record.Open();
    if (!error)
        error = record.SetField(context->field.field, context->field.repetition, value);
    if (!error)
        error = record.Commit();
    // Each step above runs only if the one before it succeeded, so error holds the first failure.
    // The record is abandoned before the transaction around it.
    if (error) {
        record.Abort();
        transaction.Abort();
        return error.Code();
    }
    if (Vireo::Error e = transaction.Commit())
        return e.Code();
    // Sent after the commit, so those who read the row again find the new value.
    window->NotifyDataChange(context->rowKey);
    return 0;
}

int WebViewerCommon::FetchContentIntoWebContainerData(const Vireo::unistring& scheme, const Vireo::unistring& url)
{
    // A link is fetched only while the command key is held. Code 3 is used for all requests
    // refused before a download begins.
    if (!s_commandKeyDown() || !GetWebContainerContext())
        return 3;
    const std::string lowerScheme = [&] {
        std::string s = scheme.ToUTF8();
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    }();
    if (lowerScheme != "http" && lowerScheme != "https")
        return 3;
    const std::string extension = LowerExtension(url.ToUTF8());
    // Links without an extension or with one of these endings usually lead to a page and not to a
    // file worth storing, so they are refused.
    if (extension.empty() || extension == ".htm" || extension == ".html" || extension == ".asp")
        return 3;
    const std::string folder = FetchFolder();
    if (folder.empty())
        return 3;
    static unsigned serial = 0;
    // The counter lasts for the whole run, so names such as "fetched-1.png" and "fetched-2.png" do
    // not collide in the shared folder.
    const std::string file = folder + "/fetched-" + std::to_string(++serial) + extension;
    const int result = DownloadToLocalFile(Vireo::unistring::FromUTF8(lowerScheme + ":" + url.ToUTF8()), file);
    if (result != 0)
        return result;
    const int stored = LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8(file));
    std::error_code ec;
    // The temporary file goes whether or not storing worked. The error code version does not
    // throw, and a failed removal does not change the result returned.
    std::filesystem::remove(file, ec);
    return stored;
}
