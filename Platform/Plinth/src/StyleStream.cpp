/*
 * Writes and reads character and paragraph styles as a fixed sequence of fields with no tags, so
 * Read must take them in the order and widths that Write uses. Read is also given the form number
 * of the data: form 1 has other character mask bits, and its paragraph styles end after the tabs.
 * When Read returns false the object may already be partly overwritten.
 */
#include "Plinth/CharacterStyle.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/SwapIStream.h"
#include "Plinth/SwapOStream.h"

namespace Vireo {

namespace {

// More tab stops than any paragraph has: a damaged count.
constexpr uint16_t kMaxTabs = 256;

// Form 1 masks were 1 size, 2 face, 4 colour, 8 font.
uint16_t MaskOfForm1(uint32_t old)
{
    using M = BaseCharacterStyle::Mask;
    // An old mask of 5, for example, becomes kMaskSize | kMaskColor. Bits above 8 are dropped.
    uint16_t mask = 0;
    if (old & 1) mask |= M::kMaskSize;
    if (old & 2) mask |= M::kMaskFace;
    if (old & 4) mask |= M::kMaskColor;
    if (old & 8) mask |= M::kMaskFont;
    return mask;
}

}

void CharacterStyle::Write(SwapOStream& out) const
{
    out.PutFloat(size);
    out.PutUInt16(face);
    out.PutUInt32(color);
    out.PutUInt16(font);
    out.PutUInt32(mask);
}

bool CharacterStyle::Read(SwapIStream& in, uint16_t form)
{
    size = in.GetFloat();
    face = in.GetUInt16();
    color = in.GetUInt32();
    font = in.GetUInt16();
    const uint32_t stored = in.GetUInt32();
    // The mask takes 32 bits in the stream in either form. Bits outside kMaskAll are cleared, not
    // treated as damage.
    mask = form == 1 ? MaskOfForm1(stored) : uint16_t(stored & kMaskAll);
    return !in.Failed();
}

void ParagraphStyle::Write(SwapOStream& out) const
{
    out.PutDouble(leftMargin);
    out.PutDouble(rightMargin);
    out.PutDouble(firstIndent);
    out.PutDouble(lineSpacing);
    out.PutUInt32(uint32_t(lineSpacingUnits));
    out.PutDouble(spaceBefore);
    out.PutUInt32(uint32_t(spaceBeforeUnits));
    out.PutDouble(spaceAfter);
    out.PutUInt32(uint32_t(spaceAfterUnits));
    out.PutUInt32(uint32_t(justification));
    out.PutUInt16(uint16_t(tabs.size()));
    for (const TabInfo& tab : tabs) {
        out.PutDouble(tab.position);
        out.PutUInt32(uint32_t(tab.alignment));
        out.PutUInt16(tab.fill);
        out.PutUInt16(tab.alignChar);
    }
    out.PutUInt32(uint32_t(direction));
    out.PutUInt16(mask);
}

bool ParagraphStyle::Read(SwapIStream& in, uint16_t form)
{
    auto units = [&in] {
        const uint32_t u = in.GetUInt32();
        // An unknown unit falls back to points and reading goes on, just as an unknown
        // justification becomes kLeft.
        return u <= kInches ? SpaceUnits(u) : kPoints;
    };
    leftMargin = in.GetDouble();
    rightMargin = in.GetDouble();
    firstIndent = in.GetDouble();
    lineSpacing = in.GetDouble();
    lineSpacingUnits = units();
    spaceBefore = in.GetDouble();
    spaceBeforeUnits = units();
    spaceAfter = in.GetDouble();
    spaceAfterUnits = units();
    const uint32_t j = in.GetUInt32();
    justification = j <= kFull ? Justification(j) : kLeft;
    const uint16_t count = in.GetUInt16();
    // Checked before the loop, so a damaged count cannot make it read thousands of tabs.
    if (in.Failed() || count > kMaxTabs)
        return false;
    tabs.clear();
    for (uint16_t i = 0; i < count; ++i) {
        TabInfo tab;
        tab.position = in.GetDouble();
        tab.alignment = int32_t(in.GetUInt32());
        tab.fill = char16_t(in.GetUInt16());
        tab.alignChar = char16_t(in.GetUInt16());
        tabs.push_back(tab);
    }
    // Form 1 stores neither field, so they get fixed values instead of keeping what the object
    // held.
    direction = kLeftToRight;
    mask = 0;
    if (form >= 2) {
        direction = in.GetUInt32() == kRightToLeft ? kRightToLeft : kLeftToRight;
        mask = uint16_t(in.GetUInt16() & kMaskAll);
    }
    return !in.Failed();
}

}
