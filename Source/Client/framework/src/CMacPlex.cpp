/*
 * Allocates blocks made of a CMacPlex header and room for the elements, with the newest at the
 * head of the chain; FreeDataChain frees a block and those linked after it.
 */
#include "framework/CMacPlex.h"

#include <cstdint>
#include <cstdlib>

CMacPlex* CMacPlex::Create(CMacPlex*& head, unsigned int count, unsigned int elementSize)
{
    uint64_t bytes = sizeof(CMacPlex) + static_cast<uint64_t>(count) * elementSize;
    if (bytes > SIZE_MAX)
        return nullptr;
    auto* block = static_cast<CMacPlex*>(std::malloc(static_cast<size_t>(bytes)));
    if (!block)
        return nullptr;
    block->pNext = head;
    head = block;
    return block;
}

void CMacPlex::FreeDataChain()
{
    CMacPlex* block = this;
    while (block) {
        // The link lies inside the block, so it is read before the block is freed.
        CMacPlex* next = block->pNext;
        std::free(block);
        block = next;
    }
}
