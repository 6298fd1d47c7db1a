#pragma once

#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

// The report choices of the new-layout assistant, as the layout builder
// reads them: what each header and footer location shows, the logos, the
// report's sort with its break fields, and the script that shows it.
class CNewReportModel {
public:
    // Header left, centre, right, then footer left, centre, right.
    enum RepHFLocation : int {
        kHeaderLeft = 0,
        kHeaderCenter,
        kHeaderRight,
        kFooterLeft,
        kFooterCenter,
        kFooterRight,
        kLocationCount
    };
    // What a location shows.
    enum HFSelection : uint8_t {
        kNothing = 0,
        kPageNumberSymbol = 1,
        kDateSymbol = 2,
        kLayoutName = 3,
        kLargeCustomText = 4,
        kCustomText = 5,
        kLogo = 6
    };
    // One field of the report's sort; grouping entries are break fields.
    struct SortEntry {
        static constexpr uint32_t kGrouping = 0x1;
        uint64_t alias = 0; // 0: the layout's occurrence
        uint64_t field = 0;
        bool descending = false;
        uint32_t flags = 0;
    };

    bool IsCreateScript() const { return m_createScript; }
    void GetScriptName(Vireo::unistring& out) const { out = m_scriptName; }
    bool GetScriptTrigger() const { return m_scriptTrigger; }
    void SetScript(bool create, Vireo::unistring name, bool trigger);

    // 0 and the empty text for a location out of range.
    uint8_t GetHFSelection(int location) const;
    void GetHFContents(int location, Vireo::unistring& out) const;
    void SetHF(int location, uint8_t selection, Vireo::unistring text = {});

    // The header's logo for part type 1, the footer's for 7; any other
    // type leaves path and flag as they are.
    void GetImageContents(int partType, Vireo::UniversalPath& path, bool& byReference) const;
    void SetImageContents(int partType, Vireo::UniversalPath path, bool byReference);

    // Whether a break field stays in the body too (0: it leaves the body).
    int8_t GetCategoryFieldInBody(uint64_t field) const;
    void SetCategoryFieldInBody(uint64_t field, int8_t value) { m_categoryInBody[field] = value; }

    const std::vector<SortEntry>& GetSortSpec() const { return m_sort; }
    std::vector<SortEntry>& SortSpec() { return m_sort; }

private:
    struct Logo {
        Vireo::UniversalPath path;
        bool byReference = false;
    };
    std::array<uint8_t, kLocationCount> m_selections {};
    std::array<Vireo::unistring, kLocationCount> m_contents;
    bool m_createScript = false;
    bool m_scriptTrigger = false;
    Vireo::unistring m_scriptName;
    Logo m_headerLogo, m_footerLogo;
    std::map<uint64_t, int8_t> m_categoryInBody;
    std::vector<SortEntry> m_sort;
};
