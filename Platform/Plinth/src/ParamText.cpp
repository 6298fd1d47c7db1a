/*
 * Replaces each 0x7F followed by a digit 0 to 3 with that parameter, in one pass, so markers
 * inside inserted text stay as they are.
 */
#include "Plinth/ParamText.h"

namespace Vireo::Unicode {

bool ParamText(unistring& text, const unistring& p0, const unistring& p1, const unistring& p2, const unistring& p3)
{
    const unistring* params[4] = { &p0, &p1, &p2, &p3 };
    std::u16string out;
    bool changed = false;
    const std::u16string& in = text.str();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == 0x7F && i + 1 < in.size() && in[i + 1] >= u'0' && in[i + 1] <= u'3') {
            out += params[in[i + 1] - u'0']->str();
            ++i;
            changed = true;
            continue;
        }
        out += in[i];
    }
    // Assigned only after the scan, which still reads from text.
    if (changed)
        text = unistring(std::move(out));
    return changed;
}

}
