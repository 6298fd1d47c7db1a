#pragma once

#include "Carbon/MacTypes.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Apple events between programs of this process: descriptors, events with
// their parameters and attributes, and the programs that take them, each
// registered under its signature with a process number of its own.

using DescType = OSType;
using AEKeyword = OSType;
using AEEventClass = OSType;
using AEEventID = OSType;
using AESendMode = int32_t;
using AESendPriority = int16_t;

constexpr DescType typeNull = FourCharCode("null");
constexpr DescType typeWildCard = FourCharCode("****");
constexpr DescType typeChar = FourCharCode("TEXT");
constexpr DescType typeUnicodeText = FourCharCode("utxt");
constexpr DescType typeSInt32 = FourCharCode("long");
constexpr DescType typeKernelProcessID = FourCharCode("kpid");
constexpr DescType typeBookmarkData = FourCharCode("bmrk");
constexpr DescType typeAppleEvent = FourCharCode("aevt");

constexpr AEKeyword keyDirectObject = FourCharCode("----");
constexpr AEKeyword keyErrorNumber = FourCharCode("errn");
constexpr AEKeyword keyAddressAttr = FourCharCode("addr");

constexpr AESendMode kAENoReply = 0x01;
constexpr AESendMode kAEWaitReply = 0x03;
constexpr AESendMode kAECanInteract = 0x20;
constexpr AESendMode kAECanSwitchLayer = 0x40;
constexpr AESendPriority kAENormalPriority = 0;

constexpr OSErr errAECoercionFail = -1700;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAENotAppleEvent = -1707;
constexpr OSErr errAEEventNotHandled = -1708;

struct AEDescData;

// A typed value; an Apple event also holds its class, id, parameters and
// attributes. Copies share their data; AEDuplicateDesc makes a new one.
struct AEDesc {
    DescType descriptorType = typeNull;
    std::shared_ptr<AEDescData> dataHandle;
};
using AppleEvent = AEDesc;
using AEAddressDesc = AEDesc;

OSErr AECreateDesc(DescType type, const void* data, size_t size, AEDesc* result);
OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result);
OSErr AEDisposeDesc(AEDesc* desc);
size_t AEGetDescDataSize(const AEDesc* desc);
OSErr AEGetDescData(const AEDesc* desc, void* data, size_t maximum);
// Unicode text to TEXT (UTF-8) and back, anything to its own type or to
// the wild card; errAECoercionFail otherwise.
OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result);

// The target is stored as the address attribute when it is not null.
OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target, int16_t returnID,
    int32_t transactionID, AppleEvent* result);
OSErr AEGetEventClassAndID(const AppleEvent* event, AEEventClass* eventClass, AEEventID* eventID);
OSErr AEPutParamPtr(AppleEvent* event, AEKeyword key, DescType type, const void* data, size_t size);
OSErr AEPutParamDesc(AppleEvent* event, AEKeyword key, const AEDesc* desc);
OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result);
// Copies at most maximum bytes of the parameter (coerced to the desired
// type) and tells its whole size.
OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword key, DescType desiredType, DescType* actualType, void* data,
    size_t maximum, size_t* actualSize);
OSErr AEPutAttributeDesc(AppleEvent* event, AEKeyword key, const AEDesc* desc);
OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result);

// Called while a send waits; true stops the wait.
using AEIdleProc = std::function<bool()>;
// Delivers the event to the program its address attribute names (a
// kernel process id of a registered program): procNotFound when there is
// none. The program's answer goes into the reply, an error number it
// gives as the reply's "errn". With kAEWaitReply the reply comes back.
OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode mode, AESendPriority priority, long timeOutTicks,
    const AEIdleProc& idle);

// A program that takes events in this process.
using AEEventHandler = std::function<OSErr(const AppleEvent& event, AppleEvent& reply)>;
struct AERunningProcess {
    int32_t pid = 0;
    OSType signature = 0;
    std::filesystem::path application;
    bool front = false;
};
// Registers a running program: its process id, never one of a real process.
int32_t AERegisterProcess(OSType signature, std::filesystem::path application, AEEventHandler handler);
void AEUnregisterProcess(int32_t pid);
std::vector<AERunningProcess> AERunningProcesses();
// False when no registered program has the id.
bool AESetFrontProcess(int32_t pid);
