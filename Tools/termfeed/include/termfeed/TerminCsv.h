#pragma once

#include <string>
#include <vector>

// One record of "Termin.csv": its fields with the quoting undone.
struct TerminRecord {
    int line = 0;                     // the line it starts on, from 1
    std::vector<std::string> fields;
    bool blank = false;               // nothing but white space
    bool malformed = false;           // a quoted field not closed properly
};

// Reads "Termin.csv" as CSV: fields in double quotes may hold commas, line
// breaks and doubled quotes; lines end with CR, LF or CRLF. The text is UTF-8
// (a leading byte-order mark is dropped) or, when configured, Mac Roman.
class TerminCsv {
public:
    enum class Fallback { None, MacRoman };

    struct Result {
        bool ok = false;
        std::string problem;          // why the text could not be read
        std::vector<TerminRecord> records;
    };

    static Result Parse(const std::string& bytes, Fallback fallback);
    // UTF-8 text, or false with a problem.
    static bool Decode(const std::string& bytes, Fallback fallback, std::string& text, std::string& problem);
};
