#pragma once

#include <cstdint>

class DSFileUser;
namespace Vireo {
class DBTableProxy;
}

class LayoutPickerManager {
public:
    // Runs the layout picker: 1 after OK with the key replaced by the
    // chosen layout, 2 after Cancel, -1 when the window cannot be made.
    static long PickLayout(const DSFileUser& file, const Vireo::DBTableProxy* filter, uint32_t& layoutKey);
};
