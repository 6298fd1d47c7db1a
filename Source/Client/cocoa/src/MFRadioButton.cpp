/*
 * Treats buttons with consecutive tags as one radio group, turns the others off on a click, and
 * adds the position in the group to the accessibility title. The group's range is worked out on
 * first need and kept in m_begin and m_end, which both uses share.
 */
#include "cocoa/MFRadioButton.h"

#include "cocoa/CocoaDialog.h"
#include "cocoa/MFWindow.h"
#include "framework/CocoaCallbacks.h"
#include "framework/XResString.h"

#include <algorithm>
#include <climits>
#include <vector>

NS_DEFINE_CLASS_FACTORY(MFRadioButton, NSButton, nullptr)

void MFRadioButton::calcradiobuttonrange(CMacCmdTarget* target)
{
    int first = 0, last = 0;
    if (CocoaIsRadioRange(target, unsigned(tag()), &first, &last) && first <= tag() && tag() <= last) {
        m_begin = first;
        m_end = last;
        return;
    }
    std::vector<NSInteger> tags;
    if (NSView* parent = superview()) {
        for (const NSRef<NSView>& v : parent->subviews()) {
            if (v->isKindOfClass(MFRadioButton::Class()))
                tags.push_back(v->tag());
        }
    }
    std::sort(tags.begin(), tags.end());
    size_t i = 0;
    while (i < tags.size()) {
        size_t j = i;
        // Extends the run while tags rise by one. With tags 3, 4, 5 and 9, a button tagged 4 gets
        // the range 3 to 5; 9 stands alone and forms no group.
        while (j + 1 < tags.size() && tags[j + 1] == tags[j] + 1)
            ++j;
        if (j > i && tags[i] <= tag() && tag() <= tags[j]) {
            m_begin = int(tags[i]);
            m_end = int(tags[j]);
            return;
        }
        i = j + 1;
    }
    // Begin above end marks that no group was found, so the next request searches again.
    m_begin = INT_MAX;
    m_end = 0;
}

bool MFRadioButton::radiobuttonrangeBeginrangeEndrange(CMacCmdTarget* target, int* begin, int* end)
{
    // A range of a single button also counts as none: it is looked up again each time and the
    // result is false.
    if (m_begin >= m_end)
        calcradiobuttonrange(target);
    if (begin)
        *begin = m_begin;
    if (end)
        *end = m_end;
    return m_begin < m_end;
}

void MFRadioButton::radiobuttonclicked(CMacCmdTarget* target)
{
    if (!radiobuttonrangeBeginrangeEndrange(target, nullptr, nullptr) || !superview())
        return;
    // The loop turns this button off as well, so its own state must be set afterwards.
    for (const NSRef<NSView>& v : superview()->subviews()) {
        auto* radio = NSDynamicCast<MFRadioButton>(v.get());
        if (radio && radio->tag() >= m_begin && radio->tag() <= m_end)
            radio->setState(NSControlStateValueOff);
    }
    setState(NSControlStateValueOn);
}

std::string MFRadioButton::accessibilityRoleDescription() const
{
    return XGetResString(229, 7).ToUTF8();
}

std::string MFRadioButton::accessibilityTitle()
{
    std::string text = title();
    auto* mf = NSDynamicCast<MFWindow>(window());
    CMacCmdTarget* target = mf && mf->controller() ? mf->controller()->commandTarget(nullptr) : nullptr;
    int first = 0, last = 0;
    if (!radiobuttonrangeBeginrangeEndrange(target, &first, &last))
        return text;
    // The format holds two numbers: the position in the group and its size.
    std::string format = XGetResString(229, 8).ToUTF8();
    // Tag 4 in the range 3 to 5 gives 2 and 3.
    const long values[] = { long(tag()) - first + 1, long(last) - first + 1 };
    size_t at = 0;
    for (long v : values) {
        at = format.find("%d", at);
        if (at == std::string::npos)
            break;
        std::string number = std::to_string(v);
        format.replace(at, 2, number);
        // Continues behind the inserted digits, so the second number goes to the second
        // placeholder.
        at += number.size();
    }
    return text + format;
}
