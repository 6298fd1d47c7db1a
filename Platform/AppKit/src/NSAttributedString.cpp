#include "AppKit/NSAttributedString.h"

#include "Plinth/unistring.h"

#include <algorithm>

NS_DEFINE_CLASS(NSAttributedString, NSObject, nullptr)
NS_DEFINE_CLASS(NSMutableAttributedString, NSAttributedString, nullptr)

NSAttributedString::NSAttributedString(std::string text)
    : m_text(std::move(text))
    , m_length(Vireo::unistring::FromUTF8(m_text).size())
{
}

NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes)
    : NSAttributedString(std::move(text))
{
    addRun(std::move(attributes), { 0, m_length });
}

void NSAttributedString::addRun(NSTextAttributes attributes, NSRange range)
{
    const NSUInteger start = std::min(range.location, m_length);
    const NSUInteger length = std::min(range.length, m_length - start);
    if (length == 0)
        return;
    m_runs.push_back({ { start, length }, std::move(attributes) });
}
