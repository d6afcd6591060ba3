// The material vertex programs. Each program defines its family (ONE_PASS, TWO_PASS,
// REFLECTION, REFRACTION, SILHOUETTE, SHADOW, DYNAMIC_LIGHT, PROJECTED, HEIGHTMAP, SPRITE, TRAIL,
// PARTICLE_SYSTEM)
// and its variants: COLOR_STREAM (the model vertex with its colour stream), SPHERE_MAP,
// ON_HEIGHTMAP (the heightmap vertex placed by the tile grid), FLOAT_POSITION (the
// immediate vertex). Each block holds vec4 rows in the order of the engine's layouts.
// Outputs: vColor; vTexCoord0.xy the first texture coordinate; vTexCoord1.xy the second,
// or the whole projective coordinate; vTexCoord2.xyz and vTexCoord3.xyz the camera-space
// position and normal (refraction); vFog the fog factor, 1 unfogged.

#if defined(HEIGHTMAP) || defined(ON_HEIGHTMAP)
#define GRID_VERTEX
#endif
#if defined(ONE_PASS) || defined(TWO_PASS) || defined(REFLECTION) || defined(REFRACTION) || defined(SILHOUETTE)
#define LIT
#endif
#if defined(ONE_PASS) || defined(TWO_PASS) || defined(REFLECTION) || defined(REFRACTION) || defined(HEIGHTMAP)
#define FOGGED
#endif
#if defined(TRAIL) || defined(PARTICLE_SYSTEM)
#define FOGGED
#endif
#if defined(SPRITE) || defined(TRAIL) || defined(PARTICLE_SYSTEM)
#define IMMEDIATE
#endif

layout(std140) uniform VSConstants {
    vec4 localToProjection[4];
#if defined(ONE_PASS)
    vec4 localToCamera[4];
    vec4 localToCameraNS[4];
    vec4 texMatrix0[2];
#elif defined(TWO_PASS)
    vec4 localToCamera[4];
    vec4 localToCameraNS[4];
    vec4 texMatrix0[2];
    vec4 texMatrix1[2];
#elif defined(REFLECTION)
    vec4 localToCamera[4];
    vec4 texMatrix0[2];
    vec4 texMatrix1[4];
#elif defined(REFRACTION)
    vec4 localToCamera[4];
    vec4 localToCameraUnscaled[4];
    vec4 texMatrix0[2];
    vec4 texMatrix1[4];
#elif defined(DYNAMIC_LIGHT)
    vec4 localToCamera[4];
    vec4 localToCameraNoS[4];
#elif defined(PROJECTED)
    vec4 localToCamera[4];
    vec4 texMatrix0[4];
#elif defined(HEIGHTMAP) || defined(SPRITE) || defined(TRAIL)
    vec4 texMatrix0[2];
#endif
    vec4 materialColor;
#if defined(LIT) || defined(HEIGHTMAP)
    vec4 materialAmbient;
#endif
#if defined(LIT)
    vec4 lightDir;
    vec4 lightColor;
#endif
#if defined(SILHOUETTE)
    vec4 silhouetteOffset;
#elif defined(DYNAMIC_LIGHT)
    vec4 lightPos;
#endif
#if defined(GRID_VERTEX)
    vec4 vertXY[25];
    vec4 offsetSpacingScale;
#endif
#if defined(FOGGED)
    vec4 fogConst;
#endif
};

#if defined(FLOAT_POSITION) || defined(IMMEDIATE)
layout(location = POSITION) in vec4 inPosition;
#else
// Model: x, y, z, u; heightmap: nx, ny, nz, height.
layout(location = POSITION) in ivec4 inPosition;
#endif
#if !defined(FLOAT_POSITION) && !defined(IMMEDIATE) && !defined(GRID_VERTEX)
// nx, ny, nz, v.
layout(location = NORMAL) in ivec4 inNormal;
#endif
#if defined(IMMEDIATE) || defined(GRID_VERTEX) || (defined(COLOR_STREAM) && (defined(LIT)))
// Bytes blue, green, red, alpha (the grid index on heightmaps).
layout(location = COLOR) in vec4 inColor;
#endif
#if defined(IMMEDIATE)
layout(location = TEXCOORD0) in vec2 inTexCoord;
#endif

// A local position (fourth component 1), its normal, texture coordinate and colour.
struct Vertex {
    vec4 position;
    vec3 normal;
    vec2 uv;
    vec4 colour;
};

Vertex ReadVertex()
{
    Vertex v;
    v.normal = vec3(0.0);
    v.uv = vec2(0.0);
    v.colour = vec4(0.0);
#if defined(FLOAT_POSITION) || defined(IMMEDIATE)
    // The fourth float of the immediate vertex is padding.
    v.position = vec4(inPosition.xyz, 1.0);
#if defined(IMMEDIATE)
    v.uv = inTexCoord;
    v.colour = inColor.zyxw;
#endif
#elif defined(GRID_VERTEX)
    // The grid index, 0 to 24, travels in the alpha byte; an index past the grid takes its
    // last entry.
    vec4 grid = vertXY[clamp(int(inColor.w * 255.5), 0, 24)];
    v.position = vec4(grid.xy * offsetSpacingScale.z + offsetSpacingScale.xy,
        float(inPosition.w) * offsetSpacingScale.w, 1.0);
    v.normal = vec3(inPosition.xyz) / 16384.0;
    v.uv = grid.zw;
    v.colour = vec4(inColor.zyx, 1.0);
#else
    // Positions stay in vertex units, the transforms carry the position scale; texture
    // coordinates have 10 fractional bits, normals 14.
    v.position = vec4(vec3(inPosition.xyz), 1.0);
    v.normal = vec3(inNormal.xyz) / 16384.0;
    v.uv = vec2(float(inPosition.w), float(inNormal.w)) / 1024.0;
#if defined(COLOR_STREAM) && defined(LIT)
    v.colour = inColor.zyxw;
#endif
#endif
    return v;
}

vec4 Transform(vec4 rows[4], vec4 p)
{
    return vec4(dot(rows[0], p), dot(rows[1], p), dot(rows[2], p), dot(rows[3], p));
}

// Through the 3×3 part only.
vec3 TransformNormal(vec4 rows[4], vec3 n)
{
    return vec3(dot(rows[0].xyz, n), dot(rows[1].xyz, n), dot(rows[2].xyz, n));
}

// A two-row texture matrix on (s, t, 1).
vec2 TexTransform(vec4 rows[2], vec2 st)
{
    vec3 p = vec3(st, 1.0);
    return vec2(dot(rows[0].xyw, p), dot(rows[1].xyw, p));
}

#if defined(LIT)
// Vertex-coloured meshes are pre-lit; the others take one directional light.
vec4 LitColour(Vertex v)
{
#if defined(COLOR_STREAM)
    return clamp(v.colour + materialAmbient, 0.0, 1.0) * materialColor;
#else
    float diffuse = max(0.0, dot(v.normal, -lightDir.xyz));
    return clamp(diffuse * lightColor + materialAmbient, 0.0, 1.0) * materialColor;
#endif
}
#endif

vec4 vsMain()
{
    Vertex v = ReadVertex();
#if defined(SILHOUETTE)
    v.position.xyz += v.normal * silhouetteOffset.xyz;
#endif
    vec4 clip = Transform(localToProjection, v.position);
#if defined(FOGGED)
    // Saturated: in front of the fog start the factor would pass 1 and brighten.
    vFog = clamp(clip.z * fogConst.x + fogConst.y, 0.0, 1.0);
#endif
#if defined(LIT)
    vColor = LitColour(v);
#elif defined(HEIGHTMAP)
    vColor = clamp(v.colour + materialAmbient, 0.0, 1.0) * materialColor;
#elif defined(IMMEDIATE)
    vColor = v.colour * materialColor;
#elif defined(SHADOW) || defined(PROJECTED)
    vColor = materialColor;
#endif

#if defined(ONE_PASS) && defined(SPHERE_MAP)
    vTexCoord0.xy = TexTransform(texMatrix0, TransformNormal(localToCameraNS, v.normal).xy);
#elif defined(ONE_PASS)
    vTexCoord0.xy = TexTransform(texMatrix0, v.uv);
#elif defined(TWO_PASS) && defined(SPHERE_MAP)
    vTexCoord0.xy = v.uv;
    vTexCoord1.xy = TexTransform(texMatrix0, TransformNormal(localToCameraNS, v.normal).xy);
#elif defined(TWO_PASS)
    vTexCoord0.xy = TexTransform(texMatrix0, v.uv);
    vTexCoord1.xy = TexTransform(texMatrix1, v.uv);
#elif defined(REFLECTION) || defined(REFRACTION)
    vec4 cameraPosition = Transform(localToCamera, v.position);
    vTexCoord0.xy = TexTransform(texMatrix0, v.uv);
    vTexCoord1 = Transform(texMatrix1, cameraPosition);
#if defined(REFRACTION)
    vTexCoord2.xyz = cameraPosition.xyz;
    vTexCoord3.xyz = TransformNormal(localToCameraUnscaled, v.normal);
#endif
#elif defined(SILHOUETTE)
    vTexCoord0.xy = v.uv;
#elif defined(DYNAMIC_LIGHT)
    vec3 toVertex = Transform(localToCamera, v.position).xyz - lightPos.xyz;
    // lightPos.w is the radius; a light without one lights nothing.
    float attenuation = lightPos.w > 0.0 ? clamp(1.0 - length(toVertex) / lightPos.w, 0.0, 1.0) : 0.0;
    vec3 normal = TransformNormal(localToCameraNoS, v.normal);
    vColor = dot(normal, -normalize(toVertex)) * attenuation * materialColor;
#elif defined(PROJECTED)
    vTexCoord1 = Transform(texMatrix0, Transform(localToCamera, v.position));
#elif defined(HEIGHTMAP)
    vTexCoord0.xy = TexTransform(texMatrix0, v.uv);
    vTexCoord1.xy = 4.0 * v.uv;
#elif defined(SPRITE)
    vTexCoord0.xy = vec2(dot(texMatrix0[0], vec4(v.uv, 1.0, 1.0)), dot(texMatrix0[1], vec4(v.uv, 1.0, 1.0)));
#elif defined(TRAIL)
    vTexCoord0.xy = TexTransform(texMatrix0, v.uv);
#elif defined(PARTICLE_SYSTEM)
    vTexCoord0.xy = v.uv;
#endif
    return clip;
}
