/*
 * Ties one step element of an XML tree to a script step value. The constructor either reads an
 * existing element or appends an empty one, which becomes valid only once Read has filled it. Both
 * directions go through the text form, so the checks and the layout stay with the step reader and
 * writer.
 */
#include "Trellis/XMLScriptStepEx.h"

#include "Trellis/XMLIScriptStep.h"
#include "Trellis/XMLScriptStep.h"

#include <vector>

namespace Vireo {

namespace {

constexpr char16_t kStepElement[] = u"step";

// One step element read by the step reader, which checks every value.
bool ParseStep(const TN_XML_Result& element, TNScriptStep& out)
{
    if (element.GetName().str() != kStepElement)
        return false;
    // The reader takes whole documents only, so the element is written out between the root's
    // tags.
    std::string text = "<";
    text += XMLScriptStep::kRootElement;
    text += '>';
    element.Write(text);
    text += "</";
    text += XMLScriptStep::kRootElement;
    text += '>';
    std::vector<TNScriptStep> steps;
    // The import must succeed and give exactly one step; out is untouched otherwise.
    if (XMLIScriptStep::Import(text, steps) || steps.size() != 1)
        return false;
    out = std::move(steps.front());
    return true;
}

}

XMLScriptStepEx::XMLScriptStepEx(RefCountedObjPtr<TN_XML_Results> results, TN_XML_Result* node, bool makeNew)
    : m_results(std::move(results))
{
    if (!node)
        return;
    if (makeNew) {
        m_node = &node->AppendChild(unistring(kStepElement));
        return;
    }
    m_node = node;
    m_valid = ParseStep(*node, m_step);
}

Error XMLScriptStepEx::Read(const ItemEx& source)
{
    const auto* step = dynamic_cast<const ScriptStepItemEx*>(&source);
    TNScriptStep value;
    if (!m_node || !step || !step->GetStep(value))
        return Error(1630);
    // The step is written as a document and parsed again, which gives an element tree to assign
    // from.
    TN_XML_Results written;
    if (Error e = written.Parse(XMLScriptStep::GenerateScriptSteps({ value })))
        return e;
    TN_XML_Result* element = written.GetFirstTopElement()->GetFirstChild();
    if (!element)
        return Error(1630);
    m_node->Assign(*element);
    // The value and its valid state change only after the node has been filled, so an earlier
    // error leaves both as they were.
    m_step = std::move(value);
    m_valid = true;
    return {};
}

bool XMLScriptStepEx::GetStep(TNScriptStep& out) const
{
    if (!IsValid())
        return false;
    out = m_step;
    return true;
}

}
