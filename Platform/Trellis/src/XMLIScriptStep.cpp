/*
 * Reads script steps from XML, accepting only a root element, steps below it and settings below
 * those. Import runs the parser with a StepsHandler, which builds the list as events arrive.
 * Because attributes come after the start of their element, a step is created only at the next
 * event, through Flush, and a setting at its end, when its text is complete. One departure from
 * the form sets a flag that stays set, and Import then returns an error and leaves the caller's
 * list alone.
 */
#include "Trellis/XMLIScriptStep.h"

#include "Trellis/TN_XML_Parser.h"
#include "Trellis/XMLScriptStep.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>

namespace Vireo {

namespace {

// A calculation's result type is the position in this table, so "date" is 3. The table used for
// writing must have the same order.
constexpr const char* kResultTypes[] = { "", "text", "number", "date", "time", "timestamp", "container" };
constexpr Error kNotSteps(1630);

bool Whole(const std::string& text, long long low, long long high, long long& out)
{
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The checks run in this order because out may be unset when from_chars fails. Signs other
    // than a minus, spaces and trailing characters are refused, so " 5" and "5x" both fail.
    return ec == std::errc() && p == end && !text.empty() && out >= low && out <= high;
}

// Builds the steps while the text keeps to the form; the first departure
// ends the reading.
class StepsHandler : public TN_XML_SAX_Handler {
public:
    // An element's attributes follow its start: a step begins at the next
    // event after them.
    void processStartElement(const unistring& name) override
    {
        // This must come before the name, attributes and depth change: a step still waiting is
        // created from its own attributes, not those of its first setting.
        Flush();
        m_name = name.ToUTF8();
        m_attributes.clear();
        m_text.clear();
        m_pending = true;
        ++m_depth;
        if ((m_depth == 1 && m_name != XMLScriptStep::kRootElement) || (m_depth == 2 && m_name != "step")
            || (m_depth == 3 && m_name != "number" && m_name != "text" && m_name != "field" && m_name != "calc")
            || m_depth > 3)
            m_failed = true;
    }
    void processStartElementSub(const unistring& attribute, const unistring& value) override
    {
        m_attributes[attribute.ToUTF8()] = value.ToUTF8();
    }
    void characters(const unistring& text) override
    {
        // The parser may hand over text in pieces, so a setting's text is added up. Elsewhere only
        // spaces, line breaks and other characters up to the space are let through.
        Flush();
        if (m_depth == 3)
            m_text += text.ToUTF8();
        else if (!std::all_of(text.str().begin(), text.str().end(), [](char16_t c) { return c <= u' '; }))
            m_failed = true;
    }
    void endElement(const unistring&) override
    {
        // A step with no content sees no other event after its attributes, so it is created here.
        Flush();
        if (!m_failed && m_depth == 3)
            EndSetting();
        --m_depth;
        m_attributes.clear();
    }
    void fatalError(const unistring&) override { m_failed = true; }

    bool Failed() const { return m_failed; }
    std::vector<TNScriptStep>& Steps() { return m_steps; }

private:
    void Flush()
    {
        if (!m_pending)
            return;
        m_pending = false;
        // Only depth 2 has something to create at its start; at depth 3 the work waits for
        // EndSetting.
        if (!m_failed && m_depth == 2)
            StartStep();
    }
    std::string Attr(const char* name, const char* fallback = "") const
    {
        auto it = m_attributes.find(name);
        return it == m_attributes.end() ? fallback : it->second;
    }
    void StartStep()
    {
        long long id, option, bits, state;
        const std::string enabled = Attr("enabled", "yes");
        // The id has no default, so a missing one is empty text and fails. The ranges match the
        // casts below: 32767 is the most an int16_t holds, 65535 the most a uint16_t holds.
        if (m_steps.size() >= XMLIScriptStep::kMaxSteps || !Whole(Attr("id"), 1, 32767, id)
            || !Whole(Attr("option", "0"), 0, 65535, option) || !Whole(Attr("bits", "0"), 0, UINT32_MAX, bits)
            || !Whole(Attr("state", "0"), 0, UINT32_MAX, state) || (enabled != "yes" && enabled != "no")) {
            m_failed = true;
            return;
        }
        TNScriptStep step(int16_t(id), enabled == "yes");
        step.option = uint16_t(option);
        step.optionBits = uint32_t(bits);
        step.stateFlags = uint32_t(state);
        m_steps.push_back(std::move(step));
    }
    void EndSetting()
    {
        long long n;
        // Each setting number may appear once in a step; a second one with the same n fails the
        // import and does not replace the first.
        if (m_steps.empty() || !Whole(Attr("n"), 0, 65535, n) || m_steps.back().settings.count(uint16_t(n))) {
            m_failed = true;
            return;
        }
        TNScriptStep& step = m_steps.back();
        const unistring text = unistring::FromUTF8(m_text);
        // m_name is still this setting's own name, because an element inside a setting has already
        // failed the reading.
        if (m_name == "number") {
            long long v;
            if (!Whole(m_text, INT64_MIN, INT64_MAX, v))
                m_failed = true;
            else
                step.SetNumericData(uint16_t(n), v);
        } else if (m_name == "text") {
            step.SetTextData(uint16_t(n), text);
        } else if (m_name == "field") {
            long long repetition;
            // A field without a repetition means the first one.
            if (!Whole(Attr("repetition", "1"), 1, 32767, repetition))
                m_failed = true;
            else
                step.SetFieldSpec(uint16_t(n), { unistring::FromUTF8(Attr("table")), text, int16_t(repetition) });
        } else {
            const std::string type = Attr("type");
            // A missing type is the empty text, which is found at position 0, while an unknown
            // word fails.
            const auto it = std::find(std::begin(kResultTypes), std::end(kResultTypes), type);
            if (it == std::end(kResultTypes))
                m_failed = true;
            else
                step.SetCalculation(uint16_t(n),
                    { text, unistring::FromUTF8(Attr("context")), int16_t(it - std::begin(kResultTypes)) });
        }
    }

    std::vector<TNScriptStep> m_steps;
    std::map<std::string, std::string> m_attributes;
    std::string m_name;
    std::string m_text;
    int m_depth = 0;
    bool m_pending = false;
    // Once this is set, no further step or setting is added, though events go on arriving.
    bool m_failed = false;
};

}

Error XMLIScriptStep::Import(std::string_view xml, std::vector<TNScriptStep>& out)
{
    if (xml.size() > kMaxBytes)
        return kNotSteps;
    StepsHandler handler;
    TN_XML_Parser parser(0);
    parser.SetContentHandler(&handler);
    // Well-formed XML can still have the wrong elements or values, which only the handler notices,
    // so its flag is tested as well.
    if (!parser.Parse(xml) || parser.HadFatalError() || handler.Failed())
        return kNotSteps;
    // The caller's list is replaced only here, after every check.
    out = std::move(handler.Steps());
    return {};
}

}
