/*
 * Holds the single broadcast target; Broadcasts returns what SetBroadcasts last stored.
 */
#include "library/LibraryBroadcasts.h"

namespace {
LibraryBroadcasts *g_broadcasts = nullptr;
}

LibraryBroadcasts *Broadcasts()
{
    return g_broadcasts;
}

void SetBroadcasts(LibraryBroadcasts *target)
{
    g_broadcasts = target;
}
