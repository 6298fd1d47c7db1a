#pragma once

#include "dialogs/CTNEditCtl.h"

// The edit field of a custom function's parameter names: Return goes to
// the owning dialog's listener instead of into the text, and every other
// character is taken as typed (no number filtering).
class ParameterEditCtl : public CTNEditCtl {
    MAC_DECLARE_DYNCREATE(ParameterEditCtl)
public:
    class ReturnListener {
    public:
        virtual ~ReturnListener() = default;
        virtual void OnReturnKey() = 0;
    };

    ParameterEditCtl() = default;

    // The listener stays the dialog's; null takes Return as a character.
    void SetReturnListener(ReturnListener* listener) { m_listener = listener; }
    ReturnListener* GetReturnListener() const { return m_listener; }

    bool FilterChar(char16_t c) override;

private:
    ReturnListener* m_listener = nullptr;
};
