#pragma once

#include "Stratum/DBError.h"

#include <filesystem>

namespace Vireo {

// Brings a file of an older format to the current one, written as a new
// file; the source is left as it was. Results: 0, 1 (cancelled), 805 (the
// source is damaged), 806 (not convertible, with a DBFileError text), 807
// (the new file cannot be written).
class DBFileConverter {
public:
    class AppInterface {
    public:
        virtual ~AppInterface() = default;
        // False cancels.
        virtual bool Progress(int percent) = 0;
    };

    DBFileConverter(std::filesystem::path source, std::filesystem::path dest, AppInterface* app = nullptr);
    DBError Convert();

private:
    std::filesystem::path m_source;
    std::filesystem::path m_dest;
    AppInterface* m_app;
};

}
