#pragma once

#include "Carbon/AppleEvents.h"

#include <functional>

// Events addressed to the program itself, missed parameters, absolute
// positions and the comparison of descriptor values. Failures are thrown.
class UAppleEventsMgr {
public:
    static void Initialize();
    static void MakeSelfTargetAddr(AEDesc& out);
    static void MakeAppleEvent(AEEventClass eventClass, AEEventID eventID, AEDesc& out);
    static void SendAppleEventWithReply(const AEDesc& event, AEDesc& reply, bool record);
    static void CheckForMissedParams(const AEDesc& event);
    // -1 for "all "; 0 when nothing is selected; negative numbers count
    // from the end. Positions past count are the caller's to check.
    static int GetAbsolutePositionIndex(const AEDesc& keyData, int count);
    // The same, asking for the count only when the key needs it.
    static int GetAbsolutePositionIndex(const AEDesc& keyData, const std::function<int()>& count);

    static bool CompareDescriptors(const AEDesc& lhs, DescType comparisonOperator, const AEDesc& rhs);
    static bool CompareAsNumbers(const AEDesc& lhs, DescType comparisonOperator, const AEDesc& rhs);
    static bool CompareAsFloats(const AEDesc& lhs, DescType comparisonOperator, const AEDesc& rhs);
    static bool CompareAsDates(const AEDesc& lhs, DescType comparisonOperator, const AEDesc& rhs);
    static bool CompareAsIntegers(const AEDesc& lhs, DescType comparisonOperator, const AEDesc& rhs);
    static bool CompareAsStrings(const AEDesc& lhs, DescType comparisonOperator, const AEDesc& rhs);

    static AEAddressDesc sSelfTargetAddr;
    // A list of one "type" descriptor "****": any type will do.
    static AEDesc sAnyType;
};

constexpr DescType kAEOpLessThan = FourCharCode("<   ");
constexpr DescType kAEOpLessThanEquals = FourCharCode("<=  ");
constexpr DescType kAEOpGreaterThan = FourCharCode(">   ");
constexpr DescType kAEOpGreaterThanEquals = FourCharCode(">=  ");
constexpr DescType kAEOpEquals = FourCharCode("=   ");
constexpr DescType kAEOpBeginsWith = FourCharCode("bgwt");
constexpr DescType kAEOpContains = FourCharCode("cont");
constexpr DescType kAEOpEndsWith = FourCharCode("ends");

constexpr AESendMode kAEDontRecord = 0x1000;
