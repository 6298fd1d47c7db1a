#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Vireo {
struct DBFieldSpec;
class TNFileUser;
}
class IView;

// The pictures of a window's charts: drawn once for a record and kept
// until the data they show may have changed.
class ChartRenderer {
public:
    struct Picture {
        std::vector<uint8_t> png;
        std::vector<uint8_t> pdf;
    };
    struct Key {
        const Vireo::TNFileUser* file = nullptr;
        uint64_t table = 0;
        uint32_t object = 0;
        uint64_t row = 0;
        auto operator<=>(const Key&) const = default;
    };

    // The chart's picture as the view draws it, made on first use.
    const Picture& GetPicture(const Key& key, IView& view);
    // Drops the pictures of the file's table. A chart's fields are not
    // known here, so a field drops every chart of its table.
    void FlushCaches(uint64_t table, const Vireo::DBFieldSpec* field, const Vireo::TNFileUser* file);
    size_t GetCachedCount() const { return m_pictures.size(); }

    // The view and its children drawn at scale 1, as PNG and as a one-page PDF.
    static Picture Draw(IView& view);

private:
    std::map<Key, Picture> m_pictures;
};
