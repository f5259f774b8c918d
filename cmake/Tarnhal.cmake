# Common flags for everything the project compiles.
add_library(tarnhal_options INTERFACE)
target_compile_options(tarnhal_options INTERFACE -Wall -Wextra)
target_include_directories(tarnhal_options INTERFACE ${CMAKE_SOURCE_DIR}/source)
if(TARNHAL_SANITIZE)
  target_compile_options(tarnhal_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tarnhal_options INTERFACE -fsanitize=address,undefined)
endif()
if(TARNHAL_FUZZ)
  target_compile_options(tarnhal_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(tarnhal_options INTERFACE -fsanitize=address,undefined)
endif()

# The game comes in two configurations from one source set: the release one and
# the debug one (TARNHAL_DEBUG: assertions, console, its own configuration file).
# Every engine library is therefore built twice; NAME serves the release program
# and the tests, NAME_d the debug program.
#
# tarnhal_library(NAME SOURCES ... [LAYERS other engine libraries] [LIBS system libraries])
function(tarnhal_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LAYERS;LIBS" ${ARGN})
  foreach(flavour "" "_d")
    set(target ${name}${flavour})
    set(layers)
    foreach(layer ${A_LAYERS})
      list(APPEND layers ${layer}${flavour})
    endforeach()
    if(A_SOURCES)
      add_library(${target} STATIC ${A_SOURCES})
      target_link_libraries(${target} PUBLIC tarnhal_options ${layers} ${A_LIBS})
      if(flavour)
        target_compile_definitions(${target} PUBLIC TARNHAL_DEBUG=1)
      endif()
    else()
      add_library(${target} INTERFACE)
      target_link_libraries(${target} INTERFACE tarnhal_options ${layers} ${A_LIBS})
    endif()
  endforeach()
endfunction()

# Sources of the given folders below source/, found by pattern so that each
# folder's owner adds files without touching the build.
function(tarnhal_glob out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/source/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
