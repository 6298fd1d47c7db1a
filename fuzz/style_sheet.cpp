// Style sheets of XML exports, as a file or a web address gives them: a
// sheet is refused or applied to a small records document; applied, it
// wrote no file into the folder it runs in.
#include "FuzzSupport.h"
#include "Trellis/TNRecordsXML.h"

#include <filesystem>
#include <string>

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = tn::fuzz::ScratchFolder();
    std::filesystem::current_path(folder);
    std::string bytes = "<records xmlns=\"urn:tablinum-nova:records\" table=\"Visits\" count=\"1\"><fields>"
                        "<field name=\"Id\" type=\"number\"/></fields><record id=\"1\"><value>7</value></record></records>";
    const TNStyleSheetResult result = TNApplyStyleSheetText(tn::fuzz::Text(data, size), bytes);
    TN_FUZZ_CHECK(result != TNStyleSheetResult::kBadInput);
    TN_FUZZ_CHECK(std::filesystem::is_empty(folder));
    return 0;
}
