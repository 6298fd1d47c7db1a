/*
 * Finds the help and sample files installed with the program, copies them to the user's documents
 * and opens the main one. GetTNHelpFilePath turns a string index into an existing file,
 * CopyInternalSolutionFile builds on it, and OpenQuickStartDatabase runs the copy for a whole set.
 */
#include "app/TNHelpFiles.h"

#include "app/CTNNovaApp.h"
#include "app/CTNRegistry.h"
#include "app/TNAppSession.h"
#include "framework/XResString.h"
#include "framework/XURL.h"

#include <cstdlib>
#include <system_error>

std::filesystem::path gTNDocumentsFolder;

namespace {

constexpr int16_t kErrHelpFileMissing = 822;
constexpr int16_t kErrCopyFailed = 5;

TNAppSession* Session()
{
    auto* app = static_cast<CTNNovaApp*>(gCMacApp);
    return app ? app->GetSession() : nullptr;
}

std::filesystem::path ProgramFolder()
{
    // The folder set by the program wins; otherwise it is derived from the running executable, and
    // is empty if that link cannot be read.
    if (!CTNNovaApp::sApplicationFolder.empty())
        return CTNNovaApp::sApplicationFolder;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

std::filesystem::path DocumentsFolder()
{
    if (!gTNDocumentsFolder.empty())
        return gTNDocumentsFolder;
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) / "Documents" : std::filesystem::path();
}

std::filesystem::path Res(int16_t index)
{
    return std::filesystem::path(XGetResString(329, index).ToUTF8());
}

} // namespace

bool TNOpenHelpWebPage(bool open, int16_t resourceIndex)
{
    if (!open)
        return false;
    return XSendURL(XGetResString(329, resourceIndex)) == 0;
}

Vireo::DBError GetTNHelpFilePath(std::filesystem::path& path, int16_t resourceIndex)
{
    Vireo::unistring name = XGetResString(329, resourceIndex);
    // The name is handed over before the file is looked for, so it is already set if an error has
    // to be shown.
    if (TNAppSession* session = Session())
        session->GetUI().ErrorParamText(name);
    std::filesystem::path folder = ProgramFolder() / Res(486);
    // Indexes 1164 to 1169 lie directly in the base folder; others, such as 1163 or 1170, lie one
    // folder deeper.
    if (resourceIndex < 1164 || resourceIndex > 1169)
        folder /= Res(1160);
    std::filesystem::path file = folder / std::filesystem::path(name.ToUTF8());
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(file, ec))
        return Vireo::DBError(kErrHelpFileMissing);
    path = file;
    return {};
}

Vireo::DBError CopyInternalSolutionFile(int16_t resourceIndex, std::filesystem::path& destination, bool open)
{
    // Only the folder of destination counts: its last part is replaced by the file's own name, and
    // the caller gets the full path back.
    destination.replace_filename(Res(resourceIndex));
    std::filesystem::path source;
    Vireo::DBError error = GetTNHelpFilePath(source, resourceIndex);
    if (error)
        return error;
    std::error_code ec;
    if (!std::filesystem::exists(destination, ec)) {
        // Never over a file that is there: the user's copy is kept.
        if (!std::filesystem::copy_file(source, destination, std::filesystem::copy_options::none, ec))
            return Vireo::DBError(kErrCopyFailed);
    }
    if (open) {
        Vireo::DBError openError;
        CTNNovaApp::OpenDatabaseWindow(destination, openError, {}, {}, false, true, nullptr);
        return openError;
    }
    return {};
}

void OpenQuickStartDatabase(bool force)
{
    if (!force && !PREFS_GettingStartedState())
        return;
    std::filesystem::path folder = DocumentsFolder() / "Tablinum" / "QuickStart";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path destination = folder / "file";
    // The companion files are copied first and the main one, 1164, is opened last, so they are in
    // place by then. If 1165 fails, nothing more is copied or opened.
    Vireo::DBError error = CopyInternalSolutionFile(1165, destination, false);
    if (!error) {
        for (int16_t index = 1166; index <= 1169; ++index) {
            std::filesystem::path other = folder / "file";
            CopyInternalSolutionFile(index, other, false);
        }
        std::filesystem::path main = folder / "file";
        error = CopyInternalSolutionFile(1164, main, true);
    }
    if (error) {
        if (TNAppSession* session = Session())
            session->GetUI().ShowError(error);
    }
}
