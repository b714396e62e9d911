/*
 * Installs a do-nothing SIGXFSZ handler, so an oversized write fails with EFBIG instead of ending
 * the program.
 */
#include "platform/FileSizeSignal.h"

#include <csignal>

namespace {

void NothingToDo(int) {}

} // namespace

void CatchFileSizeSignal()
{
    struct sigaction action {
    };
    action.sa_handler = NothingToDo;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}
