# The library's public face, derived from one place: the umbrella headers.
#
# Public headers: the umbrella headers and every project header they include
# directly. A class header joins the public set by being added to
# geo/Geometry.h (or render/KvClipRender.h for the host side); every other
# header stays internal and is never installed. The consumer test compiles
# each installed header on its own, so a public header that includes an
# internal one fails there.
#
# Exported symbols: the classes and functions the public headers mark KV_API,
# and nothing else. Hidden visibility already keeps the module's own helpers
# out; the linker version script generated here also keeps out the template
# instantiations (standard library, Boost, CGAL) that the compiler gives
# default visibility because their arguments are exported classes.
set(KV_UMBRELLA_HEADERS geo/Geometry.h render/KvClipRender.h)

set(KV_PUBLIC_HEADERS ${KV_UMBRELLA_HEADERS})
foreach(umbrella ${KV_UMBRELLA_HEADERS})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/${umbrella})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${umbrella} lines REGEX "^#include \"")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    list(APPEND KV_PUBLIC_HEADERS ${header})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES KV_PUBLIC_HEADERS)
list(SORT KV_PUBLIC_HEADERS)

# Names the public headers export: classes (class KV_API Name) and free
# functions (a declaration line starting with KV_API, name and opening
# parenthesis on that line). The entry points are extern "C", so a
# function's plain name is allowed as well as its C++ name. Any other use of
# KV_API stops the configuration rather than go unexported.
set(KV_EXPORTED_CLASSES "")
set(KV_EXPORTED_FUNCTIONS "")
foreach(header ${KV_PUBLIC_HEADERS})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/${header})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "KV_API")
  foreach(line ${lines})
    if(line MATCHES "(class|struct)[ \t]+KV_API[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND KV_EXPORTED_CLASSES ${CMAKE_MATCH_2})
    elseif(line MATCHES "^KV_API[^(]*[^A-Za-z0-9_](operator[^(A-Za-z0-9_ ]+|[A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
      list(APPEND KV_EXPORTED_FUNCTIONS ${CMAKE_MATCH_1})
    elseif(NOT line MATCHES "^[ \t]*(//|#define)")
      message(FATAL_ERROR "${header}: cannot tell what this KV_API exports "
                          "(cmake/PublicApi.cmake reads one declaration per line):\n${line}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES KV_EXPORTED_CLASSES)
list(REMOVE_DUPLICATES KV_EXPORTED_FUNCTIONS)

# The mangled (Itanium) name of a free operator marked KV_API.
function(kv_operator_code op out)
  set(codes "+" pl "-" mi "*" ml "/" dv "==" eq "!=" ne "<<" ls ">>" rs)
  list(FIND codes "${op}" at)
  if(at LESS 0)
    message(FATAL_ERROR "KV_API operator${op}: add its code to kv_operator_code")
  endif()
  math(EXPR at "${at} + 1")
  list(GET codes ${at} code)
  set(${out} ${code} PARENT_SCOPE)
endfunction()

# The version script. Inside extern "C++" the patterns match demangled
# names; '?' stands for the blanks of "vtable for" and the like, which a
# version-script name cannot contain. Free functions go by their plain name
# (extern "C") and by their mangled prefix.
set(kv_map "{\n  global:\n")
foreach(function ${KV_EXPORTED_FUNCTIONS})
  if(function MATCHES "^operator(.+)$")
    kv_operator_code("${CMAKE_MATCH_1}" code)
    string(APPEND kv_map "    _Z${code}*;\n")
  else()
    string(LENGTH ${function} length)
    string(APPEND kv_map "    ${function};\n    _Z${length}${function}*;\n")
  endif()
endforeach()
string(APPEND kv_map "    extern \"C++\" {\n")
foreach(class ${KV_EXPORTED_CLASSES})
  foreach(pattern "${class}::*" "vtable?for?${class}" "typeinfo?for?${class}"
                  "typeinfo?name?for?${class}" "non-virtual?thunk?to?${class}::*"
                  "virtual?thunk?to?${class}::*")
    string(APPEND kv_map "      ${pattern};\n")
  endforeach()
endforeach()
string(APPEND kv_map "    };\n  local: *;\n};\n")
set(KV_VERSION_SCRIPT ${PROJECT_BINARY_DIR}/KvClipRender.map)
file(CONFIGURE OUTPUT ${KV_VERSION_SCRIPT} CONTENT "${kv_map}")

# What the exported-symbols test checks the built module against.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/KvClipRenderExports.cmake CONTENT
  "set(KV_EXPORTED_CLASSES \"${KV_EXPORTED_CLASSES}\")\nset(KV_EXPORTED_FUNCTIONS \"${KV_EXPORTED_FUNCTIONS}\")\n")
