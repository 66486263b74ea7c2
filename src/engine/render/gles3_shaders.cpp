/*
 * Holds the GLSL source for a forward renderer as string constants: mesh surfaces, a depth-only
 * pass, sky, billboards, bloom, the final composite and 2D drawing. The strings are bodies only,
 * so a version line and, in fragment stages, a default float precision must go ahead of them,
 * followed by COLOUR_FITS, whose functions several of them call. Macros such as TOON, WATER or
 * HULL choose a mesh variant, and both of its stages must get the same set or their in and out
 * variables stop matching. Scene colour stays linear until COMPOSITE_FS, which adds the glow built
 * by BRIGHT_FS and BLUR_FS, applies the tone curve and encodes.
 */
#include "engine/render/gles3_shaders.h"

namespace qm::glsl {

// A CPU rasteriser pays dearly for pow(): two transcendental functions on every channel of every
// pixel. Colours within 0..1 (textures, vertex colours, the tone-mapped picture) go through these
// fits instead, within a third (to linear) and two thirds (back) of an 8-bit step of the exact
// 2.2 curves; colours that may exceed 1 (material and instance colours) are converted exactly,
// once per draw on the CPU or once per vertex. Every shader stage gets them.
const char* const COLOUR_FITS = R"(
vec3 srgb_to_linear(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return c * c * (0.396667 + 0.834004 * sqrt(c) - 0.232039 * c);
}
vec3 linear_to_gamma(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return clamp(0.863278 * s1 + 0.21938 * s2 - 0.056905 * s3 - 0.025881 * c, 0.0, 1.0);
}
)";

// Shared by every mesh variant. Instances carry their model matrix and a colour; normals use the
// inverse-transpose of a rotation-and-scale matrix, which is M · S⁻² (no shear in a node tree).
const char* const MESH_VS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_color;  // linear: converted once per instance on the CPU
#ifdef HULL
layout(location = 9) in float a_hull;  // 1 on the hull's copy of each vertex
#endif

uniform mat4 u_view_proj;
uniform mat4 u_shadow_vp;
uniform vec4 u_color;
uniform sampler2D u_tex;
uniform vec2 u_uv_scale;
uniform vec2 u_uv_offset;
uniform float u_time;
uniform float u_outline_width;
uniform vec2 u_outline_px;  // least width in pixels (0: none), world size of a pixel at depth 1
uniform vec4 u_wave;  // height, length, speed, unused

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;  // the vertex colour; an outline pass's finished (linear) colour
flat out vec4 v_inst;  // the instance colour, linear (one an instance: nothing to interpolate)
out vec4 v_shadow;
out float v_wave;
#ifdef HULL
out vec3 v_outline;  // the hull's colour, linear
out float v_hull;
#endif
invariant gl_Position;

#if defined(OUTLINE) || defined(HULL)
// Derived from the surface: darkened to 30 % and made more saturated, never pure black. The
// texture's very blurred level is nearly one colour over a face, so a vertex can read it.
vec3 outline_colour(vec2 uv) {
    vec4 src = u_color;
  #ifdef TEXTURE
    src *= textureLod(u_tex, uv, 5.0);
  #endif
  #ifdef VERTEX_COLOR
    src.rgb *= a_color.rgb;
  #endif
    vec3 d = src.rgb * 0.3;
    float lum = dot(d, vec3(0.3, 0.59, 0.11));
    return srgb_to_linear(max(vec3(lum) + 1.5 * (d - vec3(lum)), vec3(0.012)));
}
#endif

#ifdef WATER
// Three crossing swells; returns the height and its slope along x and z.
vec3 waves(vec2 p) {
    float k = 6.2831853 / max(u_wave.y, 0.1);
    float t = u_time * u_wave.z;
    vec3 h = vec3(0.0);
    vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.5, 0.85), d3 = vec2(0.15, -0.99);
    float a1 = dot(d1, p) * k + t * 1.3, a2 = dot(d2, p) * k * 1.7 + t * 1.9,
          a3 = dot(d3, p) * k * 0.6 + t * 0.9;
    h.x = sin(a1) + 0.5 * sin(a2) + 0.7 * sin(a3);
    h.yz = cos(a1) * k * d1 + 0.5 * 1.7 * cos(a2) * k * d2 + 0.7 * 0.6 * cos(a3) * k * d3;
    return h * u_wave.x;
}
#endif

void main() {
    vec3 p = a_pos;
#if defined(OUTLINE) || defined(HULL)
    // Grow along the normal by a fixed world width whatever the object's scale, and by at least
    // the pixels asked for at this vertex's distance.
    float sc = max(length(i_model[0].xyz), 0.0001);
    float dist = max((u_view_proj * (i_model * vec4(a_pos, 1.0))).w, 0.0);
    float width = max(u_outline_width, u_outline_px.x * u_outline_px.y * dist);
  #ifdef HULL
    width *= a_hull;
  #endif
    p += normalize(a_normal) * (width / sc);
#endif
    vec4 wp = i_model * vec4(p, 1.0);
    vec3 s2 = vec3(dot(i_model[0].xyz, i_model[0].xyz), dot(i_model[1].xyz, i_model[1].xyz),
                   dot(i_model[2].xyz, i_model[2].xyz));
    vec3 n = mat3(i_model) * (a_normal / max(s2, vec3(1e-8)));
#ifdef WATER
    vec3 w = waves(wp.xz);
    wp.y += w.x;
    n = vec3(-w.y, 1.0, -w.z);
    v_wave = w.x / max(u_wave.x, 1e-4);
#else
    v_wave = 0.0;
#endif
    v_world = wp.xyz;
    v_normal = n;
    v_uv = a_uv * u_uv_scale + u_uv_offset;
    v_color = a_color;
    v_inst = i_color;
#ifdef OUTLINE
    v_color = vec4(outline_colour(v_uv), a_color.a);
#endif
#ifdef HULL
    v_outline = outline_colour(v_uv);
    v_hull = a_hull;
#endif
#ifdef RECEIVE_SHADOW
    v_shadow = u_shadow_vp * wp;
#else
    v_shadow = vec4(0.0);
#endif
    gl_Position = u_view_proj * wp;
}
)";

// The #if chain takes the first surface macro defined, and standard lighting is the fallback. Back
// faces flip the normal first, so both sides of a sheet are lit. HULL replaces the lit colour
// after the chain, so emission and fog still reach an outline. shadow_at returns fully lit outside
// the map; with three of four taps lit and strength 0.6 it gives mix(1, 0.75, 0.6) = 0.85.
// linear_depth undoes the perspective: a stored 0 gives near and 1 gives far. Roughness is held at
// 0.05 or more because its fourth power is a divisor; 0.5 gives an exponent of 34.
const char* const MESH_FS = R"(
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_inst;
in vec4 v_shadow;
in float v_wave;
#ifdef HULL
in vec3 v_outline;
in float v_hull;
#endif

uniform vec4 u_color;
uniform vec3 u_color_lin;   // u_color's rgb, linear
uniform sampler2D u_tex;
uniform vec3 u_cam_pos;
uniform vec3 u_light_dir;   // toward the light
uniform vec3 u_light_color; // linear, times energy
uniform vec3 u_ambient;     // linear, times energy
uniform vec4 u_emission;    // linear rgb, energy in a
uniform vec3 u_shade_tint;
uniform vec3 u_toon;        // softness, rim, unused
uniform vec2 u_rough_metal;
uniform float u_time;
uniform vec3 u_fog_color;   // linear
uniform vec3 u_fog_range;   // begin, end, density
uniform sampler2DShadow u_shadow_map;
uniform vec4 u_shadow;      // texel size (x, y), blur radius in texels, strength
uniform sampler2D u_depth;  // the solid world's depth, for water
uniform vec4 u_depth_info;  // near, far, 1/width, 1/height
uniform vec4 u_water_shallow;  // linear, like the two below and both stripe colours
uniform vec4 u_water_deep;
uniform vec4 u_water_foam;  // rgb, foam width
uniform vec4 u_stripes_a;
uniform vec4 u_stripes_b;
uniform vec2 u_stripes;     // bands per unit, speed
// Solid surfaces when the composite draws the outlines: what the view's alpha says of this
// pixel (1: outlined, 0: not); below 0 the alpha stays the surface's own.
uniform float u_outline_mask;

out vec4 o_color;

float shadow_at() {
#ifdef RECEIVE_SHADOW
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 r = u_shadow.z * u_shadow.xy;
    // Four taps of the hardware 2x2 compare on a rotated grid: a soft edge without a blur pass,
    // at under half the lookups of a 3x3 grid (each lookup is a CPU rasteriser's dearest step).
    float s = texture(u_shadow_map, vec3(p.xy + vec2(-0.3, -0.9) * r, p.z));
    s += texture(u_shadow_map, vec3(p.xy + vec2(0.9, -0.3) * r, p.z));
    s += texture(u_shadow_map, vec3(p.xy + vec2(0.3, 0.9) * r, p.z));
    s += texture(u_shadow_map, vec3(p.xy + vec2(-0.9, 0.3) * r, p.z));
    return mix(1.0, s * 0.25, u_shadow.w);
#else
    return 1.0;
#endif
}

float linear_depth(float d) {
    float n = u_depth_info.x, f = u_depth_info.y;
    float z = d * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}

vec3 fog(vec3 c) {
#ifdef FOG
    float d = length(v_world - u_cam_pos);
    float f = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
    f *= u_fog_range.z;
    return mix(c, u_fog_color, f);
#else
    return c;
#endif
}

vec3 hue(float h) {
    h = fract(h) * 6.0;
    return clamp(vec3(abs(h - 3.0) - 1.0, 2.0 - abs(h - 2.0), 2.0 - abs(h - 4.0)), 0.0, 1.0);
}

void main() {
    // Colours arrive in sRGB; light is added up in linear values. The 2.2 curve of a product is
    // the product of the curves, so each factor is converted where it is cheapest.
    vec3 albedo = u_color_lin * v_inst.rgb;
    float alpha = u_color.a * v_inst.a;
#ifdef TEXTURE
    vec4 tx = texture(u_tex, v_uv);
    albedo *= srgb_to_linear(tx.rgb);
    alpha *= tx.a;
#endif
    vec4 vc = vec4(1.0);
#ifdef VERTEX_COLOR
    vc = v_color;
  #if defined(VC_SRGB) && !defined(OUTLINE)
    vc.rgb = srgb_to_linear(vc.rgb);
  #endif
    albedo *= vc.rgb;
    alpha *= vc.a;
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_cam_pos - v_world);
    vec3 l = normalize(u_light_dir);
    vec3 col;

#if defined(UNLIT)
    col = albedo;
#elif defined(RAINBOW)
    col = hue(0.3 * u_time + v_uv.x) * u_color_lin * v_inst.rgb;
#elif defined(OUTLINE)
    col = v_color.rgb;
#elif defined(TOON)
    float sh = shadow_at();
    float lit = smoothstep(-u_toon.x, u_toon.x, dot(n, l)) * sh;
    vec3 diffuse = mix(0.42 * u_shade_tint, vec3(1.0), lit) * u_light_color;
    float edge = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = edge * edge * edge * lit * u_toon.y;
    col = albedo * (diffuse + u_ambient) + rim * u_light_color;
#elif defined(STRIPES)
    float band = step(0.5, fract(v_uv.x * u_stripes.x - u_time * u_stripes.y));
    vec3 sc = mix(u_stripes_a.rgb, u_stripes_b.rgb, band);
    float sh = shadow_at();
    float lit = smoothstep(-0.35, 0.35, dot(n, l)) * sh;
    col = sc * vc.rgb * v_inst.rgb * (mix(0.42 * u_shade_tint, vec3(1.0), lit) * u_light_color + u_ambient);
#elif defined(WATER)
    vec3 shallow = u_water_shallow.rgb, deep = u_water_deep.rgb;
    float facing = clamp(dot(n, v), 0.0, 1.0);
    vec3 water = mix(deep, shallow, 0.35 + 0.5 * facing);
    float foam = 0.0;
    alpha = 1.0;
  #ifdef WATER_DEPTH
    vec2 suv = gl_FragCoord.xy * u_depth_info.zw;
    float behind = linear_depth(texture(u_depth, suv).r) - linear_depth(gl_FragCoord.z);
    float thick = max(behind, 0.0);
    water = mix(shallow, deep, smoothstep(0.0, 2.6, thick));
    alpha = mix(0.55, 1.0, smoothstep(0.0, 1.4, thick));
    float fw = max(u_water_foam.a, 0.01);
    float ripple = 0.5 + 0.5 * sin(thick / fw * 9.0 - u_time * 2.2 + v_world.x * 0.7);
    foam = (1.0 - smoothstep(0.0, fw, thick)) * (0.55 + 0.45 * ripple);
    foam = smoothstep(0.35, 0.6, foam) * 0.9;
  #endif
    float sh = shadow_at();
    float lit = clamp(dot(n, l), 0.0, 1.0) * sh;
    vec3 h = normalize(l + v);
    // x^220 by squaring: 128 + 64 + 16 + 8 + 4.
    float x1 = clamp(dot(n, h), 0.0, 1.0), x4 = x1 * x1;
    x4 *= x4;
    float x8 = x4 * x4, x16 = x8 * x8, x64 = x16 * x16;
    x64 *= x64;
    float specular = x64 * x64 * x64 * x16 * x8 * x4 * 2.5 * sh;
    // Crests a shade lighter than troughs, so the swell reads even from straight above.
    water *= 1.0 + 0.09 * v_wave;
    col = water * (u_ambient * 1.2 + u_light_color * (0.55 + 0.45 * lit)) + specular * u_light_color;
    col = mix(col, u_water_foam.rgb * (u_ambient + u_light_color), foam);
    alpha = max(alpha, foam);
#else
    // Standard: Lambert with a soft Blinn-Phong highlight by roughness.
    float sh = shadow_at();
    float ndl = clamp(dot(n, l), 0.0, 1.0) * sh;
    float rough = clamp(u_rough_metal.x, 0.05, 1.0);
    float metal = clamp(u_rough_metal.y, 0.0, 1.0);
    vec3 h = normalize(l + v);
    float shin = 2.0 / (rough * rough * rough * rough) + 2.0;
    float specular = pow(clamp(dot(n, h), 0.0, 1.0), shin) * (shin + 8.0) / 25.0 * (1.0 - rough) * sh;
    vec3 f0 = mix(vec3(0.04), albedo, metal);
    col = albedo * (1.0 - metal) * (ndl * u_light_color + u_ambient) + f0 * specular * u_light_color +
          albedo * metal * u_ambient * 0.5;
#endif
#ifdef HULL
    col = mix(col, v_outline, v_hull);
#endif
    col += u_emission.rgb * u_emission.a;
    col = fog(col);
#ifdef ADDITIVE
    // With the composite's outlines, light added over an outlined thing veils its mark by how
    // bright it is: a faint glow leaves the line, a bright ring hides it as it would a hull.
    vec3 added = col * alpha;
    o_color = vec4(added, u_outline_mask < 0.0 ? alpha
                                               : clamp(dot(added, vec3(0.3, 0.59, 0.11)), 0.0, 1.0));
#else
    o_color = vec4(col, u_outline_mask < 0.0 ? alpha : u_outline_mask);
#endif
}
)";

// Uses the attribute locations of MESH_VS, so the same vertex and instance buffers can feed both;
// the matrix fills locations 4 to 7, one per column. The position is multiplied in the same order
// as there, but gl_Position is not declared invariant here, so a depth-equal test between the two
// programs needs that qualifier in both. Neither the water swell nor the outline growth is
// applied: what is drawn is the plain mesh. For a map that shadow_at reads, u_view_proj must be
// the matrix given to the mesh pass as u_shadow_vp, or shadows land away from their casters.
const char* const DEPTH_VS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 4) in mat4 i_model;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (i_model * vec4(a_pos, 1.0)); }
)";

// The useful result is the depth the rasteriser writes by itself; the constant white matters only
// if a colour buffer is attached. Because the shader neither discards nor writes gl_FragDepth, the
// depth test can run before it, which keeps the pass cheap. The price is that no texture is read:
// a leaf or fence whose picture has transparent holes still fills its whole triangles in depth,
// and so would cast a solid shadow. Adding a cut-out here would need texture coordinates from
// DEPTH_VS, which passes none, and would give up that early test.
const char* const DEPTH_FS = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Builds one oversized triangle from the vertex number alone, so it is drawn as three vertices
// with no attributes. Number 0 gives (-1, -1), 1 gives (3, -1) and 2 gives (-1, 3); clipping
// leaves exactly the screen, without the diagonal seam two triangles would have. Setting z equal
// to w puts every pixel at depth 1, the far plane, so the sky shows only where nothing nearer was
// drawn. Against a depth buffer cleared to 1 that needs a less-or-equal test, since a strict less
// would reject the sky everywhere. v_ndc carries the clip position on to SKY_FS.
const char* const SKY_VS = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is unprojected on the near and far planes and the two points subtracted, so the view
// direction comes out right wherever the camera stands; dividing by w must come before the
// subtraction. Both gradients start from u_horizon at d.y = 0, so they meet without a seam. The
// lower one is four times steeper: d.y = -0.25 is already fully u_bottom, while u_top is reached
// only straight up. The clamps keep pow from a negative base, which GLSL leaves undefined. At the
// sun's centre disc and glow add 4.35 times u_sun_color, so the result can go well above 1 and
// needs a target that holds it.
const char* const SKY_FS = R"(
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_top;  // linear, like the two below
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec3 u_sun_dir;    // toward the sun
uniform vec3 u_sun_color;
uniform vec2 u_sun;        // cos of disc size, cos of fade angle
out vec4 o_color;
void main() {
    vec4 a = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c;
    if (d.y >= 0.0)
        c = mix(u_horizon, u_top, pow(clamp(d.y, 0.0, 1.0), 0.6));
    else
        c = mix(u_horizon, u_bottom, pow(clamp(-d.y * 4.0, 0.0, 1.0), 0.7));
    float cs = dot(d, normalize(u_sun_dir));
    float disc = smoothstep(u_sun.x - 0.0004, u_sun.x, cs);
    float glow = pow(clamp((cs - u_sun.y) / max(1.0 - u_sun.y, 1e-4), 0.0, 1.0), 3.0);
    c += u_sun_color * (disc * 4.0 + glow * 0.35);
    o_color = vec4(c, 1.0);
}
)";

// Camera-facing quads; each instance is one label or picture.
const char* const BILLBOARD_VS = R"(
layout(location = 0) in vec3 i_pos;
layout(location = 1) in vec4 i_size_offset;  // size w, h, offset x, y (world units)
layout(location = 2) in vec4 i_color;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 local = (corner - 0.5) * i_size_offset.xy + i_size_offset.zw;
    vec3 p = i_pos + u_right * local.x + u_up * local.y;
    v_uv = vec2(corner.x, 1.0 - corner.y);
    v_color = i_color;
    gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

// The picture and the tint are multiplied as encoded values, and only the product is converted, so
// a label keeps the same tint in the scene and on the final picture. srgb_to_linear also clamps,
// so a billboard in the scene never gets brighter than 1. The discard drops alpha up to one 8-bit
// step, as 1/255 is about 0.0039 and 2/255 about 0.0078; without it the empty margin of a quad
// would still write depth, if depth writes are on, and hide what is drawn behind it later. Colour
// is not multiplied by alpha, so the blend function has to do that.
const char* const BILLBOARD_FS = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform float u_linear_out;  // 1 inside the HDR scene (convert to linear), 0 on the final picture
out vec4 o_color;
void main() {
    vec4 c = texture(u_tex, v_uv) * v_color;
    if (c.a < 0.004) discard;
    if (u_linear_out > 0.5) c.rgb = srgb_to_linear(c.rgb);
    o_color = c;
}
)";

// The same three-vertex triangle as the sky's, but v_uv runs from 0 to 2 over it, which makes 0 to
// 1 across the visible part: the screen's centre, clip (0, 0), gets (0.5, 0.5). Nothing is
// flipped, because framebuffer rows and texture rows both start at the bottom. COMPOSITE_FS relies
// on this to find its own texel: in a target as large as the scene, pixel 10 has its centre at
// 10.5 texels, and v_uv / u_edge cut to an integer gives 10. The depth is a constant 0.5 after the
// viewport mapping, so the depth test should be off for these passes.
const char* const FULLSCREEN_VS = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The four taps need linear filtering and a target a quarter as wide and high. The first pixel's
// centre then lies at texel coordinate 2, and the taps at 1 and 3 fall on corners where four
// texels meet, so each returns their mean; nearest filtering would read only four of the sixteen.
// Brightness is the largest channel, so a pure blue light counts as much as a white one. Scaling
// the whole colour keeps its hue: with threshold 1, (1.5, 0.6, 0) becomes (0.5, 0.2, 0). The floor
// of 1e-4 avoids 0/0 on black. u_params.y adds a share of the picture even below the threshold.
const char* const BRIGHT_FS = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec2 u_params;  // threshold, bloom share
uniform vec2 u_texel;   // one texel of the full-size picture
out vec4 o_color;
void main() {
    // The mean of the 4x4 texels under this quarter-size pixel (four filtered taps): a small
    // bright thing glows the same wherever it falls, and does not flicker as it moves.
    vec3 c = 0.25 * (texture(u_tex, v_uv + u_texel * vec2(-1.0, -1.0)).rgb +
                     texture(u_tex, v_uv + u_texel * vec2(1.0, -1.0)).rgb +
                     texture(u_tex, v_uv + u_texel * vec2(-1.0, 1.0)).rgb +
                     texture(u_tex, v_uv + u_texel * vec2(1.0, 1.0)).rgb);
    float l = max(c.r, max(c.g, c.b));
    vec3 bright = c * max(l - u_params.x, 0.0) / max(l, 1e-4);
    o_color = vec4(bright + c * u_params.y, 1.0);
}
)";

// The two passes of the usual separable blur, across and down, taken in one: each of the 5 x 5
// taps is a product of the two, which a filtered lookup gives exactly. The same picture with one
// pass less (a CPU rasteriser waits for each pass to finish before the next can read it).
const char* const BLUR_FS = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec2 u_step;  // one step of the blur across and down, in texture coordinates
out vec4 o_color;
void main() {
    const float o[5] = float[5](-3.231, -1.385, 0.0, 1.385, 3.231);
    const float w[5] = float[5](0.07, 0.316, 0.227, 0.316, 0.07);
    vec3 c = vec3(0.0);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            c += texture(u_tex, v_uv + vec2(o[i], o[j]) * u_step).rgb * (w[i] * w[j]);
    o_color = vec4(c, 1.0);
}
)";

// Glow, exposure, filmic curve, colour adjustment and the sRGB encoding, in one pass.
const char* const COMPOSITE_FS = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_glow;
uniform float u_glow_amount;
uniform float u_exposure;
uniform int u_filmic;
uniform vec3 u_adjust;  // brightness, contrast, saturation
uniform vec2 u_edge;    // one texel of the scene
uniform highp sampler2D u_depth;  // the view's depth (OUTLINE); lowp by default, far too coarse
uniform vec4 u_outline;     // near, far, width in texels, share of the lit colour
uniform vec2 u_outline_gap; // least depth step for a line: fixed, share of the distance
uniform vec3 u_tint;
uniform vec4 u_haze;    // rgb, amount
out vec4 o_color;
float luma(vec3 c) { return sqrt(dot(c, vec3(0.299, 0.587, 0.114)) * u_exposure); }
// Edge smoothing (EDGE_AA) for a view drawn without samples: where the four diagonal neighbours
// show an edge, two taps along it are averaged, so the blur never crosses the edge. A CPU
// rasteriser runs both sides of every branch, so the variant without it is a separate program,
// and the wider second blur of the usual filter is left out.
vec4 smoothed(vec2 uv) {
    vec4 m = texture(u_scene, uv);
#ifdef EDGE_AA
    vec2 px = u_edge;
    // The neighbours are whole texels: fetched, not filtered (a quarter of the reads), and held
    // inside the picture.
    ivec2 t = ivec2(uv / px), last = textureSize(u_scene, 0) - 1;
    float nw = luma(texelFetch(u_scene, clamp(t + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float ne = luma(texelFetch(u_scene, clamp(t + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float sw = luma(texelFetch(u_scene, clamp(t + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float se = luma(texelFetch(u_scene, clamp(t + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float lm = luma(m.rgb);
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 0.0078125);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * px;
    vec4 a = 0.5 * (texture(u_scene, uv - dir * (1.0 / 6.0)) + texture(u_scene, uv + dir * (1.0 / 6.0)));
    // Low contrast keeps the pixel as it was.
    return hi - lo < max(0.04, hi * 0.125) ? m : a;
#else
    return m;
#endif
}
#ifdef OUTLINE
// Outlines found in the view's depth, in place of a hull behind every outlined mesh (a CPU
// rasteriser pays for a hull's every vertex on one thread). A pixel takes the line when the
// nearest of its four neighbours, `width` texels away, lies in front of the plane through it and
// the opposite neighbour. The distance along a plane is all but affine over so few texels, so
// that second difference is nothing on any flat or gently curved surface and large only where
// one thing passes in front of another (or a plank stands a little proud of the next); the step
// it takes grows with the distance, as depth gets coarser. The line goes on the far side, where
// a hull shows, and takes the near thing's colour darkened, as a hull does; the view's alpha
// marks which things have one, veiled by whatever translucent lies over them, as a hull would be.
float view_depth(float d) {
    float n = u_outline.x, f = u_outline.y;
    return 2.0 * n * f / (f + n - (d * 2.0 - 1.0) * (f - n));
}
vec4 outline_at(ivec2 t) {
    ivec2 last = textureSize(u_depth, 0) - 1;
    int k = int(u_outline.z);
    ivec2 o[4] = ivec2[4](ivec2(k, 0), ivec2(-k, 0), ivec2(0, k), ivec2(0, -k));
    float d[4];
    for (int i = 0; i < 4; ++i) d[i] = texelFetch(u_depth, clamp(t + o[i], ivec2(0), last), 0).r;
    // The nearest neighbour and the one across from it.
    int a = d[0] < d[1] ? 0 : 1, b = d[2] < d[3] ? 2 : 3;
    int q = d[a] < d[b] ? a : b;
    int r = q ^ 1;
    float zp = view_depth(texelFetch(u_depth, t, 0).r);
    float gap = 2.0 * zp - view_depth(d[r]) - view_depth(d[q]);
    float line = smoothstep(1.0, 1.5, gap / (u_outline_gap.x + u_outline_gap.y * zp));
    vec4 near = texelFetch(u_scene, clamp(t + o[q], ivec2(0), last), 0);
    line *= near.a;
    // The hull's colour: the surface darkened and made more saturated, never pure black.
    vec3 col = near.rgb * u_outline.w;
    float l = dot(col, vec3(0.3, 0.59, 0.11));
    col = max(vec3(l) + 1.5 * (col - vec3(l)), vec3(0.0004));
    return vec4(col, line);
}
#endif
vec3 filmic(vec3 x) {
    // A fitted ACES curve: soft shoulder, a little more contrast in the mids.
    x *= 0.6;
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec4 s = smoothed(v_uv);
#ifdef OUTLINE
    vec4 ol = outline_at(ivec2(v_uv / u_edge));
    s = vec4(mix(s.rgb, ol.rgb, ol.a), 1.0);
#endif
    vec3 c = s.rgb + texture(u_glow, v_uv).rgb * u_glow_amount;
    c *= u_exposure;
    c = u_filmic == 1 ? filmic(c * 1.6) : clamp(c, 0.0, 1.0);
    c = linear_to_gamma(c);
    c *= u_adjust.x;
    c = (c - 0.5) * u_adjust.y + 0.5;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, u_adjust.z);
    c = mix(clamp(c, 0.0, 1.0) * u_tint, u_haze.rgb, u_haze.a);
    o_color = vec4(clamp(c, 0.0, 1.0), s.a);
}
)";

// Maps canvas units, with the origin at the top left and y running down, to clip space, where y
// runs up. On a 1280 by 720 canvas the point (320, 180) becomes (-0.5, 0.5), and (0, 0) the top
// left corner (-1, 1). u_canvas need not be the size in pixels: a fixed canvas stretches to
// whatever viewport is set, but neither side may be 0. The flip reverses the sign of a triangle's
// area as worked out in canvas coordinates, which matters if face culling is on. All vertices
// share one depth, so what overlaps is settled by drawing order.
const char* const UI_VS = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_canvas;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_canvas.x * 2.0 - 1.0, 1.0 - a_pos.y / u_canvas.y * 2.0, 0.0, 1.0);
}
)";

// Every mode leaves straight alpha, so the blend must be source alpha over one minus source alpha.
// In mode 2 a target's texel (0.2, 0.1, 0, 0.5) is divided back to (0.4, 0.2, 0, 0.5); a vertex
// alpha of 0.5 then makes it 0.25 without darkening the colour twice. Where alpha is 0 the
// division would give infinity or NaN, so black is used, and light stored with no alpha is lost.
// Any u_mode other than 1 or 2 draws the plain vertex colour. Nothing is converted to linear here:
// tints multiply the picture's values as they are stored.
const char* const UI_FS = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform int u_mode;  // 0 colour, 1 straight-alpha picture, 2 premultiplied picture (targets)
out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (u_mode == 1) {
        c *= texture(u_tex, v_uv);
    } else if (u_mode == 2) {
        // A target's rows run bottom-up like every framebuffer's; pictures run top-down.
        vec4 t = texture(u_tex, vec2(v_uv.x, 1.0 - v_uv.y));
        // Back to straight alpha, so one blend function serves every picture.
        t.rgb = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
        c *= t;
    }
    o_color = c;
}
)";

}  // namespace qm::glsl
