# Lists the dynamic symbols the built module defines and fails on any that
# is not meant for callers: every exported symbol must belong to a class or
# function the public headers mark KV_API (a member, a vtable, a typeinfo, a
# thunk). Template instantiations of the standard library, Boost or CGAL and
# the module's own helpers fail here. The other way round, every out-of-line
# member of an exported class (a strong definition in the static library)
# must be exported, so a version-script pattern that hides too much fails too.
#
# cmake -DMODULE=libKvClipRender.so -DCORE=libkvcore.a
#       -DEXPORTS=KvClipRenderExports.cmake -P CheckExports.cmake
include(${EXPORTS})

# The demangled names of the defined symbols of a file, by type letters.
function(kv_defined_symbols file nm_flags types out)
  execute_process(COMMAND nm ${nm_flags} --defined-only -C ${file}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${file}")
  endif()
  string(REGEX MATCHALL "[0-9a-f]+ [${types}] [^\n]+" entries "${listing}")
  set(names "")
  foreach(entry ${entries})
    string(REGEX REPLACE "^[0-9a-f]+ . " "" name "${entry}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The class or function a symbol belongs to: its first name, after the
# prefix of a vtable, typeinfo or thunk.
function(kv_symbol_owner name out)
  string(REGEX REPLACE "^(vtable for|typeinfo for|typeinfo name for|non-virtual thunk to|virtual thunk to|covariant return thunk to) "
                       "" rest "${name}")
  string(REGEX MATCH "^(operator[^(]+|[A-Za-z_][A-Za-z0-9_]*)" owner "${rest}")
  set(${out} "${owner}" PARENT_SCOPE)
endfunction()

set(allowed ${KV_EXPORTED_CLASSES} ${KV_EXPORTED_FUNCTIONS})
kv_defined_symbols(${MODULE} "-D" "A-Za-z" exported)
list(LENGTH exported count)
set(unwanted "")
foreach(name ${exported})
  kv_symbol_owner("${name}" owner)
  list(FIND allowed "${owner}" at)
  if(at LESS 0)
    list(APPEND unwanted "${name}")
  endif()
endforeach()

kv_defined_symbols(${CORE} "" "T" strong)
set(missing "")
foreach(name ${strong})
  kv_symbol_owner("${name}" owner)
  list(FIND KV_EXPORTED_CLASSES "${owner}" at)
  if(at GREATER -1)
    list(FIND exported "${name}" found)
    if(found LESS 0)
      list(APPEND missing "${name}")
    endif()
  endif()
endforeach()
foreach(entry CreateRender ReleaseRender)
  list(FIND exported ${entry} found)
  if(found LESS 0)
    list(APPEND missing ${entry})
  endif()
endforeach()

if(unwanted OR missing)
  list(JOIN unwanted "\n  " unwanted_text)
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR "exported but not public:\n  ${unwanted_text}\n"
                      "public but not exported:\n  ${missing_text}")
endif()
message(STATUS "${count} exported symbols, all public")
