/*
 * Holds property types that need more than plain storage: a repetition count that tracks its
 * extremes, a colour packed into an integer, an image, tab stops in ruler units and a calculation
 * validator model. Several gather values from many selected objects, where the first value is
 * stored and a differing one marks the property mixed.
 */
#include "layoutmode/PropTypes.h"

#include "layoutmode/RulerUnits.h"
#include "docwindow/TNDocWindow.h"

#include <algorithm>

void PropFieldRepetitionsMax::PrepareForUpdate()
{
    PropShort::PrepareForUpdate();
    // Starts at the top of the range so that the first value added replaces it.
    mSmallestValue = std::numeric_limits<int16_t>::max();
}

void PropFieldRepetitionsMax::AddValueShort(int16_t value)
{
    // Done before the early return so the first value counts too. Adding 5, 3 and 9 gives smallest
    // 3, mValue 9 and mixed.
    mSmallestValue = std::min(mSmallestValue, value);
    if (GetFirstAdd()) {
        Add(PropValueKind::kShort, &value);
        return;
    }
    if (value != mValue) {
        MarkMixed();
        mValue = std::max(mValue, value);
    }
}

uint32_t PropOldColor::ColorRefOf(const Vireo::TNStyle::Color& c)
{
    // Clamps, then truncates: 0.5 gives 127.
    auto channel = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255); };
    return channel(c.red) | channel(c.green) << 8 | channel(c.blue) << 16;
}

Vireo::TNStyle::Color PropOldColor::ColorOf(uint32_t ref)
{
    Vireo::TNStyle::Color c;
    c.red = float(ref & 0xFF) / 255;
    c.green = float((ref >> 8) & 0xFF) / 255;
    c.blue = float((ref >> 16) & 0xFF) / 255;
    // The packed form has no alpha, so colours come back opaque.
    c.alpha = 1;
    return c;
}

const Vireo::TNStyle::Color& PropOldColor::GetValueColor() const
{
    // The reference points at a member that the next call overwrites.
    mColor = ColorOf(mValue);
    return mColor;
}

void PropOldColor::SetValueColor(const Vireo::TNStyle::Color& value, bool notifyOnly)
{
    SetValueUInt(ColorRefOf(value), notifyOnly);
}

void PropOldColor::AddValueColor(const Vireo::TNStyle::Color& value) { AddValueUInt(ColorRefOf(value)); }

void PropImage::AddValueImage(const PropImageData& value)
{
    if (GetFirstAdd()) {
        Add(PropValueKind::kImage, &value);
        return;
    }
    if (RawMixed() || value == mValue)
        return;
    // A mixed image shows none of the values, and later ones are ignored.
    mValue.image = Vireo::TNStyle::Image();
    MarkMixed();
}

void PropTabInfo::AddValueTabInfo(const PropTabVector& pointsValue)
{
    PropTabVector tabs = pointsValue;
    const int16_t units = mWindow.GetRulerUnits();
    // Positions arrive in points and are kept in the window's current ruler units;
    // ConvertUnitsToValue is the inverse.
    for (Vireo::ParagraphStyle::TabInfo& tab : tabs)
        tab.position = PixelsToUnits(mWindow, tab.position, units, false);
    Add(PropValueKind::kTabInfo, &tabs);
}

PropTabVector PropTabInfo::ConvertUnitsToValue(const PropTabVector& tabs, const TNDocWindow& window)
{
    PropTabVector points = tabs;
    const int16_t units = window.GetRulerUnits();
    for (Vireo::ParagraphStyle::TabInfo& tab : points)
        tab.position = UnitsToPixels(window, tab.position, units, false);
    return points;
}

PropCalcValidatorModel::PropCalcValidatorModel(Key key, const PropFormatter* formatter) : Prop(key, formatter)
{
    mModel.tableKey = Vireo::KUnknown;
    mModel.resultType = 1;
    mModel.options = 17;
}

void PropCalcValidatorModel::SetFileUser(const Vireo::TNFileUser* fileUser)
{
    mModel.fileUser = fileUser;
    Notify();
}
