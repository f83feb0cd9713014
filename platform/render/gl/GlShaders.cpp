/*
 * Holds the GLSL sources for meshes, sky and sprites, and compiles and links them into programs.
 * The attribute locations and uniform names in the sources are a contract with GlRenderer, which
 * sets them by number and by string. The meaning of the params vectors is shared in the same way
 * with the code that fills instances and sprites.
 */
#include "platform/render/gl/GlShaders.h"

#include <GLES3/gl3.h>

#include <cstdio>

#include "platform/core/Log.h"

namespace rs {

// Places a vertex and computes its light. The blend shapes move the position only; the normal
// stays that of the base mesh. With params.y above 0.5 the mesh is unlit and shows its plain
// colour.
const char* GlShaders::MeshVertex() {
    // Dividing the normal by the squared column lengths before applying M corrects it for uneven
    // scale: with scale (2, 1, 1) the direction (1, 1, 0) becomes (0.25, 1, 0), then (0.5, 1, 0).
    // The floor of 1e-8 avoids dividing by zero on a flattened axis.
    return R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColor2;
layout(location = 9) in vec4 iTex;
layout(location = 10) in vec4 iParams;
layout(location = 11) in vec4 iBlend;
layout(location = 12) in vec3 aShape0;
layout(location = 13) in vec3 aShape1;
layout(location = 14) in vec3 aShape2;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
out vec3 vWorld;
out vec4 vLight;  // rgb: what the light and the ambient make of the colour; a: rim light
out vec2 vUv;
out vec2 vRawUv;
out vec4 vColor;
out vec4 vColor2;
flat out vec4 vParams;
void main() {
    // Blend shapes: each weight (0..1) moves the vertex that share of the way to its target.
    vec3 p = aPos + iBlend.x * aShape0 + iBlend.y * aShape1 + iBlend.z * aShape2;
    vec3 n = aNormal;
    mat4 M = mat4(iM0, iM1, iM2, iM3);
    vec4 world = M * vec4(p, 1.0);
    vec3 s = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    // Lighting per vertex: exact on flat faces, and smooth enough on the round meshes.
    if (iParams.y > 0.5) {
        vLight = vec4(1.0, 1.0, 1.0, 0.0);
    } else {
        vec3 wn = normalize(mat3(M) * (n / max(s, vec3(1e-8))));
        float ndl = max(dot(wn, -uLightDir), 0.0);
        float hemi = 0.5 + 0.5 * wn.y;
        float edge = 1.0 - max(dot(wn, normalize(uCamPos - world.xyz)), 0.0);
        vLight = vec4(uAmbient * (0.7 + 0.4 * hemi) + uLightColor * (0.62 * ndl), 0.10 * edge * edge * edge);
    }
    vWorld = world.xyz;
    vUv = aUv * iTex.xy + iTex.zw;
    vRawUv = aUv;
    vColor = iColor;
    vColor2 = iColor2;
    vParams = iParams;
    gl_Position = uViewProj * world;
}
)";
}

// Colours by pattern, then applies light and fog. IsOpaque compares the same params.x with
// Pattern, so the numbers must change together. Patterns 1 to 3 take only rgb from the second
// colour; pattern 4 also uses its alpha, which is why IsOpaque checks it there.
const char* GlShaders::MeshFragment() {
    // Checker example: uv (2.3, 1.7) has cells 2 + 1 = 3, which is odd, so the second colour
    // shows. Fog from 20 to 60 at distance 30 gives 10 / 40 = 0.25; start and end must differ.
    // Pattern 5 also fades its alpha with fog, so it vanishes instead of turning into a
    // fog-coloured spot.
    return R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vLight;
in vec2 vUv;
in vec2 vRawUv;
in vec4 vColor;
in vec4 vColor2;
flat in vec4 vParams;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
uniform vec2 uFog;
out vec4 outColor;
void main() {
    vec4 base = vColor;
    int pattern = int(vParams.x + 0.5);
    if (pattern == 1) {
        vec2 c = floor(vUv);
        base.rgb = mix(vColor.rgb, vColor2.rgb, mod(c.x + c.y, 2.0));
    } else if (pattern == 2) {
        float f = fract(vUv.y);
        float w = fwidth(vUv.y) * 1.5;
        base.rgb = mix(vColor.rgb, vColor2.rgb, smoothstep(0.5 - w, 0.5 + w, f) * (1.0 - smoothstep(1.0 - w, 1.0, f)));
    } else if (pattern == 3) {
        vec2 f = abs(fract(vUv) - 0.5);
        vec2 w = fwidth(vUv) * 1.5;
        vec2 l = smoothstep(vec2(0.46) - w, vec2(0.46) + w, f);
        base.rgb = mix(vColor.rgb, vColor2.rgb, max(l.x, l.y));
    } else if (pattern == 4) {
        float w = fwidth(vRawUv.x);
        float filled = 1.0 - smoothstep(vParams.z - w, vParams.z + w, vRawUv.x);
        base = mix(vec4(vColor2.rgb * 0.45, max(vColor2.a, 0.5)), vColor, filled);
    } else if (pattern == 5) {
        float d = length(vRawUv - 0.5) * 2.0;
        base.a *= 1.0 - smoothstep(0.15, 1.0, d);
    }
    vec3 col = base.rgb * vLight.rgb + vec3(vLight.a);
    float dist = length(vWorld - uCamPos);
    float fog = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    if (pattern == 5) base.a *= 1.0 - fog;
    outColor = vec4(mix(col, uFogColor, fog), base.a);
}
)";
}

// Vertex numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
// screen without a vertex buffer.
const char* GlShaders::SkyVertex() {
    return R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";
}

// Blends by the height of the view direction: pure fog colour up to -0.04, no fog from 0.2 on, and
// the top colour from 0.6. Fogged meshes thus melt into the horizon.
const char* GlShaders::SkyFragment() {
    return R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uBottom;
uniform vec3 uTop;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    float t = dir.y;
    vec3 sky = mix(uBottom, uTop, smoothstep(0.0, 0.6, t));
    sky = mix(uFogColor, sky, smoothstep(-0.04, 0.2, t));
    outColor = vec4(sky, 1.0);
}
)";
}

// Serves world and screen sprites alike; only uMvp differs. The params are flat, so one vertex of
// a triangle decides them for all its pixels.
const char* GlShaders::SpriteVertex() {
    return R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec4 aParams;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vColor2 = aColor2;
    vParams = aParams;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";
}

// Draws text and simple shapes by mode, mostly from a signed distance that is negative inside. Aa
// turns it into coverage about one pixel wide: 0.5 on the edge, 1 half a pixel inside. A mode
// without a branch shows the plain colour.
const char* GlShaders::SpriteFragment() {
    // In mode 0 the glyph edge lies at 0.5, matching the 128 written by GlFont; an outline of 0.2
    // starts at 0.3, nearly 3 atlas texels out. In mode 1 a box of 100 by 40 with radius 10 has q
    // = (-40, -10) at its centre, so d = -10 - 10 = -20, half the height.
    return R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
flat in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 outColor;
float Aa(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0); }
void main() {
    int mode = int(vParams.x + 0.5);
    vec4 c = vColor;
    if (mode == 0) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.01);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float ow = vParams.y;
        float edge = ow > 0.0 ? smoothstep(0.5 - ow - w, 0.5 - ow + w, d) : fill;
        c = vec4(mix(vColor2.rgb, vColor.rgb, fill), max(fill, edge * vColor2.a) * vColor.a);
    } else if (mode == 1) {
        vec2 size = vParams.zw;
        float r = vParams.y;
        vec2 p = (vUv - 0.5) * size;
        vec2 q = abs(p) - (size * 0.5 - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float lip = smoothstep(0.0, 1.5, (p.y + size.y * 0.5) - min(10.0, size.y * 0.12));
        c.rgb *= mix(0.72, 1.0, lip) * (0.94 + 0.1 * vUv.y);
        c.a *= Aa(d);
    } else if (mode == 2 || mode == 5 || mode == 6) {
        float rpx = vParams.z * 0.5;
        float l = length(vUv - 0.5) * 2.0;
        float d = (l - 1.0) * rpx;
        c.a *= Aa(d);
        if (mode == 5) {
            float ring = Aa(abs(l - 0.72) * rpx - rpx * 0.06);
            c.rgb = mix(c.rgb, c.rgb * 0.7, ring);
            float shine = smoothstep(0.6, 0.0, length(vUv - vec2(0.36, 0.66)) * 2.0);
            c.rgb += vec3(0.25) * shine;
            c.rgb *= mix(0.78, 1.0, smoothstep(0.0, 0.35, vUv.y));
        } else if (mode == 6) {
            c.a *= 1.0 - Aa((l - 0.78) * rpx);
        }
    } else if (mode == 3) {
        float l = length(vUv - 0.5) * 2.0;
        c.a *= 1.0 - smoothstep(0.35, 1.0, l);
        c.rgb = mix(c.rgb, vec3(1.0), 0.45 * (1.0 - smoothstep(0.0, 0.4, l)));
    }
    if (c.a <= 0.003) discard;
    outColor = c;
}
)";
}

namespace {
// Returns 0 on failure, after writing the driver's message to stderr and a shortened one to the
// log. On success the caller owns the shader.
unsigned Compile(GLenum kind, const char* source, const char* name) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "runshot: shader %s: %s\n", name, log);
        Log::Printf("shader %s did not compile: %.180s", name, log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned GlShaders::Program(const char* vertex, const char* fragment, const char* name) {
    // Both are compiled before either is checked, so one run reports the errors of both.
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {  // the one that did compile is not needed either
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion and lives on until its program goes, so the
    // program alone needs to be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // Mismatches between the two stages, such as an input with no matching output, show up only
    // here.
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        std::fprintf(stderr, "runshot: program %s: %s\n", name, log);
        Log::Printf("program %s did not link: %.180s", name, log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace rs
