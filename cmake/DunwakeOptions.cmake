# Compiler settings shared by every target of the project.

# Warnings are shown for our own code; library headers come in as system headers. They become
# errors only where we ask for it (scripts/test does): a user's or packager's build with another
# compiler or optimisation level must not fail on a warning.
option(DW_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(DW_WERROR)
  add_compile_options(-Werror)
  # GCC 12 at -O2 and above warns about an overlapping memcpy inside std::string when a literal
  # is prepended to a temporary string ("a" + std::string(...)); the warning is wrong there (GCC
  # bug 105329) and stays a warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-error=restrict)
  endif()
endif()

# The linker to use instead of the toolchain's default ("lld", "mold", "gold"); the test script
# picks lld, which links the many test programs in about half the time.
set(DW_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: the toolchain's default)")
if(DW_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${DW_LINKER}" DW_HAVE_LINKER_${DW_LINKER})
  if(DW_HAVE_LINKER_${DW_LINKER})
    add_link_options(-fuse-ld=${DW_LINKER})
  else()
    message(WARNING "The linker '${DW_LINKER}' is not usable; the toolchain's default links")
  endif()
endif()

if(DW_SANITIZE)
  string(REPLACE ";" "," _dw_sanitizers "${DW_SANITIZE}")
  add_compile_options(-fsanitize=${_dw_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_dw_sanitizers})
endif()

# dw_add_test(NAME name LABEL unit|integration|e2e SOURCES ... LIBS ...)
# One GoogleTest executable; every test in it carries the label.
function(dw_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # The code under test keeps the build's optimisation; the test sources themselves gain nothing
  # from -O3 but a quarter more compile time, so an optimised build compiles them at -O1.
  target_compile_options(${T_NAME} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
  # Shared test helpers are included as "support/...".
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    DW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DW_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    DW_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  # Tests never read or write the user's own folders, and never need a display.
  set(_dw_test_home ${CMAKE_BINARY_DIR}/test-home)
  file(MAKE_DIRECTORY ${_dw_test_home}/run)
  file(CHMOD ${_dw_test_home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "XDG_DATA_HOME=${_dw_test_home}/data;XDG_CONFIG_HOME=${_dw_test_home}/config;XDG_RUNTIME_DIR=${_dw_test_home}/run;QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
