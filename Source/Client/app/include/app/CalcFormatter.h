#pragma once

#include "cocoa/BridgeFormatter.h"
#include "cocoa/TNXBridgeFormatter.h"

// Calculation formulas (tooltips) checked against the front window's file;
// an invalid one shows its alert and is refused.
class CalcFormatter : public BridgeFormatter {
public:
    bool GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::unistring* message) override;
    bool GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::Error* error) override;
    bool GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::unistring* message,
        Vireo::Error* error);
};

// The Cocoa formatter of tooltip formula fields.
class TNXTooltipFormatter : public TNXBridgeFormatter {
    NS_DECLARE_CLASS(TNXTooltipFormatter)
public:
    TNXTooltipFormatter();
};
