# GEOS is a peer in the polyline benchmark only; nothing else links it.
if(TARGET bench_polyline)
  find_library(GEOS_C_LIBRARY geos_c REQUIRED)
  target_link_libraries(bench_polyline PRIVATE ${GEOS_C_LIBRARY})
endif()
