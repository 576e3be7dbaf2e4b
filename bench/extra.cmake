# GEOS is a peer in the polyline benchmark only; nothing else links it.
if(TARGET bench_polyline)
  find_library(GEOS_C_LIBRARY geos_c REQUIRED)
  target_link_libraries(bench_polyline PRIVATE ${GEOS_C_LIBRARY})
endif()

# OpenCASCADE is a peer in the NURBS benchmark only, found here in the bench
# build; the library never links it.
# Its libraries are linked by path: the package's exported targets name
# development files of its own dependencies that a runtime install lacks.
if(TARGET bench_nurbs)
  find_path(OCCT_INCLUDE_DIR Geom_BSplineCurve.hxx PATH_SUFFIXES opencascade REQUIRED)
  target_include_directories(bench_nurbs SYSTEM PRIVATE ${OCCT_INCLUDE_DIR})
  foreach(lib TKGeomAlgo TKGeomBase TKG3d TKMath TKernel)
    find_library(OCCT_${lib} ${lib} REQUIRED)
    target_link_libraries(bench_nurbs PRIVATE ${OCCT_${lib}})
  endforeach()
endif()
