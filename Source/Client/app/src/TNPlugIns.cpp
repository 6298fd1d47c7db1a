#include "app/TNPlugIns.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "framework/CMacApp.h"
#include "Stratum/DBPlugIn.h"
#include "Stratum/StratumServices.h"
#include "Trellis/TNFileUser.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Stratum/DBError.h"

TNPlugInFolders gTNPlugInFolders = TNPlugInDefaultFolders();
bool gTNPlugInsLocked = false;

namespace {

constexpr const char* kExtensionsFolder = "Extensions";
constexpr const char* kBundleExtension = ".tnplugin";
constexpr int16_t kErrMissing = 5;
constexpr int16_t kErrNoFile = 100;
constexpr int16_t kErrNoScript = 104;
constexpr int16_t kConfirmInstall = 1110;
constexpr int16_t kErrSettingsLocked = 2021;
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

constexpr const char* kIdentifierFile = "identifier";

// A folder or file only the user (or root) may change: owned by one of
// them and writable by neither group nor others. Links are not followed.
bool Trusted(const std::filesystem::path& p, bool folder)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)))
        return false;
    return (st.st_uid == ::geteuid() || st.st_uid == 0) && !(st.st_mode & (S_IWGRP | S_IWOTH));
}

// The plug-in folder itself may be reached through a link (a system
// folder, say); what it names must be the user's or root's.
bool TrustedFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    const auto real = std::filesystem::canonical(folder, ec);
    return !ec && Trusted(real, true);
}

// The identifier a bundle keeps beside its library ("identifier": four
// characters), read without opening the library.
bool KeptIdentifier(const std::filesystem::path& bundle, Vireo::QuadChar& out)
{
    const auto file = bundle / kIdentifierFile;
    if (!Trusted(file, false))
        return false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    char id[8] {};
    const ssize_t n = ::read(fd, id, sizeof id);
    ::close(fd);
    size_t len = n > 0 ? size_t(n) : 0;
    while (len > 0 && (id[len - 1] == '\n' || id[len - 1] == '\r'))
        --len;
    if (len != 4)
        return false;
    out = Vireo::QuadChar(id[0], id[1], id[2], id[3]);
    return true;
}

// Keeps an identifier learnt from the library beside it, in a bundle of
// the user's own, so that a later start need not open it to know it.
void KeepIdentifier(const std::filesystem::path& bundle, Vireo::QuadChar id)
{
    struct stat st {};
    if (::lstat(bundle.c_str(), &st) != 0 || st.st_uid != ::geteuid())
        return;
    const auto file = bundle / kIdentifierFile;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const uint32_t v = id.Value();
    const char text[5] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v), '\n' };
    const bool ok = ::write(fd, text, sizeof text) == ssize_t(sizeof text);
    ::close(fd);
    if (!ok)
        ::unlink(file.c_str());
}

// What is not loaded for want of trust is said on standard error.
void ReportRefused(const std::filesystem::path& p, const char* why)
{
    std::fprintf(stderr, "TablinumNova: plug-in %s not loaded: %s\n", p.c_str(), why);
}

constexpr const char* kUntrusted = "not a plain folder or file of yours or root's, closed to writing by group and others";
constexpr const char* kRefusedText = "this plug-in is refused";

// The optional description and preferences entry of an opened library.
void ReadEntries(void* handle, Vireo::DBPlugIn& record)
{
    using TextFn = const char* (*)();
    if (auto description = reinterpret_cast<TextFn>(dlsym(handle, "TNPlugInDescription")))
        if (const char* text = description())
            record.SetDescription(Vireo::unistring::FromUTF8(text));
    using PrefsFn = void (*)();
    if (auto preferences = reinterpret_cast<PrefsFn>(dlsym(handle, "TNPlugInPreferences")))
        record.SetPreferencesEntry([preferences] { preferences(); });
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

bool TNPlugInsLockedByDeployment(const std::filesystem::path& programFolder)
{
    const auto file = programFolder / "Lockdown";
    if (!Trusted(file, false))
        return false;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line == "plugins")
            return true;
    return false;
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
    if (!TrustedFolder(folder)) {
        ReportRefused(folder, kUntrusted);
        return;
    }
    std::vector<std::filesystem::path> entries;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        entries.push_back(e.path());
    std::sort(entries.begin(), entries.end());
    const auto isOff = [&](Vireo::QuadChar id) {
        return std::find(switchedOffIds.begin(), switchedOffIds.end(), id) != switchedOffIds.end();
    };
    for (const auto& entry : entries) {
        auto lib = BundleLibrary(entry);
        if (lib.empty())
            continue;
        // Code another user could have changed is not run.
        if (!Trusted(entry, true) || !Trusted(lib, false)) {
            ReportRefused(entry, kUntrusted);
            continue;
        }
        // A refused or switched-off plug-in whose identifier is kept
        // beside it is not opened at all.
        Vireo::QuadChar kept;
        const bool known = KeptIdentifier(entry, kept);
        if (known && kept == kRefusedPlugInID) {
            ReportRefused(entry, kRefusedText);
            continue;
        }
        if (known && isOff(kept)) {
            if (auto record = Vireo::DBPlugIn::AddPlugIn(lib, false, int32_t(kept.Value()))) {
                record->SetStatus(Vireo::DBPlugIn::kOff);
                sLoaded.push_back({ lib, nullptr, kept, Vireo::DBPlugIn::kOff });
            }
            continue;
        }
        void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            ReportRefused(entry, "the library cannot be opened");
            continue;
        }
        Vireo::QuadChar id;
        Vireo::RefCountedObjPtr<Vireo::DBPlugIn> record;
        // The library must be the plug-in its bundle says it is.
        if (ReadIdentifier(handle, id) && (!known || id == kept))
            record = Vireo::DBPlugIn::AddPlugIn(lib, false, int32_t(id.Value()));
        if (!record) {
            ReportRefused(entry, "the library names no identifier, or not the one its bundle keeps");
            dlclose(handle);
            continue;
        }
        if (!known)
            KeepIdentifier(entry, id);
        if (id == kRefusedPlugInID) {
            ReportRefused(entry, kRefusedText);
            Vireo::DBPlugIn::RemovePlugIn(lib);
            dlclose(handle);
            continue;
        }
        ReadEntries(handle, *record);
        bool off = isOff(id);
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
        if (p.handle)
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

namespace {

// What the installer makes is writable by the user alone, as the loader
// wants it whatever the umask.
void OnlyTheUserWrites(const std::filesystem::path& p)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(p, ec))
        return;
    std::filesystem::permissions(p, std::filesystem::perms::group_write | std::filesystem::perms::others_write,
        std::filesystem::perm_options::remove, ec);
}

}

Vireo::DBError TNPlugInGetInstallationFolder(std::filesystem::path& folder)
{
    if (gTNPlugInFolders.user.empty())
        return Vireo::DBError(kErrMissing);
    std::error_code ec;
    if (std::filesystem::create_directories(gTNPlugInFolders.user, ec))
        OnlyTheUserWrites(gTNPlugInFolders.user);
    if (ec)
        return Vireo::DBError(kErrNoFile);
    folder = gTNPlugInFolders.user;
    return {};
}

Vireo::DBError TNPlugInInstall(const std::filesystem::path& source)
{
    if (gTNPlugInsLocked)
        return Vireo::DBError(kErrSettingsLocked);
    if (source.extension() != kBundleExtension || BundleLibrary(source).empty())
        return Vireo::DBError(kErrNoFile);
    TNAppSession* session = Session();
    if (!session)
        return Vireo::DBError(Vireo::DBErr::kCancelled);
    session->GetUI().ErrorParamText(Vireo::unistring::FromUTF8(source.filename().string()));
    if (session->GetUI().ConfirmAlert(Vireo::DBError(kConfirmInstall)) != 1)
        return Vireo::DBError(Vireo::DBErr::kCancelled);
    std::filesystem::path folder;
    Vireo::DBError e = TNPlugInGetInstallationFolder(folder);
    if (e.IsError())
        return e;
    std::error_code ec;
    std::filesystem::copy(source, folder / source.filename(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        return Vireo::DBError(kErrNoFile);
    OnlyTheUserWrites(folder / source.filename());
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder / source.filename(), ec))
        OnlyTheUserWrites(e.path());
    return {};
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
    if (gTNPlugInsLocked)
        return Vireo::DBError(kErrSettingsLocked);
    const std::filesystem::path name(fileName);
    if (!IsPlainName(fileName) || name.extension() != ".so" || name.stem().empty() || bytes.empty())
        return Vireo::DBError(kErrMissing);
    ui.ErrorParamText(Vireo::unistring::FromUTF8(fileName));
    if (ui.ConfirmAlert(Vireo::DBError(kConfirmInstall)) != 1)
        return Vireo::DBError(Vireo::DBErr::kCancelled);
    std::filesystem::path folder;
    if (Vireo::DBError e = TNPlugInGetInstallationFolder(folder); e.IsError())
        return e;
    const std::filesystem::path bundle = folder / (name.stem().string() + kBundleExtension);
    std::error_code ec;
    if (std::filesystem::is_symlink(bundle, ec))
        return Vireo::DBError(kErrNoFile);
    if (std::filesystem::create_directory(bundle, ec))
        OnlyTheUserWrites(bundle);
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
