#include "Carbon/AppleEvents.h"

#include "Plinth/unistring.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

struct AEDescData {
    std::vector<uint8_t> bytes;
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    std::vector<std::pair<AEKeyword, AEDesc>> parameters;
    std::vector<std::pair<AEKeyword, AEDesc>> attributes;
};

namespace {

// Registered programs get ids far above any real process's.
constexpr int32_t kFirstProcessID = 0x40000000;

struct Process {
    AERunningProcess info;
    AEEventHandler handler;
};

struct Registry {
    std::mutex lock;
    std::map<int32_t, Process> processes;
    int32_t next = kFirstProcessID;
};

Registry& Processes()
{
    static Registry registry;
    return registry;
}

bool IsEvent(const AEDesc* desc)
{
    return desc && desc->descriptorType == typeAppleEvent && desc->dataHandle;
}

void Put(std::vector<std::pair<AEKeyword, AEDesc>>& list, AEKeyword key, AEDesc desc)
{
    auto at = std::find_if(list.begin(), list.end(), [key](const auto& p) { return p.first == key; });
    if (at != list.end())
        at->second = std::move(desc);
    else
        list.emplace_back(key, std::move(desc));
}

const AEDesc* Find(const std::vector<std::pair<AEKeyword, AEDesc>>& list, AEKeyword key)
{
    auto at = std::find_if(list.begin(), list.end(), [key](const auto& p) { return p.first == key; });
    return at == list.end() ? nullptr : &at->second;
}

OSErr GetFrom(const std::vector<std::pair<AEKeyword, AEDesc>>& list, AEKeyword key, DescType desired, AEDesc* result)
{
    const AEDesc* found = Find(list, key);
    if (!found)
        return errAEDescNotFound;
    return AECoerceDesc(found, desired, result);
}

std::vector<uint8_t> Bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

}

OSErr AECreateDesc(DescType type, const void* data, size_t size, AEDesc* result)
{
    if (!result || (size && !data))
        return paramErr;
    auto d = std::make_shared<AEDescData>();
    if (size)
        d->bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    result->descriptorType = type;
    result->dataHandle = std::move(d);
    return noErr;
}

OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result)
{
    if (!desc || !result)
        return paramErr;
    AEDesc copy { desc->descriptorType, nullptr };
    if (desc->dataHandle) {
        auto d = std::make_shared<AEDescData>(*desc->dataHandle);
        for (auto* list : { &d->parameters, &d->attributes })
            for (auto& entry : *list) {
                const AEDesc shared = entry.second;
                if (OSErr e = AEDuplicateDesc(&shared, &entry.second))
                    return e;
            }
        copy.dataHandle = std::move(d);
    }
    *result = std::move(copy);
    return noErr;
}

OSErr AEDisposeDesc(AEDesc* desc)
{
    if (desc)
        *desc = {};
    return noErr;
}

size_t AEGetDescDataSize(const AEDesc* desc)
{
    return desc && desc->dataHandle ? desc->dataHandle->bytes.size() : 0;
}

OSErr AEGetDescData(const AEDesc* desc, void* data, size_t maximum)
{
    if (!desc || (maximum && !data))
        return paramErr;
    const size_t n = std::min(maximum, AEGetDescDataSize(desc));
    if (n)
        std::memcpy(data, desc->dataHandle->bytes.data(), n);
    return noErr;
}

OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result)
{
    if (!desc || !result)
        return paramErr;
    if (toType == desc->descriptorType || toType == typeWildCard)
        return AEDuplicateDesc(desc, result);
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t>& bytes = desc->dataHandle ? desc->dataHandle->bytes : empty;
    if (desc->descriptorType == typeUnicodeText && toType == typeChar) {
        std::u16string text(bytes.size() / 2, u'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
        const std::string utf8 = Vireo::unistring(text).ToUTF8();
        return AECreateDesc(typeChar, utf8.data(), utf8.size(), result);
    }
    if (desc->descriptorType == typeChar && toType == typeUnicodeText) {
        const std::u16string text = Vireo::unistring::FromUTF8(std::string(bytes.begin(), bytes.end())).str();
        return AECreateDesc(typeUnicodeText, text.data(), text.size() * 2, result);
    }
    if (desc->descriptorType == typeSInt32 && toType == typeChar && bytes.size() == 4) {
        int32_t n = 0;
        std::memcpy(&n, bytes.data(), 4);
        const std::vector<uint8_t> text = Bytes(std::to_string(n));
        return AECreateDesc(typeChar, text.data(), text.size(), result);
    }
    return errAECoercionFail;
}

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target, int16_t returnID,
    int32_t transactionID, AppleEvent* result)
{
    (void)returnID, (void)transactionID;
    if (!result)
        return paramErr;
    auto d = std::make_shared<AEDescData>();
    d->eventClass = eventClass;
    d->eventID = eventID;
    if (target && target->descriptorType != typeNull)
        Put(d->attributes, keyAddressAttr, *target);
    result->descriptorType = typeAppleEvent;
    result->dataHandle = std::move(d);
    return noErr;
}

OSErr AEGetEventClassAndID(const AppleEvent* event, AEEventClass* eventClass, AEEventID* eventID)
{
    if (!IsEvent(event))
        return errAENotAppleEvent;
    if (eventClass)
        *eventClass = event->dataHandle->eventClass;
    if (eventID)
        *eventID = event->dataHandle->eventID;
    return noErr;
}

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword key, DescType type, const void* data, size_t size)
{
    AEDesc desc;
    if (OSErr e = AECreateDesc(type, data, size, &desc))
        return e;
    return AEPutParamDesc(event, key, &desc);
}

OSErr AEPutParamDesc(AppleEvent* event, AEKeyword key, const AEDesc* desc)
{
    if (!IsEvent(event))
        return errAENotAppleEvent;
    if (!desc)
        return paramErr;
    Put(event->dataHandle->parameters, key, *desc);
    return noErr;
}

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result)
{
    if (!IsEvent(event))
        return errAENotAppleEvent;
    return GetFrom(event->dataHandle->parameters, key, desiredType, result);
}

OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword key, DescType desiredType, DescType* actualType, void* data,
    size_t maximum, size_t* actualSize)
{
    AEDesc value;
    if (OSErr e = AEGetParamDesc(event, key, desiredType, &value))
        return e;
    if (actualType)
        *actualType = value.descriptorType;
    if (actualSize)
        *actualSize = AEGetDescDataSize(&value);
    return AEGetDescData(&value, data, maximum);
}

OSErr AEPutAttributeDesc(AppleEvent* event, AEKeyword key, const AEDesc* desc)
{
    if (!IsEvent(event))
        return errAENotAppleEvent;
    if (!desc)
        return paramErr;
    Put(event->dataHandle->attributes, key, *desc);
    return noErr;
}

OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result)
{
    if (!IsEvent(event))
        return errAENotAppleEvent;
    return GetFrom(event->dataHandle->attributes, key, desiredType, result);
}

OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode mode, AESendPriority priority, long timeOutTicks,
    const AEIdleProc& idle)
{
    (void)priority, (void)timeOutTicks, (void)idle;
    if (!IsEvent(event))
        return errAENotAppleEvent;
    AEDesc address;
    if (OSErr e = AEGetAttributeDesc(event, keyAddressAttr, typeKernelProcessID, &address))
        return e == errAEDescNotFound ? procNotFound : e;
    int32_t pid = 0;
    if (AEGetDescDataSize(&address) != sizeof pid)
        return procNotFound;
    AEGetDescData(&address, &pid, sizeof pid);
    AEEventHandler handler;
    {
        Registry& r = Processes();
        std::lock_guard<std::mutex> hold(r.lock);
        auto at = r.processes.find(pid);
        if (at == r.processes.end())
            return procNotFound;
        handler = at->second.handler;
    }
    AppleEvent answer;
    AECreateAppleEvent(FourCharCode("aevt"), FourCharCode("ansr"), nullptr, 0, 0, &answer);
    // The program sees its own copy, as one in another process would.
    AppleEvent delivered;
    AEDuplicateDesc(event, &delivered);
    const OSErr handled = handler ? handler(delivered, answer) : errAEEventNotHandled;
    if (handled) {
        const int32_t number = handled;
        AEPutParamPtr(&answer, keyErrorNumber, typeSInt32, &number, sizeof number);
    }
    if (reply)
        *reply = (mode & kAEWaitReply) == kAEWaitReply ? std::move(answer) : AppleEvent();
    return noErr;
}

int32_t AERegisterProcess(OSType signature, std::filesystem::path application, AEEventHandler handler)
{
    Registry& r = Processes();
    std::lock_guard<std::mutex> hold(r.lock);
    const int32_t pid = r.next++;
    r.processes[pid] = Process { { pid, signature, std::move(application), false }, std::move(handler) };
    return pid;
}

void AEUnregisterProcess(int32_t pid)
{
    Registry& r = Processes();
    std::lock_guard<std::mutex> hold(r.lock);
    r.processes.erase(pid);
}

std::vector<AERunningProcess> AERunningProcesses()
{
    Registry& r = Processes();
    std::lock_guard<std::mutex> hold(r.lock);
    std::vector<AERunningProcess> list;
    for (const auto& [pid, process] : r.processes)
        list.push_back(process.info);
    return list;
}

bool AESetFrontProcess(int32_t pid)
{
    Registry& r = Processes();
    std::lock_guard<std::mutex> hold(r.lock);
    if (!r.processes.count(pid))
        return false;
    for (auto& [id, process] : r.processes)
        process.info.front = id == pid;
    return true;
}
