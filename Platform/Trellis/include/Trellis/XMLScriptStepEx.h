#pragma once

#include "Trellis/ScriptStepItemEx.h"
#include "Trellis/TN_XML_Results.h"

namespace Vireo {

// A script step as one element of a document, in the vocabulary of
// XMLScriptStep. Over an existing element it reads it (and is valid only
// when the element is a well-formed step); made new, it appends an empty
// step element to the given parent, which Read fills.
class XMLScriptStepEx : public ScriptStepItemEx {
public:
    XMLScriptStepEx(RefCountedObjPtr<TN_XML_Results> results, TN_XML_Result* node, bool makeNew);

    bool IsValid() const override { return m_node && m_valid; }
    Error Read(const ItemEx& source) override;
    bool GetStep(TNScriptStep& out) const override;
    TN_XML_Result* GetNode() const { return m_node; }

private:
    RefCountedObjPtr<TN_XML_Results> m_results;
    TN_XML_Result* m_node = nullptr;
    TNScriptStep m_step;
    bool m_valid = false;
};

}
