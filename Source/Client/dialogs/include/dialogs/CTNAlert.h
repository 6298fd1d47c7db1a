#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <optional>

// The texts of the next alert. Error presentation fills the one shared
// instance and asks it to show a template; showing consumes the texts.
class CTNAlert {
public:
    void ParamText(const Vireo::unistring& p1, const Vireo::unistring& p2, const Vireo::unistring& p3,
        const Vireo::unistring& p4);
    void DoSetFocus(signed char requested, short item);
    // Shows the template and answers the result; while alerts are
    // suppressed nothing is shown and the answer is 1.
    short RequestAlert(short templateID, short alertKind);
    void Clear();

    const Vireo::unistring& GetParam(int i) const { return m_params[i]; }
    Vireo::unistring m_explanation;

    // What the last request asked for, shown or not.
    struct Request {
        short templateID = 0;
        short alertKind = 0;
        Vireo::unistring params[4];
        Vireo::unistring explanation;
        bool focusRequested = false;
        short focusItem = 0;
        bool shown = false;
        short result = 0;
    };
    const std::optional<Request>& GetLastRequest() const { return m_last; }
    void ClearLastRequest() { m_last.reset(); }

private:
    Vireo::unistring m_params[4];
    bool m_focusRequested = false;
    short m_focusItem = 0;
    std::optional<Request> m_last;
};

extern CTNAlert sAlert;
