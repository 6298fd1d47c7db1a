#pragma once

namespace Vireo {

class TNWindowModel;

// While one lives, drawing reads the window's data under the access limits
// of display. The count of live filters can be read.
class DataAccessFilter {
public:
    DataAccessFilter(TNWindowModel& window, bool flag) : m_window(window), m_flag(flag) { ++sLive; }
    ~DataAccessFilter() { --sLive; }
    DataAccessFilter(const DataAccessFilter&) = delete;
    DataAccessFilter& operator=(const DataAccessFilter&) = delete;

    TNWindowModel& GetWindow() const { return m_window; }
    bool GetFlag() const { return m_flag; }
    static int LiveCount() { return sLive; }

private:
    TNWindowModel& m_window;
    bool m_flag;
    static inline int sLive = 0;
};

}
