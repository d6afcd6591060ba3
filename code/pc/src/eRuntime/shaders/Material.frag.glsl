// The material pixel programs. Each program defines its family: ONE_PASS; TWO_PASS,
// REFLECTION or REFRACTION with one of ADD, SUBTRACT, TRANSPARENT; COLOUR (the
// interpolated colour); PROJECTED; HEIGHTMAP; TRAIL or PARTICLE_SYSTEM (the effects' program:
// the texture times the colour). Fog fades red, green and blue to fogColor
// as vFog goes from 1 to 0. Texture stage s reads sampler s, except the projected
// programs' stage 1, which reads sampler 0.

#if defined(TWO_PASS) || defined(REFLECTION) || defined(REFRACTION)
#define LAYERED
#endif
#if defined(TRAIL) || defined(PARTICLE_SYSTEM)
#define EFFECT
#endif

#if defined(ONE_PASS) || defined(HEIGHTMAP) || defined(EFFECT)
layout(std140) uniform PSConstants {
    vec4 fogColor;
};
#elif defined(TWO_PASS) || defined(REFLECTION)
layout(std140) uniform PSConstants {
    vec4 materialColor2;
    vec4 fogColor;
};
#elif defined(REFRACTION)
layout(std140) uniform PSConstants {
    vec4 materialColor2;
    vec4 indexOfRefraction; // in x
    vec4 fogColor;
};
#endif

#if defined(ONE_PASS) || defined(LAYERED) || defined(HEIGHTMAP) || defined(EFFECT)
uniform sampler2D texture0;
#endif
#if defined(LAYERED) || defined(HEIGHTMAP) || defined(PROJECTED)
uniform sampler2D texture1;
#endif

#if defined(ONE_PASS) || defined(LAYERED) || defined(HEIGHTMAP) || defined(EFFECT)
vec3 Fog(vec3 rgb)
{
    return mix(fogColor.rgb, rgb, vFog);
}
#endif

#if defined(LAYERED)
// Where the second layer samples texture 1.
vec2 SecondCoordinate()
{
#if defined(TWO_PASS)
    return vTexCoord1.xy;
#elif defined(REFLECTION)
    return vTexCoord1.xy / vTexCoord1.w;
#else
    // The refracted view direction displaces the lookup along the surface normal.
    vec3 normal = normalize(vTexCoord3.xyz);
    vec3 refracted = refract(normalize(vTexCoord2.xyz), normal, indexOfRefraction.x);
    return vTexCoord1.xy / vTexCoord1.w + 0.033 * dot(refracted, normal) * normal.xy;
#endif
}
#endif

vec4 psMain()
{
#if defined(ONE_PASS)
    vec4 t = texture(texture0, vTexCoord0.xy);
    float alpha = t.a * vColor.a;
    if (alpha == 0.0) {
        discard;
    }
    return vec4(Fog(t.rgb * vColor.rgb), alpha);
#elif defined(LAYERED)
    vec4 c0 = texture(texture0, vTexCoord0.xy) * vColor;
    vec4 t1 = texture(texture1, SecondCoordinate());
    vec4 c1 = t1 * materialColor2;
#if defined(ADD)
    vec3 rgb = c0.rgb + c1.rgb * c1.a;
#elif defined(SUBTRACT)
    vec3 rgb = c0.rgb - c1.rgb * c1.a;
#else
    vec3 rgb = mix(c0.rgb, c1.rgb, t1.a * materialColor2.a);
#endif
    return vec4(Fog(rgb), c0.a);
#elif defined(COLOUR)
    return vColor;
#elif defined(PROJECTED)
    return texture(texture1, vTexCoord1.xy / vTexCoord1.w) * vColor;
#elif defined(HEIGHTMAP)
    vec4 c = texture(texture0, vTexCoord0.xy) * vColor * texture(texture1, vTexCoord1.xy).a;
    return vec4(Fog(2.0 * c.rgb), 2.0 * c.a);
#elif defined(EFFECT)
    vec4 c = texture(texture0, vTexCoord0.xy) * vColor;
    return vec4(Fog(c.rgb), c.a);
#endif
}
