#pragma once

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"
#include "Stratum/DBError.h"

namespace Vireo {
class HBFile;
}

// The model of the dialog that asks for the password of a file encrypted at
// rest: the title, the text before the field, the hint, and the password the
// user gave (in a wiped buffer, taken by the one who asked).
class EAROpenModel {
public:
    EAROpenModel(Vireo::unistring title, Vireo::unistring preamble, Vireo::unistring hint);
    virtual ~EAROpenModel();
    EAROpenModel(const EAROpenModel&) = delete;
    EAROpenModel& operator=(const EAROpenModel&) = delete;

    // The question for a file: asked again (attempt above 0) after a
    // password that did not open it.
    EAROpenModel(const Vireo::unistring& fileName, int attempt);

    virtual Vireo::unistring GetTitle() const { return m_title; }
    virtual Vireo::unistring GetPreambleText() const { return m_preamble; }
    virtual Vireo::unistring GetHint() const { return m_hint; }
    virtual bool ShowsHint() const { return !m_hint.empty(); }
    // OK: the password entered.
    virtual void SetPassword(const Vireo::unistring& password);
    bool GaveAnswer() const { return m_answered; }
    // Moves the password to key and wipes the model's copy.
    void TakePassword(Vireo::unistringSecure& key);

    // The engine's user-interface key provider: asks through the dialog;
    // cancelled when the user cancels. No key is kept anywhere else.
    static Vireo::DBError AskForKey(Vireo::HBFile& file, int attempt, Vireo::unistringSecure& key, bool& flagA,
        bool& flagB, void* context);

private:
    Vireo::unistring m_title;
    Vireo::unistring m_preamble;
    Vireo::unistring m_hint;
    Vireo::unistringSecure m_password;
    bool m_answered = false;
};
