# Sound effects and music, rendered at build time by our synthesiser (tools/sfxgen) from the
# text sources under sounds/: NAME.sfx (an effect) and NAME.mus (a music track) each become
# ${GAME_ASSET_DIR}/sounds/NAME.wav; sounds.json lists them all. sounds/README.md has the
# formats.

find_package(Threads REQUIRED)

add_executable(sfxgen
  tools/sfxgen/dsp.cpp
  tools/sfxgen/effect.cpp
  tools/sfxgen/main.cpp
  tools/sfxgen/source.cpp
  tools/sfxgen/track.cpp
  tools/sfxgen/voice.cpp
  tools/sfxgen/wav.cpp
)
# The tool runs at every sound change, so it is optimised even in debug builds.
target_compile_options(sfxgen PRIVATE ${GAME_WARNINGS} -O2)
target_link_libraries(sfxgen PRIVATE Threads::Threads)

file(GLOB_RECURSE GAME_SOUND_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/sounds/*.sfx" "${CMAKE_SOURCE_DIR}/sounds/*.mus")
file(GLOB_RECURSE GAME_SOUND_INCLUDES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/sounds/*.ins")
list(SORT GAME_SOUND_SOURCES)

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
  DEPENDS sfxgen ${GAME_SOUND_SOURCES} ${GAME_SOUND_INCLUDES}
  COMMENT "Rendering sound effects and music"
  VERBATIM)
add_custom_target(game_sounds DEPENDS ${GAME_SOUND_OUTPUTS})
