# The plug-in module Lumora.xpl, built from the layers under plugin/.
set(lumora_plugin_source_dir ${PROJECT_SOURCE_DIR}/plugin)
file(GLOB lumora_plugin_sources CONFIGURE_DEPENDS ${lumora_plugin_source_dir}/*/*.cpp)
# One implementation per platform: name_windows.cpp or name_posix.cpp.
if(WIN32)
  list(FILTER lumora_plugin_sources EXCLUDE REGEX "_posix\\.cpp$")
else()
  list(FILTER lumora_plugin_sources EXCLUDE REGEX "_windows\\.cpp$")
endif()

# The atlas reader on its own, for the tools that test, fuzz and measure it.
set(lumora_tga_reader_sources ${lumora_plugin_source_dir}/atlas/tga_reader.cpp
                              ${lumora_plugin_source_dir}/atlas/tga_pixels.cpp
                              ${lumora_plugin_source_dir}/atlas/regular_file_posix.cpp)

add_library(lumora_plugin_flags INTERFACE)
target_include_directories(lumora_plugin_flags INTERFACE ${PROJECT_SOURCE_DIR})
# The plug-in's arithmetic fixes every precision: a conversion it means is written as a cast.
target_compile_options(lumora_plugin_flags INTERFACE -fno-exceptions -fno-rtti -Wconversion
                       -Wdouble-promotion)
target_link_libraries(lumora_plugin_flags INTERFACE lumora_warnings)
# The module's bytes must not depend on where the checkout or the build tree lies: paths in its
# debug information, file names and macros are written relative to them (the build tree last, as
# it may lie inside the checkout and the last matching map wins). A debugger started in the
# checkout finds the sources as ./plugin/shell/... and so on.
target_compile_options(lumora_plugin_flags INTERFACE
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

add_library(Lumora MODULE ${lumora_plugin_sources})
target_link_libraries(Lumora PRIVATE lumora_plugin_flags)
set_target_properties(Lumora PROPERTIES
  PREFIX ""
  SUFFIX ".xpl"
  OUTPUT_NAME Lumora
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${LUMORA_PLUGIN_DIR}
  RUNTIME_OUTPUT_DIRECTORY ${LUMORA_PLUGIN_DIR})

if(NOT WIN32)
  # The five entry points are the module's whole surface; the host's functions stay undefined
  # and resolve from the simulator's process when it loads the module.
  # libGL.so.1 rather than the newer libOpenGL.so.0: every Linux OpenGL driver provides it.
  set(OpenGL_GL_PREFERENCE LEGACY)
  find_package(OpenGL REQUIRED)
  target_link_libraries(Lumora PRIVATE OpenGL::GL)
  # A build ID hashed from the module's contents, the same for the same sources.
  target_link_options(Lumora PRIVATE
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/lumora_exports.map -Wl,--build-id=sha1)
  set_property(TARGET Lumora APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/cmake/lumora_exports.map)
endif()

# Windows link details, the Windows test host and the scenario traces. A cross build tests the
# module it makes, too.
if(WIN32)
  enable_testing()
endif()
add_subdirectory(${PROJECT_SOURCE_DIR}/windows ${CMAKE_BINARY_DIR}/windows)
