#include "app/TNPlugIns.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "framework/CMacApp.h"
#include "Stratum/DBPlugIn.h"
#include "Stratum/StratumServices.h"
#include "Trellis/TNFileUser.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

TNPlugInFolders gTNPlugInFolders = TNPlugInDefaultFolders();

namespace {

constexpr const char* kExtensionsFolder = "Extensions";
constexpr const char* kBundleExtension = ".tnplugin";
constexpr int16_t kErrMissing = 5;
constexpr int16_t kErrNoFile = 100;
constexpr int16_t kErrNoScript = 104;
constexpr int16_t kConfirmInstall = 1110;
constexpr int16_t kPauseStepID = 62;

std::vector<TNLoadedPlugIn> sLoaded;

TNAppSession* Session()
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    return app ? app->GetSession() : nullptr;
}

// The library inside a bundle folder, or empty when the entry is no bundle.
std::filesystem::path BundleLibrary(const std::filesystem::path& entry)
{
    std::error_code ec;
    if (entry.extension() != kBundleExtension || !std::filesystem::is_directory(entry, ec))
        return {};
    auto lib = entry / (entry.stem().string() + ".so");
    return std::filesystem::is_regular_file(lib, ec) ? lib : std::filesystem::path();
}

bool ReadIdentifier(void* handle, Vireo::QuadChar& out)
{
    using IdFn = const char* (*)();
    auto fn = reinterpret_cast<IdFn>(dlsym(handle, "TNPlugInIdentifier"));
    const char* id = fn ? fn() : nullptr;
    if (!id || std::strlen(id) != 4)
        return false;
    out = Vireo::QuadChar(id[0], id[1], id[2], id[3]);
    return true;
}

int16_t StartScriptUTF8(const char* fileName, const char* scriptName, int16_t control, const char* parameter)
{
    Vireo::unistring file, script, param;
    if (fileName)
        file = Vireo::unistring::FromUTF8(fileName);
    if (scriptName)
        script = Vireo::unistring::FromUTF8(scriptName);
    if (parameter)
        param = Vireo::unistring::FromUTF8(parameter);
    return StartScript(fileName ? &file : nullptr, scriptName ? &script : nullptr, control,
        parameter ? &param : nullptr);
}

const TNPlugInCallbacks sCallbacks { &StartScriptUTF8 };

std::filesystem::path EnvFolder(const char* name, const char* fallbackUnderHome)
{
    if (const char* v = std::getenv(name); v && *v)
        return v;
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) / fallbackUnderHome : std::filesystem::path();
}

}

TNPlugInFolders TNPlugInDefaultFolders()
{
    TNPlugInFolders f;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        f.application = exe.parent_path() / kExtensionsFolder;
    auto data = EnvFolder("XDG_DATA_HOME", ".local/share");
    if (!data.empty())
        f.user = data / "TablinumNova" / kExtensionsFolder;
    f.system = std::filesystem::path("/usr/local/lib/TablinumNova") / kExtensionsFolder;
    return f;
}

void LoadTNPlugIns(const std::filesystem::path& folder, const std::vector<Vireo::QuadChar>& switchedOffIds)
{
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return;
    std::vector<std::filesystem::path> entries;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        auto lib = BundleLibrary(entry);
        if (lib.empty())
            continue;
        void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            continue;
        Vireo::QuadChar id;
        Vireo::RefCountedObjPtr<Vireo::DBPlugIn> record;
        if (ReadIdentifier(handle, id))
            record = Vireo::DBPlugIn::AddPlugIn(lib, false, int32_t(id.Value()));
        if (!record) {
            dlclose(handle);
            continue;
        }
        if (id == kRefusedPlugInID) {
            Vireo::DBPlugIn::RemovePlugIn(lib);
            dlclose(handle);
            continue;
        }
        bool off = std::find(switchedOffIds.begin(), switchedOffIds.end(), id) != switchedOffIds.end();
        int16_t status = off ? Vireo::DBPlugIn::kOff : Vireo::DBPlugIn::kOn;
        record->SetStatus(status);
        sLoaded.push_back({ lib, handle, id, status });
        if (off)
            continue;
        using InitFn = void (*)(const TNPlugInCallbacks*);
        if (auto init = reinterpret_cast<InitFn>(dlsym(handle, "TNPlugInInit")))
            init(&sCallbacks);
    }
}

void TNPlugInsLoadAll(const std::vector<Vireo::QuadChar>& switchedOffIds)
{
    Vireo::DBPlugIn::SetCallbacks(const_cast<TNPlugInCallbacks*>(&sCallbacks));
    LoadTNPlugIns(gTNPlugInFolders.application, switchedOffIds);
    LoadTNPlugIns(gTNPlugInFolders.user, switchedOffIds);
    LoadTNPlugIns(gTNPlugInFolders.system, switchedOffIds);
}

void TNPlugInsShutdownAll()
{
    Vireo::DBPlugIn::ShutdownAll();
    for (auto& p : sLoaded)
        dlclose(p.handle);
    sLoaded.clear();
}

const std::vector<TNLoadedPlugIn>& TNPlugInsLoaded() { return sLoaded; }

int16_t StartScript(const Vireo::unistring* fileName, const Vireo::unistring* scriptName, int16_t control,
    const Vireo::unistring* parameter)
{
    if (!fileName)
        return kErrMissing;
    TNAppSession* session = Session();
    if (!session)
        return kErrNoFile;
    Vireo::DBFileUserPtr user;
    if (session->FindFileUser(user, *fileName).IsError() || !user)
        return kErrNoFile;
    auto* fileUser = dynamic_cast<Vireo::TNFileUser*>(user.get());
    Vireo::TNWindowModel* window = fileUser ? fileUser->GetDefaultWindow() : nullptr;
    if (!window)
        return kErrNoFile;
    if (!scriptName)
        return kErrMissing;
    auto script = fileUser->GetScriptCatalog().FindScriptByName(*scriptName);
    if (!script)
        return kErrNoScript;
    Vireo::ScriptRuntimeBase* runtime = session->GetScriptRuntime();
    if (!runtime)
        return kErrNoScript;
    // The plug-in's control is honoured only while a script is paused
    // outside dialog mode; otherwise the call waits its turn.
    int16_t mode = 0;
    bool queue = true;
    const auto& steps = runtime->GetPerformedSteps();
    bool atPauseStep = runtime->IsScript() && !steps.empty() && std::abs(steps.back()) == kPauseStepID;
    if (atPauseStep || (runtime->IsScriptPaused() && !runtime->IsDialogMode())) {
        mode = control <= 2 ? int16_t(control + 1) : int16_t(4);
        if (control < 0)
            mode = 1;
        queue = false;
    }
    Vireo::unistring param = parameter ? *parameter : Vireo::unistring();
    return runtime->CallScript(window, script->GetKey(), param, mode, queue, nullptr, nullptr, false).Code();
}

Vireo::DBError TNPlugInGetInstallationFolder(std::filesystem::path& folder)
{
    if (gTNPlugInFolders.user.empty())
        return Vireo::DBError(kErrMissing);
    std::error_code ec;
    std::filesystem::create_directories(gTNPlugInFolders.user, ec);
    if (ec)
        return Vireo::DBError(kErrNoFile);
    folder = gTNPlugInFolders.user;
    return {};
}

Vireo::DBError TNPlugInInstall(const std::filesystem::path& source)
{
    if (source.extension() != kBundleExtension || BundleLibrary(source).empty())
        return Vireo::DBError(kErrNoFile);
    TNAppSession* session = Session();
    if (!session)
        return Vireo::DBError(1);
    session->GetUI().ErrorParamText(Vireo::unistring::FromUTF8(source.filename().string()));
    if (session->GetUI().ConfirmAlert(Vireo::DBError(kConfirmInstall)) != 1)
        return Vireo::DBError(1);
    std::filesystem::path folder;
    Vireo::DBError e = TNPlugInGetInstallationFolder(folder);
    if (e.IsError())
        return e;
    std::error_code ec;
    std::filesystem::copy(source, folder / source.filename(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? Vireo::DBError(kErrNoFile) : Vireo::DBError();
}

namespace {

// A file name that names a file inside a folder and nothing else.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}

Vireo::DBError TNPlugInInstallLibrary(TNAppSessionUI& ui, const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path name(fileName);
    if (!IsPlainName(fileName) || name.extension() != ".so" || name.stem().empty() || bytes.empty())
        return Vireo::DBError(kErrMissing);
    ui.ErrorParamText(Vireo::unistring::FromUTF8(fileName));
    if (ui.ConfirmAlert(Vireo::DBError(kConfirmInstall)) != 1)
        return Vireo::DBError(1);
    std::filesystem::path folder;
    if (Vireo::DBError e = TNPlugInGetInstallationFolder(folder); e.IsError())
        return e;
    const std::filesystem::path bundle = folder / (name.stem().string() + kBundleExtension);
    std::error_code ec;
    if (std::filesystem::is_symlink(bundle, ec))
        return Vireo::DBError(kErrNoFile);
    std::filesystem::create_directory(bundle, ec);
    if (ec || !std::filesystem::is_directory(bundle, ec))
        return Vireo::DBError(kErrNoFile);
    const std::filesystem::path target = bundle / name;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Vireo::DBError(kErrNoFile);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    const bool closed = ::close(fd) == 0;
    if (written == bytes.size() && closed)
        return {};
    std::filesystem::remove(target, ec);
    return Vireo::DBError(kErrNoFile);
}
