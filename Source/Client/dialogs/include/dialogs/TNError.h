#pragma once

#include "Plinth/Certificate.h"
#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <cstdint>

// The application's view of an engine error value: turns it into an alert
// or a confirmation built from resource strings and the pending parameter
// texts of the shared alert.
class TNError : public Vireo::Error {
public:
    TNError() = default;
    TNError(const Vireo::Error& e) : Vireo::Error(e) {}
    TNError(int16_t code) : Vireo::Error(code) {}

    // Consent of a caller to a confirmation while alerts are suppressed.
    enum Consent : bool { kNoConsent = false, kConsentGiven = true };

    static void ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2 = {},
        const Vireo::unistring& p3 = {}, const Vireo::unistring& p4 = {});
    static void HandleError(const TNError& error);
    // Shows the error; true: pass it on to the engine's own handling.
    static bool DisplayAlert(const TNError& error);
    // 1 go ahead, 2 cancelled, 3 the third button. While alerts are
    // suppressed the answer is 2 unless the caller gave its consent.
    static short ConfirmAlert(const TNError& error, Consent consent = kNoConsent);

    // The message of (list, index) becomes parameter text 1 of the shared alert.
    static void PrepareParamText(int16_t list, int16_t index);
    static void PrepareParamText(int16_t list, int16_t index, const Vireo::unistring& extra);
    static void PrepareParamText(int16_t list, int16_t index, const Vireo::Error& counts);

    static TNError OSErrorToTNError(short osError);

    // After a failed script step, while it is still the runtime's current
    // step: may ask whether the script goes on.
    static void CheckError(const TNError& error);
    // A failed find: rewritten to 1 (cancelled), 16 (go on) or left.
    static void HandleQueryResult(TNError& error);
    // Rewritten to 0 (go ahead) or 1 (cancelled).
    static void HandleFieldDefinitionError(TNError& error, const Vireo::unistring& first, Vireo::unistring second,
        bool noSkip);
    static void HandleTextLengthError(const TNError& error, int maximum);
    // The certificate alert of a host: 1 to connect (alwaysTrust then says
    // whether to trust the certificate from now on), 2 not to. A value
    // that is not a certificate error answers 2 and shows nothing.
    static short ShowCertificateAlert(const Vireo::Error& error, const Vireo::unistring& host,
        const Vireo::Certificate& certificate, bool& alwaysTrust);
};
