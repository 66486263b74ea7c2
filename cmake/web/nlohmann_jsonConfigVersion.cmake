# The version of Debian's nlohmann/json headers, read from the headers themselves.
set(_qm_h /usr/include/nlohmann/detail/abi_macros.hpp)
if(NOT EXISTS ${_qm_h})
  set(_qm_h /usr/include/nlohmann/json.hpp)
endif()
file(STRINGS ${_qm_h} _qm_v REGEX "#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) +[0-9]+")
string(REGEX REPLACE ".*MAJOR +([0-9]+).*MINOR +([0-9]+).*PATCH +([0-9]+).*" "\\1.\\2.\\3"
       PACKAGE_VERSION "${_qm_v}")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
