#pragma once

// Layer changes of the current transaction. Views draw straight into their
// window's image, so there are no layers to commit and flush does nothing.
class CATransaction {
public:
    static void flush() {}
};
