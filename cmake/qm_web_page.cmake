# qm_web_page(<target>): the game as a web page in ${CMAKE_BINARY_DIR}/page/: web/index.html,
# index.js, index.wasm and index.data (the packed resources and fonts).
function(qm_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  # The fonts the font chain looks for, at the places it looks: @fontsource's files under the
  # resource folder, the system fonts in its assets/fonts. The colour emoji font is left out: its
  # pictures are PNG, which this FreeType is built without, and it would triple the download.
  set(fonts
    nunito/files/nunito-latin-700-normal.woff2 nunito/files/nunito-latin-ext-700-normal.woff2
    nunito/files/nunito-cyrillic-700-normal.woff2 nunito/files/nunito-cyrillic-ext-700-normal.woff2
    nunito/files/nunito-cyrillic-800-normal.woff2 nunito/files/nunito-cyrillic-ext-800-normal.woff2
    nunito/files/nunito-latin-ext-800-normal.woff2
    fredoka/files/fredoka-latin-600-normal.woff2 fredoka/files/fredoka-latin-ext-600-normal.woff2)
  # SHELL: keeps each "--preload-file what@where" pair together (CMake folds repeated options).
  set(pack
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/i18n@/res/i18n"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/legal@/res/legal"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/version.json@/res/version.json")
  foreach(f ${fonts})
    set(src ${CMAKE_SOURCE_DIR}/node_modules/@fontsource/${f})
    if(EXISTS ${src})
      # "@" splits a packed file's source from its place; the folder's own "@" is written "@@".
      list(APPEND pack
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/node_modules/@@fontsource/${f}@/res/node_modules/@@fontsource/${f}")
    endif()
  endforeach()
  foreach(f /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf
            /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
    if(EXISTS ${f})
      get_filename_component(name ${f} NAME)
      list(APPEND pack "SHELL:--preload-file ${f}@/res/assets/fonts/${name}")
    endif()
  endforeach()

  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=ccall
    --js-library ${web}/sdl_glue.js -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=qm_sdl_glue
    --pre-js ${web}/pre.js
    ${pack})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
    LINK_DEPENDS "${web}/pre.js;${web}/sdl_glue.js")
  # The page itself: it checks for WebGL 2 before it loads index.js.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html ${CMAKE_BINARY_DIR}/page/index.html
    VERBATIM)
endfunction()
