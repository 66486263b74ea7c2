# Debian's tinygltf header for the browser build; its compiled half is in qm_web_libs.
if(NOT TARGET TinyGLTF::TinyGLTF)
  add_library(TinyGLTF::TinyGLTF INTERFACE IMPORTED)
  set_target_properties(TinyGLTF::TinyGLTF PROPERTIES INTERFACE_LINK_LIBRARIES qm_web_libs)
endif()
