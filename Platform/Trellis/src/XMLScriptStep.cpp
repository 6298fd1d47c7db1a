/*
 * Writes script steps as XML, each step an element whose attributes hold its own values and whose
 * children hold its numbered settings. GenerateScriptSteps adds the XML declaration and the root
 * element around what GenerateStep returns, so a single step's text is not a document by itself.
 * Text from a step is escaped on its way in.
 */
#include "Trellis/XMLScriptStep.h"

#include <string>

namespace Vireo {

namespace {

// The position is the stored result type, so new names belong at the end, and the reader's table
// must stay the same.
constexpr const char* kResultTypes[] = { "", "text", "number", "date", "time", "timestamp", "container" };

std::string Escaped(const unistring& text)
{
    std::string out;
    for (char c : text.ToUTF8()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // An XML reader turns a bare carriage return into a line feed, so it is written as a
        // character reference to survive.
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// An attribute's value keeps its tabs and line breaks, which a reader
// would otherwise turn into spaces.
std::string EscapedAttribute(const unistring& text)
{
    // Escaped runs first; the other way round, it would escape the ampersands of the references
    // added here.
    std::string out;
    for (char c : Escaped(text)) {
        switch (c) {
        case '\n': out += "&#10;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The value goes in unchanged, so text that may hold quotes or ampersands must have been through
// EscapedAttribute.
std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string Setting(uint16_t number, const ScriptStepSetting& s)
{
    const std::string n = Attribute("n", std::to_string(number));
    switch (s.kind) {
    case ScriptStepSetting::kNumber:
        return "<number" + n + ">" + std::to_string(s.number) + "</number>";
    case ScriptStepSetting::kText:
        return "<text" + n + ">" + Escaped(s.text) + "</text>";
    case ScriptStepSetting::kField:
        return "<field" + n + Attribute("table", EscapedAttribute(s.field.table))
            + Attribute("repetition", std::to_string(s.field.repetition)) + ">" + Escaped(s.field.field) + "</field>";
    case ScriptStepSetting::kCalculation: {
        const int type = s.calculation.resultType;
        // A result type outside the table, such as 7 or -1, is written as the empty name, which
        // reads back as 0.
        const char* typeName = type >= 0 && type < int(std::size(kResultTypes)) ? kResultTypes[type] : "";
        return "<calc" + n + Attribute("type", typeName) + Attribute("context", EscapedAttribute(s.calculation.context)) + ">"
            + Escaped(s.calculation.formula) + "</calc>";
    }
    }
    // A setting of some other kind adds nothing to the step.
    return {};
}

}

std::string XMLScriptStep::GenerateStep(const TNScriptStep& step)
{
    // The sign of the id is dropped, so -5 is written as 5; the reader accepts only ids from 1 up.
    // Widening to int first keeps std::abs from being ambiguous about the type.
    std::string out = "<step" + Attribute("id", std::to_string(std::abs(int(step.id))))
        + Attribute("enabled", step.enabled ? "yes" : "no") + Attribute("option", std::to_string(step.option))
        + Attribute("bits", std::to_string(step.optionBits)) + Attribute("state", std::to_string(step.stateFlags)) + ">";
    for (const auto& [number, setting] : step.settings)
        out += Setting(number, setting);
    return out + "</step>";
}

std::string XMLScriptStep::GenerateScriptSteps(const std::vector<TNScriptStep>& steps)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    out += kRootElement;
    out += ">";
    for (const TNScriptStep& step : steps)
        out += GenerateStep(step);
    out += "</";
    out += kRootElement;
    out += ">\n";
    return out;
}

}
