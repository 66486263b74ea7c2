# Debian's nlohmann/json headers for the browser build (see cmake/qm_web.cmake).
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${QM_HOST_HEADERS}")
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${QM_HOST_HEADERS}")
endif()
