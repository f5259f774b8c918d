# System libraries, all from Debian packages (tools/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(Threads REQUIRED)

pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)
pkg_check_modules(PHYSFS REQUIRED IMPORTED_TARGET physfs)
pkg_check_modules(MPEG2 REQUIRED IMPORTED_TARGET libmpeg2 libmpeg2convert)

# SDL_mixer 1.2 ships no pkg-config file on Debian.
find_path(SDL_MIXER_INCLUDE_DIR SDL_mixer.h PATH_SUFFIXES SDL REQUIRED)
find_library(SDL_MIXER_LIBRARY SDL_mixer REQUIRED)
add_library(tarnhal_sdl_mixer INTERFACE)
target_include_directories(tarnhal_sdl_mixer INTERFACE ${SDL_MIXER_INCLUDE_DIR})
target_link_libraries(tarnhal_sdl_mixer INTERFACE ${SDL_MIXER_LIBRARY} PkgConfig::SDL)

find_library(GLU_LIBRARY GLU REQUIRED)
add_library(tarnhal_gl INTERFACE)
target_link_libraries(tarnhal_gl INTERFACE OpenGL::GL OpenGL::GLX ${GLU_LIBRARY})

if(NOT TARNHAL_FUZZ)
  find_package(FLTK 1.3 REQUIRED)
  pkg_check_modules(XRANDR REQUIRED IMPORTED_TARGET xrandr x11)
  if(TARNHAL_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(TARNHAL_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
