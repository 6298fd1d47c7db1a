/*
 * Makes and sends Apple events addressed to this process, turns position keys into indexes, and
 * compares descriptors for tests in scripts. Initialize fills the two shared descriptors, though
 * MakeAppleEvent can do without the stored address. CompareDescriptors chooses between numbers and
 * strings by operator and left type; CompareAsNumbers then picks floats, dates or integers by the
 * types of both sides. Failed calls of the Apple Event Manager are thrown as OSErr codes.
 */
#include "scripting/UAppleEventsMgr.h"

#include "framework/CocoaAssists.h"
#include "AEThrow.h"
#include "scripting/UExtractFromAEDesc.h"
#include "text/SpellChecker.h"

#include <cstring>
#include <random>

AEAddressDesc UAppleEventsMgr::sSelfTargetAddr;
// A list with one item, the wildcard type; null until Initialize has run.
AEDesc UAppleEventsMgr::sAnyType;

namespace {

constexpr DescType kOrdinalAll = FourCharCode("all ");
constexpr DescType kOrdinalFirst = FourCharCode("firs");
constexpr DescType kOrdinalLast = FourCharCode("last");
constexpr DescType kOrdinalMiddle = FourCharCode("midd");
constexpr DescType kOrdinalAny = FourCharCode("any ");

template <typename T>
bool Relation(T lhs, DescType op, T rhs)
{
    switch (op) {
    case kAEOpLessThan:
        return lhs < rhs;
    case kAEOpLessThanEquals:
        return lhs <= rhs;
    case kAEOpGreaterThan:
        return lhs > rhs;
    case kAEOpGreaterThanEquals:
        return lhs >= rhs;
    case kAEOpEquals:
        return lhs == rhs;
    // The text operators, such as contains, have no meaning for numbers and give false.
    default:
        return false;
    }
}

template <typename T>
T ReadAs(const AEDesc& desc, DescType type)
{
    T value {};
    UExtractFromAEDesc::TheData(desc, type, &value, sizeof value);
    return value;
}

bool IsRealType(DescType t)
{
    return t == typeIEEE64BitFloatingPoint || t == type128BitFloatingPoint || t == typeIEEE32BitFloatingPoint;
}

// The descriptor's text in the 8-bit form the comparison works on.
std::string EightBitText(const AEDesc& desc)
{
    // Holds a Pascal string: the length in p[0], then at most 255 bytes of text.
    unsigned char p[256];
    UExtractFromAEDesc::ThePString(desc, p, sizeof p);
    // TEXT is UTF-8 here; the comparison sees Mac Roman.
    std::string roman = SpellChecker::ToMacRoman(Vireo::unistring::FromUTF8(
        std::string_view(reinterpret_cast<const char*>(p + 1), p[0])));
    // Keeps the result within the length a Pascal string can have.
    if (roman.size() > 255)
        roman.resize(255);
    return roman;
}

// Compares b with as many bytes of a, starting at the offset. The caller must make sure that at +
// b.size() does not pass the end of a.
bool SameText(const std::string& a, size_t at, const std::string& b)
{
    return SystemIdenticalText(reinterpret_cast<const uint8_t*>(a.data() + at),
               reinterpret_cast<const uint8_t*>(b.data()), int32_t(b.size()), int32_t(b.size()))
        == 0;
}

}

void UAppleEventsMgr::Initialize()
{
    MakeSelfTargetAddr(sSelfTargetAddr);
    AEDesc list;
    ThrowIfOSErr(AECreateList(nullptr, 0, false, &list));
    const DescType any = typeWildCard;
    ThrowIfOSErr(AEPutPtr(&list, 0, typeType, &any, sizeof any));
    // Stored only once the list is complete, so a throw above leaves the old value in place.
    sAnyType = std::move(list);
}

void UAppleEventsMgr::MakeSelfTargetAddr(AEDesc& out)
{
    const uint32_t psn[2] = { 0, kCurrentProcess };
    ThrowIfOSErr(AECreateDesc(typeProcessSerialNumber, psn, sizeof psn, &out));
}

void UAppleEventsMgr::MakeAppleEvent(AEEventClass eventClass, AEEventID eventID, AEDesc& out)
{
    AEAddressDesc self;
    // Covers a call made before Initialize.
    if (sSelfTargetAddr.descriptorType == typeNull)
        MakeSelfTargetAddr(self);
    else
        self = sSelfTargetAddr;
    constexpr int16_t kAutoGenerateReturnID = -1;
    constexpr int32_t kAnyTransactionID = 0;
    ThrowIfOSErr(AECreateAppleEvent(eventClass, eventID, &self, kAutoGenerateReturnID, kAnyTransactionID, &out));
}

void UAppleEventsMgr::SendAppleEventWithReply(const AEDesc& event, AEDesc& reply, bool record)
{
    constexpr long kAEDefaultTimeout = -1;
    // An event is recordable unless kAEDontRecord is set, so that bit is added when record is
    // false. The call waits for the reply in both cases.
    const AESendMode mode = record ? kAEWaitReply : (kAEWaitReply | kAEDontRecord);
    ThrowIfOSErr(AESend(&event, &reply, mode, kAENormalPriority, kAEDefaultTimeout, {}));
}

void UAppleEventsMgr::CheckForMissedParams(const AEDesc& event)
{
    AEDesc missed;
    OSErr e = AEGetAttributeDesc(&event, keyMissedKeywordAttr, typeWildCard, &missed);
    // No missed keyword means the handler has read every required parameter. If the attribute is
    // found, e is 0 and errAEParamMissed is thrown instead.
    if (e == errAEDescNotFound)
        return;
    ThrowOSErr(e ? e : errAEParamMissed);
}

int UAppleEventsMgr::GetAbsolutePositionIndex(const AEDesc& keyData, int count)
{
    return GetAbsolutePositionIndex(keyData, [count] { return count; });
}

// Returns a position counted from 1, -1 for all elements, or 0 when there is none. The count comes
// from a function because it may be costly; it is called only for last, middle, any and negative
// numbers.
int UAppleEventsMgr::GetAbsolutePositionIndex(const AEDesc& keyData, const std::function<int()>& countOf)
{
    if (keyData.descriptorType == typeAbsoluteOrdinal) {
        DescType ordinal = 0;
        ThrowIfOSErr(::AEGetDescData(&keyData, &ordinal, sizeof ordinal));
        switch (ordinal) {
        case kOrdinalAll:
            return -1;
        case kOrdinalFirst:
            return 1;
        case kOrdinalLast:
            return countOf();
        case kOrdinalMiddle:
            // Rounds to the lower middle: 5 elements give 3, 4 give 2, and none gives 0.
            return (countOf() + 1) / 2;
        case kOrdinalAny: {
            const int count = countOf();
            // The distribution below needs a range with 1 not above count, so an empty container
            // leaves early.
            if (count <= 0)
                return 0;
            static std::mt19937 random { std::random_device {}() };
            return std::uniform_int_distribution<int>(1, count)(random);
        }
        default:
            return 0;
        }
    }
    const int32_t n = ReadAs<int32_t>(keyData, typeSInt32);
    // Not checked against the count, so the caller must handle 0 and positions past the end.
    if (n >= 0)
        return n;
    // Negative numbers count from the end: with 5 elements, -1 gives 5 and -5 gives 1, while -6
    // gives 0 and throws.
    const int position = countOf() + n + 1;
    if (position < 1)
        ThrowOSErr(errAENoSuchObject);
    return position;
}

bool UAppleEventsMgr::CompareDescriptors(const AEDesc& lhs, DescType op, const AEDesc& rhs)
{
    switch (op) {
    case kAEOpLessThan:
    case kAEOpLessThanEquals:
    case kAEOpGreaterThan:
    case kAEOpGreaterThanEquals:
        // Ordering is always numeric, so text operands are coerced to numbers too.
        return CompareAsNumbers(lhs, op, rhs);
    case kAEOpEquals:
        // The left side alone decides how equality is tested: the integer 5 against the text "5"
        // is compared as numbers, but with the sides swapped as strings.
        switch (lhs.descriptorType) {
        case typeBoolean:
        case typeTrue:
        case typeFalse:
            return ReadAs<uint8_t>(lhs, typeBoolean) == ReadAs<uint8_t>(rhs, typeBoolean);
        case FourCharCode("comp"):
        case FourCharCode("doub"):
        case FourCharCode("ldbl"):
        case FourCharCode("ldt "):
        case FourCharCode("long"):
        case FourCharCode("magn"):
        case FourCharCode("shor"):
        case FourCharCode("sing"):
            return CompareAsNumbers(lhs, op, rhs);
        default:
            return CompareAsStrings(lhs, op, rhs);
        }
    case kAEOpBeginsWith:
    case kAEOpContains:
    case kAEOpEndsWith:
        return CompareAsStrings(lhs, op, rhs);
    default:
        ThrowOSErr(errAEEventNotHandled);
    }
}

bool UAppleEventsMgr::CompareAsNumbers(const AEDesc& lhs, DescType op, const AEDesc& rhs)
{
    // One real side is enough. Read as integers, 2 and 2.5 could lose the fraction that tells them
    // apart. Reals are also tested before dates, so a date against a real is compared as floats.
    if (IsRealType(lhs.descriptorType) || IsRealType(rhs.descriptorType))
        return CompareAsFloats(lhs, op, rhs);
    if (lhs.descriptorType == typeLongDateTime || rhs.descriptorType == typeLongDateTime)
        return CompareAsDates(lhs, op, rhs);
    return CompareAsIntegers(lhs, op, rhs);
}

bool UAppleEventsMgr::CompareAsFloats(const AEDesc& lhs, DescType op, const AEDesc& rhs)
{
    return Relation(ReadAs<double>(lhs, typeIEEE64BitFloatingPoint), op, ReadAs<double>(rhs, typeIEEE64BitFloatingPoint));
}

bool UAppleEventsMgr::CompareAsDates(const AEDesc& lhs, DescType op, const AEDesc& rhs)
{
    return Relation(ReadAs<int64_t>(lhs, typeLongDateTime), op, ReadAs<int64_t>(rhs, typeLongDateTime));
}

bool UAppleEventsMgr::CompareAsIntegers(const AEDesc& lhs, DescType op, const AEDesc& rhs)
{
    return Relation(ReadAs<int64_t>(lhs, typeSInt64), op, ReadAs<int64_t>(rhs, typeSInt64));
}

bool UAppleEventsMgr::CompareAsStrings(const AEDesc& lhs, DescType op, const AEDesc& rhs)
{
    const std::string left = EightBitText(lhs), right = EightBitText(rhs);
    // A shorter left side can neither equal nor contain the right one. This also keeps the
    // subtraction for kAEOpEndsWith from wrapping below zero and keeps SameText inside the left
    // text.
    if (left.size() < right.size())
        return false;
    switch (op) {
    case kAEOpEquals:
        return SystemIdenticalText(reinterpret_cast<const uint8_t*>(left.data()),
                   reinterpret_cast<const uint8_t*>(right.data()), int32_t(left.size()), int32_t(right.size()))
            == 0;
    case kAEOpBeginsWith:
        return SameText(left, 0, right);
    case kAEOpEndsWith:
        return SameText(left, left.size() - right.size(), right);
    case kAEOpContains:
        // Tries each offset where the right text still fits: for "banana" and "nan" these are 0 to
        // 3, with the match at 2.
        for (size_t at = 0; at + right.size() <= left.size(); ++at)
            if (SameText(left, at, right))
                return true;
        return false;
    default:
        return false;
    }
}
