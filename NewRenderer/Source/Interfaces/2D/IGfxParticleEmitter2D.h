#pragma once

// The drawable of one emitter of a 2-D particle effect: the effect moves and
// ages the particles and hands over the whole list on every update; every
// particle becomes one textured, tinted, rotated quad, all drawn at once.

#include "Interfaces/2D/IGfxObject2D.h"

#include <string>
#include <vector>

namespace ox
{
// One particle as the drawable reads it: fourteen floats.
struct SGfxParticle2D
{
    float x = 0.0f;
    float y = 0.0f;
    // Not read by the drawable: its vertices lie at z 0.
    float z = 0.0f;
    // Radians.
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
    // The part of the image shown, in the image's own coordinates.
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
};
static_assert(sizeof(SGfxParticle2D) == 56, "a particle is fourteen floats");

class IGfxParticleEmitter2D : public IGfxObject2D
{
public:
    virtual const std::string& GetImageName() const = 0;
    virtual bool SetImageName(const std::string& name) = 0;
    // Copies the list: the effect may change its own right after.
    virtual bool SetParticles(const std::vector<SGfxParticle2D>& particles) = 0;
};
} // namespace ox
