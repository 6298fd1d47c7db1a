/*
 * Lets status controls read and change the formatting of a selection without knowing the window
 * behind it. Getters and setters come mostly in pairs, with separate questions that tell whether a
 * control may be used. One receiver type is told of changes and then reads the values again from
 * here.
 */
#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TNStyle.h"

#include <cstdint>

class IFormattingStatusModelReceiver;

// The formatting of a window's selection as its status controls read it.
class IFormattingStatusModel {
public:
    // 0 none or mixed, 1 left, 2 centre, 3 right, 4 full.
    using statusTextJustification = int32_t;

    virtual ~IFormattingStatusModel() = default;
    // Answers whether the receiver was taken, so the result has to be checked before relying on
    // updates.
    virtual bool Attach(IFormattingStatusModelReceiver* receiver) = 0;
    virtual bool Detach(IFormattingStatusModelReceiver* receiver) = 0;
    virtual bool GetAllowModifyFontFormat() const = 0;
    virtual Vireo::unistring GetCurrentFont() const = 0;
    // The size is text, and neither font nor size has a setter in this interface.
    virtual Vireo::unistring GetCurrentSize() const = 0;
    virtual bool GetStylePlain() const = 0;
    virtual void SetStylePlain(bool on) = 0;
    virtual bool GetStyleHighlight() const = 0;
    virtual void SetStyleHighlight(bool on) = 0;
    virtual bool GetStyleBold() const = 0;
    virtual void SetStyleBold(bool on) = 0;
    virtual bool GetStyleItalic() const = 0;
    virtual void SetStyleItalic(bool on) = 0;
    virtual bool GetStyleUnderline() const = 0;
    virtual void SetStyleUnderline(bool on) = 0;
    // The type is a plain integer alias, so the compiler accepts numbers outside 0 to 4.
    virtual statusTextJustification GetJustification() const = 0;
    virtual void SetJustification(statusTextJustification value) = 0;
    virtual Vireo::TNStyle::Color GetTextColor() const = 0;
    virtual void SetTextColor(Vireo::TNStyle::Color color) = 0;
    // Visibility is separate from permission: shape controls can be shown while the next two
    // answers keep them disabled.
    virtual bool GetShapeFormatVisible() const = 0;
    virtual bool GetAllowModifyShapeFormat() const = 0;
    virtual bool GetAllowModifyLineAndEffect() const = 0;
    virtual Vireo::unistring GetStrokeWidth() const = 0;
    // The numeric form of the width, matching the type SetStrokeWidth takes; GetStrokeWidth gives
    // text.
    virtual double GetStrokeWidthNum() const = 0;
    virtual void SetStrokeWidth(double width) = 0;
    virtual Vireo::TNStyle::Color GetStrokeColor() const = 0;
    virtual void SetStrokeColor(Vireo::TNStyle::Color color) = 0;
    virtual Vireo::unistring GetStrokeStyleString() const = 0;
    virtual int32_t GetStrokeStyle() const = 0;
    virtual void SetStrokeStyle(int32_t style) = 0;
    virtual Vireo::TNStyle::Color GetFillColor() const = 0;
    virtual void SetFillColor(Vireo::TNStyle::Color color) = 0;
};
