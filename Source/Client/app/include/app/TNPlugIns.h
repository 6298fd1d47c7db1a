#pragma once

#include "Plinth/QuadChar.h"
#include "Plinth/unistring.h"
#include "Stratum/DBError.h"

#include <cstdint>
#include <string>
#include <filesystem>
#include <functional>
#include <vector>

class TNAppSessionUI;

// Plug-in layout: a folder "<Name>.tnplugin" holding the shared library
// "<Name>.so". The library exports, with C linkage:
//   const char* TNPlugInIdentifier(void);           four characters
//   void TNPlugInInit(const TNPlugInCallbacks*);    optional
//   const char* TNPlugInDescription(void);          optional, UTF-8
//   void TNPlugInPreferences(void);                 optional, its settings
// Plug-ins are looked for in the child "Extensions" of three folders: the
// program's folder, the user's data folder and the system folder. A
// plug-in folder, bundle or library that is not the user's or root's, or
// that group or others may write, is not loaded (links to a bundle or a
// library neither). The bundle may keep the identifier beside the library
// in the file "identifier" (its four characters); a plug-in whose kept
// identifier is switched off or refused is not opened at all, and the
// loader keeps the identifier of a library it had to open in a bundle of
// the user's own. A library whose own identifier differs from the kept one
// is not loaded. Whatever is refused is named on standard error.

extern "C" {
// What the application hands to a plug-in. Texts are UTF-8.
struct TNPlugInCallbacks {
    int16_t (*startScript)(const char* fileName, const char* scriptName, int16_t control, const char* parameter);
};
}

// One plug-in library the application has loaded (handle null for one
// switched off without being opened).
struct TNLoadedPlugIn {
    std::filesystem::path path;
    void* handle = nullptr;
    Vireo::QuadChar identifier;
    int16_t status = 0;
};

// The folders plug-ins load from; empty entries are skipped. The defaults
// are the program's folder, $XDG_DATA_HOME/TablinumNova and
// /usr/local/lib/TablinumNova, each with its child "Extensions".
struct TNPlugInFolders {
    std::filesystem::path application;
    std::filesystem::path user;
    std::filesystem::path system;
};

extern TNPlugInFolders gTNPlugInFolders;

// Plug-in settings locked by the deployment: the preferences page is
// disabled and plug-ins are not installed. Off unless the program's folder
// holds the file "Lockdown" (the user's or root's, closed to writing by
// group and others) with a line "plugins".
extern bool gTNPlugInsLocked;
bool TNPlugInsLockedByDeployment(const std::filesystem::path& programFolder);

// The identifier refused as a plug-in.
inline constexpr Vireo::QuadChar kRefusedPlugInID { 'T', 'N', 'A', 'U' };

// The default folders, worked out from the environment.
TNPlugInFolders TNPlugInDefaultFolders();
// Loads the plug-ins of one folder; nothing when it does not exist.
void LoadTNPlugIns(const std::filesystem::path& folder, const std::vector<Vireo::QuadChar>& switchedOffIds);
// Start-up: hands the callbacks to the engine and loads the three folders
// in order with the switched-off list of the preferences.
void TNPlugInsLoadAll(const std::vector<Vireo::QuadChar>& switchedOffIds);
// Quit: shuts every plug-in down and unloads the libraries.
void TNPlugInsShutdownAll();
const std::vector<TNLoadedPlugIn>& TNPlugInsLoaded();

// The plug-in callback that runs a script of an open file: 0, 5 (missing
// text), 100 (no such file or window), 104 (no such script) or the call's
// own error.
int16_t StartScript(const Vireo::unistring* fileName, const Vireo::unistring* scriptName, int16_t control,
    const Vireo::unistring* parameter);

// The per-user installation folder, created when missing.
Vireo::DBError TNPlugInGetInstallationFolder(std::filesystem::path& folder);
// Installs a plug-in folder from data into the installation folder. The
// user confirms first through the session's alerts; error 1 when not.
Vireo::DBError TNPlugInInstall(const std::filesystem::path& source);
// Installs a plug-in library a script hands over (its file name and bytes):
// "<Name>.so" becomes "<Name>.tnplugin/<Name>.so" in the installation
// folder, written new with mode 0600 after the user confirms through the
// session's alerts. The name must
// be a plain base name; an installed library is never replaced, and none is
// loaded before the next start. 1 when not confirmed, 100 when it cannot
// be written, 5 for a name that is no library's.
Vireo::DBError TNPlugInInstallLibrary(TNAppSessionUI& ui, const std::string& fileName, const std::vector<uint8_t>& bytes);
