# One static library per subsystem folder under src/, its sources found by glob
# so that adding a module never touches a shared list.
#   vx_library(NAME folder DEPS lib...)
function(vx_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    return()  # the folder's first module has not come yet
  endif()
  add_library(vx_${name} STATIC ${srcs})
  target_include_directories(vx_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vx_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# One test program per tests/ folder; every test case runs in a process of its
# own (gtest_discover_tests), so process-wide state never leaks between cases.
# WHOLE runs the program as one ctest test instead, for a folder whose cases
# are known to pass run together in any order; it saves a sanitizer and Qt
# start per case.
#   vx_tests(label LIBS lib... [WHOLE])
function(vx_tests label)
  cmake_parse_arguments(ARG "WHOLE" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${label} ${srcs})
  target_include_directories(test_${label} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${label} PRIVATE ${ARG_LIBS} vx_testsupport GTest::gtest GTest::gtest_main)
  if(VX_SANITIZE)
    # Only the cases themselves: instrumented gtest code compiles several
    # times faster unoptimised; the code under test keeps its flags.
    target_compile_options(test_${label} PRIVATE -O0)
  endif()
  if(ARG_WHOLE)
    add_test(NAME ${label} COMMAND test_${label})
    set_tests_properties(${label} PROPERTIES LABELS ${label} ENVIRONMENT QT_QPA_PLATFORM=offscreen
                                             TIMEOUT 1800)
  else()
    gtest_discover_tests(test_${label}
      PROPERTIES LABELS ${label}
                 ENVIRONMENT QT_QPA_PLATFORM=offscreen
      DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
