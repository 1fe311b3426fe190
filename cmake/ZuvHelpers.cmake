# Adds a folder when it holds a CMakeLists.txt. A macro, so that what the folder
# sets with PARENT_SCOPE (the baseband's ZD_DEPS_* lists) reaches the top level.
macro(zuv_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# Collects the sources of a folder (recursively), so that adding a file needs no
# edit of the build files.
function(zuv_glob_sources out dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per test folder: every *_test.cpp below `dir`.
#   zuv_add_test_folder(NAME frame_tests DIR frame LIBS Calvetra ...)
function(zuv_add_test_folder)
  cmake_parse_arguments(T "" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  foreach(lib IN LISTS T_LIBS)
    if(NOT TARGET ${lib})
      message(STATUS "tests ${T_NAME}: skipped, ${lib} is not built yet")
      return()
    endif()
  endforeach()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE ZUV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${T_DIR})
endfunction()
