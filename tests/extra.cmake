# The installed package must be usable by an outside program. Only for the
# plain build: a sanitized library would need the sanitizer runtime too.
if(NOT KV_SANITIZE)
  add_test(NAME install_consumer
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/consumer/run.sh ${PROJECT_BINARY_DIR})
endif()
