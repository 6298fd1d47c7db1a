/*
 * Gives a formatting display the selection's text and shape properties as values and ready
 * strings. Text styles and justification are changed by running commands, while colours and
 * strokes are written straight to the props. One receiver can be attached at a time, and attaching
 * registers the model with the watched props. A prop change only marks the window; the receiver is
 * told through the two PropertiesChanged methods.
 */
#include "docwindow/FormattingStatusModel.h"

#include "docwindow/DocWindowStatusController.h"
#include "docwindow/IFormattingStatusModelReceiver.h"
#include "docwindow/TNDocWindow.h"
#include "app/AppCommand.h"
#include "framework/XResString.h"
#include "layoutmode/PropBase.h"
#include "layoutmode/SelectionPropMgr.h"
#include "Stratum/DBFontManager.h"
#include "Trellis/TNFileUser.h"

#include <cmath>
#include <string>

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kPoints = 699, kHairline = 698, kWide = 276, kNoLine = 396;

// Attach and Detach both walk this list, so a key added here is registered and unregistered alike.
constexpr PropBase::Key kWatched[] = { PropBase::kLineStyle, PropBase::kLineColor, PropBase::kLineThickness,
    PropBase::kFillColor, PropBase::kPenColor, PropBase::kPgfAlignment, PropBase::kTextColor, PropBase::kTextFont,
    PropBase::kTextSize, PropBase::kTextStyleBold, PropBase::kTextStyleHighlight, PropBase::kTextStyleItalic,
    PropBase::kTextStylePlain, PropBase::kTextStyleUnderline };

Vireo::unistring WithPoints(long value)
{
    // The number and the resource string are joined as they are; any space between them has to
    // come from the resource.
    return Vireo::unistring::FromASCII(std::to_string(value)) + XGetResString(kStrings, kPoints);
}

}

FormattingStatusModel::~FormattingStatusModel()
{
    // Unregisters from the props, which would otherwise keep a pointer to a dead model. The window
    // must still be alive at this point, as the props are reached through it.
    if (m_receiver)
        Detach(m_receiver);
}

Prop& FormattingStatusModel::Get(const char* key) const
{
    // The key must name a prop that the group holds, since the result is dereferenced at once.
    return *m_window.GetSelectionPropMgr().GetPropGroup().GetProp(key);
}

bool FormattingStatusModel::Attach(IFormattingStatusModelReceiver* receiver)
{
    // A second attach is refused, even for the same receiver, so the props are not registered
    // twice.
    if (m_receiver)
        return false;
    m_receiver = receiver;
    for (PropBase::Key key : kWatched)
        Get(key).Register(this, true, nullptr);
    return true;
}

bool FormattingStatusModel::Detach(IFormattingStatusModelReceiver* receiver)
{
    // Only the attached receiver can detach; null or a stranger changes nothing.
    if (!receiver || receiver != m_receiver)
        return false;
    m_receiver = nullptr;
    for (PropBase::Key key : kWatched)
        Get(key).UnRegister(this);
    return true;
}

// True only if the whole selection has the property: a partly bold selection is mixed and reads as
// false.
bool FormattingStatusModel::ValueForBoolProperty(const char* key) const
{
    const Prop& p = Get(key);
    return p.GetValueBool() && p.GetApplicable() && !p.GetMixed();
}

void FormattingStatusModel::Run(uint32_t command) { AppHandleCommand(&m_window, command, Confirm::Yes); }

bool FormattingStatusModel::GetStylePlain() const { return ValueForBoolProperty(PropBase::kTextStylePlain); }
// The style setters ignore their argument and run the command, so the outcome depends on the
// command and not on the value passed.
void FormattingStatusModel::SetStylePlain(bool) { Run(kPlainCommand); }
bool FormattingStatusModel::GetStyleHighlight() const { return ValueForBoolProperty(PropBase::kTextStyleHighlight); }
void FormattingStatusModel::SetStyleHighlight(bool) { Run(kHighlightCommand); }
bool FormattingStatusModel::GetStyleBold() const { return ValueForBoolProperty(PropBase::kTextStyleBold); }
void FormattingStatusModel::SetStyleBold(bool) { Run(kBoldCommand); }
bool FormattingStatusModel::GetStyleItalic() const { return ValueForBoolProperty(PropBase::kTextStyleItalic); }
void FormattingStatusModel::SetStyleItalic(bool) { Run(kItalicCommand); }
bool FormattingStatusModel::GetStyleUnderline() const { return ValueForBoolProperty(PropBase::kTextStyleUnderline); }
void FormattingStatusModel::SetStyleUnderline(bool) { Run(kUnderlineCommand); }

// The bold command stands in for font formatting as a whole: it must be enabled, and the font prop
// must apply to the selection.
bool FormattingStatusModel::GetAllowModifyFontFormat() const
{
    DocWindowStatusController* controller = m_window.GetStatusController();
    if (!controller || !controller->IsCommandEnabled(kBoldCommand))
        return false;
    return Get(PropBase::kTextFont).GetApplicable();
}

Vireo::unistring FormattingStatusModel::GetCurrentFont() const
{
    const Prop& p = Get(PropBase::kTextFont);
    // Read as unsigned, a stored -1 becomes 0xFFFF, which means no font here, and ids above 32767
    // keep their value.
    const uint16_t id = uint16_t(p.GetValueShort());
    if (id == 0xFFFF || !p.GetApplicable() || p.GetMixed())
        return {};
    // The file's font table holds each font under its full name, face included.
    return Vireo::DBFontMapper(m_window.GetFileUser().GetFile()).GetFontName(id);
}

Vireo::unistring FormattingStatusModel::GetCurrentSize() const
{
    const Prop& p = Get(PropBase::kTextSize);
    // A mixed, negative or inapplicable size gives an empty string, not a number.
    if (p.GetMixed() || p.GetValueShort() < 0 || !p.GetApplicable())
        return {};
    return WithPoints(p.GetValueShort());
}

IFormattingStatusModel::statusTextJustification FormattingStatusModel::GetJustification() const
{
    const Prop& p = Get(PropBase::kPgfAlignment);
    if (!p.GetApplicable() || p.GetMixed())
        return 0;
    const int32_t value = p.GetValueInt();
    // Only 1 to 4 pass through. Anything else becomes 0, the same answer as for a mixed or
    // inapplicable alignment.
    return value >= 1 && value <= 4 ? value : 0;
}

void FormattingStatusModel::SetJustification(statusTextJustification value)
{
    // The command is the base plus the value, so 2 runs kJustifyBase + 2. The range check keeps
    // other values from reaching unrelated commands.
    if (value >= 1 && value <= 4)
        Run(kJustifyBase + uint32_t(value));
}

Vireo::TNStyle::Color FormattingStatusModel::GetTextColor() const { return Get(PropBase::kTextColor).GetValueColor(); }
void FormattingStatusModel::SetTextColor(Vireo::TNStyle::Color color) { Get(PropBase::kTextColor).SetValueColor(color); }

double FormattingStatusModel::GetStrokeWidthNum() const { return Get(PropBase::kLineThickness).GetValueDouble(); }
void FormattingStatusModel::SetStrokeWidth(double width) { Get(PropBase::kLineThickness).SetValueDouble(width); }

Vireo::unistring FormattingStatusModel::GetStrokeWidth() const
{
    // Widths from 1 to 12 lose their fraction, so 2.7 shows as 2 with the points text. 0.5 gives
    // the hairline string, 12.5 the wide one, and zero or less the no-line one.
    const double w = GetStrokeWidthNum();
    if (w >= 1 && w <= 12)
        return WithPoints(long(w));
    if (w > 0 && w < 1)
        return XGetResString(kStrings, kHairline);
    if (w > 12)
        return XGetResString(kStrings, kWide);
    return XGetResString(kStrings, kNoLine);
}

Vireo::TNStyle::Color FormattingStatusModel::GetStrokeColor() const { return Get(PropBase::kLineColor).GetValueColor(); }
void FormattingStatusModel::SetStrokeColor(Vireo::TNStyle::Color color) { Get(PropBase::kLineColor).SetValueColor(color); }

Vireo::unistring FormattingStatusModel::GetStrokeStyleString() const
{
    static constexpr int16_t kNames[] = { 244, 245, 246, 247, 250, 251, 252 };
    const int32_t style = GetStrokeStyle();
    // The style is an index into the table: 5 gives string 251. A style outside 0 to 6 asks for
    // string 0, so the table is never read past its ends.
    return XGetResString(kStrings, style >= 0 && style <= 6 ? kNames[style] : 0);
}

int32_t FormattingStatusModel::GetStrokeStyle() const { return Get(PropBase::kLineStyle).GetValueInt(); }
void FormattingStatusModel::SetStrokeStyle(int32_t style) { Get(PropBase::kLineStyle).SetValueInt(style); }

Vireo::TNStyle::Color FormattingStatusModel::GetFillColor() const { return Get(PropBase::kFillColor).GetValueColor(); }
void FormattingStatusModel::SetFillColor(Vireo::TNStyle::Color color) { Get(PropBase::kFillColor).SetValueColor(color); }

// The receiver is not called from here, so a change to one prop does not by itself make it read
// the others.
void FormattingStatusModel::Update(Vireo::NotificationSubject*, void*) { m_window.MarkFormattingUpdate(); }

void FormattingStatusModel::FontPropertiesChanged()
{
    // The bold command's state is flushed before the receiver is told, because
    // GetAllowModifyFontFormat relies on it and the receiver may ask at once.
    if (DocWindowStatusController* controller = m_window.GetStatusController())
        controller->FlushCommandEnabled(kBoldCommand);
    if (m_receiver)
        m_receiver->UpdateFontProperties(this);
}

void FormattingStatusModel::ShapePropertiesChanged()
{
    if (m_receiver)
        m_receiver->UpdateShapeProperties(this);
}
