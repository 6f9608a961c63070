# Sprites: the compiler (tools/spritec) turns the text art under art/ into sheets and a
# manifest in ${GAME_ASSET_DIR}/sprites/, which the runtime loads.
set(GAME_ASSET_DIR "${CMAKE_BINARY_DIR}/assets")
set(GAME_SPRITE_DIR "${GAME_ASSET_DIR}/sprites")
set(GAME_SPRITE_MANIFEST "${GAME_SPRITE_DIR}/sprites.json")

# Parser, packer and contact sheet; the sprite tests link it too.
add_library(spritec_core STATIC
  tools/spritec/art_source.cpp
  tools/spritec/contact_sheet.cpp
  tools/spritec/packer.cpp
)
target_include_directories(spritec_core PUBLIC tools)
target_compile_options(spritec_core PRIVATE ${GAME_WARNINGS})
target_link_libraries(spritec_core PUBLIC nlohmann_json::nlohmann_json)

add_executable(spritec tools/spritec/main.cpp)
target_compile_options(spritec PRIVATE ${GAME_WARNINGS})
target_link_libraries(spritec PRIVATE spritec_core)

# The art sources are data: globbed, and re-globbed on every build.
file(GLOB_RECURSE GAME_ART_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/art/*.spr")
list(SORT GAME_ART_SOURCES)
# Changes whenever a source is added or removed, so that a removed sprite leaves the manifest.
set(GAME_ART_LIST "${CMAKE_BINARY_DIR}/sprite_sources.txt")
string(REPLACE ";" "\n" _game_art_lines "${GAME_ART_SOURCES}")
file(CONFIGURE OUTPUT "${GAME_ART_LIST}" CONTENT "${_game_art_lines}\n")

add_custom_command(
  OUTPUT "${GAME_SPRITE_MANIFEST}"
  COMMAND spritec --out "${GAME_SPRITE_DIR}" ${GAME_ART_SOURCES}
  DEPENDS spritec ${GAME_ART_SOURCES} "${GAME_ART_LIST}"
  COMMENT "Compiling sprite sheets"
  VERBATIM
)
add_custom_target(game_sprites DEPENDS "${GAME_SPRITE_MANIFEST}")

# The tests target is made after this file is read; link it once it exists.
function(_game_sprites_link_tests)
  if(TARGET game_tests)
    target_link_libraries(game_tests PRIVATE spritec_core)
  endif()
endfunction()
cmake_language(DEFER CALL _game_sprites_link_tests)
