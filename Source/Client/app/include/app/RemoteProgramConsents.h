#pragma once

#include <string>
#include <vector>

// The answers the user gave other programs that asked to control this one,
// each under the program's executable path in the preferences. A program
// whose answer is withdrawn is asked again.
class RemoteProgramConsents {
public:
    enum class Consent { kNotAsked, kAllowed, kRefused };
    struct Answer {
        std::string program;
        bool allowed = false;
        bool operator==(const Answer&) const = default;
    };

    static Consent Get(const std::string& program);
    // kNotAsked withdraws the answer; false when the store was not written.
    static bool Set(const std::string& program, Consent consent);
    // Every kept answer, by path.
    static std::vector<Answer> List();
};
