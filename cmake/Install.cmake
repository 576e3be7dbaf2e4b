# Installed layout: headers under include/KvClipRender/<area>/, the module,
# a CMake package (KvClipRender::KvClipRender) and a pkg-config file.
include(CMakePackageConfigHelpers)

# Only the public headers (cmake/PublicApi.cmake says which they are).
foreach(header ${KV_PUBLIC_HEADERS})
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KvClipRender/${dir})
endforeach()

install(TARGETS KvClipRender EXPORT KvClipRenderTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KvClipRender)

set(KV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KvClipRender)
install(EXPORT KvClipRenderTargets NAMESPACE KvClipRender::
  DESTINATION ${KV_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KvClipRenderConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KvClipRenderConfig.cmake INSTALL_DESTINATION ${KV_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KvClipRenderConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KvClipRenderConfig.cmake
  ${PROJECT_BINARY_DIR}/KvClipRenderConfigVersion.cmake DESTINATION ${KV_CMAKE_DIR})

# The pkg-config file finds its prefix relative to itself, so the installed
# tree can be moved.
file(RELATIVE_PATH KV_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" KV_PC_TO_PREFIX "${KV_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/KvClipRender.pc.in
  ${PROJECT_BINARY_DIR}/KvClipRender.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/KvClipRender.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
