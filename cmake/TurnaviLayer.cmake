# turnavi_layer(NAME <layer> [DEPS ...]): a static library from every .cpp/.h in the
# calling folder, so adding a file to a layer needs no edit of a build file. Files that a
# turnavi_layer_part of the same folder (called first) builds are left out; the layer
# names the part among its DEPS.
function(turnavi_layer)
  cmake_parse_arguments(L "" "NAME" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  get_directory_property(_parts TURNAVI_PART_FILES)
  if(_parts)
    list(REMOVE_ITEM _src ${_parts})
  endif()
  if(NOT _src MATCHES "\\.cpp")
    # A layer whose code has not landed yet still links: give it one empty unit.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/empty_layer.cpp)
    file(WRITE ${_empty} "// empty layer\n")
    list(APPEND _src ${_empty})
  endif()
  add_library(turnavi_${L_NAME} STATIC ${_src})
  target_include_directories(turnavi_${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(turnavi_${L_NAME} PUBLIC ${L_DEPS} turnavi_version PRIVATE turnavi_warnings)
endfunction()

# turnavi_layer_part(NAME <name> FILES <file>... [DEPS ...]): a static library turnavi_<name>
# from the named files of the calling folder, for code of a layer that needs fewer
# libraries than the layer as a whole. A program that needs only the part then loads only
# what the part needs (turnavi-cli's script command: no network module).
function(turnavi_layer_part)
  cmake_parse_arguments(L "" "NAME" "FILES;DEPS" ${ARGN})
  list(TRANSFORM L_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_property(DIRECTORY APPEND PROPERTY TURNAVI_PART_FILES ${L_FILES})
  add_library(turnavi_${L_NAME} STATIC ${L_FILES})
  target_include_directories(turnavi_${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(turnavi_${L_NAME} PUBLIC ${L_DEPS} turnavi_version PRIVATE turnavi_warnings)
endfunction()

# turnavi_gtest(NAME <suite> [GUI] [OWN_MAIN] DEPS ...): one GoogleTest executable from
# every .cpp in the calling folder, each test case registered with CTest. The shared
# main creates a QCoreApplication (a QApplication with GUI); OWN_MAIN leaves main to
# the suite.
function(turnavi_gtest)
  cmake_parse_arguments(T "GUI;OWN_MAIN" "NAME" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  if(NOT T_OWN_MAIN)
    list(APPEND _src ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  endif()
  add_executable(${T_NAME} ${_src})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest Qt6::Core turnavi_warnings)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(T_GUI)
    target_compile_definitions(${T_NAME} PRIVATE TURNAVI_TEST_GUI)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Widgets)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE TURNAVI_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(T_GUI)
    # Tests with windows share one display: one at a time, so that no other test's window
    # takes the keyboard or the window manager's placement from the one under test
    # (tests without windows still run beside them).
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 300 RESOURCE_LOCK turnavi_display)
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
  endif()
endfunction()
