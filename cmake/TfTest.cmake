# tf_add_test(NAME name SOURCES ... [LIBS ...] [LABELS ...] [ENV ...])
# One GoogleTest executable per call, linked with the shared helpers (tests/support), registered
# with CTest: one CTest entry per test case, named without parameter values, so the names stay
# readable and stable (tables name their cases with a name generator).
include(GoogleTest)
find_package(GTest REQUIRED)
function(tf_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tf_test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    TF_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TF_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TF_CMAKE_COMMAND="${CMAKE_COMMAND}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${T_ENV}")
endfunction()

# tf_add_qt_test(NAME Name SOURCES ... [LIBS ...] [LABELS ...])
# One QtTest executable; every test function becomes one CTest entry "Name.function".
# The functions are listed after each build (the executable's -functions option, offscreen).
function(tf_add_qt_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  set(exe tf_qtest_${T_NAME})
  add_executable(${exe} ${T_SOURCES})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                          AUTOMOC ON)
  target_link_libraries(${exe} PRIVATE ${T_LIBS} Qt6::Test)
  target_compile_definitions(${exe} PRIVATE
    TF_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TF_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_tests.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${exe}> -D PREFIX=${T_NAME}
            -D LABELS=${T_LABELS} -D OUT=${list_file}
            -P ${CMAKE_SOURCE_DIR}/cmake/TfQtTestDiscover.cmake
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\nelse()\n"
    "  add_test(${T_NAME}_NOT_BUILT ${T_NAME}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
