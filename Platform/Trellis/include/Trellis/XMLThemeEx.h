#pragma once

#include "Trellis/TN_XML_Results.h"
#include "Trellis/ThemeItemEx.h"

namespace Vireo {

// A theme as one element of a document: <theme name="…" base="…"
// custom="yes|no"/>. Over an existing element it is valid only when the
// name is one a member may have and the base is a built-in theme; made new,
// it appends an empty element to the parent, which Read fills.
class XMLThemeEx : public ItemEx, public ThemeItemEx {
public:
    XMLThemeEx(RefCountedObjPtr<TN_XML_Results> results, TN_XML_Result* node, bool makeNew);

    bool IsValid() const override { return m_node && m_valid; }
    Error Read(const ItemEx& source) override;
    unistring GetName() const override { return m_theme.name; }
    bool GetTheme(TNThemeData& out) const override;
    TN_XML_Result* GetNode() const { return m_node; }

private:
    RefCountedObjPtr<TN_XML_Results> m_results;
    TN_XML_Result* m_node = nullptr;
    TNThemeData m_theme;
    bool m_valid = false;
};

}
