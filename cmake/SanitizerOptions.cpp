// Linked into every program of a sanitizer build (MW_SANITIZE): the sanitizers' settings
// and the suppression files travel with the program, so a test, an end-to-end script or a
// run by hand all check alike. Variables in the environment still override them.
extern "C" {

const char *__asan_default_options()
{
    // A smaller quarantine of freed memory: a third of the memory and half the kernel time
    // of the default, still far more than a window's objects freed between two uses.
    return "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:quarantine_size_mb=32";
}

const char *__lsan_default_options()
{
    return "suppressions=" MW_SANITIZER_DIR "/lsan.supp:print_suppressions=0";
}

const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" MW_SANITIZER_DIR "/ubsan.supp";
}
}
