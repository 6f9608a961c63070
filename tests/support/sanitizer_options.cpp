// Default options of the sanitizers for the tests of the sanitizer build (GAME_SANITIZE); the
// ASAN_OPTIONS and UBSAN_OPTIONS environment variables still override them. The sanitizer
// runtimes call these before main.
//
// Every finding stops the test with an error, and leaks are checked when it exits: SDL's dummy
// video and sound drivers and the other libraries leak nothing the tests reach, so no
// suppressions are needed.

extern "C" {

const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:"
           "check_initialization_order=1:strict_init_order=1";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

}  // extern "C"
