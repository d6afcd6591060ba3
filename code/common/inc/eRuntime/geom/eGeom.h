#pragma once

// eGeom: something the draw queue can draw, one queued record at a time. Each kind of
// geometry (models, heightmaps, particles, the sky...) derives from it; the queue holds
// only const pointers and never owns one. Main thread only.

#include <cstdint>

struct eDrawInfo;

class eGeom {
public:
    // Bits of the geometry flags that drawing reads.
    enum eGeomFlags : uint8_t {
        kGeomSky = 0x08, // drawn centred on the viewer
        kGeomScaleX = 0x20, // the scale applies along the local x axis
        kGeomScaleY = 0x40,
        kGeomScaleZ = 0x80,
    };

    virtual ~eGeom() = default;

    // Draws the part drawInfo.subObject with the state the queue has set; a geometry may
    // compare itself with eCameraBins::GetLastDrawnGeom() to keep its buffers bound.
    virtual void Draw(const eDrawInfo& drawInfo) const = 0;

    uint8_t GetGeomFlags() const { return m_geomFlags; }
    // flags = (flags | on) & ~off.
    void SetGeomFlagsOnOff(uint8_t on, uint8_t off) { m_geomFlags = static_cast<uint8_t>((m_geomFlags | on) & ~off); }
    float GetScale() const { return m_fScale; }
    void SetScale(float scale) { m_fScale = scale; }

private:
    uint8_t m_geomFlags = kGeomScaleX | kGeomScaleY | kGeomScaleZ;
    float m_fScale = 1.0f; // uniform, along the axes the scale flags name
};
