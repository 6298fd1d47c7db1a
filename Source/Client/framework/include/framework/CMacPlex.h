#pragma once

#include <cstddef>

// A block of a chain that the library's hash maps and lists allocate their
// entries from: a link to the next block, then room for elements of a fixed
// size. Blocks are freed only all together.
struct CMacPlex {
    CMacPlex* pNext;

    void* data() { return this + 1; }

    // A new block with room for count elements of elementSize bytes, put at
    // the head of the chain; null when the memory cannot be had.
    static CMacPlex* Create(CMacPlex*& head, unsigned int count, unsigned int elementSize);
    // Frees this block and every block after it.
    void FreeDataChain();
};
