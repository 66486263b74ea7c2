# The browser build (Emscripten). Included before anything is looked for.
#
# The C libraries come built for WebAssembly from web/build-deps.sh into QM_WEB_PREFIX (outside
# the checkout). The header-only ones (nlohmann/json, glm, stb, tinygltf) are Debian's own headers,
# reached through a folder of links: adding /usr/include itself would put the host's C library
# in front of Emscripten's. The few stb and tinygltf functions Debian ships compiled are compiled
# here from those same headers (cmake/web/web_libs.cpp).
set(QM_WEB_PREFIX "$ENV{QM_WEB_PREFIX}" CACHE PATH "The WebAssembly libraries (web/build-deps.sh)")
if(NOT EXISTS "${QM_WEB_PREFIX}/.built-fribidi")
  message(FATAL_ERROR "The WebAssembly libraries are missing in '${QM_WEB_PREFIX}': "
                      "run tools/quaymora.sh web (or web/build-deps.sh) first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${QM_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${QM_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${QM_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(QM_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${QM_HOST_HEADERS}")
foreach(h nlohmann glm stb tiny_gltf.h)
  if(NOT EXISTS "${QM_HOST_HEADERS}/${h}")
    file(CREATE_LINK "/usr/include/${h}" "${QM_HOST_HEADERS}/${h}" SYMBOLIC)
  endif()
endforeach()
set(nlohmann_json_DIR "${CMAKE_SOURCE_DIR}/cmake/web" CACHE PATH "" FORCE)
set(TinyGLTF_DIR "${CMAKE_SOURCE_DIR}/cmake/web" CACHE PATH "" FORCE)
set(SDL2_DIR "${QM_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "" FORCE)

# What the render, audio and mesh modules look for on a desktop.
set(QM_STB_INCLUDE "${QM_HOST_HEADERS}/stb" CACHE PATH "" FORCE)
set(QM_STB_VORBIS_INCLUDE "${QM_HOST_HEADERS}/stb" CACHE PATH "" FORCE)
set(QM_STB qm_web_libs CACHE STRING "" FORCE)
set(QM_STB_LIB qm_web_libs CACHE STRING "" FORCE)
# WebGL 2 is OpenGL ES 3.0; Emscripten's GL library is linked by the flags below.
set(QM_GLESV2 "-sMAX_WEBGL_VERSION=2" CACHE STRING "" FORCE)

# The game's errors travel as C++ exceptions in places (the JSON reader); Emscripten leaves
# catching off unless asked. Everything is compiled for it, the libraries included.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(qm_web_libs STATIC "${CMAKE_SOURCE_DIR}/cmake/web/web_libs.cpp")
target_include_directories(qm_web_libs SYSTEM PUBLIC "${QM_HOST_HEADERS}" "${QM_HOST_HEADERS}/stb")
target_compile_options(qm_web_libs PRIVATE -w)
# FreeType's pkg-config file names Brotli only for static links, which pkg_check_modules does
# not ask for; WOFF2 fonts need its decoder.
target_link_libraries(qm_web_libs PUBLIC "${QM_WEB_PREFIX}/lib/libbrotlidec.a"
                                         "${QM_WEB_PREFIX}/lib/libbrotlicommon.a")
# Emscripten's compiler defines the old `unix` macro, which is a plain name in the game's code.
add_compile_options(-Uunix)
