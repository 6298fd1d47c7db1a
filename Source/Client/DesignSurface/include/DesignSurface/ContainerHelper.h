/*
 * Stateless helpers that choose icon sizes and resource data for a container from its height or
 * rectangle.
 */
#pragma once

#include "DesignSurface/DSResources.h"
#include "Plinth/CoordGeometry.h"

#include <memory>
#include <string>

// Sizing rules of container views and their bundle resources.
class ContainerHelper {
public:
    // The limit is exclusive: 63.5 is compact, 64 is not.
    static bool IsCompactView(double height) { return height < 64; }
    static double GetIconDimension(double height);
    static std::string GetFullResourceName(const std::string& name, const Vireo::CoordRect& rect);
    static std::unique_ptr<ByteBuffer> LoadResourceByteBufferForRect(const std::string& name,
        const Vireo::CoordRect& rect);
};
