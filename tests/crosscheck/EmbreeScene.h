#pragma once

// Triangles as one Embree scene, for the ray cross-check and the terrain ray benchmark:
// vertices as given, triangles as index triples in the caller's order, so that Embree's
// primitive ids are the caller's triangle numbers.

#include "mAlgebra/mRay.h"
#include "mAlgebra/mVec3.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <vector>

class EmbreeScene {
public:
    EmbreeScene(const std::vector<mVec3>& vertices, const std::vector<unsigned>& indices)
        : m_device(rtcNewDevice(nullptr)), m_scene(rtcNewScene(m_device))
    {
        RTCGeometry geometry = rtcNewGeometry(m_device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* const corners = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0,
            RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertices.size()));
        for (size_t v = 0; v < vertices.size(); ++v) {
            for (int k = 0; k < 3; ++k) {
                corners[3 * v + static_cast<size_t>(k)] = vertices[v][k];
            }
        }
        auto* const triangles = static_cast<unsigned*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0,
            RTC_FORMAT_UINT3, 3 * sizeof(unsigned), indices.size() / 3));
        std::copy(indices.begin(), indices.end(), triangles);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(m_scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(m_scene);
    }
    ~EmbreeScene()
    {
        rtcReleaseScene(m_scene);
        rtcReleaseDevice(m_device);
    }
    EmbreeScene(const EmbreeScene&) = delete;
    EmbreeScene& operator=(const EmbreeScene&) = delete;

    // The nearest hit along the ray up to its length; geomID is RTC_INVALID_GEOMETRY_ID
    // for a miss.
    RTCRayHit Cast(const mRay& ray) const
    {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit hit {};
        hit.ray.org_x = ray.origin.x;
        hit.ray.org_y = ray.origin.y;
        hit.ray.org_z = ray.origin.z;
        hit.ray.dir_x = ray.direction.x;
        hit.ray.dir_y = ray.direction.y;
        hit.ray.dir_z = ray.direction.z;
        hit.ray.tnear = 0.0f;
        hit.ray.tfar = ray.length;
        hit.ray.mask = 0xFFFFFFFFu;
        hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(m_scene, &context, &hit);
        return hit;
    }

private:
    RTCDevice m_device;
    RTCScene m_scene;
};
