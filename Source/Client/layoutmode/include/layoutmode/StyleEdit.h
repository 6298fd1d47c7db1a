#pragma once

#include "Trellis/ObjectStyle.h"
#include "Trellis/TNStyle.h"

#include <string>
#include <vector>

namespace Vireo {
class TNTheme;
}

// Edits of one object style: values are read as the layout draws them
// (the object's own, its named style, the theme) and written as the
// object's own.
class StyleEdit {
public:
    using S = Vireo::TNStyle;
    StyleEdit(Vireo::ObjectStyle& style, const Vireo::TNTheme* theme, uint8_t kind)
        : m_style(style), m_theme(theme), m_kind(kind)
    {
    }

    Vireo::ObjectStyle& Style() { return m_style; }
    void Set(S::Component c, S::State s, S::Property p, S::Value v) { m_style.local.Set(c, s, p, std::move(v)); }
    void Clear(S::Component c, S::State s, S::Property p) { m_style.local.Clear(c, s, p); }

    // Resolved values; a side's or corner's own before the one of every side.
    const S::Value* Get(S::Component c, S::State s, S::Property p) const;
    S::Color GetColor(S::Component c, S::State s, S::Property p) const;
    S::Length GetLength(S::Component c, S::State s, S::Property p) const;
    std::string GetText(S::Component c, S::State s, S::Property p) const;
    bool GetFlag(S::Component c, S::State s, S::Property p) const { return GetText(c, s, p) == "true"; }
    // A side's border style code: 1 no border.
    int GetSideStyle(S::Component c, S::State s, S::Property side) const;

    // The four sides, in the order the inspector's tables give them.
    void SetAllBorderStyles(S::Component c, S::State s, int style);
    void SetAllBorderWidths(S::Component c, S::State s, const S::Length& width);
    void SetAllBorderColors(S::Component c, S::State s, const S::Color& color);
    // Only the rounded corners take the radius, all four when none is.
    void SetAllCornerRadii(S::Component c, S::State s, const S::Length& radius);
    // The left side's style, else the top's, the right's, the bottom's; 5
    // when no side has a border.
    int GetBorderStyle(S::Component c, S::State s) const;

    // The first shadow of the property's list; a default one when it is empty.
    S::BoxShadow FirstShadow(S::Component c, S::State s, S::Property p, bool* found = nullptr) const;
    void SetShadow(S::Component c, S::State s, S::Property p, const S::BoxShadow* shadow);

    static std::string StyleCode(int code) { return std::to_string(code); }

private:
    Vireo::ObjectStyle& m_style;
    const Vireo::TNTheme* m_theme;
    uint8_t m_kind;
};
