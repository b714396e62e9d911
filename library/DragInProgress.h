#pragma once
// Whether a drag of the library's views is under way: QDrag::exec runs an event loop of
// its own, in which the drop has already changed the lists while the pointer is still
// the drag's.

// Counts the drags under way while it lives.
class DragScope
{
public:
    DragScope() { ++s_drags; }
    ~DragScope() { --s_drags; }
    DragScope(const DragScope &) = delete;
    DragScope &operator=(const DragScope &) = delete;

    static bool Any() { return s_drags > 0; }

private:
    static inline int s_drags = 0;
};
