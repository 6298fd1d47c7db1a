#include "layoutmode/SelectionPropMgr.h"

#include <algorithm>
#include <cmath>
#include <iterator>

std::vector<std::string>* SelectionPropMgr::sLifeLog = nullptr;

namespace {

SelectionPropMgr::TextHooks sTextHooks;

using Face = Vireo::BaseCharacterStyle::Face;

constexpr std::pair<PropBase::Key, uint16_t> kFaceKeys[] = { { PropBase::kTextStyleBold, Face::kBold },
    { PropBase::kTextStyleItalic, Face::kItalic }, { PropBase::kTextStyleUnderline, Face::kUnderline },
    { PropBase::kTextStyleHighlight, Face::kHighlight } };

constexpr PropBase::Key kTextKeys[] = { PropBase::kTextFont, PropBase::kTextSize, PropBase::kTextColor,
    PropBase::kPgfAlignment, PropBase::kTextStyleBold, PropBase::kTextStyleItalic, PropBase::kTextStyleUnderline,
    PropBase::kTextStyleHighlight, PropBase::kTextStylePlain };

Vireo::TNStyle::Color ColorOf(Vireo::BaseCharacterStyle::Color rgba)
{
    Vireo::TNStyle::Color c;
    c.red = float((rgba >> 24) & 0xFF) / 255;
    c.green = float((rgba >> 16) & 0xFF) / 255;
    c.blue = float((rgba >> 8) & 0xFF) / 255;
    c.alpha = float(rgba & 0xFF) / 255;
    return c;
}

Vireo::BaseCharacterStyle::Color RGBAOf(const Vireo::TNStyle::Color& c)
{
    auto channel = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return channel(c.red) << 24 | channel(c.green) << 16 | channel(c.blue) << 8 | channel(c.alpha);
}

}

SelectionPropMgr::SelectionPropMgr(DSDocWindow& window) : m_window(window)
{
    if (sLifeLog)
        sLifeLog->push_back("new SelectionPropMgr");
    for (PropBase::Key key : kTextKeys)
        m_props.GetProp(key)->SetApplier([this](Prop& prop) { ApplyTextProperty(prop); });
}

SelectionPropMgr::~SelectionPropMgr()
{
    if (sLifeLog)
        sLifeLog->push_back("delete SelectionPropMgr");
}

void SelectionPropMgr::SetTextHooks(const TextHooks& hooks) { sTextHooks = hooks; }

void SelectionPropMgr::AnalyzeSelection(bool all)
{
    m_calls.push_back(all ? "AnalyzeSelection all" : "AnalyzeSelection");
    ReadTextProperties();
}

void SelectionPropMgr::PropertiesMayHaveChanged(bool b)
{
    m_calls.push_back(b ? "PropertiesMayHaveChanged 1" : "PropertiesMayHaveChanged 0");
    ReadTextProperties();
}

void SelectionPropMgr::ReadTextProperties()
{
    Vireo::CharacterStyle style;
    Vireo::ParagraphStyle para;
    const bool editing = sTextHooks.read && sTextHooks.read(m_window, style, para);
    if (editing) {
        m_textStyle = style;
        m_paraStyle = para;
    }
    using Mask = Vireo::BaseCharacterStyle::Mask;
    const bool faceMixed = !(style.mask & Mask::kMaskFace);
    m_props.GetProp(PropBase::kTextFont)->Read(editing ? style.font : 0xFFFF, editing, !(style.mask & Mask::kMaskFont));
    m_props.GetProp(PropBase::kTextSize)->Read(editing ? std::floor(style.size) : -1, editing, !(style.mask & Mask::kMaskSize));
    m_props.GetProp(PropBase::kTextColor)->ReadColor(ColorOf(style.color), editing, !(style.mask & Mask::kMaskColor));
    m_props.GetProp(PropBase::kPgfAlignment)->Read(editing ? para.justification : 0, editing, false);
    for (auto [key, bit] : kFaceKeys)
        m_props.GetProp(key)->Read(editing && (style.face & bit) ? 1 : 0, editing, faceMixed);
    m_props.GetProp(PropBase::kTextStylePlain)->Read(editing && style.face == 0 ? 1 : 0, editing, faceMixed);
}

void SelectionPropMgr::ApplyTextProperty(Prop& prop)
{
    if (!sTextHooks.applyCharStyle || !sTextHooks.applyParaStyle)
        return;
    using Mask = Vireo::BaseCharacterStyle::Mask;
    Vireo::CharacterStyle style = m_textStyle;
    switch (prop.GetKey()) {
    case PropBase::kPgfAlignment: {
        const int32_t j = prop.GetValueInt();
        if (j < Vireo::ParagraphStyle::kLeft || j > Vireo::ParagraphStyle::kFull)
            return;
        Vireo::ParagraphStyle para = m_paraStyle;
        para.justification = Vireo::ParagraphStyle::Justification(j);
        sTextHooks.applyParaStyle(m_window, para);
        break;
    }
    case PropBase::kTextFont:
        style.font = uint16_t(prop.GetValueShort());
        style.mask = Mask::kMaskFont;
        break;
    case PropBase::kTextSize:
        if (prop.GetValueInt() < 1)
            return;
        style.size = float(prop.GetValueInt());
        style.mask = Mask::kMaskSize;
        break;
    case PropBase::kTextColor:
        style.color = RGBAOf(prop.GetValueColor());
        style.mask = Mask::kMaskColor;
        break;
    case PropBase::kTextStylePlain:
        style.face = 0;
        style.mask = Mask::kMaskFace;
        break;
    default: {
        const auto* face = std::find_if(std::begin(kFaceKeys), std::end(kFaceKeys),
            [&prop](const auto& entry) { return entry.first == prop.GetKey(); });
        if (face == std::end(kFaceKeys))
            return;
        style.face = prop.GetValueBool() ? uint16_t(style.face | face->second) : uint16_t(style.face & ~face->second);
        style.mask = Mask::kMaskFace;
        break;
    }
    }
    if (prop.GetKey() != PropBase::kPgfAlignment)
        sTextHooks.applyCharStyle(m_window, style);
    ReadTextProperties();
}
