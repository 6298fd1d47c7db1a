/*
 * Creates, copies, converts and edits Apple event descriptors, and delivers events to handlers
 * within this program. A descriptor is a type with a shared handle to its data: plain assignment
 * shares that data, AEDuplicateDesc copies the whole tree. The calls ending in Ptr wrap their Desc
 * counterparts, and the keyed and indexed getters pass what they find through AECoerceDesc. AESend
 * looks up a handler by the event's address, either among the registered processes or among the
 * handlers installed for this program, and runs it on the caller's thread. Each of those two
 * tables has its own mutex, which is released before a handler is called.
 */
#include "Carbon/AppleEvents.h"

#include "AEDescData.h"

#include "Plinth/unistring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace {

// Registered programs get ids far above any real process's.
constexpr int32_t kFirstProcessID = 0x40000000;

// The info is handed out in copies by AERunningProcesses; the handler is used by AESend alone.
struct Process {
    AERunningProcess info;
    AEEventHandler handler;
};

// The lock covers the map and the counter together. The counter only goes up, so an id freed by
// AEUnregisterProcess is not given to the next program.
struct Registry {
    std::mutex lock;
    std::map<int32_t, Process> processes;
    int32_t next = kFirstProcessID;
};

// A local static is built on first use, and by one thread only, so registering works even during
// the start-up of other globals.
Registry& Processes()
{
    static Registry registry;
    return registry;
}

// The handle is tested along with the type because the callers go on to dereference it.
bool IsEvent(const AEDesc* desc)
{
    return desc && desc->descriptorType == typeAppleEvent && desc->dataHandle;
}

// Replaces the value under an existing key in place, so keys stay unique and entries keep their
// order, which the indexed calls rely on. The value stored shares its data with the descriptor
// passed in.
void Put(std::vector<std::pair<AEKeyword, AEDesc>>& list, AEKeyword key, AEDesc desc)
{
    auto at = std::find_if(list.begin(), list.end(), [key](const auto& p) { return p.first == key; });
    if (at != list.end())
        at->second = std::move(desc);
    else
        list.emplace_back(key, std::move(desc));
}

// The pointer leads into the list and holds only until the list changes.
const AEDesc* Find(const std::vector<std::pair<AEKeyword, AEDesc>>& list, AEKeyword key)
{
    auto at = std::find_if(list.begin(), list.end(), [key](const auto& p) { return p.first == key; });
    return at == list.end() ? nullptr : &at->second;
}

// A missing key gives errAEDescNotFound, whereas a value that can't be converted gives the
// coercion's own error.
OSErr GetFrom(const std::vector<std::pair<AEKeyword, AEDesc>>& list, AEKeyword key, DescType desired, AEDesc* result)
{
    const AEDesc* found = Find(list, key);
    if (!found)
        return errAEDescNotFound;
    return AECoerceDesc(found, desired, result);
}

}

// The bytes are copied, so the caller's buffer may go away afterwards. A null pointer is fine with
// size 0, and the result then still gets a handle, to empty data.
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

// Copying the data object alone would leave its children sharing handles with the original, so
// each child is then replaced by a duplicate of its own. After that an edit to one tree does not
// show in the other. The result is written last and stays as it was on failure.
OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result)
{
    if (!desc || !result)
        return paramErr;
    AEDesc copy { desc->descriptorType, nullptr };
    if (desc->dataHandle) {
        auto d = std::make_shared<AEDescData>(*desc->dataHandle);
        for (auto* list : { &d->parameters, &d->attributes })
            for (auto& entry : *list) {
                // The entry is both source and target of the call, so the source is held in a
                // descriptor of its own while the entry is overwritten.
                const AEDesc shared = entry.second;
                if (OSErr e = AEDuplicateDesc(&shared, &entry.second))
                    return e;
            }
        for (AEDesc& item : d->items) {
            const AEDesc shared = item;
            if (OSErr e = AEDuplicateDesc(&shared, &item))
                return e;
        }
        copy.dataHandle = std::move(d);
    }
    *result = std::move(copy);
    return noErr;
}

// Lets go of this descriptor's share of the data, which is freed with its last holder. A null
// pointer is accepted.
OSErr AEDisposeDesc(AEDesc* desc)
{
    if (desc)
        *desc = {};
    return noErr;
}

// Counts raw bytes only. A list made by AECreateList gives 0 however many items it has, because
// those are kept elsewhere in the data.
size_t AEGetDescDataSize(const AEDesc* desc)
{
    return desc && desc->dataHandle ? desc->dataHandle->bytes.size() : 0;
}

// Copies no more than fits and reports no error for the rest, so a caller who must have everything
// compares with the data size.
OSErr AEGetDescData(const AEDesc* desc, void* data, size_t maximum)
{
    if (!desc || (maximum && !data))
        return paramErr;
    const size_t n = std::min(maximum, AEGetDescDataSize(desc));
    if (n)
        std::memcpy(data, desc->dataHandle->bytes.data(), n);
    return noErr;
}

namespace {

// These types store their content in the same way, which is why AECoerceDesc can turn one into
// another by relabelling a copy.
bool IsRecordKind(DescType type)
{
    switch (type) {
    case typeAERecord:
    case typeObjectSpecifier:
    case typeInsertionLoc:
    case typeRangeDescriptor:
    case typeCompDescriptor:
    case typeLogicalDescriptor:
        return true;
    default:
        return false;
    }
}

bool IsCodeKind(DescType type)
{
    return type == typeType || type == typeEnumerated || type == typeAbsoluteOrdinal || type == typeProperty
        || type == typeKeyword;
}

bool IsUTF16Kind(DescType type) { return type == typeUnicodeText || type == typeUTF16ExternalRepresentation; }
// Both types are handled as UTF-8, so converting between them keeps the bytes unchanged.
bool IsUTF8Kind(DescType type) { return type == typeChar || type == typeUTF8Text; }

// A number read from a descriptor: exact for integers.
struct Number {
    // Tells which of the two fields holds the value. Integers stay out of the real field so that
    // large 64-bit values don't depend on the precision of long double.
    bool isFloat = false;
    int64_t integer = 0;
    long double real = 0;
    long double AsReal() const { return isFloat ? real : static_cast<long double>(integer); }
};

// The caller must have checked that the bytes are enough for T. Copying avoids any demand on their
// alignment.
template <typename T>
T Read(const std::vector<uint8_t>& bytes)
{
    T value {};
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::string Utf8Of(DescType type, const std::vector<uint8_t>& bytes)
{
    if (IsUTF8Kind(type))
        return std::string(bytes.begin(), bytes.end());
    // Two bytes make one unit, so an odd last byte is left out: five bytes give two units.
    std::u16string text(bytes.size() / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
    // Only the external form is expected to open with a byte-order mark. It is dropped so that it
    // doesn't end up in the text or stop a number from being read.
    if (type == typeUTF16ExternalRepresentation && !text.empty() && text.front() == u'\xFEFF')
        text.erase(0, 1);
    return Vireo::unistring(text).ToUTF8();
}

// Apart from spaces and tabs at the ends, the whole text must be a number: " 42 " gives the
// integer 42, "4.5" a real, "42x" nothing.
std::optional<Number> ParseNumber(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    text.erase(0, first);
    Number n;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, n.integer);
    // The integer form is tried first because it is exact. "4.5" stops at the dot and goes on to
    // the real form, as does an integer too large for 64 bits.
    if (ec == std::errc() && p == end)
        return n;
    double real = 0;
    auto [q, ec2] = std::from_chars(text.data(), end, real);
    // from_chars also accepts inf and nan, so these are turned away here.
    if (ec2 != std::errc() || q != end || !std::isfinite(real))
        return std::nullopt;
    n.isFloat = true;
    n.real = real;
    return n;
}

// Types with a fixed size must have exactly that size, which is the condition Read relies on.
// Anything else gives no number.
std::optional<Number> NumberOf(DescType type, const std::vector<uint8_t>& bytes)
{
    Number n;
    auto sized = [&](size_t size) { return bytes.size() == size; };
    switch (type) {
    case typeSInt16:
        if (!sized(2))
            return std::nullopt;
        n.integer = Read<int16_t>(bytes);
        return n;
    case typeSInt32:
        if (!sized(4))
            return std::nullopt;
        n.integer = Read<int32_t>(bytes);
        return n;
    case typeUInt32:
        if (!sized(4))
            return std::nullopt;
        // Widened as unsigned, so 0xFFFFFFFF becomes 4294967295 and not -1.
        n.integer = Read<uint32_t>(bytes);
        return n;
    case typeSInt64:
    case typeLongDateTime:
        if (!sized(8))
            return std::nullopt;
        n.integer = Read<int64_t>(bytes);
        return n;
    case typeBoolean:
        if (!sized(1))
            return std::nullopt;
        // Any byte other than zero counts as true.
        n.integer = bytes[0] != 0;
        return n;
    case typeTrue:
    case typeFalse:
        // The type itself is the value here, and the data is not looked at.
        n.integer = type == typeTrue;
        return n;
    case typeIEEE32BitFloatingPoint:
        if (!sized(4))
            return std::nullopt;
        n.isFloat = true;
        n.real = Read<float>(bytes);
        return n;
    case typeIEEE64BitFloatingPoint:
        if (!sized(8))
            return std::nullopt;
        n.isFloat = true;
        n.real = Read<double>(bytes);
        return n;
    case type128BitFloatingPoint:
        if (!sized(sizeof(long double)))
            return std::nullopt;
        n.isFloat = true;
        n.real = Read<long double>(bytes);
        return n;
    default:
        if (IsUTF8Kind(type) || IsUTF16Kind(type))
            return ParseNumber(Utf8Of(type, bytes));
        return std::nullopt;
    }
}

// Has to list the same types as the cases in NumberOf: AECoerceDesc asks here first, and a type
// known only there would not be reached. Text is left out, and AECoerceDesc admits it separately
// as a source.
bool IsNumberKind(DescType type)
{
    switch (type) {
    case typeSInt16:
    case typeSInt32:
    case typeUInt32:
    case typeSInt64:
    case typeLongDateTime:
    case typeBoolean:
    case typeTrue:
    case typeFalse:
    case typeIEEE32BitFloatingPoint:
    case typeIEEE64BitFloatingPoint:
    case type128BitFloatingPoint:
        return true;
    default:
        return false;
    }
}

std::string TextOfNumber(const Number& n)
{
    if (!n.isFloat)
        return std::to_string(n.integer);
    char buffer[64];
    // Gives the shortest text that identifies the double, so 2.5 becomes "2.5" and 3.0 becomes
    // "3".
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(n.real));
    return ec == std::errc() ? std::string(buffer, p) : std::string();
}

// An integer of the target's range from the number: reals are rounded.
std::optional<int64_t> IntegerIn(const Number& n, int64_t low, int64_t high)
{
    int64_t value = n.integer;
    if (n.isFloat) {
        // Checked before rounding, because llroundl gives no defined value for a real outside its
        // range. The half on either side lets in reals that may still round into range: for 16
        // bits, 32767.4 passes and becomes 32767.
        if (!std::isfinite(n.real) || n.real < static_cast<long double>(low) - 0.5L
            || n.real > static_cast<long double>(high) + 0.5L)
            return std::nullopt;
        // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        value = static_cast<int64_t>(std::llroundl(n.real));
    }
    // Checks plain integers, and also reals that rounded out of range: 32767.5 passes the first
    // test for 16 bits but becomes 32768 and is refused here.
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

OSErr MakeNumber(const Number& n, DescType toType, AEDesc* result)
{
    // The sample only carries the C++ type to store; its value is not used. A number outside the
    // limits is refused and not wrapped.
    auto integer = [&](auto sample, int64_t low, int64_t high) -> OSErr {
        std::optional<int64_t> v = IntegerIn(n, low, high);
        if (!v)
            return errAECoercionFail;
        decltype(sample) value = static_cast<decltype(sample)>(*v);
        return AECreateDesc(toType, &value, sizeof value, result);
    };
    switch (toType) {
    case typeSInt16:
        return integer(int16_t(), INT16_MIN, INT16_MAX);
    case typeSInt32:
        return integer(int32_t(), INT32_MIN, INT32_MAX);
    case typeUInt32:
        // The limits are given as 64-bit values, so -1 is refused and 4294967295 is accepted.
        return integer(uint32_t(), 0, UINT32_MAX);
    case typeSInt64:
    case typeLongDateTime:
        return integer(int64_t(), INT64_MIN, INT64_MAX);
    case typeBoolean: {
        // Only the integers 0 and 1 become Booleans. 2 is refused, and so is the real 1.0.
        if (n.isFloat || (n.integer != 0 && n.integer != 1))
            return errAECoercionFail;
        uint8_t value = n.integer != 0;
        return AECreateDesc(typeBoolean, &value, 1, result);
    }
    case typeIEEE32BitFloatingPoint: {
        float value = static_cast<float>(n.AsReal());
        return AECreateDesc(toType, &value, sizeof value, result);
    }
    case typeIEEE64BitFloatingPoint: {
        double value = static_cast<double>(n.AsReal());
        return AECreateDesc(toType, &value, sizeof value, result);
    }
    case type128BitFloatingPoint: {
        long double value = n.AsReal();
        return AECreateDesc(toType, &value, sizeof value, result);
    }
    default:
        return errAECoercionFail;
    }
}

// Targets other than the UTF-8 types receive two bytes for each UTF-16 unit, with no byte-order
// mark put in front here.
OSErr MakeText(const std::string& utf8, DescType toType, AEDesc* result)
{
    if (IsUTF8Kind(toType))
        return AECreateDesc(toType, utf8.data(), utf8.size(), result);
    const std::u16string text = Vireo::unistring::FromUTF8(utf8).str();
    return AECreateDesc(toType, text.data(), text.size() * 2, result);
}

}

// The branches are tried in order and the first that fits decides. A pair of types that none
// accepts gives errAECoercionFail, and the result is written only on success.
OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result)
{
    if (!desc || !result)
        return paramErr;
    const DescType from = desc->descriptorType;
    // Even without a conversion the caller gets a duplicate, so changing the result does not
    // change the source.
    if (toType == from || toType == typeWildCard)
        return AEDuplicateDesc(desc, result);
    // Any other value but null becomes a list with that value as its one item. Null matches no
    // later branch and is refused at the end.
    if (toType == typeAEList && from != typeNull) {
        AEDesc list;
        if (OSErr e = AECreateList(nullptr, 0, false, &list))
            return e;
        if (OSErr e = AEPutDesc(&list, 0, desc))
            return e;
        *result = std::move(list);
        return noErr;
    }
    // The copy is made first and only then relabelled, so the source keeps its type.
    if (IsRecordKind(from) && IsRecordKind(toType)) {
        if (OSErr e = AEDuplicateDesc(desc, result))
            return e;
        result->descriptorType = toType;
        return noErr;
    }
    // Declared outside the expression below because the reference may be bound to it for the rest
    // of the call.
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t>& bytes = desc->dataHandle ? desc->dataHandle->bytes : empty;
    const bool fromText = IsUTF8Kind(from) || IsUTF16Kind(from);
    const bool toText = IsUTF8Kind(toType) || IsUTF16Kind(toType);
    if (fromText && toText)
        return MakeText(Utf8Of(from, bytes), toType, result);
    if (IsCodeKind(from) && IsCodeKind(toType) && bytes.size() == 4)
        return AECreateDesc(toType, bytes.data(), 4, result);
    if ((IsNumberKind(from) || fromText) && IsNumberKind(toType)) {
        // These types stand for one fixed value each, so they can be read as numbers but not made
        // from one.
        if (toType == typeTrue || toType == typeFalse)
            return errAECoercionFail;
        std::optional<Number> n = NumberOf(from, bytes);
        return n ? MakeNumber(*n, toType, result) : errAECoercionFail;
    }
    if (IsNumberKind(from) && toText) {
        std::optional<Number> n = NumberOf(from, bytes);
        if (!n)
            return errAECoercionFail;
        // Truth values are written as words: a Boolean of 1 gives "true" and not "1".
        if (from == typeBoolean || from == typeTrue || from == typeFalse)
            return MakeText(n->integer ? "true" : "false", toType, result);
        return MakeText(TextOfNumber(*n), toType, result);
    }
    return errAECoercionFail;
}

OSErr AECoercePtr(DescType type, const void* data, size_t size, DescType toType, AEDesc* result)
{
    AEDesc desc;
    if (OSErr e = AECreateDesc(type, data, size, &desc))
        return e;
    return AECoerceDesc(&desc, toType, result);
}

namespace {

bool IsList(const AEDesc* desc)
{
    return desc && desc->descriptorType == typeAEList && desc->dataHandle;
}

// An event counts as keyed, so the record calls also work on its parameters.
bool IsKeyed(const AEDesc* desc)
{
    return desc && desc->dataHandle && (desc->descriptorType == typeAppleEvent || IsRecordKind(desc->descriptorType));
}

}

// True for events as well as records, and false for a record type that has no data.
bool AECheckIsRecord(const AEDesc* desc)
{
    return IsKeyed(desc);
}

// The factoring arguments are accepted and ignored. The result gets new, empty data, so other
// descriptors that shared its former data are not affected.
OSErr AECreateList(const void* factoring, size_t factoredSize, bool isRecord, AEDescList* result)
{
    (void)factoring, (void)factoredSize;
    if (!result)
        return paramErr;
    result->descriptorType = isRecord ? typeAERecord : typeAEList;
    result->dataHandle = std::make_shared<AEDescData>();
    return noErr;
}

// For an event this counts the parameters and leaves the attributes out.
OSErr AECountItems(const AEDescList* list, long* count)
{
    if (!count)
        return paramErr;
    if (IsList(list))
        *count = long(list->dataHandle->items.size());
    else if (IsKeyed(list))
        *count = long(list->dataHandle->parameters.size());
    else
        return errAEWrongDataType;
    return noErr;
}

// Positions start at 1. In a list of three, 1 to 3 replace an item, 0 and 4 append one, and any
// other index is refused.
OSErr AEPutDesc(AEDescList* list, long index, const AEDesc* desc)
{
    if (!desc)
        return paramErr;
    if (!IsList(list))
        return errAEWrongDataType;
    auto& items = list->dataHandle->items;
    // Copied before the list changes. This also allows a list to be put into itself: it then holds
    // a copy of its earlier state and not a handle to its own data, which would keep itself alive.
    AEDesc copy;
    if (OSErr e = AEDuplicateDesc(desc, &copy))
        return e;
    if (index == 0 || size_t(index) == items.size() + 1)
        items.push_back(std::move(copy));
    else if (index >= 1 && size_t(index) <= items.size())
        items[size_t(index) - 1] = std::move(copy);
    else
        return errAEIllegalIndex;
    return noErr;
}

OSErr AEPutPtr(AEDescList* list, long index, DescType type, const void* data, size_t size)
{
    AEDesc desc;
    if (OSErr e = AECreateDesc(type, data, size, &desc))
        return e;
    return AEPutDesc(list, index, &desc);
}

OSErr AEGetNthDesc(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, AEDesc* result)
{
    if (!result)
        return paramErr;
    if (IsList(list)) {
        const auto& items = list->dataHandle->items;
        if (index < 1 || size_t(index) > items.size())
            return errAEIllegalIndex;
        // List items have no key, so 0 is reported; the keyed branch reports the entry's own.
        if (keyword)
            *keyword = 0;
        return AECoerceDesc(&items[size_t(index) - 1], desiredType, result);
    }
    if (IsKeyed(list)) {
        const auto& items = list->dataHandle->parameters;
        if (index < 1 || size_t(index) > items.size())
            return errAEIllegalIndex;
        if (keyword)
            *keyword = items[size_t(index) - 1].first;
        return AECoerceDesc(&items[size_t(index) - 1].second, desiredType, result);
    }
    return errAEWrongDataType;
}

// The size reported is that of the whole converted value, even when less was copied. A ten-byte
// value with a maximum of 4 copies four bytes and reports 10, which tells the caller that it was
// cut.
OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, DescType* actualType,
    void* data, size_t maximum, size_t* actualSize)
{
    AEDesc value;
    if (OSErr e = AEGetNthDesc(list, index, desiredType, keyword, &value))
        return e;
    if (actualType)
        *actualType = value.descriptorType;
    if (actualSize)
        *actualSize = AEGetDescDataSize(&value);
    return AEGetDescData(&value, data, maximum);
}

// The entries behind the deleted one move up, so a loop that deletes several has to run from the
// last index to the first.
OSErr AEDeleteItem(AEDescList* list, long index)
{
    if (!IsList(list) && !IsKeyed(list))
        return errAEWrongDataType;
    if (IsList(list)) {
        auto& items = list->dataHandle->items;
        if (index < 1 || size_t(index) > items.size())
            return errAEIllegalIndex;
        items.erase(items.begin() + (index - 1));
        return noErr;
    }
    auto& items = list->dataHandle->parameters;
    if (index < 1 || size_t(index) > items.size())
        return errAEIllegalIndex;
    items.erase(items.begin() + (index - 1));
    return noErr;
}

// Stores a deep copy, unlike AEPutParamDesc. An entry with the same key is replaced in its place.
OSErr AEPutKeyDesc(AERecord* record, AEKeyword key, const AEDesc* desc)
{
    if (!desc)
        return paramErr;
    if (!IsKeyed(record))
        return errAEWrongDataType;
    AEDesc copy;
    if (OSErr e = AEDuplicateDesc(desc, &copy))
        return e;
    Put(record->dataHandle->parameters, key, std::move(copy));
    return noErr;
}

OSErr AEPutKeyPtr(AERecord* record, AEKeyword key, DescType type, const void* data, size_t size)
{
    AEDesc desc;
    if (OSErr e = AECreateDesc(type, data, size, &desc))
        return e;
    return AEPutKeyDesc(record, key, &desc);
}

// Works on an event's parameters too but does not mark them as read; only AEGetParamDesc does
// that.
OSErr AEGetKeyDesc(const AERecord* record, AEKeyword key, DescType desiredType, AEDesc* result)
{
    if (!result)
        return paramErr;
    if (!IsKeyed(record))
        return errAEWrongDataType;
    return GetFrom(record->dataHandle->parameters, key, desiredType, result);
}

OSErr AEGetKeyPtr(const AERecord* record, AEKeyword key, DescType desiredType, DescType* actualType, void* data,
    size_t maximum, size_t* actualSize)
{
    AEDesc value;
    if (OSErr e = AEGetKeyDesc(record, key, desiredType, &value))
        return e;
    if (actualType)
        *actualType = value.descriptorType;
    if (actualSize)
        *actualSize = AEGetDescDataSize(&value);
    return AEGetDescData(&value, data, maximum);
}

OSErr AEDeleteKeyDesc(AERecord* record, AEKeyword key)
{
    if (!IsKeyed(record))
        return errAEWrongDataType;
    auto& items = record->dataHandle->parameters;
    auto at = std::find_if(items.begin(), items.end(), [key](const auto& p) { return p.first == key; });
    if (at == items.end())
        return errAEDescNotFound;
    items.erase(at);
    return noErr;
}

// The return and transaction ids are not stored. With no target, or one of null type, the event
// has no address attribute: that suits a reply, while AESend answers such an event with
// procNotFound.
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

// Either output pointer may be null when only the other value is wanted.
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

// The stored parameter shares its data with the caller's descriptor; only the descriptor itself is
// copied.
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
    // The key is marked before the conversion, so a parameter requested in an unsuitable type
    // still counts as read. The event is const, but the marks sit in the data behind its handle.
    // MissedKeywords uses them.
    if (Find(event->dataHandle->parameters, key))
        event->dataHandle->read.insert(key);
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

namespace {

// Collects the keys of parameters that were neither read nor declared optional. With parameters A,
// B and C, where A was read and C is optional, the list holds B. When nothing was missed the
// answer is errAEDescNotFound, which is thus the good outcome for a handler that checks.
OSErr MissedKeywords(const AEDescData& event, DescType desiredType, AEDesc* result)
{
    std::set<AEKeyword> optional;
    if (const AEDesc* optk = Find(event.attributes, keyOptionalKeywordAttr); optk && IsList(optk))
        for (const AEDesc& item : optk->dataHandle->items)
            if (AEGetDescDataSize(&item) == sizeof(AEKeyword)) {
                // Items that are not exactly the size of a keyword are passed over, so the copy
                // fills the key completely.
                AEKeyword key = 0;
                AEGetDescData(&item, &key, sizeof key);
                optional.insert(key);
            }
    AEDesc missed;
    AECreateList(nullptr, 0, false, &missed);
    for (const auto& [key, value] : event.parameters)
        if (!event.read.count(key) && !optional.count(key))
            AEPutPtr(&missed, 0, typeKeyword, &key, sizeof key);
    if (missed.dataHandle->items.empty())
        return errAEDescNotFound;
    return AECoerceDesc(&missed, desiredType, result);
}

}

OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result)
{
    if (!IsEvent(event))
        return errAENotAppleEvent;
    // This attribute is worked out on each request and not looked up, so the answer changes as the
    // handler reads more parameters.
    if (key == keyMissedKeywordAttr)
        return MissedKeywords(*event->dataHandle, desiredType, result);
    return GetFrom(event->dataHandle->attributes, key, desiredType, result);
}

// Runs the target's handler before returning. The result only tells whether the event could be
// addressed; an error from the handler goes into the reply under keyErrorNumber. Priority,
// time-out and idle procedure have no effect.
OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode mode, AESendPriority priority, long timeOutTicks,
    const AEIdleProc& idle)
{
    (void)priority, (void)timeOutTicks, (void)idle;
    if (!IsEvent(event))
        return errAENotAppleEvent;
    AEDesc address;
    if (OSErr e = AEGetAttributeDesc(event, keyAddressAttr, typeWildCard, &address))
        return e == errAEDescNotFound ? procNotFound : e;
    AEEventHandler handler;
    if (address.descriptorType == typeProcessSerialNumber) {
        uint32_t psn[2] {};
        // The size is checked first because AEGetDescData would accept shorter data and leave the
        // rest of the array at zero.
        if (AEGetDescDataSize(&address) != sizeof psn)
            return procNotFound;
        AEGetDescData(&address, psn, sizeof psn);
        // Of this kind of address only the one that means the current process is known. Other
        // programs are reached by process id.
        if (psn[0] != 0 || psn[1] != kCurrentProcess)
            return procNotFound;
        handler = AEDispatchInstalledHandler;
    } else {
        int32_t pid = 0;
        if (address.descriptorType != typeKernelProcessID || AEGetDescDataSize(&address) != sizeof pid)
            return procNotFound;
        AEGetDescData(&address, &pid, sizeof pid);
        Registry& r = Processes();
        // The handler is copied out under the lock, which ends with this block. A handler may
        // itself send events or change the registry, and a std::mutex that was still held would
        // block it.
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
    // The duplicate brings along the marks of parameters the sender has looked at. Left in place,
    // they would hide parameters that the handler missed.
    delivered.dataHandle->read.clear();
    const OSErr handled = handler ? handler(delivered, answer) : errAEEventNotHandled;
    if (handled) {
        const int32_t number = handled;
        AEPutParamPtr(&answer, keyErrorNumber, typeSInt32, &number, sizeof number);
    }
    // The mode is masked and compared with the full constant, so other flags don't matter. A
    // caller that didn't ask to wait gets an empty event.
    if (reply)
        *reply = (mode & kAEWaitReply) == kAEWaitReply ? std::move(answer) : AppleEvent();
    return noErr;
}

// The id returned is what a sender puts in a typeKernelProcessID address and what
// AEUnregisterProcess expects.
int32_t AERegisterProcess(OSType signature, std::filesystem::path application, AEEventHandler handler)
{
    Registry& r = Processes();
    std::lock_guard<std::mutex> hold(r.lock);
    const int32_t pid = r.next++;
    r.processes[pid] = Process { { pid, signature, std::move(application), false }, std::move(handler) };
    return pid;
}

// An unknown id is ignored. A send that has already copied the handler can still run it after this
// returns.
void AEUnregisterProcess(int32_t pid)
{
    Registry& r = Processes();
    std::lock_guard<std::mutex> hold(r.lock);
    r.processes.erase(pid);
}

// Gives copies taken at one moment, ordered by id and so by registration. Later changes to the
// registry don't show in them.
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
    // Tested before anything is changed, so an unknown id leaves the present front program in
    // place.
    if (!r.processes.count(pid))
        return false;
    // Visits each entry, setting the flag on one and clearing it on the others, so at most one
    // program is in front.
    for (auto& [id, process] : r.processes)
        process.info.front = id == pid;
    return true;
}

namespace {

// Found by the exact pair of class and id; there is no entry that stands for several events.
struct HandlerTable {
    std::mutex lock;
    std::map<std::pair<AEEventClass, AEEventID>, AEEventHandler> handlers;
};

HandlerTable& Handlers()
{
    static HandlerTable table;
    return table;
}

}

// A later handler for the same pair replaces the earlier one. Empty handlers are refused here, so
// the dispatcher can call what it finds without testing it.
OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandler handler)
{
    if (!handler)
        return paramErr;
    HandlerTable& t = Handlers();
    std::lock_guard<std::mutex> hold(t.lock);
    t.handlers[{ eventClass, eventID }] = std::move(handler);
    return noErr;
}

// Reports errAEEventNotHandled when nothing was installed for the pair.
OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID)
{
    HandlerTable& t = Handlers();
    std::lock_guard<std::mutex> hold(t.lock);
    return t.handlers.erase({ eventClass, eventID }) ? noErr : errAEEventNotHandled;
}

// Has the shape of a handler itself, and AESend uses it as one for events addressed to the current
// process.
OSErr AEDispatchInstalledHandler(const AppleEvent& event, AppleEvent& reply)
{
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    if (OSErr e = AEGetEventClassAndID(&event, &eventClass, &eventID))
        return e;
    AEEventHandler handler;
    {
        HandlerTable& t = Handlers();
        std::lock_guard<std::mutex> hold(t.lock);
        auto at = t.handlers.find({ eventClass, eventID });
        if (at == t.handlers.end())
            return errAEEventNotHandled;
        // A copy, so the handler stays valid even if it is removed or replaced while it runs.
        handler = at->second;
    }
    // Handlers may send events to this program again: the table is not
    // held while one runs.
    return handler(event, reply);
}

namespace {

AEInteractAllowed gInteractionAllowed = kAEInteractWithLocal;

}

// Withdrawing permission falls back to kAEInteractWithSelf, whichever level was named in the call.
OSErr AESetInteractionAllowed(AEInteractAllowed level, bool allowed)
{
    gInteractionAllowed = allowed ? level : kAEInteractWithSelf;
    return noErr;
}

AEInteractAllowed AEGetInteractionAllowed()
{
    return gInteractionAllowed;
}

OSErr AEInteractWithUser(long timeOutTicks, NMRec* request, const AEIdleProc& idle)
{
    (void)timeOutTicks, (void)request, (void)idle;
    return noErr;
}
