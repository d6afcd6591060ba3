// The immediate vertex onto the screen: rows 0 to 2 of localToProjection give clip x, y
// and z, clip w is 1; the colour is the vertex colour times materialColor; the texture
// coordinate passes through.
layout(std140) uniform VSConstants {
    vec4 localToProjection[4];
    vec4 materialColor;
};

layout(location = POSITION) in vec4 inPosition;
layout(location = COLOR) in vec4 inColor;
layout(location = TEXCOORD0) in vec2 inTexCoord;

vec4 vsMain()
{
    // The fourth float of the position is padding.
    vec4 position = vec4(inPosition.xyz, 1.0);
    // An eColor word arrives as (b, g, r, a).
    vColor = inColor.zyxw * materialColor;
    vTexCoord0 = vec4(inTexCoord, 0.0, 0.0);
    return vec4(dot(localToProjection[0], position), dot(localToProjection[1], position),
        dot(localToProjection[2], position), 1.0);
}
