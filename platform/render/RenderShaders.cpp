/*
 * Holds three pairs of shader sources: lit meshes, the sky dome and soft discs. The vertex stages
 * do the lighting and fog, and the fragment stages write the colour they are handed, the disc one
 * also shaping its edge. Meshes and discs use the same linear fog, and the sky takes on the fog
 * colour near the horizon so that far ground runs into it. Attribute locations and uniform names
 * must match the code that feeds them.
 */
#include "platform/render/RenderShaders.h"

namespace tv::shaders {

// Poses the vertex by its joint if skinned, places it, lights it, then blends it towards the fog.
// A mat4 attribute fills four locations, so iModel takes 4 to 7 and iTint has to be at 8. Adding
// 0.5 rounds the joint number, and the length of uSkin has to agree with kMaxJoints. Ambient light
// is scaled by 1.0 on a face turned up, 0.85 on an upright one and 0.7 on one turned down.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aJoint;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;      // from the sun towards the ground
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;    // start, end in metres; end <= start: no fog
uniform bool uSkinned;
uniform mat4 uSkin[32];

// The colour comes from the provoking (last) corner, which carries its face's normal and
// colour: a face is lit and fogged as one, so nothing is interpolated across it.
flat out vec3 vColor;

void main() {
    vec3 p = aPosition;
    vec3 n = aNormal;
    if (uSkinned) {
        mat4 s = uSkin[clamp(int(aJoint + 0.5), 0, 31)];
        p = (s * vec4(p, 1.0)).xyz;
        n = mat3(s) * n;
    }
    vec4 world = iModel * vec4(p, 1.0);
    // Normals of a rotated and scaled model: M * (n / scale^2) is the inverse transpose.
    mat3 m = mat3(iModel);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 wn = normalize(m * (n / max(s2, vec3(1e-8))));
    float sun = max(dot(wn, -uSunDir), 0.0);
    // Faces turned up catch a little more of the sky's light than those turned down.
    vec3 ambient = uAmbient * (0.85 + 0.15 * wn.y);
    vec3 lit = aColor.rgb * iTint.rgb * (ambient + uSunColor * sun);
    float fog = 1.0;
    if (uFogRange.y > uFogRange.x) {
        fog = clamp((uFogRange.y - distance(world.xyz, uCameraPos)) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    }
    vColor = mix(uFogColor, lit, fog);
    gl_Position = uViewProj * world;
}
)";

// The flat qualifier has to stand here as well as in the vertex stage.
const char* const kMeshFragment = R"(#version 330 core
flat in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// Writing w as z gives a depth of exactly 1 after the division, so a depth buffer cleared to 1
// needs a test that lets equal values pass. At a height of 0.06 the smoothstep is 0.5: half fog,
// half sky.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aDirection;   // unit, world axes
uniform mat4 uViewProjRotation;            // projection times the view's rotation only
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
    float y = aDirection.y;
    vec3 sky = mix(uHorizon, uZenith, pow(clamp(y, 0.0, 1.0), 0.6));
    // The band just above the horizon meets the fog that distant ground fades into.
    vec3 c = mix(uFogColor, sky, smoothstep(-0.02, 0.14, y));
    // A soft glow around the sun.
    float toSun = max(dot(aDirection, -uSunDir), 0.0);
    c += uSunColor * (0.35 * pow(toSun, 12.0));
    vColor = c;
    gl_Position = (uViewProjRotation * vec4(aDirection, 1.0)).xyww;
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// The size is a full width, so 2 puts the edges 1 m from the centre. Fog is measured at the centre
// and is the same for the whole disc. Mode 2 lowers alpha instead of mixing, since an additive
// disc would otherwise add the fog's colour to the picture.
const char* const kDiscVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;      // -1..1
layout(location = 1) in vec4 iCenterSize;  // world centre, width in metres
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uAxisX;       // world direction of the quad's x (camera right, or world x on the ground)
uniform vec3 uAxisY;       // camera up, or world z on the ground
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFogMode;      // 0: none, 1: blend towards the fog colour, 2: fade out (additive)
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iCenterSize.xyz + (uAxisX * aCorner.x + uAxisY * aCorner.y) * (0.5 * iCenterSize.w);
    vec4 c = iColor;
    if (uFogMode != 0 && uFogRange.y > uFogRange.x) {
        float f = clamp((uFogRange.y - distance(iCenterSize.xyz, uCameraPos)) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        if (uFogMode == 1) c.rgb = mix(uFogColor, c.rgb, f); else c.a *= f;
    }
    vCorner = aCorner;
    vColor = c;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kDiscFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform float uSoftness;   // share of the radius over which the disc fades out
out vec4 oColor;
void main() {
    float d = length(vCorner);
    if (d >= 1.0) discard;
    oColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(1.0 - uSoftness, 1.0, d)));
}
)";

}  // namespace tv::shaders
