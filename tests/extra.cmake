# The installed package must be usable by an outside program. Only for the
# plain build: a sanitized library would need the sanitizer runtime too.
if(NOT KV_SANITIZE)
  add_test(NAME install_consumer
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/consumer/run.sh ${PROJECT_BINARY_DIR})
endif()

# The scene reader of the kvclip host is tested through its library.
if(TARGET test_tools AND TARGET kvscene)
  target_link_libraries(test_tools PRIVATE kvscene)
endif()

# Boost.Geometry (header-only) is the independent oracle for polyline clipping.
find_package(Boost REQUIRED)
if(TARGET test_clip)
  target_link_libraries(test_clip PRIVATE Boost::headers)
endif()

# The bundled example scenes are played in the tools tests, and the kvclip
# host's runs load the module as the program does.
if(TARGET test_tools)
  target_compile_definitions(test_tools PRIVATE
    KV_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
    KV_MODULE_PATH="$<TARGET_FILE:KvClipRender>")
  add_dependencies(test_tools KvClipRender)
endif()

# The module exports what the public headers mark KV_API and nothing else.
add_test(NAME exported_symbols
  COMMAND ${CMAKE_COMMAND} -DMODULE=$<TARGET_FILE:KvClipRender> -DCORE=$<TARGET_FILE:kvcore>
          -DEXPORTS=${PROJECT_BINARY_DIR}/KvClipRenderExports.cmake
          -P ${CMAKE_CURRENT_SOURCE_DIR}/exports/CheckExports.cmake)
