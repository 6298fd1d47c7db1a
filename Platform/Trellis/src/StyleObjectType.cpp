#include "Trellis/StyleObjectType.h"

#include "Trellis/LayoutObject.h"
#include "Trellis/TNTheme.h"

namespace Vireo {

namespace {

const TNStyle::Value* InStateOrNormal(const TNStyle& style, TNStyle::Component c, TNStyle::State s, TNStyle::Property p)
{
    if (const TNStyle::Value* v = style.Get(c, s, p))
        return v;
    return style.Get(c, TNStyle::kNormal, p);
}

}

uint8_t TNStyle::ObjectType::LookupInstance(uint32_t id)
{
    const bool kind = id >= LayoutObject::kField && id <= LayoutObject::kSegmentedBar;
    const bool own = id >= TNStyle::kPart && id <= TNStyle::kFieldRadioButtonSet;
    return kind || own ? uint8_t(id) : uint8_t(TNStyle::kUnknown);
}

uint8_t TNStyle::ObjectType::GetStylableType(uint8_t type)
{
    if (type == TNStyle::kBodyPartAlt)
        return TNStyle::kPart;
    if (TNStyle::IsFieldType(type))
        return LayoutObject::kField;
    return LookupInstance(type);
}

const TNStyle::Value* StyleObjectType::GetEffectiveValue(const ObjectStyle& style, const TNTheme& theme, uint8_t kind,
    TNStyle::Component c, TNStyle::State s, TNStyle::Property p)
{
    if (const TNStyle::Value* v = InStateOrNormal(style.local, c, s, p))
        return v;
    const uint8_t type = style.objectType != TNStyle::kUnknown ? style.objectType : kind;
    const uint8_t stylable = TNStyle::ObjectType::GetStylableType(type);
    for (const uint8_t t : { type, stylable })
        if (const TNStyle* named = theme.GetNamedStyle(style.styleName, t))
            if (const TNStyle::Value* v = InStateOrNormal(*named, c, s, p))
                return v;
    if (const TNStyle::Value* v = InStateOrNormal(theme.GetKindStyle(stylable), c, s, p))
        return v;
    const TNStyle& def = theme.GetKindStyle(0);
    if (const TNStyle::Value* v = InStateOrNormal(def, c, s, p))
        return v;
    return def.Get(TNStyle::kSelf, TNStyle::kNormal, p);
}

}
