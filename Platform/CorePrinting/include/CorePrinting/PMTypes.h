#pragma once

#include <cstdint>

using OSStatus = int32_t;

constexpr OSStatus kPMNoError = 0;
constexpr OSStatus kPMGeneralError = -30870;
constexpr OSStatus kPMInvalidParameter = -50;

using PMOrientation = uint16_t;
constexpr PMOrientation kPMPortrait = 1;
constexpr PMOrientation kPMLandscape = 2;
constexpr PMOrientation kPMReversePortrait = 3;
constexpr PMOrientation kPMReverseLandscape = 4;

using PMDestinationType = uint16_t;
constexpr PMDestinationType kPMDestinationPrinter = 1;
constexpr PMDestinationType kPMDestinationFile = 2;
constexpr PMDestinationType kPMDestinationFax = 3;
constexpr PMDestinationType kPMDestinationPreview = 4;
constexpr PMDestinationType kPMDestinationProcessPDF = 5;

// The last page of a range without an end.
constexpr uint32_t kPMPrintAllPages = 0x7FFFFFFF;

// A rectangle in points, edges as the printing system gives them.
struct PMRect {
    double top = 0, left = 0, bottom = 0, right = 0;
};
