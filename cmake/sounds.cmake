# Sound effects and music, rendered at build time by our synthesiser (tools/sfxgen) from the
# text sources under sounds/: NAME.sfx (an effect) and NAME.mus (a music track) each become
# ${GAME_ASSET_DIR}/sounds/NAME.wav, and sounds.json lists them all. sounds/README.md has the
# formats.

find_package(Threads REQUIRED)

# Readers and synthesiser; the sound tests link it too. Optimised even in debug builds, since
# it renders the whole set whenever a sound source changes.
add_library(sfxgen_core STATIC
  tools/sfxgen/dsp.cpp
  tools/sfxgen/effect.cpp
  tools/sfxgen/layer_parse.cpp
  tools/sfxgen/source.cpp
  tools/sfxgen/track.cpp
  tools/sfxgen/track_parse.cpp
  tools/sfxgen/voice.cpp
  tools/sfxgen/wav.cpp
)
target_include_directories(sfxgen_core PUBLIC tools)
target_compile_options(sfxgen_core PRIVATE ${GAME_WARNINGS} -O2)

add_executable(sfxgen tools/sfxgen/main.cpp)
target_compile_options(sfxgen PRIVATE ${GAME_WARNINGS} -O2)
target_link_libraries(sfxgen PRIVATE sfxgen_core Threads::Threads)

# The sound sources are data: globbed, and re-globbed on every build.
file(GLOB_RECURSE GAME_SOUND_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/sounds/*.sfx" "${CMAKE_SOURCE_DIR}/sounds/*.mus")
file(GLOB_RECURSE GAME_SOUND_INCLUDES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/sounds/*.ins")
list(SORT GAME_SOUND_SOURCES)
# Changes whenever a source is added or removed, so that a removed sound leaves the manifest.
set(GAME_SOUND_LIST "${CMAKE_BINARY_DIR}/sound_sources.txt")
string(REPLACE ";" "\n" _game_sound_lines "${GAME_SOUND_SOURCES}")
file(CONFIGURE OUTPUT "${GAME_SOUND_LIST}" CONTENT "${_game_sound_lines}\n")

set(GAME_SOUND_DIR "${GAME_ASSET_DIR}/sounds")
set(GAME_SOUND_MANIFEST "${GAME_SOUND_DIR}/sounds.json")
set(GAME_SOUND_OUTPUTS "${GAME_SOUND_MANIFEST}")
foreach(source IN LISTS GAME_SOUND_SOURCES)
  get_filename_component(stem "${source}" NAME_WE)
  list(APPEND GAME_SOUND_OUTPUTS "${GAME_SOUND_DIR}/${stem}.wav")
endforeach()

add_custom_command(
  OUTPUT ${GAME_SOUND_OUTPUTS}
  COMMAND sfxgen --out "${GAME_SOUND_DIR}" --manifest "${GAME_SOUND_MANIFEST}"
          ${GAME_SOUND_SOURCES}
  DEPENDS sfxgen ${GAME_SOUND_SOURCES} ${GAME_SOUND_INCLUDES} "${GAME_SOUND_LIST}"
  COMMENT "Rendering sound effects and music"
  VERBATIM
)
add_custom_target(game_sounds DEPENDS ${GAME_SOUND_OUTPUTS})

# The tests target is made after this file is read; link it once it exists.
function(_game_sounds_link_tests)
  if(TARGET game_tests)
    target_link_libraries(game_tests PRIVATE sfxgen_core)
  endif()
endfunction()
cmake_language(DEFER CALL _game_sounds_link_tests)
