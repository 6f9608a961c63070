# Sanitizer build: GAME_SANITIZE=ON compiles and links every target made after this file (the
# game, its tests and the asset tools, which run during the build) with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer. Any finding stops the program with an error, so
# a test or an asset build that meets one fails. scripts/test.sh builds the suite this way in
# build-san/ after the ordinary run.
option(GAME_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(GAME_SANITIZE)
  set(_game_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=all)
  # Line numbers in the reports; -O1 whatever the build type (it comes last on the command
  # line) keeps the build quick and the reports readable. A target's own -O level still wins.
  add_compile_options(${_game_sanitize_flags} -g -O1)
  add_link_options(${_game_sanitize_flags})

  # The tests' sanitizer options are built into them, so they hold however the tests are run.
  function(_game_sanitize_tests)
    if(TARGET game_tests)
      target_sources(game_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/sanitizer_options.cpp)
    endif()
  endfunction()
  cmake_language(DEFER CALL _game_sanitize_tests)
endif()
