#include "dialogs/ProgressModel.h"

#include <string>

namespace {

// Replaces the first object placeholder (U+007F followed by 0) by the name,
// leaving every other character of text and name as it is.
Vireo::unistring ReplaceObject(const Vireo::unistring& text, const Vireo::unistring& name)
{
    const char16_t marker[] = {0x7F, u'0', 0};
    size_t at = text.find(std::u16string_view(marker));
    if (at == Vireo::unistring::npos)
        return text;
    return text.substr(0, at) + std::u16string_view(name) + std::u16string_view(text.substr(at + 2));
}

}

const char* ProgressModel::NibName(int32_t type)
{
    static const char* const kNames[] = {"Progress", "ProgressWithLowerButton", "ProgressWithTwoStatus",
        "ProgressWithTwoLines", "ProgressWithSecondStatusBelow", "IDD_FIND_PROGRESS", "IDD_RECOVER_FILE_PROGRESS",
        "IDD_ON_OPEN_CONSISTENCY_CHECK_PROGRESS", "IDD_TNDEVTOOL_PROGRESS", "IDD_FILE_FORMAT_CONVERSION"};
    if (type < 0 || type >= static_cast<int32_t>(std::size(kNames)))
        return "";
    return kNames[type];
}

ProgressModel::ProgressModel(Vireo::unistring title, Vireo::unistring buttonTitle, DialogType type,
    uint32_t statusLines, bool abortAllowed)
    : m_type(type)
    , m_title(std::move(title))
    , m_buttonTitle(std::move(buttonTitle))
    , m_statusLines(statusLines)
    , m_abortAllowed(abortAllowed)
{
}

void ProgressModel::SetCountText(const Vireo::unistring& t)
{
    if (t == m_countText)
        return;
    m_countText = t;
    mStatus.Notify();
}

void ProgressModel::SetProgress(double minimum, double current, double maximum)
{
    if (minimum == 0 && current == 0 && maximum == 0 && m_showsCount)
        SetCountText({});
    if (minimum != maximum) {
        mIndeterminate.Set(false);
        if (maximum < minimum) {
            // Counting down: the bar runs from the end value up.
            mMinimum.Set(maximum);
            mMaximum.Set(minimum);
            mCurrent.Set(minimum - current);
        } else {
            mMinimum.Set(minimum);
            mMaximum.Set(maximum);
            mCurrent.Set(current);
        }
    } else {
        mIndeterminate.Set(true);
    }
    if (!m_showsCount || m_statusLines <= 1)
        return;
    auto count = static_cast<long long>(minimum < maximum ? maximum - current : current);
    SetCountText(count == 0 ? Vireo::unistring() : Vireo::unistring::FromASCII(std::to_string(count)));
}

Vireo::unistring ProgressModel::Status1() const { return ReplaceObject(m_message, m_name1); }

Vireo::unistring ProgressModel::Status3() const
{
    return ReplaceObject(m_thirdLine, m_thirdTakesSecond ? m_name2 : m_name1);
}
