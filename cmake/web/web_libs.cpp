// The compiled halves of Debian's header libraries, which the desktop build links as Debian's own
// shared libraries (libstb, libtinygltf) and the browser build compiles from the same headers.
// The glTF reader includes the two image headers itself, once, with their implementations.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#include <stb_vorbis.h>
