#pragma once

#include "Carbon/AppleEvents.h"
#include "Plinth/QuadChar.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// What the file system says of an item: its kind from stat and its name,
// its type from its first bytes (and, for workbooks, its extension).
enum LSItemInfoFlags : uint32_t {
    kLSItemInfoIsPlainFile = 0x1,
    kLSItemInfoIsPackage = 0x2,
    kLSItemInfoIsApplication = 0x4,
    kLSItemInfoIsContainer = 0x8,
    kLSItemInfoIsAliasFile = 0x10,
    kLSItemInfoIsSymlink = 0x20,
    kLSItemInfoIsInvisible = 0x40,
};

enum LSRequestedInfo : uint32_t {
    kLSRequestTypeCreator = 0x1,
    kLSRequestBasicFlagsOnly = 0x4,
    kLSRequestAllInfo = 0xFFFFFFFF,
};

struct LSItemInfoRecord {
    uint32_t flags = 0;
    Vireo::QuadChar filetype;
    Vireo::QuadChar creator;
};

inline constexpr int kLSApplicationNotFoundErr = -10814;

// 0, or kLSApplicationNotFoundErr when the item cannot be read.
int LSCopyItemInfoForURL(const std::filesystem::path& item, uint32_t whichInfo, LSItemInfoRecord& info);

inline constexpr OSStatus kLSUnknownErr = -10810;
inline constexpr uint32_t kLSRolesAll = 0xFFFFFFFF;
inline constexpr uint32_t kLSLaunchDefaults = 1;
inline constexpr uint32_t kLSLaunchDontSwitch = 512;

// Programs here carry no creator codes: an application is known by its
// signature only once registered (with the extensions of the documents it
// opens). None is registered by the desktop.
void LSRegisterApplication(OSType signature, std::filesystem::path application, std::vector<std::string> extensions = {});
void LSUnregisterApplication(OSType signature);
// The application registered under the signature, or kLSApplicationNotFoundErr.
OSStatus LSFindApplicationForInfo(OSType creator, std::filesystem::path& application);
// The registered application that opens the document's extension (any
// case), or kLSApplicationNotFoundErr.
OSStatus LSGetApplicationForURL(const std::filesystem::path& document, uint32_t roles, std::filesystem::path& application);
// The signature an application was registered under; 0 when none.
OSType LSSignatureOfApplication(const std::filesystem::path& application);
// Starts an existing regular executable with the arguments, each as it
// stands (never through a shell), and reaps it when it ends. fnfErr when
// there is no such executable, kLSUnknownErr when it could not be started.
OSStatus LSLaunchExecutable(const std::filesystem::path& executable, const std::vector<std::string>& arguments);
// Starts the application, an existing regular executable, with no
// arguments and never through a shell; the launch event stays with the
// caller (a program of another process cannot take it). Errors as
// LSLaunchExecutable's.
OSStatus LSOpenApplication(const std::filesystem::path& application, const AppleEvent* launchEvent, uint32_t flags);
