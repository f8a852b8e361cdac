# quelvar_add_unit_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# One GoogleTest program per area; ctest runs it as one test.
function(quelvar_add_unit_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main quelvar_warnings)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS unit)
endfunction()

# quelvar_add_gui_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# A Qt Test program for widgets, run on the offscreen platform.
function(quelvar_add_gui_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Qt6::Test Qt6::Widgets quelvar_warnings)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS gui
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_ACCESSIBILITY=0")
endfunction()

# quelvar_add_e2e_test(<name> SCRIPT <file.py> [DEPENDS <targets...>])
# Starts the real programs under a virtual display (tests/e2e/desktop_session.py).
function(quelvar_add_e2e_test name)
    cmake_parse_arguments(ARG "" "SCRIPT" "DEPENDS" ${ARGN})
    add_test(NAME ${name} COMMAND /usr/bin/python3 -m unittest -v ${ARG_SCRIPT}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT 300
        ENVIRONMENT "QUELVAR_BUILD_DIR=${CMAKE_BINARY_DIR};PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/e2e")
endfunction()
