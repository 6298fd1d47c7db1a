/*
 * Remembers per program whether it was allowed or refused, in the standard user defaults. Get, Set
 * and List share one key form, the prefix followed by the program, with a boolean as value. An
 * absent key stands for kNotAsked, so Set removes the key in that case.
 */
#include "app/RemoteProgramConsents.h"

#include "AppKit/NSUserDefaults.h"

namespace {

// One preference a program: its answer under its path.
constexpr const char* kPrefix = "RemoteEventSender:";

std::string Key(const std::string& program) { return kPrefix + program; }

}

RemoteProgramConsents::Consent RemoteProgramConsents::Get(const std::string& program)
{
    const NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // A missing key also reads as false through boolForKey, so without this test a program not yet
    // asked about would count as refused.
    if (!defaults.objectForKey(Key(program)))
        return Consent::kNotAsked;
    return defaults.boolForKey(Key(program)) ? Consent::kAllowed : Consent::kRefused;
}

bool RemoteProgramConsents::Set(const std::string& program, Consent consent)
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    if (consent == Consent::kNotAsked)
        return defaults.removeObjectForKey(Key(program));
    return defaults.setBoolForKey(consent == Consent::kAllowed, Key(program));
}

std::vector<RemoteProgramConsents::Answer> RemoteProgramConsents::List()
{
    const NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    const std::string prefix = kPrefix;
    std::vector<Answer> out;
    // The defaults hold other preferences too, so keys are filtered by prefix. A key equal to the
    // bare prefix names no program and is left out.
    for (const std::string& key : defaults.allKeys())
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0)
            out.push_back({ key.substr(prefix.size()), defaults.boolForKey(key) });
    return out;
}
