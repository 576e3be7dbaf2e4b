# GEOS is a peer in the polyline benchmark only; nothing else links it.
if(TARGET bench_polyline)
  find_library(GEOS_C_LIBRARY geos_c REQUIRED)
  target_link_libraries(bench_polyline PRIVATE ${GEOS_C_LIBRARY})
endif()

# OpenCASCADE is a peer in the curve-intersection benchmark only. Its
# libraries are linked by file: the package's CMake targets also demand TBB's
# development files, which nothing here uses.
if(TARGET bench_intersect)
  find_path(OCCT_INCLUDE_DIR Geom2dAPI_InterCurveCurve.hxx PATH_SUFFIXES opencascade REQUIRED)
  target_include_directories(bench_intersect SYSTEM PRIVATE ${OCCT_INCLUDE_DIR})
  foreach(lib TKGeomAlgo TKG2d TKGeomBase TKMath TKernel)
    find_library(OCCT_${lib} ${lib} REQUIRED)
    target_link_libraries(bench_intersect PRIVATE ${OCCT_${lib}})
  endforeach()
endif()
