# GEOS is a peer in the polyline benchmark only; nothing else links it.
if(TARGET bench_polyline)
  find_library(GEOS_C_LIBRARY geos_c REQUIRED)
  target_link_libraries(bench_polyline PRIVATE ${GEOS_C_LIBRARY})
endif()

# OpenCASCADE is a peer in the NURBS and curve-intersection benchmarks only,
# found here in the bench build; the library never links it. Its libraries are
# linked by file: the package's CMake targets also demand development files of
# its own dependencies (TBB) that nothing here uses.
function(kv_link_occt target header)
  if(NOT TARGET ${target})
    return()
  endif()
  find_path(OCCT_INCLUDE_DIR ${header} PATH_SUFFIXES opencascade REQUIRED)
  target_include_directories(${target} SYSTEM PRIVATE ${OCCT_INCLUDE_DIR})
  foreach(lib ${ARGN})
    find_library(OCCT_${lib} ${lib} REQUIRED)
    target_link_libraries(${target} PRIVATE ${OCCT_${lib}})
  endforeach()
endfunction()

kv_link_occt(bench_nurbs Geom_BSplineCurve.hxx TKGeomAlgo TKGeomBase TKG3d TKMath TKernel)
kv_link_occt(bench_intersect Geom2dAPI_InterCurveCurve.hxx TKGeomAlgo TKG2d TKGeomBase TKMath TKernel)
