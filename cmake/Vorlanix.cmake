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

# One test program per tests/ folder. By default ctest runs each program as
# one process, or as SHARDS processes that split its cases (GoogleTest
# sharding), so a sanitizer and Qt start once per program rather than once
# per case; a listener puts process-wide state back after every case, so the
# cases pass together in any order. VX_TEST_EACH_CASE=ON gives every case a
# process and a ctest name of its own instead, for running one case by name.
#   vx_tests(label LIBS lib... [SHARDS n])
function(vx_tests label)
  cmake_parse_arguments(ARG "" "SHARDS" "LIBS" ${ARGN})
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
  if(VX_TEST_EACH_CASE)
    gtest_discover_tests(test_${label}
      PROPERTIES LABELS ${label}
                 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MESA_SHADER_CACHE_DISABLE=true"
      DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    if(ARG_SHARDS EQUAL 1)
      set(name ${label})
    else()
      set(name ${label}.${i})
    endif()
    # Brief output: only failures are printed, with their messages. Without
    # Mesa's shader cache no driver thread outlives the GL cases to trip
    # LeakSanitizer's scan at exit.
    add_test(NAME ${name} COMMAND test_${label} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 1800
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MESA_SHADER_CACHE_DISABLE=true;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()
