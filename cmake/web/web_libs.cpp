// The compiled halves of Debian's header libraries, which the desktop build links as Debian's own
// shared libraries (libstb, libtinygltf) and the browser build compiles from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <stb_vorbis.h>
// stb_vorbis leaves single-letter macros behind that collide with the glTF reader's names.
#undef L
#undef C
#undef R

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
