# Warnings are errors for our own code only.
set(TSST_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-error=deprecated-declarations)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives on std::string at -O2 and above (clang knows none of these
  # warnings, and refuses an unknown one).
  list(APPEND TSST_WARNINGS
    -Wno-restrict -Wno-error=maybe-uninitialized -Wno-error=array-bounds -Wno-error=stringop-overflow)
endif()

function(tsst_add_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "Listed source folder ${dir} has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# tsst_library(name SOURCES ... LIBS ...): one static library per folder.
function(tsst_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TSST_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# tsst_test(name SOURCES ... LIBS ...): a GoogleTest executable run through CTest.
# Every test runs with the offscreen Qt platform; each test makes its own TSST_HOME.
# SCREEN WxH: the tests run on an offscreen screen of that many pixels at 96 dpi (the platform
# string, with its configuration file, is TSST_TEST_PLATFORM in the test). As on a display
# without a window manager, windows have no frame around them there: a window manager's frame is
# tested under real ones (tests/scripts/window_manager_requests_test.sh).
function(tsst_test name)
  cmake_parse_arguments(A "" "SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TSST_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} tsst_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE TSST_TEST_PROGRAM_DIR="${TSST_PROGRAM_DIR}"
    TSST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(platform offscreen)
  if(A_SCREEN)
    string(REPLACE "x" ";" size ${A_SCREEN})
    list(GET size 0 w)
    list(GET size 1 h)
    set(config ${CMAKE_CURRENT_BINARY_DIR}/${name}_screen.json)
    file(WRITE ${config} "{\"windowFrameMargins\": false, "
      "\"screens\": [{\"name\": \"${A_SCREEN}\", \"x\": 0, \"y\": 0, "
      "\"width\": ${w}, \"height\": ${h}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, "
      "\"dpr\": 1}]}\n")
    set(platform "offscreen:configfile=${config}")
    target_compile_definitions(${name} PRIVATE TSST_TEST_PLATFORM="${platform}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}" TIMEOUT 120)
endfunction()

# tsst_simulator(NAME x_sim SOURCES ... [LIBS ...] TEST ...): a peer's simulator in its own folder:
# the library tsst_x_sim (the peer, a sim::SimulatedPeer), the program x_sim from main.cpp and
# the test x_sim_test, which finds the program as X_SIM_PROGRAM.
function(tsst_simulator)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS;TEST" ${ARGN})
  tsst_library(tsst_${A_NAME} SOURCES ${A_SOURCES} LIBS tsst_sim_common ${A_LIBS})
  add_executable(${A_NAME} main.cpp)
  target_compile_options(${A_NAME} PRIVATE ${TSST_WARNINGS})
  target_link_libraries(${A_NAME} PRIVATE tsst_${A_NAME})
  tsst_test(${A_NAME}_test SOURCES ${A_TEST} LIBS tsst_${A_NAME})
  tsst_uses_simulator(${A_NAME}_test ${A_NAME})
endfunction()

# tsst_uses_simulator(target x_sim): target runs the program x_sim, found as X_SIM_PROGRAM.
function(tsst_uses_simulator target sim)
  string(TOUPPER ${sim}_PROGRAM macro)
  target_compile_definitions(${target} PRIVATE ${macro}="$<TARGET_FILE:${sim}>")
  add_dependencies(${target} ${sim})
endfunction()

# tsst_default_db(NAME file.mdb SQL a.sql b.sql ...): builds a default database from SQL text
# (paths relative to defaults/) into the program folder under its delivered name.
function(tsst_default_db)
  cmake_parse_arguments(A "" "NAME" "SQL" ${ARGN})
  set(sqlfiles)
  foreach(f ${A_SQL})
    list(APPEND sqlfiles ${PROJECT_SOURCE_DIR}/defaults/${f})
  endforeach()
  set(out ${TSST_PROGRAM_DIR}/${A_NAME})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TSST_PROGRAM_DIR}
    COMMAND mkdb ${out} ${sqlfiles}
    DEPENDS mkdb ${sqlfiles}
    COMMENT "Default database ${A_NAME}")
  set_property(GLOBAL APPEND PROPERTY TSST_DEFAULT_FILES ${out})
endfunction()

# tsst_default_file(file ...): delivered beside the program as it is (pictures, documents).
function(tsst_default_file)
  foreach(f ${ARGN})
    get_filename_component(name ${f} NAME)
    set(out ${TSST_PROGRAM_DIR}/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TSST_PROGRAM_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/defaults/${f} ${out}
      DEPENDS ${PROJECT_SOURCE_DIR}/defaults/${f})
    set_property(GLOBAL APPEND PROPERTY TSST_DEFAULT_FILES ${out})
  endforeach()
endfunction()

# A test executable that counts what the program itself asks of the X server
# (tests/support/x_requests.h): the counters stand in front of the X library's own functions.
function(tsst_counts_x_requests target)
  target_link_libraries(${target} PRIVATE tsst_xrequests)
  target_link_options(${target} PRIVATE
    -Wl,--export-dynamic-symbol=xcb_configure_window -Wl,--export-dynamic-symbol=xcb_send_event
    -Wl,--export-dynamic-symbol=xcb_map_window -Wl,--export-dynamic-symbol=xcb_unmap_window)
endfunction()
