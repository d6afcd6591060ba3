// Texture 0 (sampler 0) at the texture coordinate, times the colour.
uniform sampler2D texture0;

vec4 psMain()
{
    return texture(texture0, vTexCoord0.xy) * vColor;
}
