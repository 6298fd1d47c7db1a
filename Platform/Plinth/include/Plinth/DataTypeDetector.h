#pragma once

#include <filesystem>

namespace Vireo {

// What a file's first bytes say it is, whatever its name.
class DataTypeDetector {
public:
    enum Kind : int {
        kUnknown = 0,
        // A database file of an older format that can be converted.
        kConvertibleDatabase = 5,
        // A database file of the current format.
        kCurrentDatabase = 6,
    };

    static Kind GuessDataType(const std::filesystem::path& file);
};

}
