# One static library per module, with a namespaced alias (Palvine::Models) and the shared flags.

function(palvine_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(PALVINE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# palvine_add_module(<Name> ALIAS <Alias> [DEPENDS <targets>...] [PRIVATE_DEPENDS <targets>...]
#                    [EXCLUDE_DIRS <subfolders>...])
# DEPENDS are what the module's headers expose to its dependants; PRIVATE_DEPENDS only its sources use.
# EXCLUDE_DIRS are subfolders that build as libraries of their own.
# Which modules may include which is checked by scripts/check-layers.
# Sources are every .cpp/.h under the module folder but a program's main.cpp; resources every .qrc.
function(palvine_add_module name)
  cmake_parse_arguments(ARG "" "ALIAS" "DEPENDS;PRIVATE_DEPENDS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp) # a program's entry is not library code
  foreach(dir IN LISTS ARG_EXCLUDE_DIRS)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  add_library(Palvine::${ARG_ALIAS} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  palvine_apply_flags(${name})

  # Files under <Module>/Resources/ are compiled in as :/<Module>/<path>.
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/Resources
    ${CMAKE_CURRENT_SOURCE_DIR}/Resources/*)
  if(resources)
    list(TRANSFORM resources PREPEND Resources/ OUTPUT_VARIABLE resource_files)
    foreach(file IN LISTS resources)
      set_source_files_properties(Resources/${file} PROPERTIES QT_RESOURCE_ALIAS ${file})
    endforeach()
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    qt_add_resources(${name} ${name}_resources PREFIX /${folder} FILES ${resource_files})
  endif()
endfunction()

# palvine_add_test_program(<Name> SOURCES_DIR <dir> DEPENDS <targets>... [LOCKS <resources>...])
# One GoogleTest program per module; tests are listed before they run so that listing needs no display.
# LOCKS name shared resources (a well-known name on the test session bus) that its tests take one at a
# time, also against other programs' tests that name the same lock.
function(palvine_add_test_program name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "DEPENDS;LOCKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCES_DIR}/*.cpp ${ARG_SOURCES_DIR}/*.h ${ARG_SOURCES_DIR}/*.qrc)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Palvine::TestSupport GTest::gtest GTest::gmock)
  palvine_apply_flags(${name})
  set(properties TIMEOUT 120)
  if(ARG_LOCKS)
    list(APPEND properties RESOURCE_LOCK ${ARG_LOCKS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
