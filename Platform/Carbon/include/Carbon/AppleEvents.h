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
constexpr DescType typeAEList = FourCharCode("list");
constexpr DescType typeAERecord = FourCharCode("reco");
constexpr DescType typeType = FourCharCode("type");
constexpr DescType typeEnumerated = FourCharCode("enum");
constexpr DescType typeKeyword = FourCharCode("keyw");
constexpr DescType typeProperty = FourCharCode("prop");
constexpr DescType typeAbsoluteOrdinal = FourCharCode("abso");
constexpr DescType typeBoolean = FourCharCode("bool");
constexpr DescType typeTrue = FourCharCode("true");
constexpr DescType typeFalse = FourCharCode("fals");
constexpr DescType typeSInt16 = FourCharCode("shor");
constexpr DescType typeSInt64 = FourCharCode("comp");
constexpr DescType typeUInt32 = FourCharCode("magn");
constexpr DescType typeIEEE32BitFloatingPoint = FourCharCode("sing");
constexpr DescType typeIEEE64BitFloatingPoint = FourCharCode("doub");
constexpr DescType type128BitFloatingPoint = FourCharCode("ldbl");
constexpr DescType typeLongDateTime = FourCharCode("ldt ");
constexpr DescType typeUTF8Text = FourCharCode("utf8");
constexpr DescType typeUTF16ExternalRepresentation = FourCharCode("ut16");
constexpr DescType typeProcessSerialNumber = FourCharCode("psn ");
constexpr DescType typeObjectSpecifier = FourCharCode("obj ");
constexpr DescType typeInsertionLoc = FourCharCode("insl");
constexpr DescType typeRangeDescriptor = FourCharCode("rang");
constexpr DescType typeCompDescriptor = FourCharCode("cmpd");
constexpr DescType typeLogicalDescriptor = FourCharCode("logi");

constexpr AEKeyword keyDirectObject = FourCharCode("----");
constexpr AEKeyword keyErrorNumber = FourCharCode("errn");
constexpr AEKeyword keyAddressAttr = FourCharCode("addr");
constexpr AEKeyword keyErrorString = FourCharCode("errs");
constexpr AEKeyword keyMissedKeywordAttr = FourCharCode("miss");
constexpr AEKeyword keyOptionalKeywordAttr = FourCharCode("optk");

constexpr AESendMode kAENoReply = 0x01;
constexpr AESendMode kAEWaitReply = 0x03;
constexpr AESendMode kAECanInteract = 0x20;
constexpr AESendMode kAECanSwitchLayer = 0x40;
constexpr AESendPriority kAENormalPriority = 0;

constexpr OSErr errAECoercionFail = -1700;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAENotAppleEvent = -1707;
constexpr OSErr errAEWrongDataType = -1703;
constexpr OSErr errAEBadListItem = -1705;
constexpr OSErr errAEEventNotHandled = -1708;
constexpr OSErr errAETimeout = -1712;
constexpr OSErr errAENoUserInteraction = -1713;
constexpr OSErr errAEParamMissed = -1715;
constexpr OSErr errAEIllegalIndex = -1719;
constexpr OSErr errAENotAnObjSpec = -1727;
constexpr OSErr errAENoSuchObject = -1728;
constexpr OSErr errAEUnknownObjectType = -1731;
constexpr OSErr errAEEventFailed = -10000;
constexpr OSErr errAETypeError = -10001;
constexpr OSErr errAENotModifiable = -10003;
constexpr OSErr errAEPrivilegeError = -10004;
constexpr OSErr errAEInTransaction = -10011;
constexpr OSErr errAENotASingleObject = -10014;
constexpr OSErr memFullErr = -108;

struct AEDescData;

// A typed value; an Apple event also holds its class, id, parameters and
// attributes. Copies share their data; AEDuplicateDesc makes a new one.
struct AEDesc {
    DescType descriptorType = typeNull;
    std::shared_ptr<AEDescData> dataHandle;
};
using AppleEvent = AEDesc;
using AEAddressDesc = AEDesc;
using AEDescList = AEDesc;
using AERecord = AEDesc;

OSErr AECreateDesc(DescType type, const void* data, size_t size, AEDesc* result);
OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result);
OSErr AEDisposeDesc(AEDesc* desc);
size_t AEGetDescDataSize(const AEDesc* desc);
OSErr AEGetDescData(const AEDesc* desc, void* data, size_t maximum);
// Anything to its own type or to the wild card; Unicode text ("utxt",
// "utf8", "ut16") and TEXT (UTF-8) into each other; numbers, booleans and
// dates into each other where the value fits, and to and from text; the
// four-character codes ("type", "enum", "abso", "prop", "keyw") into each
// other; one record kind into another; a single value into a list of one.
// errAECoercionFail otherwise.
OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result);
OSErr AECoercePtr(DescType type, const void* data, size_t size, DescType toType, AEDesc* result);

// Lists and records. A record holds keyed items, a list plain ones; the
// keyed calls also work on an Apple event's parameters and on every record
// kind ("reco", "obj ", "insl", "rang", "cmpd", "logi"). Indexes count from
// 1; AEPutDesc with index 0 appends.
OSErr AECreateList(const void* factoring, size_t factoredSize, bool isRecord, AEDescList* result);
OSErr AECountItems(const AEDescList* list, long* count);
OSErr AEPutDesc(AEDescList* list, long index, const AEDesc* desc);
OSErr AEPutPtr(AEDescList* list, long index, DescType type, const void* data, size_t size);
// The n-th item, coerced; a record's item also tells its keyword.
OSErr AEGetNthDesc(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, AEDesc* result);
OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, DescType* actualType,
    void* data, size_t maximum, size_t* actualSize);
OSErr AEDeleteItem(AEDescList* list, long index);
OSErr AEPutKeyDesc(AERecord* record, AEKeyword key, const AEDesc* desc);
OSErr AEPutKeyPtr(AERecord* record, AEKeyword key, DescType type, const void* data, size_t size);
OSErr AEGetKeyDesc(const AERecord* record, AEKeyword key, DescType desiredType, AEDesc* result);
OSErr AEGetKeyPtr(const AERecord* record, AEKeyword key, DescType desiredType, DescType* actualType, void* data,
    size_t maximum, size_t* actualSize);
OSErr AEDeleteKeyDesc(AERecord* record, AEKeyword key);
// Whether the descriptor holds keyed items (a record kind or an event).
bool AECheckIsRecord(const AEDesc* desc);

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
// The "miss" attribute lists, as "keyw" items, the parameters that were
// never read and are not named in the "optk" attribute; errAEDescNotFound
// when every one was read.
OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result);

// Descriptors as bytes, for events between processes. The form is this
// program's own: "AEF1", then the descriptor: its type, then for an event
// its class, id, attributes and parameters, for a list its items, for a
// record kind its keyed items, for any other type its data (counts and
// lengths as big-endian 32-bit values, keys as four characters). Reading
// refuses a form past the limits below, and any type not named in this
// header, file URLs and aliases aside (a handler's token type among them),
// with errAEWrongDataType.
constexpr size_t kAEMaxFlattenedSize = size_t(16) << 20;
constexpr int kAEMaxFlattenedDepth = 32;
constexpr size_t kAEMaxFlattenedItems = 65536;
size_t AESizeOfFlattenedDesc(const AEDesc* desc);
// paramErr when the buffer cannot hold the form.
OSErr AEFlattenDesc(const AEDesc* desc, void* buffer, size_t bufferSize, size_t* actualSize);
OSErr AEUnflattenDesc(const void* buffer, size_t size, AEDesc* result);

// The text form of descriptors, as a sender writes events and reads their
// replies:
//   12, -3              a 32-bit integer ("comp" past its range)
//   1.5                 a double
//   "text", “text”      text (\" and \\ escape within straight quotes)
//   abcd, 'ab d'        an enumerated four-character code
//   'type'(abcd)        a code of a code type ("type", "prop", "keyw", "abso")
//   'code'($0A0B$)      data of a type as it stands; 'code'() no data
//   'code'(value)       the value coerced to the type
//   [v, v]              a list
//   {key:v, key:v}      a record; 'code'{...} a record of that kind
//   class\id{key:v}     an event with its parameters (AEBuildAppleEventText)
// Printing gives the same form back, an event's attributes after "&".
struct AEBuildError {
    int32_t fError = 0;
    size_t fErrorPos = 0;
};
constexpr OSErr aeBuildSyntaxError = -1741;
OSErr AEBuildDesc(AEDesc* result, AEBuildError* error, const char* text);
OSErr AEBuildAppleEventText(AppleEvent* result, AEBuildError* error, const char* text);
OSErr AEPrintDescToHandle(const AEDesc* desc, std::string* text);

// Called while a send waits; true stops the wait.
using AEIdleProc = std::function<bool()>;
// Delivers the event to the program its address attribute names: a
// kernel process id of a registered program (procNotFound when there is
// none), or the process serial number of the current process
// {0, kCurrentProcess}, whose installed handlers take it. The program's
// answer goes into the reply, an error number it gives as the reply's
// "errn". With kAEWaitReply the reply comes back.
OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode mode, AESendPriority priority, long timeOutTicks,
    const AEIdleProc& idle);

constexpr uint32_t kCurrentProcess = 2;

// The event handlers of this program, by event class and id.
using AEEventHandler = std::function<OSErr(const AppleEvent& event, AppleEvent& reply)>;
OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandler handler);
OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID);
// Hands the event to the installed handler of its class and id:
// errAEEventNotHandled when none is installed.
OSErr AEDispatchInstalledHandler(const AppleEvent& event, AppleEvent& reply);

// Whether the program may interact with the user now. The program runs in
// the user's session, so it may whenever it is asked.
struct NMRec {
    int16_t qType = 8;
    int16_t nmMark = 1;
};
OSErr AEInteractWithUser(long timeOutTicks, NMRec* request, const AEIdleProc& idle);
// Which senders may make the program interact with the user.
enum AEInteractAllowed : int8_t { kAEInteractWithSelf = 0, kAEInteractWithLocal = 1, kAEInteractWithAll = 2 };
OSErr AESetInteractionAllowed(AEInteractAllowed level, bool allowed);
AEInteractAllowed AEGetInteractionAllowed();

// A program that takes events in this process.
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
