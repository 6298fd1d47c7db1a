/*
 * Rates a password with libpwquality and returns a short English verdict. An empty result means
 * there was nothing to judge or the settings could not be created.
 */
#include "Stratum/EARPasswordQuality.h"

#include "Plinth/unistringSecure.h"

#include <pwquality.h>

#include <string>

namespace Vireo {

namespace {

constexpr int kFairScore = 30;
constexpr int kStrongScore = 60;

}

unistring EARPaswordQualityDescription(const unistring& password)
{
    if (password.empty())
        return {};
    pwquality_settings_t* settings = pwquality_default_settings();
    if (!settings)
        return {};
    // Only the quality is judged: no dictionary of the system is required.
    pwquality_set_int_value(settings, PWQ_SETTING_DICT_CHECK, 0);
    std::string utf8;
    unistringSecure(password).ToUTF8(utf8);
    void* aux = nullptr;
    // A negative result is an error code giving the reason for refusal; otherwise it is a score,
    // so 29 reads as Weak, 30 and 59 as Fair, and 60 as Strong.
    const int score = pwquality_check(settings, utf8.c_str(), nullptr, nullptr, &aux);
    SecureWipe(utf8);
    unistring text;
    if (score < 0) {
        char buffer[PWQ_MAX_ERROR_MESSAGE_LEN];
        text = u"Weak: " + unistring::FromUTF8(pwquality_strerror(buffer, sizeof buffer, score, aux)).str();
    } else if (score < kFairScore) {
        text = u"Weak";
    } else if (score < kStrongScore) {
        text = u"Fair";
    } else {
        text = u"Strong";
    }
    pwquality_free_settings(settings);
    return text;
}

}
