#pragma once

#include "Plinth/Locale.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <vector>

class ClientUserDataObject;

// Orders a list of saved finds for menus and dialogs: by name, as stored,
// or in the user's own order.
class SavedFindsSorter {
public:
    enum SortKind : uint32_t { kByName = 0, kStoredOrder = 1, kCustomOrder = 2 };
    using FindList = std::vector<ClientUserDataObject*>;

    // Index i before j when the names differ and i's collates first.
    class Less {
    public:
        Less(const Vireo::Locale& locale, const FindList& finds) : m_locale(locale), m_finds(finds) {}
        bool operator()(uint32_t i, uint32_t j) const;
        Vireo::unistring GetItemText(uint32_t index) const;

    private:
        const Vireo::Locale& m_locale;
        const FindList& m_finds;
    };

    void Sort(const FindList& finds, const Vireo::Locale& locale, uint32_t kind, bool ascending,
        std::vector<uint32_t>& order);
    // The custom order becomes order, followed by every index of the list
    // not in it, in increasing order.
    void UpdateCustomOrder(const FindList& finds, const std::vector<uint32_t>& order);
    const std::vector<uint32_t>& GetCustomOrder() const { return m_customOrder; }

private:
    std::vector<uint32_t> m_customOrder;
};
