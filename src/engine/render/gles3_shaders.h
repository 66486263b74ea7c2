#pragma once
// GLSL ES 3.00 sources of the GLES3 renderer, embedded so start-up reads no files. Variants are
// made by prepending #defines (see gles3_renderer.cpp).
namespace qm::glsl {

extern const char* const COLOUR_FITS;  // helper functions put in front of every stage
extern const char* const MESH_VS;
extern const char* const MESH_FS;
extern const char* const DEPTH_VS;
extern const char* const DEPTH_FS;
extern const char* const SKY_VS;
extern const char* const SKY_FS;
extern const char* const BILLBOARD_VS;
extern const char* const BILLBOARD_FS;
extern const char* const FULLSCREEN_VS;
extern const char* const BRIGHT_FS;
extern const char* const BLUR_FS;
extern const char* const COMPOSITE_FS;
extern const char* const UI_VS;
extern const char* const UI_FS;

}  // namespace qm::glsl
