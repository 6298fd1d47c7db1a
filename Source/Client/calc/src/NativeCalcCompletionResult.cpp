/*
 * Wraps one completion candidate: the constructor settles its name and tooltip, and GetTextRuns
 * works out which parts of the name or prototype to highlight for the typed filter text. It marks
 * matches in a character mask and then cuts the mask into coloured runs. The result owns the runs,
 * so the returned pointers last until the next GetTextRuns call.
 */
#include "calc/NativeCalcCompletionResult.h"

#include "calc/CalcFunctionCatalog.h"
#include "NativeTextRun.h"

#include "framework/XResString.h"

namespace {

constexpr int16_t kStrings = 329;

bool CategoryIs(const Vireo::unistring& category, int number)
{
    return CalcFunctionCatalog::EqualsIgnoringCase(category, Vireo::unistring::FromASCII(std::to_string(number)));
}

}

Vireo::unistring NativeCalcCompletionResult::FieldTooltip(int fieldType, int dataType)
{
    // Types 1 to 6 map to strings 2257 to 2262 and anything else to 2256. Field type 3 with data
    // type 2 gives string 2265 followed by string 2258 in parentheses.
    const int16_t index = int16_t(dataType >= 1 && dataType <= 6 ? 2256 + dataType : 2256);
    Vireo::unistring type = XGetResString(kStrings, index, kXCleanupDisplay);
    if (fieldType != 2 && fieldType != 3)
        return type;
    return XGetResString(kStrings, fieldType == 3 ? 2265 : 2264, kXCleanupDisplay) + u" (" + type.str() + u")";
}

NativeCalcCompletionResult::NativeCalcCompletionResult(const CalcListData& data, const Vireo::unistring& filterText)
    : m_name(data.name), m_description(data.description), m_prototype(data.prototype), m_category(data.category),
      m_kind(data.kind), m_fieldType(data.fieldType), m_dataType(data.dataType), m_searchKeys(data.searchKeys),
      m_filterText(filterText)
{
    if (m_name.empty()) {
        const size_t paren = m_prototype.find(u'(');
        // Cuts one character before the parenthesis as well, the space in "Abs ( number )": the
        // parenthesis is at 4, so the first 3 characters, "Abs", remain.
        m_name = paren == Vireo::unistring::npos ? m_prototype : m_prototype.substr(0, paren == 0 ? 0 : paren - 1);
    }
    // Indexed by kind, so the order must follow the kind constants; kCalcField is handled first
    // and does not read it.
    static constexpr int16_t kTooltips[] = { 694, 0, 2974, 3139, 3140, 3141 };
    if (m_kind == kCalcField)
        m_tooltip = FieldTooltip(m_fieldType, m_dataType);
    else if (m_kind >= kCalcContextField && m_kind <= kCalcCategoryFolder)
        m_tooltip = XGetResString(kStrings, kTooltips[m_kind], kXCleanupAsStored);
}

bool NativeCalcCompletionResult::IsGetFunction() const
{
    return CategoryIs(m_category, 17);
}

bool NativeCalcCompletionResult::IsCustomFunction() const
{
    return CategoryIs(m_category, 20);
}

bool NativeCalcCompletionResult::IsExternalFunction() const
{
    return CategoryIs(m_category, 21);
}

std::vector<ITextRun*> NativeCalcCompletionResult::GetTextRuns(bool ofPrototype)
{
    m_runs.clear();
    std::vector<ITextRun*> out;
    if (m_filterText.empty())
        return out;
    static const Vireo::TNStyle::Color kHighlight { 0, 0, 1, 1, false };
    const auto typed = CalcFunctionCatalog::Tokenize(m_filterText, CalcFunctionCatalog::kTypedDelimiters);
    const bool positional = (IsCustomFunction() || IsExternalFunction()) && m_kind == kCalcFunction;
    const auto keys = CalcFunctionCatalog::TokenizeWithPositions(m_searchKeys, CalcFunctionCatalog::kCandidateDelimiters);
    const Vireo::unistring& shown = ofPrototype ? m_prototype : m_name;
    // One mark per shown character, '+' for highlighted. With keys Get, As and Text in GetAsText,
    // typing "as" marks the whole key at 3, giving ---++---- and runs of 3, 2 and 4.
    std::u16string mask(shown.size(), u'-');
    size_t offset = 0;
    if (ofPrototype) {
        const size_t at = m_prototype.find(m_name.str());
        offset = at == Vireo::unistring::npos ? 0 : at;
    }
    size_t position = 0;
    for (const Vireo::unistring& token : typed) {
        // Outside custom and external functions the keys are taken to spell the name in order, so
        // a key's place is the sum of the lengths before it; the others use the key's own start.
        if (!positional)
            position = offset;
        for (const auto& [key, keyStart] : keys) {
            if (CalcFunctionCatalog::BeginsWithIgnoringCase(key, token)) {
                if (positional)
                    position = keyStart + offset;
                if (position + key.size() <= shown.size())
                    mask.replace(position, key.size(), key.size(), u'+');
            }
            if (!positional)
                position += key.size();
        }
        if (CalcFunctionCatalog::BeginsWithIgnoringCase(m_name, token)) {
            const size_t n = std::min(token.size(), mask.size() > offset ? mask.size() - offset : 0);
            mask.replace(offset, n, n, u'+');
        }
    }
    if (mask.size() > shown.size())
        mask.resize(shown.size());
    // Even an empty text yields one run, of length 0.
    if (mask.empty())
        m_runs.push_back(std::make_unique<NativeTextRun>(Vireo::TNStyle::kBlackColor, 0));
    for (size_t i = 0; i < mask.size();) {
        size_t j = i;
        while (j < mask.size() && mask[j] == mask[i])
            ++j;
        m_runs.push_back(std::make_unique<NativeTextRun>(mask[i] == u'+' ? kHighlight : Vireo::TNStyle::kBlackColor,
            int32_t(j - i)));
        i = j;
    }
    for (const auto& r : m_runs)
        out.push_back(r.get());
    return out;
}
